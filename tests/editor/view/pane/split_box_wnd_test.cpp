// The split boxes: their frame, their place on the pane, and the split requests that dragging and
// double-clicking them send through the pane to the splitter.
#include "editor/view/pane/split_box_wnd.h"

#include <gtest/gtest.h>

#include "platform/paint/dc_draw.h"
#include "platform/input/mouse_capture.h"
#include "platform/window/simulated_input.h"
#include "platform/window/sys_color.h"
#include "platform/paint/window_grab.h"
#include "splitter_fixture.h"

namespace splitter_test {
namespace {

using platform::MouseButton;

// Reads one pixel of a grabbed 32-bit bitmap. Each pixel takes 4 bytes in blue, green, red order,
// so x 3 starts at byte 12 of row y. The bytes are packed back into a COLORREF for comparison with
// RGB values. Nothing checks bounds, so x and y must lie inside the bitmap.
COLORREF PixelOf(const platform::Bitmap& bitmap, int x, int y) {
  const uint8_t* px = bitmap.Row(y) + x * 4;
  return RGB(px[2], px[1], px[0]);
}

// Frames the rectangle from (2, 1), 8 wide and 6 high, on a 12 x 10 bitmap and samples it pixel by
// pixel. The frame covers x 2 to 9 and y 1 to 6, so (9, 6) is its far corner and (10, 1) and (2,
// 7) lie just outside it.
TEST(Draw3DFrameTest, TopAndLeftInTheFirstColourRightAndBottomInTheSecond) {
  std::unique_ptr<platform::Bitmap> bitmap = platform::CreateDIBSection32(12, 10);
  platform::MemDC dc;
  dc.SelectBitmap(bitmap.get());
  const COLORREF kBack = RGB(9, 9, 9);
  const COLORREF kFirst = RGB(200, 10, 10);
  const COLORREF kSecond = RGB(10, 10, 200);
  platform::Brush back(kBack);
  const RECT all{0, 0, 12, 10};
  // The whole bitmap is filled first so that any pixel the frame leaves alone reads back as kBack.
  platform::FillRect(&dc, &all, &back);
  Draw3DFrame(&dc, 2, 1, 8, 6, kFirst, kSecond);
  struct Cell {
    int x, y;
    COLORREF colour;
  };
  const Cell cells[] = {
      {2, 1, kFirst},  {8, 1, kFirst},  {2, 5, kFirst},   // top and left edges up to the last but one pixel
      {9, 1, kSecond}, {9, 6, kSecond}, {2, 6, kSecond},  // the corners they leave go to the second colour
      {5, 6, kSecond}, {9, 3, kSecond},                   // bottom and right edges
      {3, 2, kBack},   {8, 5, kBack},                     // inside
      {1, 1, kBack},   {10, 1, kBack},  {2, 0, kBack},   {2, 7, kBack},  // outside
  };
  // Reads through the device context rather than the bitmap bytes, and prints the failing cell's
  // coordinates.
  for (const Cell& c : cells) EXPECT_EQ(platform::GetPixel(&dc, c.x, c.y), c.colour) << c.x << ", " << c.y;
}

// Split-box tests on top of the splitter fixture, where pane window 0 fills the 640 x 480 splitter
// and a split request passes from the pane window on to the splitter.
class SplitBoxTest : public SplitterFixture {
 protected:
  // A box on pane 0 (a stand-in of 640 x 480 inside the splitter).
  HWND MakeBox(CSplitBoxWnd& box, bool vertical) {
    // The third argument picks the direction: 1 makes the vertical box and 0 the horizontal one,
    // as the class names checked below show. Pumping lets creation and placement finish before
    // anything is measured.
    const HWND hwnd = box.Create(nullptr, PaneWindow(0), vertical ? 1 : 0);
    Pump();
    return hwnd;
  }
  // The fixture records activations too, so only MYWM_DOSPLIT entries are kept, in the order they
  // were sent.
  std::vector<PaneMessage> SplitRequests() const {
    std::vector<PaneMessage> out;
    for (const PaneMessage& m : PaneMessages()) {
      if (m.message == MYWM_DOSPLIT) out.push_back(m);
    }
    return out;
  }
  // A failed grab gives 0xFFFFFFFF, which no RGB value equals (RGB leaves the top byte zero), so a
  // comparison with it fails rather than passing by chance.
  COLORREF SplitterShows(int x, int y) {
    std::unique_ptr<platform::Bitmap> shown = platform::GrabClientArea(splitter.GetHwnd());
    return shown ? PixelOf(*shown, x, y) : 0xFFFFFFFF;
  }
};

// The vertical box sits in the pane's top-right corner, as wide as a vertical scroll bar and 7
// high. The horizontal box sits in the bottom-left corner, 7 wide and as high as a horizontal
// scroll bar.
TEST_F(SplitBoxTest, BoxesSitAtTheEndsOfTheScrollBars) {
  CSplitBoxWnd vertical;
  CSplitBoxWnd horizontal;
  const HWND v = MakeBox(vertical, true);
  const HWND h = MakeBox(horizontal, false);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(h, nullptr);
  const int cx = platform::GetSystemMetrics(SM_CXVSCROLL);
  const int cy = platform::GetSystemMetrics(SM_CYHSCROLL);
  const RECT vr = PlaceOf(v);
  EXPECT_EQ(vr.left, kWidth - cx);
  EXPECT_EQ(vr.top, 0);
  EXPECT_EQ(vr.right, kWidth);
  EXPECT_EQ(vr.bottom, 7);
  const RECT hr = PlaceOf(h);
  EXPECT_EQ(hr.left, 0);
  EXPECT_EQ(hr.top, kHeight - cy);
  EXPECT_EQ(hr.right, 7);
  EXPECT_EQ(hr.bottom, kHeight);
  EXPECT_STREQ(vertical.m_pszClassName, "VSplitBoxWnd");
  EXPECT_STREQ(horizontal.m_pszClassName, "HSplitBoxWnd");
  EXPECT_STREQ(vertical.GetClassInheritances(), "CWnd::CSplitBoxWnd");
}

TEST_F(SplitBoxTest, TheBoxShowsTwoNestedFramesInTheDesktopColours) {
  CSplitBoxWnd box;
  const HWND hwnd = MakeBox(box, false);
  // Invalidating and updating forces a paint now, so the grab shows the box as it draws itself.
  platform::InvalidateRect(hwnd, nullptr, 0);
  platform::UpdateWindow(hwnd);
  std::unique_ptr<platform::Bitmap> shown = platform::GrabClientArea(hwnd);
  ASSERT_NE(shown, nullptr);
  const int w = shown->Width();
  const int h = shown->Height();
  // The corners and the pixels one step in tell the outer frame (3D light, dark shadow) apart from
  // the inner one (highlight, shadow), with the button face in the middle.
  EXPECT_EQ(PixelOf(*shown, 0, 0), platform::GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(PixelOf(*shown, w - 1, 0), platform::GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(PixelOf(*shown, 0, h - 1), platform::GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(PixelOf(*shown, 1, 1), platform::GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(PixelOf(*shown, w - 2, h - 2), platform::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(PixelOf(*shown, 3, h / 2), platform::GetSysColor(COLOR_BTNFACE));
}

// A press at box-local (3, 3) starts the drag at y 1. Moving to y 150 redraws the inverted bar
// there, 6 pixels high (150 to 155) and the full width. Letting go sends one request with x 0 in
// wParam and y 150 in lParam, and the splitter turns it into rows (layout kind 2).
TEST_F(SplitBoxTest, DraggingTheVerticalBoxShowsABarAndSplitsWhereItIsLetGo) {
  CSplitBoxWnd box;
  const HWND hwnd = MakeBox(box, true);
  platform::SimulateMouseButton(hwnd, MouseButton::Left, true, 3, 3);
  Pump();
  EXPECT_EQ(box.m_nDragPosY, 1);
  // The bar starts under the box's top edge, over the pane (white).
  EXPECT_EQ(SplitterShows(100, 1), RGB(0, 0, 0));
  EXPECT_EQ(SplitterShows(100, 7), RGB(255, 255, 255));
  platform::SimulateMouseMove(hwnd, 3, 150);
  Pump();
  EXPECT_EQ(box.m_nDragPosY, 150);
  EXPECT_EQ(SplitterShows(100, 1), RGB(255, 255, 255));
  EXPECT_EQ(SplitterShows(100, 150), RGB(0, 0, 0));
  EXPECT_EQ(SplitterShows(639, 155), RGB(0, 0, 0));
  platform::SimulateMouseButton(hwnd, MouseButton::Left, false, 3, 150);
  Pump();
  // The inverted bar is gone; the splitter's own bar shows at 150.
  EXPECT_EQ(SplitterShows(100, 150), platform::GetSysColor(COLOR_BTNFACE));
  // The splitter's own bar is 3 pixels (150 to 152), so y 155 already lies in the white lower
  // pane.
  EXPECT_EQ(SplitterShows(100, 155), RGB(255, 255, 255));
  const std::vector<PaneMessage> requests = SplitRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].wParam, 0u);
  EXPECT_EQ(requests[0].lParam, 150);
  EXPECT_EQ(splitter.GetLayoutKind(), 2);
  EXPECT_EQ(splitter.m_nVSplitPos, 150);
}

// The drag is clamped: y 3000 stops 6 pixels above the horizontal scroll bar (with a bar height of
// 17 that is 480 - 17 - 6 = 457), and y -40 stops at 0.
TEST_F(SplitBoxTest, TheDragStopsShortOfTheScrollBarAtTheBottom) {
  CSplitBoxWnd box;
  const HWND hwnd = MakeBox(box, true);
  platform::SimulateMouseButton(hwnd, MouseButton::Left, true, 3, 3);
  platform::SimulateMouseMove(hwnd, 3, 3000);
  Pump();
  EXPECT_EQ(box.m_nDragPosY, kHeight - platform::GetSystemMetrics(SM_CYHSCROLL) - 6);
  platform::SimulateMouseMove(hwnd, 3, -40);
  Pump();
  EXPECT_EQ(box.m_nDragPosY, 0);
  platform::SimulateMouseButton(hwnd, MouseButton::Left, false, 3, -40);
  Pump();
  // At the top edge there is no split to make.
  EXPECT_EQ(splitter.GetLayoutKind(), 0);
}

// The horizontal box drags a column bar 6 pixels wide: at x 250 it covers 250 to 255 over the full
// height. It is clamped 6 pixels before the vertical scroll bar.
TEST_F(SplitBoxTest, DraggingTheHorizontalBoxSplitsIntoColumns) {
  CSplitBoxWnd box;
  const HWND hwnd = MakeBox(box, false);
  platform::SimulateMouseButton(hwnd, MouseButton::Left, true, 3, 3);
  platform::SimulateMouseMove(hwnd, 250, 3);
  Pump();
  EXPECT_EQ(SplitterShows(250, 100), RGB(0, 0, 0));
  EXPECT_EQ(SplitterShows(255, 479), RGB(0, 0, 0));
  EXPECT_EQ(SplitterShows(256, 100), RGB(255, 255, 255));
  platform::SimulateMouseMove(hwnd, 5000, 3);
  Pump();
  EXPECT_EQ(box.m_nDragPosX, kWidth - platform::GetSystemMetrics(SM_CXVSCROLL) - 6);
  // The mouse is moved back to 250 before the release, so the request carries 250 and not the
  // clamped position.
  platform::SimulateMouseMove(hwnd, 250, 3);
  platform::SimulateMouseButton(hwnd, MouseButton::Left, false, 250, 3);
  Pump();
  const std::vector<PaneMessage> requests = SplitRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].wParam, 250u);
  // The position goes in wParam and 0 in lParam, the reverse of the vertical box; layout kind 1 is
  // two columns.
  EXPECT_EQ(requests[0].lParam, 0);
  EXPECT_EQ(splitter.GetLayoutKind(), 1);
  EXPECT_EQ(splitter.m_nHSplitPos, 250);
}

// A move and a release without a press start no drag: the drag position stays 0, nothing is drawn
// and no request goes out.
TEST_F(SplitBoxTest, AMoveWithoutThePressDrawsNothing) {
  CSplitBoxWnd box;
  const HWND hwnd = MakeBox(box, true);
  platform::SimulateMouseMove(hwnd, 3, 150);
  platform::SimulateMouseButton(hwnd, MouseButton::Left, false, 3, 150);
  Pump();
  EXPECT_EQ(box.m_nDragPosY, 0);
  EXPECT_TRUE(SplitRequests().empty());
  EXPECT_EQ(SplitterShows(100, 150), RGB(255, 255, 255));
}

// The box is destroyed at the end of the inner block while the drag is still going on.
TEST_F(SplitBoxTest, ABoxDeletedWhileDraggedTakesItsBarAway) {
  {
    CSplitBoxWnd box;
    const HWND hwnd = MakeBox(box, true);
    platform::SimulateMouseButton(hwnd, MouseButton::Left, true, 3, 3);
    platform::SimulateMouseMove(hwnd, 3, 150);
    Pump();
    ASSERT_EQ(SplitterShows(100, 150), RGB(0, 0, 0));
  }
  // After the destroy, the inverted bar must be gone, mouse capture released and no split request
  // sent.
  Pump();
  EXPECT_EQ(SplitterShows(100, 150), RGB(255, 255, 255));
  EXPECT_EQ(platform::GetCapture(), nullptr);
  EXPECT_TRUE(SplitRequests().empty());
}

// The events come in the order the system delivers a double click: press, release, double-click,
// release. The first click sends a request at y 0, which splits nothing. The double click asks for
// half the height above the scroll bar, (kHeight - cy) / 2.
TEST_F(SplitBoxTest, DoubleClickingABoxSplitsThePaneInHalves) {
  const int cy = platform::GetSystemMetrics(SM_CYHSCROLL);
  CSplitBoxWnd vertical;
  const HWND v = MakeBox(vertical, true);
  platform::SimulateMouseButton(v, MouseButton::Left, true, 3, 3);
  platform::SimulateMouseButton(v, MouseButton::Left, false, 3, 3);
  platform::SimulateMouseDoubleClick(v, MouseButton::Left, 3, 3);
  platform::SimulateMouseButton(v, MouseButton::Left, false, 3, 3);
  Pump();
  std::vector<PaneMessage> requests = SplitRequests();
  // The first click asks for a split at the top edge, which makes none; the double click halves.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].wParam, 0u);
  EXPECT_EQ(requests[1].lParam, (kHeight - cy) / 2);
  EXPECT_EQ(splitter.m_nVSplitPos, (kHeight - cy) / 2);

  PaneMessages().clear();
  CSplitBoxWnd horizontal;
  // Returns to one pane before the horizontal box is made, so the column request is not measured
  // against the rows made above.
  splitter.SplitAt(0, 0);
  Pump();
  const HWND h = MakeBox(horizontal, false);
  // Only a double click is simulated here, so exactly one request arrives: kWidth / 2 = 320 in
  // wParam.
  platform::SimulateMouseDoubleClick(h, MouseButton::Left, 3, 3);
  Pump();
  requests = SplitRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].wParam, static_cast<WPARAM>(kWidth / 2));
  EXPECT_EQ(requests[0].lParam, 0);
  EXPECT_EQ(splitter.m_nHSplitPos, kWidth / 2);
}

}  // namespace
}  // namespace splitter_test
