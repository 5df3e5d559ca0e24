#include "platform/desktop/cursor_pos.h"

#include <QCursor>

#include "platform/window/window_qt.h"

namespace platform {
namespace {

// The canvas point under a screen point: the same as the last time while neither the point, nor
// the window's place, nor the canvas's place in it changed (the mapping walks the widgets).
QPoint OnCanvas(const Canvas& canvas, QPoint global) {
  struct Mapped {
    const Canvas* canvas = nullptr;
    QPoint global, windowAt, canvasAt, result;
  };
  static Mapped last;
  const QPoint windowAt = canvas.window()->geometry().topLeft();
  const QPoint canvasAt = canvas.pos();
  if (last.canvas != &canvas || last.global != global || last.windowAt != windowAt || last.canvasAt != canvasAt)
    last = Mapped{&canvas, global, windowAt, canvasAt, canvas.mapFromGlobal(global)};
  return last.result;
}

}  // namespace

bool GetCursorClientPos(HWND hwnd, POINT* point) {
  Window* window = WindowFromHandle(hwnd);
  if (!window || !point) return false;
  Canvas* canvas = window->canvas();
  QPoint p = OnCanvas(*canvas, PointerOnScreen());
  if (canvas->mapToClient) p = canvas->mapToClient(p);
  point->x = p.x();
  point->y = p.y();
  return true;
}

bool SetCursorClientPos(HWND hwnd, int x, int y) {
  Window* window = WindowFromHandle(hwnd);
  if (!window) return false;
  Canvas* canvas = window->canvas();
  QPoint p(x, y);
  if (canvas->mapFromClient) p = canvas->mapFromClient(p);
  QCursor::setPos(canvas->mapToGlobal(p));
  ForgetPointerPlace();
  return true;
}

}  // namespace platform
