#include "app_scope.h"

#include "core/prefs.h"
#include "kit/binding.h"
#include "kit/navigator.h"
#include "kit/registry.h"
#include "kit/snack_bars.h"
#include "kit/translations.h"
#include "messaging/core_app.h"
#include "messaging/push_messaging.h"
#include "my_app.h"
#include "stores/file_store.h"
#include "stores/preferences_store.h"
#include "video/video_library.h"

namespace brenvale {

// The reverse of start-up; each step is undone whether or not start-up reached it.
AppScope::~AppScope() {
  // The root view and the shell it installed: routes, snack bars, translations.
  root.reset();
  kit::Navigator::instance().resetForTesting();
  kit::SnackBars::instance().resetForTesting();
  kit::Translations::instance().resetForTesting();
  // The controllers, the application-wide ones and those of routes still shown.
  kit::Registry::instance().resetForTesting();
  // The two stores: pending writes reach the disk first.
  setPrefs(nullptr);
  platform::PreferencesStore::resetForTesting();
  platform::FileStore::resetForTesting();
  // Push notifications and the cloud platform's apps.
  platform::PushMessaging::instance().resetForTesting();
  platform::CoreAppClient::resetForTesting();
  // The video library and the binding.
  platform::VideoLibrary::resetForTesting();
  kit::Binding::resetForTesting();
}

}  // namespace brenvale
