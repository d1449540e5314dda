// ProfileController against a scripted back-end: the stored id, the three calls in order with
// their printed lines, each failure in turn with its snack bar, the empty list, loads that
// outlive their controller, the registry's one-instance rule and a damaged stored id.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include "features/profile/controller/profile_controller.h"
#include "kit/registry.h"
#include "kit/snack_bars.h"
#include "screen_fixture.h"

using namespace home_test;

// Lets ScriptedAnswer be a QTest data column, as used in aFailedCallEndsTheLoad_data.
Q_DECLARE_METATYPE(test_support::ScriptedAnswer)

namespace {

// The server scripts these paths and the tests compare them with the recorded request paths, so
// they must match the controller's requests exactly.
constexpr auto kClassPath = "/get_class_info.php";
constexpr auto kProfileSubjectsPath = "/get_subjects.php";

// The fetched record differs from what the sign-in stored, so a test sees which one is shown.
const QByteArray kFetched =
    R"({"student_id":7,"name":"Lina Haddad","email":"lina@example.org","password":"","personal_id":"20240001","class_id":3})";
// class_id 3 matches the fetched student, not the stored class 9.
const QByteArray kClass = R"({"class_id":3,"class_name":"Grade 3","icon":"c.png"})";
// The controller prints each subject as "Instance of 'Subject'", so the names are checked through
// subjectNames instead.
const QByteArray kSubjects =
    R"([{"subject_id":1,"subject_name":"Mathematics","icon":"m.png"},{"subject_id":2,"subject_name":"Science","icon":"s.png"}])";

// Paths in arrival order, so comparing two lists checks the order as well as which calls were
// made.
QStringList pathsOf(const FakeServer& server) {
  QStringList paths;
  for (const RecordedRequest& r : server.requests()) paths << r.path;
  return paths;
}

}  // namespace

class ProfileControllerTest : public QObject {
  Q_OBJECT
  std::unique_ptr<FakeServer> m_server;
  std::unique_ptr<AppEnvironment> m_env;
  std::unique_ptr<test_support::ConsoleCapture> m_console;

