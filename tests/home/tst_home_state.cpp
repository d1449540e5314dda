// The home screen's state without a window: which requests it makes for which student, what the
// body and the subjects area show, what it prints, and what a build (refresh, language, theme)
// asks again.
#include <QElapsedTimer>
#include <QtTest>

#include "features/home/view/home_page.h"
#include "home_fixture.h"

using namespace home_test;

// Registers ScriptedAnswer as a metatype, so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(test_support::ScriptedAnswer)

class HomeStateTest : public QObject {
  Q_OBJECT
  FakeServer m_server;
  // Made fresh in init for each test and dropped in cleanup, so no environment carries over
  // between test functions.
  std::unique_ptr<AppEnvironment> m_env;
  // Collects the printed lines of one test; every check on printed text reads only this capture.
  std::unique_ptr<test_support::ConsoleCapture> m_console;

  // Makes the state and runs firstShow once with the given student. With std::nullopt the screen
  // uses a placeholder student whose id is 0 and whose name and personal id are "Unknown". The
  // caller owns the result, and dropping it ends the screen.
  std::unique_ptr<HomePageState> shown(std::optional<Student> argument = std::nullopt) {
    auto state = std::make_unique<HomePageState>();
    state->firstShow(std::move(argument));
    return state;
  }
  // Matches a whole captured line, not a part of one.
  bool printed(const QString& line) const { return m_console->lines().contains(line); }
  int printedStarting(const QString& prefix) const {
    int n = 0;
    // The bool from startsWith adds as 0 or 1, so n ends as the number of matching lines.
    for (const QString& l : m_console->lines()) n += l.startsWith(prefix);
    return n;
  }
  // Cast to int so QCOMPARE sees the same type as the int literals it is compared with.
  int requestCount(const char* path) const { return int(requestsTo(m_server, path).size()); }
  // The line printed when the student request fails with status 500: the load wraps the request's
  // own exception text inside its own message.
  static QString studentLoadLine() {
    return "Error: Exception: An error occurred while fetching student info: Exception: Failed to load student info";
  }
  static QString classesLoadLine() { return "Error: Exception: Failed to load classes"; }
  // Class 9 here differs from class 3 in the record the fake server returns, which lets a test
  // tell which class the subjects request used.
  static Student studentFromRoute() {
    return Student(7, "Lina Haddad", "lina@example.org", "", "20240001", 9, "");
  }

private Q_SLOTS:
  // One server serves the whole run; init clears what it recorded and what was scripted before
  // each test.
  void initTestCase() { QVERIFY(m_server.start()); }
  void init() {
    // Set again for each test because dataLoadFailure points this variable at its proxy after the
    // environment is made, and later requests use the new value.
    qputenv("BRENVALE_BASE_URL", m_server.baseUrl().toUtf8());
    m_server.clear();
    // Default answers for every path; single tests then script one path over them.
    scriptSchool(m_server);
    m_env = std::make_unique<AppEnvironment>();
    m_console = std::make_unique<test_support::ConsoleCapture>();
  }
  void cleanup() {
    m_console.reset();
    m_env.reset();
  }

