/*
 * Answers questions about how windows of this layer relate to each other by looking a handle up
 * first as a top-level Window and then as a ChildWindow. It also uses the toolkit's widget parents
 * and screen positions. MapWindowPoints and its ClientWidget helper work through the widget that
 * shows each handle's client area.
 */
#include "platform/window/window_tree.h"

#include "platform/window/window_qt.h"

namespace platform {
namespace {

// The widget that shows a handle's client area, or null.
QWidget* ClientWidget(HWND hwnd) {
  if (Window* window = WindowFromHandle(hwnd)) return window->canvas();
  // A child whose widget is gone has no client widget, so MapWindowPoints returns 0 for it.
  if (ChildWindow* child = ChildFromHandle(hwnd)) return child->widget() ? child->clientWidget() : nullptr;
  return nullptr;
}

}  // namespace

HWND GetParent(HWND hwnd) {
  if (Window* window = WindowFromHandle(hwnd)) return window->embeddingWindow();
  // A child's parent is held by reference, so a child handle always answers with a parent.
  if (ChildWindow* child = ChildFromHandle(hwnd)) return &child->parent();
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT command) {
  // Any command other than GW_OWNER leaves window null, so the call returns null.
  Window* window = command == GW_OWNER ? WindowFromHandle(hwnd) : nullptr;
  // A child window lies on its parent's canvas; an owned one is a toolkit window under its owner.
  if (!window || window->embeddingWindow()) return nullptr;
  auto* owner = dynamic_cast<Window*>(window->parentWidget());
  // The owner must be a Window widget that IsWindow still accepts; any other parent widget gives
  // null.
  return owner && IsWindow(owner) ? owner : nullptr;
}

BOOL GetClassInfoEx(HINSTANCE, const char* className, WNDCLASSEX* out) {
  WindowClassInfo info;
  if (!className || !out || !FindWindowClass(className, &info)) return 0;
  out->lpfnWndProc = info.proc;
  out->style = info.style;
  out->cbWndExtra = info.windowExtra;
  out->hCursor = info.cursor;
  out->hbrBackground = info.backgroundBrush;
  out->background = info.background;
  out->hIcon = info.icon;
  out->lpszMenuName = nullptr;
  out->lpszClassName = className;
  return 1;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  QWidget* source = from ? ClientWidget(from) : nullptr;
  QWidget* target = to ? ClientWidget(to) : nullptr;
  if ((from && !source) || (to && !target)) return 0;
  const QPoint onScreen = source ? source->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
  // With the source client area at screen (100,50) and the target's at (30,20), the shift is
  // (70,30), so a point (5,5) becomes (75,35).
  const QPoint shift = onScreen - (target ? target->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0));
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += shift.x();
    points[i].y += shift.y();
  }
  // For the shift (70,30) this returns 30*65536+70 = 1966150. A shift of -1 puts 0xFFFF into its
  // word, and the vertical shift keeps only its low 16 bits.
  return static_cast<int>((static_cast<uint32_t>(shift.x()) & 0xFFFF) | (static_cast<uint32_t>(shift.y()) << 16));
}

}  // namespace platform
