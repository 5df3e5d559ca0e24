// Posts and sends that go only to a window of a given class, the class asked with the message: to
// another process's window and to one of this process, of that class or not, and to a window that
// is gone.
#include <cstdlib>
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

constexpr char kToClassWindowClass[] = "IpcToClassTestWindow";
constexpr UINT kToClassNote = WM_USER + 72;  // posted
constexpr UINT kToClassAsk = WM_USER + 73;   // sent; answered with wParam + 100

int toClassLocalMessages = 0;
WPARAM toClassLastLocal = 0;

// Here each message is counted; in the copy, reported on descriptor 3.
LRESULT ToClassCountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kToClassNote && message != kToClassAsk) return DefWindowProc(hwnd, message, wParam, lParam);
  ++toClassLocalMessages;
  toClassLastLocal = wParam;
  return static_cast<LRESULT>(wParam) + 100;
}

LRESULT ToClassReportingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kToClassNote && message != kToClassAsk) return DefWindowProc(hwnd, message, wParam, lParam);
  dprintf(3, "%s=%d\n", message == kToClassNote ? "note" : "ask", static_cast<int>(wParam));
  return static_cast<LRESULT>(wParam) + 100;
}

TEST(IpcToClassCopy, DISABLED_ReportingWindow) {
  ipc_test::ServeWindowUntilInputCloses(
      kToClassWindowClass, [] { return ipc_test::MakeWindowOfClass(kToClassWindowClass, ToClassReportingProc); },
      [](HWND) {});
}

TEST(IpcToClass, AnotherProcesssWindowGetsOnlyWhatIsForItsClass) {
  EnsureGuiApp();
  ChildCopy child("IpcToClassCopy.DISABLED_ReportingWindow", {});
  ASSERT_TRUE(child.started());
  const auto id = ipc_test::ReportedWindowId(child);
  ASSERT_NE(id, 0u);

  EXPECT_TRUE(ipc::PostMessageToClass(id, kToClassWindowClass, kToClassNote, 5, 0));
  EXPECT_EQ(child.ReadLine(), "note=5");
  ipc::SendOutcome answer = ipc::SendMessageToClass(id, kToClassWindowClass, kToClassAsk, 6, 0);
  EXPECT_EQ(answer.status, ipc::SendStatus::kAnswered);
  EXPECT_EQ(answer.result, 106);
  EXPECT_EQ(child.ReadLine(), "ask=6");

  struct Refused {
    const char* what;
    ipc::WindowId id;
    std::string className;
  } const refused[] = {
      {"another class", id, "AnotherClass"},
      {"the start of the class's name", id, "IpcToClassTestWindo"},
      {"a name longer than a class's", id, std::string(64, 'x')},
      {"a window its process does not have", id + 1, kToClassWindowClass},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_FALSE(ipc::PostMessageToClass(r.id, r.className, kToClassNote, 1, 0));
    answer = ipc::SendMessageToClass(r.id, r.className, kToClassAsk, 1, 0);
    EXPECT_EQ(answer.status, ipc::SendStatus::kGone);
    EXPECT_EQ(answer.result, 0);
  }
  // Messages arrive in order: the next ones are those after 5 and 6, so none of the refused came.
  EXPECT_TRUE(ipc::PostMessageToClass(id, kToClassWindowClass, kToClassNote, 7, 0));
  EXPECT_EQ(child.ReadLine(), "note=7");
  EXPECT_EQ(ipc::SendMessageToClass(id, kToClassWindowClass, kToClassAsk, 8, 0).result, 108);
  EXPECT_EQ(child.ReadLine(), "ask=8");

  child.Kill();
  child.Wait();
  EXPECT_FALSE(ipc::PostMessageToClass(id, kToClassWindowClass, kToClassNote, 9, 0)) << "killed";
  EXPECT_EQ(ipc::SendMessageToClass(id, kToClassWindowClass, kToClassAsk, 9, 0).status, ipc::SendStatus::kGone)
      << "killed";
}

