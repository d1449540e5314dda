// The symbol the engine runs: "engine_entry_main".
#include "engine/app_binding.h"
#include "kit/async.h"
#include "main.h"
#include "video/video_library.h"

namespace {
// Loading libmpv maps a few hundred libraries: begun on a worker as soon as the engine loads
// this module (its window is made by then), so that start-up's video step only waits for a
// load under way. The dynamic loader lets one thread load at a time: the worker gains only
// while the UI thread does work that loads no library.
[[maybe_unused]] const bool g_videoLoadBegun = (platform::VideoLibrary::startLoading(), true);
}  // namespace

extern "C" ENGINE_MODULE_EXPORT void engine_entry_main(engine::AppBinding* binding, int, const char* const*) {
  // Run once per process; the command-line arguments are not used.
  static bool started = false;
  if (started) return;
  started = true;
  kit::startDetached(brenvale::main(binding));
}
