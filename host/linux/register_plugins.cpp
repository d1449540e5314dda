#include "register_plugins.h"

#include "core_app_plugin/core_app_plugin.h"
#include "display_brightness_plugin/display_brightness_plugin.h"
#include "document_database_plugin/document_database_plugin.h"
#include "link_opener_plugin/link_opener_plugin.h"
#include "permissions_plugin/permissions_plugin.h"
#include "video_libraries_plugin/video_libraries_plugin.h"
#include "video_output_plugin/video_output_plugin.h"
#include "web_page_window_plugin/web_page_window_plugin.h"

void RegisterAllPlugins(EngineRef engine) {
  DocumentDatabasePluginRegisterWithRegistrar(
      EngineGetPluginRegistrar(engine, "DocumentDatabasePlugin"));
  WebPageWindowPluginRegisterWithRegistrar(EngineGetPluginRegistrar(engine, "WebPageWindowPlugin"));
  CoreAppPluginRegisterWithRegistrar(EngineGetPluginRegistrar(engine, "CoreAppPlugin"));
  VideoLibrariesPluginRegisterWithRegistrar(
      EngineGetPluginRegistrar(engine, "VideoLibrariesPlugin"));
  VideoOutputPluginRegisterWithRegistrar(EngineGetPluginRegistrar(engine, "VideoOutputPlugin"));
  PermissionsPluginRegisterWithRegistrar(EngineGetPluginRegistrar(engine, "PermissionsPlugin"));
  DisplayBrightnessPluginRegisterWithRegistrar(
      EngineGetPluginRegistrar(engine, "DisplayBrightnessPlugin"));
  LinkOpenerPluginRegisterWithRegistrar(EngineGetPluginRegistrar(engine, "LinkOpenerPlugin"));
}
