// The engine's messenger functions, found at run time in the process (the engine library that
// loaded this module exports them), so the module links against nothing of the engine.
#pragma once

#include "engine/engine.h"

namespace platform {

struct EngineApi {
  decltype(&EngineMessengerSend) send = nullptr;
  decltype(&EngineMessengerSetHandler) setHandler = nullptr;
  decltype(&EngineMessengerSendResponse) sendResponse = nullptr;
  [[nodiscard]] bool complete() const { return send && setHandler && sendResponse; }
};

// Looked up once; members stay null when the process has no engine.
const EngineApi& engineApi();

}  // namespace platform
