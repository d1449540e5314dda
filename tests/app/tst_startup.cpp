// Start-up of the application through its entry routine against a scripted host: the order of
// the steps, every failure path, first-start defaults, language and theme of the first frame,
// the two controllers' write-then-read rules and persistence across a restart, the route table.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QtTest>

#include "app_run.h"
#include "core/Routes/app_routes.h"
#include "core/local/local_controller.h"
#include "core/prefs.h"
#include "core/utils/theme_service.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/theme.h"
#include "kit/translations.h"

using fake::AppRun;
using fake::Host;
using Json = nlohmann::json;

class StartupTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_tmp;
  int m_n = 0;
  QString m_home;

  // Text of a qsTr lookup made by QML in the running engine.
  static QString qmlText(AppRun& run, const char* key) {
    QQmlComponent c(run.binding->qmlEngine());
    c.setData(QByteArray("import QtQuick\nText { text: qsTr(\"") + key + "\") }", QUrl("qrc:/probe/Probe.qml"));
    std::unique_ptr<QObject> o(c.create());
    return o ? o->property("text").toString() : c.errorString();
  }

private Q_SLOTS:
  void init() { m_home = m_tmp.filePath(QString::number(++m_n)); }
  void cleanup() { platform::VideoLibrary::setBuiltInNamesForTesting({"libmpv-2.dll", "mpv-2.dll", "mpv-1.dll", "libmpv.so.2", "libmpv.so.1"}); }

  void firstStartWritesDefaultsAndShowsTheStartScreen() {
    AppRun run(m_home);
    run.start();
    QVERIFY2(run.waitForRoot(), qPrintable(run.lines.join('\n')));
    // The defaults are in memory at once and reach the file in the background.
    QCOMPARE(prefs().getBool("isDarkMode"), std::optional<bool>(false));
    QCOMPARE(prefs().getString("lang"), std::optional<QString>("en"));
    QTRY_COMPARE(run.prefsOnDisk().value("brenvale.lang").toString(), QStringLiteral("en"));
    QCOMPARE(run.prefsOnDisk().value("brenvale.isDarkMode"), QJsonValue(false));
    // Light, English, left to right, on "/".
    QVERIFY(!kit::Theme::instance().dark());
    QCOMPARE(kit::Translations::instance().language(), QStringLiteral("en"));
    QCOMPARE(run.item("appShell")->property("mirrored").toBool(), false);
    QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/"});
    QTRY_VERIFY(run.item("SplashFuturePage"));
    QTRY_COMPARE(run.pixel(8, 712), QColor(0xFFFFFFFF));
    QCOMPARE(qmlText(run, "welcome"), QStringLiteral("Welcome"));
    // The "cairo" family comes from the asset folder's font files.
    if (!QDir(QStringLiteral(APP_ASSETS_DIR "/assets/fonts/cairo")).entryList({"*.ttf"}).isEmpty())
      QVERIFY(QFontDatabase::families().contains("cairo", Qt::CaseInsensitive));
  }

  void stepsRunInOrder() {
    AppRun run(m_home);
    run.start();
    QVERIFY2(run.waitForRoot(), qPrintable(run.lines.join('\n')));
    // The core app first (core, then the default app with the 14 options), then the
    // notification service's permission request.
    QTRY_VERIFY(run.host.callsOn("PushMessagingChannel").size() >= 2);
    QStringList order;
    for (const fake::Call& c : run.host.calls()) order << c.channel + " " + c.method;
    QCOMPARE(order.mid(0, 3), (QStringList{"CoreAppChannel initializeCore", "CoreAppChannel initializeApp",
                                           "PermissionsChannel requestPermissions"}));
    const Json args = run.host.callsOn("CoreAppChannel").at(1).args;
    QCOMPARE(QString::fromStdString(args.value("name", "")), QStringLiteral("[DEFAULT]"));
    QVERIFY(args.value("options", Json()) == fake::configuredOptions());
    // The registry keeps the controllers main registered; the root view holds the same one.
    auto* theme = kit::Registry::instance().find<ThemeController>();
    QVERIFY(theme);
    QCOMPARE(brenvale::rootView()->themeController, theme);
    QVERIFY(kit::Registry::instance().find<MyLocalController>());
  }

  void theRunEndsWithItsQmlEngine() {
    AppRun run(m_home);
    run.start();
    QVERIFY2(run.waitForRoot(), qPrintable(run.lines.join('\n')));
    // Still on its way to the disk when the engine goes.
    kit::startDetached(prefs().setString("selectedLanguage", "ar"));
    run.stop();
    QVERIFY(!brenvale::rootView());
    QVERIFY(!kit::Registry::instance().find<ThemeController>());
    QVERIFY(!kit::Registry::instance().find<MyLocalController>());
    QVERIFY(kit::Navigator::instance().stackNames().isEmpty());
    QCOMPARE(AppRun::readJson(platform::PreferencesStore::filePath()).value("brenvale.selectedLanguage").toString(),
             QStringLiteral("ar"));
  }

  void existingDefaultAppWithTheSameOptionsIsReused() {
    AppRun run(m_home);
    run.host.handle("CoreAppChannel", [](const QString& method, const Json&) -> std::optional<Json> {
      if (method == "initializeCore") return Host::result(Json::array({fake::appRecord("[DEFAULT]", fake::configuredOptions())}));
      return Host::result(nullptr);
    });
    run.start();
    QVERIFY2(run.waitForRoot(), qPrintable(run.lines.join('\n')));
    QCOMPARE(run.host.callsOn("CoreAppChannel").size(), 1);
  }

  void failurePathsStopStartUp_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");  // part of the unhandled failure's printed form
    QTest::addColumn<bool>("coreAppAsked");
    QTest::newRow("channel-error") << "no-core-handler" << "PlatformException(channel-error, " << true;
    QTest::newRow("host error") << "core-error"
                                << "PlatformException(core-unavailable, The SDK is missing, {\"sdk\":\"none\"}, null)" << true;
    QTest::newRow("null-error") << "null-app" << "PlatformException(null-error, " << true;
    QTest::newRow("duplicate-app") << "duplicate" << "PlatformException(duplicate-app, " << true;
    QTest::newRow("preferences file damaged") << "prefs-damaged" << "FormatException: " << true;
    QTest::newRow("small file store damaged") << "store-damaged" << "FormatException: " << true;
    QTest::newRow("isDarkMode preference of another type")
        << "dark-pref-text" << "type 'String' is not a subtype of type 'bool?' in type cast" << true;
    QTest::newRow("lang preference of another type")
        << "lang-int" << "type 'int' is not a subtype of type 'String?' in type cast" << true;
    QTest::newRow("small file store isDarkMode of another type")
        << "dark-store-int" << "type 'int' is not a subtype of type 'bool?' in type cast" << true;
  }
  void failurePathsStopStartUp() {
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    QFETCH(bool, coreAppAsked);
    AppRun run(m_home);
    if (setup == "no-core-handler") run.host.unhandle("CoreAppChannel");
    if (setup == "core-error")
      run.host.handle("CoreAppChannel", [](const QString&, const Json&) -> std::optional<Json> {
        return Host::error("core-unavailable", "The SDK is missing", {{"sdk", "none"}});
      });
    if (setup == "null-app")
      run.host.handle("CoreAppChannel", [](const QString& method, const Json&) -> std::optional<Json> {
        if (method == "initializeCore") return Host::result(Json::array());
        return Json{{"result", nullptr}};
      });
    if (setup == "duplicate")
      run.host.handle("CoreAppChannel", [](const QString& method, const Json&) -> std::optional<Json> {
        Json other = fake::configuredOptions();
        other[0] = "AIzaDifferentKeyXXXXXXXXXXXXXXXXXXXXXXX";
        if (method == "initializeCore") return Host::result(Json::array({fake::appRecord("[DEFAULT]", other)}));
        return Host::result(nullptr);
      });
    if (setup == "prefs-damaged") run.writePrefs("{\"brenvale.lang\": \"e");
    if (setup == "store-damaged") {
      run.writeStore("{\"isDarkMode\": tr");
      AppRun::write(run.storeFile() + ".bak", "{\"isDark");
    }
    if (setup == "dark-pref-text") run.writePrefs("{\"brenvale.isDarkMode\": \"yes\"}");
    if (setup == "lang-int") run.writePrefs("{\"brenvale.isDarkMode\": false, \"brenvale.lang\": 5}");
    if (setup == "dark-store-int") run.writeStore("{\"isDarkMode\": 1}");
    run.start();
    const QString line = run.waitForFailure(expected);
    QVERIFY2(!line.isEmpty(), qPrintable(run.lines.join('\n')));
    // Nothing after the failing step: no root view, no screen.
    QVERIFY(!brenvale::rootView());
    QVERIFY(!run.binding->rootItem());
    QCOMPARE(!run.host.callsOn("CoreAppChannel").isEmpty(), coreAppAsked);
    // No API key in any console line.
    QVERIFY(!run.lines.join('\n').contains(QString::fromUtf8(brenvale::settings::kFirebaseApiKey)));
  }

  void missingVideoLibraryStopsBeforeTheCoreApp() {
    platform::VideoLibrary::reset();
    platform::VideoLibrary::setBuiltInNamesForTesting({"libmpv-missing.so"});
    qunsetenv("LIBMPV_LIBRARY_PATH");
    AppRun run(m_home);
    run.start();
    QVERIFY(!run.waitForFailure("libmpv").isEmpty());
    const int first = run.lines.indexOf(QString(80, '-'));
    QVERIFY(first >= 0);
    QVERIFY(run.lines.indexOf(QString(80, '-'), first + 1) > first);
    QVERIFY(run.lines.join('\n').contains("Required libraries are missing"));
    QVERIFY(run.host.calls().isEmpty());
    QVERIFY(!run.binding->rootItem());
    QVERIFY(!QFile::exists(run.prefsFile()));
  }

  void storedArabicGivesAnArabicRightToLeftFirstFrame() {
    AppRun run(m_home);
    run.writePrefs("{\"brenvale.lang\": \"ar\"}");
    run.start();
    QVERIFY2(run.waitForRoot(), qPrintable(run.lines.join('\n')));
    QCOMPARE(kit::Translations::instance().language(), QStringLiteral("ar"));
    QCOMPARE(run.item("appShell")->property("mirrored").toBool(), true);
    QCOMPARE(qGuiApp->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(qmlText(run, "welcome"), QStringLiteral("أهلاً بك"));
    QCOMPARE(prefs().getString("lang"), std::optional<QString>("ar"));  // not overwritten
  }

  void themeFollowsTheSmallFileStoreOnly_data() {
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<bool>("dark");
    QTest::newRow("store dark") << QByteArray("{\"brenvale.isDarkMode\": false}") << QByteArray("{\"isDarkMode\": true}") << true;
    QTest::newRow("preference alone") << QByteArray("{\"brenvale.isDarkMode\": true}") << QByteArray() << false;
    QTest::newRow("store light") << QByteArray("{\"brenvale.isDarkMode\": true}") << QByteArray("{\"isDarkMode\": false}") << false;
  }
  void themeFollowsTheSmallFileStoreOnly() {
    QFETCH(QByteArray, preferences);
    QFETCH(QByteArray, store);
    QFETCH(bool, dark);
    AppRun run(m_home);
    run.writePrefs(preferences);
    if (!store.isEmpty()) run.writeStore(store);
    run.start();
    QVERIFY2(run.waitForRoot(), qPrintable(run.lines.join('\n')));
    QCOMPARE(kit::Theme::instance().dark(), dark);
    QTRY_VERIFY(run.item("SplashFuturePage"));
    QTRY_COMPARE(run.pixel(8, 712), dark ? QColor(0xFF003747) : QColor(0xFFFFFFFF));
  }

  void saveThemeToPrefsWritesThenReadsAndPersists() {
    {
      AppRun run(m_home);
      run.start();
      QVERIFY2(run.waitForRoot(), qPrintable(run.lines.join('\n')));
      auto* theme = kit::Registry::instance().find<ThemeController>();
      QVERIFY(!theme->isDarkMode());
      theme->saveThemeToPrefs(true);
      // Read back at once, before the file is written.
      QCOMPARE(platform::FileStore::defaultContainer()->readBool("isDarkMode"), std::optional<bool>(true));
      QVERIFY(!run.storeOnDisk().contains("isDarkMode"));
      QVERIFY(theme->isDarkMode());
      QTRY_COMPARE(run.storeOnDisk().value("isDarkMode"), QJsonValue(true));
      // The route stays, the whole interface turns dark after the 200 ms change.
      QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/"});
      QTRY_COMPARE(run.pixel(8, 712), QColor(0xFF003747));
      // The preference of the same name is not the theme's.
      QCOMPARE(prefs().getBool("isDarkMode"), std::optional<bool>(false));
    }
    AppRun again(m_home);
    again.start();
    QVERIFY(again.waitForRoot());
    QVERIFY(kit::Theme::instance().dark());
  }

  void changeLocaleSwitchesAtOnceAndPersists() {
    {
      AppRun run(m_home);
      run.start();
      QVERIFY2(run.waitForRoot(), qPrintable(run.lines.join('\n')));
      kit::Registry::instance().find<MyLocalController>()->changeLocale("ar");
      QCOMPARE(kit::Translations::instance().language(), QStringLiteral("ar"));
      QCOMPARE(prefs().getString("lang"), std::optional<QString>("ar"));
      QCOMPARE(run.item("appShell")->property("mirrored").toBool(), true);
      QCOMPARE(qmlText(run, "settings"), QStringLiteral("الإعدادات"));
      QCOMPARE(kit::Navigator::instance().stackNames(), QStringList{"/"});
      QTRY_COMPARE(run.prefsOnDisk().value("brenvale.lang").toString(), QStringLiteral("ar"));
      kit::Registry::instance().find<MyLocalController>()->changeLocale("en");
      QCOMPARE(run.item("appShell")->property("mirrored").toBool(), false);
      kit::Registry::instance().find<MyLocalController>()->changeLocale("ar");
    }
    AppRun again(m_home);
    again.start();
    QVERIFY(again.waitForRoot());
    QCOMPARE(kit::Translations::instance().language(), QStringLiteral("ar"));
  }

  void routeTable() {
    const auto& routes = AppRoutes::routes();
    QStringList names;
    for (const auto& r : routes) names << r.name;
    QCOMPARE(names, (QStringList{"/", "/homePageView", "/loginView", "/profileView", "/settingsView", "/quizCategoryView"}));
    for (const auto& r : routes)
      QCOMPARE(r.transition, r.name == "/homePageView" ? kit::Navigator::SlideDown : kit::Navigator::Fade);
    QCOMPARE(routes[5].page, routes[0].page);  // the start screen again
  }

  void everyRouteShowsItsPageOnTheThemeBackground_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("page");
    QTest::newRow("home") << "/homePageView" << "HomePage";
    QTest::newRow("login") << "/loginView" << "LoginPage";
    QTest::newRow("profile") << "/profileView" << "ProfileView";
    QTest::newRow("settings") << "/settingsView" << "SettingsPage";
    QTest::newRow("quiz category") << "/quizCategoryView" << "SplashFuturePage";
  }
  void everyRouteShowsItsPageOnTheThemeBackground() {
    QFETCH(QString, route);
    QFETCH(QString, page);
    AppRun run(m_home);
    run.writeStore("{\"isDarkMode\": true}");
    run.start();
    QVERIFY2(run.waitForRoot(), qPrintable(run.lines.join('\n')));
    kit::Navigator::instance().offAllNamed(route);
    QTRY_VERIFY(run.item(page));
    QCOMPARE(kit::Navigator::instance().currentRoute(), route);
    QTRY_COMPARE(run.pixel(8, 712), QColor(0xFF003747));
  }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