  void firstShowAsksForTheStudentOfTheRoute_data() {
    QTest::addColumn<bool>("withArgument");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("personalId");
    QTest::newRow("route argument") << true << "7" << "Lina Haddad" << "20240001";
    // The placeholder row expects id 0 in both the student request and the count request.
    QTest::newRow("no argument: placeholder") << false << "0" << "Unknown" << "Unknown";
  }
  void firstShowAsksForTheStudentOfTheRoute() {
    QFETCH(bool, withArgument);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, personalId);
    auto state = shown(withArgument ? std::optional(studentFromRoute()) : std::nullopt);
    QCOMPARE(state->studentName(), name);
    QCOMPARE(state->personalId(), personalId);
    // The body shows loading until the data load delivers.
    QVERIFY(state->body()->loading());
    // A first show makes three requests: the notification count, the student and the classes.
    QTRY_COMPARE(requestCount(kCountPath), 1);
    QTRY_COMPARE(requestCount(kStudentPath), 1);
    QTRY_COMPARE(requestCount(kClassesPath), 1);
    QCOMPARE(field(requestsTo(m_server, kStudentPath).first(), "student_id"), id);
    // The count query carries the same id, e.g. "student_id=7&count=true" for the route row.
    QCOMPARE(requestsTo(m_server, kCountPath).first().query, "student_id=" + id + "&count=true");
    QTRY_VERIFY(state->body()->finished());
  }

  void placeholderFirstShowWithFailingStudentZero() {
    // The error text from this answer's body ends up at the end of the printed message, after the
    // usual prefix.
    m_server.script(kStudentPath, ScriptedAnswer::json(R"({"error":"Student not found"})"));
    auto state = shown();
    QTRY_VERIFY(state->body()->failed());
    QCOMPARE(state->studentName(), "Unknown");
    QVERIFY(printed("Error: Exception: An error occurred while fetching student info: Exception: Student not found"));
  }

  void contentShowsTheLoadedStudentAndAsksForItsClassSubjects() {
    // The route's student is in class 9; the loaded record says class 3.
    auto state = shown(studentFromRoute());
    QTRY_VERIFY(state->body()->finished());
    QCOMPARE(state->body()->data().toMap().value("name").toString(), "Lina Haddad");
    QTRY_VERIFY(state->subjects()->finished());
    // The subjects request uses the loaded record's class 3, not the route's class 9.
    QCOMPARE(field(requestsTo(m_server, kSubjectsPath).first(), "class_id"), "3");
    const QVariantList subjects = state->subjects()->data().toList();
    QCOMPARE(subjects.size(), 3);
    QCOMPARE(subjects.at(0).toMap().value("subjectName").toString(), "Subject 1");
    QCOMPARE(subjects.at(2).toMap().value("icon").toString(), "http://127.0.0.1:9/icons/s3.png");
    QVERIFY(printed("Subjects loaded: [Instance of 'Subject', Instance of 'Subject', Instance of 'Subject']"));
  }

  void subjectsArea_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("line");  // empty: no "Subjects loaded: " line
    // An empty list finishes the area as empty, not failed, and still prints its "Subjects loaded:
    // []" line.
    QTest::newRow("empty list") << ScriptedAnswer::json("[]") << false << true << "Subjects loaded: []";
    // A 500, a body that is not a list and a record that does not parse all fail the area, and
    // none of them prints a "Subjects loaded: " line.
    QTest::newRow("status 500") << ScriptedAnswer::json("[]", 500) << true << false << "";
    QTest::newRow("not a list") << ScriptedAnswer::json(R"({"error":"x"})") << true << false << "";
    QTest::newRow("bad record") << ScriptedAnswer::json(R"([{"subject_id":"1","subject_name":"A","icon":""}])") << true
                                << false << "";
  }
  void subjectsArea() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, line);
    m_server.script(kSubjectsPath, answer);
    auto state = shown();
    // Waits until the area has left both loading and Idle, which covers the finished rows and the
    // failed rows alike.
    QTRY_VERIFY(!state->subjects()->loading() && state->subjects()->status() != kit::RequestArea::Idle);
    QFETCH(bool, failed);
    QFETCH(bool, empty);
    QCOMPARE(state->subjects()->failed(), failed);
    QCOMPARE(state->subjects()->empty(), empty);
    if (line.isEmpty())
      QCOMPARE(printedStarting("Subjects loaded: "), 0);
    else
      QVERIFY(printed(line));
    // The body itself has its content either way.
    QVERIFY(state->body()->finished());
  }

  void dataLoadFailure_data() {
    QTest::addColumn<QStringList>("failingPaths");
    // Held back until the other request has failed (empty: nothing held).
    QTest::addColumn<QString>("heldPath");
    QTest::addColumn<QString>("line");
    const QString studentLine = studentLoadLine();
    const QString classesLine = classesLoadLine();
    QTest::newRow("student") << QStringList{kStudentPath} << "" << studentLine;
    QTest::newRow("classes") << QStringList{kClassesPath} << "" << classesLine;
    // Both fail: the load reports the failure that came first, once both have finished.
    QTest::newRow("both, the student first") << QStringList{kStudentPath, kClassesPath} << kClassesPath << studentLine;
    // Here the student request is held, so the classes request fails first, and its line is the
    // one expected.
    QTest::newRow("both, the classes first") << QStringList{kStudentPath, kClassesPath} << kStudentPath << classesLine;
  }
  void dataLoadFailure() {
    QFETCH(QStringList, failingPaths);
    QFETCH(QString, heldPath);
    QFETCH(QString, line);
    // Every listed path answers "{}" with status 500.
    for (const QString& path : failingPaths) m_server.script(path, ScriptedAnswer::json("{}", 500));
    // The proxy is made for every row, but it only listens, and only takes the requests, when a
    // path is held.
    HoldingProxy proxy(m_server.serverPort(), heldPath.toUtf8());
    if (!heldPath.isEmpty()) {
      QVERIFY(proxy.listen(QHostAddress::LocalHost));
      qputenv("BRENVALE_BASE_URL", proxy.baseUrl().toUtf8());
    }
    auto state = shown();
    if (!heldPath.isEmpty()) {
      // The other request has failed (its client read the answer and let the connection go, as
      // the count load's did), and the load still waits for the held one.
      QTRY_COMPARE(proxy.held(), 1);
      // Two connections are closed by the client, the count request's and the failed one's, while
      // the held one stays open.
      QTRY_COMPARE(proxy.closedByClient(), 2);
      // Not failed yet: the load waits for both requests even after one of them has failed.
      QVERIFY(!state->body()->failed());
      proxy.release();
    }
    QTRY_VERIFY(state->body()->failed());
    // The area's text is the printed line without its "Error: " prefix, e.g. "Exception: Failed to
    // load classes".
    QCOMPARE(state->body()->errorText(), line.mid(QStringLiteral("Error: ").size()));
    QVERIFY(printed(line));
    // One report of the load, the other failure not.
    QVERIFY(!printed(line == studentLoadLine() ? classesLoadLine() : studentLoadLine()) || failingPaths.size() == 1);
    // Both requests were made and finished; no content, so no subjects were asked for.
    QCOMPARE(requestCount(kStudentPath), 1);
    QCOMPARE(requestCount(kClassesPath), 1);
    // The subjects area was never followed, so it stays Idle.
    QCOMPARE(state->subjects()->status(), kit::RequestArea::Idle);
    // The counts below are read only after this check passes.
    QVERIFY(sentinelRequestArrived(m_server));
    QCOMPARE(requestCount(kSubjectsPath), 0);
  }

  void countLoad_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("line");
    // For these rows the count is printed as given and stored.
    QTest::newRow("0") << ScriptedAnswer::json(countJson(0)) << 0 << "Notification count: 0";
    QTest::newRow("1") << ScriptedAnswer::json(countJson(1)) << 1 << "Notification count: 1";
    QTest::newRow("12") << ScriptedAnswer::json(countJson(12)) << 12 << "Notification count: 12";
    // A 500 answer leaves the count at 0 even though its body holds 5.
    QTest::newRow("status 500") << ScriptedAnswer::json(countJson(5), 500) << 0
                                << "Failed to fetch notification count: Exception: Failed to load notification count";
    // A count sent as text also leaves 0; only the prefix of its line is matched.
    QTest::newRow("count as text") << ScriptedAnswer::json(R"({"count":"4"})") << 0
                                   << "Failed to fetch notification count: ";
  }
  void countLoad() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, line);
    m_server.script(kCountPath, answer);
    auto state = shown();
    // Exactly one matching line, so the count is reported once.
    QTRY_VERIFY(printedStarting(line) == 1);
    QFETCH(int, count);
    QCOMPARE(state->notificationCount(), count);
  }

  void countThatArrivesAfterTheScreenIsGoneIsDropped() {
    m_server.script(kCountPath, ScriptedAnswer::json(countJson(4)));
    shown();  // gone at once: its requests finish unobserved
    // The count is still printed after the state is gone.
    QTRY_VERIFY(printed("Notification count: 4"));
  }

  void pullDownRefreshLoadsTheDataAgainButNotTheCount() {
    m_server.script(kCountPath, ScriptedAnswer::json(countJson(2)));
    auto state = shown();
    QTRY_VERIFY(state->subjects()->finished());
    QTRY_COMPARE(state->notificationCount(), 2);
    // Baselines are taken once the first load has settled, so the refresh can be compared against
    // them.
    const int builds = state->buildCount();
    const auto firstLoad = state->dataFuture();

    QElapsedTimer clock;
    clock.start();
    // A pull starts one build and a new data load at once, before any answer arrives.
    state->listRefreshControl()->requestRefresh();
    QVERIFY(state->listRefreshControl()->refreshing());
    QCOMPARE(state->buildCount(), builds + 1);
    QVERIFY(state->dataFuture() != firstLoad);
    QVERIFY(state->body()->loading());
    // A pull while the refresh runs starts nothing.
    state->listRefreshControl()->requestRefresh();
    QCOMPARE(state->buildCount(), builds + 1);

    QTRY_COMPARE(requestCount(kStudentPath), 2);
    QTRY_COMPARE(requestCount(kClassesPath), 2);
    QTRY_VERIFY(state->body()->finished());
    // The subjects are asked for again only after the new body has finished.
    QTRY_COMPARE(requestCount(kSubjectsPath), 2);
    // The data are back, but the refresh control is still on.
    QVERIFY(state->listRefreshControl()->refreshing());
    QTRY_VERIFY_WITH_TIMEOUT(!state->listRefreshControl()->refreshing(), 5000);
    // It stays on for about a second from the pull; 990 leaves a little slack below one second.
    QVERIFY2(clock.elapsed() >= 990, qPrintable(QString::number(clock.elapsed())));
    // The count is not requested again and keeps its first value, 2.
    QCOMPARE(requestCount(kCountPath), 1);
    QCOMPARE(state->notificationCount(), 2);
  }

  void buildsAskForSubjectsAgainButNotForTheData_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("language menu") << "language";
    QTest::newRow("theme") << "theme";
  }
  void buildsAskForSubjectsAgainButNotForTheData() {
    QFETCH(QString, what);
    auto state = shown();
    QTRY_VERIFY(state->subjects()->finished());
    // Baseline taken before the language or theme change.
    const int builds = state->buildCount();
    if (what == "language")
      state->_changeLanguage("ar");
    else
      kit::Registry::instance().find<ThemeController>()->saveThemeToPrefs(true);
    // Either change rebuilds the state exactly once.
    QCOMPARE(state->buildCount(), builds + 1);
    // The body passes through its loading look again, then the content asks for the subjects.
    QVERIFY(state->body()->loading());
    QTRY_VERIFY(state->body()->finished());
    QVERIFY(state->subjects()->loading());
    QTRY_VERIFY(state->subjects()->finished());
    // Only the subjects are asked for again; the data load and the count are reused.
    QCOMPARE(requestCount(kSubjectsPath), 2);
    QCOMPARE(requestCount(kStudentPath), 1);
    QCOMPARE(requestCount(kClassesPath), 1);
    QCOMPARE(requestCount(kCountPath), 1);
    if (what == "language") {
      // The language change is applied and also stored under "lang".
      QCOMPARE(kit::Translations::instance().language(), "ar");
      QCOMPARE(prefs().getString("lang").value_or(""), "ar");
    }
  }

  void aFailedDataLoadIsShownAgainOnEachBuild() {
    // A 500 on the student request fails the data load.
    m_server.script(kStudentPath, ScriptedAnswer::json("{}", 500));
    auto state = shown();
    QTRY_VERIFY(state->body()->failed());
    // The rebuild passes through loading and shows the same failed load again, without asking the
    // server a second time.
    state->_changeLanguage("ar");
    QVERIFY(state->body()->loading());
    QTRY_VERIFY(state->body()->failed());
    QCOMPARE(requestCount(kStudentPath), 1);
  }

  void firstShowRunsOnce() {
    auto state = shown();
    const auto firstLoad = state->dataFuture();
    const int builds = state->buildCount();
    // A second firstShow with a real student does nothing: the name, the data load and the build
    // count stay as they were.
    state->firstShow(studentFromRoute());
    QCOMPARE(state->studentName(), "Unknown");
    QVERIFY(state->dataFuture() == firstLoad);
    QCOMPARE(state->buildCount(), builds);
    QTRY_COMPARE(requestCount(kCountPath), 1);
    QTRY_COMPARE(requestCount(kStudentPath), 1);
    // The counts are read again only after this check passes, so a late second request would be
    // seen.
    QVERIFY(sentinelRequestArrived(m_server));
    QCOMPARE(requestCount(kCountPath), 1);
    QCOMPARE(requestCount(kStudentPath), 1);
  }
};

// QTEST_MAIN runs each private slot as a test; the moc include is needed because the Q_OBJECT
// class lives in this .cpp.
QTEST_MAIN(HomeStateTest)
#include "tst_home_state.moc"
