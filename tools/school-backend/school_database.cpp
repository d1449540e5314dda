/*
 * Keeps the school's classes, students, subjects, lessons and messages in SQLite, through a named
 * Qt connection that each SchoolDatabase object owns. open must come first: it adds the connection
 * and turns on foreign keys. seedIfEmpty then builds the schema and fills it once, and every later
 * query looks the connection up again by its name. Query methods return an Outcome, or a Result
 * whose default outcome is Failed, so a bare {} marks a database error while NotFound marks a
 * missing row. Rows become JSON objects whose media columns are prefixed with the base given to
 * setMediaBase.
 */
#include "school_database.h"

#include "password_hash.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <future>
#include <vector>

namespace backend {

namespace {

// Executed one by one inside the seeding transaction, so a failing statement rolls back every
// table made before it.
const char* const kSchema[] = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE classes (class_id INTEGER PRIMARY KEY, class_name TEXT NOT NULL, icon TEXT NOT NULL)",
    "CREATE TABLE students (student_id INTEGER PRIMARY KEY, name TEXT NOT NULL, email TEXT NOT NULL,"
    " personal_id TEXT NOT NULL UNIQUE, class_id INTEGER NOT NULL REFERENCES classes(class_id),"
    " password_salt BLOB NOT NULL, password_hash BLOB NOT NULL, password_iterations INTEGER NOT NULL,"
    " device_id TEXT NOT NULL DEFAULT '', push_token TEXT)",
    "CREATE TABLE subjects (subject_id INTEGER PRIMARY KEY,"
    " class_id INTEGER NOT NULL REFERENCES classes(class_id), subject_name TEXT NOT NULL, icon TEXT NOT NULL,"
    " UNIQUE (class_id, subject_name))",
    "CREATE TABLE lessons (lesson_id INTEGER PRIMARY KEY,"
    " subject_id INTEGER NOT NULL REFERENCES subjects(subject_id), title TEXT NOT NULL, teacher TEXT NOT NULL,"
    " time TEXT NOT NULL, lesson_date TEXT NOT NULL, video TEXT NOT NULL, description TEXT NOT NULL,"
    " thumbnail TEXT, video_duration TEXT)",
    "CREATE TABLE messages (id INTEGER PRIMARY KEY,"
    " student_id INTEGER NOT NULL REFERENCES students(student_id), title TEXT NOT NULL, body TEXT NOT NULL,"
    " image TEXT, is_read INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)",
    "CREATE INDEX messages_by_student ON messages (student_id, is_read)",
};

// Writes the driver's last error text to stderr, since the callers pass on only Failed.
void report(const QSqlQuery& query) {
  std::fprintf(stderr, "school-backend: database error: %s\n", qPrintable(query.lastError().text()));
}

bool run(QSqlQuery& query) {
  if (query.exec()) return true;
  report(query);
  return false;
}

// An empty optional becomes a null QVariant of string type, which the driver binds as SQL NULL
// rather than as an empty string.
QVariant optionalText(const std::optional<QString>& text) {
  return text ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

// The reverse for reading: SQL NULL becomes JSON null, and anything else becomes its text.
QJsonValue textOrNull(const QVariant& value) {
  return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
}

}  // namespace

SchoolDatabase::SchoolDatabase() {
  // Each object gets its own name, school-0, school-1 and so on, because Qt keeps connections in a
  // process-wide registry keyed by name. The atomic counter keeps objects made on different
  // threads from sharing a name.
  static QAtomicInt counter;
  m_connection = QStringLiteral("school-%1").arg(counter.fetchAndAddRelaxed(1));
}

SchoolDatabase::~SchoolDatabase() {
  {
    // The handle lives in its own scope, so no QSqlDatabase copy remains when removeDatabase runs.
    // Passing false avoids opening a connection that was never opened.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(m_connection);
}

bool SchoolDatabase::open(const QString& file, QString* error) {
  // Registers the connection under this object's name. Every other method finds it by that name,
  // so open must succeed before them; error must point to a string and is written only on failure.
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
  db.setDatabaseName(file);
  if (!db.open()) {
    *error = QStringLiteral("cannot open the database %1: %2").arg(file, db.lastError().text());
    return false;
  }
  QSqlQuery pragma(db);
  if (!pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
    *error = pragma.lastError().text();
    return false;
  }
  return true;
}

bool SchoolDatabase::seedIfEmpty(const Seed& seed, QString* error) {
  QSqlDatabase db = QSqlDatabase::database(m_connection);
  // With a meta table present, the seeded row decides; it is written as the final insert of the
  // seeding transaction. If the row is found, the database counts as already seeded; a missing row
  // or a failed lookup is reported as an error and nothing is created.
  if (db.tables().contains(QStringLiteral("meta"))) {
    QSqlQuery check(db);
    check.prepare(QStringLiteral("SELECT value FROM meta WHERE key = :key"));
    check.bindValue(QStringLiteral(":key"), QStringLiteral("seeded"));
    if (check.exec() && check.next()) return true;
    *error = QStringLiteral("the database exists but was never seeded completely; remove it to start afresh");
    return false;
  }

  // The slow part first, outside the transaction: one PBKDF2 hash per student, side by side.
  std::vector<std::future<PasswordHash>> hashes;
  // One std::async thread per student, all started before the transaction opens so no transaction
  // is held while PBKDF2 runs; with three students, three hashes run at once.
  for (const SeedStudent& s : seed.students) {
    hashes.push_back(std::async(std::launch::async, [password = s.password] { return hashPassword(password); }));
  }

  if (!db.transaction()) {
    *error = db.lastError().text();
    return false;
  }
  // Every failed statement leaves through here: the error text is kept and the transaction is
  // rolled back, undoing the tables and rows already made.
  auto fail = [&](const QSqlQuery& query) {
    *error = QStringLiteral("seeding failed: %1").arg(query.lastError().text());
    db.rollback();
    return false;
  };
  // One query object is reused. Each prepare replaces the statement, and each row binds all its
  // placeholders again in column order before its exec.
  QSqlQuery q(db);
  for (const char* statement : kSchema) {
    if (!q.exec(QLatin1String(statement))) return fail(q);
  }
  // Inserts follow the foreign keys: classes before students and subjects, subjects before
  // lessons, and students before messages. With foreign keys on, inserting a child before its
  // parent fails.
  q.prepare(QStringLiteral("INSERT INTO classes (class_id, class_name, icon) VALUES (?, ?, ?)"));
  for (const SeedClass& c : seed.classes) {
    q.addBindValue(c.classId);
    q.addBindValue(c.className);
    q.addBindValue(c.icon);
    if (!q.exec()) return fail(q);
  }
  q.prepare(QStringLiteral(
      "INSERT INTO students (student_id, name, email, personal_id, class_id, password_salt, password_hash,"
      " password_iterations) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
  for (qsizetype i = 0; i < seed.students.size(); ++i) {
    const SeedStudent& s = seed.students[i];
    // get() waits for this student's hash, since the futures are indexed like seed.students. If an
    // insert fails, the pending futures are waited for as the vector is destroyed, because
    // std::async futures block in their destructor.
    const PasswordHash hash = hashes[size_t(i)].get();
    q.addBindValue(s.studentId);
    q.addBindValue(s.name);
    q.addBindValue(s.email);
    q.addBindValue(s.personalId);
    q.addBindValue(s.classId);
    q.addBindValue(hash.salt);
    q.addBindValue(hash.hash);
    q.addBindValue(hash.iterations);
    if (!q.exec()) return fail(q);
  }
  q.prepare(QStringLiteral("INSERT INTO subjects (subject_id, class_id, subject_name, icon) VALUES (?, ?, ?, ?)"));
  for (const SeedSubject& s : seed.subjects) {
    q.addBindValue(s.subjectId);
    q.addBindValue(s.classId);
    q.addBindValue(s.subjectName);
    q.addBindValue(s.icon);
    if (!q.exec()) return fail(q);
  }
  q.prepare(QStringLiteral(
      "INSERT INTO lessons (lesson_id, subject_id, title, teacher, time, lesson_date, video, description,"
      " thumbnail, video_duration) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  for (const SeedLesson& l : seed.lessons) {
    q.addBindValue(l.lessonId);
    q.addBindValue(l.subjectId);
    q.addBindValue(l.title);
    q.addBindValue(l.teacher);
    q.addBindValue(l.time);
    q.addBindValue(l.lessonDate);
    q.addBindValue(l.video);
    q.addBindValue(l.description);
    q.addBindValue(optionalText(l.thumbnail));
    q.addBindValue(optionalText(l.videoDuration));
    if (!q.exec()) return fail(q);
  }
  q.prepare(QStringLiteral(
      "INSERT INTO messages (id, student_id, title, body, image, is_read, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"));
  for (const SeedMessage& m : seed.messages) {
    q.addBindValue(m.id);
    q.addBindValue(m.studentId);
    q.addBindValue(m.title);
    q.addBindValue(m.body);
    q.addBindValue(optionalText(m.image));
    q.addBindValue(m.isRead ? 1 : 0);
    q.addBindValue(m.createdAt);
    if (!q.exec()) return fail(q);
  }
  // The marker goes in last, so it exists only when every insert before it succeeded.
  q.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES ('seeded', '1')"));
  if (!q.exec()) return fail(q);
  // A failed commit is rolled back too, and is reported without the seeding-failed prefix.
  if (!db.commit()) {
    *error = db.lastError().text();
    db.rollback();
    return false;
  }
  return true;
}

// A null path stays JSON null; otherwise the base is prepended, so a base ending in /media/ and
// the path icons/math.png give that base followed by icons/math.png. Until setMediaBase is called
// the base is empty and the bare path comes back.
QJsonValue SchoolDatabase::mediaUrl(const QVariant& path) const {
  if (path.isNull()) return QJsonValue(QJsonValue::Null);
  return QJsonValue(m_mediaBase + path.toString());
}

// Runs a one-parameter SELECT and reports three states: true with Ok when a row came back, false
// with Ok when none did, and false with Failed when the query failed. Callers turn false with Ok
// into NotFound.
bool SchoolDatabase::exists(const char* sql, qint64 id, Outcome* failed) {
  QSqlQuery q(QSqlDatabase::database(m_connection));
  q.prepare(QLatin1String(sql));
  q.addBindValue(id);
  if (!run(q)) {
    *failed = Outcome::Failed;
    return false;
  }
  *failed = Outcome::Ok;
  return q.next();
}

Result<qint64> SchoolDatabase::login(const QString& personalId, const QString& password, const QString& deviceId) {
  QSqlDatabase db = QSqlDatabase::database(m_connection);
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "SELECT student_id, password_salt, password_hash, password_iterations FROM students WHERE personal_id = ?"));
  q.addBindValue(personalId);
  // Result's default outcome is Failed, so {} reports a database error.
  if (!run(q)) return {};
  if (!q.next()) {
    // Same work as for a known student, so the answer time does not tell which ids exist.
    static const PasswordHash dummy = hashPassword(QStringLiteral("no such student"));
    verifyPassword(password, dummy);
    return {Outcome::NotFound, 0};
  }
  const qint64 studentId = q.value(0).toLongLong();
  const PasswordHash stored{q.value(1).toByteArray(), q.value(2).toByteArray(), q.value(3).toInt()};
  // A wrong password gives the same NotFound as an unknown id and leaves device_id unchanged.
  if (!verifyPassword(password, stored)) return {Outcome::NotFound, 0};

  // The device is recorded only after a match; a failure here turns a correct login into Failed.
  QSqlQuery bind(db);
  bind.prepare(QStringLiteral("UPDATE students SET device_id = ? WHERE student_id = ?"));
  bind.addBindValue(deviceId);
  bind.addBindValue(studentId);
  if (!run(bind)) return {};
  return {Outcome::Ok, studentId};
}

Result<QJsonObject> SchoolDatabase::studentInfo(qint64 studentId) {
  QSqlQuery q(QSqlDatabase::database(m_connection));
  q.prepare(QStringLiteral(
      "SELECT student_id, name, email, personal_id, class_id, device_id FROM students WHERE student_id = ?"));
  q.addBindValue(studentId);
  if (!run(q)) return {};
  if (!q.next()) return {Outcome::NotFound, {}};
  // The client's record has a password member; it is always sent empty.
  QJsonObject student{
      {QStringLiteral("student_id"), q.value(0).toLongLong()},
      {QStringLiteral("name"), q.value(1).toString()},
      {QStringLiteral("email"), q.value(2).toString()},
      {QStringLiteral("password"), QString()},
      {QStringLiteral("personal_id"), q.value(3).toString()},
      {QStringLiteral("class_id"), q.value(4).toLongLong()},
      {QStringLiteral("device_id"), q.value(5).toString()},
  };
  return {Outcome::Ok, student};
}

Outcome SchoolDatabase::saveToken(qint64 studentId, const QString& token) {
  QSqlQuery q(QSqlDatabase::database(m_connection));
  q.prepare(QStringLiteral("UPDATE students SET push_token = ? WHERE student_id = ?"));
  q.addBindValue(token);
  q.addBindValue(studentId);
  if (!run(q)) return Outcome::Failed;
  // An UPDATE that matches no row still succeeds, with zero affected rows, which is how an unknown
  // student id becomes NotFound.
  return q.numRowsAffected() > 0 ? Outcome::Ok : Outcome::NotFound;
}

Outcome SchoolDatabase::logout(const QString& personalId) {
  QSqlQuery q(QSqlDatabase::database(m_connection));
  // Keyed by personal id, unlike saveToken. device_id goes back to its column default of '' and
  // the push token to NULL.
  q.prepare(QStringLiteral("UPDATE students SET device_id = '', push_token = NULL WHERE personal_id = ?"));
  q.addBindValue(personalId);
  if (!run(q)) return Outcome::Failed;
  return q.numRowsAffected() > 0 ? Outcome::Ok : Outcome::NotFound;
}

Result<QJsonArray> SchoolDatabase::lessons(const QString& subjectName, qint64 classId) {
  Outcome outcome;
  // The class is checked first. An unknown class and an unknown subject in a known class both give
  // NotFound, while a known subject with no lessons gives Ok with an empty array.
  if (!exists("SELECT 1 FROM classes WHERE class_id = ?", classId, &outcome)) {
    return {outcome == Outcome::Ok ? Outcome::NotFound : outcome, {}};
  }
  QSqlQuery q(QSqlDatabase::database(m_connection));
  // UNIQUE (class_id, subject_name) allows at most one row, so only the first row is read.
  q.prepare(QStringLiteral("SELECT subject_id FROM subjects WHERE class_id = ? AND subject_name = ?"));
  q.addBindValue(classId);
  q.addBindValue(subjectName);
  if (!run(q)) return {};
  if (!q.next()) return {Outcome::NotFound, {}};
  const qint64 subjectId = q.value(0).toLongLong();

  q.prepare(QStringLiteral(
      "SELECT lesson_id, subject_id, title, teacher, time, lesson_date, video, description, thumbnail,"
      " video_duration FROM lessons WHERE subject_id = ? ORDER BY lesson_id"));
  q.addBindValue(subjectId);
  if (!run(q)) return {};
  QJsonArray list;
  while (q.next()) {
    // The video and thumbnail become server URLs through mediaUrl, with a NULL thumbnail staying
    // null, while video_duration is passed through as text or null.
    list.append(QJsonObject{
        {QStringLiteral("lesson_id"), q.value(0).toLongLong()},
        {QStringLiteral("subject_id"), q.value(1).toLongLong()},
        {QStringLiteral("title"), q.value(2).toString()},
        {QStringLiteral("teacher"), q.value(3).toString()},
        {QStringLiteral("time"), q.value(4).toString()},
        {QStringLiteral("lesson_date"), q.value(5).toString()},
        {QStringLiteral("video_url"), mediaUrl(q.value(6))},
        {QStringLiteral("description"), q.value(7).toString()},
        {QStringLiteral("thumbnail"), mediaUrl(q.value(8))},
        {QStringLiteral("video_duration"), textOrNull(q.value(9))},
    });
  }
  return {Outcome::Ok, list};
}

Result<QJsonArray> SchoolDatabase::subjectsOfClass(qint64 classId) {
  Outcome outcome;
  // As in lessons, a missing class is NotFound, but a class without subjects is Ok with an empty
  // array.
  if (!exists("SELECT 1 FROM classes WHERE class_id = ?", classId, &outcome)) {
    return {outcome == Outcome::Ok ? Outcome::NotFound : outcome, {}};
  }
  QSqlQuery q(QSqlDatabase::database(m_connection));
  q.prepare(QStringLiteral(
      "SELECT subject_id, subject_name, icon FROM subjects WHERE class_id = ? ORDER BY subject_id"));
  q.addBindValue(classId);
  if (!run(q)) return {};
  QJsonArray list;
  while (q.next()) {
    list.append(QJsonObject{
        {QStringLiteral("subject_id"), q.value(0).toLongLong()},
        {QStringLiteral("subject_name"), q.value(1).toString()},
        {QStringLiteral("icon"), mediaUrl(q.value(2))},
    });
  }
  return {Outcome::Ok, list};
}

// There is no NotFound case here: an empty table gives Ok with an empty array.
Result<QJsonArray> SchoolDatabase::classes() {
  QSqlQuery q(QSqlDatabase::database(m_connection));
  q.prepare(QStringLiteral("SELECT class_id, class_name, icon FROM classes ORDER BY class_id"));
  if (!run(q)) return {};
  QJsonArray list;
  while (q.next()) {
    list.append(QJsonObject{
        {QStringLiteral("class_id"), q.value(0).toLongLong()},
        {QStringLiteral("class_name"), q.value(1).toString()},
        {QStringLiteral("icon"), mediaUrl(q.value(2))},
    });
  }
  return {Outcome::Ok, list};
}

Result<QJsonObject> SchoolDatabase::classInfo(qint64 classId) {
  QSqlQuery q(QSqlDatabase::database(m_connection));
  q.prepare(QStringLiteral("SELECT class_id, class_name, icon FROM classes WHERE class_id = ?"));
  q.addBindValue(classId);
  if (!run(q)) return {};
  if (!q.next()) return {Outcome::NotFound, {}};
  return {Outcome::Ok, QJsonObject{
                           {QStringLiteral("class_id"), q.value(0).toLongLong()},
                           {QStringLiteral("class_name"), q.value(1).toString()},
                           {QStringLiteral("icon"), mediaUrl(q.value(2))},
                       }};
}

Result<QJsonArray> SchoolDatabase::messages(qint64 studentId) {
  Outcome outcome;
  if (!exists("SELECT 1 FROM students WHERE student_id = ?", studentId, &outcome)) {
    return {outcome == Outcome::Ok ? Outcome::NotFound : outcome, {}};
  }
  QSqlQuery q(QSqlDatabase::database(m_connection));
  // Newest first by created_at, compared as text; messages with equal created_at come highest id
  // first.
  q.prepare(QStringLiteral(
      "SELECT id, title, body, image, is_read, created_at FROM messages WHERE student_id = ?"
      " ORDER BY created_at DESC, id DESC"));
  q.addBindValue(studentId);
  if (!run(q)) return {};
  QJsonArray list;
  while (q.next()) {
    // is_read is sent as 1 only when the stored value is exactly 1; any other value is sent as 0.
    list.append(QJsonObject{
        {QStringLiteral("id"), q.value(0).toLongLong()},
        {QStringLiteral("title"), q.value(1).toString()},
        {QStringLiteral("body"), q.value(2).toString()},
        {QStringLiteral("image"), mediaUrl(q.value(3))},
        {QStringLiteral("is_read"), q.value(4).toInt() == 1 ? 1 : 0},
        {QStringLiteral("created_at"), q.value(5).toString()},
    });
  }
  return {Outcome::Ok, list};
}

Result<qint64> SchoolDatabase::unreadCount(qint64 studentId) {
  Outcome outcome;
  if (!exists("SELECT 1 FROM students WHERE student_id = ?", studentId, &outcome)) {
    return {outcome == Outcome::Ok ? Outcome::NotFound : outcome, 0};
  }
  QSqlQuery q(QSqlDatabase::database(m_connection));
  q.prepare(QStringLiteral("SELECT COUNT(*) FROM messages WHERE student_id = ? AND is_read = 0"));
  q.addBindValue(studentId);
  // COUNT(*) always yields one row, so a missing row is handled as a failure along with a failed
  // exec.
  if (!run(q) || !q.next()) return {};
  return {Outcome::Ok, q.value(0).toLongLong()};
}

Outcome SchoolDatabase::markMessageRead(qint64 messageId) {
  Outcome outcome;
  // Existence is checked separately, so NotFound comes from the SELECT and the UPDATE is read only
  // as success or failure; marking an already read message again gives Ok.
  if (!exists("SELECT 1 FROM messages WHERE id = ?", messageId, &outcome)) {
    return outcome == Outcome::Ok ? Outcome::NotFound : outcome;
  }
  QSqlQuery q(QSqlDatabase::database(m_connection));
  q.prepare(QStringLiteral("UPDATE messages SET is_read = 1 WHERE id = ?"));
  q.addBindValue(messageId);
  return run(q) ? Outcome::Ok : Outcome::Failed;
}

}  // namespace backend
