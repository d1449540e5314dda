// The sign-in against hostile answers from the scripted server: the three kinds of answer that
// once crashed the client, leaked the answer's text or froze the window now end as a normal
// sign-in failure (or success) with a short printed form.
#include <QElapsedTimer>

#include "fake_host.h"
#include "fake_server.h"
#include "features/auth/controller/login_controller.h"
#include "hostile.h"
#include "signin_fixture.h"

using namespace signin_test;
using test_support::FakeServer;
using test_support::ScriptedAnswer;
using test_support::runTask;

class HostileSignInTest : public QObject {
  Q_OBJECT
  fake::Host m_host;
  FakeServer m_server;
  std::unique_ptr<PrefsInTempDir> m_prefs;

  void signIn() {
    auto* controller = kit::Registry::instance().put(new LoginController);
    controller->personalIdController()->setText("20240001");
    controller->passwordController()->setText("pw");
    FakeField id(true), pw(true);
    controller->loginFormKey()->attach(&id);
    controller->loginFormKey()->attach(&pw);
    runTask(controller->login());
    QVERIFY(!controller->isLoading());
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_server.start());
    qputenv("BRENVALE_BASE_URL", m_server.baseUrl().toUtf8());
  }
  void init() {
    m_server.clear();
    m_prefs = std::make_unique<PrefsInTempDir>();
    kit::Navigator::instance().resetForTesting();
    kit::Navigator::instance().setRoutes(AppRoutes::routes());
    kit::Navigator::instance().toNamed("/loginView");
    kit::SnackBars::instance().resetForTesting();
  }
  void cleanup() {
    kit::Registry::instance().resetForTesting();
    m_prefs.reset();
  }

  void hostileAnswersFailTheSignInWithAShortPrintedForm_data() {
    QTest::addColumn<QByteArray>("login");
    QTest::addColumn<QByteArray>("student");
    QTest::addColumn<QString>("message");
    const QByteArray refusedWith = R"({"status":"error","message":)";
    QTest::newRow("message nested 100000 deep")
        << refusedWith + hostile::nested(hostile::kDeep) + '}' << kStudent
        << QString("FormatException: Nested deeper than 64 levels (at offset %1)").arg(refusedWith.size() + 63);
    QTest::newRow("error nested 100000 deep")
        << kAccepted << R"({"error":)" + hostile::nested(hostile::kDeep) + '}'
        << "Exception: An error occurred while fetching student info: "
           "FormatException: Nested deeper than 64 levels (at offset 72)";
    QTest::newRow("student id beyond a double")
        << QByteArray(R"({"status":"success","student_id":1e400})") << kStudent
        << "FormatException: Number out of range (at offset 33)";
    QTest::newRow("message with a number beyond a double")
        << QByteArray(R"({"status":"error","message":[-1.5e400]})") << kStudent
        << "FormatException: Number out of range (at offset 29)";
  }
  void hostileAnswersFailTheSignInWithAShortPrintedForm() {
    QFETCH(QByteArray, login);
    QFETCH(QByteArray, student);
    QFETCH(QString, message);
    m_server.script("/login.php", ScriptedAnswer::json(login));
    m_server.script("/get_student_info.php", ScriptedAnswer::json(student));
    signIn();
    auto& bars = kit::SnackBars::instance();
    QCOMPARE(bars.title(), QStringLiteral("Login Failed"));
    QCOMPARE(bars.message(), message);
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/loginView"});
    QVERIFY(m_prefs->onDisk().isEmpty());
  }

  void answerWithManyKeysSignsIn() {
    m_server.script("/login.php", ScriptedAnswer::json(hostile::wideObject(R"("status":"success","student_id":7)")));
    m_server.script("/get_student_info.php", ScriptedAnswer::json(hostile::wideObject(kStudent.mid(1, kStudent.size() - 2))));
    m_server.script("/save_token.php", ScriptedAnswer::json("{}"));
    QElapsedTimer timer;
    timer.start();
    signIn();
    // Three answers of 100000 keys each: read in linear time this is well under a second; read
    // in quadratic time it was about 9 s each. The bound only tells the two apart.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(kit::SnackBars::instance().title(), QStringLiteral("Login Success"));
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/quizCategoryView"});
    QCOMPARE(m_prefs->onDisk().value("brenvale.student_id").toInteger(), 7);
  }
};

QTEST_GUILESS_MAIN(HostileSignInTest)
#include "tst_hostile_signin.moc"
