// Every back-end operation against the scripted server: what it sends, what it makes of each
// answer, and the lines it prints.
#include <brenvale/settings.h>

#include "service_fixture.h"

using namespace services_test;
using test_support::ConsoleCapture;
using test_support::runTask;

namespace {
// A lesson with only the required members, without thumbnail or video_duration; the "lessons" row
// shows it is accepted as Lesson 1.
const QByteArray kLesson1 =
    R"({"lesson_id":1,"subject_id":2,"title":"T","teacher":"A","time":"9","lesson_date":"d","video_url":"v","description":"x"})";
// The same lesson with thumbnail null and video_duration "3:00", so the list in the "lessons" row
// mixes a lesson without these members and one with them, and both parse.
const QByteArray kLesson2 =
    R"({"lesson_id":2,"subject_id":2,"title":"T","teacher":"A","time":"9","lesson_date":"d","video_url":"v","description":"x","thumbnail":null,"video_duration":"3:00"})";
// One subject record; getSubjectsForClass and getSubjects print it as "Subject 4 Maths", and the
// "subjects" row lists it twice to show that equal records are both kept.
const QByteArray kSubject = R"({"subject_id":4,"subject_name":"Maths","icon":"i"})";
// A class record that is used both inside a list (getClasses) and on its own (getClassInfo), and
// is printed as "ClassModel 3 3A".
const QByteArray kClass = R"({"class_id":3,"class_name":"3A","icon":"i"})";
const QByteArray kMessageRead = R"({"id":9,"title":"t","body":"b","is_read":1,"created_at":"c"})";
const QByteArray kMessageUnread = R"({"id":10,"title":"t","body":"b","image":null,"is_read":"1","created_at":"c"})";
const QByteArray kMessageReadReal = R"({"id":11,"title":"t","body":"b","is_read":1.0,"created_at":"c"})";
const QByteArray kMessageTrue = R"({"id":12,"title":"t","body":"b","is_read":true,"created_at":"c"})";
}  // namespace

// Data-driven tests of each StudentService operation against one FakeServer; each row scripts one
// answer, runs the operation through outcome() and compares the resulting string or the recorded
// request.
class OperationsTest : public QObject {
  Q_OBJECT
  PrefsInTempDir m_prefs;
  // Started once in initTestCase and shared by every test; its scripts and recorded requests are
  // emptied before each row.
  FakeServer m_server;
  // Its source() is passed to serviceFor in the tests that need a device id, and the login request
  // is expected to carry device_id=dev-1.
  CountingDeviceId m_deviceId;

private Q_SLOTS:
  // The server is started once for the whole run, so every test and row talks to the same base
  // URL.
  void initTestCase() { QVERIFY(m_server.start()); }
  // QtTest calls init before each test function and before each data row, so the checks that
  // exactly one request was recorded hold per row.
  void init() {
    m_server.clear();
    m_prefs.reset();
  }

  // Columns: the operation name given to pathOf and outcome, the HTTP status to answer with, the
  // answer body, and the outcome string expected.
  void answers_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    // Only 200 succeeds, whatever the body.
    QTest::newRow("login 401") << "login" << 401 << QByteArray(R"({"status":"success","student_id":7})")
                               << "Exception: Failed to login";
    // getStudentInfo wraps its own status failure in a second message, so a 500 gives two nested
    // "Exception:" parts.
    QTest::newRow("studentInfo 500")
        << "getStudentInfo" << 500 << kStudentJson
        << "Exception: An error occurred while fetching student info: Exception: Failed to load student info";
    // A 204 with no body still fails: only the status is checked, before any body is read.
    QTest::newRow("saveToken 204") << "saveToken" << 204 << QByteArray() << "Exception: Failed to save token";
    QTest::newRow("saveToken 201") << "saveToken" << 201 << QByteArray("{}") << "Exception: Failed to save token";
    QTest::newRow("lessons 500") << "getLessonsForSubjectAndClass" << 500 << QByteArray("[]")
                                 << "Exception: Failed to load lessons";
    // logout puts the status code into its inner message, so 500 and 201 give different texts.
    QTest::newRow("logout 500") << "logout" << 500 << QByteArray(R"({"status":"success"})")
                                << "Exception: Failed to logout: Exception: Failed to logout with status code: 500";
    QTest::newRow("logout 201") << "logout" << 201 << QByteArray(R"({"status":"success"})")
                                << "Exception: Failed to logout: Exception: Failed to logout with status code: 201";
    QTest::newRow("markRead 204") << "markMessageAsRead" << 204 << QByteArray()
                                  << "Exception: Failed to mark message as read";
    QTest::newRow("subjectsForClass 404")
        << "getSubjectsForClass" << 404 << QByteArray("[]") << "Exception: Failed to load subjects";
    QTest::newRow("classes 401") << "getClasses" << 401 << QByteArray("[]") << "Exception: Failed to load classes";
    QTest::newRow("messages 500") << "fetchMessages" << 500 << QByteArray(R"({"messages":[]})")
                                  << "Exception: Failed to load messages";
    QTest::newRow("count 201") << "fetchNewNotificationCount" << 201 << QByteArray(R"({"count":3})")
                               << "Exception: Failed to load notification count";
    QTest::newRow("subjects 500") << "getSubjects" << 500 << QByteArray("[]") << "Exception: Failed to load subjects";
    QTest::newRow("classInfo 204") << "getClassInfo" << 204 << QByteArray() << "Exception: Failed to load class info";

