// VideoLibrariesPlugin: supplies libmpv to the application; no channel.
#pragma once

#include "engine/engine.h"

#if defined(_WIN32)
#  if defined(VIDEO_LIBRARIES_PLUGIN_BUILDING)
// Defined by the plugin's own Windows build so that the entry is exported; other includers import
// it through the branch below.
#    define VIDEO_LIBRARIES_PLUGIN_API __declspec(dllexport)
#  else
#    define VIDEO_LIBRARIES_PLUGIN_API __declspec(dllimport)
#  endif
#else
#  define VIDEO_LIBRARIES_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Only stores the registrar and opens no channel.
VIDEO_LIBRARIES_PLUGIN_API void VideoLibrariesPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
