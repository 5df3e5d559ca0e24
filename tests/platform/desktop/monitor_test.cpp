/*
 * Checks the monitor functions against the screens Qt reports: the primary screen's bounds, work
 * area and flags, how the default flags pick a screen for a point off every screen, and failures
 * on bad input. A second check runs a copy of the test under Qt's offscreen platform with two
 * screens read from a JSON file. The copy asks which screen each of several points, rectangles and
 * a window falls on, writes the letters and the right screen's bounds as one line to descriptor 3,
 * and the parent reads and compares that line.
 */
#include "platform/desktop/monitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <string>

#include "child_copy.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"
#include "scoped_temp_dir.h"

namespace {

using namespace platform;

// Rects are compared as text so that a failing check prints all four edges.
std::string Describe(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(MonitorTest, ThePrimaryScreenWithItsWorkArea) {
  EnsureGuiApp();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect g = screen->geometry();
  const QRect w = screen->availableGeometry();
  // One pixel in from the top-left corner is surely on the primary screen.
  HMONITOR m = MonitorFromPoint(POINT{g.left() + 1, g.top() + 1}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(m, nullptr);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(m, &info));
  // QRect's right() is left + width - 1, so the exclusive RECT right edge is built from the width.
  EXPECT_EQ(Describe(info.rcMonitor), Describe(RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}));
  EXPECT_EQ(Describe(info.rcWork), Describe(RECT{w.left(), w.top(), w.left() + w.width(), w.top() + w.height()}));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);

  // Far off every screen: the flags decide.
  const POINT far{g.right() + 100000, g.bottom() + 100000};
  EXPECT_EQ(MonitorFromPoint(far, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(far, MONITOR_DEFAULTTOPRIMARY), m);
  EXPECT_EQ(MonitorFromPoint(far, MONITOR_DEFAULTTONEAREST), m);

  MONITORINFO unsized;
  unsized.cbSize = 0;
  EXPECT_FALSE(GetMonitorInfo(m, &unsized));
  EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
  // A null window gives null even with MONITOR_DEFAULTTONEAREST.
  EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONEAREST), nullptr);
}

// Runs under a desktop of two screens side by side, the left one primary, and reports which
// screen each place falls on: "L", "R" or "-" for none.
TEST(MonitorCopy, DISABLED_TwoScreens) {
  EnsureGuiApp();
  MONITORINFO info;
  // The left screen starts at x 0, so a screen's left edge tells which one it is.
  auto name = [&](HMONITOR m) -> std::string {
    if (!m || !GetMonitorInfo(m, &info)) return "-";
    return info.rcMonitor.left == 0 ? "L" : "R";
  };
  std::string line;
  // The screens are left 0..800 by 0..600 and right 800..1824 by 0..768; 900,10 is on the right,
  // and 799,599 is the left's last pixel.
  line += name(MonitorFromPoint(POINT{900, 10}, MONITOR_DEFAULTTONULL));
  line += name(MonitorFromPoint(POINT{799, 599}, MONITOR_DEFAULTTONULL));
  line += name(MonitorFromPoint(POINT{800, 700}, MONITOR_DEFAULTTONULL));   // below the left, on the right
  line += name(MonitorFromPoint(POINT{700, 700}, MONITOR_DEFAULTTONULL));   // below the left screen
  line += name(MonitorFromPoint(POINT{700, 650}, MONITOR_DEFAULTTONEAREST));  // 51 below the left, 100 left of the right
  // 5000,100 is nearest the right screen, but MONITOR_DEFAULTTOPRIMARY on the next line gives the
  // left one.
  line += name(MonitorFromPoint(POINT{5000, 100}, MONITOR_DEFAULTTONEAREST));
  line += name(MonitorFromPoint(POINT{5000, 100}, MONITOR_DEFAULTTOPRIMARY));
  line += name(MonitorFromPoint(POINT{-300, -300}, MONITOR_DEFAULTTONEAREST));
  // 700..1000 puts 200 of 300 columns on the right, and 500..850 puts 300 of 350 on the left; the
  // larger overlap wins.
  const RECT mostlyRight{700, 100, 1000, 300};
  const RECT mostlyLeft{500, 100, 850, 300};
  line += name(MonitorFromRect(&mostlyRight, MONITOR_DEFAULTTONULL));
  line += name(MonitorFromRect(&mostlyLeft, MONITOR_DEFAULTTONULL));
  WNDCLASSEX wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "MonitorCopyWindow";
  RegisterClassEx(&wc);
  // At 1100,200 and 200 wide, the window lies wholly on the right screen.
  HWND hwnd = CreateWindowEx(0, "MonitorCopyWindow", "", WS_VISIBLE, 1100, 200, 200, 100, nullptr, nullptr, nullptr, nullptr);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  line += " " + name(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL));
  GetMonitorInfo(MonitorFromPoint(POINT{900, 10}, MONITOR_DEFAULTTONULL), &info);
  // The right screen's bounds and flags, expected as 800,0,1824,768 and 0 since it is not primary.
  line += " " + Describe(info.rcMonitor) + " " + std::to_string(info.dwFlags);
  // Descriptor 3 is where the parent reads this line.
  dprintf(3, "%s\n", line.c_str());
}

TEST(MonitorTest, TheNearestOfTwoScreens) {
  ScopedTempDir dir;
  dir.Write("screens.json", R"({"screens": [
    {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96},
    {"name": "right", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}]})");
  ChildCopy copy("MonitorCopy.DISABLED_TwoScreens", {"QT_QPA_PLATFORM=offscreen:configfile=" + dir.File("screens.json")});
  ASSERT_TRUE(copy.started());
  // The ten letters follow the checks in order, R L R - L R L L R L, then the window's screen R,
  // then the right screen's bounds and flags.
  EXPECT_EQ(copy.ReadLine(), "RLR-LRLLRL R 800,0,1824,768 0");
  EXPECT_EQ(copy.Wait(), 0);
}

}  // namespace
