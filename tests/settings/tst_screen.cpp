// The settings screen as a user sees it: the real application and QML offscreen, with a host
// that answers (or not) the permission channel like the desktop host. Both settings before the
// first frame, the eleven entries, the desktop rule, the switches with their saves, the language
// dialog, a failing write, the keyboard, and language and theme changes reaching the screens
// lower on the stack (and a restart).
#include <QAccessible>
#include <QtTest>

#include "core/utils/theme_service.h"
#include "features/home/view/settings_page.h"
#include "kit/theme.h"
#include "kit/translations.h"
#include "screen_fixture.h"

using namespace home_test;

namespace {

const QString kArabic = QString::fromUtf8("العربية");
const QByteArray kSignedIn =
    "{\"brenvale.student_id\": 7, \"brenvale.lang\": \"en\", \"brenvale.isDarkMode\": false,"
    " \"brenvale.student_data\": \"{\\\"student_id\\\":7}\"}";

QString accessibleName(QQuickItem* item) {
  QAccessibleInterface* a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
  return a ? a->text(QAccessible::Name) : QString();
}

}  // namespace

class SettingsScreenTest : public QObject {
  Q_OBJECT
  std::unique_ptr<FakeServer> m_server;
  std::unique_ptr<QTemporaryDir> m_home;
  std::unique_ptr<Screen> m_screen;

  Screen& screen() { return *m_screen; }

  // Starts the application on the home screen with these preferences.
  void start(QSize size = QSize(1000, 700), const QByteArray& preferences = kSignedIn) {
    m_screen = std::make_unique<Screen>(m_home->path());
    if (!preferences.isEmpty()) m_screen->run.writePrefs(preferences);
    QVERIFY(m_screen->start(size));
    m_screen->openHome(Student(7, "Lina Haddad", "lina@example.org", "", "20240001", 3, ""));
    QTRY_VERIFY(screen().findVisible("homeFrame"));
    settle();
    QTRY_COMPARE(m_screen->run.host.callsOn("PermissionsChannel").size(), 1);
    m_startupPermissionCalls = 1;
  }
  void restart() {
    m_screen.reset();
    start(QSize(1000, 700), {});
  }
  // Transitions hold input back until they have ended.
  void settle() { QTRY_VERIFY(!screen().find("navigatorView")->property("busy").toBool()); }
  void openSettings() {
    kit::Navigator::instance().toNamed("/settingsView");
    QTRY_VERIFY(screen().findVisible("SettingsPage"));
    settle();
  }
  SettingsPageState* settings() {
    QQuickItem* page = screen().findVisible("SettingsPage");
    return page ? page->findChild<SettingsPageState*>() : nullptr;
  }
  QObject* dialog() {
    QQuickItem* page = screen().find("SettingsPage");
    return page ? page->findChild<QObject*>("languageDialog") : nullptr;
  }
  // Open from the start of its opening until the end of its closing (its overlay takes clicks).
  bool dialogOpen() { return dialog() && dialog()->property("visible").toBool(); }
  bool dialogFullyOpen() { return dialog() && dialog()->property("opened").toBool(); }
  bool checked(const QString& name) {
    QQuickItem* item = screen().findVisible(name);
    return item && item->property("checked").toBool();
  }
  void openDialog() {
    QVERIFY(screen().click("selectLanguageEntry"));
    QTRY_VERIFY(dialogFullyOpen());
  }
  QJsonObject prefsOnDisk() const { return m_screen->run.prefsOnDisk(); }
  // The requests of the settings screen (start-up's notification service asks once before).
  QList<fake::Call> permissionCalls() const {
    QList<fake::Call> calls = m_screen->run.host.callsOn("PermissionsChannel");
    return calls.mid(m_startupPermissionCalls);
  }
  int m_startupPermissionCalls = 0;
  qreal fontSize(const QString& name) {
    QQuickItem* item = screen().findVisible(name);
    return item ? item->property("font").value<QFont>().pixelSize() : -1;
  }
  void key(Qt::Key k) { QTest::keyClick(screen().window(), k); }
  // Moves the focus with Tab until item has it.
  bool tabTo(const QString& name) {
    QQuickItem* item = screen().findVisible(name);
    for (int i = 0; item && i < 20 && !item->hasActiveFocus(); ++i) key(Qt::Key_Tab);
    return item && item->hasActiveFocus();
  }

private Q_SLOTS:
  void initTestCase() {
    m_server = std::make_unique<FakeServer>();
    QVERIFY(m_server->start());
    qputenv("BRENVALE_BASE_URL", m_server->baseUrl().toUtf8());
    scriptSchool(*m_server);
  }
  void init() { m_home = std::make_unique<QTemporaryDir>(); }
  void cleanup() {
    m_screen.reset();
    m_home.reset();
  }