    // login answers that do not sign in.
    QTest::newRow("login error message") << "login" << 200
                                         << QByteArray(R"({"status":"error","message":"Wrong password"})")
                                         << "Exception: Wrong password";
    // With no message member the failure is a bare "Exception" with no text after it; a null
    // message gives the same.
    QTest::newRow("login no message") << "login" << 200 << QByteArray(R"({"status":"error"})") << "Exception";
    QTest::newRow("login null message") << "login" << 200 << QByteArray(R"({"status":"fail","message":null})")
                                        << "Exception";
    // A non-text message is turned into text: the number 42 gives "Exception: 42".
    QTest::newRow("login numeric message")
        << "login" << 200 << QByteArray(R"({"status":"fail","message":42})") << "Exception: 42";
    // A map message is printed as compact JSON, keeping the list inside it as written.
    QTest::newRow("login map message") << "login" << 200 << QByteArray(R"({"message":{"a":[1,"x"]}})")
                                       << R"(Exception: {"a":[1,"x"]})";
    // The status check is case-sensitive: "Success" does not count, so the answer is refused with
    // its message "m" even though student_id is present.
    QTest::newRow("login status case") << "login" << 200
                                       << QByteArray(R"({"status":"Success","student_id":7,"message":"m"})")
                                       << "Exception: m";
    // A status that is not text is not success, and with no message the failure is a bare
    // "Exception".
    QTest::newRow("login status not text")
        << "login" << 200 << QByteArray(R"({"status":true,"student_id":7})") << "Exception";
    // A success status without student_id gives "Invalid response format", while a student_id that
    // is null or text gives a TypeError naming the member.
    QTest::newRow("login no student_id") << "login" << 200 << QByteArray(R"({"status":"success"})")
                                         << "Exception: Invalid response format";
    QTest::newRow("login student_id null") << "login" << 200 << QByteArray(R"({"status":"success","student_id":null})")
                                           << "TypeError: login answer.student_id: expected an integer, found null";
    QTest::newRow("login student_id text") << "login" << 200 << QByteArray(R"({"status":"success","student_id":"7"})")
                                           << "TypeError: login answer.student_id: expected an integer, found a text";
    // A JSON list where a map is expected fails in the type check, not as a refused login.
    QTest::newRow("login list") << "login" << 200 << QByteArray("[]")
                                << "TypeError: login answer: expected a map, found a list";
    // A body that is not JSON fails at parsing; "<" is the first character, so the offset is 0.
    QTest::newRow("login not json") << "login" << 200 << QByteArray("<html>")
                                    << "FormatException: Unexpected character (at offset 0)";
    QTest::newRow("login empty body") << "login" << 200 << QByteArray()
                                      << "FormatException: Unexpected end of input (at offset 0)";

