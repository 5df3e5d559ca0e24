// What a top-level window is beyond its place: kept on top, its icons, its activation, and the
// work area it is kept in.
#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/desktop/foreground_window.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/monitor.h"
#include "platform/window/window.h"
#include "platform/window/window_qt.h"
#include "tests/platform/png_fixture.h"
#include "tests/platform/recording_window.h"

namespace {

using namespace platform;
using platform_test::PumpTranslated;
using platform_test::SeenMessages;

// Makes a hidden top-level window of the recording class at 30,40. The tests treat 200x120 as its
// client size; the sizing-frame test reads that size back with GetClientRect.
HWND MakeWindow(const char* title, DWORD style = WS_CAPTION | WS_SYSMENU) {
  return CreateWindowEx(0, platform_test::RecordingClass(), title, style, 30, 40, 200, 120, nullptr, nullptr, nullptr,
                        nullptr);
}

// Gives the normal-position top-left and the client size as one string of the form "L,T WxH".
// Tests compare whole strings before and after a change, or keep only the part after the space to
// check the size.
std::string Rect(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(hwnd, &wp);
  return std::to_string(wp.rcNormalPosition.left) + "," + std::to_string(wp.rcNormalPosition.top) + " " +
         std::to_string(r.right) + "x" + std::to_string(r.bottom);
}

// Pumps again and again until span has passed, not just once, so that activation that arrives
// later is delivered. The 2 ms sleep keeps the loop from spinning.
void PumpFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    PumpTranslated();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Before each test the fixture pumps and then clears the shared message record, so nothing left by
// an earlier test is counted. After each test it destroys every window in made and pumps, so the
// destruction's messages are drained before the record is cleared again.
class WindowStateTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApp();
    PumpTranslated();
    SeenMessages().clear();
  }
  void TearDown() override {
    for (HWND w : made)
      if (IsWindow(w)) DestroyWindow(w);
    PumpTranslated();
    SeenMessages().clear();
  }
  // TearDown destroys windows made here; tests that create windows another way push them onto made
  // themselves.
  HWND Make(const char* title) {
    HWND w = MakeWindow(title);
    made.push_back(w);
    return w;
  }
  std::vector<HWND> made;
};

