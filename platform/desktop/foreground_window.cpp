/*
 * Raises and activates the window behind a handle; a handle without a window gives 0.
 */
#include "platform/desktop/foreground_window.h"

#include "platform/window/window_qt.h"

namespace platform {

BOOL SetForegroundWindow(HWND hwnd) {
  Window* window = WindowFromHandle(hwnd);
  if (!window) return 0;
  window->raise();
  window->activateWindow();
  return 1;
}

}  // namespace platform
