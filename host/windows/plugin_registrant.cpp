/*
 * Hands each plugin in the list macro the registrar that the engine returns for the plugin's name.
 */
#include "plugin_registrant.h"

#include "brenvale_plugin_list.h"

void RegisterAllPlugins(Engine* registry) {
#define BRENVALE_REGISTER(name) name##RegisterWithRegistrar(registry->GetRegistrarForPlugin(#name));
  BRENVALE_FOR_EACH_PLUGIN(BRENVALE_REGISTER)
#undef BRENVALE_REGISTER
}