  void nothingStoredShowsOnAndEnglish() {
    start();
    openSettings();
    QVERIFY(checked("notificationsSwitch"));
    QCOMPARE(screen().text("selectedLanguageSubtitle"), "English");
    openDialog();
    QVERIFY(checked("languageChoice_en"));
    QVERIFY(!checked("languageChoice_ar"));
    QCOMPARE(screen().text("languageDialogTitle"), "Select Language");
    QCOMPARE(screen().text("languageChoice_en"), "English");
    QCOMPARE(screen().text("languageChoice_ar"), kArabic);
    // Closing it without a choice changes nothing.
    key(Qt::Key_Escape);
    QTRY_VERIFY(!dialogOpen());
    QCOMPARE(screen().text("selectedLanguageSubtitle"), "English");
    QVERIFY(!prefsOnDisk().contains("brenvale.notificationsEnabled"));
    QVERIFY(!prefs().containsKey("selectedLanguage"));
  }

  void storedSettingsAreThereBeforeTheFirstFrame() {
    start(QSize(1000, 700), R"({"brenvale.lang": "en", "brenvale.notificationsEnabled": false, )"
    R"("brenvale.selectedLanguage": "ar"})");
    // Read while the page is made: no frame shows the defaults.
    kit::Navigator::instance().toNamed("/settingsView");
    QQuickItem* page = screen().find("SettingsPage");
    QVERIFY(page);
    SettingsPageState* state = page->findChild<SettingsPageState*>();
    QVERIFY(!state->notificationsEnabled());
    QCOMPARE(state->selectedLanguage(), "ar");
    QTRY_VERIFY(screen().findVisible("SettingsPage"));
    QVERIFY(!checked("notificationsSwitch"));
    QCOMPARE(screen().text("selectedLanguageSubtitle"), kArabic);
  }

