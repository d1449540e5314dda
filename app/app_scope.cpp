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
  kit::Navigator::instance().reset();
  kit::SnackBars::instance().reset();
  kit::Translations::instance().reset();
  // The controllers, the application-wide ones and those of routes still shown.
  kit::Registry::instance().reset();
  // The two stores: pending writes reach the disk first.
  setPrefs(nullptr);
  platform::PreferencesStore::reset();
  platform::FileStore::reset();
  // Push notifications and the cloud platform's apps.
  platform::PushMessaging::instance().reset();
  platform::CoreAppClient::reset();
  // The video library and the binding.
  platform::VideoLibrary::reset();
  kit::Binding::reset();
}

}  // namespace brenvale
