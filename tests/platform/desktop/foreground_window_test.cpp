/*
 * These tests cover bringing a minimised window back from a worker thread through CallOnGuiThread,
 * and switching the input method for each window. The fixture makes a visible 160 by 120 window
 * for every test and pumps messages so the window has settled. TearDown destroys the window only
 * if it still exists, then pumps again.
 */
#include "platform/desktop/foreground_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/window/gui_call.h"
#include "platform/input/input_method.h"
#include "platform/window/simulated_input.h"
#include "platform/window/window.h"
#include "tests/pump_messages.h"

namespace {

using namespace platform;

class ForegroundTest : public testing::Test {
 protected:
  // The class is registered only once per process, through the static initialiser.
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASSEX wc;
      wc.lpfnWndProc = DefWindowProc;
      wc.lpszClassName = "ForegroundTestClass";
      return RegisterClassEx(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    hwnd = CreateWindowEx(0, "ForegroundTestClass", "front", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                          CW_USEDEFAULT, CW_USEDEFAULT, 160, 120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    Pump();
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    Pump();
  }
  HWND hwnd = nullptr;
};

TEST_F(ForegroundTest, ARequestFromAnotherThreadRestoresTheWindowOnTheGuiThread) {
  SimulateMinimize(hwnd);
  Pump();
  ASSERT_TRUE(IsIconic(hwnd));
  // These flags are atomic because both the worker thread and the GUI thread touch them.
  std::atomic<bool> ran{false};
  std::atomic<bool> onGuiThread{false};
  // CallOnGuiThread returns true once the call is queued. The main thread does not pump until
  // after join, so the lambda cannot have run before Pump.
  std::thread worker([&] {
    EXPECT_TRUE(CallOnGuiThread([&] {
      ShowWindow(hwnd, SW_SHOWNORMAL);
      onGuiThread = SetForegroundWindow(hwnd) != 0;  // fails off the GUI thread
      ran = true;
    }));
  });
  worker.join();
  EXPECT_FALSE(ran);  // waits for the GUI thread to take in its events
  Pump();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(onGuiThread);
  EXPECT_FALSE(IsIconic(hwnd));
  // With a null window, SetForegroundWindow reports failure by returning 0.
  EXPECT_EQ(SetForegroundWindow(nullptr), 0);
}

TEST_F(ForegroundTest, TheInputMethodIsSwitchedPerWindow) {
  EnableInputMethod(hwnd, true);
  EXPECT_TRUE(IsInputMethodEnabled(hwnd));
  EnableInputMethod(hwnd, false);
  EXPECT_FALSE(IsInputMethodEnabled(hwnd));
  EnableInputMethod(nullptr, true);  // no window, nothing to do
  EXPECT_FALSE(IsInputMethodEnabled(nullptr));
}

}  // namespace
