// Windows showing a bitmap their owner keeps.
#include "platform/paint/attached_image.h"

#include "platform/window/window_image.h"
#include "platform/window/window_qt.h"

namespace platform {

bool AttachWindowImage(HWND hwnd, Bitmap* bitmap) {
  Window* window = WindowFromHandle(hwnd);
  if (!window) return false;
  // The canvas reads the rows in place, so only a 32-bit, top-down bitmap with pixels is accepted;
  // null skips the check and detaches.
  if (bitmap && (bitmap->BitCount() != 32 || !bitmap->TopDown() || !bitmap->Bits())) return false;
  window->image().attach(bitmap);
  window->canvas()->beginAttached(bitmap != nullptr);
  return true;
}

Bitmap* AttachedWindowImage(HWND hwnd) {
  Window* window = WindowFromHandle(hwnd);
  return window && window->imageIfAny() ? window->imageIfAny()->attached() : nullptr;
}

bool ShowWindowImage(HWND hwnd, const RECT* rect) {
  Window* window = WindowFromHandle(hwnd);
  if (!window) return false;
  if (rect) {
    // RECT edges become QRect width and height: {10, 20, 30, 25} gives QRect(10, 20, 20, 5).
    window->canvas()->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
  } else {
    window->canvas()->update();
  }
  return true;
}

bool WindowImageOwesPaint(HWND hwnd, const RECT* rect) {
  Window* window = WindowFromHandle(hwnd);
  if (!window || !window->imageIfAny() || !window->imageIfAny()->attached()) return false;
  const QRect part = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                          : window->canvas()->rect();
  return window->canvas()->owesPaint(part);
}

bool WindowImageOwedRect(HWND hwnd, RECT* rect) {
  // Emptied first so that every false return leaves an empty rectangle.
  if (rect) *rect = RECT{0, 0, 0, 0};
  Window* window = WindowFromHandle(hwnd);
  if (!window || !window->imageIfAny() || !window->imageIfAny()->attached()) return false;
  const QRect owed = window->canvas()->owedRect();
  if (owed.isEmpty()) return false;
  // QRect's right() and bottom() are inclusive: for QRect(10, 20, 20, 5), right() is 29, so +1
  // gives the exclusive edge 30.
  if (rect) *rect = RECT{owed.left(), owed.top(), owed.right() + 1, owed.bottom() + 1};
  return true;
}

}  // namespace platform
