// Stored password form: PBKDF2-HMAC-SHA256 with a per-student random salt. The iteration count is
// stored with each hash so it can be raised later without breaking existing rows.
#pragma once

#include <QByteArray>
#include <QString>

namespace backend {

struct PasswordHash {
  QByteArray salt;
  QByteArray hash;
  int iterations = 0;
};

inline constexpr int kPbkdf2Iterations = 600000;

PasswordHash hashPassword(const QString& password);
// Constant-time comparison of the derived key with the stored one.
bool verifyPassword(const QString& password, const PasswordHash& stored);

}  // namespace backend
