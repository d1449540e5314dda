#include "settings_page.h"

#include "core/local/local_controller.h"
#include "core/prefs.h"
#include "core/utils/theme_service.h"
#include "kit/async.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/sizing.h"
#include "messaging/permissions.h"

namespace {

// Kept out of the coroutine: g++ 12 cannot put a braced list's literals in its frame.
QStringList notificationPermission() { return {QStringLiteral("notification")}; }

// Nobody looks at the answer; a failure still reaches the console as unhandled.
QCoro::Task<> requestNotificationPermission() {
  co_await platform::PermissionsClient::request(notificationPermission());
}

}  // namespace

SettingsPageState::SettingsPageState(QObject* parent) : QObject(parent), m_fields(std::make_shared<Fields>()) {
  // Both are registered at start-up.
  localeController = kit::Registry::instance().find<MyLocalController>();
  themeController = kit::Registry::instance().find<ThemeController>();
  if (themeController)
    connect(themeController, &ThemeController::isDarkModeChanged, this, &SettingsPageState::isDarkModeChanged);
  connect(&kit::Sizing::instance(), &kit::Sizing::changed, this, &SettingsPageState::sizesChanged);
}

SettingsPageState::~SettingsPageState() = default;

void SettingsPageState::componentComplete() {
  // Runs to its end at once: both values are in place before the first frame.
  kit::startDetached(_loadSettings());
}

QCoro::Task<> SettingsPageState::_loadSettings() {
  const bool enabled = prefs().getBool(QStringLiteral("notificationsEnabled")).value_or(true);
  const QString language = prefs().getString(QStringLiteral("selectedLanguage")).value_or(QStringLiteral("en"));
  m_fields->notificationsEnabled = enabled;
  m_fields->selectedLanguage = language;
  Q_EMIT stateChanged();
  co_return;
}

QCoro::Task<> SettingsPageState::_saveSettings() {
  // The screen may be gone before the writes end; the save completes with what it last held.
  const std::shared_ptr<Fields> fields = m_fields;
  const QPointer<MyLocalController> locale = localeController;
  co_await prefs().setBool(QStringLiteral("notificationsEnabled"), fields->notificationsEnabled);
  co_await prefs().setString(QStringLiteral("selectedLanguage"), fields->selectedLanguage);
  if (locale) locale->changeLocale(fields->selectedLanguage);
}

void SettingsPageState::_changeLanguage(const QString& languageCode) {
  m_fields->selectedLanguage = languageCode;
  Q_EMIT stateChanged();
  kit::startDetached(_saveSettings());
}

void SettingsPageState::setNotifications(bool value) {
  m_fields->notificationsEnabled = value;
  Q_EMIT stateChanged();
  kit::startDetached(requestNotificationPermission());
  kit::startDetached(_saveSettings());
}

void SettingsPageState::setDarkMode(bool value) {
  if (themeController) themeController->saveThemeToPrefs(value);
}

void SettingsPageState::openProfile() { kit::Navigator::instance().toNamed(QStringLiteral("/profileView")); }

QString SettingsPageState::selectedLanguageName() const {
  // Fixed names, the same in both interface languages.
  return m_fields->selectedLanguage == QStringLiteral("en") ? QStringLiteral("English") : QStringLiteral("العربية");
}

bool SettingsPageState::isDarkMode() const { return themeController && themeController->isDarkMode(); }

bool SettingsPageState::isDesktop() const { return kit::Sizing::instance().isDesktop(); }

qreal SettingsPageState::listInset() const { return kit::Sizing::instance().sw(isDesktop() ? 2 : 4); }

qreal SettingsPageState::headingFontSize() const { return kit::Sizing::instance().sp(isDesktop() ? 20 : 14); }

qreal SettingsPageState::selectLanguageFontSize() const { return kit::Sizing::instance().sp(isDesktop() ? 18 : 14); }
