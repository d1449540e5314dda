// The engine's messenger functions, as the engine handed them to the module with its binding:
// the module links against nothing of the engine.
#pragma once

#include "engine/app_binding.h"

namespace platform {

using EngineApi = engine::MessengerFunctions;

// The functions of the messenger last given to setMessenger; all null before that.
const EngineApi& engineApi();

}  // namespace platform
