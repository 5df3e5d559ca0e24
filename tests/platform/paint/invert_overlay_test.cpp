// Inverted strips over a window and its child windows, as a person sees them (read back with
// GrabClientArea): exact inversion, XOR of overlapping strips, no trace in the window's picture,
// and no hold on the mouse.
#include "platform/paint/invert_overlay.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/paint/attached_image.h"
#include "platform/paint/dc_draw.h"
#include "platform/window/simulated_input.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"
#include "platform/paint/window_grab.h"
#include "tests/pump_messages.h"

namespace {

using namespace platform;

// Filled by ChildProc with each left-button press the child receives. SetUp clears it once both
// windows exist, so a test counts only the presses it sends itself.
std::vector<UINT> childClicks;

// Records only WM_LBUTTONDOWN and hands every message on to the default procedure, so in every
// other way the child behaves as a plain window.
LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) childClicks.push_back(message);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Registers a class painted in the given background colour. It returns the name unchanged so that
// CreateWindowEx can take it in the same expression.
const char* ClassNamed(const char* name, WNDPROC proc, COLORREF background) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  wc.background = background;
  RegisterClassEx(&wc);  // once per process
  return name;
}

constexpr COLORREF kParentColour = RGB(10, 20, 30);
constexpr COLORREF kChildColour = RGB(250, 128, 0);

