// The symbol the engine runs: "engine_entry_main".
#include "engine/app_binding.h"
#include "kit/async.h"
#include "main.h"

extern "C" ENGINE_MODULE_EXPORT void engine_entry_main(engine::AppBinding* binding, int, const char* const*) {
  // Run once per process; the command-line arguments are not used.
  static bool started = false;
  if (started) return;
  started = true;
  kit::startDetached(brenvale::main(binding));
}
