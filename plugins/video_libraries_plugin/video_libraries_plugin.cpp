#include "video_libraries_plugin/video_libraries_plugin.h"

namespace {
// On Windows this plugin ships the libmpv DLL beside the program; on Linux libmpv is the
// system's. Either way the application opens it by file name, so there is no channel.
EnginePluginRegistrarRef g_registrar = nullptr;
}  // namespace

extern "C" void VideoLibrariesPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar) {
  g_registrar = registrar;
}
