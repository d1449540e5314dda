/*
 * Builds the root view in two phases. The constructor looks up the registered ThemeController and
 * re-applies the theme, animated, whenever dark mode changes, so the controller must be registered
 * before a MyApp is made. Each build applies the current theme without animation. Only the first
 * successful build installs translations in the stored "lang" preference (default "en"), sets the
 * route table and creates the shell QML item, then hands it to the binding and opens "/".
 */
#include "my_app.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include "core/Routes/app_routes.h"
#include "core/local/local.h"
#include "core/local/local_controller.h"
#include "core/prefs.h"
#include "core/theme/dark_theme.h"
#include "core/theme/light_theme.h"
#include "kit/failure.h"
#include "kit/navigator.h"
#include "kit/qml_network.h"
#include "kit/registry.h"
#include "kit/theme.h"
#include "kit/translations.h"

MyApp::MyApp(engine::AppBinding* binding) : m_binding(binding) {
  // Registered by the entry routine before the root view is made.
  themeController = kit::Registry::instance().find<ThemeController>();
  // The first theme is applied by build without animation; only changes after construction
  // animate.
  connect(themeController, &ThemeController::isDarkModeChanged, this, [this] { applyTheme(true); });
}

void MyApp::applyTheme(bool animate) {
  kit::Theme::instance().apply(themeController->isDarkMode() ? darkTheme() : lightTheme(), animate);
}

void MyApp::build() {
  const QString lang = prefs().getString(QStringLiteral("lang")).value_or(QStringLiteral("en"));
  applyTheme(false);
  // A second build only re-applies the theme: translations, routes and the root item stay as the
  // first build left them, and the language read above goes unused.
  if (m_built) return;
  // First build only: later ones keep the current language.
  QQmlEngine* engine = m_binding->qmlEngine();
  kit::Translations::instance().install(MyLocal().keys(), engine);
  kit::Translations::instance().setLanguage(lang);
  kit::Navigator::instance().setRoutes(AppRoutes::routes());

  engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
  // Pictures from record addresses trust what the back-end client trusts.
  kit::installQmlNetworkAccess(engine);
  QQmlComponent component(engine, QUrl(AppRoutes::kModuleRoot + QStringLiteral("qml/MyAppView.qml")));
  QObject* object = component.create();
  auto* root = qobject_cast<QQuickItem*>(object);
  // create() gives null when the QML fails, or an object that is not a QQuickItem; either is
  // deleted and m_built stays false, so a later build tries the whole setup again.
  if (!root) {
    delete object;
    throw kit::AppException(QStringLiteral("The root view could not be created: ") + component.errorString());
  }
  m_root = root;
  // Set only after the item exists, which keeps the guard above from skipping a build that never
  // finished.
  m_built = true;
  m_binding->setRootItem(root);
  kit::Navigator::instance().toNamed(QStringLiteral("/"));
}
