// LinkOpenerPlugin: opens http, https and mailto links with the system; answers "LinkOpenerChannel".
#pragma once

#include "engine/engine.h"

#if defined(_WIN32)
#  if defined(LINK_OPENER_PLUGIN_BUILDING)
#    define LINK_OPENER_PLUGIN_API __declspec(dllexport)
#  else
#    define LINK_OPENER_PLUGIN_API __declspec(dllimport)
#  endif
#else
#  define LINK_OPENER_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

LINK_OPENER_PLUGIN_API void LinkOpenerPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