    // getStudentInfo wraps every failure.
    QTest::newRow("studentInfo ok") << "getStudentInfo" << 200 << kStudentJson << "Student 7 Lina";
    // device_id is optional: removing it entirely still yields the same student.
    QTest::newRow("studentInfo no device_id")
        << "getStudentInfo" << 200 << QByteArray(kStudentJson).replace(R"(,"device_id":"d")", "") << "Student 7 Lina";
    // device_id may be text or null but not a number; the TypeError is wrapped like every
    // getStudentInfo failure.
    QTest::newRow("studentInfo device_id 42")
        << "getStudentInfo" << 200 << QByteArray(kStudentJson).replace(R"("device_id":"d")", R"("device_id":42)")
        << "Exception: An error occurred while fetching student info: TypeError: Student.device_id: expected a text "
           "or null, found an integer";
    QTest::newRow("studentInfo student_id text")
        << "getStudentInfo" << 200 << QByteArray(kStudentJson).replace(R"("student_id":7)", R"("student_id":"7")")
        << "Exception: An error occurred while fetching student info: TypeError: Student.student_id: expected an "
           "integer, found a text";
    // An "error" member turns a 200 answer into a failure that carries the member's text.
    QTest::newRow("studentInfo error member")
        << "getStudentInfo" << 200 << QByteArray(R"({"error":"Student not found"})")
        << "Exception: An error occurred while fetching student info: Exception: Student not found";
    // An error member that is null still fails, with a bare "Exception", even though student_id is
    // present.
    QTest::newRow("studentInfo error null") << "getStudentInfo" << 200 << QByteArray(R"({"error":null,"student_id":7})")
                                            << "Exception: An error occurred while fetching student info: Exception";
    // A list is refused before any element is looked at, even if its first element looks like a
    // student.
    QTest::newRow("studentInfo list")
        << "getStudentInfo" << 200 << QByteArray(R"([{"student_id":7}])")
        << "Exception: An error occurred while fetching student info: Exception: Invalid response format";
    // 7.0 is a real number, not an integer, so it is refused even though its value is whole.
    QTest::newRow("studentInfo bad record")
        << "getStudentInfo" << 200 << QByteArray(R"({"student_id":7.0})")
        << "Exception: An error occurred while fetching student info: TypeError: Student.student_id: expected an "
           "integer, found a real number";
    // The body is 14 characters long ("{" plus the 12-character quoted name plus ":"), so input
    // ends at offset 14.
    QTest::newRow("studentInfo not json")
        << "getStudentInfo" << 200 << QByteArray("{\"student_id\":")
        << "Exception: An error occurred while fetching student info: FormatException: Unexpected end of input (at "
           "offset 14)";

    // Two operations never read the body.
    QTest::newRow("saveToken ignores body") << "saveToken" << 200 << QByteArray("not json \xff") << "done";
    // A 200 answer is enough for markMessageAsRead: a body that is not JSON is never parsed and
    // the result prints as "done".
    QTest::newRow("markRead ignores body") << "markMessageAsRead" << 200 << QByteArray("<") << "done";

    // The outcome joins the parsed list with commas; an empty list prints as "empty".
    QTest::newRow("lessons") << "getLessonsForSubjectAndClass" << 200 << "[" + kLesson1 + "," + kLesson2 + "]"
                             << "Lesson 1,Lesson 2";
    QTest::newRow("lessons empty") << "getLessonsForSubjectAndClass" << 200 << QByteArray("[]") << "empty";
    // A map where a list is expected fails with a TypeError naming the operation.
    QTest::newRow("lessons object") << "getLessonsForSubjectAndClass" << 200 << QByteArray("{}")
                                    << "TypeError: getLessonsForSubjectAndClass answer: expected a list, found a map";
    // One bad element fails the whole list: kLesson2's "3:00" becomes 120, and no lessons are
    // returned even though kLesson1 is valid.
    QTest::newRow("lessons one numeric duration")
        << "getLessonsForSubjectAndClass" << 200
        << "[" + kLesson1 + "," + QByteArray(kLesson2).replace("\"3:00\"", "120") + "]"
        << "TypeError: Lesson.video_duration: expected a text or null, found an integer";
    // An element that is not a map is reported as Lesson with the type found.
    QTest::newRow("lessons element not object") << "getLessonsForSubjectAndClass" << 200 << "[" + kLesson1 + ",5]"
                                                << "TypeError: Lesson: expected a map, found an integer";

    QTest::newRow("logout ok") << "logout" << 200 << QByteArray(R"({"status":"success"})") << "done";
    // A 200 answer whose status is not "success" is refused with the message, inside the outer
    // "Failed to logout" wrapping.
    QTest::newRow("logout refused") << "logout" << 200 << QByteArray(R"({"status":"error","message":"Bad id"})")
                                    << "Exception: Failed to logout: Exception: Bad id";
    QTest::newRow("logout no message") << "logout" << 200 << QByteArray(R"({"status":"error"})")
                                       << "Exception: Failed to logout: Exception";
    // logout wraps its type failures too, unlike getSubjects or getClasses, whose TypeErrors pass
    // through unwrapped.
    QTest::newRow("logout list")
        << "logout" << 200 << QByteArray("[]")
        << "Exception: Failed to logout: TypeError: logout answer: expected a map, found a list";

