// The login screen on its real page: validation only on the button, error texts until the next
// validation, masking with the eye control, the loading animation in place of the button, the
// logo by language, rebuilds and visits, the keyboard, and a sign-in through the page.
#include <QQmlContext>
#include <QQmlProperty>
#include <QTcpServer>
#include <QTcpSocket>

#include "core/local/local_controller.h"
#include "features/auth/controller/login_controller.h"
#include "kit/registry.h"
#include "kit/snack_bars.h"
#include "screen_fixture.h"
#include "sentinel_request.h"
#include "signin_fixture.h"

using namespace signin_test;
using test_support::FakeServer;
using test_support::ScriptedAnswer;

namespace {
// The back-end's refusal, scripted for /login.php before every test so any sign-in that reaches
// the server fails unless a test scripts over it.
const QByteArray kRefused = R"({"status":"error","message":"Invalid personal ID or password"})";
// Expected colour of both the error texts and the outline of an unfocused field after a failed
// validation.
const QColor kErrorColour = QColor::fromRgb(158, 83, 83, 254);
}  // namespace

// Each test builds a fresh application in its own home folder against one shared fake server; init
// resets the server's script and record, and cleanup destroys the application so no page of one
// test lives on into the next.
class LoginScreenTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_tmp;
  // Numbers each test's home folder, so the third test uses folder "3" and preferences written by
  // one test never reach another.
  int m_n = 0;
  QString m_home;
  FakeServer m_server;
  // Null until openLogin or a test builds the application itself; reset after every test.
  std::unique_ptr<Screens> m_app;

  // The application on the login screen, its page settled.
  void openLogin(const QByteArray& prefsJson = R"({"brenvale.lang": "en"})") {
    m_app = std::make_unique<Screens>(m_home, m_server);
    m_app->run.writePrefs(prefsJson);
    QVERIFY(m_app->start());
    // The stack must hold the login route alone; a leftover start route would fail the comparison.
    QTRY_COMPARE(m_app->stack(), QStringList{"/loginView"});
    settle();
  }
  // Waits until the page exists, the navigator is no longer busy and the splash page is gone, so
  // clicks do not land on a page still changing.
  void settle() {
    QTRY_VERIFY(item("LoginPage"));
    QTRY_VERIFY(!m_app->item("navigatorView")->property("busy").toBool());
    QTRY_VERIFY(!m_app->item("SplashFuturePage"));
  }
  // Null when no item has that name, which shown() relies on.
  QQuickItem* item(const QString& name) const { return m_app->item(name); }
  // Taken from the global registry rather than from the page, so tests can compare it across
  // rebuilds and watch it being released.
  LoginController* controller() const { return kit::Registry::instance().find<LoginController>(); }
  QString text(const QString& name) const { return item(name)->property("text").toString(); }
  // False both for a missing and a hidden item, so an error label that was never built counts as
  // not shown.
  bool shown(const QString& name) const { return item(name) && item(name)->isVisible(); }
  // Typed keys go to the focused item, so the test waits for focus after the click; without the
  // wait the text could land in the previous field.
  void typeInto(const QString& field, const QString& text) {
    m_app->click(item(field + "_input"));
    QTRY_VERIFY(item(field + "_input")->hasActiveFocus());
    m_app->type(text);
  }
  void clickLogin() { m_app->click(item("loginButton")); }

