// `prefs`: the process-wide preferences store, set once by the entry routine before the root
// view runs and never replaced. Reading it before it is set is a programming error.
#pragma once

#include "stores/preferences_store.h"

platform::PreferencesStore& prefs();
void setPrefs(platform::PreferencesStore* store);
