#include "platform/window/modal_watch.h"

#include <utility>

#include "platform/window/gui_app.h"

namespace platform {
namespace {

// Touched on the GUI thread only.
ModalWatch& Watch() {
  static ModalWatch watch;
  return watch;
}

}  // namespace

ModalWatch SetModalWatch(ModalWatch watch) { return std::exchange(Watch(), std::move(watch)); }

void BeforeModalWait() {
  if (!IsGuiThread()) return;
  // A copy: the watch may replace itself.
  if (const ModalWatch watch = Watch()) watch();
}

}  // namespace platform