  void elevenEntriesInOrder() {
    start();
    openSettings();
    QStringList names;
    for (QQuickItem* child : screen().findVisible("settingsEntries")->childItems()) names << child->objectName();
    QCOMPARE(names, (QStringList{"profileSettingsHeading", "editProfileEntry", "settingsDivider",
                                 "notificationSettingsHeading", "notificationsSwitch", "settingsDivider",
                                 "darkModeHeading", "darkModeSwitch", "settingsDivider", "languageSettingsHeading",
                                 "selectLanguageEntry"}));
    QCOMPARE(screen().text("settingsTitle"), "Settings");
    QCOMPARE(screen().text("profileSettingsHeading"), "Profile Settings");
    QCOMPARE(screen().text("editProfileTitle"), "Edit Profile");
    QCOMPARE(screen().text("notificationSettingsHeading"), "Notification Settings");
    QCOMPARE(screen().text("notificationsSwitch"), "Notifications");
    QCOMPARE(screen().text("darkModeHeading"), "Dark Mode");
    QCOMPARE(screen().text("darkModeSwitch"), "Dark Mode");
    QCOMPARE(screen().text("languageSettingsHeading"), "Language Settings");
    QCOMPARE(screen().text("selectLanguageTitle"), "Select Language");
    const QList<std::pair<QString, QString>> icons{{"editProfileEntry", "person"},
                                                   {"notificationsSwitch", "notifications"},
                                                   {"darkModeSwitch", "brightness_6"},
                                                   {"selectLanguageEntry", "language"}};
    for (const auto& [entry, icon] : icons)
      QVERIFY2(screen().findVisible(entry)->findChild<QQuickItem*>("icon_" + icon), qPrintable(entry));
    // Headings bold; titles in the small body style; the subtitle grey.
    for (const char* heading : {"profileSettingsHeading", "darkModeHeading"})
      QCOMPARE(screen().findVisible(heading)->property("font").value<QFont>().weight(), QFont::Bold);
    QCOMPARE(fontSize("editProfileTitle"), kit::Theme::instance().bodySmall().font.pixelSize());
    QCOMPARE(fontSize("notificationsSwitch_title"), kit::Theme::instance().bodySmall().font.pixelSize());
    // The language title keeps the style's family at its own size.
    QCOMPARE(screen().findVisible("selectLanguageTitle")->property("font").value<QFont>().family(),
             kit::Theme::instance().bodySmall().font.family());
    QCOMPARE(screen().findVisible("selectedLanguageSubtitle")->property("color").value<QColor>(), QColor("grey"));
    QCOMPARE(screen().findVisible("settingsAppBarBackground")->property("color").value<QColor>(),
             kit::Theme::instance().secondary());
  }

  void crossingTheDesktopWidthChangesInsetAndFontSizes() {
    start(QSize(768, 600));
    openSettings();
    auto check = [&](bool desktop) {
      const qreal shortSide = qMin(kit::Sizing::instance().width(), kit::Sizing::instance().height());
      const qreal fontUnit = shortSide / 3 / 100;
      QQuickItem* entries = screen().findVisible("settingsEntries");
      const qreal inset = (desktop ? 0.02 : 0.04) * shortSide;
      QCOMPARE(entries->mapToItem(screen().findVisible("settingsList"), QPointF(0, 0)), QPointF(inset, inset));
      for (const char* heading : {"profileSettingsHeading", "notificationSettingsHeading", "darkModeHeading",
                                  "languageSettingsHeading"})
        QCOMPARE(fontSize(heading), qRound((desktop ? 20 : 14) * fontUnit));
      QCOMPARE(fontSize("selectLanguageTitle"), qRound((desktop ? 18 : 14) * fontUnit));
    };
    check(false);
    screen().resize(QSize(769, 600));
    check(true);
    screen().resize(QSize(768, 600));
    check(false);
  }

  void notificationsSwitchAsksEveryTimeAndStores() {
    start();
    openSettings();
    QVERIFY(screen().click("notificationsSwitch"));
    QVERIFY(!settings()->notificationsEnabled());
    QTRY_COMPARE(permissionCalls().size(), 1);
    QCOMPARE(permissionCalls()[0].method, "requestPermissions");
    QCOMPARE(permissionCalls()[0].args, nlohmann::json({{"permissions", {"notification"}}}));
    QTRY_COMPARE(prefsOnDisk().value("brenvale.notificationsEnabled"), QJsonValue(false));
    QTRY_COMPARE(prefsOnDisk().value("brenvale.selectedLanguage"), QJsonValue("en"));
    QVERIFY(!checked("notificationsSwitch"));
    QVERIFY(screen().click("notificationsSwitch"));
    QTRY_COMPARE(permissionCalls().size(), 2);
    QTRY_COMPARE(prefsOnDisk().value("brenvale.notificationsEnabled"), QJsonValue(true));
    // Remembered for the next visit.
    QVERIFY(screen().click("notificationsSwitch"));
    QTRY_COMPARE(prefsOnDisk().value("brenvale.notificationsEnabled"), QJsonValue(false));
    kit::Navigator::instance().back();
    QTRY_VERIFY(!screen().find("SettingsPage"));
    openSettings();
    QVERIFY(!checked("notificationsSwitch"));
  }