  // Stores id 7, class 9 and an old record; where the fetched values (class 3, a new name) appear,
  // the controller is using the back-end's answer, not what is stored.
  void storeSignedInStudent() {
    test_support::runTask(prefs().setInt("student_id", 7));
    // What the sign-in stored: other values than the back-end now sends.
    test_support::runTask(prefs().setString(
        "student_data", R"({"student_id":7,"name":"Old Name","email":"old@example.org","personal_id":"1","class_id":9,"device_id":""})"));
    test_support::runTask(prefs().setInt("class_id", 9));
  }
  // A controller registered as the profile screen registers it; its load has started.
  ProfileController* registerController() { return kit::Registry::instance().put(new ProfileController); }
  QStringList lines() const { return m_console->lines(); }
  // True only while a bar is visible with both this title and this message.
  bool snackBarShown(const QString& title, const QString& message) const {
    auto& bars = kit::SnackBars::instance();
    return bars.showing() && bars.title() == title && bars.message() == message;
  }

private Q_SLOTS:
  void init() {
    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->start());
    // Every request goes to the local server; tests that put a proxy in front overwrite this
    // variable afterwards.
    qputenv("BRENVALE_BASE_URL", m_server->baseUrl().toUtf8());
    m_server->script(kStudentPath, ScriptedAnswer::json(kFetched));
    m_server->script(kClassPath, ScriptedAnswer::json(kClass));
    m_server->script(kProfileSubjectsPath, ScriptedAnswer::json(kSubjects));
    m_env = std::make_unique<AppEnvironment>();
    m_console = std::make_unique<test_support::ConsoleCapture>();
  }
  // The snack-bar singleton is reset between tests, so a bar left from one test cannot satisfy the
  // next one's check.
  void cleanup() {
    m_console.reset();
    m_env.reset();
    kit::SnackBars::instance().reset();
    m_server.reset();
  }

  void withoutStoredIdNothingIsAsked() {
    ProfileController* c = registerController();
    QTRY_VERIFY(!c->isLoading());
    // With no stored id the controller prints "null", makes no request and leaves every field at
    // its placeholder.
    QCOMPARE(lines(), QStringList{"Loaded student ID: null"});
    QVERIFY(m_server->requests().isEmpty());
    QVERIFY(!kit::SnackBars::instance().showing());
    QCOMPARE(kit::SnackBars::instance().pending(), 0);
    // The placeholders.
    QCOMPARE(c->student().studentId, 0);
    QCOMPARE(c->student().classId, 0);
    QCOMPARE(c->studentName(), QString());
    QCOMPARE(c->studentEmail(), QString());
    QCOMPARE(c->studentPersonalId(), QString());
    QCOMPARE(c->className(), QString());
    QVERIFY(c->subjects().isEmpty());
  }

  void loadsTheFetchedStudentItsClassAndSubjectsInOrder() {
    storeSignedInStudent();
    ProfileController* c = registerController();
    // The load starts when the controller is registered, so isLoading is already true before any
    // answer arrives.
    QVERIFY(c->isLoading());
    QTRY_VERIFY(!c->isLoading());
    QCOMPARE(pathsOf(*m_server), (QStringList{kStudentPath, kClassPath, kProfileSubjectsPath}));
    const auto& requests = m_server->requests();
    // The first call sends the stored id 7.
    QCOMPARE(field(requests[0], "student_id"), "7");
    // Both follow-up calls use the class of the student just fetched, not the stored one.
    QCOMPARE(field(requests[1], "class_id"), "3");
    QCOMPARE(field(requests[2], "class_id"), "3");
    // Only the class record is printed in full; the student record is not (see
    // noLineCarriesTheStudentRecord).
    QCOMPARE(lines(), (QStringList{"Loaded student ID: 7",
                                   R"(Fetched class info: {"class_id":3,"class_name":"Grade 3","icon":"c.png"})",
                                   "Fetched subjects: [Instance of 'Subject', Instance of 'Subject']"}));
    QCOMPARE(c->studentName(), "Lina Haddad");
    QCOMPARE(c->studentEmail(), "lina@example.org");
    QCOMPARE(c->studentPersonalId(), "20240001");
    QCOMPARE(c->className(), "Grade 3");
    QCOMPARE(c->subjectNames(), (QStringList{"Mathematics", "Science"}));
    QVERIFY(!kit::SnackBars::instance().showing());
  }

  void eachCallWaitsForThePreviousAnswer_data() {
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("before");
    QTest::newRow("student") << kStudentPath << QStringList{};
    QTest::newRow("class") << kClassPath << QStringList{kStudentPath};
  }
  void eachCallWaitsForThePreviousAnswer() {
    QFETCH(QString, held);
    QFETCH(QStringList, before);
    // The proxy forwards everything to the server, but holds requests for the held path until
    // release is called.
    HoldingProxy proxy(m_server->serverPort(), held.toUtf8());
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    storeSignedInStudent();
    ProfileController* c = registerController();
    QTRY_COMPARE(proxy.held(), 1);
    // A request of our own through the same proxy: once it has arrived, a call started
    // together with the held one would have arrived as well.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> sentinel(network.get(QNetworkRequest(QUrl(proxy.baseUrl() + "/sentinel"))));
    QTRY_VERIFY(sentinel->isFinished());
    // Had the next call been sent without waiting, it would have reached the server before the
    // sentinel; for the "class" row, a subjects call sent early would show up between the student
    // path and "/sentinel".
    QCOMPARE(pathsOf(*m_server), before + QStringList{"/sentinel"});
    QVERIFY(c->isLoading());
    proxy.release();
    QTRY_VERIFY(!c->isLoading());
    // Once released, the remaining calls run and subjects comes last.
    QCOMPARE(pathsOf(*m_server).last(), kProfileSubjectsPath);
  }

  void aFailedCallEndsTheLoad_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("error");  // the printed failure; "TypeError" for any type error
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    // mid(0, 1) is the student call alone, mid(0, 2) adds the class call, and all means every call
    // was made.
    const QStringList all{kStudentPath, kClassPath, kProfileSubjectsPath};
    // A failed student call is wrapped: "An error occurred while fetching student info: " followed
    // by the inner exception.
    QTest::newRow("student status 500")
        << kStudentPath << ScriptedAnswer::json("{}", 500) << all.mid(0, 1)
        << "Exception: An error occurred while fetching student info: Exception: Failed to load student info" << ""
        << "";
    QTest::newRow("student error answer")
        << kStudentPath << ScriptedAnswer::json(R"({"error":"Student not found"})") << all.mid(0, 1)
        << "Exception: An error occurred while fetching student info: Exception: Student not found" << "" << "";
    QTest::newRow("class status 500") << kClassPath << ScriptedAnswer::json("{}", 500) << all.mid(0, 2)
                                      << "Exception: Failed to load class info" << "Lina Haddad" << "";
    QTest::newRow("class not an object") << kClassPath << ScriptedAnswer::json("[]") << all.mid(0, 2)
                                         << "Exception: Invalid response format" << "Lina Haddad" << "";
    // An object with no class fields fails while being decoded, as a TypeError instead of an
    // Exception.
    QTest::newRow("class of the wrong type") << kClassPath << ScriptedAnswer::json(R"({"error":"none"})")
                                             << all.mid(0, 2) << "TypeError" << "Lina Haddad" << "";
    QTest::newRow("subjects status 500") << kProfileSubjectsPath << ScriptedAnswer::json("[]", 500) << all
                                         << "Exception: Failed to load subjects" << "Lina Haddad" << "Grade 3";
    QTest::newRow("subjects not a list") << kProfileSubjectsPath << ScriptedAnswer::json("{}") << all << "TypeError"
                                         << "Lina Haddad" << "Grade 3";
  }
  void aFailedCallEndsTheLoad() {
    QFETCH(QString, failing);
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QStringList, asked);
    QFETCH(QString, error);
    QFETCH(QString, name);
    QFETCH(QString, className);
    // Replaces the answer that init scripted for this one path; the other paths keep their good
    // answers.
    m_server->script(failing, answer);
    storeSignedInStudent();
    ProfileController* c = registerController();
    QTRY_VERIFY(!c->isLoading());
    QCOMPARE(pathsOf(*m_server), asked);
    // Exactly one error line, whichever call failed.
    const QStringList errors = lines().filter(QRegularExpression("^Error fetching data: "));
    QCOMPARE(errors.size(), 1);
    if (error == "TypeError")
      QVERIFY2(errors[0].startsWith("Error fetching data: TypeError: "), qPrintable(errors[0]));
    else
      QCOMPARE(errors[0], "Error fetching data: " + error);
    // The error line is the load's last.
    QCOMPARE(lines().last(), errors[0]);
    QVERIFY(snackBarShown("Error", "Failed to load data"));
    // The kit's default look: no colours of its own.
    QCOMPARE(kit::SnackBars::instance().backgroundColor(), kit::SnackBars::defaultBackground());
    // What was loaded before the failure stays; the rest keeps its placeholder.
    QCOMPARE(c->studentName(), name);
    // The class name is kept only if the class call succeeded; the subjects failure rows still
    // show the class name.
    QCOMPARE(c->className(), className);
    QVERIFY(c->subjects().isEmpty());
    // No row gets as far as printing the subjects, so the subject list always stays empty.
    QVERIFY(lines().filter("Fetched subjects").isEmpty());
  }

  void anEmptySubjectListIsNoFailure() {
    m_server->script(kProfileSubjectsPath, ScriptedAnswer::json("[]"));
    storeSignedInStudent();
    ProfileController* c = registerController();
    QTRY_VERIFY(!c->isLoading());
    // An empty list is printed as "[]" and ends the load normally, with no snack bar.
    QCOMPARE(lines().last(), "Fetched subjects: []");
    QVERIFY(c->subjects().isEmpty());
    QVERIFY(!kit::SnackBars::instance().showing());
  }

  void noLineCarriesTheStudentRecord() {
    storeSignedInStudent();
    ProfileController* c = registerController();
    QTRY_VERIFY(!c->isLoading());
    const QString all = lines().join('\n');
    // The printed lines must not contain the fetched name, email or personal id.
    for (const char* part : {"Lina Haddad", "lina@example.org", "20240001"}) QVERIFY2(!all.contains(part), part);
  }

  void aLoadOutlivesItsController_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("succeeds") << false;
    QTest::newRow("fails") << true;
  }
  void aLoadOutlivesItsController() {
    QFETCH(bool, fails);
    // In the failing row only the class call fails, after the held student call is released.
    if (fails) m_server->script(kClassPath, ScriptedAnswer::json("{}", 500));
    HoldingProxy proxy(m_server->serverPort(), kStudentPath);
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    storeSignedInStudent();
    // Registered for a route, then released with it as the navigator does.
    QPointer<ProfileController> c = kit::Registry::instance().put(new ProfileController, 41);
    QTRY_COMPARE(proxy.held(), 1);
    // The registry is marked as releasing before the release, in the order the navigator uses.
    kit::Registry::instance().markReleasing(41);
    kit::Registry::instance().release(41, nullptr);
    // The controller is deleted while its student call is still held by the proxy.
    QTRY_VERIFY(c.isNull());
    proxy.release();
    if (fails) {
      // With the controller gone there is no isLoading to wait on, so the test waits for the error
      // line itself.
      QTRY_VERIFY(!lines().filter("Error fetching data: ").isEmpty());
      QCOMPARE(lines().last(), "Error fetching data: Exception: Failed to load class info");
      QVERIFY(snackBarShown("Error", "Failed to load data"));
      // Subjects is never asked for: the failed class call ends the load even with no controller
      // left.
      QCOMPARE(pathsOf(*m_server), (QStringList{kStudentPath, kClassPath}));
    } else {
      // The later calls are still made.
      QTRY_COMPARE(lines().last(), "Fetched subjects: [Instance of 'Subject', Instance of 'Subject']");
      // All three calls still run after the controller is gone, and no bar is shown.
      QCOMPARE(pathsOf(*m_server), (QStringList{kStudentPath, kClassPath, kProfileSubjectsPath}));
      QVERIFY(!kit::SnackBars::instance().showing());
    }
  }

  void aRegisteredControllerIsReturnedAndLoadsOnce() {
    storeSignedInStudent();
    ProfileController* first = registerController();
    ProfileController* second = registerController();
    // Registering a second time returns the controller already registered, and only one load runs:
    // three requests and one "Loaded" line.
    QCOMPARE(second, first);
    QTRY_VERIFY(!first->isLoading());
    QCOMPARE(m_server->requests().size(), 3);
    QCOMPARE(lines().filter("Loaded student ID: ").size(), 1);
  }

  void aDamagedStoredIdEndsTheLoadingState() {
    // The id is stored as text instead of an int.
    test_support::runTask(prefs().setString("student_id", "7"));
    ProfileController* c = registerController();
    QTRY_VERIFY(!c->isLoading());
    // Reading it fails, and the failure comes out once as an unhandled exception; isLoading still
    // ends, with no request made and no bar shown.
    QTRY_COMPARE(lines().filter("Unhandled Exception: ").size(), 1);
    QVERIFY(lines().filter("Loaded student ID").isEmpty());
    QVERIFY(m_server->requests().isEmpty());
    QVERIFY(!kit::SnackBars::instance().showing());
  }
};

QTEST_MAIN(ProfileControllerTest)
#include "tst_controller.moc"
