// A small X11 client for the runner tests: finds top-level windows by title, reads their
// geometry and map state, and asks them to close the way a window manager does.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

class X11Probe {
public:
  X11Probe();  // connects to $DISPLAY
  ~X11Probe();
  bool connected() const { return m_connection != nullptr; }

  struct Window {
    uint32_t id = 0;
    QRect geometry;  // physical pixels, relative to the root window
    bool viewable = false;
  };
  // The first top-level window with this exact WM_NAME.
  std::optional<Window> find(const QString& title);
  // Sends WM_DELETE_WINDOW, as a window manager's close button does.
  void requestClose(uint32_t window);

private:
  uint32_t atom(const char* name);
  xcb_connection_t* m_connection = nullptr;
  uint32_t m_root = 0;
};
