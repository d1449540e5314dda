#pragma once

#include "engine_client.h"

// Registers the eight native plugins with the engine, in their fixed order.
void RegisterAllPlugins(Engine* registry);