    QTest::newRow("subjectsForClass") << "getSubjectsForClass" << 200 << "[" + kSubject + "]"
                                      << "Subject 4 Maths";
    // getSubjectsForClass turns any non-list answer, map or text, into "Failed to parse subjects",
    // while getSubjects reports a TypeError for the same map.
    QTest::newRow("subjectsForClass object")
        << "getSubjectsForClass" << 200 << QByteArray(R"({"subjects":[]})") << "Exception: Failed to parse subjects";
    QTest::newRow("subjectsForClass text")
        << "getSubjectsForClass" << 200 << QByteArray("\"none\"") << "Exception: Failed to parse subjects";
    // A bad element inside the list is not turned into "Failed to parse subjects": its TypeError
    // passes through.
    QTest::newRow("subjectsForClass bad element")
        << "getSubjectsForClass" << 200 << QByteArray(R"([{"subject_id":"4","subject_name":"M","icon":"i"}])")
        << "TypeError: Subject.subject_id: expected an integer, found a text";
    QTest::newRow("subjects") << "getSubjects" << 200 << "[" + kSubject + "," + kSubject + "]"
                              << "Subject 4 Maths,Subject 4 Maths";
    QTest::newRow("subjects object") << "getSubjects" << 200 << QByteArray(R"({"subjects":[]})")
                                     << "TypeError: getSubjects answer: expected a list, found a map";

    QTest::newRow("classes") << "getClasses" << 200 << "[" + kClass + "]"
                             << "ClassModel 3 3A";
    QTest::newRow("classes object") << "getClasses" << 200 << kClass
                                    << "TypeError: getClasses answer: expected a list, found a map";

    // The four messages in order give read, unread, read, unread; see the constants above for why.
    QTest::newRow("messages") << "fetchMessages" << 200
                              << R"({"messages":[)" + kMessageRead + "," + kMessageUnread + "," + kMessageReadReal +
                                     "," + kMessageTrue + "]}"
                              << "Message 9 read,Message 10 unread,Message 11 read,Message 12 unread";
    QTest::newRow("messages empty") << "fetchMessages" << 200 << QByteArray(R"({"messages":[]})") << "empty";
    // A missing messages member is "nothing", which is reported apart from an explicit null.
    QTest::newRow("messages missing") << "fetchMessages" << 200 << QByteArray(R"({"count":0})")
                                      << "TypeError: fetchMessages answer.messages: expected a list, found nothing";
    QTest::newRow("messages null") << "fetchMessages" << 200 << QByteArray(R"({"messages":null})")
                                   << "TypeError: fetchMessages answer.messages: expected a list, found null";
    QTest::newRow("messages map") << "fetchMessages" << 200 << QByteArray(R"({"messages":{}})")
                                  << "TypeError: fetchMessages answer.messages: expected a list, found a map";
    QTest::newRow("messages list") << "fetchMessages" << 200 << "[" + kMessageRead + "]"
                                   << "TypeError: fetchMessages answer: expected a map, found a list";
    // The replace turns "is_read":1 into "image":7,"x":1, so is_read is gone and image is an
    // integer; the image check fails first.
    QTest::newRow("messages bad image") << "fetchMessages" << 200
                                        << R"({"messages":[)" +
                                               QByteArray(kMessageRead).replace("\"is_read\"", "\"image\":7,\"x\"") +
                                               "]}"
                                        << "TypeError: Message.image: expected a text or null, found an integer";

    QTest::newRow("count") << "fetchNewNotificationCount" << 200 << QByteArray(R"({"count":3})") << "3";
    // count must be a JSON integer: "3" as text and 3.0 as a real are both refused.
    QTest::newRow("count text")
        << "fetchNewNotificationCount" << 200 << QByteArray(R"({"count":"3"})")
        << "TypeError: fetchNewNotificationCount answer.count: expected an integer, found a text";
    QTest::newRow("count real")
        << "fetchNewNotificationCount" << 200 << QByteArray(R"({"count":3.0})")
        << "TypeError: fetchNewNotificationCount answer.count: expected an integer, found a real number";
    QTest::newRow("count null") << "fetchNewNotificationCount" << 200 << QByteArray(R"({"count":null})")
                                << "TypeError: fetchNewNotificationCount answer.count: expected an integer, found null";
    QTest::newRow("count missing")
        << "fetchNewNotificationCount" << 200 << QByteArray("{}")
        << "TypeError: fetchNewNotificationCount answer.count: expected an integer, found nothing";
    QTest::newRow("count list") << "fetchNewNotificationCount" << 200 << QByteArray("[3]")
                                << "TypeError: fetchNewNotificationCount answer: expected a map, found a list";

