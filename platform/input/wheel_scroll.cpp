/*
 * Asks the toolkit's style hints for the desktop's wheel lines, first making sure the application
 * exists.
 */
#include "platform/input/wheel_scroll.h"

#include <QGuiApplication>
#include <QStyleHints>

#include "platform/window/gui_app.h"

namespace platform {

std::optional<int> WheelScrollLines() {
  EnsureGuiApp();
  if (!IsGuiThread()) return std::nullopt;
  return QGuiApplication::styleHints()->wheelScrollLines();
}

}  // namespace platform
