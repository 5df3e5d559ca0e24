// A send that tells a window that answered 0 from one that never answered: another process's
// window answers, then the process is stopped (no answer within the limit), then killed (gone).
#include <cstdlib>
#include <gtest/gtest.h>

#include "child_copy.h"
#include "ipc_child_window.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/ipc.h"
#include "platform/window/window.h"

namespace {

using namespace platform;

// Answers wParam back, so that 0 is a real answer too.
constexpr UINT kEcho = WM_USER + 71;

// Returns wParam as the result, so an answer of 0 comes from the window and not from a failed
// send.
LRESULT EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kEcho) return static_cast<LRESULT>(wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeEchoWindow() {
  const HWND hwnd = ipc_test::MakeWindowOfClass("IpcSendCheckedTestWindow", EchoProc);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

// Runs only as the child and serves the echo window until its input closes.
TEST(IpcSendCheckedCopy, DISABLED_EchoWindow) {
  ipc_test::ServeWindowUntilInputCloses("IpcSendCheckedTestWindow", MakeEchoWindow, [](HWND) {});
}

// Sets the send limit for its scope and sets 5 seconds again at the end, so later tests do not
// keep the short limit.
class SendTimeoutScope {
 public:
  explicit SendTimeoutScope(std::chrono::milliseconds limit) { ipc::SetSendTimeout(limit); }
  ~SendTimeoutScope() { ipc::SetSendTimeout(std::chrono::seconds(5)); }
};

TEST(IpcSendChecked, AnswerNoAnswerAndGoneAreTold) {
  EnsureGuiApp();
  ChildCopy child("IpcSendCheckedCopy.DISABLED_EchoWindow", {});
  ASSERT_TRUE(child.started());
  const auto id = ipc_test::ReportedWindowId(child);
  ASSERT_NE(id, 0u);

  // wParam 0 echoes 0, so only the status, not the result, tells this answer from a failure.
  ipc::SendOutcome answer = ipc::SendMessageChecked(id, kEcho, 0, 0);
  EXPECT_EQ(answer.status, ipc::SendStatus::kAnswered) << "0 is an answer";
  EXPECT_EQ(answer.result, 0);
  answer = ipc::SendMessageChecked(id, kEcho, 42, 0);
  EXPECT_EQ(answer.status, ipc::SendStatus::kAnswered);
  EXPECT_EQ(answer.result, 42);
  // A window id its process does not have.
  EXPECT_EQ(ipc::SendMessageChecked(id + 1, kEcho, 5, 0).status, ipc::SendStatus::kGone);

  // 300 ms keeps the wait on the stopped process short.
  const SendTimeoutScope shortLimit(std::chrono::milliseconds(300));
  // The stopped process still exists but handles nothing, so the send runs out its limit and gives
  // kNoAnswer with result 0.
  ASSERT_TRUE(child.Stop());
  answer = ipc::SendMessageChecked(id, kEcho, 7, 0);
  EXPECT_EQ(answer.status, ipc::SendStatus::kNoAnswer) << "stopped";
  EXPECT_EQ(answer.result, 0);

  child.Kill();
  child.Wait();
  // Killed, the process is gone; the plain SendMessage gives 0, which it cannot tell apart from an
  // answer of 0.
  answer = ipc::SendMessageChecked(id, kEcho, 7, 0);
  EXPECT_EQ(answer.status, ipc::SendStatus::kGone) << "killed";
  EXPECT_EQ(ipc::SendMessage(id, kEcho, 7, 0), 0);
}

TEST(IpcSendChecked, ThisProcesssWindowAndAMissingOne) {
  EnsureGuiApp();
  HWND hwnd = MakeEchoWindow();
  const ipc::WindowId id = ipc::RegisterWindow(hwnd, "IpcSendCheckedTestWindow");
  ASSERT_NE(id, 0u);
  const ipc::SendOutcome answer = ipc::SendMessageChecked(id, kEcho, 0, 0);
  EXPECT_EQ(answer.status, ipc::SendStatus::kAnswered);
  ipc::UnregisterWindow(id);
  // The window itself still exists; only its id no longer reaches it once unregistered.
  EXPECT_EQ(ipc::SendMessageChecked(id, kEcho, 3, 0).status, ipc::SendStatus::kGone);
  DestroyWindow(hwnd);
}

}  // namespace