    // getClassInfo takes a single map, not a list.
    QTest::newRow("classInfo") << "getClassInfo" << 200 << kClass << "ClassModel 3 3A";
    // A list answer is refused with "Invalid response format" instead of a TypeError.
    QTest::newRow("classInfo list") << "getClassInfo" << 200 << "[" + kClass + "]"
                                    << "Exception: Invalid response format";
    // Unlike getStudentInfo, an "error" member has no meaning here: the map is parsed as a class
    // and fails on the missing class_id.
    QTest::newRow("classInfo error member") << "getClassInfo" << 200 << QByteArray(R"({"error":"No class"})")
                                            << "TypeError: ClassModel.class_id: expected an integer, found nothing";
  }
  // Each row scripts one answer at the operation's path, runs the operation on a new service and
  // compares the outcome string.
  void answers() {
    QFETCH(QString, op);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    m_server.script(pathOf(op), ScriptedAnswer::json(body, status));
    StudentService service = serviceFor(m_server, m_deviceId.source());
    QCOMPARE(outcome(service, op), expected);
    // Exactly one request per operation: no retries, even after a failure.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().path, pathOf(op));
  }

  // Success is 200 exactly: the other 2xx codes fail each operation, with a body that 200 accepts.
  void otherSuccessCodesFail_data() {
    // Same columns as answers_data, since otherSuccessCodesFail runs answers() on these rows.
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    struct Case {
      const char* op;
      QByteArray body;  // what status 200 accepts
      QString failure;
    };
    // One case per operation, twelve in all, each with a body that the 200 rows accept, so only
    // the status can cause the failure.
    const QList<Case> cases{
        {"login", R"({"status":"success","student_id":7})", "Exception: Failed to login"},
        {"getStudentInfo", kStudentJson,
         "Exception: An error occurred while fetching student info: Exception: Failed to load student info"},
        {"saveToken", "{}", "Exception: Failed to save token"},
        {"getLessonsForSubjectAndClass", "[" + kLesson1 + "]", "Exception: Failed to load lessons"},
        {"logout", R"({"status":"success"})",
         "Exception: Failed to logout: Exception: Failed to logout with status code: %1"},
        {"markMessageAsRead", "{}", "Exception: Failed to mark message as read"},
        {"getSubjectsForClass", "[" + kSubject + "]", "Exception: Failed to load subjects"},
        {"getClasses", "[" + kClass + "]", "Exception: Failed to load classes"},
        {"fetchMessages", R"({"messages":[)" + kMessageRead + "]}", "Exception: Failed to load messages"},
        {"fetchNewNotificationCount", R"({"count":3})", "Exception: Failed to load notification count"},
        {"getSubjects", "[" + kSubject + "]", "Exception: Failed to load subjects"},
        {"getClassInfo", kClass, "Exception: Failed to load class info"},
    };
    // Twelve cases times two statuses give 24 rows, named like "login 201".
    for (const Case& c : cases) {
      for (const int status : {201, 204}) {
        // A 204 answer carries no body.
        const QByteArray body = status == 204 ? QByteArray() : c.body;
        // Only the logout text has %1; for 204 it becomes "...status code: 204", and the other
        // texts are used as written.
        const QString expected = c.failure.contains(QLatin1String("%1")) ? c.failure.arg(status) : c.failure;
        QTest::addRow("%s %d", c.op, status) << QString::fromLatin1(c.op) << status << body << expected;
      }
    }
  }
  // The fetched columns match those of answers_data, so the same body checks these rows.
  void otherSuccessCodesFail() { answers(); }

  // Columns: the operation, the expected HTTP method, the expected query string, and the expected
  // form body.
  void requests_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");
    // saveToken sends the token from kTokenMarker after student_id, so its body is "student_id=7"
    // followed by this text.
    const QByteArray token = QByteArray("&token=") + brenvale::settings::kTokenMarker;
    // Form fields are sent in this order: personal_id, password, device_id.
    QTest::newRow("login") << "login" << QByteArray("POST") << ""
                           << QByteArray("personal_id=P1&password=pw&device_id=dev-1");
    QTest::newRow("getStudentInfo") << "getStudentInfo" << QByteArray("POST") << "" << QByteArray("student_id=7");
    QTest::newRow("saveToken") << "saveToken" << QByteArray("POST") << ""
                               << "student_id=7" + token;
    QTest::newRow("lessons") << "getLessonsForSubjectAndClass" << QByteArray("POST") << ""
                             << QByteArray("subject=Maths&class_id=3");
    QTest::newRow("logout") << "logout" << QByteArray("POST") << "" << QByteArray("personal_id=P1");
    QTest::newRow("markRead") << "markMessageAsRead" << QByteArray("POST") << "" << QByteArray("message_id=12");
    QTest::newRow("subjectsForClass") << "getSubjectsForClass" << QByteArray("POST") << "" << QByteArray("class_id=3");
    QTest::newRow("subjects") << "getSubjects" << QByteArray("POST") << "" << QByteArray("class_id=3");
    QTest::newRow("classInfo") << "getClassInfo" << QByteArray("POST") << "" << QByteArray("class_id=3");
    // getClasses is a GET with neither query nor body.
    QTest::newRow("classes") << "getClasses" << QByteArray("GET") << "" << QByteArray();
    // The two message reads are GETs that put their arguments in the query, so their bodies are
    // empty.
    QTest::newRow("messages") << "fetchMessages" << QByteArray("GET") << "student_id=7" << QByteArray();
    QTest::newRow("count") << "fetchNewNotificationCount" << QByteArray("GET") << "student_id=7&count=true"
                           << QByteArray();
  }
  // Only the request is checked here; the outcome of the unscripted call is thrown away.
  void requests() {
    QFETCH(QString, op);
    QFETCH(QByteArray, method);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    StudentService service = serviceFor(m_server, m_deviceId.source());
    (void)outcome(service, op);  // unscripted: 404, a failure; only the request matters here
    QCOMPARE(m_server.requests().size(), 1);
    const auto& request = m_server.requests().first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, pathOf(op));
    QCOMPARE(request.query, query);
    QCOMPARE(request.body, body);
    // POSTs must declare a UTF-8 form encoding, while GETs send no Content-Type at all.
    if (method == "POST")
      QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    else
      QVERIFY(request.header("Content-Type").isEmpty());
    // No request carries credentials in headers; the student and token travel in the form only.
    for (const char* absent : {"Authorization", "Cookie"}) QVERIFY(request.header(absent).isEmpty());
  }

  // Each row gives a subject and its expected form encoding in the lessons request.
  void formFieldsInUtf8_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QByteArray>("encoded");
    // The Arabic text is percent-encoded byte by byte from UTF-8, and the space between the words
    // becomes "+".
    QTest::newRow("arabic with space") << QString::fromUtf8("لغة عربية")
                                       << QByteArray("%D9%84%D8%BA%D8%A9+%D8%B9%D8%B1%D8%A8%D9%8A%D8%A9");
    // Spaces are not trimmed: one leading, two inner and one trailing space become "+", "++" and
    // "+".
    QTest::newRow("untrimmed spaces") << " Art  Class " << QByteArray("+Art++Class+");
    // "&", "=", "+", "%", "~", "/" and "?" are percent-encoded, while "*", "-", "." and "_" are
    // left as they are.
    QTest::newRow("reserved characters") << "a&b=c+d%e~*-._/?" << QByteArray("a%26b%3Dc%2Bd%25e%7E*-._%2F%3F");
    // An empty subject still sends the field, as "subject=" followed by the class_id.
    QTest::newRow("empty") << "" << QByteArray("");
  }
  void formFieldsInUtf8() {
    QFETCH(QString, subject);
    QFETCH(QByteArray, encoded);
    m_server.script("/get_lessons_for_subject_and_class.php", ScriptedAnswer::json("[]"));
    StudentService service = serviceFor(m_server);
    // class_id is sent as given, so -42 appears as "class_id=-42" in the body; the "[]" answer
    // gives an empty list.
    QVERIFY(runTask(service.getLessonsForSubjectAndClass(subject, -42)).isEmpty());
    const auto& request = m_server.requests().first();
    QCOMPARE(request.body, "subject=" + encoded + "&class_id=-42");
    // The server's decoding of the first field gives back the exact subject, so encoding and
    // decoding round-trip.
    QCOMPARE(request.form.value(0).second, subject);
  }

  // Each request has a connection of its own, and the client closes it once the request ended.
  void oneConnectionPerRequest() {
    // One operation succeeds and one fails with a 500, to show that a failed answer also uses and
    // ends its own connection.
    m_server.script("/get_classes.php", ScriptedAnswer::json("[]"));
    m_server.script("/get_subjects.php", ScriptedAnswer::json("{}", 500));
    StudentService service = serviceFor(m_server);
    const int before = m_server.connectionsOpened();
    (void)outcome(service, "getClasses");
    (void)outcome(service, "getSubjects");
    (void)outcome(service, "getClasses");
    QCOMPARE(m_server.requests().size(), 3);
    // Three requests open three new connections: none is reused.
    QCOMPARE(m_server.connectionsOpened() - before, 3);
    // Connection numbers differ by one between the first two requests, so the second came on the
    // next connection.
    QCOMPARE(m_server.requests()[0].connection + 1, m_server.requests()[1].connection);
    // Closing can lag behind the answer, so this waits until every opened connection is closed.
    QTRY_COMPARE(m_server.connectionsClosed(), m_server.connectionsOpened());
  }

  // Columns: the operation, status and body to answer with, and the console lines expected in
  // order.
  void diagnosticLines_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");
    // The lessons request prints its subject and class id before the status, even when the list is
    // empty.
    QTest::newRow("lessons") << "getLessonsForSubjectAndClass" << 200 << QByteArray("[]")
                             << QStringList{"Maths", "3", "Response status: 200"};
    QTest::newRow("lessons 500") << "getLessonsForSubjectAndClass" << 500 << QByteArray()
                                 << QStringList{"Maths", "3", "Response status: 500"};
    // The status line is printed before the status is checked, so a failing 204 still prints it.
    QTest::newRow("markRead 204") << "markMessageAsRead" << 204 << QByteArray() << QStringList{"Response status: 204"};
    QTest::newRow("subjectsForClass") << "getSubjectsForClass" << 200 << QByteArray("{}")
                                      << QStringList{"Response status: 200"};
    QTest::newRow("messages 401") << "fetchMessages" << 401 << QByteArray() << QStringList{"Response status: 401"};
    // These operations print nothing, whatever the answer.
    QTest::newRow("login refused") << "login" << 200 << QByteArray(R"({"status":"error","message":"x"})")
                                   << QStringList{};
    QTest::newRow("saveToken 500") << "saveToken" << 500 << QByteArray() << QStringList{};
    QTest::newRow("classes") << "getClasses" << 200 << QByteArray("[]") << QStringList{};
    QTest::newRow("count 500") << "fetchNewNotificationCount" << 500 << QByteArray() << QStringList{};
    QTest::newRow("subjects") << "getSubjects" << 200 << QByteArray("{}") << QStringList{};
    QTest::newRow("classInfo") << "getClassInfo" << 200 << QByteArray("[]") << QStringList{};
    QTest::newRow("studentInfo ok") << "getStudentInfo" << 200 << kStudentJson << QStringList{};
    // getStudentInfo prints only when it fails, with the same inner text that it wraps.
    QTest::newRow("studentInfo 500") << "getStudentInfo" << 500 << QByteArray()
                                     << QStringList{"Error: Exception: Failed to load student info"};
    // logout prints its attempt first and a result line after it.
    QTest::newRow("logout ok") << "logout" << 200 << QByteArray(R"({"status":"success"})")
                               << QStringList{"Attempting to log out with personal_id: P1", "Logout successful"};
    QTest::newRow("logout refused") << "logout" << 200 << QByteArray(R"({"status":"no","message":"Bad id"})")
                                    << QStringList{"Attempting to log out with personal_id: P1",
                                                   "Logout failed: Bad id", "Logout error: Exception: Bad id"};
    // A missing message is printed as "null" in the console line, but leaves the exception text
    // bare.
    QTest::newRow("logout no message") << "logout" << 200 << QByteArray(R"({"status":"no"})")
                                       << QStringList{"Attempting to log out with personal_id: P1",
                                                      "Logout failed: null", "Logout error: Exception"};
    // On a non-200 status logout prints the server error and then the error it throws.
    QTest::newRow("logout 500") << "logout" << 500 << QByteArray()
                                << QStringList{"Attempting to log out with personal_id: P1", "Server error: 500",
                                               "Logout error: Exception: Failed to logout with status code: 500"};
  }
  void diagnosticLines() {
    QFETCH(QString, op);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    m_server.script(pathOf(op), ScriptedAnswer::json(body, status));
    StudentService service = serviceFor(m_server, m_deviceId.source());
    // Lines are collected while the operation runs, then compared as a list.
    ConsoleCapture console;
    (void)outcome(service, op);
    QCOMPARE(console.lines(), lines);
  }

  // No answer at all: the transport failure passes unchanged, getStudentInfo and logout wrap it,
  // and no line about an answer is printed.
  void transportFailure_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("linePrefixes");
    QTest::newRow("classes") << "getClasses"
                             << "ClientException: " << QStringList{};
    QTest::newRow("lessons") << "getLessonsForSubjectAndClass"
                             << "ClientException: " << QStringList{};
    QTest::newRow("login") << "login"
                           << "ClientException: " << QStringList{};
    QTest::newRow("studentInfo") << "getStudentInfo"
                                 << "Exception: An error occurred while fetching student info: ClientException: "
                                 << QStringList{"Error: ClientException: "};
    QTest::newRow("logout") << "logout"
                            << "Exception: Failed to logout: ClientException: "
                            << QStringList{"Attempting to log out with personal_id: P1",
                                           "Logout error: ClientException: "};
  }
  void transportFailure() {
    QFETCH(QString, op);
    QFETCH(QString, prefix);
    QFETCH(QStringList, linePrefixes);
    // A server of its own is used so that closing it leaves the shared m_server running.
    FakeServer gone;
    QVERIFY(gone.start());
    StudentService service = serviceFor(gone, m_deviceId.source());
    // The URL is kept before closing; the failure text must end with it.
    const QString url = gone.baseUrl();
    gone.close();  // nothing listens on the port any more
    ConsoleCapture console;
    const QString failure = outcome(service, op);
    // Only prefixes are compared, since the text of the transport error after them is not fixed
    // here.
    QVERIFY2(failure.startsWith(prefix), qPrintable(failure));
    // The failure ends with the full request URI, e.g. ", uri=" then the closed server's URL then
    // the operation's path.
    QVERIFY2(failure.endsWith(", uri=" + url + pathOf(op)), qPrintable(failure));
    // The same number of console lines as expected, each checked by its start.
    QCOMPARE(console.lines().size(), linePrefixes.size());
    for (int i = 0; i < linePrefixes.size(); ++i) QVERIFY(console.lines()[i].startsWith(linePrefixes[i]));
  }

  // A redirect is an answer like any other that is not 200: nothing follows it.
  void redirectIsNotFollowed() {
    // The 302 carries a Location header pointing at a path that is scripted to succeed, so
    // following it would give a list.
    auto moved = ScriptedAnswer::json("[]", 302);
    moved.headers.append({"Location", (m_server.baseUrl() + "/elsewhere.php").toUtf8()});
    m_server.script("/get_classes.php", moved);
    m_server.script("/elsewhere.php", ScriptedAnswer::json("[]"));
    StudentService service = serviceFor(m_server);
    QCOMPARE(outcome(service, "getClasses"), "Exception: Failed to load classes");
    // Only the first request reached the server: the redirect was not followed.
    QCOMPARE(m_server.requests().size(), 1);
  }

  // Two requests outstanding on one instance complete in the order of their answers.
  void requestsRunTogether() {
    m_server.script("/get_student_info.php", ScriptedAnswer::json(kStudentJson));
    m_server.script("/get_classes.php", ScriptedAnswer::json("[" + kClass + "]"));
    StudentService service = serviceFor(m_server);
    // Both tasks are started before either is awaited, so both requests are out at the same time.
    auto both = [&]() -> QCoro::Task<QString> {
      auto student = service.getStudentInfo(7);
      auto classes = service.getClasses();
      const Student s = co_await std::move(student);
      const QList<ClassModel> c = co_await std::move(classes);
      // "Lina" comes from kStudentJson and "3A" from kClass.
      co_return s.name + QLatin1Char(' ') + c.first().className;
    };
    QCOMPARE(runTask(both()), "Lina 3A");
    // Two requests, one per operation; running them together does not repeat or drop any.
    QCOMPARE(m_server.requests().size(), 2);
  }

  // A screen may drop its service while a request is out; the request still ends cleanly.
  void serviceGoneBeforeAnswer() {
    m_server.script("/get_classes.php", ScriptedAnswer::json("[" + kClass + "]"));
    // The service is destroyed at the end of this lambda while the returned task is still waiting
    // for its answer.
    QCoro::Task<QList<ClassModel>> pending = [&] {
      StudentService service = serviceFor(m_server);
      return service.getClasses();
    }();
    // The task still completes with the one scripted class.
    QCOMPARE(runTask(std::move(pending)).size(), 1);
  }

  // BRENVALE_BASE_URL overrides the base URL of each new service; without it, settings::kBaseUrl
  // is used.
  void baseUrlSetting() {
    qputenv("BRENVALE_BASE_URL", "https://school.example:9443");
    QCOMPARE(StudentService().baseUrl(), "https://school.example:9443");
    // Unset before the second check and before later tests, so the default is what they get.
    qunsetenv("BRENVALE_BASE_URL");
    QCOMPARE(StudentService().baseUrl(), QString::fromUtf8(brenvale::settings::kBaseUrl));
  }
};

// Runs the tests with a core application, with no GUI.
QTEST_GUILESS_MAIN(OperationsTest)
#include "tst_operations.moc"
