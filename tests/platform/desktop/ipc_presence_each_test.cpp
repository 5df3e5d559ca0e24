// Whether many windows are live, asked of their processes at once: live and missing windows of
// another process and of this one, a stopped process whose windows do not answer, and the id 0.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "child_copy.h"
#include "ipc_child_window.h"
#include "platform/desktop/ipc.h"
#include "platform/window/gui_app.h"
#include "platform/window/window.h"

namespace {

using namespace platform;
using Presence = ipc::Presence;

constexpr char kPresenceWindowClass[] = "IpcPresenceEachTestWindow";

HWND MakePresenceWindow() { return ipc_test::MakeWindowOfClass(kPresenceWindowClass, DefWindowProc); }

TEST(IpcPresenceEachCopy, DISABLED_Window) {
  ipc_test::ServeWindowUntilInputCloses(kPresenceWindowClass, MakePresenceWindow, [](HWND) {});
}

TEST(IpcPresenceEach, EachWindowIsToldAsGetPresenceTellsIt) {
  EnsureGuiApp();
  // Two copies of one child: one keeps running, the other is stopped so that it still holds its
  // windows but cannot answer.
  ChildCopy live("IpcPresenceEachCopy.DISABLED_Window", {});
  ChildCopy stopped("IpcPresenceEachCopy.DISABLED_Window", {});
  ASSERT_TRUE(live.started() && stopped.started());
  const ipc::WindowId liveId = ipc_test::ReportedWindowId(live);
  const ipc::WindowId stoppedId = ipc_test::ReportedWindowId(stopped);
  ASSERT_TRUE(liveId != 0 && stoppedId != 0);
  // Stop, unlike Kill, leaves the process in being, which is why its ids come back kNoAnswer
  // rather than kGone, even the id it never had.
  ASSERT_TRUE(stopped.Stop());
  const HWND hwnd = MakePresenceWindow();
  ASSERT_NE(hwnd, nullptr);
  const ipc::WindowId localId = ipc::RegisterWindow(hwnd, kPresenceWindowClass);
  ASSERT_NE(localId, 0u);

  // Each id is paired with its expected answer; liveId comes twice so that a repeated id in one
  // call is answered at each place.
  struct Case {
    const char* name;
    ipc::WindowId id;
    Presence presence;
  } const cases[] = {
      {"another process's window", liveId, Presence::kLive},
      {"a window that process does not have", liveId + 1, Presence::kGone},
      {"a stopped process's window", stoppedId, Presence::kNoAnswer},
      {"another window of the stopped process", stoppedId + 1, Presence::kNoAnswer},
      {"this process's window", localId, Presence::kLive},
      {"a window this process does not have", localId + 1, Presence::kGone},
      {"no window", 0, Presence::kGone},
      {"another process's window again", liveId, Presence::kLive},
  };
  std::vector<ipc::WindowId> ids;
  for (const Case& c : cases) ids.push_back(c.id);
  // One call for all ids; the result keeps their order and count, which the next lines rely on
  // when indexing by i.
  const std::vector<Presence> presence = ipc::GetPresenceEach(ids);
  ASSERT_EQ(presence.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(presence[i], cases[i].presence);
    // GetPresence is compared only for ids whose answer does not hinge on the stopped process.
    if (cases[i].presence != Presence::kNoAnswer) {
      EXPECT_EQ(ipc::GetPresence(ids[i]), cases[i].presence);
    }
  }
  ipc::UnregisterWindow(localId);
  DestroyWindow(hwnd);
  // A stopped process cannot notice its input closing, so it is killed and waited for here.
  stopped.Kill();
  stopped.Wait();
}

}  // namespace
