// PermissionsPlugin: the notification permission; answers "PermissionsChannel".
#pragma once

#include "engine/engine.h"

#if defined(_WIN32)
#  if defined(PERMISSIONS_PLUGIN_BUILDING)
// Only the plugin's own Windows build defines PERMISSIONS_PLUGIN_BUILDING and so exports the
// entry; other includers import it.
#    define PERMISSIONS_PLUGIN_API __declspec(dllexport)
#  else
#    define PERMISSIONS_PLUGIN_API __declspec(dllimport)
#  endif
#else
#  define PERMISSIONS_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Installs the handler for "PermissionsChannel" on the registrar's messenger.
PERMISSIONS_PLUGIN_API void PermissionsPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
