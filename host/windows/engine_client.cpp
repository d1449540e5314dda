/*
 * Implements the host's wrappers over the engine's C interface. The controller converts the
 * project's paths to UTF-8, builds a descriptor and creates the engine and view, wrapping each
 * only when it was made. Engine routes its one-shot next-frame callback through a static
 * trampoline that gets the wrapper as user data, and its destructor clears that registration. The
 * controller's destructor drops both wrappers before it destroys the native controller.
 */
#include "engine_client.h"

#include <vector>

#include "utils.h"

Engine::~Engine() {
  // The controller may outlive this wrapper by a moment; it must not call back into it.
  EngineSetNextFrameCallback(engine_, nullptr, nullptr);
}

void Engine::SetNextFrameCallback(std::function<void()> callback) {
  next_frame_callback_ = std::move(callback);
  // Registered on every call with this as the user data, which is how OnNextFrame finds the
  // wrapper again.
  EngineSetNextFrameCallback(engine_, &Engine::OnNextFrame, this);
}

void Engine::OnNextFrame(void* user_data) {
  auto* that = static_cast<Engine*>(user_data);
  // Taken out first: the callback may set the next one.
  std::function<void()> callback = std::move(that->next_frame_callback_);
  // A moved-from std::function is valid but unspecified, so it is cleared explicitly.
  that->next_frame_callback_ = nullptr;
  if (callback) {
    callback();
  }
}

void Engine::ReloadSystemFonts() {
  EngineReloadSystemFonts(engine_);
}

EnginePluginRegistrarRef Engine::GetRegistrarForPlugin(const std::string& plugin_name) {
  return EngineGetPluginRegistrar(engine_, plugin_name.c_str());
}

EngineViewController::EngineViewController(int width, int height,
                                           const EngineProject& project) {
  // The engine takes UTF-8 paths.
  const std::string asset_folder = Utf16ToUtf8OrEmpty(project.asset_folder.c_str());
  const std::string icu_data_file = Utf16ToUtf8OrEmpty(project.icu_data_file.c_str());
  const std::string module_file = Utf16ToUtf8OrEmpty(project.module_file.c_str());
  // These pointers borrow the project's strings, so they stay valid only while the project lives.
  std::vector<const char*> arguments;
  arguments.reserve(project.entry_arguments.size());
  for (const std::string& argument : project.entry_arguments) {
    arguments.push_back(argument.c_str());
  }

  EngineProjectDesc desc{};
  desc.asset_folder = asset_folder.c_str();
  desc.icu_data_file = icu_data_file.c_str();
  desc.module_file = module_file.c_str();
  desc.entry_routine = project.entry_routine.c_str();
  // With no arguments the engine gets a null array and a zero count.
  desc.entry_arguments = arguments.empty() ? nullptr : arguments.data();
  desc.entry_argument_count = arguments.size();

  controller_ = EngineViewControllerCreate(width, height, &desc);
  if (EngineRef engine = EngineViewControllerGetEngine(controller_)) {
    engine_ = std::make_unique<Engine>(engine);
  }
  if (EngineViewRef view = EngineViewControllerGetView(controller_)) {
    view_ = std::make_unique<EngineView>(view);
  }
}

EngineViewController::~EngineViewController() {
  // The wrappers go first, so the Engine destructor still clears its callback on a live engine.
  engine_.reset();
  view_.reset();
  EngineViewControllerDestroy(controller_);
}

void EngineViewController::ForceRedraw() {
  EngineViewControllerForceRedraw(controller_);
}

std::optional<LRESULT> EngineViewController::HandleTopLevelWindowProc(HWND window, UINT message,
                                                                      WPARAM wparam,
                                                                      LPARAM lparam) {
  intptr_t result = 0;
  // A true return means the view handled the message, and result then holds its answer.
  if (EngineViewControllerHandleTopLevelWindowProc(controller_, window, message,
                                                   static_cast<uintptr_t>(wparam),
                                                   static_cast<intptr_t>(lparam), &result)) {
    return static_cast<LRESULT>(result);
  }
  return std::nullopt;
}
