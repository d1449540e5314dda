// The start screen on its real page: the wait, the decision by the stored id, the reload of the
// student, the failure line and the animation chosen by the theme.
#include <QCoroTimer>
#include <QElapsedTimer>

#include "core/local/local_controller.h"
#include "core/utils/theme_service.h"
#include "features/home/data/models/student_model.h"
#include "kit/theme.h"
#include "screen_fixture.h"
#include "signin_fixture.h"
#include "stores/preferences_store.h"

using namespace signin_test;
using test_support::FakeServer;
using test_support::ScriptedAnswer;

namespace {
// The sentinel for the login screen's check of a stored record, started once its page is
// there: the same turn of the event loop and the same store read, so it ends after the check.
QCoro::Task<> afterTheLoginScreensCheck() {
  QTimer turn;
  turn.setSingleShot(true);
  turn.start(0);
  co_await turn;
  co_await platform::PreferencesStore::getInstance();
}
}  // namespace

class SplashTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_tmp;
  int m_n = 0;
  QString m_home;
  // A server of its own per test: late requests of an earlier test's pages go elsewhere.
  std::unique_ptr<FakeServer> m_server;
  // What the server had received when the stack was last replaced: the requests before the
  // new page could send its own.
  QList<test_support::RecordedRequest> m_beforeReplace;

  FakeServer& server() { return *m_server; }

private Q_SLOTS:
  void init() {
    m_home = m_tmp.filePath(QString::number(++m_n));
    m_server = std::make_unique<FakeServer>();
    QVERIFY(server().start());
    m_beforeReplace.clear();
    connect(&kit::Navigator::instance(), &kit::Navigator::stackChanged, m_server.get(),
            [this] { m_beforeReplace = server().requests(); });
  }
  void cleanup() { m_server.reset(); }

  void withoutStoredIdTheLoginScreenFollowsAfterFourSeconds() {
    Screens app(m_home, server(), std::chrono::milliseconds(0));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(app.start());
    QTRY_VERIFY(app.item("splashAnimation"));
    QCOMPARE(app.stack(), QStringList{"/"});
    QTRY_VERIFY_WITH_TIMEOUT(app.stack() != QStringList{"/"}, 10000);
    QVERIFY2(clock.elapsed() >= 4000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(app.stack(), QStringList{"/loginView"});
    QTRY_VERIFY(app.item("LoginPage"));
    QVERIFY(server().requests().isEmpty());
  }

  void storedIdLeadsHomeWithTheReloadedStudent_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("start") << "/";
    QTest::newRow("after a sign-in") << "/quizCategoryView";
  }
  void storedIdLeadsHomeWithTheReloadedStudent() {
    QFETCH(QString, route);
    server().script("/get_student_info.php", ScriptedAnswer::json(kStudent));
    Screens app(m_home, server());
    if (route == "/") {
      app.run.writePrefs(R"({"brenvale.student_id": 7, "brenvale.lang": "en", "brenvale.isDarkMode": false})");
      QVERIFY(app.start());
    } else {
      // As after a sign-in: the login screen first, then the id stored and the route opened.
      app.run.writePrefs(R"({"brenvale.lang": "en"})");
      QVERIFY(app.start());
      QTRY_COMPARE(app.stack(), QStringList{"/loginView"});
      test_support::runTask(prefs().setInt("student_id", 7));
      kit::Navigator::instance().offAllNamed(route);
    }
    QTRY_COMPARE(app.stack(), QStringList{"/homePageView"});
    QCOMPARE(m_beforeReplace.size(), 1);
    QCOMPARE(m_beforeReplace[0].path, QStringLiteral("/get_student_info.php"));
    QCOMPARE(m_beforeReplace[0].form, (QList<std::pair<QString, QString>>{{"student_id", "7"}}));
    const QVariant argument = kit::Navigator::instance().arguments();
    QCOMPARE(argument.metaType(), QMetaType::fromType<Student>());
    const Student& student = *static_cast<const Student*>(argument.constData());
    QCOMPARE(student.studentId, 7);
    QCOMPARE(student.name, QStringLiteral("Lina Haddad"));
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
    server().script("/get_student_info.php", ScriptedAnswer::json(answer, status));
    Screens app(m_home, server());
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
    QCOMPARE(m_beforeReplace.size(), requests);
    // No stored record: the login screen's own check leaves it in place.
    test_support::runTask(afterTheLoginScreensCheck());
    QCOMPARE(app.stack(), QStringList{"/loginView"});
  }

  void failedReloadWithStoredRecordEndsHomeWithoutStudent() {
    server().script("/get_student_info.php", ScriptedAnswer::json("{}", 500));
    Screens app(m_home, server());
    app.run.writePrefs(R"({"brenvale.student_id": 7, "brenvale.student_data": "{}", "brenvale.lang": "en"})");
    QVERIFY(app.start());
    // Login first, then the login controller's check moves on at once.
    QTRY_COMPARE(app.stack(), QStringList{"/homePageView"});
    QVERIFY(!kit::Navigator::instance().arguments().isValid());
    QCOMPARE(m_beforeReplace.size(), 1);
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
    Screens app(m_home, server(), std::chrono::milliseconds(60000));
    app.run.writeStore(dark ? R"({"isDarkMode": true})" : R"({"isDarkMode": false})");
    QVERIFY(app.start());
    QTRY_VERIFY(app.item("splashAnimation"));
    QQuickItem* animation = app.item("splashAnimation");
    QVERIFY(animation->property("source").toUrl().toLocalFile().endsWith(file));
    QCOMPARE(QSizeF(animation->width(), animation->height()), size);
    QQuickItem* player = app.item("splashAnimation_player");
    QTRY_COMPARE(player->width() * player->scale(), size.width());
    // The file loads and plays, centred on the page.
    QTRY_COMPARE(animation->property("status").toInt(), 2);
    QCOMPARE(animation->mapToScene(QPointF(size.width() / 2, size.height() / 2)), QPointF(640, 360));
  }

  void animationIsPickedAtEachBuildOnly() {
    Screens app(m_home, server(), std::chrono::milliseconds(60000));
    QVERIFY(app.start());
    QTRY_VERIFY(app.item("splashAnimation"));
    auto file = [&] { return QFileInfo(app.item("splashAnimation")->property("source").toUrl().toLocalFile()).fileName(); };
    QCOMPARE(file(), QStringLiteral("data_en.json"));
    // The flag alone does not rebuild the page ...
    kit::Registry::instance().find<ThemeController>()->saveThemeToPrefs(true);
    QTRY_VERIFY(kit::Theme::instance().dark());
    QCOMPARE(file(), QStringLiteral("data_en.json"));
    // ... a language change does, and the page reads the flag again.
    kit::Registry::instance().find<MyLocalController>()->changeLocale("ar");
    QTRY_COMPARE(file(), QStringLiteral("data_dark.json"));
    QCOMPARE(app.item("splashAnimation")->width(), 400.0);
  }
};

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"
