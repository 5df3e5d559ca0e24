#include "platform/dialog/dialog_embed.h"

#include "platform/dialog/dialog_qt.h"
#include "platform/window/gui_app.h"
#include "platform/window/window_qt.h"

namespace platform {

bool EmbedDialog(HWND dialog, HWND parent) {
  if (!IsGuiThread()) return false;
  DialogWindow* child = DialogFromHandle(dialog);
  Window* owner = WindowFromHandle(parent);
  if (!child || !owner || static_cast<Window*>(child) == owner) return false;
  const bool visible = child->isVisible();
  child->setParent(owner->canvas(), Qt::Widget);
  // A child's size is its parent's to give, wider or narrower than the controls need: the fixed
  // size a dialog keeps as a window of its own would hold it at its controls' width.
  child->setMinimumSize(0, 0);
  child->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (visible) child->show();
  return true;
}

}  // namespace platform
