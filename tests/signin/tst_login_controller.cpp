// LoginController against the scripted fake server: the requests of a sign-in in order, the
// stored keys, the snack bars, the busy flag on every outcome and the stored-student check.
#include <QJsonDocument>
#include <QSignalSpy>

#include "controller_fixture.h"

using namespace signin_test;
using test_support::FakeServer;
using test_support::ScriptedAnswer;
using test_support::runTask;

using Form = QList<std::pair<QString, QString>>;

// Drives LoginController against the fixture's scripted server and checks four things afterwards:
// the requests the server recorded, the keys that reached the preferences file, the snack bar, and
// the navigator stack. initTestCase starts the server once and points the base URL at it. init and
// cleanup bracket each test, so no request, stored key, snack bar or registered controller carries
// over. Each test scripts its answers per path before it registers a controller. The failure cases
// are table-driven: each row gives the login answer, the two status codes, the expected message,
// the paths reached and the keys left on disk.
class LoginControllerTest : public QObject {
  Q_OBJECT
  ControllerFixture m_fixture;
  test_support::FakeServer& m_server = m_fixture.server;
  // A reference to the owning pointer rather than to the object, so it always reaches the fresh
  // PrefsInTempDir that each reset() creates.
  std::unique_ptr<PrefsInTempDir>& m_prefs = m_fixture.prefs;

  // Request paths in the order the server received them, so a comparison also checks the call
  // sequence.
  QStringList paths() const {
    QStringList out;
    for (const auto& r : m_server.requests()) out << r.path;
    return out;
  }
  // Scripts the three endpoints a full sign-in reaches, each answering 200 with a success body.
  void scriptSuccess() {
    m_server.script("/login.php", ScriptedAnswer::json(kAccepted));
    m_server.script("/get_student_info.php", ScriptedAnswer::json(kStudent));
    m_server.script("/save_token.php", ScriptedAnswer::json(R"({"status":"success"})"));
  }

private Q_SLOTS:
  // If the server cannot start, every later test would fail, so initialisation stops the run here.
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() { m_fixture.reset(); }
  void cleanup() { m_fixture.clear(); }

  // The public fields copy the text controllers' contents as they are; the whitespace-only id
  // shows nothing is trimmed.
  void fieldsFollowTheirTextControllers() {
    LoginController* controller = registered("a", "b");
    QCOMPARE(controller->personalId, QStringLiteral("a"));
    QCOMPARE(controller->password, QStringLiteral("b"));
    controller->personalIdController()->setText("  ");
    QCOMPARE(controller->personalId, QStringLiteral("  "));
    // A second registration keeps the first instance and its listeners.
    auto* again = kit::Registry::instance().put(new LoginController);
    QCOMPARE(again, controller);
    controller->passwordController()->setText("c");
    QCOMPARE(controller->password, QStringLiteral("c"));
  }

