#include "main.h"

#include <QQmlEngine>
#include <utility>
#include <QtQml/qqmlextensionplugin.h>

#include "app_scope.h"
#include "core/local/local_controller.h"
#include "core/prefs.h"
#include "core/services/notification_service.h"
#include "core/utils/theme_service.h"
#include "firebase_options.h"
#include "kit/async.h"
#include "kit/binding.h"
#include "kit/registry.h"
#include "kit/startup_trace.h"
#include "messaging/core_app.h"
#include "my_app.h"
#include "stores/file_store.h"
#include "stores/preferences_store.h"
#include "video/video_library.h"

Q_IMPORT_QML_PLUGIN(Brenvale_KitPlugin)
Q_IMPORT_QML_PLUGIN(Brenvale_AppPlugin)

namespace brenvale {

namespace {
AppScope* g_scope = nullptr;
// Counts the runs: a start-up step that resumes after its run ended must not touch the next.
quint64 g_run = 0;
}

QCoro::Task<> main(engine::AppBinding* binding) {
  // The run's owner, first: whatever the steps below set up goes with it.
  shutDown();
  g_scope = new AppScope;
  const quint64 run = g_run;
  const auto ended = [run] { return run != g_run; };
  QObject::connect(binding->qmlEngine(), &QObject::destroyed, [ended] {
    if (!ended()) shutDown();
  });
  // 1. The binding: channels, stores and QML can be used from here on.
  kit::Binding::ensureInitialized(binding);
  kit::traceStartup("app: 1 binding ready");
  // 2. The video library: its load (a few hundred libraries) runs on a worker while this thread
  // goes on drawing the window's first frames.
  platform::VideoLibrary::startLoading();
  co_await platform::VideoLibrary::initialize();
  kit::traceStartup("app: 2 video library loaded");
  if (ended()) co_return;
  // 3. The cloud platform's default app.
  co_await platform::CoreAppClient::initializeApp(DefaultFirebaseOptions::currentPlatform());
  kit::traceStartup("app: 3 platform app ready");
  if (ended()) co_return;
  // 4. Push notifications, not waited for; their failure never stops start-up.
  kit::startDetached(PushNotificationService::init());
  // 5. and 6. The two stores.
  co_await platform::FileStore::openDefault();
  kit::traceStartup("app: 5 file store open");
  if (ended()) co_return;
  platform::PreferencesStore* store = co_await platform::PreferencesStore::getInstance();
  if (ended()) co_return;
  setPrefs(store);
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
  auto root = std::make_unique<MyApp>(binding);
  root->build();
  g_scope->root = std::move(root);
  kit::traceStartup("app: 10 root view made");
}

MyApp* rootView() { return g_scope ? g_scope->root.get() : nullptr; }

void shutDown() {
  // Taken first: a teardown step that ends up here again finds nothing to end.
  if (!g_scope) return;
  ++g_run;
  delete std::exchange(g_scope, nullptr);
}

}  // namespace brenvale
