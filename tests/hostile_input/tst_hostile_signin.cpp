// The sign-in against hostile answers from the scripted server: the three kinds of answer that
// once crashed the client, leaked the answer's text or froze the window now end as a normal
// sign-in failure (or success) with a short printed form.
#include <QElapsedTimer>

#include "controller_fixture.h"
#include "hostile.h"

using namespace signin_test;
using test_support::ScriptedAnswer;

class HostileSignInTest : public QObject {
  Q_OBJECT
  ControllerFixture m_fixture;

  static void signIn() {
    LoginController* controller = registered("20240001", "pw");
    signin_test::signIn(controller);
    QVERIFY(!controller->isLoading());
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_fixture.start()); }
  void init() { m_fixture.reset(); }
  void cleanup() { m_fixture.clear(); }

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
    m_fixture.server.script("/login.php", ScriptedAnswer::json(login));
    m_fixture.server.script("/get_student_info.php", ScriptedAnswer::json(student));
    signIn();
    auto& bars = kit::SnackBars::instance();
    QCOMPARE(bars.title(), QStringLiteral("Login Failed"));
    QCOMPARE(bars.message(), message);
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/loginView"});
    QVERIFY(m_fixture.prefs->onDisk().isEmpty());
  }

  void answerWithManyKeysSignsIn() {
    m_fixture.server.script("/login.php", ScriptedAnswer::json(hostile::wideObject(R"("status":"success","student_id":7)")));
    m_fixture.server.script("/get_student_info.php", ScriptedAnswer::json(hostile::wideObject(kStudent.mid(1, kStudent.size() - 2))));
    m_fixture.server.script("/save_token.php", ScriptedAnswer::json("{}"));
    QElapsedTimer timer;
    timer.start();
    signIn();
    // Three answers of 100000 keys each: read in linear time this is well under a second; read
    // in quadratic time it was about 9 s each. The bound only tells the two apart.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(kit::SnackBars::instance().title(), QStringLiteral("Login Success"));
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/quizCategoryView"});
    QCOMPARE(m_fixture.prefs->onDisk().value("brenvale.student_id").toInteger(), 7);
  }
};

QTEST_GUILESS_MAIN(HostileSignInTest)
#include "tst_hostile_signin.moc"
