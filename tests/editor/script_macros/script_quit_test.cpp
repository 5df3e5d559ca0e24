// A quit signal interrupts a script that never ends, before its cancel dialog has shown; the
// window's normal close, with its question about unsaved text, follows.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "editor/foundation/message_box_capture.h"
#include "editor/script_macros/script_slot_fixture.h"
#include "platform/core/quit_signal.h"
#include "platform/text/sjis_literal.h"

namespace {

class ScriptQuitTest : public ScriptSlotFixture {};

TEST_F(ScriptQuitTest, AQuitSignalInterruptsAnEndlessScriptAndTheCloseQuestionFollows) {
  platform::InstallQuitSignals();
  CEditWnd* w = MakeWithScript("InsText('unsaved');\nwhile (true) {}\n");
  ASSERT_NE(w, nullptr);
  MessageBoxCapture boxes(IDCANCEL);  // Cancel keeps the window at its close question
  const std::vector<platform::MessageBoxRequest>& asked = boxes.requests;
  const HWND hwnd = w->Window();
  auto previous = platform::SetQuitSignalCallback([hwnd] { platform::PostMessage(hwnd, WM_CLOSE, 0, 0); });

  // Signals until the script is over: the first may come before the script starts watching.
  std::atomic<bool> over{false};
  std::thread signaller([&] {
    while (!over.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!over.load()) ::kill(::getpid(), SIGTERM);
    }
  });
  RunSlot(hwnd);
  over.store(true);
  signaller.join();
  EXPECT_TRUE(asked.empty()) << "an interrupted script is no error";

  Pump();
  Pump();
  platform::SetQuitSignalCallback(std::move(previous));
  platform::ClearQuitSignal();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].text.find("は変更されています。 閉じる前に保存しますか？"_sj), std::string::npos) << asked[0].text;
  EXPECT_TRUE(platform::IsWindow(hwnd)) << "cancelled: the window stays";
}

}  // namespace
