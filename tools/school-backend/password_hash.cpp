/*
 * Derives and checks PBKDF2-HMAC-SHA256 keys. hashPassword pairs a fresh 16-byte random salt with
 * a 32-byte key and the current iteration count. verifyPassword derives the key again from the
 * stored salt and count, then compares every byte.
 */
#include "password_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <array>

namespace backend {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                            iterations, kKeyBytes);
}

}  // namespace

PasswordHash hashPassword(const QString& password) {
  std::array<quint32, kSaltBytes / 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
  const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);
  return {salt, derive(password, salt, kPbkdf2Iterations), kPbkdf2Iterations};
}

bool verifyPassword(const QString& password, const PasswordHash& stored) {
  // Malformed rows never match, and the fixed length keeps the loop inside both arrays.
  if (stored.iterations <= 0 || stored.salt.isEmpty() || stored.hash.size() != kKeyBytes) return false;
  const QByteArray derived = derive(password, stored.salt, stored.iterations);
  unsigned char difference = 0;
  // ORing the XOR of each byte pair visits all 32 bytes, wherever the first mismatch is.
  for (int i = 0; i < kKeyBytes; ++i) {
    difference |= static_cast<unsigned char>(derived[i] ^ stored.hash[i]);
  }
  return difference == 0;
}

}  // namespace backend
