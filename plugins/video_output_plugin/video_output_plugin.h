// VideoOutputPlugin: video output surfaces for libmpv; answers "VideoOutputChannel".
#pragma once

#include "engine/engine.h"

#if defined(_WIN32)
#  if defined(VIDEO_OUTPUT_PLUGIN_BUILDING)
// Exports on the plugin's own Windows build and imports elsewhere, so one header serves both
// sides.
#    define VIDEO_OUTPUT_PLUGIN_API __declspec(dllexport)
#  else
#    define VIDEO_OUTPUT_PLUGIN_API __declspec(dllimport)
#  endif
#else
#  define VIDEO_OUTPUT_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Gives this registrar an empty set of surfaces and answers "VideoOutputChannel".
VIDEO_OUTPUT_PLUGIN_API void VideoOutputPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
