/*
 * Keeps the dark-mode flag in step with the small file store. onInit loads it, saveThemeToPrefs
 * starts the write and switches the flag at once, and setDarkMode emits only on a real change.
 */
#include "theme_service.h"

#include "kit/async.h"
#include "kit/failure.h"
#include "stores/file_store.h"

namespace {
platform::FileStore& store() {
  auto* container = platform::FileStore::defaultContainer();
  // Every read and write throws when no default store is open.
  if (!container) throw kit::AppException(QStringLiteral("The small file store is not open"));
  return *container;
}
}  // namespace

void ThemeController::onInit() { setDarkMode(store().readBool(QStringLiteral("isDarkMode")).value_or(false)); }

void ThemeController::saveThemeToPrefs(bool value) {
  // The write is not awaited, so the flag switches even if the write later fails.
  kit::startDetached(store().write(QStringLiteral("isDarkMode"), value));
  setDarkMode(value);
}

void ThemeController::setDarkMode(bool value) {
  if (m_isDarkMode == value) return;
  m_isDarkMode = value;
  Q_EMIT isDarkModeChanged();
}
