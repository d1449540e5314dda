/*
 * Creates the host's top-level window and routes its messages. A lazily registered class sends
 * every message to a static procedure, which binds the object during WM_NCCREATE and then forwards
 * each later message to the virtual handler. CreateHostWindow scales the logical origin and size
 * by the DPI of the monitor nearest the origin, applies the user's title-bar theme and ends with
 * the created hook. A count of live objects, kept by the constructor and destructor, decides when
 * a destroy sequence unregisters the class.
 */
#include "win32_window.h"

#include <dwmapi.h>

#include <engine/engine.h>

#include "resource.h"

namespace {

constexpr const wchar_t kWindowClassName[] = L"SCHOOL_HOST_WINDOW";

constexpr const wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kAppsUseLightThemeValue[] = L"AppsUseLightTheme";

// Older SDK headers lack it.
constexpr DWORD kDwmUseImmersiveDarkMode = 20;

// Number of Win32Window objects alive.
int32_t open_window_count = 0;

using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND window);

// Truncates toward zero: at factor 1.5 (144 DPI) a width of 1280 becomes 1920, and an origin of 7
// becomes 10 (10.5 cut down).
int Scale(int32_t value, double scale_factor) {
  return static_cast<int>(value * scale_factor);
}

// Lets the title bar and frame follow the monitor's DPI on systems that have the call.
void EnableFullDpiSupportIfAvailable(HWND window) {
  // Looked up at run time, so a User32 without this export still runs the program; the pointer is
  // used only before FreeLibrary.
  HMODULE user32 = ::LoadLibraryA("User32.dll");
  if (user32 == nullptr) {
    return;
  }
  auto enable_non_client_dpi_scaling = reinterpret_cast<EnableNonClientDpiScalingFunction>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable_non_client_dpi_scaling != nullptr) {
    enable_non_client_dpi_scaling(window);
  }
  ::FreeLibrary(user32);
}

// Registers the window class on first use and unregisters it when asked. Never freed.
class WindowClassRegistrar {
 public:
  static WindowClassRegistrar* GetInstance() {
    static WindowClassRegistrar* instance = new WindowClassRegistrar();
    return instance;
  }

  const wchar_t* GetWindowClass() {
    // The flag records an attempt, not a success: a failed RegisterClassW still sets it, and only
    // UnregisterWindowClass clears it for a fresh registration.
    if (!window_class_registered) {
      WNDCLASSW window_class{};
      window_class.style = CS_HREDRAW | CS_VREDRAW;
      window_class.lpfnWndProc = Win32Window::WindowProcedure;
      window_class.cbClsExtra = 0;
      window_class.cbWndExtra = 0;
      window_class.hInstance = ::GetModuleHandleW(nullptr);
      window_class.hIcon = ::LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
      window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      // With no brush the default erase paints nothing; the embedded content window covers the
      // client area.
      window_class.hbrBackground = nullptr;
      window_class.lpszMenuName = nullptr;
      window_class.lpszClassName = kWindowClassName;
      // A failure shows as CreateWindowExW failing.
      ::RegisterClassW(&window_class);
      window_class_registered = true;
    }
    return kWindowClassName;
  }

  void UnregisterWindowClass() {
    ::UnregisterClassW(kWindowClassName, nullptr);
    window_class_registered = false;
  }

 private:
  WindowClassRegistrar() = default;

  bool window_class_registered = false;
};

}  // namespace

SetWindowAttributeFunction dwm_set_window_attribute = ::DwmSetWindowAttribute;

Win32Window::Win32Window() {
  ++open_window_count;
}

// Decrements first, so the last object's destroy sequence sees zero and unregisters the class;
// only the base hook runs here, because the subclass part is already gone.
Win32Window::~Win32Window() {
  --open_window_count;
  DestroyHostWindow();
}

