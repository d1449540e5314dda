#include "plugin_registrant.h"

#include "core_app_plugin/core_app_plugin.h"
#include "display_brightness_plugin/display_brightness_plugin.h"
#include "document_database_plugin/document_database_plugin.h"
#include "link_opener_plugin/link_opener_plugin.h"
#include "permissions_plugin/permissions_plugin.h"
#include "video_libraries_plugin/video_libraries_plugin.h"
#include "video_output_plugin/video_output_plugin.h"
#include "web_page_window_plugin/web_page_window_plugin.h"

void RegisterAllPlugins(Engine* registry) {
  DocumentDatabasePluginRegisterWithRegistrar(
      registry->GetRegistrarForPlugin("DocumentDatabasePlugin"));
  WebPageWindowPluginRegisterWithRegistrar(registry->GetRegistrarForPlugin("WebPageWindowPlugin"));
  CoreAppPluginRegisterWithRegistrar(registry->GetRegistrarForPlugin("CoreAppPlugin"));
  VideoLibrariesPluginRegisterWithRegistrar(
      registry->GetRegistrarForPlugin("VideoLibrariesPlugin"));
  VideoOutputPluginRegisterWithRegistrar(registry->GetRegistrarForPlugin("VideoOutputPlugin"));
  PermissionsPluginRegisterWithRegistrar(registry->GetRegistrarForPlugin("PermissionsPlugin"));
  DisplayBrightnessPluginRegisterWithRegistrar(
      registry->GetRegistrarForPlugin("DisplayBrightnessPlugin"));
  LinkOpenerPluginRegisterWithRegistrar(registry->GetRegistrarForPlugin("LinkOpenerPlugin"));
}
