// The back-end's answers for the seeded school, its refusals of bad input, its media files and
// its certificate, through real HTTPS requests to the real server binary.
#include "backend_checks.h"
#include "backend_fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace backend_test;

namespace {

// get<std::string> throws nlohmann's type_error for any non-string value, including null.
QString str(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

}  // namespace

// One server process serves every test in this class, from initTestCase to cleanupTestCase. State
// left by one test, such as a sign-in, is therefore seen by later ones, and several tests rely on
// QtTest running them in declaration order.
class BackendAnswers : public QObject {
  Q_OBJECT

private:
  BackendServer m_server;
  // The parsed seed file; the expected* helpers rebuild each answer from it.
  Json m_seed;

  // Turns a seed media path into the absolute address the server answers with, so "icons/a.png"
  // becomes the base URL plus "/media/icons/a.png". A null path stays null, so absent media
  // compare as JSON null.
  Json mediaUrl(const Json& path) const {
    if (path.is_null()) return nullptr;
    return (m_server.mediaBase() + str(path)).toStdString();
  }
  // Member order here does not matter, because dumped() prints object keys sorted.
  Json expectedClass(const Json& c) const {
    return {{"class_id", c["class_id"]}, {"class_name", c["class_name"]}, {"icon", mediaUrl(c["icon"])}};
  }
  // Keeps the seed order of this class's subjects; a class with no subjects gives an empty array,
  // not null.
  Json expectedSubjects(qint64 classId) const {
    Json list = Json::array();
    for (const Json& s : m_seed["subjects"]) {
      if (s["class_id"] == classId) {
        list.push_back({{"subject_id", s["subject_id"]}, {"subject_name", s["subject_name"]},
                        {"icon", mediaUrl(s["icon"])}});
      }
    }
    return list;
  }
  // thumbnail and video_duration may be absent from the seed. value(..., Json()) turns a missing
  // member into null, matching the answer's explicit null. The seed's video member is answered as
  // video_url.
  Json expectedLessons(qint64 subjectId) const {
    Json list = Json::array();
    for (const Json& l : m_seed["lessons"]) {
      if (l["subject_id"] != subjectId) continue;
      list.push_back({{"lesson_id", l["lesson_id"]}, {"subject_id", l["subject_id"]}, {"title", l["title"]},
                      {"teacher", l["teacher"]}, {"time", l["time"]}, {"lesson_date", l["lesson_date"]},
                      {"video_url", mediaUrl(l["video"])}, {"description", l["description"]},
                      {"thumbnail", mediaUrl(l.value("thumbnail", Json()))},
                      {"video_duration", l.value("video_duration", Json())}});
    }
    return list;
  }
  // is_read is a boolean in the seed but 1 or 0 in the answer. Since dumped() keeps types, true
  // and 1 would not match.
  Json expectedMessages(qint64 studentId) const {
    std::vector<Json> list;
    for (const Json& m : m_seed["messages"]) {
      if (m["student_id"] != studentId) continue;
      list.push_back({{"id", m["id"]}, {"title", m["title"]}, {"body", m["body"]},
                      {"image", mediaUrl(m.value("image", Json()))}, {"is_read", m["is_read"].get<bool>() ? 1 : 0},
                      {"created_at", m["created_at"]}});
    }
    // Newest first.
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
      // created_at values are compared as JSON values, and ties go to the higher id. So two
      // messages with the same time and ids 4 and 7 come out 7 then 4.
      return a["created_at"] != b["created_at"] ? a["created_at"] > b["created_at"] : a["id"] > b["id"];
    });
    return Json(list);
  }
  // Run after every bad request: the process must still be alive and still return the exact class
  // list.
  void expectStillServing() {
    QVERIFY2(m_server.running(), "the server stopped");
    BACKEND_JSON(classes, m_server.get(QStringLiteral("/get_classes.php")));
    QCOMPARE(dumped(classes), dumped(expectedClassList()));
  }
  Json expectedClassList() const {
    Json list = Json::array();
    for (const Json& c : m_seed["classes"]) list.push_back(expectedClass(c));
    return list;
  }