  void successfulSignInStoresTheStudentAndLeadsToTheStartScreen() {
    scriptSuccess();
    LoginController* controller = registered();
    QSignalSpy loading(controller, &LoginController::isLoadingChanged);
    QList<bool> flags;
    // Records isLoading on every change; a busy flag raised once and cleared once gives exactly
    // true then false.
    connect(controller, &LoginController::isLoadingChanged, this, [&] { flags << controller->isLoading(); });
    signIn(controller);

    // The student record is requested twice. Only the second call's form is compared in full, and
    // it carries nothing but the id.
    QCOMPARE(paths(), (QStringList{"/login.php", "/get_student_info.php", "/get_student_info.php", "/save_token.php"}));
    const auto& r = m_server.requests();
    // The form is checked by position, so the field order sent to login.php matters.
    QCOMPARE(r[0].form.value(0), (std::pair<QString, QString>("personal_id", "20240001")));
    QCOMPARE(r[0].form.value(1), (std::pair<QString, QString>("password", "pass word")));
    QCOMPARE(r[2].form, (Form{{"student_id", "7"}}));
    QCOMPARE(r[3].form.value(0), (std::pair<QString, QString>("student_id", "7")));

    // Every key is on disk: each write was awaited before the next step.
    const QJsonObject disk = m_prefs->onDisk();
    QCOMPARE(disk.value("brenvale.student_id").toInteger(), 7);
    QCOMPARE(disk.value("brenvale.personal_id").toString(), QStringLiteral("20240001"));
    QCOMPARE(disk.value("brenvale.class_id").toInteger(), 3);
    QCOMPARE(disk.value("brenvale.name").toString(), QStringLiteral("Lina Haddad"));
    QCOMPARE(disk.value("brenvale.email").toString(), QStringLiteral("lina@brenvale.test"));
    // The stored record is a JSON string nested inside the JSON file, so it is parsed a second
    // time before its fields are checked.
    const QJsonObject record = QJsonDocument::fromJson(disk.value("brenvale.student_data").toString().toUtf8()).object();
    QCOMPARE(record.value("name").toString(), QStringLiteral("Lina Haddad"));
    QCOMPARE(record.value("student_id").toInteger(), 7);
    QVERIFY(!record.contains("password"));
    // Checks both that the password key is gone and that its hash text appears nowhere in the
    // stored string.
    QVERIFY(!disk.value("brenvale.student_data").toString().contains("secret-hash"));

    QCOMPARE(flags, (QList<bool>{true, false}));
    // The whole stack is replaced: the login route does not remain underneath.
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/quizCategoryView"});
    // The start screen is reached without navigation arguments.
    QVERIFY(!kit::Navigator::instance().arguments().isValid());
    auto& bars = kit::SnackBars::instance();
    QCOMPARE(bars.title(), QStringLiteral("Login Success"));
    QCOMPARE(bars.message(), QStringLiteral("Welcome Lina Haddad"));
    QCOMPARE(bars.backgroundColor(), kit::SnackBars::defaultBackground());
    QCOMPARE(bars.textColor(), kit::SnackBars::defaultTextColor());
  }

  void failuresEndInTheLoginFailedSnackBar_data() {
    QTest::addColumn<QByteArray>("loginAnswer");
    QTest::addColumn<int>("loginStatus");
    QTest::addColumn<int>("tokenStatus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("storedKeys");
    const QStringList everyKey{"student_id", "personal_id", "student_data", "class_id", "name", "email"};
    const QStringList all{"/login.php", "/get_student_info.php", "/get_student_info.php", "/save_token.php"};
    // A 500 from login.php stops the sequence before any other call, so nothing is written.
    QTest::newRow("login status 500") << kAccepted << 500 << 200 << "Exception: Failed to login"
                                      << QStringList{"/login.php"} << QStringList{};
    QTest::newRow("success without student_id")
        << QByteArray(R"({"status":"success"})") << 200 << 200 << "Exception: Invalid response format"
        << QStringList{"/login.php"} << QStringList{};
    QTest::newRow("refused with a message")
        << QByteArray(R"({"status":"error","message":"Invalid personal ID or password"})") << 200 << 200
        << "Exception: Invalid personal ID or password" << QStringList{"/login.php"} << QStringList{};
    // With no message from the server, the snack bar shows only the bare prefix.
    QTest::newRow("refused without a message") << QByteArray(R"({"status":"error"})") << 200 << 200 << "Exception"
                                               << QStringList{"/login.php"} << QStringList{};
    // The token call comes last. Its failure leaves all four requests made and all six keys
    // already written.
    QTest::newRow("token call fails") << kAccepted << 200 << 500 << "Exception: Failed to save token" << all
                                      << everyKey;
  }
  void failuresEndInTheLoginFailedSnackBar() {
    QFETCH(QByteArray, loginAnswer);
    QFETCH(int, loginStatus);
    QFETCH(int, tokenStatus);
    QFETCH(QString, message);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, storedKeys);
    // Every row scripts all three paths; the paths column shows how far each failure got.
    m_server.script("/login.php", ScriptedAnswer::json(loginAnswer, loginStatus));
    m_server.script("/get_student_info.php", ScriptedAnswer::json(kStudent));
    m_server.script("/save_token.php", ScriptedAnswer::json("{}", tokenStatus));
    LoginController* controller = registered();
    QList<bool> flags;
    connect(controller, &LoginController::isLoadingChanged, this, [&] { flags << controller->isLoading(); });
    signIn(controller);

    QCOMPARE(this->paths(), paths);
    auto& bars = kit::SnackBars::instance();
    QCOMPARE(bars.title(), QStringLiteral("Login Failed"));
    QCOMPARE(bars.message(), message);
    // Failure uses fixed red and white, unlike the default colours of the success bar.
    QCOMPARE(bars.backgroundColor(), QColor(0xF4, 0x43, 0x36));
    QCOMPARE(bars.textColor(), QColor(Qt::white));
    QCOMPARE(flags, (QList<bool>{true, false}));
    QVERIFY(!controller->isLoading());
    // No navigation; nothing stored is taken back.
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/loginView"});
    QStringList stored;
    // Strips the prefix from each key. QJsonObject returns keys sorted, which is why the expected
    // list is sorted before comparing.
    for (const QString& key : m_prefs->onDisk().keys()) stored << key.mid(QStringLiteral("brenvale.").size());
    std::sort(storedKeys.begin(), storedKeys.end());
    QCOMPARE(stored, storedKeys);
  }

