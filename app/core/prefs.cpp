/*
 * Holds the preferences store in a file-local pointer: setPrefs installs it, and prefs() hands it
 * out or ends the process when it is still unset.
 */
#include "prefs.h"

#include <QtGlobal>

namespace {
platform::PreferencesStore* g_prefs = nullptr;
}

platform::PreferencesStore& prefs() {
  // Aborts through qFatal rather than returning a reference to null, so a read before start-up
  // stops at once.
  if (!g_prefs) qFatal("prefs read before start-up set it");
  return *g_prefs;
}

// Passing null clears the pointer, after which any later prefs() call aborts.
void setPrefs(platform::PreferencesStore* store) { g_prefs = store; }
