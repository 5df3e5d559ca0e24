// Whether another process's window shows, asked through its ipc id.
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

// Sent to the other process's window: ShowWindow with the command in wParam.
constexpr UINT kShow = WM_USER + 60;

using ipc_test::Pump;

// Shows or hides itself on kShow, so the test can change another process's window from outside;
// returning 1 tells the sender it was handled.
LRESULT ShowingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kShow) {
    ShowWindow(hwnd, static_cast<int>(wParam));
    return 1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND IpcVisibleMakeWindow() {
  // Registered once per process through a static initialiser, since both tests and the child call
  // this function.
  static const bool registered = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = ShowingProc;
    wc.lpszClassName = "IpcVisibleTestWindow";
    return RegisterClassEx(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  // Without WS_VISIBLE the window starts hidden.
  return CreateWindowEx(0, "IpcVisibleTestWindow", "visible", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 10, 10, 120,
                        80, nullptr, nullptr, nullptr, nullptr);
}

// The other process: a hidden window registered with ipc; it reports the id and serves until its
// input closes.
TEST(IpcVisibleCopy, DISABLED_HiddenWindow) {
  ipc_test::ServeWindowUntilInputCloses("IpcVisibleTestWindow", IpcVisibleMakeWindow, [](HWND) {});
}

TEST(IpcVisible, AnotherProcesssWindowAsItShows) {
  EnsureGuiApp();
  ChildCopy child("IpcVisibleCopy.DISABLED_HiddenWindow", {});
  ASSERT_TRUE(child.started());
  const auto id = ipc_test::ReportedWindowId(child);
  ASSERT_NE(id, 0u);
  EXPECT_FALSE(ipc::IsWindowVisible(id)) << "made hidden";
  struct Step {
    const char* name;
    int command;
    bool visible;
  };
  // Each step changes the window inside the child; minimising leaves it counted as shown, only
  // SW_HIDE makes it not visible.
  const Step steps[] = {
      {"shown", SW_SHOW, true},
      {"minimised still counts as shown", SW_MINIMIZE, true},
      {"restored", SW_RESTORE, true},
      {"hidden", SW_HIDE, false},
      {"shown again", SW_SHOWNOACTIVATE, true},
  };
  for (const Step& s : steps) {
    // SendMessage returns only after ShowingProc has run, so the visibility asked next already
    // reflects the command.
    ASSERT_EQ(ipc::SendMessage(id, kShow, static_cast<WPARAM>(s.command), 0), 1) << s.name;
    EXPECT_EQ(ipc::IsWindowVisible(id), s.visible) << s.name;
  }
  // Closing the input lets the child leave its serving loop and exit with 0; after that the id
  // reports not visible.
  child.CloseInput();
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_FALSE(ipc::IsWindowVisible(id)) << "its process has ended";
}

TEST(IpcVisible, AWindowOfThisProcess) {
  EnsureGuiApp();
  HWND hwnd = IpcVisibleMakeWindow();
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  const ipc::WindowId id = ipc::RegisterWindow(hwnd, "IpcVisibleTestWindow");
  ASSERT_NE(id, 0u);
  // Visibility is read when asked, not taken when the window was registered.
  EXPECT_TRUE(ipc::IsWindowVisible(id)) << "shown before it was registered";
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_FALSE(ipc::IsWindowVisible(id));
  ShowWindow(hwnd, SW_SHOW);
  // Shown again before unregistering, so the false that follows comes from the id and not from the
  // window's state.
  ipc::UnregisterWindow(id);
  EXPECT_FALSE(ipc::IsWindowVisible(id)) << "no longer registered";
  DestroyWindow(hwnd);
  Pump();
}

}  // namespace
