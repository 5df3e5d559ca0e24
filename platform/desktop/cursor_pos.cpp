#include "platform/desktop/cursor_pos.h"

#include <QCursor>

#include "platform/window/window_qt.h"

namespace platform {

bool GetCursorClientPos(HWND hwnd, POINT* point) {
  Window* window = WindowFromHandle(hwnd);
  if (!window || !point) return false;
  Canvas* canvas = window->canvas();
  QPoint p = canvas->mapFromGlobal(QCursor::pos());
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
  return true;
}

}  // namespace platform
