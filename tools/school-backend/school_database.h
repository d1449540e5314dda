// The school's records in SQLite. Every statement is prepared with bound values; answers are
// built as JSON here with media paths turned into this server's own URLs.
#pragma once

#include "seed.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>

namespace backend {

enum class Outcome { Ok, NotFound, Failed };

template <typename T>
struct Result {
  Outcome outcome = Outcome::Failed;
  T value{};
};

class SchoolDatabase {
public:
  SchoolDatabase();
  ~SchoolDatabase();
  SchoolDatabase(const SchoolDatabase&) = delete;
  SchoolDatabase& operator=(const SchoolDatabase&) = delete;

  bool open(const QString& file, QString* error);
  // Creates the tables and fills them from the seed in one transaction, unless already seeded.
  bool seedIfEmpty(const Seed& seed, QString* error);
  // Prefix for media paths in answers, e.g. "https://127.0.0.1:8443/media/".
  void setMediaBase(const QString& base) { m_mediaBase = base; }

  // NotFound: unknown personal id or wrong password (the caller cannot tell which).
  Result<qint64> login(const QString& personalId, const QString& password, const QString& deviceId);
  Result<QJsonObject> studentInfo(qint64 studentId);
  Outcome saveToken(qint64 studentId, const QString& token);
  Outcome logout(const QString& personalId);
  Result<QJsonArray> lessons(const QString& subjectName, qint64 classId);
  Result<QJsonArray> subjectsOfClass(qint64 classId);
  Result<QJsonArray> classes();
  Result<QJsonObject> classInfo(qint64 classId);
  Result<QJsonArray> messages(qint64 studentId);
  Result<qint64> unreadCount(qint64 studentId);
  Outcome markMessageRead(qint64 messageId);

private:
  [[nodiscard]] QJsonValue mediaUrl(const QVariant& path) const;
  bool exists(const char* sql, qint64 id, Outcome* failed);

  QString m_connection;
  QString m_mediaBase;
};

}  // namespace backend
