// Child and pop-up windows of registered classes: their creation messages, their places and frames,
// their end with their parent, double clicks, the mouse capture, the class's extra bytes and colours.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/mouse_capture.h"
#include "platform/window/simulated_input.h"
#include "platform/window/sys_color.h"
#include "platform/window/window.h"
#include "tests/platform/recording_window.h"
#include "tests/pump_messages.h"

namespace {

using namespace platform;
using platform_test::Seen;

// Every message that any window of the two classes receives, in arrival order; MessagesOf and the
// tests filter it by handle.
std::vector<Seen> seen;
// What the procedure answers to WM_NCCREATE and WM_CREATE, and what it read of the CREATESTRUCT.
LRESULT ncCreateAnswer = 1;
LRESULT createAnswer = 0;
// Copied by value, because the tests read it after CreateWindowEx has returned.
CREATESTRUCT lastCreate;
bool createdBeforeReturn = false;

LRESULT SubWindowRecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back({hwnd, message, wParam, lParam});
  if (message == WM_NCCREATE || message == WM_CREATE) {
    lastCreate = *reinterpret_cast<const CREATESTRUCT*>(lParam);
    // This is true inside WM_NCCREATE and WM_CREATE, because the handle is already valid before
    // CreateWindowEx returns it.
    createdBeforeReturn = IsWindow(hwnd) != 0;
    // 0 from WM_NCCREATE or -1 from WM_CREATE refuses the creation; RefusedCreationEndsTheWindow
    // sets these through the globals.
    return message == WM_NCCREATE ? ncCreateAnswer : createAnswer;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* ClassOf(const char* name, UINT style) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = SubWindowRecordingProc;
  wc.lpszClassName = name;
  wc.style = style;
  // 32 extra bytes per window, which ExtraBytesStartAtZeroAndHoldWhatIsSet reads back.
  wc.cbWndExtra = 32;
  wc.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  RegisterClassEx(&wc);  // once per process; a second registration of the name fails harmlessly
  return name;
}
const char* PlainClass() { return ClassOf("SubWindowPlain", 0); }
const char* DoubleClickClass() { return ClassOf("SubWindowDoubleClicks", CS_DBLCLKS); }

// The range runs from WM_MOUSEMOVE to the middle button's double click, so it covers the left,
// right and middle buttons but not WM_MOUSEWHEEL, which lies above it.
bool SubWindowIsMouse(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

std::vector<UINT> MessagesOf(HWND hwnd) {
  std::vector<UINT> out;
  for (const Seen& s : seen) {
    if (s.hwnd == hwnd) out.push_back(s.message);
  }
  return out;
}

class SubWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    Pump();
    seen.clear();
    ncCreateAnswer = 1;
    createAnswer = 0;
    // The answers are reset first, so the parent's own creation succeeds; its messages are then
    // dropped by the second clear.
    parent = CreateWindowEx(0, PlainClass(), "parent", WS_CAPTION | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    Pump();
    seen.clear();
  }
  void TearDown() override {
    // Releases the mouse capture in case a test ended while holding it.
    ReleaseCapture();
    if (IsWindow(parent)) DestroyWindow(parent);
    Pump();
  }
  HWND Child(const char* cls, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE) {
    // The hMenu argument carries a child's control id, here 7.
    return CreateWindowEx(0, cls, "child", style, x, y, w, h, parent, reinterpret_cast<HMENU>(intptr_t{7}), nullptr,
                          nullptr);
  }
  HWND parent = nullptr;
};

TEST_F(SubWindowTest, CreationMessagesArriveBeforeCreateWindowExReturns) {
  int param = 0;
  HWND child = CreateWindowEx(0, PlainClass(), "child", WS_CHILD, 5, 6, 70, 40, parent,
                              reinterpret_cast<HMENU>(intptr_t{9}), nullptr, &param);
  ASSERT_NE(child, nullptr);
  const std::vector<UINT> first = MessagesOf(child);
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0], WM_NCCREATE);
  EXPECT_EQ(first[1], WM_CREATE);
  EXPECT_TRUE(createdBeforeReturn);
  EXPECT_EQ(lastCreate.lpCreateParams, &param);
  EXPECT_EQ(lastCreate.hwndParent, parent);
  // WS_VISIBLE was not asked for, so the style is exactly WS_CHILD.
  EXPECT_EQ(lastCreate.style, static_cast<LONG>(WS_CHILD));
  EXPECT_EQ(lastCreate.x, 5);
  EXPECT_EQ(lastCreate.cy, 40);
  EXPECT_STREQ(lastCreate.lpszClass, PlainClass());
  EXPECT_EQ(GetWindowLongPtr(child, GWLP_ID), 9);
}

