// A script that never ends holds its window until a quit signal interrupts it; the window's normal
// close, with its question about unsaved text, follows.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "editor/script_macros/script_macro_mgr.h"
#include "editor/shell/window/edit_wnd_fixture.h"
#include "editor/view/macros/macro_manager_factory.h"
#include "platform/core/quit_signal.h"
#include "platform/text/sjis_literal.h"

namespace {

class ScriptQuitTest : public EditWndFixture {};

TEST_F(ScriptQuitTest, AQuitSignalInterruptsAnEndlessScriptAndTheCloseQuestionFollows) {
  platform::InstallQuitSignals();
  InstallMacroEngine(MacroEngineKind::kScript, &ScriptMacroEngine);
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  std::snprintf(record->szMACROFOLDER, sizeof record->szMACROFOLDER, "%s/", folder.c_str());
  std::snprintf(record->MacroSlots[0].File, sizeof record->MacroSlots[0].File, "endless.js");
  File("endless.js", "InsText('unsaved');\nwhile (true) {}\n");

  std::vector<platform::MessageBoxRequest> asked;
  const platform::MessageBoxHook fixtureBoxes = platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& r) {
    asked.push_back(r);
    return IDCANCEL;  // keep the window: the question is what the test looks for
  });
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
  platform::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(31600u, 0), 0);  // run slot 0
  over.store(true);
  signaller.join();
  EXPECT_TRUE(asked.empty()) << "an interrupted script is no error";

  Pump();
  Pump();
  platform::SetQuitSignalCallback(std::move(previous));
  platform::SetMessageBoxHook(fixtureBoxes);
  platform::ClearQuitSignal();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].text.find("は変更されています。 閉じる前に保存しますか？"_sj), std::string::npos) << asked[0].text;
  EXPECT_TRUE(platform::IsWindow(hwnd)) << "cancelled: the window stays";
}

}  // namespace
