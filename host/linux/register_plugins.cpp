/*
 * Registers each listed plugin with the registrar the engine keeps under its own name, in list
 * order.
 */
#include "register_plugins.h"

#include "brenvale_plugin_list.h"

void RegisterAllPlugins(EngineRef engine) {
#define BRENVALE_REGISTER(name) name##RegisterWithRegistrar(EngineGetPluginRegistrar(engine, #name));
  BRENVALE_FOR_EACH_PLUGIN(BRENVALE_REGISTER)
#undef BRENVALE_REGISTER
}
