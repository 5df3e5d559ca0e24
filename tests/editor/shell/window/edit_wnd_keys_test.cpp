// Keys that reach the edit window through its own loop while it was busy: each waits in the queue
// and is judged by the modifiers held when it was pressed, however late the loop takes it. A key
// typed while a file loads waits for the whole text.
#include <gtest/gtest.h>

#include <Qt>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "edit_wnd_fixture.h"
#include "editor/foundation/text/job_progress.h"
#include "editor/foundation/ui/message_pump.h"
#include "editor/view/pane/edit_view.h"
#include "platform/window/simulated_input.h"

namespace {

using EditWndKeysTest = EditWndFixture;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string AllText(CEditDoc& doc) {
  std::string text;
  int length = 0;
  for (int i = 0; const char* line = doc.m_cDocLineMgr.GetLineText(i, &length); ++i) text.append(line, length);
  return text;
}

std::string FirstLine(CEditDoc& doc) {
  int length = 0;
  const char* text = doc.m_cDocLineMgr.GetLineText(0, &length);
  return text ? std::string(text, static_cast<size_t>(length)) : std::string();
}

TEST_F(EditWndKeysTest, KeysTypedWhileBusyKeepTheModifiersTheyWerePressedWith) {
  struct Case {
    const char* name;
    std::function<void(HWND pane)> press;  // all of it before the loop runs
    const char* onDisk;                    // the file after the window closed
    std::optional<std::string> asked;      // the first line when the close question came; none: not asked
  };
  const Case cases[] = {
      {"x, s, then Ctrl pressed and held: typed, no save",
       [](HWND pane) {
         platform::SimulateTypedKey(pane, Qt::Key_X, "x");
         platform::SimulateTypedKey(pane, Qt::Key_S, "s");
         platform::SimulateKey(pane, Qt::Key_Control, true);
       },
       "one\r\n", "xsone\r\n"},
      {"x, then a whole Ctrl+S: saved",
       [](HWND pane) {
         platform::SimulateTypedKey(pane, Qt::Key_X, "x");
         platform::SimulateKey(pane, Qt::Key_Control, true);
         platform::SimulateKey(pane, Qt::Key_S, true);
         platform::SimulateKey(pane, Qt::Key_Control, false);
         platform::SimulateKey(pane, Qt::Key_S, false);
       },
       "xone\r\n", std::nullopt},
  };
  int opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file of its own: the caret goes where the last window of the same file left it.
    const std::string path = File("busy" + std::to_string(++opened) + ".txt", "one\r\n");
    CEditWnd* w = Make(path.c_str());
    ASSERT_NE(w, nullptr);
    auto* pane = dynamic_cast<CEditView*>(w->Document().Ports().panes[0]);
    ASSERT_NE(pane, nullptr);
    std::optional<std::string> asked;
    const platform::MessageBoxHook before = platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
      asked = FirstLine(w->Document());
      return IDNO;
    });
    c.press(pane->Window());
    platform::PostMessage(w->Window(), WM_CLOSE, 0, 0);
    w->RunMessageLoop();
    platform::SetMessageBoxHook(before);
    EXPECT_EQ(w->Window(), nullptr);
    EXPECT_EQ(Bytes(path), c.onDisk);
    EXPECT_EQ(asked, c.asked);
    // Ctrl is let go of where no window is left to hear it.
    platform::SimulateAppActive(false);
    platform::SimulateAppActive(true);
    MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
    windows.clear();
  }
}

// The load and the wrap let messages through as they go (every 512 and 1,024 lines); a key
// typed then went to the pane at once and was put into the half-read text, wherever its end was.
TEST_F(EditWndKeysTest, AKeyTypedWhileAFileLoadsWaitsForTheWholeText) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\r\n";
  const std::string path = File("long.txt", text);
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  auto* pane = dynamic_cast<CEditView*>(w->Document().Ports().panes[0]);
  ASSERT_NE(pane, nullptr);
  static HWND typedTo;
  static int pumps;
  typedTo = pane->Window();
  pumps = 0;
  JobUi ui;
  ui.pump = [] {
    // The second pump comes after the first 512 lines are read.
    if (++pumps == 2) platform::SimulateTypedKey(typedTo, Qt::Key_X, "x");
    return PumpMessagesHoldingInput();
  };
  SetJobUi(ui);
  const bool opened = w->Document().OpenFile(path.c_str(), 99, false);
  SetJobUi({});
  ASSERT_TRUE(opened);
  EXPECT_GT(pumps, 2);
  Pump();
  EXPECT_EQ(AllText(w->Document()), "x" + text);
}

}  // namespace
