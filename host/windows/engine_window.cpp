#include "engine_window.h"

#include "plugin_registrant.h"

EngineWindow::EngineWindow(const EngineProject& project) : engine_project(project) {}

EngineWindow::~EngineWindow() {
  // Before the base destroys the native window: the engine stops while its view still exists.
  view_controller.reset();
}

bool EngineWindow::OnWindowCreated() {
  if (!Win32Window::OnWindowCreated()) {
    return false;
  }

  const RECT frame = QueryClientRect();
  view_controller = std::make_unique<EngineViewController>(frame.right - frame.left,
                                                           frame.bottom - frame.top,
                                                           engine_project);
  // A half-made controller stays until the window object goes.
  if (view_controller->engine() == nullptr || view_controller->view() == nullptr) {
    return false;
  }
  RegisterAllPlugins(view_controller->engine());
  EmbedContentWindow(view_controller->view()->GetNativeWindow());

  view_controller->engine()->SetNextFrameCallback([this]() { ShowHostWindow(); });
  // The engine may have drawn its first frame already; this one runs the callback.
  view_controller->ForceRedraw();

  return true;
}

void EngineWindow::OnWindowDestroyed() {
  if (view_controller != nullptr) {
    // Null first: releasing the engine may send messages that come back here.
    std::unique_ptr<EngineViewController> controller = std::move(view_controller);
    view_controller = nullptr;
    controller.reset();
  }
  Win32Window::OnWindowDestroyed();
}

LRESULT EngineWindow::HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                          LPARAM lparam) {
  if (view_controller != nullptr) {
    if (std::optional<LRESULT> result =
            view_controller->HandleTopLevelWindowProc(window, message, wparam, lparam)) {
      return *result;
    }
  }

  switch (message) {
    case WM_FONTCHANGE:
      // A controller whose engine could not be made has nothing to reload.
      if (view_controller != nullptr && view_controller->engine() != nullptr) {
        view_controller->engine()->ReloadSystemFonts();
      }
      break;
  }

  return Win32Window::HandleWindowMessage(window, message, wparam, lparam);
}
