/*
 * Runs a function at once on the GUI thread or posts it there from another thread; without an
 * application or a function it refuses.
 */
#include "platform/window/gui_call.h"

#include <QCoreApplication>

#include "platform/window/gui_app.h"
#include "platform/window/window_qt.h"

namespace platform {

bool CallOnGuiThread(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !fn) return false;
  if (IsGuiThread()) {
    fn();
    return true;
  }
  return PostCallToGuiThread(std::move(fn));
}

}  // namespace platform
