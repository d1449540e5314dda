/*
 * Looks the three messenger functions up by name among the symbols already loaded in the process,
 * once, on the first call; a name that is not found leaves its pointer null.
 */
#include "engine_api.h"

#include <dlfcn.h>

namespace platform {

const EngineApi& engineApi() {
  static const EngineApi api = [] {
    EngineApi a;
    a.send = reinterpret_cast<decltype(a.send)>(dlsym(RTLD_DEFAULT, "EngineMessengerSend"));
    a.setHandler = reinterpret_cast<decltype(a.setHandler)>(dlsym(RTLD_DEFAULT, "EngineMessengerSetHandler"));
    a.sendResponse = reinterpret_cast<decltype(a.sendResponse)>(dlsym(RTLD_DEFAULT, "EngineMessengerSendResponse"));
    return a;
  }();
  return api;
}

}  // namespace platform