private slots:
  // loadSeedFile gives a null value when the file cannot be opened, which fails the object check
  // before the server is started.
  void initTestCase() {
    m_seed = loadSeedFile();
    QVERIFY2(m_seed.is_object(), "cannot read the seed file");
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
  }

  // Checks the whole list first, then get_class_info for each class, with the id sent as a form
  // field.
  void classesMatchTheSeed() {
    BACKEND_JSON(classes, m_server.get(QStringLiteral("/get_classes.php")));
    QCOMPARE(dumped(classes), dumped(expectedClassList()));
    for (const Json& c : m_seed["classes"]) {
      BACKEND_JSON(info, m_server.post(QStringLiteral("/get_class_info.php"),
                                       {{QStringLiteral("class_id"), QString::number(c["class_id"].get<qint64>())}}));
      QCOMPARE(dumped(info), dumped(expectedClass(c)));
    }
  }

  // Both endpoints must give the same list for each class.
  void subjectsMatchTheSeedOnBothEndpoints() {
    for (const Json& c : m_seed["classes"]) {
      const qint64 classId = c["class_id"].get<qint64>();
      for (const char* path : {"/get_class_subjects.php", "/get_subjects.php"}) {
        BACKEND_JSON(subjects, m_server.post(QLatin1String(path), {{QStringLiteral("class_id"), QString::number(classId)}}));
        QCOMPARE(dumped(subjects), dumped(expectedSubjects(classId)));
      }
    }
  }

  // A subject name that two classes share must give each class its own lessons.
  void lessonsMatchTheSeedForEverySubject() {
    // Sends the subject by name together with its class id and expects exactly the lessons whose
    // subject_id is this seed subject's.
    for (const Json& s : m_seed["subjects"]) {
      BACKEND_JSON(lessons, m_server.post(QStringLiteral("/get_lessons_for_subject_and_class.php"),
                                          {{QStringLiteral("subject"), str(s["subject_name"])},
                                           {QStringLiteral("class_id"), QString::number(s["class_id"].get<qint64>())}}));
      QCOMPARE(dumped(lessons), dumped(expectedLessons(s["subject_id"].get<qint64>())));
    }
  }

  // Before any sign-in of this run, so no device is bound yet.
  void studentRecordsCarryNoPassword() {
    for (const Json& s : m_seed["students"]) {
      BACKEND_JSON(student, m_server.post(QStringLiteral("/get_student_info.php"),
                                          {{QStringLiteral("student_id"), QString::number(s["student_id"].get<qint64>())}}));
      // password and device_id must be present as empty strings; any other value or a missing
      // member changes the dump.
      const Json expected = {{"student_id", s["student_id"]}, {"name", s["name"]}, {"email", s["email"]},
                             {"password", ""}, {"personal_id", s["personal_id"]}, {"class_id", s["class_id"]},
                             {"device_id", ""}};
      QCOMPARE(dumped(student), dumped(expected));
    }
  }

  void messagesAndCountsMatchTheSeed() {
    for (const Json& s : m_seed["students"]) {
      const QString id = QString::number(s["student_id"].get<qint64>());
      BACKEND_JSON(answer, m_server.get(QStringLiteral("/fetch_messages.php?student_id=") + id));
      const Json expected = expectedMessages(s["student_id"].get<qint64>());
      QCOMPARE(dumped(answer), dumped(Json{{"messages", expected}}));
      // The unread count is taken from the expected list, where is_read is already 0 or 1. For
      // example, 12 messages with 5 unread must give {"count":5}.
      const auto unread = std::count_if(expected.begin(), expected.end(), [](const Json& m) { return m["is_read"] == 0; });
      BACKEND_JSON(count, m_server.get(QStringLiteral("/new_notifications_count.php?student_id=%1&count=true").arg(id)));
      QCOMPARE(dumped(count), dumped(Json{{"count", unread}}));
    }
  }

  // What the demo and the screens rely on, read from the server's answers.
  void seededSchoolHasWhatTheDemoNeeds() {
    // This is the first sign-in of the run, made with an empty device id. Comparing the dumped
    // status means it must be the JSON string "success", quotes included.
    BACKEND_JSON(login, m_server.post(QStringLiteral("/login.php"), {{QStringLiteral("personal_id"), QStringLiteral("20240001")},
                                                                     {QStringLiteral("password"), QStringLiteral("brenvale-demo")},
                                                                     {QStringLiteral("device_id"), QString()}}));
    QCOMPARE(dumped(login["status"]), QStringLiteral("\"success\""));
    const qint64 studentId = login["student_id"].get<qint64>();
    BACKEND_JSON(student, m_server.post(QStringLiteral("/get_student_info.php"),
                                        {{QStringLiteral("student_id"), QString::number(studentId)}}));
    // The class is taken from the server's answer, not from the seed.
    const qint64 classId = student["class_id"].get<qint64>();

    QSet<qint64> classesOfOthers;
    int others = 0;
    for (const Json& s : m_seed["students"]) {
      if (s["student_id"] == studentId) continue;
      ++others;
      classesOfOthers.insert(s["class_id"].get<qint64>());
    }
    // At least two other students are needed, and at least one of their classes must differ from
    // this student's class. Others in classes {1} with the student in class 1 fails; {1, 2}
    // passes.
    QVERIFY(others >= 2);
    QVERIFY(classesOfOthers.size() > (classesOfOthers.contains(classId) ? 1 : 0));

    BACKEND_JSON(subjects, m_server.post(QStringLiteral("/get_class_subjects.php"),
                                         {{QStringLiteral("class_id"), QString::number(classId)}}));
    // The demo's class needs at least six subjects and three lessons per subject. Across them
    // there must be a subject name with an Arabic letter, a lesson with a null thumbnail and one
    // with a null duration.
    QVERIFY(subjects.size() >= 6);
    bool arabicName = false, lessonWithoutThumbnail = false, lessonWithoutDuration = false;
    for (const Json& s : subjects) {
      const QString name = str(s["subject_name"]);
      arabicName |= std::any_of(name.begin(), name.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; });
      BACKEND_JSON(lessons, m_server.post(QStringLiteral("/get_lessons_for_subject_and_class.php"),
                                          {{QStringLiteral("subject"), name}, {QStringLiteral("class_id"), QString::number(classId)}}));
      QVERIFY2(lessons.size() >= 3, qPrintable(name));
      for (const Json& l : lessons) {
        lessonWithoutThumbnail |= l["thumbnail"].is_null();
        lessonWithoutDuration |= l["video_duration"].is_null();
      }
    }
    QVERIFY(arabicName);
    QVERIFY(lessonWithoutThumbnail);
    QVERIFY(lessonWithoutDuration);

    BACKEND_JSON(answer, m_server.get(QStringLiteral("/fetch_messages.php?student_id=%1").arg(studentId)));
    const Json& messages = answer["messages"];
    // At least twelve messages are needed, mixing read and unread and with and without an image.
    // Their bodies must include a link, an address-like text matching the regex, and one longer
    // than 600 UTF-16 units.
    QVERIFY(messages.size() >= 12);
    auto any = [&](auto predicate) { return std::any_of(messages.begin(), messages.end(), predicate); };
    QVERIFY(any([](const Json& m) { return m["is_read"] == 1; }));
    QVERIFY(any([](const Json& m) { return m["is_read"] == 0; }));
    QVERIFY(any([](const Json& m) { return m["image"].is_null(); }));
    QVERIFY(any([](const Json& m) { return m["image"].is_string(); }));
    QVERIFY(any([](const Json& m) { return str(m["body"]).contains(QLatin1String("https://")); }));
    QVERIFY(any([](const Json& m) { return str(m["body"]).contains(QRegularExpression(QStringLiteral("\\w@\\w+\\.\\w"))); }));
    QVERIFY(any([](const Json& m) { return str(m["body"]).size() > 600; }));
  }

  // Every picture and video that an answer points at is served by this server.
  void everyMediaAddressIsServed() {
    // The sets drop duplicates, so each file is fetched once. Class and subject icons and lesson
    // videos are always collected; thumbnails and message images only when the seed has them.
    QSet<QString> images, videos;
    for (const Json& c : m_seed["classes"]) images.insert(str(c["icon"]));
    for (const Json& s : m_seed["subjects"]) images.insert(str(s["icon"]));
    for (const Json& l : m_seed["lessons"]) {
      videos.insert(str(l["video"]));
      if (l.contains("thumbnail")) images.insert(str(l["thumbnail"]));
    }
    for (const Json& m : m_seed["messages"]) {
      if (m.contains("image")) images.insert(str(m["image"]));
    }
    for (const QString& path : images) {
      const Answer answer = m_server.get(QStringLiteral("/media/") + path);
      QCOMPARE(answer.status, 200);
      QCOMPARE(answer.contentType, QByteArray("image/png"));
      // The body must begin with the PNG file signature.
      QVERIFY2(answer.body.startsWith("\x89PNG\r\n\x1a\n"), qPrintable(path));
    }
    for (const QString& path : videos) {
      const Answer answer = m_server.get(QStringLiteral("/media/") + path);
      QCOMPARE(answer.status, 200);
      QCOMPARE(answer.contentType, QByteArray("video/mp4"));
      // An MP4 file carries the box type "ftyp" at bytes 4 to 7, after the 4-byte box size.
      QVERIFY2(answer.body.mid(4, 4) == "ftyp", qPrintable(path));
      QVERIFY2(answer.body.contains("avc1"), "not an H.264 stream");
    }
  }

  // Each row gives the verb, path, raw body, content type, expected status and the member that
  // reports the failure. With "status", the body must be {"status":"error","message":...}; with
  // "error", it must have a string "error" member. Bodies are sent exactly as written, so
  // student_id=1%27 sends a quote.
  void badInputGetsAJsonError_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("failureMember");  // "status" (with "error") or "error"

    const QByteArray form = "application/x-www-form-urlencoded; charset=utf-8";
    auto post = [&](const char* name, const char* path, const QByteArray& body, int status, const char* member) {
      QTest::newRow(name) << "POST" << QString::fromLatin1(path) << body << form << status << QString::fromLatin1(member);
    };
    auto get = [](const char* name, const char* pathAndQuery, int status, const char* member) {
      QTest::newRow(name) << "GET" << QString::fromLatin1(pathAndQuery) << QByteArray() << QByteArray() << status
                          << QString::fromLatin1(member);
    };
    post("info: no student_id", "/get_student_info.php", "", 400, "error");
    post("info: quote in id", "/get_student_info.php", "student_id=1%27", 400, "error");
    post("info: not a number", "/get_student_info.php", "student_id=abc", 400, "error");
    post("info: SQL in id", "/get_student_info.php", "student_id=1+OR+1%3D1", 400, "error");
    post("info: real number", "/get_student_info.php", "student_id=1.0", 400, "error");
    post("info: empty id", "/get_student_info.php", "student_id=", 400, "error");
    post("info: beyond 64 bits", "/get_student_info.php", "student_id=99999999999999999999", 400, "error");
    // A well-formed id with no record answers 200 with an error body on these endpoints, while
    // save_token and mark_message_as_read answer 404 instead.
    post("info: unknown student", "/get_student_info.php", "student_id=999", 200, "error");
    post("login: no password", "/login.php", "personal_id=20240001&device_id=x", 400, "status");
    post("login: no device id", "/login.php", "personal_id=20240001&password=brenvale-demo", 400, "status");
    post("login: nothing", "/login.php", "", 400, "status");
    post("token: no token", "/save_token.php", "student_id=1", 400, "status");
    post("token: unknown student", "/save_token.php", "student_id=999&token=token", 404, "status");
    post("read: SQL in id", "/mark_message_as_read.php", "message_id=1%3B+DELETE+FROM+messages", 400, "status");
    post("read: unknown message", "/mark_message_as_read.php", "message_id=4242", 404, "status");
    post("logout: no personal id", "/logout.php", "", 400, "status");
    post("logout: unknown personal id", "/logout.php", "personal_id=%27+OR+%271%27%3D%271", 200, "status");
    post("lessons: no class", "/get_lessons_for_subject_and_class.php", "subject=Physics", 400, "error");
    post("lessons: no subject", "/get_lessons_for_subject_and_class.php", "class_id=1", 400, "error");
    // Injection-shaped text that is still a valid string value is treated like an unknown subject:
    // 200 with an error body.
    post("lessons: SQL in subject", "/get_lessons_for_subject_and_class.php",
         "subject=Physics%27+OR+%271%27%3D%271&class_id=1", 200, "error");
    post("lessons: drop table", "/get_lessons_for_subject_and_class.php",
         "subject=x%27%29%3B+DROP+TABLE+lessons%3B+--&class_id=1", 200, "error");
    post("lessons: class not a number", "/get_lessons_for_subject_and_class.php",
         "subject=Physics&class_id=1%3B+DROP+TABLE+classes", 400, "error");
    post("subjects: unknown class", "/get_class_subjects.php", "class_id=-5", 200, "error");
    post("subjects: bad UTF-8", "/get_subjects.php", "class_id=%FF", 400, "error");
    post("class info: hex id", "/get_class_info.php", "class_id=0x1", 400, "error");
    post("class info: unknown class", "/get_class_info.php", "class_id=77", 200, "error");
    get("messages: no student", "/fetch_messages.php", 400, "error");
    get("messages: quote", "/fetch_messages.php?student_id=1%27", 400, "error");
    get("messages: unknown student", "/fetch_messages.php?student_id=31337", 200, "error");
    get("count: SQL", "/new_notifications_count.php?student_id=1%20OR%201=1&count=true", 400, "error");
    get("count: unknown student", "/new_notifications_count.php?student_id=0&count=true", 200, "error");
    get("GET on a form endpoint", "/get_student_info.php?student_id=1", 405, "error");
    // These rows are built by hand because they need a different verb or content type than the
    // helpers give.
    QTest::newRow("POST on a GET endpoint") << "POST" << "/get_classes.php" << QByteArray("x=1") << form << 405
                                            << "error";
    QTest::newRow("JSON instead of a form") << "POST" << "/get_student_info.php" << QByteArray("{\"student_id\":1}")
                                            << QByteArray("application/json") << 400 << "error";
    QTest::newRow("form in another charset") << "POST" << "/login.php" << QByteArray("personal_id=20240001")
                                             << QByteArray("application/x-www-form-urlencoded; charset=iso-8859-1")
                                             << 400 << "status";
    get("unknown address", "/admin.php", 404, "error");
  }

  void badInputGetsAJsonError() {
    QFETCH(QString, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);
    QFETCH(QString, failureMember);

    // Uses request() directly so the row's verb, raw body and content type are sent unchanged.
    const Answer answer = m_server.request(verb.toLatin1(), QUrl(m_server.baseUrl() + path), body, contentType,
                                           m_server.trustingConfiguration());
    QCOMPARE(answer.status, status);
    // Even error answers must carry the UTF-8 JSON content type, or BACKEND_JSON fails with the
    // reason.
    BACKEND_JSON(json, answer);
    QVERIFY2(json.is_object(), answer.body.constData());
    if (failureMember == QLatin1String("status")) {
      QCOMPARE(dumped(json["status"]), QStringLiteral("\"error\""));
      QVERIFY(json["message"].is_string());
    } else {
      QVERIFY2(json["error"].is_string(), answer.body.constData());
    }
    expectStillServing();
  }

  // Runs after the bad-input rows. The lessons for every subject and student 1's messages must
  // still equal the seed, so no row changed or removed records.
  void hostileTextLeavesTheRecordsAsTheyWere() {
    for (const Json& s : m_seed["subjects"]) {
      BACKEND_JSON(lessons, m_server.post(QStringLiteral("/get_lessons_for_subject_and_class.php"),
                                          {{QStringLiteral("subject"), str(s["subject_name"])},
                                           {QStringLiteral("class_id"), QString::number(s["class_id"].get<qint64>())}}));
      QCOMPARE(dumped(lessons), dumped(expectedLessons(s["subject_id"].get<qint64>())));
    }
    BACKEND_JSON(answer, m_server.get(QStringLiteral("/fetch_messages.php?student_id=1")));
    QCOMPARE(dumped(answer["messages"]), dumped(expectedMessages(1)));
  }

  void signInNeedsTheRightPassword_data() {
    QTest::addColumn<QString>("personalId");
    QTest::addColumn<QString>("password");
    // 0 means the sign-in must be refused.
    QTest::addColumn<qint64>("studentId");  // 0: refused
    QTest::newRow("right password") << "20240001" << "brenvale-demo" << qint64(1);
    QTest::newRow("another student's") << "20240001" << "omar-demo-2024" << qint64(0);
    QTest::newRow("other case") << "20240001" << "Brenvale-Demo" << qint64(0);
    QTest::newRow("trailing space") << "20240001" << "brenvale-demo " << qint64(0);
    QTest::newRow("empty") << "20240001" << "" << qint64(0);
    QTest::newRow("SQL in password") << "20240001" << "' OR '1'='1" << qint64(0);
    QTest::newRow("unknown id") << "20249999" << "brenvale-demo" << qint64(0);
    QTest::newRow("quote in personal id") << "20240001' --" << "brenvale-demo" << qint64(0);
    QTest::newRow("second student") << "20240002" << "omar-demo-2024" << qint64(2);
  }

  void signInNeedsTheRightPassword() {
    QFETCH(QString, personalId);
    QFETCH(QString, password);
    QFETCH(qint64, studentId);
    const Answer answer = m_server.post(QStringLiteral("/login.php"), {{QStringLiteral("personal_id"), personalId},
                                                                      {QStringLiteral("password"), password},
                                                                      {QStringLiteral("device_id"), QStringLiteral("dev")}});
    // Success and refusal both answer 200; only the body tells them apart.
    QCOMPARE(answer.status, 200);
    BACKEND_JSON(json, answer);
    if (studentId) {
      // On success the body holds exactly status and student_id, nothing more.
      QCOMPARE(dumped(json), dumped(Json{{"status", "success"}, {"student_id", studentId}}));
    } else {
      // The same refusal whether the id is unknown or the password wrong.
      QCOMPARE(dumped(json), dumped(Json{{"status", "error"}, {"message", "Invalid personal ID or password"}}));
    }
  }

  // All rows go through rawGet, since QUrl would resolve the dot segments before sending. The
  // symlink row depends on the link created in the test function.
  void mediaOutsideTheFolderIsRefused_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("dot dot") << QByteArray("/media/../school.db");
    QTest::newRow("dot dot to the key") << QByteArray("/media/icons/../../key.pem");
    QTest::newRow("encoded dots") << QByteArray("/media/%2e%2e/key.pem");
    QTest::newRow("encoded slash") << QByteArray("/media/..%2fkey.pem");
    QTest::newRow("encoded both") << QByteArray("/media/icons%2f%2e%2e%2f%2e%2e%2fkey.pem");
    QTest::newRow("backslash") << QByteArray("/media/..%5ckey.pem");
    QTest::newRow("absolute") << QByteArray("/media//etc/passwd");
    QTest::newRow("dot segment") << QByteArray("/media/./icons/../../school.db");
    QTest::newRow("symlink out") << QByteArray("/media/escape.pem");
    QTest::newRow("folder") << QByteArray("/media/icons");
    QTest::newRow("missing file") << QByteArray("/media/icons/none.png");
  }

  void mediaOutsideTheFolderIsRefused() {
    QFETCH(QByteArray, target);
    // Creates, once, a symlink inside media that points at the data folder's key.pem, so the
    // "symlink out" row checks that a link leading out of the folder is refused.
    const QString link = QDir(m_server.dataDir()).filePath(QStringLiteral("media/escape.pem"));
    if (!QFileInfo::exists(link)) QVERIFY(QFile::link(QDir(m_server.dataDir()).filePath(QStringLiteral("key.pem")), link));
    const Answer answer = m_server.rawGet(target);
    // Every row must give 404, and the body must hold neither private-key PEM text nor the SQLite
    // file header text.
    QCOMPARE(answer.status, 404);
    QVERIFY(!answer.body.contains("PRIVATE KEY"));
    QVERIFY(!answer.body.contains("SQLite"));
    QVERIFY(m_server.running());
  }

  void certificateServesBothNamesAndIsChecked() {
    const QUrl byName(QStringLiteral("https://localhost:%1/get_classes.php").arg(m_server.port()));
    const Answer trusted = m_server.request("GET", byName, {}, {}, m_server.trustingConfiguration());
    QCOMPARE(trusted.status, 200);
    // Without the generated certificate the client refuses the server.
    QSslConfiguration plain = QSslConfiguration::defaultConfiguration();
    plain.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const Answer untrusted =
        m_server.request("GET", QUrl(m_server.baseUrl() + QStringLiteral("/get_classes.php")), {}, {}, plain);
    // With only the default roots, verification fails and no HTTP status arrives.
    QCOMPARE(untrusted.status, 0);
  }

  // Runs last: looks through every answer of this run for a password or a stored hash.
  void noAnswerCarriesAPasswordOrHash() {
    // The secrets are the plaintext seed passwords plus each stored hash and salt in lower and
    // upper hex, base64 and base64url.
    QStringList secrets;
    for (const Json& s : m_seed["students"]) secrets << str(s["password"]);
    {
      // A named, read-only connection is used. The inner block ends the database and query objects
      // before removeDatabase, which Qt needs so the connection is no longer in use.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
      db.setDatabaseName(QDir(m_server.dataDir()).filePath(QStringLiteral("school.db")));
      db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
      QVERIFY(db.open());
      QSqlQuery q(QStringLiteral("SELECT password_hash, password_salt FROM students"), db);
      int rows = 0;
      while (q.next()) {
        ++rows;
        for (int column : {0, 1}) {
          const QByteArray raw = q.value(column).toByteArray();
          // Each stored value must be at least 16 bytes, so its encoded forms are long enough to
          // be meaningful search strings.
          QVERIFY(raw.size() >= 16);
          secrets << QString::fromLatin1(raw.toHex()) << QString::fromLatin1(raw.toHex().toUpper())
                  << QString::fromLatin1(raw.toBase64()) << QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding));
        }
      }
      // The database must hold exactly one row per seed student.
      QCOMPARE(rows, int(m_seed["students"].size()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    // Makes sure there are answers to search at all.
    QVERIFY(!m_server.answeredBodies().isEmpty());
    for (const QByteArray& body : m_server.answeredBodies()) {
      for (const QString& secret : secrets) {
        // Only the first six characters of a found secret are printed in the failure message.
        QVERIFY2(!body.contains(secret.toUtf8()), qPrintable(QStringLiteral("an answer holds a secret: ") + secret.left(6)));
      }
      QVERIFY(!body.contains("password_hash"));
    }
  }

  // The server must exit normally with code 0 when terminated.
  void cleanupTestCase() { QCOMPARE(m_server.stop(), 0); }
};

// The GUI-less main still gives a QCoreApplication, which the event loops in request() need.
QTEST_GUILESS_MAIN(BackendAnswers)
#include "tst_backend_answers.moc"