TEST_F(WindowStateTest, TopmostComesAndGoesThroughTheZOrder) {
  HWND hwnd = Make("topmost");
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  PumpTranslated();
  // Every step passes SWP_NOMOVE | SWP_NOSIZE, so each one must leave this place and size exactly
  // as they were.
  const std::string before = Rect(hwnd);
  struct Step {
    const char* name;
    HWND insertAfter;
    UINT flags;
    bool topmost;
  };
  // The steps run in order on one window, and each starts from the state the one before left.
  // Under SWP_NOZORDER the insert-after handle is ignored, so the HWND_NOTOPMOST in the second
  // step keeps the flag. HWND_TOP reorders the window without touching topmost.
  const Step steps[] = {
      {"HWND_TOPMOST sets it", HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE, true},
      {"SWP_NOZORDER leaves it", HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER, true},
      {"HWND_TOP leaves it", HWND_TOP, SWP_NOMOVE | SWP_NOSIZE, true},
      {"HWND_NOTOPMOST clears it", HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOSIZE, false},
      {"HWND_NOTOPMOST again changes nothing", HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOSIZE, false},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(SetWindowPos(hwnd, s.insertAfter, 0, 0, 0, 0, s.flags)) << s.name;
    PumpTranslated();
    // Topmost is checked as both the extended style the program reads and the toolkit's
    // stay-on-top hint, so the two must agree after every step.
    EXPECT_EQ((GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, s.topmost) << s.name;
    EXPECT_EQ(WindowFromHandle(hwnd)->windowFlags().testFlag(Qt::WindowStaysOnTopHint), s.topmost) << s.name;
    EXPECT_TRUE(IsWindowVisible(hwnd)) << s.name;
    EXPECT_EQ(Rect(hwnd), before) << s.name;
  }
}

TEST_F(WindowStateTest, TopmostOutlivesAStyleChangeAndStaysHiddenWhenHidden) {
  HWND hwnd = Make("hidden topmost");
  // The window was made hidden and is never shown, so making it topmost must not show it.
  ASSERT_TRUE(SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // The new style replaces the whole style and says nothing of topmost.
  SetWindowLongPtr(hwnd, GWL_STYLE, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  EXPECT_TRUE(WindowFromHandle(hwnd)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The comparison is exact, so the extended style must hold WS_EX_TOPMOST and nothing else.
  EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_TOPMOST));
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

// The sizes of the icon the window manager is given.
std::string ShownIconSizes(HWND hwnd) {
  // Lists the sizes the toolkit icon offers, each followed by a space; for example "16 " when only
  // the small icon is shown.
  std::string out;
  for (QSize s : WindowFromHandle(hwnd)->windowIcon().availableSizes()) out += std::to_string(s.width()) + " ";
  return out;
}

TEST_F(WindowStateTest, SetIconKeepsTwoIconsAndFallsBackToTheClassIcon) {
  // The three images have different sizes (24 for the class, 32 big, 16 small), so the shown icon
  // can be told apart by its size alone.
  const std::string classPng = platform_test::Png(24, Qt::blue), bigPng = platform_test::Png(32, Qt::red),
                    smallPng = platform_test::Png(16, Qt::green);
  ASSERT_TRUE(RegisterIconResource("WindowStateClassIcon", platform_test::Bytes(classPng)));
  ASSERT_TRUE(RegisterIconResource("WindowStateBig", platform_test::Bytes(bigPng)));
  ASSERT_TRUE(RegisterIconResource("WindowStateSmall", platform_test::Bytes(smallPng)));
  const HICON classIcon = LoadIcon(nullptr, "WindowStateClassIcon");
  const HICON big = LoadIcon(nullptr, "WindowStateBig");
  const HICON small = LoadIcon(nullptr, "WindowStateSmall");
  WNDCLASSEX wc;
  wc.lpfnWndProc = platform_test::RecordingProc;
  wc.hIcon = classIcon;
  wc.lpszClassName = "WindowStateIconClass";
  ASSERT_NE(RegisterClassEx(&wc), 0);
  HWND hwnd =
      CreateWindowEx(0, "WindowStateIconClass", "icons", WS_CAPTION, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  made.push_back(hwnd);
  // set returns the icon that the message replaced. get returns the window's own icon of that
  // kind, which is null when only the class icon applies.
  auto set = [&](WPARAM which, HICON icon) {
    return reinterpret_cast<HICON>(SendMessage(hwnd, WM_SETICON, which, reinterpret_cast<LPARAM>(icon)));
  };
  auto get = [&](WPARAM which) { return reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, which, 0)); };

  EXPECT_EQ(ShownIconSizes(hwnd), "24 ");
  EXPECT_EQ(get(ICON_BIG), nullptr) << "the class icon is not the window's own";
  // Nothing was replaced yet. The shown icon turns from the class's 24 to the small 16.
  EXPECT_EQ(set(ICON_SMALL, small), nullptr);
  EXPECT_EQ(ShownIconSizes(hwnd), "16 ");
  EXPECT_EQ(set(ICON_BIG, big), nullptr);
  EXPECT_EQ(ShownIconSizes(hwnd), "32 ") << "the big one where both are set";
  EXPECT_EQ(get(ICON_BIG), big);
  EXPECT_EQ(get(ICON_SMALL), small);
  // Clearing the big icon brings the small one back into view. Clearing both falls back to the
  // class icon.
  EXPECT_EQ(set(ICON_BIG, nullptr), big) << "the replaced icon comes back";
  EXPECT_EQ(ShownIconSizes(hwnd), "16 ");
  EXPECT_EQ(set(ICON_SMALL, nullptr), small);
  EXPECT_EQ(ShownIconSizes(hwnd), "24 ") << "neither: the class's";
}

TEST_F(WindowStateTest, ActivationIsToldWithTheWindowThatTakesIt) {
  HWND a = Make("a"), b = Make("b");
  ShowWindow(a, SW_SHOW);
  ShowWindow(b, SW_SHOW);
  SetForegroundWindow(a);
  // Activation can arrive later, so the loop pumps for 50 ms. If a never becomes active, the rest
  // of the test has nothing to observe, so it is skipped.
  PumpFor(std::chrono::milliseconds(50));
  if (!WindowFromHandle(a)->isActiveWindow()) GTEST_SKIP() << "this platform does not activate windows";
  // Clearing here means only the messages of the switch from a to b are counted.
  SeenMessages().clear();
  SetForegroundWindow(b);
  PumpFor(std::chrono::milliseconds(50));
  // Names the other window carried by a WM_ACTIVATE by which of the two test windows it is.
  auto name = [&](LPARAM lParam) {
    const auto other = reinterpret_cast<HWND>(lParam);
    return other == nullptr ? "null" : other == a ? "a" : other == b ? "b" : "other";
  };
  // Formats each WM_ACTIVATE as "state,minimised,other". The state is the low word of wParam (0
  // inactive, 1 active) and the minimised flag is the high word.
  auto activations = [&](HWND w) {
    std::vector<std::string> out;
    for (const auto& s : platform_test::SeenBy(w, [](UINT m) { return m == WM_ACTIVATE; })) {
      out.push_back(std::to_string(LOWORD(s.wParam)) + "," + std::to_string(HIWORD(s.wParam)) + "," + name(s.lParam));
    }
    return out;
  };
  // a hears exactly one deactivation naming b; b hears one activation whose other window is null.
  EXPECT_EQ(activations(a), std::vector<std::string>{"0,0,b"});
  EXPECT_EQ(activations(b), std::vector<std::string>{"1,0,null"});
}

// A window shown by a command that activates takes the keyboard from the window that had it (a
// dialog shown over its owner, whose first control is to be typed into); a quiet showing leaves it.
// On an X11 display without a window manager (QT_QPA_PLATFORM=xcb under Xvfb) nothing but the
// program activates a window, which is where the activation is seen to come from the command; the
// offscreen platform activates every window it shows, quiet or not, so there only the activating
// commands are checked.
TEST_F(WindowStateTest, ShowingCommandsThatActivateTakeTheActivation) {
  const bool activatesEveryShownWindow = QGuiApplication::platformName() == "offscreen";
  struct Case {
    const char* name;
    int command;
    bool activates;
  };
  const Case cases[] = {
      {"SW_SHOW", SW_SHOW, true},
      {"SW_SHOWNORMAL", SW_SHOWNORMAL, true},
      {"SW_SHOWMAXIMIZED", SW_SHOWMAXIMIZED, true},
      {"SW_RESTORE", SW_RESTORE, true},
      {"SW_SHOWDEFAULT", SW_SHOWDEFAULT, true},
      {"SW_SHOWNOACTIVATE", SW_SHOWNOACTIVATE, false},
      {"SW_SHOWNA", SW_SHOWNA, false},
  };
  HWND owner = Make("owner");
  ShowWindow(owner, SW_SHOW);
  for (const Case& c : cases) {
    if (!c.activates && activatesEveryShownWindow) continue;
    // The owner is made active again before every case, so each case starts from the same
    // activation.
    SetForegroundWindow(owner);
    PumpFor(std::chrono::milliseconds(20));
    if (GetActiveWindow() != owner) GTEST_SKIP() << "this platform does not activate windows";
    HWND shown = Make(c.name);
    ShowWindow(shown, c.command);
    PumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(GetActiveWindow(), c.activates ? shown : owner) << c.name;
    // Each shown window is destroyed before the next case, so every case shows just one window
    // over the owner.
    DestroyWindow(shown);
  }
  DestroyWindow(owner);
}

// A child window is no window of its own to activate: showing one in a window behind the active
// one leaves the activation where it was (a bar opened in every window at once would otherwise
// bring each window forward in turn).
TEST_F(WindowStateTest, ShowingAChildWindowLeavesTheActivation) {
  HWND behind = Make("behind");
  HWND front = Make("front");
  ShowWindow(behind, SW_SHOW);
  ShowWindow(front, SW_SHOW);
  SetForegroundWindow(front);
  PumpFor(std::chrono::milliseconds(20));
  if (GetActiveWindow() != front) GTEST_SKIP() << "this platform does not activate windows";
  // The child is created hidden inside the window that is behind; showing it is the step that must
  // not move the activation.
  HWND child = CreateWindowEx(0, platform_test::RecordingClass(), "child", WS_CHILD, 0, 0, 50, 20, behind, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  made.push_back(child);
  ShowWindow(child, SW_SHOW);
  PumpFor(std::chrono::milliseconds(20));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(GetActiveWindow(), front);
}

TEST_F(WindowStateTest, ShowStatesTheWindowGoesInto) {
  struct Case {
    const char* name;
    int command;
    bool visible;
    bool iconic;
    UINT showCmd;
  };
  // Each case gives the command, whether the window ends visible, whether it ends minimised, and
  // the showCmd that GetWindowPlacement then reports. The non-activating commands report
  // SW_SHOWNORMAL, and SW_HIDE leaves the never-shown window hidden and normal.
  const Case cases[] = {
      {"SW_SHOWMINIMIZED", SW_SHOWMINIMIZED, true, true, SW_SHOWMINIMIZED},
      {"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE, true, true, SW_SHOWMINIMIZED},
      {"SW_FORCEMINIMIZE", SW_FORCEMINIMIZE, true, true, SW_SHOWMINIMIZED},
      {"SW_MAXIMIZE", SW_MAXIMIZE, true, false, SW_SHOWMAXIMIZED},
      {"SW_SHOWNOACTIVATE", SW_SHOWNOACTIVATE, true, false, SW_SHOWNORMAL},
      {"SW_SHOWNA", SW_SHOWNA, true, false, SW_SHOWNORMAL},
      {"SW_SHOWDEFAULT", SW_SHOWDEFAULT, true, false, SW_SHOWNORMAL},
      {"SW_HIDE", SW_HIDE, false, false, SW_SHOWNORMAL},
  };
  for (const Case& c : cases) {
    // Every case uses a fresh window that has never been shown, so no earlier state carries over.
    HWND hwnd = Make(c.name);
    ShowWindow(hwnd, c.command);
    PumpTranslated();
    EXPECT_EQ(IsWindowVisible(hwnd) != 0, c.visible) << c.name;
    EXPECT_EQ(IsIconic(hwnd) != 0, c.iconic) << c.name;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(hwnd, &wp)) << c.name;
    EXPECT_EQ(wp.showCmd, c.showCmd) << c.name;
    // Showing without the activation is for this showing only.
    EXPECT_FALSE(WindowFromHandle(hwnd)->testAttribute(Qt::WA_ShowWithoutActivating)) << c.name;
    DestroyWindow(hwnd);
  }
}

// With a sizing frame the window starts at the client size asked and then takes whatever size it
// is given (the user's drag, the window manager's maximise), each told as WM_SIZE; without one it
// keeps its client size.
TEST_F(WindowStateTest, SizingFrameLetsTheWindowBeResizedAndMaximised) {
  // follows says whether the client size must take the size the toolkit window is given.
  struct Case {
    const char* name;
    DWORD style;
    bool follows;
  };
  const Case cases[] = {{"sizing frame", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, true},
                        {"fixed", WS_CAPTION | WS_SYSMENU, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND hwnd = MakeWindow(c.name, c.style);
    made.push_back(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    PumpTranslated();
    // The part after the space is the client size asked at creation.
    EXPECT_EQ(Rect(hwnd).substr(Rect(hwnd).find(' ') + 1), "200x120");
    SeenMessages().clear();
    Window* window = WindowFromHandle(hwnd);
    // Grows the toolkit window by 60 x 40, as the window manager would. The sizing frame follows
    // to 260x160 and the fixed window keeps 200x120.
    window->resize(window->size() + QSize(60, 40));
    PumpTranslated();
    EXPECT_EQ(Rect(hwnd).substr(Rect(hwnd).find(' ') + 1), c.follows ? "260x160" : "200x120");
    const auto sizes = platform_test::SeenBy(hwnd, [](UINT m) { return m == WM_SIZE; });
    if (c.follows) {
      ASSERT_FALSE(sizes.empty());
      EXPECT_EQ(sizes.back().wParam, SIZE_RESTORED);
      // lParam packs the new client size with the width in the low word and the height in the high
      // word: 260 and 160.
      EXPECT_EQ(sizes.back().lParam, MAKELPARAM(260, 160));
      // Asked again, the client size is the one asked.
      SetWindowPos(hwnd, nullptr, 0, 0, 150, 90, SWP_NOMOVE | SWP_NOZORDER);
      PumpTranslated();
      EXPECT_EQ(Rect(hwnd).substr(Rect(hwnd).find(' ') + 1), "150x90");
      SeenMessages().clear();
      // Maximising must end with a WM_SIZE whose wParam is SIZE_MAXIMIZED. The size it carries
      // depends on the screen, so it is not checked.
      ShowWindow(hwnd, SW_MAXIMIZE);
      PumpTranslated();
      const auto maximised = platform_test::SeenBy(hwnd, [](UINT m) { return m == WM_SIZE; });
      ASSERT_FALSE(maximised.empty());
      EXPECT_EQ(maximised.back().wParam, SIZE_MAXIMIZED);
    }
  }
}

TEST_F(WindowStateTest, TheWorkAreaIsThePrimaryScreens) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  RECT r{};
  // The work area is the primary screen's available geometry. RECT's right and bottom lie one past
  // the last pixel, so they are left + width and top + height; a 0,0 1024x740 area gives right
  // 1024 and bottom 740.
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0));
  EXPECT_EQ(r.left, work.left());
  EXPECT_EQ(r.top, work.top());
  EXPECT_EQ(r.right, work.left() + work.width());
  EXPECT_EQ(r.bottom, work.top() + work.height());
  // A null output pointer makes the call fail.
  EXPECT_FALSE(SystemParametersInfo(SPI_GETWORKAREA, 0, nullptr, 0));
  // An action other than the work area is not answered and fails.
  EXPECT_FALSE(SystemParametersInfo(0x0031, 0, &r, 0));
  bool offThread = true;
  // Asked from a thread other than the GUI thread, the call fails.
  std::thread([&] { offThread = SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0); }).join();
  EXPECT_FALSE(offThread);
}

}  // namespace
