#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The host's top-level window: a DPI-scaled overlapped window bound to this object, one child
// content window filling the client area, and the user's light or dark title bar. Subclasses
// fill in the created and destroyed hooks and may look at messages before the base handler.
class Win32Window {
 public:
  // Logical pixels (1/96 inch).
  struct Point {
    Point(int32_t x, int32_t y) : x(x), y(y) {}
    int32_t x;
    int32_t y;
  };
  struct Size {
    Size(int32_t width, int32_t height) : width(width), height(height) {}
    int32_t width;
    int32_t height;
  };

  Win32Window();
  virtual ~Win32Window();

  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the native window, hidden, scaled by the DPI of the monitor at `origin`. True when
  // the window exists and the created hook accepted it. An earlier native window of this
  // object is destroyed first.
  bool CreateHostWindow(const std::wstring& title, const Point& origin, const Size& size);

  // Runs the destroyed hook, destroys the native window if it exists and unregisters the
  // window class when no window object is left.
  void DestroyHostWindow();

  // Makes `content` the child window that fills the client area and holds the focus.
  void EmbedContentWindow(HWND content);

  // When true, destroying the native window posts WM_QUIT.
  void SetQuitWhenClosed(bool quit_when_closed);

  // Shows the window; true when it was visible before.
  bool ShowHostWindow();

  RECT QueryClientRect();

  // The native window; null before creation and from WM_DESTROY on.
  HWND GetHandle() const { return window_handle; }

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                          LPARAM lparam);

 protected:
  // The base handler: WM_DESTROY, WM_SIZE, WM_ACTIVATE, WM_DPICHANGED and
  // WM_DWMCOLORIZATIONCOLORCHANGED; everything else gets default processing.
  virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // Runs at the end of CreateHostWindow; its result is CreateHostWindow's.
  virtual bool OnWindowCreated();

  // Runs from every destroy sequence, also when there is nothing left to release.
  virtual void OnWindowDestroyed();

 private:
  bool quit_when_closed = false;
  HWND window_handle = nullptr;
  HWND content_window = nullptr;
};

// Sets the window's title bar to dark or light after the user's "AppsUseLightTheme" setting;
// leaves it alone when the setting cannot be read.
void ApplySystemTheme(HWND window);

// The DWM call that ApplySystemTheme makes; tests point it at a recorder.
using SetWindowAttributeFunction = HRESULT(WINAPI*)(HWND window, DWORD attribute,
                                                    LPCVOID value, DWORD value_size);
extern SetWindowAttributeFunction dwm_set_window_attribute;