  void unreachableBackEndFailsWithTheTransportError() {
    // Port 1 is in place only while the controller is created. The test passes only if the
    // controller keeps the address it read then, even after the real one is restored.
    qputenv("BRENVALE_BASE_URL", "http://127.0.0.1:1");
    LoginController* controller = registered();
    qputenv("BRENVALE_BASE_URL", m_server.baseUrl().toUtf8());
    signIn(controller);
    QCOMPARE(kit::SnackBars::instance().title(), QStringLiteral("Login Failed"));
    QVERIFY2(kit::SnackBars::instance().message().startsWith("ClientException: "),
             qPrintable(kit::SnackBars::instance().message()));
    QVERIFY(!controller->isLoading());
    // A transport failure leaves the preferences file empty.
    QVERIFY(m_prefs->onDisk().isEmpty());
  }

  void failingCheckSendsNothing_data() {
    QTest::addColumn<bool>("withFields");
    QTest::newRow("a field's check fails") << true;
    QTest::newRow("no form on screen") << false;
  }
  void failingCheckSendsNothing() {
    QFETCH(bool, withFields);
    scriptSuccess();
    // Empty fields with a failing id check. With no fields attached, the form check alone must
    // refuse.
    LoginController* controller = registered("", "");
    FakeField id(false), pw(true);
    if (withFields) {
      controller->loginFormKey()->attach(&id);
      controller->loginFormKey()->attach(&pw);
    }
    QSignalSpy loading(controller, &LoginController::isLoadingChanged);
    runTask(controller->login());
    // Both checks ran, also after the first one failed.
    QCOMPARE(pw.validations, withFields ? 1 : 0);
    QVERIFY(m_server.requests().isEmpty());
    // The busy flag never changes, so validation happens before loading starts.
    QCOMPARE(loading.count(), 0);
    // A refused check shows no snack bar at all.
    QVERIFY(!kit::SnackBars::instance().showing());
    QVERIFY(m_prefs->onDisk().isEmpty());
  }

  void checkLoginStatusFollowsTheStoredRecord_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("stack");
    QTest::newRow("student_data stored") << true << QStringList{"/homePageView"};
    QTest::newRow("nothing stored") << false << QStringList{"/loginView"};
  }
  void checkLoginStatusFollowsTheStoredRecord() {
    QFETCH(bool, stored);
    QFETCH(QStringList, stack);
    // Only its presence counts, not its content.
    if (stored) runTask(prefs().setString("student_data", "not even JSON"));
    LoginController* controller = registered();
    // The registration hook started the check; a second run shows the same outcome.
    QTRY_COMPARE(kit::Navigator::instance().stackNames(), stack);
    runTask(controller->checkLoginStatus());
    // Only the top of the stack is compared, since the second run may navigate again.
    QCOMPARE(kit::Navigator::instance().stackNames().last(), stack.last());
    QVERIFY(!kit::Navigator::instance().arguments().isValid());
    // Deciding whether a student is signed in uses only stored preferences, never the server.
    QVERIFY(m_server.requests().isEmpty());
  }
};

// No window is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(LoginControllerTest)
#include "tst_login_controller.moc"
