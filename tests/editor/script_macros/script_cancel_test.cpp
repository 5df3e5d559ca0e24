// A script that runs on and on can be stopped from the cancel dialog that shows after a second; the
// script's calls into the editor still work while the dialog shows, and the window stays open.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/script_macros/script_slot_fixture.h"
#include "platform/core/quit_signal.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/timer.h"
#include "tests/editor/foundation/text/doc_text.h"

namespace {

namespace dt = platform::dialog_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Action { kCancel, kClose };

// What the test's timer saw and did while the script ran.
struct Watcher {
  HWND frame = nullptr;
  CEditDoc* doc = nullptr;
  Action action = Action::kCancel;
  Clock::time_point start;
  std::optional<Clock::duration> shownAfter;
  bool ownerDisabled = false;
  std::string message;
  bool acted = false;
};
Watcher* g_watcher = nullptr;

// Runs in the job's pump: the user reads the dialog and acts once the script has typed "ab".
void WatchTick(HWND, UINT, UINT_PTR, DWORD) {
  Watcher& w = *g_watcher;
  for (HWND d : dt::OpenDialogs()) {
    if (dt::TemplateOf(d) != "191" || !platform::IsWindowVisible(d)) continue;
    if (!w.shownAfter) {
      w.shownAfter = Clock::now() - w.start;
      w.ownerDisabled = !platform::IsWindowEnabled(w.frame);
      w.message = platform::GetWindowText(platform::GetDlgItem(d, 1330));
    }
    if (w.acted || DocText(w.doc->m_cDocLineMgr) != "ab") continue;
    w.acted = w.action == Action::kCancel ? dt::Click(d, IDCANCEL) : platform::PostMessage(w.frame, WM_CLOSE, 0, 0);
  }
}

class ScriptCancelTest : public ScriptSlotFixture {};

TEST_F(ScriptCancelTest, AnEndlessScriptStopsFromTheCancelDialogOrACloseAndTheWindowStays) {
  struct Case {
    const char* name;
    Action action;
    bool closeQuestion;  // the close request comes back once the script has stopped
  };
  const Case cases[] = {
      {"cancel button", Action::kCancel, false},
      {"close request", Action::kClose, true},
  };
  platform::InstallQuitSignals();
  auto previousQuit = platform::SetQuitSignalCallback([] {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEditWnd* w = MakeWithScript("InsText('a');\nvar t = Date.now();\nwhile (Date.now() - t < 1300) {}\nInsText('b');\nwhile (true) {}\n");
    ASSERT_NE(w, nullptr);
    MessageBoxCapture boxes(IDCANCEL);  // Cancel keeps the window at its close question
    const std::vector<platform::MessageBoxRequest>& asked = boxes.requests;
    const HWND frame = w->Window();
    Watcher watcher;
    watcher.frame = frame;
    watcher.doc = &w->Document();
    watcher.action = c.action;
    watcher.start = Clock::now();
    g_watcher = &watcher;
    ASSERT_TRUE(platform::SetTimer(frame, 4711, 20, WatchTick));

    // Without a way to stop it the script would hold the test for ever: a quit signal ends it
    // (and the test fails) after a long while.
    std::mutex mutex;
    std::condition_variable over;
    bool done = false;
    std::thread watchdog([&] {
      std::unique_lock lock(mutex);
      if (!over.wait_for(lock, 20s, [&] { return done; })) ::kill(::getpid(), SIGTERM);
    });
    RunSlot(frame);
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    over.notify_one();
    watchdog.join();
    platform::KillTimer(frame, 4711);

    EXPECT_TRUE(watcher.acted);
    ASSERT_TRUE(watcher.shownAfter.has_value()) << "the dialog never showed";
    EXPECT_GE(*watcher.shownAfter, 1s) << "a shorter run shows no dialog";
    EXPECT_TRUE(watcher.ownerDisabled) << "the window takes no input while the script runs";
    EXPECT_NE(watcher.message.find(kScriptName), std::string::npos) << watcher.message;
    EXPECT_EQ(DocText(w->Document().m_cDocLineMgr), "ab") << "calls made while the dialog shows reach the editor";
    EXPECT_TRUE(asked.empty()) << "a stopped script is no error: " << (asked.empty() ? "" : asked[0].text);
    for (HWND d : dt::OpenDialogs()) EXPECT_NE(dt::TemplateOf(d), "191") << "the dialog goes with the run";
    EXPECT_TRUE(platform::IsWindowEnabled(frame));

    Pump();
    Pump();
    EXPECT_EQ(asked.size(), c.closeQuestion ? 1u : 0u);
    EXPECT_TRUE(platform::IsWindow(frame)) << "the window stays";
    g_watcher = nullptr;
    windows.clear();
    Pump();
  }
  platform::SetQuitSignalCallback(std::move(previousQuit));
  platform::ClearQuitSignal();
}

}  // namespace
