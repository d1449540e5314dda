// Signing in: the device id, the two requests, the stored student, and what never reaches the
// console.
#include <QCoroTimer>
#include <QFile>

#include "core/services/device_info.h"
#include "service_fixture.h"

using namespace services_test;
using test_support::ConsoleCapture;
using test_support::runTask;

namespace {
// The student_id 7 here is what the second request sends (see the student_info form check). Login
// returns the id from the fetched record instead.
const QByteArray kAccepted = R"({"status":"success","student_id":7,"message":"Welcome"})";
// The record the back-end sends for id 7 carries id 8: the record's id is what login returns.
const QByteArray kFetched =
    R"({"student_id":8,"name":"ليلى Ann","email":"l@x.org","password":"pw-hash","personal_id":"P 1","class_id":3})";
// What ends up stored under student_data: the fetched record without its password member and with
// an empty device_id, since the fetched record has none.
const QString kStored = QString::fromUtf8(
    R"({"student_id":8,"name":"ليلى Ann","email":"l@x.org","personal_id":"P 1","class_id":3,"device_id":""})");
}  // namespace

class LoginTest : public QObject {
  Q_OBJECT
  PrefsInTempDir m_prefs;
  FakeServer m_server;

  // Scripts both endpoints of a successful sign-in: acceptance, then the student record.
  void scriptAccepted() {
    m_server.script("/login.php", ScriptedAnswer::json(kAccepted));
    m_server.script("/get_student_info.php", ScriptedAnswer::json(kFetched));
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_server.start()); }
  // Runs before each test, so requests() and student_data reflect only the current test.
  void init() {
    m_server.clear();
    m_prefs.reset();
  }

  void signsInAndStoresStudent() {
    scriptAccepted();
    CountingDeviceId deviceId;
    StudentService service = serviceFor(m_server, deviceId.source());
    // The personal id with spaces and the password with '&' and a space are sent exactly as given
    // (see the form check). The result is 8 from the fetched record, not 7.
    QCOMPARE(runTask(service.login(" P 1 ", "p&ss word")), 8);

    const auto& requests = m_server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].path, "/login.php");
    const QList<std::pair<QString, QString>> sent{
        {"personal_id", " P 1 "}, {"password", "p&ss word"}, {"device_id", "dev-1"}};
    QCOMPARE(requests[0].form, sent);
    QCOMPARE(requests[1].path, "/get_student_info.php");
    QCOMPARE(requests[1].form, (QList<std::pair<QString, QString>>{{"student_id", "7"}}));

    QCOMPARE(prefs().getString("student_data"), std::optional<QString>(kStored));
    // The write was awaited: a fresh load of the folder already holds it.
    m_prefs.reload();
    QCOMPARE(prefs().getString("student_data"), std::optional<QString>(kStored));
  }

  void deviceIdAskedOncePerInstance() {
    scriptAccepted();
    CountingDeviceId deviceId;
    StudentService service = serviceFor(m_server, deviceId.source());
    // deviceId() is empty until the first login. After that it is cached, so two logins ask the
    // source once, while a new instance asks again and brings the count to 2.
    QVERIFY(!service.deviceId());
    runTask(service.login("P1", "pw"));
    runTask(service.login("P1", "pw"));
    QCOMPARE(*deviceId.calls, 1);
    QCOMPARE(service.deviceId(), std::optional<QString>("dev-1"));
    StudentService other = serviceFor(m_server, deviceId.source());
    runTask(other.login("P1", "pw"));
    QCOMPARE(*deviceId.calls, 2);
  }

  void deviceIdFailureSendsNothing() {
    scriptAccepted();
    auto calls = std::make_shared<int>(0);
    StudentService service = serviceFor(m_server, [calls]() -> QCoro::Task<QString> {
      // The first request for the id throws and the second gives "dev-2". This checks that a
      // failed id is not cached and that the failure stops the sign-in before any request is sent.
      if (++*calls == 1) throw kit::PlatformException("device-info", QStringLiteral("Cannot open the key"));
      co_return QStringLiteral("dev-2");
    });
    QCOMPARE(test_support::failureOf(service.login("P1", "pw")),
             "PlatformException(device-info, Cannot open the key, null, null)");
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(!service.deviceId());
    QVERIFY(!prefs().containsKey("student_data"));
    // The next call asks again.
    QCOMPARE(runTask(service.login("P1", "pw")), 8);
    QCOMPARE(*calls, 2);
    // Form entry 2 is the third pair, device_id, as in the order checked for the first sign-in.
    QCOMPARE(m_server.requests().first().form.value(2).second, "dev-2");
  }

  void machineDeviceIdIsSent() {
    scriptAccepted();
    // Without a source of its own the service sends the machine id, so it is compared against
    // DeviceInfoService.
    StudentService service = serviceFor(m_server);
    runTask(service.login("P1", "pw"));
    const QString machineId = runTask(DeviceInfoService().getDeviceId());
    QCOMPARE(m_server.requests().first().form.value(2), (std::pair<QString, QString>{"device_id", machineId}));
  }

  // Accepted by the back-end, then the student cannot be fetched: nothing stored, nothing more sent.
  void failureAfterAcceptanceStoresNothing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
    // A 500 status fails even though its body is a valid record. The next rows carry the error
    // member's text, or fail on a list where an object was expected.
    QTest::newRow("500")
        << 500 << kFetched
        << "Exception: An error occurred while fetching student info: Exception: Failed to load student info";
    QTest::newRow("error member")
        << 200 << QByteArray(R"({"error":"Unknown student"})")
        << "Exception: An error occurred while fetching student info: Exception: Unknown student";
    QTest::newRow("list")
        << 200 << QByteArray("[]")
        << "Exception: An error occurred while fetching student info: Exception: Invalid response format";
  }
  void failureAfterAcceptanceStoresNothing() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    m_server.script("/login.php", ScriptedAnswer::json(kAccepted));
    m_server.script("/get_student_info.php", ScriptedAnswer::json(body, status));
    StudentService service = serviceFor(m_server, CountingDeviceId().source());
    QCOMPARE(test_support::failureOf(service.login("P1", "pw")), failure);
    // Both requests went out, but the failed fetch leaves nothing in the preferences.
    QCOMPARE(m_server.requests().size(), 2);
    QVERIFY(!prefs().containsKey("student_data"));
  }

  // Whatever happens, no output carries the password, the text of an answer or the student record.
  void outputKeepsSecrets() {
    const QString password = "Pw-7f3a9-secret";
    const QByteArray record = R"({"student_id":8,"name":"NAME-MARK","email":"MAIL-MARK","password":"HASH-MARK",)"
                              R"("personal_id":"P1","class_id":3,"device_id":"DEVICE-MARK"})";
    // Marker texts are planted in every place a secret could appear: the password, each member of
    // the record and the answer text. Both the console lines and the failure texts are searched
    // for them.
    const QStringList secrets{password, "NAME-MARK", "MAIL-MARK", "HASH-MARK", "DEVICE-MARK", "ANSWER-MARK"};
    ConsoleCapture console;
    auto signIn = [&](const QByteArray& login, const QByteArray& info, int infoStatus = 200) {
      m_server.script("/login.php", ScriptedAnswer::json(login));
      m_server.script("/get_student_info.php", ScriptedAnswer::json(info, infoStatus));
      StudentService service = serviceFor(m_server, CountingDeviceId().source());
      return test_support::failureOf(service.login("P1", password));
    };
    QStringList failures;
    // The sign-ins vary what breaks: a full record, unfinished JSON, a text student_id, a numeric
    // password, a 500 status, then login answers that are a list, a text id or not JSON at all.
    failures << signIn(kAccepted, record);
    failures << signIn(kAccepted, "{ANSWER-MARK");
    failures << signIn(kAccepted, R"({"student_id":"ANSWER-MARK","password":"HASH-MARK"})");
    failures << signIn(kAccepted, R"({"student_id":8,"name":"NAME-MARK","password":7})");
    failures << signIn(kAccepted, record, 500);
    failures << signIn(R"(["ANSWER-MARK"])", record);
    failures << signIn(R"({"status":"success","student_id":"ANSWER-MARK"})", record);
    failures << signIn("ANSWER-MARK", record);
    StudentService service = serviceFor(m_server);
    m_server.script("/logout.php", ScriptedAnswer::json(R"({"status":"success","x":"ANSWER-MARK"})"));
    // A logout whose answer carries a marker, and then a lesson list that is not JSON, add more
    // console lines and one more failure to search.
    runTask(service.logout("P1"));
    m_server.script("/get_lessons_for_subject_and_class.php", ScriptedAnswer::json("[ANSWER-MARK]"));
    failures << test_support::failureOf(service.getLessonsForSubjectAndClass("Maths", 1));
    // The console must hold something, so a capture that records nothing cannot pass the search
    // trivially.
    QVERIFY(!console.everything().isEmpty());
    for (const QString& line : console.everything() + failures)
      for (const QString& secret : secrets) QVERIFY2(!line.contains(secret), qPrintable(line));
  }

  // The instance may be dropped while the device id is on its way; the sign-in still completes.
  void serviceGoneDuringLogin() {
    scriptAccepted();
    // The service lives only inside this lambda and is destroyed when login returns its task. Its
    // device id source is still waiting on a 20 ms timer at that point.
    QCoro::Task<qint64> pending = [&] {
      StudentService service = serviceFor(m_server, []() -> QCoro::Task<QString> {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(20);
        co_await &timer;
        co_return QStringLiteral("late");
      });
      return service.login("P1", "pw");
    }();
    // The task still finishes with 8 and sends "late" as the device id, so the work after the wait
    // does not depend on the destroyed instance.
    QCOMPARE(runTask(std::move(pending)), 8);
    QCOMPARE(m_server.requests().first().form.value(2).second, "late");
  }
};

QTEST_GUILESS_MAIN(LoginTest)
#include "tst_login.moc"
