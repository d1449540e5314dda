/*
 * Connects to the X server given by DISPLAY and looks up a top-level window by its exact title
 * among the root window's children, reporting its id, geometry and whether it is viewable.
 * requestClose() sends that window a WM_DELETE_WINDOW client message. On a failed connection the
 * constructor stores nothing, and find() and requestClose() return early when m_connection is
 * null.
 */
#include "x11_probe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

X11Probe::X11Probe() {
  int screenNumber = 0;
  // A null display name uses DISPLAY; screenNumber receives the default screen.
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  // xcb_connect returns a connection object even on failure, so it must still be disconnected.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return;
  }
  m_connection = connection;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Steps the roots iterator to the default screen to get its root window.
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
  m_root = it.data->root;
}

X11Probe::~X11Probe() {
  if (m_connection) xcb_disconnect(m_connection);
}

// Interns the atom, creating it if missing; returns 0 when no reply arrives.
uint32_t X11Probe::atom(const char* name) {
  auto* reply = xcb_intern_atom_reply(
      m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
  const uint32_t result = reply ? reply->atom : 0;
  std::free(reply);
  return result;
}

std::optional<X11Probe::Window> X11Probe::find(const QString& title) {
  if (!m_connection) return std::nullopt;
  auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
  if (!tree) return std::nullopt;
  std::optional<Window> found;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  const std::string wanted = title.toStdString();
  for (int i = 0; i < count && !found; ++i) {
    // Reads up to 1024 32-bit units of WM_NAME, of any type.
    auto* name = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    if (name) {
      const std::string text(static_cast<const char*>(xcb_get_property_value(name)),
                             size_t(xcb_get_property_value_length(name)));
      // Exact match only; the first matching child ends the loop.
      if (text == wanted) {
        Window window;
        window.id = children[i];
        auto* geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]), nullptr);
        if (geometry) window.geometry = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        std::free(geometry);
        auto* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
        // Viewable only when the window and all its ancestors are mapped; no reply counts as not
        // viewable.
        window.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        found = window;
      }
      std::free(name);
    }
  }
  std::free(tree);
  return found;
}

void X11Probe::requestClose(uint32_t window) {
  if (!m_connection) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom("WM_PROTOCOLS");
  event.data.data32[0] = atom("WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // Sent with an empty event mask, so it goes to the client that created the window, and it is
  // flushed immediately.
  xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  xcb_flush(m_connection);
}
