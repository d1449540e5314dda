#include "web_page_window_plugin/web_page_window_plugin.h"

namespace {
// The application opens no web page windows, so no channel is opened; the registrar is kept.
EnginePluginRegistrarRef g_registrar = nullptr;
}  // namespace

extern "C" void WebPageWindowPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar) {
  g_registrar = registrar;
}
