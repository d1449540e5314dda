// Signing out from the drawer: whatever the back-end answers (or when it is not there), both
// sign-in keys go, the other stored values stay, "Logged out" is printed and the login screen
// replaces the stack.
#include <QtTest>

#include "features/home/view/school_drawer.h"
#include "home_fixture.h"

using namespace home_test;

// Lets ScriptedAnswer be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(test_support::ScriptedAnswer)

class SchoolDrawerTest : public QObject {
  Q_OBJECT
  std::unique_ptr<FakeServer> m_server;
  std::unique_ptr<AppEnvironment> m_env;

  // Stores seven values for a signed-in student; sign-out must remove only student_id and
  // student_data.
  static void storeSignedInStudent() {
    using test_support::runTask;
    runTask(prefs().setInt("student_id", 7));
    runTask(prefs().setString("student_data", R"({"student_id":7,"name":"Lina Haddad"})"));
    runTask(prefs().setString("personal_id", "20240001"));
    runTask(prefs().setInt("class_id", 3));
    runTask(prefs().setString("name", "Lina Haddad"));
    runTask(prefs().setString("email", "lina@example.org"));
    runTask(prefs().setString("lang", "en"));
  }

private Q_SLOTS:
  void init() {
    // A new server for each test, since the "back-end stopped" row closes it.
    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->start());
    qputenv("BRENVALE_BASE_URL", m_server->baseUrl().toUtf8());
    scriptSchool(*m_server);
    m_env = std::make_unique<AppEnvironment>();
    // Home is on the stack first, so the checks can see it replaced by the login screen.
    kit::Navigator::instance().toNamed("/homePageView");
    storeSignedInStudent();
  }
  void cleanup() {
    m_env.reset();
    m_server.reset();
  }

  void signOutAlwaysSignsOutLocally_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<bool>("backendStopped");
    QTest::addColumn<QString>("backendLine");  // what the client printed about the back-end
    QTest::newRow("confirmed") << ScriptedAnswer::json(R"({"status":"success"})") << false << "Logout successful";
    QTest::newRow("refused") << ScriptedAnswer::json(R"({"status":"error","message":"Not signed in"})") << false
                             << "Logout error: Exception: Not signed in";
    QTest::newRow("status 500") << ScriptedAnswer::json("{}", 500) << false
                                << "Logout error: Exception: Failed to logout with status code: 500";
    // A default answer, because the server is closed before the request and serves nothing.
    QTest::newRow("back-end stopped") << ScriptedAnswer() << true << "Logout error: ClientException: ";
  }
  void signOutAlwaysSignsOutLocally() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(bool, backendStopped);
    QFETCH(QString, backendLine);
    m_server->script(kLogoutPath, answer);
    if (backendStopped) m_server->close();
    test_support::ConsoleCapture console;

    // runTask waits for the whole logout, whatever the back-end does.
    test_support::runTask(SchoolDrawerActions::logout("20240001"));

    // With the server stopped there are no recorded requests to check.
    if (!backendStopped) {
      const auto sent = requestsTo(*m_server, kLogoutPath);
      QCOMPARE(sent.size(), 1);
      QCOMPARE(field(sent.first(), "personal_id"), "20240001");
    }
    QVERIFY(!prefs().containsKey("student_data"));
    QVERIFY(!prefs().containsKey("student_id"));
    // Everything except the two sign-in keys keeps its value.
    QCOMPARE(prefs().getString("personal_id").value_or(""), "20240001");
    QCOMPARE(prefs().getInt("class_id").value_or(0), 3);
    QCOMPARE(prefs().getString("name").value_or(""), "Lina Haddad");
    QCOMPARE(prefs().getString("email").value_or(""), "lina@example.org");
    QCOMPARE(prefs().getString("lang").value_or(""), "en");
    bool found = false;
    // Matched by prefix; for the stopped back-end only "ClientException: " is fixed.
    for (const QString& l : console.lines()) found = found || l.startsWith(backendLine);
    QVERIFY2(found, qPrintable(console.lines().join('\n')));
    // "Logged out" is printed exactly once, even when the back-end refused or failed.
    QCOMPARE(console.lines().count("Logged out"), 1);
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/loginView"});

    // On disk too: a restart finds no signed-in student.
    platform::PreferencesStore::reset();
    // Reloads the store, so the removals are read from disk and not from memory.
    setPrefs(test_support::runTask(platform::PreferencesStore::getInstance()));
    QVERIFY(!prefs().containsKey("student_id"));
    QVERIFY(!prefs().containsKey("student_data"));
    QVERIFY(prefs().containsKey("personal_id"));
  }

  void secondSignOutIsIndependent() {
    test_support::ConsoleCapture console;
    // signOut is not awaited here; the two calls run on their own, and QTRY waits until both have
    // printed.
    SchoolDrawerActions::signOut("20240001");
    SchoolDrawerActions::signOut("20240001");
    QTRY_COMPARE(console.lines().count("Logged out"), 2);
    // Each sign-out sends its own logout request.
    QCOMPARE(requestsTo(*m_server, kLogoutPath).size(), 2);
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/loginView"});
  }

  void profileAndSettingsArePushedOnTopOfHome_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("profile") << "/profileView";
    QTest::newRow("settings") << "/settingsView";
  }
  void profileAndSettingsArePushedOnTopOfHome() {
    QFETCH(QString, entry);
    if (entry == "/profileView")
      SchoolDrawerActions::openProfile();
    else
      SchoolDrawerActions::openSettings();
    // Profile and settings are pushed on top, and home stays below them.
    QCOMPARE(kit::Navigator::instance().stackNames(), (QStringList{"/homePageView", entry}));
  }
};

QTEST_MAIN(SchoolDrawerTest)
#include "tst_school_drawer.moc"
