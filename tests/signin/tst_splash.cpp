// The start screen on its real page: the wait, the decision by the stored id, the reload of the
// student, the failure line and the animation chosen by the theme.
#include <QElapsedTimer>

#include "features/home/data/models/student_model.h"
#include "screen_fixture.h"
#include "signin_fixture.h"

using namespace signin_test;
using test_support::FakeServer;
using test_support::ScriptedAnswer;

class SplashTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_tmp;
  int m_n = 0;
  QString m_home;
  FakeServer m_server;

  int requestsTo(const QString& path) const {
    int n = 0;
    for (const auto& r : m_server.requests()) n += r.path == path;
    return n;
  }

private Q_SLOTS:
  void initTestCase() { QVERIFY(m_server.start()); }
  void init() {
    m_home = m_tmp.filePath(QString::number(++m_n));
    m_server.clear();
  }

  void withoutStoredIdTheLoginScreenFollowsAfterFourSeconds() {
    Screens app(m_home, m_server, std::chrono::milliseconds(0));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(app.start());
    QTRY_VERIFY(app.item("splashAnimation"));
    QCOMPARE(app.stack(), QStringList{"/"});
    QTRY_VERIFY_WITH_TIMEOUT(app.stack() != QStringList{"/"}, 10000);
    QVERIFY2(clock.elapsed() >= 4000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(app.stack(), QStringList{"/loginView"});
    QTRY_VERIFY(app.item("LoginPage"));
    QVERIFY(m_server.requests().isEmpty());
  }

  void storedIdLeadsHomeWithTheReloadedStudent_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("start") << "/";
    QTest::newRow("after a sign-in") << "/quizCategoryView";
  }
  void storedIdLeadsHomeWithTheReloadedStudent() {
    QFETCH(QString, route);
    m_server.script("/get_student_info.php", ScriptedAnswer::json(kStudent));
    Screens app(m_home, m_server);
    app.run.writePrefs(R"({"brenvale.student_id": 7, "brenvale.lang": "en", "brenvale.isDarkMode": false})");
    QVERIFY(app.start());
    QTRY_COMPARE(app.stack(), QStringList{"/homePageView"});
    if (route != "/") {
      // Each visit has its own client and sends its own request.
      m_server.clear();
      m_server.script("/get_student_info.php", ScriptedAnswer::json(kStudent));
      kit::Navigator::instance().offAllNamed(route);
      QTRY_COMPARE(app.stack(), QStringList{"/homePageView"});
    }
    QCOMPARE(requestsTo("/get_student_info.php"), 1);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests()[0].form, (QList<std::pair<QString, QString>>{{"student_id", "7"}}));
    const QVariant argument = kit::Navigator::instance().arguments();
    QCOMPARE(argument.metaType(), QMetaType::fromType<Student>());
    const Student& student = *static_cast<const Student*>(argument.constData());
    QCOMPARE(student.studentId, 7);
    QCOMPARE(student.name, QStringLiteral("Lina Haddad"));
    QVERIFY(!app.run.lines.join('\n').contains("Error: "));
  }

  void failuresPrintOneLineAndLeadToLogin_data() {
    QTest::addColumn<QByteArray>("storedId");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("line");  // the start screen's line begins so
    QTest::addColumn<int>("requests");
    const QString wrapped = "Error: Exception: An error occurred while fetching student info: ";
    QTest::newRow("status 500") << QByteArray("7") << 500 << kStudent << true
                                << wrapped + "Exception: Failed to load student info" << 1;
    QTest::newRow("error answer") << QByteArray("7") << 200 << QByteArray(R"({"error":"Student not found"})") << true
                                  << wrapped + "Exception: Student not found" << 1;
    QTest::newRow("not an object") << QByteArray("7") << 200 << QByteArray("[1]") << true
                                   << wrapped + "Exception: Invalid response format" << 1;
    QTest::newRow("back-end unreachable") << QByteArray("7") << 200 << kStudent << false
                                          << wrapped + "ClientException: " << 0;
    QTest::newRow("stored id of another type") << QByteArray("\"7\"") << 200 << kStudent << true
                                               << "Error: type 'String' is not a subtype of type 'int?'" << 0;
  }
  void failuresPrintOneLineAndLeadToLogin() {
    QFETCH(QByteArray, storedId);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, reachable);
    QFETCH(QString, line);
    QFETCH(int, requests);
    m_server.script("/get_student_info.php", ScriptedAnswer::json(answer, status));
    Screens app(m_home, m_server);
    if (!reachable) qputenv("BRENVALE_BASE_URL", "http://127.0.0.1:1");
    app.run.writePrefs("{\"brenvale.student_id\": " + storedId + ", \"brenvale.lang\": \"en\"}");
    QVERIFY(app.start());
    QTRY_COMPARE(app.stack(), QStringList{"/loginView"});
    QTRY_VERIFY(app.item("LoginPage"));
    QStringList mine;
    for (const QString& l : app.run.lines)
      if (l.startsWith(line)) mine << l;
    QVERIFY2(mine.size() == 1, qPrintable(app.run.lines.join('\n')));
    // Nothing of the answer and no student record reaches the console.
    QVERIFY(!app.run.lines.join('\n').contains("Lina"));
    QCOMPARE(m_server.requests().size(), requests);
    // No stored record: the login screen's own check leaves it in place.
    QTest::qWait(50);
    QCOMPARE(app.stack(), QStringList{"/loginView"});
  }

  void failedReloadWithStoredRecordEndsHomeWithoutStudent() {
    m_server.script("/get_student_info.php", ScriptedAnswer::json("{}", 500));
    Screens app(m_home, m_server);
    app.run.writePrefs(R"({"brenvale.student_id": 7, "brenvale.student_data": "{}", "brenvale.lang": "en"})");
    QVERIFY(app.start());
    // Login first, then the login controller's check moves on at once.
    QTRY_COMPARE(app.stack(), QStringList{"/homePageView"});
    QVERIFY(!kit::Navigator::instance().arguments().isValid());
    QCOMPARE(m_server.requests().size(), 1);
  }

  void animationFollowsTheTheme_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("light") << false << "assets/icons/data_en.json" << QSizeF(500, 500);
    QTest::newRow("dark, at its own size") << true << "assets/icons/data_dark.json" << QSizeF(400, 400);
  }
  void animationFollowsTheTheme() {
    QFETCH(bool, dark);
    QFETCH(QString, file);
    QFETCH(QSizeF, size);
    Screens app(m_home, m_server, std::chrono::milliseconds(60000));
    app.run.writeStore(dark ? R"({"isDarkMode": true})" : R"({"isDarkMode": false})");
    QVERIFY(app.start());
    QTRY_VERIFY(app.item("splashAnimation"));
    QQuickItem* animation = app.item("splashAnimation");
    QVERIFY(animation->property("source").toUrl().toLocalFile().endsWith(file));
    QCOMPARE(QSizeF(animation->width(), animation->height()), size);
    // The file loads and plays, centred on the page.
    QTRY_COMPARE(animation->property("status").toInt(), 2);
    QCOMPARE(animation->mapToScene(QPointF(size.width() / 2, size.height() / 2)), QPointF(640, 360));
  }
};

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"
