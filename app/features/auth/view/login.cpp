/*
 * Backs the login page's C++ side as one process-wide singleton. QML gets it through create, then
 * asks it for a registered controller, the logo for the stored language, the loading animation and
 * its size, and the two field checks, which return a translated message or an empty text.
 */
#include "login.h"

#include <QJSEngine>

#include "core/prefs.h"
#include "kit/assets.h"
#include "kit/registry.h"
#include "kit/translations.h"

namespace {
const QString kLoading = QStringLiteral("assets/icons/loading2.json");
}

LoginScreen* LoginScreen::create(QQmlEngine*, QJSEngine*) {
  // A function-local static, so every call gets the same object, built on the first call.
  static LoginScreen* screen = new LoginScreen;
  // CppOwnership keeps the JavaScript engine from deleting this shared singleton when it collects
  // garbage.
  QJSEngine::setObjectOwnership(screen, QJSEngine::CppOwnership);
  return screen;
}

LoginController* LoginScreen::registerController() const {
  return kit::Registry::instance().put(new LoginController);
}

QUrl LoginScreen::logoSource() const {
  // Any stored "lang" other than exactly "en" picks the other logo.
  const bool english = prefs().getString(QStringLiteral("lang")) == QStringLiteral("en");
  return kit::assets::url(english ? QStringLiteral("assets/images/logo.png") : QStringLiteral("assets/images/logo_ar.png"));
}

QString LoginScreen::checkPersonalId(const QString& input) const {
  // Only an empty text fails: spaces are sent as typed.
  return input.isEmpty() ? kit::Translations::instance().tr(QStringLiteral("enter_your_personal_id")) : QString();
}

QString LoginScreen::checkPassword(const QString& input) const {
  return input.isEmpty() ? kit::Translations::instance().tr(QStringLiteral("enter_your_password")) : QString();
}

QUrl LoginScreen::loadingAnimation() const { return kit::assets::url(kLoading); }

QSizeF LoginScreen::loadingAnimationSize() const { return kit::assets::lottieSize(kLoading); }