// A 200 x 100 window of one colour with a child of another at (50, 0, 100 x 100).
class InvertOverlayTest : public testing::Test {
 protected:
  // The child covers x 50..149 over the parent's full height. Points below x 50 or from x 150 on
  // show the parent's colour, and the rest show the child's.
  void SetUp() override {
    parent = CreateWindowEx(0, ClassNamed("OverlayParent", DefWindowProc, kParentColour), "p", WS_VISIBLE, 0, 0, 200,
                            100, nullptr, nullptr, nullptr, nullptr);
    child = CreateWindowEx(0, ClassNamed("OverlayChild", ChildProc, kChildColour), "c", WS_CHILD | WS_VISIBLE, 50, 0,
                           100, 100, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    Pump();
    childClicks.clear();
  }
  void TearDown() override {
    DestroyWindow(parent);
    Pump();
  }
  // Grabs the whole client area again for each point and reads the 4-byte pixel at (x, y) as blue,
  // green, red. A failed grab gives 0xFFFFFFFF, which no RGB value can equal.
  COLORREF Shown(int x, int y) {
    std::unique_ptr<Bitmap> shown = GrabClientArea(parent);
    if (!shown) return 0xFFFFFFFF;
    const uint8_t* px = shown->Row(y) + x * 4;
    return RGB(px[2], px[1], px[0]);
  }
  // Takes each channel from 255, so kParentColour (10, 20, 30) becomes (245, 235, 225).
  static COLORREF Inverted(COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }

  HWND parent = nullptr;
  HWND child = nullptr;
};

TEST_F(InvertOverlayTest, InvertsTheWindowAndItsChildrenAlikeAndTwiceRestores) {
  EXPECT_EQ(Shown(10, 10), kParentColour);
  EXPECT_EQ(Shown(60, 10), kChildColour);
  // The strip starts at x -1, left of the client area, and covers rows 40..45. The call still
  // succeeds, and inversion begins at column 0.
  ASSERT_TRUE(InvertOverWindow(parent, RECT{-1, 40, 200, 46}));
  struct Cell {
    int x, y;
    COLORREF colour;
  };
  // Checks both edges of the strip and both sides of the child: x 149 is the child's last column
  // and 199 the parent's last. Rows 39 and 46 lie just outside the strip and must stay untouched,
  // because the rect's bottom is exclusive.
  const Cell inverted[] = {
      {0, 40, Inverted(kParentColour)},
      {10, 45, Inverted(kParentColour)},
      {60, 40, Inverted(kChildColour)},
      {149, 45, Inverted(kChildColour)},
      {199, 42, Inverted(kParentColour)},
      {60, 39, kChildColour},
      {60, 46, kChildColour},
      {10, 39, kParentColour},
  };
  for (const Cell& c : inverted) EXPECT_EQ(Shown(c.x, c.y), c.colour) << c.x << ", " << c.y;
  // Inverting the same strip a second time brings back the original colours.
  ASSERT_TRUE(InvertOverWindow(parent, RECT{-1, 40, 200, 46}));
  EXPECT_EQ(Shown(60, 42), kChildColour);
  EXPECT_EQ(Shown(10, 42), kParentColour);
}

TEST_F(InvertOverlayTest, WhereTwoStripsCrossTheyCancel) {
  InvertOverWindow(parent, RECT{-1, 40, 200, 46});
  // The vertical strip covers columns 100..105 over every row and crosses the horizontal one at
  // rows 40..45. There the two inversions cancel, while each strip alone still inverts.
  InvertOverWindow(parent, RECT{100, 0, 106, 100});
  EXPECT_EQ(Shown(102, 42), kChildColour);
  EXPECT_EQ(Shown(102, 10), Inverted(kChildColour));
  EXPECT_EQ(Shown(20, 42), Inverted(kParentColour));
  // Removes every strip in one call, so both windows show their own colours again.
  ASSERT_TRUE(ClearInvertedStrips(parent));
  EXPECT_EQ(Shown(102, 10), kChildColour);
  EXPECT_EQ(Shown(20, 42), kParentColour);
}

TEST_F(InvertOverlayTest, TheWindowsPictureIsLeftAsItWas) {
  HDC dc = GetDC(parent);
  ASSERT_NE(dc, nullptr);
  Brush green(RGB(0, 200, 0));
  const RECT block{0, 0, 20, 100};
  // Green is painted straight onto the parent's DC over columns 0..19, before any strip exists.
  FillRect(dc, &block, &green);
  ReleaseDC(parent, dc);
  InvertOverWindow(parent, RECT{0, 40, 200, 46});
  dc = GetDC(parent);
  // The window's own DC still reads green under the strip, so the inversion is only in what is
  // shown.
  EXPECT_EQ(GetPixel(dc, 5, 42), RGB(0, 200, 0));
  ReleaseDC(parent, dc);
  // The shown pixel is green inverted: (255 - 0, 255 - 200, 255 - 0) = (255, 55, 255).
  EXPECT_EQ(Shown(5, 42), RGB(255, 55, 255));
}

TEST_F(InvertOverlayTest, StripsLetTheMouseThrough) {
  // The strip covers the whole client area, child included, yet the press and release sent to the
  // child still reach ChildProc. The one press is counted once.
  InvertOverWindow(parent, RECT{0, 0, 200, 100});
  SimulateMouseButton(child, MouseButton::Left, true, 20, 20);
  SimulateMouseButton(child, MouseButton::Left, false, 20, 20);
  Pump();
  EXPECT_EQ(childClicks.size(), 1u);
}

TEST_F(InvertOverlayTest, AChildMadeAfterwardsStaysUnderTheNextStrip) {
  // The late child covers x 0..39, y 60..99 in the child class's colour. A strip made after it
  // still inverts it at (5, 75).
  const HWND late = CreateWindowEx(0, "OverlayChild", "late", WS_CHILD | WS_VISIBLE, 0, 60, 40, 40, parent, nullptr,
                                   nullptr, nullptr);
  ASSERT_NE(late, nullptr);
  InvertOverWindow(parent, RECT{0, 70, 10, 80});
  EXPECT_EQ(Shown(5, 75), Inverted(kChildColour));
}

TEST_F(InvertOverlayTest, InvertsAChildShowingItsOwnersBitmapAlike) {
  // The bitmap's fourth bytes are left zero, as a DIB section's are.
  std::unique_ptr<Bitmap> picture = CreateDIBSection32(100, 100);
  MemDC dc;
  dc.SelectBitmap(picture.get());
  Brush blue(RGB(0, 0, 200));
  const RECT all{0, 0, 100, 100};
  FillRect(&dc, &all, &blue);
  // Gives the child the blue bitmap as its picture. UpdateWindow and Pump get it shown before the
  // first reading.
  ASSERT_TRUE(AttachWindowImage(child, picture.get()));
  UpdateWindow(child);
  Pump();
  EXPECT_EQ(Shown(60, 42), RGB(0, 0, 200));
  InvertOverWindow(parent, RECT{0, 40, 200, 46});
  // Blue (0, 0, 200) inverted is (255, 255, 55), as for any other window.
  EXPECT_EQ(Shown(60, 42), RGB(255, 255, 55));
  EXPECT_EQ(Shown(60, 39), RGB(0, 0, 200));
  // Detaches the bitmap from the child before picture is freed at the end of the test.
  AttachWindowImage(child, nullptr);
}

TEST_F(InvertOverlayTest, RefusesWhatItCannotInvert) {
  EXPECT_FALSE(InvertOverWindow(nullptr, RECT{0, 0, 5, 5}));
  // An empty rect (left equal to right) and one whose bottom lies above its top are both refused.
  // Clearing a window that has no strips still succeeds.
  EXPECT_FALSE(InvertOverWindow(parent, RECT{5, 5, 5, 9}));
  EXPECT_FALSE(InvertOverWindow(parent, RECT{5, 9, 8, 2}));
  EXPECT_FALSE(ClearInvertedStrips(nullptr));
  EXPECT_TRUE(ClearInvertedStrips(parent));
  EXPECT_EQ(GrabClientArea(nullptr), nullptr);
}

}  // namespace