TEST_F(SubWindowTest, RefusedCreationEndsTheWindow) {
  struct Case {
    const char* name;
    LRESULT ncCreate;
    LRESULT create;
    std::vector<UINT> messages;
  };
  const Case cases[] = {
      {"WM_NCCREATE refused", 0, 0, {WM_NCCREATE, WM_NCDESTROY}},
      {"WM_CREATE refused", 1, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    seen.clear();
    ncCreateAnswer = c.ncCreate;
    createAnswer = c.create;
    // Each refusal is tried for a top-level window (no owner) and for a child of parent.
    for (HWND owner : {HWND{nullptr}, parent}) {
      seen.clear();
      const DWORD style = owner ? WS_CHILD : WS_CAPTION;
      EXPECT_EQ(CreateWindowEx(0, PlainClass(), "", style, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr), nullptr)
          << c.name;
      ASSERT_FALSE(seen.empty()) << c.name;
      // CreateWindowEx returned null, so the handle comes from the first message the procedure
      // recorded.
      EXPECT_EQ(MessagesOf(seen.front().hwnd), c.messages) << c.name;
      EXPECT_FALSE(IsWindow(seen.front().hwnd)) << c.name;
    }
  }
}

TEST_F(SubWindowTest, ChildLiesInTheParentsClientArea) {
  HWND child = Child(PlainClass(), 20, 30, 100, 50);
  ASSERT_NE(child, nullptr);
  RECT client;
  ASSERT_TRUE(GetClientRect(child, &client));
  // With no border styles, the client area is the full requested 100 by 50.
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 50);
  RECT parentRect, childRect;
  ASSERT_TRUE(GetWindowRect(parent, &parentRect));
  ASSERT_TRUE(GetWindowRect(child, &childRect));
  EXPECT_EQ(childRect.right - childRect.left, 100);
  // A lower bound only, because the parent's caption and frame push its client area right of and
  // below its window rect.
  EXPECT_GE(childRect.left, parentRect.left + 20);
  EXPECT_TRUE(IsWindowVisible(child));

  ASSERT_TRUE(MoveWindow(child, 0, 0, 60, 20, 1));
  ASSERT_TRUE(GetClientRect(child, &client));
  EXPECT_EQ(client.right, 60);
  EXPECT_EQ(client.bottom, 20);
  // Hidden, it keeps its size.
  ShowWindow(child, SW_HIDE);
  // Resizing also works while the child is hidden.
  ASSERT_TRUE(MoveWindow(child, 0, 0, 61, 21, 1));
  ASSERT_TRUE(GetClientRect(child, &client));
  EXPECT_EQ(client.right, 61);
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(SubWindowTest, ChildrenDieWithTheirParentEachHearingItsEnd) {
  HWND a = Child(PlainClass(), 0, 0, 50, 50);
  HWND b = Child(PlainClass(), 60, 0, 50, 50);
  ASSERT_TRUE(a && b);
  HWND grandchild = CreateWindowEx(0, PlainClass(), "", WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, a, nullptr, nullptr,
                                   nullptr);
  ASSERT_NE(grandchild, nullptr);
  seen.clear();
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : seen) {
    if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) order.emplace_back(s.hwnd, s.message);
  }
  // The teardown is depth-first. The parent's WM_DESTROY comes first, then each child's whole
  // subtree in creation order, each window's WM_NCDESTROY after those of its children, and the
  // parent's WM_NCDESTROY last.
  const std::vector<std::pair<HWND, UINT>> expected = {
      {parent, WM_DESTROY},     {a, WM_DESTROY},          {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
      {a, WM_NCDESTROY},        {b, WM_DESTROY},          {b, WM_NCDESTROY},        {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(SubWindowTest, OwnedPopupHasItsOwnSizeAndGoesBeforeItsOwner) {
  // With CW_USEDEFAULT for both position and size the pop-up gets some default place, which the
  // test then overrides with MoveWindow.
  HWND popup = CreateWindowEx(WS_EX_TOOLWINDOW, PlainClass(), "", WS_POPUP | WS_BORDER, CW_USEDEFAULT, 0,
                              CW_USEDEFAULT, 0, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(popup, nullptr);
  // WS_VISIBLE is not in the style, so the pop-up stays hidden until it is shown.
  EXPECT_FALSE(IsWindowVisible(popup));
  ASSERT_TRUE(MoveWindow(popup, 100, 120, 80, 30, 1));
  // SW_SHOWNA shows the pop-up without activating it.
  ShowWindow(popup, SW_SHOWNA);
  Pump();
  EXPECT_TRUE(IsWindowVisible(popup));
  RECT rect, client;
  ASSERT_TRUE(GetWindowRect(popup, &rect));
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 120);
  EXPECT_EQ(rect.right - rect.left, 80);
  EXPECT_EQ(rect.bottom - rect.top, 30);
  // Not the full screen of an ownerless pop-up; the border takes a pixel on each side.
  ASSERT_TRUE(GetClientRect(popup, &client));
  // 80 − 2 = 78 wide and 30 − 2 = 28 high.
  EXPECT_EQ(client.right, 78);
  EXPECT_EQ(client.bottom, 28);

  seen.clear();
  ASSERT_TRUE(DestroyWindow(parent));
  const std::vector<UINT> popupMessages = MessagesOf(popup);
  EXPECT_EQ(popupMessages, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().hwnd, popup);  // before its owner's own WM_DESTROY
  EXPECT_FALSE(IsWindow(popup));
}

TEST_F(SubWindowTest, DoubleClicksOnlyForClassesThatAskForThem) {
  HWND plain = Child(PlainClass(), 0, 0, 50, 50);
  HWND dbl = Child(DoubleClickClass(), 60, 0, 50, 50);
  ASSERT_TRUE(plain && dbl);
  for (HWND hwnd : {plain, dbl}) {
    // Each window gets the same down, up, double click and up at (5, 6).
    SimulateMouseButton(hwnd, MouseButton::Left, true, 5, 6);
    SimulateMouseButton(hwnd, MouseButton::Left, false, 5, 6);
    SimulateMouseDoubleClick(hwnd, MouseButton::Left, 5, 6);
    SimulateMouseButton(hwnd, MouseButton::Left, false, 5, 6);
  }
  Pump();
  std::vector<UINT> clicks;
  for (UINT m : MessagesOf(plain)) {
    if (SubWindowIsMouse(m) && m != WM_MOUSEMOVE) clicks.push_back(m);
  }
  // Without CS_DBLCLKS, the double click arrives as a second WM_LBUTTONDOWN.
  EXPECT_EQ(clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  clicks.clear();
  for (const Seen& s : seen) {
    if (s.hwnd == dbl && SubWindowIsMouse(s.message) && s.message != WM_MOUSEMOVE) {
      clicks.push_back(s.message);
      // MAKELPARAM puts x = 5 in the low word and y = 6 in the high word.
      EXPECT_EQ(s.lParam, MAKELPARAM(5, 6));
    }
  }
  EXPECT_EQ(clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(SubWindowTest, CapturedChildTakesTheParentsMouseInItsOwnCoordinates) {
  HWND child = Child(PlainClass(), 20, 30, 50, 50);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  // SetCapture returns the window that held the capture before, which is none here.
  EXPECT_EQ(SetCapture(child), nullptr);
  EXPECT_EQ(GetCapture(), child);
  SimulateMouseMove(parent, 5, 8);
  SimulateMouseButton(parent, MouseButton::Left, true, 100, 90);
  SimulateMouseButton(parent, MouseButton::Left, false, 100, 90);
  Pump();
  std::vector<Seen> toChild;
  for (const Seen& s : seen) {
    if (!SubWindowIsMouse(s.message)) continue;
    // While the child holds the capture, any mouse message that reaches the parent fails the test.
    if (s.hwnd == parent) ADD_FAILURE() << s.message;
    if (s.hwnd == child) toChild.push_back(s);
  }
  // Three messages: the move, the button down and the button up.
  ASSERT_EQ(toChild.size(), 3u);
  EXPECT_EQ(toChild[0].message, WM_MOUSEMOVE);
  // The parent's (5, 8) minus the child's place (20, 30) gives (−15, −22). The casts let the
  // negative values fill the 16-bit words of MAKELPARAM.
  EXPECT_EQ(toChild[0].lParam, MAKELPARAM(static_cast<unsigned>(-15), static_cast<unsigned>(-22)));
  EXPECT_EQ(toChild[1].message, WM_LBUTTONDOWN);
  // The parent's (100, 90) minus the child's (20, 30) gives (80, 60).
  EXPECT_EQ(toChild[1].lParam, MAKELPARAM(80, 60));

  ASSERT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  seen.clear();
  SimulateMouseMove(parent, 5, 8);
  Pump();
  ASSERT_FALSE(seen.empty());
  // Once the capture is released, the parent's own mouse move goes to the parent again.
  EXPECT_EQ(seen.back().hwnd, parent);
  EXPECT_EQ(seen.back().message, WM_MOUSEMOVE);

  // The capture ends with its window.
  SetCapture(child);
  DestroyWindow(child);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SubWindowTest, ExtraBytesStartAtZeroAndHoldWhatIsSet) {
  HWND child = Child(PlainClass(), 0, 0, 10, 10);
  ASSERT_NE(child, nullptr);
  // The slots at offsets 0, 8, 16 and 24 span the 32 extra bytes when LONG_PTR is 8 bytes wide.
  for (int offset : {0, 8, 16, 24}) EXPECT_EQ(GetWindowLongPtr(child, offset), 0) << offset;
  // SetWindowLongPtr returns the previous value, which is still 0.
  EXPECT_EQ(SetWindowLongPtr(child, 24, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtr(child, 24), 0x1234);
  // Past the 32 bytes there is nothing.
  EXPECT_EQ(SetWindowLongPtr(child, 25, 7), 0);
  EXPECT_EQ(GetWindowLongPtr(child, 25), 0);
  EXPECT_EQ(GetWindowLongPtr(child, 32), 0);
}

TEST(SysColor, TheThreeColoursComeFromThePaletteAndOthersAreZero) {
  const COLORREF back = GetSysColor(COLOR_INFOBK);
  const COLORREF text = GetSysColor(COLOR_INFOTEXT);
  EXPECT_NE(back, text);  // a tip's text is readable on its background
  EXPECT_NE(GetSysColor(COLOR_BTNFACE), 0u);
  // Index 99 is no known colour, so it gives 0.
  EXPECT_EQ(GetSysColor(99), 0u);
  // The brush for a system colour is the index plus one, used as a handle value, the same form a
  // class background takes for a system colour.
  EXPECT_EQ(GetSysColorBrush(COLOR_INFOBK), reinterpret_cast<HBRUSH>(intptr_t{COLOR_INFOBK + 1}));
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

}  // namespace
