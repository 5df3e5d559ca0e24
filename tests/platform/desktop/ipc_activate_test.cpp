// Activating a window through its ipc id, in this process and in another, with and without a
// placement to apply first; and the window requests: another process places, shows, minimises and
// restores its own window when asked, in the order asked, and says how the window stands.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <csignal>
#include <unistd.h>

#include "child_copy.h"
#include "ipc_child_window.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/ipc.h"
#include "platform/window/window.h"

namespace {

using namespace platform;

constexpr UINT kReport = WM_USER + 50;
// Reports the frame's outer rectangle on the screen and whether it shows.
constexpr UINT kReportFrame = WM_USER + 51;

using ipc_test::Pump;

// "x,y,w,h state" of the window's normal rectangle, and its state: "min", "max" or "normal".
std::string Describe(HWND hwnd) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(hwnd, &wp)) return "none";
  const RECT& r = wp.rcNormalPosition;
  const char* state = IsIconic(hwnd) ? "min" : wp.showCmd == SW_SHOWMAXIMIZED ? "max" : "normal";
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
         std::to_string(r.bottom - r.top) + " " + state;
}

LRESULT ReportingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReport) {
    dprintf(3, "%s\n", Describe(hwnd).c_str());
    return 1;
  }
  if (message == kReportFrame) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    dprintf(3, "%ld,%ld,%ld,%ld %s\n", static_cast<long>(r.left), static_cast<long>(r.top),
            static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top),
            IsWindowVisible(hwnd) ? "shown" : "hidden");
    return 1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND IpcActivateMakeWindow(DWORD style = WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX) {
  static const bool registered = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = ReportingProc;
    wc.lpszClassName = "IpcActivateTestWindow";
    return RegisterClassEx(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  HWND hwnd =
      CreateWindowEx(0, "IpcActivateTestWindow", "activate", style, 40, 50, 200, 150, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

WINDOWPLACEMENT Placement(int x, int y, int w, int h) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  wp.showCmd = SW_SHOWNORMAL;
  wp.rcNormalPosition = RECT{x, y, x + w, y + h};
  return wp;
}

TEST(IpcActivate, AWindowHereIsPlacedThenShownAsItStands) {
  EnsureGuiApp();
  HWND hwnd = IpcActivateMakeWindow();
  const ipc::WindowId id = ipc::RegisterWindow(hwnd, "IpcActivateTestWindow");
  ASSERT_NE(id, 0u);

  // Hidden: shown, where it was.
  ASSERT_TRUE(ipc::Activate(id));
  Pump();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(Describe(hwnd), "40,50,200,150 normal");

  // Minimised, with a placement: placed, and restored.
  ShowWindow(hwnd, SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(hwnd));
  const WINDOWPLACEMENT wp = Placement(70, 80, 300, 220);
  ASSERT_TRUE(ipc::Activate(id, &wp));
  Pump();
  EXPECT_EQ(Describe(hwnd), "70,80,300,220 normal");

  // Minimised, without one: restored where it was.
  ShowWindow(hwnd, SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(hwnd));
  ASSERT_TRUE(ipc::Activate(id));
  Pump();
  EXPECT_EQ(Describe(hwnd), "70,80,300,220 normal");

  // Maximised: stays maximised.
  ShowWindow(hwnd, SW_MAXIMIZE);
  Pump();
  ASSERT_TRUE(ipc::Activate(id));
  Pump();
  EXPECT_EQ(Describe(hwnd).substr(Describe(hwnd).find(' ')), " max");

  ipc::UnregisterWindow(id);
  EXPECT_FALSE(ipc::Activate(id));
  DestroyWindow(hwnd);
  Pump();
}

// The other process: a window registered with ipc, minimised; it reports its id, then its
// placement each time it is asked, until its input closes.
TEST(IpcActivateCopy, DISABLED_MinimisedWindow) {
  ipc_test::ServeWindowUntilInputCloses("IpcActivateTestWindow", [] { return IpcActivateMakeWindow(); },
                                        [](HWND hwnd) { ShowWindow(hwnd, SW_MINIMIZE); });
}

TEST(IpcActivate, APlacementTravelsToTheOtherProcess) {
  EnsureGuiApp();
  ChildCopy child("IpcActivateCopy.DISABLED_MinimisedWindow", {});
  ASSERT_TRUE(child.started());
  const auto id = ipc_test::ReportedWindowId(child);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(ipc::ProcessOf(id), child.pid());

  const WINDOWPLACEMENT wp = Placement(90, 60, 320, 240);
  ASSERT_TRUE(ipc::Activate(id, &wp));
  // The activation runs on the other side before the send that follows it.
  EXPECT_EQ(ipc::SendMessage(id, kReport, 0, 0), 1);
  EXPECT_EQ(child.ReadLine(), "90,60,320,240 normal");
  child.CloseInput();
  EXPECT_EQ(child.Wait(), 0);
}

// The other process: a shown window that can be sized, registered with ipc.
TEST(IpcActivateCopy, DISABLED_ShownWindow) {
  ipc_test::ServeWindowUntilInputCloses(
      "IpcActivateTestWindow",
      [] { return IpcActivateMakeWindow(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VISIBLE); }, [](HWND) {});
}

TEST(IpcActivate, TheOtherProcessPlacesAndShowsItsWindowAsAsked) {
  EnsureGuiApp();
  ChildCopy child("IpcActivateCopy.DISABLED_ShownWindow", {});
  ASSERT_TRUE(child.started());
  const auto id = ipc_test::ReportedWindowId(child);
  ASSERT_NE(id, 0u);

  // Each request is done when it returns: the report that follows sees it.
  ASSERT_TRUE(ipc::SetWindowPos(id, 0, 90, 60, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_EQ(ipc::SendMessage(id, kReportFrame, 0, 0), 1);
  EXPECT_EQ(child.ReadLine(), "90,60,320,240 shown");
  WINDOWPLACEMENT placement{};
  ASSERT_TRUE(ipc::GetWindowPlacement(id, &placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(placement.rcNormalPosition.left, 90);
  EXPECT_EQ(placement.rcNormalPosition.top, 60);

  // Only the size, then only the place.
  ASSERT_TRUE(ipc::SetWindowPos(id, 0, 0, 0, 250, 180, SWP_NOMOVE | SWP_NOZORDER));
  ASSERT_TRUE(ipc::SetWindowPos(id, 0, 15, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(ipc::SendMessage(id, kReportFrame, 0, 0), 1);
  EXPECT_EQ(child.ReadLine(), "15,25,250,180 shown");

  EXPECT_FALSE(ipc::IsIconic(id));
  ASSERT_TRUE(ipc::ShowWindow(id, SW_MINIMIZE));
  EXPECT_TRUE(ipc::IsIconic(id));
  ASSERT_TRUE(ipc::ShowWindow(id, SW_RESTORE));
  EXPECT_FALSE(ipc::IsIconic(id));
  ASSERT_TRUE(ipc::GetWindowPlacement(id, &placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));

  ASSERT_TRUE(ipc::ShowWindow(id, SW_HIDE));
  EXPECT_EQ(ipc::SendMessage(id, kReportFrame, 0, 0), 1);
  EXPECT_EQ(child.ReadLine(), "15,25,250,180 hidden");
  EXPECT_FALSE(ipc::IsWindowVisible(id));
  ASSERT_TRUE(ipc::ShowWindow(id, SW_SHOWNOACTIVATE));
  EXPECT_TRUE(ipc::IsWindowVisible(id));

  child.CloseInput();
  EXPECT_EQ(child.Wait(), 0);

  // The process is gone: every request fails at once.
  EXPECT_FALSE(ipc::GetWindowPlacement(id, &placement));
  EXPECT_FALSE(ipc::IsIconic(id));
  EXPECT_FALSE(ipc::ShowWindow(id, SW_RESTORE));
  EXPECT_FALSE(ipc::SetWindowPos(id, 0, 0, 0, 10, 10, 0));
}

// A window minimised since it was made has never laid its client area out: restored and sized
// at once, it takes the size asked (its frame is not measured against an empty client area).
TEST(IpcActivate, AWindowMinimisedSinceItsStartTakesTheSizeAskedOnceRestored) {
  EnsureGuiApp();
  ChildCopy child("IpcActivateCopy.DISABLED_MinimisedWindow", {});
  ASSERT_TRUE(child.started());
  const auto id = ipc_test::ReportedWindowId(child);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(ipc::ShowWindow(id, SW_RESTORE));
  ASSERT_TRUE(ipc::SetWindowPos(id, 0, 90, 60, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_EQ(ipc::SendMessage(id, kReport, 0, 0), 1);
  const std::string report = child.ReadLine();
  EXPECT_EQ(report.substr(0, 6), "90,60,");
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(report.c_str(), "%*d,%*d,%d,%d", &width, &height), 2) << report;
  EXPECT_GE(width, 300);
  EXPECT_LE(width, 320);
  EXPECT_GE(height, 200);
  EXPECT_LE(height, 240);
  child.CloseInput();
  EXPECT_EQ(child.Wait(), 0);
}

TEST(IpcActivate, AWindowNoLongerRegisteredRefusesTheRequests) {
  EnsureGuiApp();
  HWND hwnd = IpcActivateMakeWindow(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE);
  const ipc::WindowId id = ipc::RegisterWindow(hwnd, "IpcActivateTestWindow");
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(ipc::SetWindowPos(id, 0, 30, 35, 220, 160, SWP_NOZORDER));
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 35);
  EXPECT_EQ(r.right - r.left, 220);
  EXPECT_EQ(r.bottom - r.top, 160);
  ipc::UnregisterWindow(id);
  WINDOWPLACEMENT placement{};
  EXPECT_FALSE(ipc::GetWindowPlacement(id, &placement));
  EXPECT_FALSE(ipc::ShowWindow(id, SW_HIDE));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_FALSE(ipc::GetWindowPlacement(id, nullptr));
  DestroyWindow(hwnd);
  Pump();
}

}  // namespace
