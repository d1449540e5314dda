// What changes the back-end's records: sign-in binds the device, sign-out unbinds it and the push
// token, marking a message read changes the list and the count; all of it survives a restart.
#include "backend_checks.h"
#include "backend_fixture.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <csignal>

using namespace backend_test;

// Talks to the back-end directly over HTTP through a server of its own. Slots run in declaration
// order and each builds on the state the one before left. The run ends with a restart, an
// interrupt and a second server started on the port already in use.
class BackendState : public QObject {
  Q_OBJECT

private:
  BackendServer m_server;

  // Posts the student id and returns the parsed answer, or null Json when parsing fails; the
  // reason for the failure goes into m_why.
  Json studentInfo(qint64 id) {
    const auto parsed = jsonOf(m_server.post(QStringLiteral("/get_student_info.php"),
                                             {{QStringLiteral("student_id"), QString::number(id)}}),
                               &m_why);
    return parsed.value_or(Json());
  }
  // Returns the answer's messages array, or null Json when the answer is not JSON, so callers can
  // check is_array.
  Json messages(qint64 studentId) {
    const auto parsed = jsonOf(m_server.get(QStringLiteral("/fetch_messages.php?student_id=%1").arg(studentId)), &m_why);
    return parsed ? (*parsed)["messages"] : Json();
  }
  // -1 marks an answer that could not be parsed, so any comparison with a real count fails.
  qint64 unread(qint64 studentId) {
    const auto parsed = jsonOf(
        m_server.get(QStringLiteral("/new_notifications_count.php?student_id=%1&count=true").arg(studentId)), &m_why);
    return parsed ? (*parsed)["count"].get<qint64>() : -1;
  }
  // Null Json when the message is not in the list. is_read is returned as the back-end sends it,
  // which is why it dumps as 1 rather than true.
  Json isReadOf(qint64 studentId, qint64 messageId) {
    for (const Json& m : messages(studentId)) {
      if (m["id"] == messageId) return m["is_read"];
    }
    return Json();
  }
  // The push token is never in an answer; the only place to see it is the database.
  QVariant storedToken(qint64 studentId) {
    QVariant token;
    {
      // The connection lives in an inner scope so every QSqlDatabase handle is gone before
      // removeDatabase drops the "peek" connection, and each call can reuse that name.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
      db.setDatabaseName(QDir(m_server.dataDir()).filePath(QStringLiteral("school.db")));
      // Opened read-only, so looking at the file cannot write to the database the running server
      // uses.
      db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
      if (db.open()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT push_token FROM students WHERE student_id = ?"));
        q.addBindValue(studentId);
        // A failed open, a failed query or a missing row leaves an empty QVariant, and a NULL
        // column reads back as a null value; isNull is true in every one of these cases.
        if (q.exec() && q.next()) token = q.value(0);
      }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return token;
  }
  // Posts the three form fields login.php takes and returns the answer unparsed, so each caller
  // decides how to check it.
  Answer signIn(const QString& personalId, const QString& password, const QString& deviceId) {
    return m_server.post(QStringLiteral("/login.php"), {{QStringLiteral("personal_id"), personalId},
                                                       {QStringLiteral("password"), password},
                                                       {QStringLiteral("device_id"), deviceId}});
  }
  // Holds the most recent parse-failure reason from the helpers above.
  QString m_why;

private slots:
  void initTestCase() {
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
  }

  void signInBindsTheDeviceAndSignOutUnbindsIt() {
    // The seed starts student 1 with an empty device id. The device string includes a space and a
    // non-ASCII letter, to show it is stored and returned unchanged.
    QCOMPARE(dumped(studentInfo(1)["device_id"]), QStringLiteral("\"\""));
    BACKEND_JSON(login, signIn(QStringLiteral("20240001"), QStringLiteral("brenvale-demo"), QStringLiteral("desk-7 ü")));
    QCOMPARE(dumped(login["status"]), QStringLiteral("\"success\""));
    QCOMPARE(dumped(studentInfo(1)["device_id"]), QStringLiteral("\"desk-7 ü\""));

    // A refused sign-in changes nothing.
    BACKEND_JSON(refused, signIn(QStringLiteral("20240001"), QStringLiteral("nope"), QStringLiteral("intruder")));
    QCOMPARE(dumped(refused["status"]), QStringLiteral("\"error\""));
    QCOMPARE(dumped(studentInfo(1)["device_id"]), QStringLiteral("\"desk-7 ü\""));

    const Answer token = m_server.post(QStringLiteral("/save_token.php"),
                                       {{QStringLiteral("student_id"), QStringLiteral("1")}, {QStringLiteral("token"), QStringLiteral("token")}});
    QCOMPARE(token.status, 200);
    QCOMPARE(storedToken(1).toString(), QStringLiteral("token"));

    BACKEND_JSON(logout, m_server.post(QStringLiteral("/logout.php"), {{QStringLiteral("personal_id"), QStringLiteral("20240001")}}));
    // The whole logout answer must be exactly this object, with no other fields.
    QCOMPARE(dumped(logout), dumped(Json{{"status", "success"}}));
    QCOMPARE(dumped(studentInfo(1)["device_id"]), QStringLiteral("\"\""));
    // Sign-out clears the push token as well as the device.
    QVERIFY(storedToken(1).isNull());

    // Signing out twice is still a sign-out; only an unknown id is refused.
    BACKEND_JSON(again, m_server.post(QStringLiteral("/logout.php"), {{QStringLiteral("personal_id"), QStringLiteral("20240001")}}));
    QCOMPARE(dumped(again["status"]), QStringLiteral("\"success\""));
  }

  void signOutTouchesOnlyThatStudent() {
    // Students 2 and 3 sign in with their own devices; signing out personal id 20240002 must leave
    // student 3's device bound.
    BACKEND_JSON(a, signIn(QStringLiteral("20240002"), QStringLiteral("omar-demo-2024"), QStringLiteral("laptop-2")));
    BACKEND_JSON(b, signIn(QStringLiteral("20240017"), QStringLiteral("sara-demo-2024"), QStringLiteral("laptop-3")));
    BACKEND_JSON(logout, m_server.post(QStringLiteral("/logout.php"), {{QStringLiteral("personal_id"), QStringLiteral("20240002")}}));
    QCOMPARE(dumped(studentInfo(2)["device_id"]), QStringLiteral("\"\""));
    QCOMPARE(dumped(studentInfo(3)["device_id"]), QStringLiteral("\"laptop-3\""));
  }

  void markingReadChangesTheListAndTheCount() {
    const Json before = messages(1);
    QVERIFY(before.is_array());
    // Keeps the last unread message of student 1 in list order; if none is unread, target stays 0
    // and the check below fails.
    qint64 target = 0;
    for (const Json& m : before) {
      if (m["is_read"] == 0) target = m["id"].get<qint64>();
    }
    QVERIFY(target != 0);
    const qint64 unreadBefore = unread(1);
    // Student 2's count is the control: marking student 1's message must leave it unchanged.
    const qint64 otherBefore = unread(2);

    const Answer mark = m_server.post(QStringLiteral("/mark_message_as_read.php"),
                                      {{QStringLiteral("message_id"), QString::number(target)}});
    QCOMPARE(mark.status, 200);
    QCOMPARE(dumped(isReadOf(1, target)), QStringLiteral("1"));
    QCOMPARE(unread(1), unreadBefore - 1);
    QCOMPARE(unread(2), otherBefore);

    // Again: still read, the count does not drop twice.
    QCOMPARE(m_server.post(QStringLiteral("/mark_message_as_read.php"), {{QStringLiteral("message_id"), QString::number(target)}}).status, 200);
    QCOMPARE(unread(1), unreadBefore - 1);
    // Marking a message read keeps it in the list.
    QCOMPARE(messages(1).size(), before.size());
  }

  void changesSurviveARestart() {
    // Taken before stopping, because the next run may listen on another port and its media
    // addresses change with it.
    const QString oldBase = m_server.mediaBase();
    const QString messagesBefore = dumped(messages(1));
    const QString saraBefore = dumped(studentInfo(3));
    // The comparisons below show that the records written so far come back after the restart.
    QCOMPARE(m_server.stop(), 0);
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Media addresses follow the port of the new run; everything else is as it was.
    QString expected = messagesBefore;
    expected.replace(oldBase, m_server.mediaBase());
    QCOMPARE(dumped(messages(1)), expected);
    QCOMPARE(dumped(studentInfo(3)), saraBefore);
  }

  void endsCleanlyOnInterrupt() {
    ::kill(pid_t(m_server.process().processId()), SIGINT);
    // SIGINT goes straight to the server's process, which must end normally with exit code 0
    // within 20 seconds. The server is then started again for the slots that follow.
    QVERIFY(m_server.process().waitForFinished(20000));
    QCOMPARE(m_server.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_server.process().exitCode(), 0);
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
  }

  void aTakenPortIsReported() {
    // second only supplies a fresh data directory. The process is started by hand on the port the
    // running server holds, so it must exit with 1, report the bind failure on stderr and print
    // nothing on stdout.
    BackendServer second;
    QProcess process;
    process.start(QStringLiteral(SCHOOL_BACKEND_BIN),
                  {QStringLiteral("--port"), QString::number(m_server.port()), QStringLiteral("--data-dir"),
                   second.dataDir(), QStringLiteral("--seed"), QStringLiteral(SCHOOL_BACKEND_SEED)});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("cannot listen on 127.0.0.1"));
    QVERIFY(process.readAllStandardOutput().isEmpty());
    // The failed second start leaves the first server running.
    QVERIFY(m_server.running());
  }

  // Runs near the end, so it sees the bodies the server recorded so far, sign-in answers included;
  // none of them may contain a password used above.
  void noAnswerCarriesAPassword() {
    for (const QByteArray& body : m_server.answeredBodies()) {
      for (const char* secret : {"brenvale-demo", "omar-demo-2024", "sara-demo-2024"}) QVERIFY(!body.contains(secret));
    }
  }

  void cleanupTestCase() { QCOMPARE(m_server.stop(), 0); }
};

QTEST_GUILESS_MAIN(BackendState)
#include "tst_backend_state.moc"
