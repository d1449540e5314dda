// CoreAppPlugin: the host side of the cloud platform core; answers "CoreAppChannel".
#pragma once

#include "engine/engine.h"

#if defined(_WIN32)
// Linked into the host program, which exports the entry.
#  define CORE_APP_PLUGIN_API __declspec(dllexport)
#else
#  define CORE_APP_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

CORE_APP_PLUGIN_API void CoreAppPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
