#include "platform/input/key_state.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <Qt>
#include <gtest/gtest.h>
#include <thread>

#include "platform/window/gui_app.h"
#include "platform/window/simulated_input.h"
#include "platform/window/window.h"
#include "platform/window/window_qt.h"
#include "tests/pump_messages.h"

namespace {

using namespace platform;

bool Held(int vk) { return GetKeyState(vk) < 0; }

class KeyStateTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApp();
    static const bool registered = [] {
      WNDCLASSEX wc;
      wc.lpfnWndProc = DefWindowProc;
      wc.lpszClassName = "KeyStateTestWindow";
      return RegisterClassEx(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    hwnd = CreateWindowEx(0, "KeyStateTestWindow", "", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    Pump();
  }
  void TearDown() override {
    for (int key : {int{Qt::Key_Shift}, int{Qt::Key_Control}, int{Qt::Key_Alt}}) SimulateKey(hwnd, key, false);
    Pump();
    DestroyWindow(hwnd);
    Pump();
  }
  HWND hwnd = nullptr;
};

TEST_F(KeyStateTest, EachModifierIsHeldFromItsPressToItsRelease) {
  struct Case {
    const char* name;
    int qtKey;
    int vk;
  };
  for (const Case& c : {Case{"shift", Qt::Key_Shift, VK_SHIFT}, Case{"control", Qt::Key_Control, VK_CONTROL},
                        Case{"alt", Qt::Key_Alt, VK_MENU}}) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Held(c.vk));
    SimulateKey(hwnd, c.qtKey, true);
    Pump();
    EXPECT_TRUE(Held(c.vk));
    EXPECT_EQ(GetKeyState(c.vk) & 0x8000, 0x8000);
    // Only that one.
    for (int other : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
      if (other != c.vk) {
        EXPECT_FALSE(Held(other));
      }
    }
    SimulateKey(hwnd, Qt::Key_A, true);
    SimulateKey(hwnd, Qt::Key_A, false);
    Pump();
    EXPECT_TRUE(Held(c.vk));
    SimulateKey(hwnd, c.qtKey, false);
    Pump();
    EXPECT_FALSE(Held(c.vk));
  }
  EXPECT_EQ(GetKeyState('A'), 0);
}

// A shortcut that opens a modal dialog has its release sent to the window the dialog has just
// blocked, where the toolkit drops it: a press from the keyboard whose release never came. Where
// the desktop tells the state (under X), it decides, and the key is not held; on the offscreen
// platform nothing can tell, and the press counts until its release.
TEST_F(KeyStateTest, AKeyboardPressWhoseReleaseNeverCameIsReleasedWhereTheDesktopTells) {
  Window* window = WindowFromHandle(hwnd);
  ASSERT_NE(window, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, 37, 0xffe3, 0);
  QCoreApplication::sendEvent(window, &press);
  EXPECT_EQ(Held(VK_CONTROL), !HasScreen());
  // A simulated press (no key code) lasts until its simulated release, with or without a desktop.
  SimulateKey(hwnd, Qt::Key_Control, true);
  Pump();
  EXPECT_TRUE(Held(VK_CONTROL));
}

// While a key message is processed, the modifiers are those it was pressed with; a change heard
// after the message was handed out is newer input, and once nothing waits in the queue what was
// heard last holds.
TEST_F(KeyStateTest, AKeyMessageBeingProcessedHasTheModifiersItWasPressedWith) {
  SimulateKey(hwnd, Qt::Key_Control, true);
  SimulateKey(hwnd, Qt::Key_A, true);
  SimulateKey(hwnd, Qt::Key_Control, false);
  SimulateKey(hwnd, Qt::Key_A, false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Held(VK_CONTROL)) << "heard: let go";
  MSG msg;
  const auto take = [&](WPARAM key) {
    return PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT && msg.wParam == key;
  };
  ASSERT_TRUE(take(VK_CONTROL));
  EXPECT_TRUE(Held(VK_CONTROL));
  ASSERT_TRUE(take('A'));
  EXPECT_TRUE(Held(VK_CONTROL)) << "A was pressed with Ctrl";
  ASSERT_TRUE(take(VK_CONTROL));
  EXPECT_FALSE(Held(VK_CONTROL));
  ASSERT_TRUE(take('A'));
  EXPECT_FALSE(Held(VK_CONTROL));

  // A Shift that went to no window of ours (a dialog's control took it) after A was queued: A keeps
  // its own modifiers; once nothing waits in the queue, what was heard holds.
  SimulateKey(hwnd, Qt::Key_A, true);
  QCoreApplication::processEvents();
  QKeyEvent elsewhere(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &elsewhere);
  ASSERT_TRUE(take('A'));
  EXPECT_FALSE(Held(VK_SHIFT));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(Held(VK_SHIFT));

  // Shift let go while A is being processed: newer input than A.
  SimulateKey(hwnd, Qt::Key_A, true);
  QCoreApplication::processEvents();
  ASSERT_TRUE(take('A'));
  EXPECT_TRUE(Held(VK_SHIFT));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QCoreApplication::sendEvent(WindowFromHandle(hwnd), &release);
  EXPECT_FALSE(Held(VK_SHIFT));
}

TEST_F(KeyStateTest, LosingTheUsersAttentionReleasesEveryKey) {
  SimulateKey(hwnd, Qt::Key_Shift, true);
  SimulateKey(hwnd, Qt::Key_Control, true);
  Pump();
  ASSERT_TRUE(Held(VK_SHIFT));
  SimulateAppActive(false);
  Pump();
  EXPECT_FALSE(Held(VK_SHIFT));
  EXPECT_FALSE(Held(VK_CONTROL));
  SimulateAppActive(true);
  Pump();
}

TEST_F(KeyStateTest, OffTheGuiThreadNothingIsHeld) {
  SimulateKey(hwnd, Qt::Key_Shift, true);
  Pump();
  SHORT state = -1;
  std::thread([&] { state = GetKeyState(VK_SHIFT); }).join();
  EXPECT_EQ(state, 0);
}

}  // namespace
