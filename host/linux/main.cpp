// The Linux runner: the host's start-up as far as Linux has it. One window titled
// "brenvaleschool", hidden until the engine has drawn a frame, the eight plugins, the event loop
// until the window is closed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine_project.h"
#include "register_plugins.h"

namespace {

constexpr int kLogicalX = 10;
constexpr int kLogicalY = 10;
constexpr int kLogicalWidth = 1280;
constexpr int kLogicalHeight = 720;

int scale(int logical, unsigned int dpi) {
  return static_cast<int>((static_cast<long long>(logical) * dpi + 48) / 96);
}

bool flagSet(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

// The start-up benchmark reads this line; only printed when asked for.
void reportFirstFrame() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(stderr, "brenvaleschool: first frame at %lld us\n",
               static_cast<long long>(
                   std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
  std::fflush(stderr);
}

void showHostWindow(void* view) {
  if (flagSet("BRENVALE_BENCH_FIRST_FRAME")) {
    reportFirstFrame();
    if (flagSet("BRENVALE_BENCH_EXIT_AFTER_FIRST_FRAME")) std::_Exit(0);
  }
  EngineViewShow(static_cast<EngineViewRef>(view));
}

}  // namespace

int main(int argc, char** argv) {
  EngineProject project("data");
  project.setArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  const EngineProjectDesc desc = project.desc();

  const unsigned int dpi = EngineGetDpiForMonitor(nullptr);
  EngineViewControllerRef controller =
      EngineViewControllerCreate(scale(kLogicalWidth, dpi), scale(kLogicalHeight, dpi), &desc);
  EngineRef engine = EngineViewControllerGetEngine(controller);
  EngineViewRef view = EngineViewControllerGetView(controller);
  if (!engine || !view) {
    EngineViewControllerDestroy(controller);
    return 1;
  }
  EngineViewSetTopLevel(view, "brenvaleschool", kLogicalX, kLogicalY);
  RegisterAllPlugins(engine);
  // Shown once, after the engine has drawn a frame that follows this point.
  EngineSetNextFrameCallback(engine, &showHostWindow, view);
  EngineViewControllerForceRedraw(controller);

  EngineRunEventLoop();
  EngineViewControllerDestroy(controller);
  return 0;
}
