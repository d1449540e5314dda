#pragma once

#include "engine/engine.h"

// Registers the eight native plugins with the engine, in their fixed order.
void RegisterAllPlugins(EngineRef engine);
