/*
 * Shows a menu as a pop-up and turns the user's choice into a return value or a queued WM_COMMAND.
 * An installed hook answers in the person's place, and its id passes the same Choosable check as a
 * click. The hook lives in one function-local static that SetPopupMenuHook swaps.
 */
#include "platform/dialog/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <memory>
#include <utility>

#include "platform/window/gui_app.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

// Touched on the GUI thread only.
PopupMenuHook& Hook() {
  static PopupMenuHook hook;
  return hook;
}

// Whether a person could choose the command in the menu.
bool Choosable(HMENU menu, UINT id) {
  if (id == 0) return false;
  const int state = GetMenuState(menu, id, MF_BYCOMMAND);
  // An id the menu lacks gives -1; grey, disabled, sub-menu and separator items are refused, so a
  // hook cannot choose them either.
  return state != -1 && !(state & (MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR));
}

UINT ShowAndWait(HMENU menu, Window& window, QPoint at) {
  std::unique_ptr<QMenu> shown(MakePopupQMenu(menu, window));
  QPointer<QAction> chosen = shown->exec(at);
  // A dismissed menu gives no action, hence 0.
  return chosen ? chosen->property(kMenuIdProperty).toUInt() : 0;
}

}  // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
  if (!IsGuiThread() || GetMenuItemCount(menu) < 0) return 0;
  Window* window = TopWindowFromHandle(hwnd);
  if (!window) return 0;
  const UINT id = Hook() ? Hook()(menu, POINT{x, y}) : ShowAndWait(menu, *window, QPoint(x, y));
  if (!Choosable(menu, id)) return 0;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  // Only the low 16 bits go into wParam, with notification code 0.
  PostMessage(hwnd, WM_COMMAND, id & 0xFFFF, 0);
  return 1;
}

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook) { return std::exchange(Hook(), std::move(hook)); }

}  // namespace platform
