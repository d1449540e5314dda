#pragma once

// C++ client classes over the engine's C interface, as the host uses them.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <engine/engine.h>

#include "engine_project.h"

class EngineView {
 public:
  explicit EngineView(EngineViewRef view) : view_(view) {}

  HWND GetNativeWindow() const {
    return reinterpret_cast<HWND>(EngineViewGetNativeWindow(view_));
  }

 private:
  EngineViewRef view_;
};

class Engine {
 public:
  explicit Engine(EngineRef engine) : engine_(engine) {}
  ~Engine();

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One-shot: runs once after the engine's next frame; replaces the callback set before.
  void SetNextFrameCallback(std::function<void()> callback);

  void ReloadSystemFonts();

  // The registrar the engine keeps for a plugin registration name.
  EnginePluginRegistrarRef GetRegistrarForPlugin(const std::string& plugin_name);

 private:
  static void OnNextFrame(void* user_data);

  EngineRef engine_;
  std::function<void()> next_frame_callback_;
};

// Owns the engine and its view; releasing it destroys both and stops the application.
class EngineViewController {
 public:
  // Creates the engine from `project` and a view of width x height physical pixels. Afterwards
  // engine() or view() is null when that part could not be made.
  EngineViewController(int width, int height, const EngineProject& project);
  ~EngineViewController();

  EngineViewController(const EngineViewController&) = delete;
  EngineViewController& operator=(const EngineViewController&) = delete;

  Engine* engine() const { return engine_.get(); }
  EngineView* view() const { return view_.get(); }

  void ForceRedraw();

  // Offers a top-level window message to the view first; its result when the view handled it.
  std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam);

 private:
  EngineViewControllerRef controller_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<EngineView> view_;
};
