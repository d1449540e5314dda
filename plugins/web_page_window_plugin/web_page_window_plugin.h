// WebPageWindowPlugin: windows that show a web page; the application does not use them.
#pragma once

#include "engine/engine.h"

#if defined(_WIN32)
#  if defined(WEB_PAGE_WINDOW_PLUGIN_BUILDING)
#    define WEB_PAGE_WINDOW_PLUGIN_API __declspec(dllexport)
#  else
#    define WEB_PAGE_WINDOW_PLUGIN_API __declspec(dllimport)
#  endif
#else
#  define WEB_PAGE_WINDOW_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

WEB_PAGE_WINDOW_PLUGIN_API void WebPageWindowPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
