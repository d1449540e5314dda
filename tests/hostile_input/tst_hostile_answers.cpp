// Every operation that reads an answer, against the three hostile kinds of answer from the
// scripted server: each ends as a failure of a documented kind whose printed form does not
// quote the answer, or reads its records in linear time.
#include <QElapsedTimer>

#include "hostile.h"
#include "service_fixture.h"

using namespace services_test;
using test_support::ConsoleCapture;

namespace {
// Members without braces, so wideObject can place them after its many generated keys. Their values
// appear in the expected outcome text, such as lesson_id 1 in "Lesson 1".
const QByteArray kLesson =
    R"("lesson_id":1,"subject_id":2,"title":"T","teacher":"A","time":"9","lesson_date":"d","video_url":"v","description":"x")";
const QByteArray kSubject = R"("subject_id":4,"subject_name":"Maths","icon":"i")";
const QByteArray kClass = R"("class_id":3,"class_name":"3A","icon":"i")";
const QByteArray kMessage = R"("id":9,"title":"t","body":"b","is_read":1,"created_at":"c")";
// Prefixes that getStudentInfo and logout put before a reader failure's printed form.
const QString kStudentInfoFailed = "Exception: An error occurred while fetching student info: ";
const QString kLogoutFailed = "Exception: Failed to logout: ";

// What an operation's failure looks like around the reader's own printed form.
QString wrapped(const QString& op, const QString& printed) {
  if (op == "getStudentInfo") return kStudentInfoFailed + printed;
  if (op == "logout") return kLogoutFailed + printed;
  return printed;
}

// Every service operation that parses a server answer; the data functions make one row per entry.
const QStringList kReadingOperations{"login",         "getStudentInfo", "getLessonsForSubjectAndClass",
                                     "logout",        "getSubjectsForClass", "getClasses",
                                     "fetchMessages", "fetchNewNotificationCount", "getSubjects",
                                     "getClassInfo"};
}  // namespace

class HostileAnswersTest : public QObject {
  Q_OBJECT
  PrefsInTempDir m_prefs;
  FakeServer m_server;
  CountingDeviceId m_deviceId;

  // Scripts the operation's path with the body, builds a fresh service against the fake server,
  // and returns the outcome's printed text.
  QString run(const QString& op, const QByteArray& body) {
    m_server.script(pathOf(op), ScriptedAnswer::json(body));
    StudentService service = serviceFor(m_server, m_deviceId.source());
    return outcome(service, op);
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_server.start()); }
  // Clears scripted answers and stored preferences so every data row starts from the same state.
  void init() {
    m_server.clear();
    m_prefs.reset();
  }

  void deepAnswersFailWithAFormatFailure_data() {
    QTest::addColumn<QString>("op");
    for (const QString& op : kReadingOperations) QTest::newRow(qPrintable(op)) << op;
  }
  void deepAnswersFailWithAFormatFailure() {
    QFETCH(QString, op);
    ConsoleCapture console;
    // 100000 levels: the printed form of such a value once overflowed the stack.
    const QString printed = run(op, R"({"status":"error","message":)" + hostile::nested(hostile::kDeep) + '}');
    // Offset 91: the answer's opening brace is level 1 and the brackets start at offset 28, so the
    // 64th bracket, at 28 + 63 = 91, is level 65.
    QCOMPARE(printed, wrapped(op, "FormatException: Nested deeper than 64 levels (at offset 91)"));
    // No console line may contain the nested brackets, so the answer is never echoed; the failure
    // message cuts the line to 80 characters.
    for (const QString& line : console.everything()) QVERIFY2(!line.contains("[[["), qPrintable(line.left(80)));
  }

  void numbersBeyondADoubleFailWithAFormatFailure_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("printed");
    const QString at = "FormatException: Number out of range (at offset %1)";
    // Offset 0, because the whole answer is the number.
    for (const QString& op : kReadingOperations)
      QTest::newRow(qPrintable(op + " top level")) << op << QByteArray("1e400") << at.arg(0);
    // Offsets point at the number's first character: 9 after {"count":, 12 after {"class_id":, and
    // 7 inside the ignored array.
    QTest::newRow("count") << "fetchNewNotificationCount" << QByteArray(R"({"count":1E+400})") << at.arg(9);
    QTest::newRow("negative id") << "getClassInfo" << QByteArray(R"({"class_id":-2e308})") << at.arg(12);
    QTest::newRow("in an ignored member") << "getSubjects" << QByteArray("[{\"x\":[0.1e99999]," + kSubject + "}]")
                                         << at.arg(7);
  }
  void numbersBeyondADoubleFailWithAFormatFailure() {
    QFETCH(QString, op);
    QFETCH(QByteArray, body);
    QFETCH(QString, printed);
    QCOMPARE(run(op, body), wrapped(op, printed));
  }

  void answersWithManyKeysAreRead_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    using hostile::wideObject;
    QTest::newRow("login") << "login" << wideObject(R"("status":"success","student_id":7)") << "7";
    // mid strips kStudentJson's outer braces, so its members follow the generated ones.
    QTest::newRow("getStudentInfo") << "getStudentInfo" << wideObject(kStudentJson.mid(1, kStudentJson.size() - 2))
                                    << "Student 7 Lina";
    QTest::newRow("lessons") << "getLessonsForSubjectAndClass" << '[' + wideObject(kLesson) + ']' << "Lesson 1";
    QTest::newRow("logout") << "logout" << wideObject(R"("status":"success")") << "done";
    QTest::newRow("subjectsForClass") << "getSubjectsForClass" << '[' + wideObject(kSubject) + ']'
                                      << "Subject 4 Maths";
    QTest::newRow("classes") << "getClasses" << '[' + wideObject(kClass) + ']' << "ClassModel 3 3A";
    // Both the outer object and the message inside it carry the many generated keys.
    QTest::newRow("messages") << "fetchMessages"
                              << wideObject(R"("messages":[)" + wideObject(kMessage) + ']') << "Message 9 read";
    QTest::newRow("count") << "fetchNewNotificationCount" << wideObject(R"("count":3)") << "3";
    QTest::newRow("subjects") << "getSubjects" << '[' + wideObject(kSubject) + ']' << "Subject 4 Maths";
    QTest::newRow("classInfo") << "getClassInfo" << wideObject(kClass) << "ClassModel 3 3A";
    // Repeated keys keep the last value, as before.
    QTest::newRow("repeated keys") << "getClassInfo" << wideObject(kClass + R"(,"class_id":5)") << "ClassModel 5 3A";
  }
  void answersWithManyKeysAreRead() {
    QFETCH(QString, op);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // The login row also needs /get_student_info.php answered, with the plain kStudentJson rather
    // than a wide object.
    if (op == "login") m_server.script("/get_student_info.php", ScriptedAnswer::json(kStudentJson));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(run(op, body), expected);
    // Linear reading takes well under a second; the quadratic one took about 9 s per answer.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
  }
};

QTEST_GUILESS_MAIN(HostileAnswersTest)
#include "tst_hostile_answers.moc"
