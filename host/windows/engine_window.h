#pragma once

#include <windows.h>

#include <memory>

#include "engine_client.h"
#include "engine_project.h"
#include "win32_window.h"

// The host window that carries the engine's view: it makes the view controller for its client
// area, registers the plugins, embeds the view and shows itself after the engine's next frame.
class EngineWindow : public Win32Window {
 public:
  explicit EngineWindow(const EngineProject& project);
  ~EngineWindow() override;

 protected:
  LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  bool OnWindowCreated() override;
  void OnWindowDestroyed() override;

 private:
  EngineProject engine_project;
  std::unique_ptr<EngineViewController> view_controller;
};