private Q_SLOTS:
  // One server for the whole run, so its port stays the same across tests.
  void initTestCase() { QVERIFY(m_server.start()); }
  void init() {
    m_home = m_tmp.filePath(QString::number(++m_n));
    m_server.clear();
    // Every test starts with only the refusal scripted and an empty record.
    m_server.script("/login.php", ScriptedAnswer::json(kRefused));
  }
  void cleanup() { m_app.reset(); }

  void emptyFieldsShowBothErrorsUntilTheNextValidation() {
    openLogin();
    QVERIFY(!shown("personalIdField_error"));
    QVERIFY(!shown("passwordField_error"));
    clickLogin();
    QTRY_VERIFY(shown("personalIdField_error"));
    QVERIFY(shown("passwordField_error"));
    QCOMPARE(text("personalIdField_error"), QStringLiteral("Enter your personal ID"));
    QCOMPARE(text("passwordField_error"), QStringLiteral("Enter your password"));
    QCOMPARE(item("passwordField_error")->property("color").value<QColor>(), kErrorColour);
    // The outline of a field without focus turns to the error colour.
    QCOMPARE(item("passwordField_outline")->property("border").value<QObject*>()->property("color").value<QColor>(),
             kErrorColour);
    // Validation stops before the network: nothing recorded, no loading state, the button still
    // there.
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(shown("loginButton"));
    QVERIFY(!controller()->isLoading());

    // Typing does not validate: the texts stay until the button runs the checks again.
    typeInto("personalIdField", "20240001");
    typeInto("passwordField", "x");
    QVERIFY(shown("personalIdField_error"));
    QVERIFY(shown("passwordField_error"));
    // With both fields filled the button clears both texts and this time one request goes out.
    clickLogin();
    QTRY_VERIFY(!shown("personalIdField_error"));
    QVERIFY(!shown("passwordField_error"));
    QTRY_COMPARE(m_server.requests().size(), 1);
  }

  // Whitespace counts as filled: it is neither trimmed before validation nor before sending.
  void spacesPassAndAreSentAsTyped() {
    openLogin();
    typeInto("personalIdField", "  ");
    typeInto("passwordField", " ");
    clickLogin();
    QTRY_COMPARE(m_server.requests().size(), 1);
    const auto form = m_server.requests()[0].form;
    // The form keeps its order: the personal id first, the password second.
    QCOMPARE(form.value(0), (std::pair<QString, QString>("personal_id", "  ")));
    QCOMPARE(form.value(1), (std::pair<QString, QString>("password", " ")));
    // The title is fixed; the message is the back-end's text behind an exception prefix.
    QTRY_COMPARE(kit::SnackBars::instance().title(), QStringLiteral("Login Failed"));
    QCOMPARE(kit::SnackBars::instance().message(), QStringLiteral("Exception: Invalid personal ID or password"));
    QTRY_VERIFY(shown("snackBar"));
    // The page stays with what was typed.
    QTRY_VERIFY(shown("loginButton"));
    QCOMPARE(text("personalIdField_input"), QStringLiteral("  "));
    QCOMPARE(m_app->stack(), QStringList{"/loginView"});
  }

  void eyeControlTogglesMaskingAndItsIcon() {
    openLogin();
    typeInto("passwordField", "abc");
    QQuickItem* input = item("passwordField_input");
    QCOMPARE(input->property("echoMode").toInt(), 2);  // TextInput.Password
    QCOMPARE(input->property("displayText").toString(), QStringLiteral("***"));
    QCOMPARE(item("passwordEyeIcon")->property("name").toString(), QStringLiteral("visibility"));
    // The eye flips the controller's flag; echo mode, displayed text and icon follow it.
    m_app->click(item("passwordEye"));
    QTRY_COMPARE(input->property("echoMode").toInt(), 0);  // TextInput.Normal
    QCOMPARE(input->property("displayText").toString(), QStringLiteral("abc"));
    QCOMPARE(item("passwordEyeIcon")->property("name").toString(), QStringLiteral("visibility_off"));
    QVERIFY(controller()->isPasswordVisible());
    m_app->click(item("passwordEye"));
    QTRY_COMPARE(input->property("echoMode").toInt(), 2);
    QCOMPARE(item("passwordEyeIcon")->property("name").toString(), QStringLiteral("visibility"));
    // The personal id is never masked.
    QCOMPARE(item("personalIdField_input")->property("echoMode").toInt(), 0);
  }

  // A socket server of the test's own stands in for the fake server, so the request stays
  // unanswered while the loading state is checked.
  void loadingAnimationReplacesTheButtonWhileSigningIn() {
    // A back-end that takes the request and does not answer until told to.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    bool refuse = false;  // once set, every connection (a retry too) is closed at once
    connect(&silent, &QTcpServer::newConnection, this, [&] {
      // Several connections can wait behind one signal, so the loop takes all of them.
      while (QTcpSocket* s = silent.nextPendingConnection()) {
        if (refuse)
          s->abort();
        else
          held << s;
      }
    });
    m_app = std::make_unique<Screens>(m_home, m_server);
    // Points the application at the silent server before start; the single held connection later
    // confirms the request went there.
    qputenv("BRENVALE_BASE_URL", QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()).toUtf8());
    m_app->run.writePrefs(R"({"brenvale.lang": "en"})");
    QVERIFY(m_app->start());
    QTRY_COMPARE(m_app->stack(), QStringList{"/loginView"});
    settle();
    typeInto("personalIdField", "20240001");
    typeInto("passwordField", "pw");
    clickLogin();
    QTRY_VERIFY(shown("loginLoading"));
    QVERIFY(!shown("loginButton"));
    QVERIFY(controller()->isLoading());
    // 30 % of the window's shorter side, the animation's drawing scaled to it.
    QQuickItem* loading = item("loginLoadingAnimation");
    // With a shorter side of 720 this is 216 pixels.
    QCOMPARE(loading->width(), 720 * 0.30);
    QTRY_COMPARE(loading->property("status").toInt(), 2);
    QQuickItem* player = item("loginLoadingAnimation_player");
    // The player's drawn width, its own width times its scale, comes to the same 216.
    QCOMPARE(player->width() * player->scale(), 720 * 0.30);
    // The fields stay editable meanwhile.
    typeInto("personalIdField", "9");
    // The typed digit is appended to the id already there, so the controller reads the old eight
    // digits plus "9".
    QCOMPARE(controller()->personalId, QStringLiteral("202400019"));
    // The flag is set before the held socket is aborted, so a retry opened by the abort is closed
    // at once instead of held again.
    QTRY_COMPARE(held.size(), 1);
    refuse = true;
    // The dropped connection surfaces as a client exception, which puts the button back and shows
    // the failure.
    for (QTcpSocket* s : held) s->abort();
    QTRY_VERIFY(shown("loginButton"));
    QVERIFY(!shown("loginLoading"));
    QCOMPARE(kit::SnackBars::instance().title(), QStringLiteral("Login Failed"));
    QVERIFY(kit::SnackBars::instance().message().startsWith("ClientException: "));
  }

  // Each row gives the stored language, a change made once the page is up ("" for none, "remove"
  // to delete the stored key) and the logo file expected afterwards.
  void logoFollowsTheStoredLanguage_data() {
    QTest::addColumn<QByteArray>("prefsJson");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("logo");
    QTest::newRow("en") << QByteArray(R"({"brenvale.lang": "en"})") << "" << "logo.png";
    QTest::newRow("ar") << QByteArray(R"({"brenvale.lang": "ar"})") << "" << "logo_ar.png";
    QTest::newRow("switched to ar") << QByteArray(R"({"brenvale.lang": "en"})") << "ar" << "logo_ar.png";
    QTest::newRow("switched to en") << QByteArray(R"({"brenvale.lang": "ar"})") << "en" << "logo.png";
    // With the key removed the page falls back to the logo of the ar row.
    QTest::newRow("none stored") << QByteArray(R"({"brenvale.lang": "en"})") << "remove" << "logo_ar.png";
  }
  void logoFollowsTheStoredLanguage() {
    QFETCH(QByteArray, prefsJson);
    QFETCH(QString, change);
    QFETCH(QString, logo);
    openLogin(prefsJson);
    if (change == "remove") {
      // runTask lets the removal finish before the resize triggers the rebuild.
      test_support::runTask(prefs().remove("lang"));
      // A rebuild reads it again.
      m_app->window()->resize(1000, 700);
    } else if (!change.isEmpty()) {
      kit::Registry::instance().find<MyLocalController>()->changeLocale(change);
    }
    // Only the file name is compared, so the resource path in front of it does not matter.
    QTRY_COMPARE(QFileInfo(item("loginLogo")->property("source").toUrl().toLocalFile()).fileName(), logo);
    QTRY_COMPARE(item("loginLogo")->property("status").toInt(), 1);  // Image.Ready
    // The logo is 250 wide whichever file is shown.
    QCOMPARE(item("loginLogo")->width(), 250.0);
  }

  void rebuildKeepsTypedTextsMaskingAndController() {
    openLogin();
    typeInto("personalIdField", "P1");
    typeInto("passwordField", "secret");
    m_app->click(item("passwordEye"));
    LoginController* first = controller();
    // A resize and a language change rebuild the page.
    m_app->window()->resize(800, 600);
    kit::Registry::instance().find<MyLocalController>()->changeLocale("ar");
    // The welcome text in the new language shows that the rebuild has happened.
    QTRY_COMPARE(text("loginWelcome"), QStringLiteral("مرحبًا بك في مدرسة برينفال"));
    // The rebuilt page reuses the registered controller instead of making another.
    QCOMPARE(controller(), first);
    QCOMPARE(text("personalIdField_input"), QStringLiteral("P1"));
    QCOMPARE(text("passwordField_input"), QStringLiteral("secret"));
    // Masking stays off because the eye was clicked before the rebuild.
    QCOMPARE(item("passwordField_input")->property("echoMode").toInt(), 0);
    // A second build of the page gets the same controller back, with what was typed.
    QQmlComponent page(m_app->run.binding->qmlEngine(), QUrl("qrc:/qt/qml/Brenvale/App/features/auth/view/LoginPage.qml"));
    std::unique_ptr<QObject> again(page.create());
    QVERIFY2(again, qPrintable(page.errorString()));
    QCOMPARE(again->property("controller").value<QObject*>(), first);
  }

  void eachVisitStartsAFreshController() {
    openLogin();
    typeInto("personalIdField", "P1");
    typeInto("passwordField", "secret");
    m_app->click(item("passwordEye"));
    // A guarded pointer turns null once the controller is deleted, which the wait after the
    // navigation depends on.
    QPointer<LoginController> first = controller();
    // Replaces the whole stack with a new login route, as a fresh visit would.
    kit::Navigator::instance().offAllNamed("/loginView");
    QTRY_VERIFY(!first);  // released with its route
    settle();
    QVERIFY(controller());
    // The new controller starts with empty fields and masking on.
    QCOMPARE(text("personalIdField_input"), QString());
    QCOMPARE(text("passwordField_input"), QString());
    QCOMPARE(item("passwordField_input")->property("echoMode").toInt(), 2);
    QVERIFY(shown("loginButton"));
    QVERIFY(!shown("personalIdField_error"));
  }

  // Neither Return nor Enter submits, from either field.
  void enterNeverSubmits() {
    openLogin();
    typeInto("personalIdField", "P1");
    m_app->key(Qt::Key_Return);
    typeInto("passwordField", "pw");
    m_app->key(Qt::Key_Return);
    m_app->key(Qt::Key_Enter);
    QVERIFY(!controller()->isLoading());
    // A request the keys had started would also be recorded, so a count of one after the sentinel
    // leaves room for nothing else.
    QVERIFY(test_support::sentinelRequestArrived(m_server));
    QCOMPARE(m_server.requests().size(), 1);  // the sentinel alone
    QVERIFY(!shown("personalIdField_error"));
    QVERIFY(shown("loginButton"));
  }

  void everyControlHasANameAndIsReachedWithTheKeyboard() {
    openLogin();
    // Each of these controls must exist and carry a non-empty accessible name.
    for (const char* name : {"personalIdField_input", "passwordField_input", "passwordEye", "loginButton"}) {
      QVERIFY2(item(name), name);
      // Accessible.name is an attached property, so it is read through QQmlProperty in the item's
      // own context.
      const QString accessible = QQmlProperty::read(item(name), "Accessible.name", qmlContext(item(name))).toString();
      QVERIFY2(!accessible.isEmpty(), name);
    }
    // Tab order: id, password, eye, button; Space works the eye and the button as a click would.
    m_app->click(item("personalIdField_input"));
    QTRY_VERIFY(item("personalIdField_input")->hasActiveFocus());
    m_app->key(Qt::Key_Tab);
    QTRY_VERIFY(item("passwordField_input")->hasActiveFocus());
    m_app->key(Qt::Key_Tab);
    QTRY_VERIFY(item("passwordEye")->hasActiveFocus());
    m_app->key(Qt::Key_Space);
    QTRY_VERIFY(controller()->isPasswordVisible());
    m_app->key(Qt::Key_Tab);
    QTRY_VERIFY(item("loginButton")->hasActiveFocus());
    m_app->key(Qt::Key_Space);
    // Space on the button with empty fields validates just like a click.
    QTRY_VERIFY(shown("personalIdField_error"));
  }

  void signingInThroughThePageShowsTheSuccessOverTheStartScreen() {
    // Success needs three answers: the login, the student record and the token save.
    m_server.script("/login.php", ScriptedAnswer::json(kAccepted));
    m_server.script("/get_student_info.php", ScriptedAnswer::json(kStudent));
    m_server.script("/save_token.php", ScriptedAnswer::json("{}"));
    openLogin();
    // What was on the stack when the snack bar came up; recorded as it happens, so a slow machine
    // that passes the 4-second wait between two polls cannot miss it.
    QStringList stackAtSnackBar;
    QString title, message;
    auto& bars = kit::SnackBars::instance();
    const auto seen = QObject::connect(&bars, &kit::SnackBars::currentChanged, [&] {
      // Only the first snack bar shown is recorded; later changes leave the captured values alone.
      if (!bars.showing() || !title.isEmpty()) return;
      title = bars.title();
      message = bars.message();
      stackAtSnackBar = m_app->stack();
    });
    typeInto("personalIdField", "20240001");
    typeInto("passwordField", "brenvale-demo");
    clickLogin();
    QTRY_VERIFY(!title.isEmpty());
    // The handler captures locals by reference while the snack-bar singleton outlives the test, so
    // it is disconnected before they go.
    QObject::disconnect(seen);
    QCOMPARE(title, QStringLiteral("Login Success"));
    QCOMPARE(message, QStringLiteral("Welcome Lina Haddad"));
    // When the success message appeared, the stack held only the quiz-category route.
    QCOMPARE(stackAtSnackBar, QStringList{"/quizCategoryView"});
    // Then the start screen reloads the student and opens home with it.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->stack(), QStringList{"/homePageView"}, 15000);
    QStringList paths;
    for (const auto& r : m_server.requests()) paths << r.path;
    // The home screen's own requests follow.
    QCOMPARE(paths.mid(0, 5), (QStringList{"/login.php", "/get_student_info.php", "/get_student_info.php", "/save_token.php",
                                 "/get_student_info.php"}));
    // The password reaches no console line.
    QVERIFY(!m_app->run.lines.join('\n').contains("brenvale-demo"));
  }
};

QTEST_MAIN(LoginScreenTest)
#include "tst_login_screen.moc"
