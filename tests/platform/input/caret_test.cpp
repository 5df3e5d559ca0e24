// The caret: drawn inverted over what a child window shows, nesting of hide and show, its place,
// its blinking, and its end with the window.
#include "platform/input/caret.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRect>
#include <functional>
#include <vector>

#include "platform/draw/mem_dc.h"
#include "platform/window/presenter.h"
#include "platform/window/window_dc.h"
#include "tests/platform/recording_window.h"

namespace {

using namespace platform;
using platform_test::ChildWindowFixture;
using platform_test::PumpTranslated;

// The pixels of the child that differ from the picture beneath (the class background is black,
// a red square is drawn at (30, 30)-(40, 40)): where the caret inverts it.
struct Inverted {
  // Number of pixels that differ from the expected picture; a shown caret of w × h should give
  // exactly w·h.
  int count = 0;
  // Grows by one-pixel rectangles; a default QRect stays null when nothing differs, which is what
  // an empty expected rectangle compares equal to.
  QRect bounds;
  bool exact = true;  // every changed pixel is the inverse of the one beneath
};

// If the capture fails, the result is zero pixels, null bounds and exact true, the same as a
// hidden caret.
Inverted InvertedPixels(HWND hwnd) {
  std::vector<uint32_t> pixels;
  int w = 0;
  int h = 0;
  Inverted out;
  if (!CaptureClientArea(hwnd, &pixels, &w, &h)) return out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The square painted in SetUp; everything else in the child is the class's black background.
      const bool red = x >= 30 && x < 40 && y >= 30 && y < 40;
      const uint32_t beneath = red ? 0xFFFF0000u : 0xFF000000u;
      const uint32_t shown = pixels[static_cast<size_t>(y) * w + x];
      if (shown == beneath) continue;
      ++out.count;
      out.bounds |= QRect(x, y, 1, 1);
      // Inversion flips the colour channels and keeps alpha, so red 0xFFFF0000 must show as
      // 0xFF00FFFF and black as 0xFFFFFFFF.
      if (shown != (beneath ^ 0x00FFFFFFu)) out.exact = false;
    }
  }
  return out;
}

class CaretTest : public testing::Test {
 protected:
  void SetUp() override {
    // Blink time 0 keeps a shown caret steadily on, so a capture never lands in an off phase of
    // blinking.
    SetCaretBlinkTime(0);
    HDC dc = GetDC(windows.child);
    // These bounds must match the red region InvertedPixels expects beneath.
    for (int y = 30; y < 40; ++y) {
      for (int x = 30; x < 40; ++x) SetPixel(dc, x, y, RGB(255, 0, 0));
    }
    ReleaseDC(windows.child, dc);
  }
  // A caret left behind by a failing test would otherwise stay inverted in the next test's
  // captures.
  void TearDown() override { DestroyCaret(); }
  ChildWindowFixture windows;
};