  void aPermissionRequestNobodyAnswersFailsClearly() {
    start();
    screen().run.host.unhandle("PermissionsChannel");
    openSettings();
    QVERIFY(screen().click("notificationsSwitch"));
    QTRY_VERIFY(!screen().run.unhandled("PermissionsChannel").isEmpty());
    QCOMPARE(screen().run.unhandled("PermissionsChannel"),
             "Unhandled Exception: MissingPluginException(No implementation found for method requestPermissions "
             "on channel PermissionsChannel)");
    // The screen goes on: the save is done all the same.
    QTRY_COMPARE(prefsOnDisk().value("brenvale.notificationsEnabled"), QJsonValue(false));
    QVERIFY(!checked("notificationsSwitch"));
  }

  void theSubtitleFollowsTheSelectionNotTheInterface() {
    start();
    // The home screen's language menu switches the interface alone.
    kit::Registry::instance().find<MyLocalController>()->changeLocale("ar");
    openSettings();
    QCOMPARE(screen().text("settingsTitle"), QString::fromUtf8("الإعدادات"));
    QCOMPARE(screen().text("selectedLanguageSubtitle"), "English");
    openDialog();
    QVERIFY(checked("languageChoice_en"));
    key(Qt::Key_Escape);
    QTRY_VERIFY(!dialogOpen());
    // A save applies the selected language: back to English.
    QVERIFY(screen().click("notificationsSwitch"));
    QTRY_COMPARE(kit::Translations::instance().language(), "en");
    QTRY_COMPARE(screen().text("settingsTitle"), "Settings");
    QTRY_COMPARE(prefsOnDisk().value("brenvale.lang"), QJsonValue("en"));
  }

  void choosingArabicSwitchesAfterBothWrites() {
    start();
    openSettings();
    // What is on disk when the interface switches.
    QJsonObject atSwitch;
    QMetaObject::Connection c = connect(&kit::Translations::instance(), &kit::Translations::languageChanged, this,
                                        [&] { atSwitch = prefsOnDisk(); });
    openDialog();
    QVERIFY(screen().click("languageChoice_ar"));
    // At once: the selection and the subtitle; the dialog closes; the interface still English.
    QCOMPARE(settings()->selectedLanguage(), "ar");
    QCOMPARE(screen().text("selectedLanguageSubtitle"), kArabic);
    QCOMPARE(kit::Translations::instance().language(), "en");
    QTRY_VERIFY(!dialogOpen());
    QTRY_COMPARE(kit::Translations::instance().language(), "ar");
    disconnect(c);
    QCOMPARE(atSwitch.value("brenvale.notificationsEnabled"), QJsonValue(true));
    QCOMPARE(atSwitch.value("brenvale.selectedLanguage"), QJsonValue("ar"));
    QCOMPARE(screen().text("settingsTitle"), QString::fromUtf8("الإعدادات"));
    QVERIFY(screen().run.binding->rootItem()->property("mirrored").toBool());
    QTRY_COMPARE(prefsOnDisk().value("brenvale.lang"), QJsonValue("ar"));
    QCOMPARE(prefsOnDisk().value("brenvale.selectedLanguage"), QJsonValue("ar"));
    // The dialog shows the new selection next time; choosing the selected entry again keeps it open.
    openDialog();
    QVERIFY(checked("languageChoice_ar"));
    QVERIFY(screen().click("languageChoice_ar"));
    QVERIFY(dialogOpen());
    QVERIFY(screen().click("languageChoice_en"));
    QTRY_VERIFY(!dialogOpen());
    QTRY_COMPARE(kit::Translations::instance().language(), "en");
  }

