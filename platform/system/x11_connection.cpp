/*
 * Reaches the toolkit's X11 connection through Qt's native interface, and reads the root window
 * from the server's setup data.
 */
#include "platform/system/x11_connection.h"

#include <QGuiApplication>

namespace platform::x11 {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  // Only the first screen in the setup's list is read.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace platform::x11
