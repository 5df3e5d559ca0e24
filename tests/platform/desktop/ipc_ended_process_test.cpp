// A process that was killed cannot remove its socket: whoever first finds the process ended does,
// so that the runtime folder does not fill with the sockets of killed editors.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "child_copy.h"
#include "ipc_child_window.h"
#include "platform/desktop/ipc.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"

namespace {

using namespace platform;

// Made with DefWindowProc only, since the child just has to exist and hold a registered window.
HWND MakePlainWindow() {
  const HWND hwnd = ipc_test::MakeWindowOfClass("IpcEndedProcessTestWindow", DefWindowProc);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

// Disabled so that it runs only as the child that ChildCopy starts; it serves its window until its
// input closes.
TEST(IpcEndedProcessCopy, DISABLED_Window) {
  ipc_test::ServeWindowUntilInputCloses("IpcEndedProcessTestWindow", MakePlainWindow, [](HWND) {});
}

TEST(IpcEndedProcess, WhoeverFindsAKilledProcessRemovesItsSocket) {
  EnsureGuiApp();
  // Each case is one way of touching the killed process's window id, and the socket must be gone
  // after it, even in the case that checks no result of its own.
  struct Case {
    const char* name;
    std::function<void(ipc::WindowId)> find;
  } cases[] = {
      {"a send",
       [](ipc::WindowId id) { EXPECT_EQ(ipc::SendMessageChecked(id, WM_USER, 0, 0).status, ipc::SendStatus::kGone); }},
      {"a post", [](ipc::WindowId id) { EXPECT_FALSE(ipc::PostMessage(id, WM_USER, 0, 0)); }},
      {"a look at the window", [](ipc::WindowId id) { EXPECT_EQ(ipc::GetPresence(id), ipc::Presence::kGone); }},
      {"a look at each window",
       [](ipc::WindowId id) {
         const ipc::WindowId ids[] = {id};
         EXPECT_EQ(ipc::GetPresenceEach(ids), std::vector<ipc::Presence>{ipc::Presence::kGone});
       }},
      {"a post to each window",
       [](ipc::WindowId id) {
         const ipc::WindowId ids[] = {id};
         ipc::PostMessageToClassEach(ids, "IpcEndedProcessTestWindow", WM_USER, 0, 0);
       }},
      {"a look at the class", [](ipc::WindowId id) { EXPECT_EQ(ipc::GetClassName(id), ""); }},
      {"a look at the process", [](ipc::WindowId id) { EXPECT_TRUE(ipc::ProcessEnded(id)); }},
  };
  // A fresh child for each case, because the first finder removes the socket and a later case
  // would find nothing left to remove.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildCopy child("IpcEndedProcessCopy.DISABLED_Window", {});
    ASSERT_TRUE(child.started());
    const auto id = ipc_test::ReportedWindowId(child);
    ASSERT_NE(id, 0u);
    const std::string socket = ipc::SocketPath(child.pid());
    ASSERT_TRUE(std::filesystem::exists(socket));
    // Asked before the kill, so a ProcessEnded that answered true for any id would not pass.
    EXPECT_FALSE(ipc::ProcessEnded(id)) << "a running process has not ended";

    child.Kill();
    child.Wait();
    // A kill gives the child no chance to clean up, so the socket is still there; this is what
    // makes the check after c.find mean something.
    EXPECT_TRUE(std::filesystem::exists(socket)) << "a killed process removed its own socket";
    c.find(id);
    EXPECT_FALSE(std::filesystem::exists(socket)) << "the socket of the killed process stays";
  }
}

TEST(IpcEndedProcess, ThisProcessHasNotEnded) {
  EnsureGuiApp();
  HWND hwnd = MakePlainWindow();
  const ipc::WindowId id = ipc::RegisterWindow(hwnd, "IpcEndedProcessTestWindow");
  EXPECT_FALSE(ipc::ProcessEnded(id));
  ipc::UnregisterWindow(id);
  EXPECT_FALSE(ipc::ProcessEnded(id)) << "its window is gone, not its process";
  // The id 0 names no window, and the answer for it is false too.
  EXPECT_FALSE(ipc::ProcessEnded(0));
  DestroyWindow(hwnd);
}

}  // namespace