  void aFailingWriteEndsThatSave() {
    start();
    kit::Registry::instance().find<MyLocalController>()->changeLocale("ar");
    QTRY_COMPARE(prefsOnDisk().value("brenvale.lang"), QJsonValue("ar"));
    // From now on the preferences file cannot be replaced.
    const QString file = screen().run.prefsFile();
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file));
    openSettings();
    QVERIFY(screen().click("notificationsSwitch"));
    QTRY_VERIFY(!screen().run.unhandled("FileSystemException").isEmpty());
    // The first write failed: no second write, no language switch.
    QVERIFY(prefs().containsKey("notificationsEnabled"));
    QVERIFY(!prefs().containsKey("selectedLanguage"));
    // A sentinel through the event loop: a switch that was coming would have come by now.
    QTRY_COMPARE(permissionCalls().size(), 1);
    QCOMPARE(kit::Translations::instance().language(), "ar");
    QCOMPARE(screen().run.lines.filter("Unhandled Exception: FileSystemException").size(), 1);
    QDir(file).removeRecursively();
  }

  void darkModeSwitchesEveryScreenAndSurvivesARestart() {
    start();
    openSettings();
    QVERIFY(!checked("darkModeSwitch"));
    QVERIFY(screen().click("darkModeSwitch"));
    QVERIFY(kit::Registry::instance().find<ThemeController>()->isDarkMode());
    QTRY_COMPARE(kit::Theme::instance().scaffoldBackground(), QColor(0xFF003747));
    QVERIFY(checked("darkModeSwitch"));
    // The home screen below, and the shell, are in the dark theme as well.
    QCOMPARE(screen().find("HomePage")->property("background").value<QQuickItem*>()->property("color").value<QColor>(),
             QColor(0xFF003747));
    QCOMPARE(screen().run.storeOnDisk().value("isDarkMode"), QJsonValue(true));
    // Kept by the theme's store, not by this screen's keys.
    QVERIFY(!prefs().containsKey("notificationsEnabled"));
    QCOMPARE(prefs().getBool("isDarkMode"), std::optional<bool>(false));
    kit::Navigator::instance().back();
    QTRY_VERIFY(!screen().find("SettingsPage"));
    QTRY_COMPARE(screen().run.storeOnDisk().value("isDarkMode"), QJsonValue(true));
    restart();
    QCOMPARE(kit::Theme::instance().scaffoldBackground(), QColor(0xFF003747));
    openSettings();
    QVERIFY(checked("darkModeSwitch"));
    QVERIFY(screen().click("darkModeSwitch"));
    QTRY_COMPARE(kit::Theme::instance().scaffoldBackground(), QColor(Qt::white));
    QTRY_COMPARE(screen().run.storeOnDisk().value("isDarkMode"), QJsonValue(false));
  }

  void editProfileOpensTheProfileOnTop() {
    start();
    openSettings();
    QVERIFY(screen().click("editProfileEntry"));
    QTRY_COMPARE(kit::Navigator::instance().stackNames(), (QStringList{"/homePageView", "/settingsView", "/profileView"}));
    QTRY_VERIFY(screen().findVisible("ProfileView"));
  }

  void everyControlWorksWithTheKeyboard() {
    start();
    openSettings();
    // Names in the interface language.
    QCOMPARE(accessibleName(screen().findVisible("editProfileEntry")), "Edit Profile");
    QCOMPARE(accessibleName(screen().findVisible("notificationsSwitch")), "Notifications");
    QCOMPARE(accessibleName(screen().findVisible("darkModeSwitch")), "Dark Mode");
    QCOMPARE(accessibleName(screen().findVisible("selectLanguageEntry")), "Select Language");
    // The Tab order: back, edit profile, notifications, dark mode, language.
    const QStringList order{"backButton", "editProfileEntry", "notificationsSwitch", "darkModeSwitch",
                            "selectLanguageEntry"};
    for (const QString& name : order) {
      key(Qt::Key_Tab);
      QVERIFY2(screen().findVisible(name)->hasActiveFocus(), qPrintable(name));
    }
    QVERIFY(tabTo("notificationsSwitch"));
    key(Qt::Key_Space);
    QVERIFY(!settings()->notificationsEnabled());
    key(Qt::Key_Return);
    QVERIFY(settings()->notificationsEnabled());
    QTRY_COMPARE(permissionCalls().size(), 2);
    QVERIFY(tabTo("darkModeSwitch"));
    key(Qt::Key_Space);
    QVERIFY(kit::Registry::instance().find<ThemeController>()->isDarkMode());
    key(Qt::Key_Enter);
    QVERIFY(!kit::Registry::instance().find<ThemeController>()->isDarkMode());
    QVERIFY(tabTo("selectLanguageEntry"));
    key(Qt::Key_Return);
    QTRY_VERIFY(dialogOpen());
    // The selected entry has the focus; the other one is a Tab away; space chooses it.
    QTRY_VERIFY(screen().findVisible("languageChoice_en")->hasActiveFocus());
    QCOMPARE(accessibleName(screen().findVisible("languageChoice_ar")), kArabic);
    QVERIFY(tabTo("languageChoice_ar"));
    key(Qt::Key_Space);
    QTRY_VERIFY(!dialogOpen());
    // Back on the entry that opened it.
    QVERIFY(screen().findVisible("selectLanguageEntry")->hasActiveFocus());
    QTRY_COMPARE(kit::Translations::instance().language(), "ar");
    QCOMPARE(accessibleName(screen().findVisible("notificationsSwitch")), QString::fromUtf8("الإشعارات"));
    QVERIFY(tabTo("editProfileEntry"));
    key(Qt::Key_Space);
    QTRY_COMPARE(kit::Navigator::instance().currentRoute(), "/profileView");
  }

  void aScreenBelowTheTopIsRetranslated() {
    start();
    openSettings();
    QVERIFY(screen().click("editProfileEntry"));
    QTRY_VERIFY(screen().findVisible("ProfileView"));
    settle();
    // Settings lies below the profile, hidden, and is not built again by anyone.
    QVERIFY(!screen().findVisible("SettingsPage"));
    QQuickItem* settingsPage = screen().find("SettingsPage");
    kit::Registry::instance().find<MyLocalController>()->changeLocale("ar");
    QCOMPARE(fake::findItem(settingsPage, "profileSettingsHeading")->property("text").toString(),
             QString::fromUtf8("إعدادات الملف الشخصي"));
    QCOMPARE(fake::findItem(settingsPage, "settingsTitle")->property("text").toString(),
             QString::fromUtf8("الإعدادات"));
    kit::Navigator::instance().back();
    QTRY_VERIFY(screen().findVisible("SettingsPage"));
    QCOMPARE(screen().text("darkModeSwitch"), QString::fromUtf8("الوضع الداكن"));
    // Mirrored: the back button at the right end of the bar.
    QQuickItem* back = screen().findVisible("backButton");
    QTRY_COMPARE(back->mapToScene(QPointF(back->width(), 0)).x(), qreal(screen().window()->width()));
  }

  void homeBelowSettingsComesBackInArabic() {
    start();
    openSettings();
    openDialog();
    QVERIFY(screen().click("languageChoice_ar"));
    QTRY_COMPARE(kit::Translations::instance().language(), "ar");
    kit::Navigator::instance().back();
    QTRY_VERIFY(!screen().find("SettingsPage"));
    QTRY_COMPARE(screen().text("schoolTitle"), QString::fromUtf8("مدرسة برينفال"));
    QVERIFY(screen().run.binding->rootItem()->property("mirrored").toBool());
    // Right to left: the menu button at the right edge.
    QQuickItem* menu = screen().findVisible("menuButton");
    QVERIFY(menu->mapToScene(QPointF(menu->width() / 2, 0)).x() > screen().window()->width() / 2);
  }
};

QTEST_MAIN(SettingsScreenTest)
#include "tst_screen.moc"
