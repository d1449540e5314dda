// DisplayBrightnessPlugin: the screen brightness; answers "DisplayBrightnessChannel".
#pragma once

#include "engine/engine.h"

#if defined(_WIN32)
#  if defined(DISPLAY_BRIGHTNESS_PLUGIN_BUILDING)
// Only the plugin's own Windows build exports the entry; every other includer imports it through
// the branch below.
#    define DISPLAY_BRIGHTNESS_PLUGIN_API __declspec(dllexport)
#  else
#    define DISPLAY_BRIGHTNESS_PLUGIN_API __declspec(dllimport)
#  endif
#else
#  define DISPLAY_BRIGHTNESS_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Called with an engine's registrar; it sets the handler for "DisplayBrightnessChannel".
DISPLAY_BRIGHTNESS_PLUGIN_API void DisplayBrightnessPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
