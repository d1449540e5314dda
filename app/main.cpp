#include "main.h"

#include <QtQml/qqmlextensionplugin.h>

#include "core/local/local_controller.h"
#include "core/prefs.h"
#include "core/services/notification_service.h"
#include "core/utils/theme_service.h"
#include "firebase_options.h"
#include "kit/async.h"
#include "kit/binding.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/startup_trace.h"
#include "kit/snack_bars.h"
#include "kit/translations.h"
#include "messaging/core_app.h"
#include "messaging/push_messaging.h"
#include "my_app.h"
#include "stores/file_store.h"
#include "stores/preferences_store.h"
#include "video/video_library.h"

Q_IMPORT_QML_PLUGIN(Brenvale_KitPlugin)
Q_IMPORT_QML_PLUGIN(Brenvale_AppPlugin)

namespace brenvale {

namespace {
MyApp* g_root = nullptr;
}

QCoro::Task<> main(engine::AppBinding* binding) {
  // 1. The binding: channels, stores and QML can be used from here on.
  kit::Binding::ensureInitialized(binding);
  kit::traceStartup("app: 1 binding ready");
  // 2. The video library.
  platform::VideoLibrary::ensureInitialized();
  kit::traceStartup("app: 2 video library loaded");
  // 3. The cloud platform's default app.
  co_await platform::CoreAppClient::initializeApp(DefaultFirebaseOptions::currentPlatform());
  kit::traceStartup("app: 3 platform app ready");
  // 4. Push notifications, not waited for; their failure never stops start-up.
  kit::startDetached(PushNotificationService::init());
  // 5. and 6. The two stores.
  co_await platform::FileStore::openDefault();
  kit::traceStartup("app: 5 file store open");
  setPrefs(co_await platform::PreferencesStore::getInstance());
  kit::traceStartup("app: 6 preferences open");
  // 7. and 8. The application-wide controllers; the theme's registration reads its flag.
  kit::Registry::instance().put(new ThemeController);
  kit::Registry::instance().put(new MyLocalController);
  // 9. Defaults, written in the background.
  if (!prefs().getBool(QStringLiteral("isDarkMode")))
    kit::startDetached(prefs().setBool(QStringLiteral("isDarkMode"), false));
  if (!prefs().getString(QStringLiteral("lang")))
    kit::startDetached(prefs().setString(QStringLiteral("lang"), QStringLiteral("en")));
  kit::traceStartup("app: 9 controllers and defaults");
  // 10. The root view.
  auto* root = new MyApp(binding);
  root->build();
  g_root = root;
  kit::traceStartup("app: 10 root view made");
}

MyApp* rootView() { return g_root; }

void resetForTesting() {
  delete g_root;
  g_root = nullptr;
  kit::Navigator::instance().resetForTesting();
  kit::Registry::instance().resetForTesting();
  kit::SnackBars::instance().resetForTesting();
  kit::Translations::instance().resetForTesting();
  kit::Binding::resetForTesting();
  platform::CoreAppClient::resetForTesting();
  platform::PushMessaging::instance().resetForTesting();
  platform::VideoLibrary::resetForTesting();
  platform::FileStore::resetForTesting();
  platform::PreferencesStore::resetForTesting();
  setPrefs(nullptr);
}

}  // namespace brenvale