// A post to many windows at once: each window of the class gets it once, in its order among the
// posts, whether in another process, in this one, or with two windows in one process; a window of
// another class, one its process does not have and one of an ended process get nothing and hold
// up nobody.
TEST(IpcToClass, APostToEachReachesEveryWindowOfTheClassOnce) {
  EnsureGuiApp();
  ChildCopy first("IpcToClassCopy.DISABLED_ReportingWindow", {});
  ChildCopy second("IpcToClassCopy.DISABLED_ReportingWindow", {});
  ChildCopy ended("IpcToClassCopy.DISABLED_ReportingWindow", {});
  ASSERT_TRUE(first.started() && second.started() && ended.started());
  const auto firstId = ipc_test::ReportedWindowId(first);
  const auto secondId = ipc_test::ReportedWindowId(second);
  const auto endedId = ipc_test::ReportedWindowId(ended);
  ASSERT_TRUE(firstId != 0 && secondId != 0 && endedId != 0);
  ended.Kill();
  ended.Wait();
  const HWND hwnd = ipc_test::MakeWindowOfClass(kToClassWindowClass, ToClassCountingProc);
  const HWND other = ipc_test::MakeWindowOfClass("AnotherClass", ToClassCountingProc);
  ASSERT_TRUE(hwnd && other);
  const ipc::WindowId localId = ipc::RegisterWindow(hwnd, kToClassWindowClass);
  const ipc::WindowId otherId = ipc::RegisterWindow(other, "AnotherClass");
  ASSERT_TRUE(localId != 0 && otherId != 0);
  toClassLocalMessages = 0;

  const std::vector<ipc::WindowId> ids{firstId, endedId, localId, firstId + 1, secondId, otherId};
  ipc::PostMessageToClassEach(ids, kToClassWindowClass, kToClassNote, 1, 0);
  ipc::PostMessageToClassEach(ids, kToClassWindowClass, kToClassNote, 2, 0);
  ipc::PostMessageToClassEach(ids, "AnotherClass", kToClassNote, 3, 0);
  ipc::PostMessageToClassEach(ids, std::string(64, 'x'), kToClassNote, 4, 0);
  for (ChildCopy* child : {&first, &second}) {
    EXPECT_EQ(child->ReadLine(), "note=1");
    EXPECT_EQ(child->ReadLine(), "note=2");
    // Nothing else came before the next post.
    EXPECT_TRUE(ipc::PostMessageToClass(child == &first ? firstId : secondId, kToClassWindowClass, kToClassNote, 5, 0));
    EXPECT_EQ(child->ReadLine(), "note=5");
  }
  ipc_test::Pump();
  // This process's window of the class had 1 and 2; the window of the other class had 3.
  EXPECT_EQ(toClassLocalMessages, 3);
  ipc::UnregisterWindow(localId);
  ipc::UnregisterWindow(otherId);
  DestroyWindow(hwnd);
  DestroyWindow(other);
}

TEST(IpcToClass, ThisProcesssWindowGetsOnlyWhatIsForItsClass) {
  EnsureGuiApp();
  const HWND hwnd = ipc_test::MakeWindowOfClass(kToClassWindowClass, ToClassCountingProc);
  ASSERT_NE(hwnd, nullptr);
  const ipc::WindowId id = ipc::RegisterWindow(hwnd, kToClassWindowClass);
  ASSERT_NE(id, 0u);
  toClassLocalMessages = 0;
  EXPECT_FALSE(ipc::PostMessageToClass(id, "AnotherClass", kToClassNote, 1, 0));
  EXPECT_EQ(ipc::SendMessageToClass(id, "AnotherClass", kToClassAsk, 1, 0).status, ipc::SendStatus::kGone);
  EXPECT_EQ(toClassLocalMessages, 0);
  EXPECT_EQ(ipc::SendMessageToClass(id, kToClassWindowClass, kToClassAsk, 2, 0).result, 102);
  EXPECT_TRUE(ipc::PostMessageToClass(id, kToClassWindowClass, kToClassNote, 3, 0));
  ipc_test::Pump();
  EXPECT_EQ(toClassLocalMessages, 2);
  EXPECT_EQ(toClassLastLocal, 3u);
  ipc::UnregisterWindow(id);
  EXPECT_FALSE(ipc::PostMessageToClass(id, kToClassWindowClass, kToClassNote, 4, 0)) << "no longer registered";
  EXPECT_EQ(ipc::SendMessageToClass(id, kToClassWindowClass, kToClassAsk, 4, 0).status, ipc::SendStatus::kGone);
  ipc_test::Pump();
  EXPECT_EQ(toClassLocalMessages, 2);
  DestroyWindow(hwnd);
}

}  // namespace