TEST_F(CaretTest, ShowsWhereAndWhenItShould) {
  struct Case {
    const char* name;
    std::function<void(HWND child, HWND parent)> steps;
    QRect shown;  // empty: nothing inverted
  };
  const Case cases[] = {
      {"made hidden", [](HWND c, HWND) { CreateCaret(c, nullptr, 2, 10); }, {}},
      {"shown at its place",
       [](HWND c, HWND) {
         CreateCaret(c, nullptr, 2, 10);
         SetCaretPos(5, 6);
         ShowCaret(c);
       },
       QRect(5, 6, 2, 10)},
      {"width 0 is one pixel",
       [](HWND c, HWND) {
         // A width of 0 gives a one-pixel caret, and ShowCaret(nullptr) shows the current caret
         // without naming its window.
         CreateCaret(c, nullptr, 0, 12);
         ShowCaret(nullptr);
       },
       QRect(0, 0, 1, 12)},
      {"over another colour",
       [](HWND c, HWND) {
         // This rectangle spans x 28..35 over both the black background and the red square, so
         // exact checks inversion of both colours.
         CreateCaret(c, nullptr, 8, 4);
         SetCaretPos(28, 34);
         ShowCaret(c);
       },
       QRect(28, 34, 8, 4)},
      {"moved while shown",
       [](HWND c, HWND) {
         CreateCaret(c, nullptr, 2, 10);
         ShowCaret(c);
         SetCaretPos(50, 60);
       },
       QRect(50, 60, 2, 10)},
      {"hidden twice, shown once",
       [](HWND c, HWND) {
         // Hides nest: two hides need two shows before the caret is seen again.
         CreateCaret(c, nullptr, 2, 10);
         ShowCaret(c);
         HideCaret(c);
         HideCaret(c);
         ShowCaret(c);
       },
       {}},
      {"hidden twice, shown twice",
       [](HWND c, HWND) {
         CreateCaret(c, nullptr, 2, 10);
         ShowCaret(c);
         HideCaret(c);
         HideCaret(c);
         ShowCaret(c);
         ShowCaret(c);
       },
       QRect(0, 0, 2, 10)},
      {"a second show does not count",
       [](HWND c, HWND) {
         // A show while already shown is not counted, so a single hide is enough to remove it.
         CreateCaret(c, nullptr, 2, 10);
         ShowCaret(c);
         ShowCaret(c);
         HideCaret(c);
       },
       {}},
      {"another window cannot show it",
       [](HWND c, HWND p) {
         CreateCaret(c, nullptr, 2, 10);
         // Only the window that created the caret can show it; another window's call returns 0.
         EXPECT_EQ(ShowCaret(p), 0);
       },
       {}},
      {"destroyed",
       [](HWND c, HWND) {
         CreateCaret(c, nullptr, 2, 10);
         ShowCaret(c);
         DestroyCaret();
       },
       {}},
      {"made again on the same window: hidden",
       [](HWND c, HWND) {
         CreateCaret(c, nullptr, 2, 10);
         ShowCaret(c);
         // Creating the caret again replaces it and leaves the new one hidden until shown.
         CreateCaret(c, nullptr, 3, 3);
       },
       {}},
  };
  // PumpTranslated lets pending painting reach the window before the capture, and DestroyCaret
  // resets the state so each case starts with no caret.
  for (const Case& c : cases) {
    c.steps(windows.child, windows.parent);
    PumpTranslated();
    const Inverted inverted = InvertedPixels(windows.child);
    EXPECT_EQ(inverted.bounds, c.shown) << c.name;
    EXPECT_EQ(inverted.count, c.shown.width() * c.shown.height()) << c.name;
    EXPECT_TRUE(inverted.exact) << c.name;
    DestroyCaret();
  }
}

// The caret changes only what is shown: GetPixel still reads red inside the caret over the square,
// and black at (33, 41), which lies within the caret but below the square.
TEST_F(CaretTest, ThePictureBeneathStaysAsDrawn) {
  CreateCaret(windows.child, nullptr, 4, 10);
  SetCaretPos(32, 32);
  ShowCaret(windows.child);
  PumpTranslated();
  ASSERT_GT(InvertedPixels(windows.child).count, 0);
  HDC dc = GetDC(windows.child);
  EXPECT_EQ(GetPixel(dc, 33, 33), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 33, 41), RGB(0, 0, 0));
  ReleaseDC(windows.child, dc);
}

TEST_F(CaretTest, PlaceIsKeptAndGoesWithTheWindow) {
  POINT p{};
  // With no caret, GetCaretPos fails.
  EXPECT_EQ(GetCaretPos(&p), 0);
  ASSERT_TRUE(CreateCaret(windows.child, nullptr, 2, 10));
  SetCaretPos(7, 9);
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 9);
  // Destroying the owner window ends the caret, so both position and show calls fail afterwards.
  DestroyWindow(windows.child);
  PumpTranslated();
  EXPECT_EQ(GetCaretPos(&p), 0);
  EXPECT_EQ(ShowCaret(nullptr), 0);
}

// Waits, pumping, for the caret to be seen or not; false after two seconds without.
bool WaitForCaret(HWND hwnd, bool seen) {
  // Polls for up to 2000 ms: pump, capture, then wait up to 5 ms for further events before
  // checking again.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2000) {
    PumpTranslated();
    if ((InvertedPixels(hwnd).count > 0) == seen) return true;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return false;
}

TEST_F(CaretTest, BlinksUntilTheBlinkingStops) {
  CreateCaret(windows.child, nullptr, 2, 10);
  ShowCaret(windows.child);
  // With a 10 ms period the three waits need the caret to go off, on and off again.
  SetCaretBlinkTime(10);
  EXPECT_EQ(GetCaretBlinkTime(), 10u);
  EXPECT_TRUE(WaitForCaret(windows.child, false));
  EXPECT_TRUE(WaitForCaret(windows.child, true));
  EXPECT_TRUE(WaitForCaret(windows.child, false));
  // Stopped: on, and it stays on.
  SetCaretBlinkTime(0);
  PumpTranslated();
  EXPECT_GT(InvertedPixels(windows.child).count, 0);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  PumpTranslated();
  EXPECT_GT(InvertedPixels(windows.child).count, 0);
}

}  // namespace
