// Where the cursor is: over the program's window its mouse events tell, so that asking several
// times a frame costs no round trip to the display server; a move by the program is asked of the
// server again.
#include "platform/desktop/cursor_pos.h"

#include <gtest/gtest.h>

#include "platform/desktop/desktop.h"
#include "platform/window/simulated_input.h"
#include "platform/window/window.h"
#include "platform/window/window_tree.h"

namespace cursor_pos_test {

using namespace platform;

void Pump() {
  MSG msg;
  for (int i = 0; i < 5; ++i) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
}

class CursorPosTest : public testing::Test {
 protected:
  CursorPosTest() {
    WNDCLASSEX wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "CursorPosTestClass";
    RegisterClassEx(&wc);
    hwnd = CreateWindowEx(0, "CursorPosTestClass", "cursor", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, CW_USEDEFAULT,
                          CW_USEDEFAULT, 320, 200, nullptr, nullptr, nullptr, nullptr);
    Pump();
  }
  ~CursorPosTest() override {
    DestroyWindow(hwnd);
    Pump();
  }
  POINT At() const {
    POINT p{-1, -1};
    EXPECT_TRUE(GetCursorClientPos(hwnd, &p));
    return p;
  }

  HWND hwnd = nullptr;
};

TEST_F(CursorPosTest, OverTheWindowItsMouseEventsSayWhereTheCursorIs) {
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(SetCursorClientPos(hwnd, 100, 100));
  Pump();  // the pointer comes over the window
  EXPECT_EQ(At().x, 100);
  EXPECT_EQ(At().y, 100);
  // A move the window hears of, which the server's own cursor does not make here: the window's
  // events are what is asked.
  SimulateMouseMove(hwnd, 30, 40);
  Pump();
  EXPECT_EQ(At().x, 30);
  EXPECT_EQ(At().y, 40);
  POINT screen{}, origin{};
  ASSERT_TRUE(GetCursorPos(&screen));
  MapWindowPoints(hwnd, nullptr, &origin, 1);
  EXPECT_EQ(screen.x - origin.x, 30);
  EXPECT_EQ(screen.y - origin.y, 40);
}

TEST_F(CursorPosTest, AMoveByTheProgramIsSeenAtOnce) {
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(SetCursorClientPos(hwnd, 100, 100));
  Pump();
  // Before any event tells of it.
  ASSERT_TRUE(SetCursorClientPos(hwnd, 60, 70));
  EXPECT_EQ(At().x, 60);
  EXPECT_EQ(At().y, 70);
  Pump();
  EXPECT_EQ(At().x, 60);
  EXPECT_EQ(At().y, 70);
}

}  // namespace cursor_pos_test