bool Win32Window::CreateHostWindow(const std::wstring& title, const Point& origin,
                                   const Size& size) {
  DestroyHostWindow();

  const wchar_t* window_class = WindowClassRegistrar::GetInstance()->GetWindowClass();

  const POINT target_point = {static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
  HMONITOR monitor = ::MonitorFromPoint(target_point, MONITOR_DEFAULTTONEAREST);
  // The monitor nearest the logical origin supplies the DPI: 120 gives a factor of 1.25, so 1280 ×
  // 720 becomes 1600 × 900.
  const unsigned int dpi = EngineGetDpiForMonitor(monitor);
  const double scale_factor = dpi / 96.0;

  // Without WS_VISIBLE the window stays hidden until ShowHostWindow; `this` travels as
  // lpCreateParams to WM_NCCREATE.
  HWND window = ::CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW,
                                  Scale(origin.x, scale_factor), Scale(origin.y, scale_factor),
                                  Scale(size.width, scale_factor),
                                  Scale(size.height, scale_factor), nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), this);
  if (window == nullptr) {
    return false;
  }

  ApplySystemTheme(window);

  return OnWindowCreated();
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  // After binding, WM_NCCREATE still reaches DefWindowProcW, whose nonzero result lets creation go
  // on.
  if (message == WM_NCCREATE) {
    auto* create_struct = reinterpret_cast<CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(create_struct->lpCreateParams));
    // The non-client scaling call takes effect only while WM_NCCREATE is being handled.
    EnableFullDpiSupportIfAvailable(window);
    // A window of this class made without an object (not by CreateHostWindow) stays unbound
    // and gets default processing.
    if (auto* that = static_cast<Win32Window*>(create_struct->lpCreateParams)) {
      // Set here, before CreateWindowExW returns, so that WM_CREATE and the first WM_SIZE already
      // find the handle.
      that->window_handle = window;
    }
  } else if (auto* that = reinterpret_cast<Win32Window*>(
                 ::GetWindowLongPtrW(window, GWLP_USERDATA))) {
    return that->HandleWindowMessage(window, message, wparam, lparam);
  }
  // Messages before WM_NCCREATE (WM_GETMINMAXINFO) have no object yet.
  return ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                         LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // Cleared before the nested destroy sequence, so that sequence does not call DestroyWindow
      // on the window that is already being destroyed.
      window_handle = nullptr;
      DestroyHostWindow();
      if (quit_when_closed) {
        ::PostQuitMessage(0);
      }
      return 0;

    case WM_DPICHANGED: {
      // The system's suggested rectangle keeps the window's logical size on a monitor of another
      // DPI; the WM_SIZE it causes resizes the content.
      auto* suggested = reinterpret_cast<RECT*>(lparam);
      ::SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }

    case WM_SIZE: {
      if (content_window != nullptr) {
        const RECT frame = QueryClientRect();
        ::MoveWindow(content_window, frame.left, frame.top, frame.right - frame.left,
                     frame.bottom - frame.top, TRUE);
      }
      return 0;
    }

    case WM_ACTIVATE:
      if (content_window != nullptr) {
        ::SetFocus(content_window);
      }
      return 0;

    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ApplySystemTheme(window);
      return 0;
  }

  return ::DefWindowProcW(window, message, wparam, lparam);
}

// The hook runs before the native window goes, so a subclass can release what it attached to that
// window.
void Win32Window::DestroyHostWindow() {
  OnWindowDestroyed();

  if (window_handle != nullptr) {
    // Delivers WM_DESTROY at once, which runs this sequence again without a handle.
    ::DestroyWindow(window_handle);
    window_handle = nullptr;
  }
  // With two objects alive, closing one window keeps the class registered; the class is
  // unregistered only after the last destructor has decremented the count.
  if (open_window_count == 0) {
    WindowClassRegistrar::GetInstance()->UnregisterWindowClass();
  }
}

RECT Win32Window::QueryClientRect() {
  RECT frame{};
  ::GetClientRect(window_handle, &frame);
  return frame;
}

void Win32Window::EmbedContentWindow(HWND content) {
  content_window = content;
  ::SetParent(content, window_handle);
  const RECT frame = QueryClientRect();
  ::MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               TRUE);
  ::SetFocus(content_window);
}

void Win32Window::SetQuitWhenClosed(bool quit_when_closed) {
  this->quit_when_closed = quit_when_closed;
}

bool Win32Window::ShowHostWindow() {
  return ::ShowWindow(window_handle, SW_SHOWNORMAL) != 0;
}

bool Win32Window::OnWindowCreated() {
  return true;
}

void Win32Window::OnWindowDestroyed() {}

void ApplySystemTheme(HWND window) {
  DWORD light_mode = 0;
  DWORD light_mode_size = sizeof(light_mode);
  const LSTATUS result =
      ::RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightThemeValue,
                     RRF_RT_REG_DWORD, nullptr, &light_mode, &light_mode_size);
  if (result == ERROR_SUCCESS) {
    // Set both ways, so that a switch back to light takes effect too.
    BOOL enable_dark_mode = light_mode == 0;
    // Its HRESULT is ignored; a setting of 0 sends TRUE (dark), and any other value sends FALSE.
    dwm_set_window_attribute(window, kDwmUseImmersiveDarkMode, &enable_dark_mode,
                             sizeof(enable_dark_mode));
  }
}
