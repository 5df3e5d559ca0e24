// A client area that grows is painted where it grew, by the toolkit's own paint: the window's
// procedure is asked to paint the new part and the screen shows what it drew there, with no grab
// forcing a paint (a grab paints whatever it covers, so it would hide a paint that never came).
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

#include "platform/paint/attached_image.h"
#include "platform/paint/dc_draw.h"
#include "platform/window/gui_app.h"
#include "platform/draw/mem_dc.h"
#include "platform/draw/text_out.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"
#include "platform/window/window_qt.h"
#include "tests/platform/recording_window.h"

namespace {

using namespace platform;

constexpr COLORREF kPainted = RGB(250, 20, 40);
constexpr COLORREF kBackground = RGB(10, 30, 200);

// The part each WM_PAINT was given, filled with kPainted.
QRegion paintedPart;

LRESULT FillingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const RECT& r = ps.rcPaint;
  paintedPart += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  Brush brush = CreateSolidBrush(kPainted);
  FillRect(dc, &r, &brush);
  EndPaint(hwnd, &ps);
  return 0;
}

const char* FillingClass() {
  static const char* const name = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = FillingProc;
    wc.lpszClassName = "GrownClientPaint";
    wc.background = kBackground;
    RegisterClassEx(&wc);
    return "GrownClientPaint";
  }();
  return name;
}

TEST(GrownClientPaint, TheNewPartIsPaintedAndShown) {
  EnsureGuiApp();
  struct Case {
    const char* name;
    bool child;     // a child window its parent moves; else a top-level window the user drags
    bool attached;  // showing a bitmap its owner keeps (larger than the window ever gets)
  };
  const Case cases[] = {{"top-level, own picture", false, false},
                        {"top-level, attached bitmap", false, true},
                        {"child, own picture", true, false},
                        {"child, attached bitmap", true, true}};
  const QSize before(120, 80), after(170, 110);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND top =
        c.child ? CreateWindowEx(0, FillingClass(), "parent", WS_CAPTION | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr)
                : CreateWindowEx(0, FillingClass(), "grown", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, 10,
                                 10, before.width(), before.height(), nullptr, nullptr, nullptr, nullptr);
    const HWND hwnd = c.child ? CreateWindowEx(0, FillingClass(), "child", WS_CHILD | WS_VISIBLE, 5, 5, before.width(),
                                               before.height(), top, nullptr, nullptr, nullptr)
                              : top;
    ASSERT_NE(hwnd, nullptr);
    const std::unique_ptr<Bitmap> bitmap = CreateDIBSection32(400, 300);
    if (c.attached) {
      ASSERT_TRUE(AttachWindowImage(hwnd, bitmap.get()));
    }
    platform_test::PumpTranslated();
    Window* window = WindowFromHandle(hwnd);
    ASSERT_EQ(window->canvas()->size(), before);

    paintedPart = QRegion();
    if (c.child) {
      MoveWindow(hwnd, 5, 5, after.width(), after.height(), 1);
    } else {
      window->resize(window->size() + (after - before));
    }
    platform_test::PumpTranslated();
    ASSERT_EQ(window->canvas()->size(), after);

    const QRegion grown = QRegion(QRect(QPoint(0, 0), after)) - QRect(QPoint(0, 0), before);
    EXPECT_TRUE((grown - paintedPart).isEmpty()) << "a part of the new area was never given a paint";
    Window* shownWindow = WindowFromHandle(top);
    const QImage screen = shownWindow->screen()->grabWindow(shownWindow->winId()).toImage();
    int wrong = 0;
    for (const QRect& r : grown) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
          const QPoint at = window->canvas()->mapTo(shownWindow, QPoint(x, y));
          if ((screen.pixel(at) & 0xFFFFFFu) != ColorRefToPixel(kPainted)) ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the new area the screen does not show painted";
    if (c.attached) AttachWindowImage(hwnd, nullptr);
    DestroyWindow(top);
    platform_test::PumpTranslated();
  }
}

}  // namespace
