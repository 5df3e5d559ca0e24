// The edit window as the edit-window process drives it: the view and caret a command line asks
// for, and the output window of debug mode.
#include "editor/shell/process/process_edit_window.h"

#include <string>

#include "editor/shell/process/command_line.h"
#include "platform/desktop/ipc.h"
#include "tests/editor/shell/window/edit_wnd_fixture.h"

namespace {

class ProcessEditWindowTest : public EditWndFixture {
 protected:
  ProcessEditWindowTest() : EditWndFixture("ProcessEditWindow-test") {}

  // A window on the file as the command line asks, or null.
  std::unique_ptr<CProcessEditWindow> Open(const std::string& commandLine) {
    CCommandLineOptions parsed;
    parsed.Parse(commandLine, HostCommandLineSystem());
    request = parsed.m_fi;
    auto window = std::make_unique<CProcessEditWindow>(share, request);
    const char* path = request.szPath[0] ? request.szPath : nullptr;
    if (!window->Create(nullptr, 0) || !window->List(path)) return nullptr;
    window->Open(path, 99, false, -1);
    Pump();
    return window;
  }
  static IDocPane& ActivePane(CProcessEditWindow& window) {
    CEditDoc& doc = window.Window().Document();
    return *doc.Ports().panes[static_cast<size_t>(doc.GetActivePane())];
  }

  RecentFileRecord request{};
};

// Lines "line 1" ... "line 300", CR LF each: more than a pane shows.
std::string ManyLines() {
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST_F(ProcessEditWindowTest, TheCommandLinePlacesViewAndCaret) {
  const std::string path = File("many.txt", ManyLines());
  struct Case {
    const char* name;
    const char* options;
    int top, left;  // the view's top display line and left column
    POINT caret;    // display cells
  } cases[] = {
      {"view and caret", "-VY=5 -VX=1 -Y=10 -X=3", 4, 0, {2, 9}},
      {"view alone", "-VY=5 -VX=3", 4, 2, {0, 0}},
      {"a top line at the last line is kept", "-VY=300 -VX=1", 299, 0, {0, 0}},
      {"a top line at the line count is ignored, the caret still placed", "-VY=301 -VX=1 -Y=3 -X=2", 0, 0, {1, 2}},
      {"a column past the text is the line's end", "-Y=2 -X=40", 0, 0, {6, 1}},
      {"a line alone starts the line", "-Y=7", 0, 0, {0, 6}},
      {"nothing asked leaves the start", "", 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CProcessEditWindow> window = Open(path + " " + c.options);
    ASSERT_NE(window, nullptr);
    window->ApplyPositionRequest(request);
    IDocPane& pane = ActivePane(*window);
    EXPECT_EQ(pane.ViewTopLine(), c.top);
    EXPECT_EQ(pane.ViewLeftColumn(), c.left);
    EXPECT_EQ(pane.Caret().x, c.caret.x);
    EXPECT_EQ(pane.Caret().y, c.caret.y);
    EXPECT_TRUE(boxes.empty());
  }
}

// A start lists its window before loading the file: from then on the window has the file for every
// other start (in the list and in its answer), and a caret request another start makes while the
// file loads is carried out after this start's own, once the window takes its messages. The
// list's entry follows the document's file afterwards.
TEST_F(ProcessEditWindowTest, AListedWindowHasItsFileBeforeTheLoadAndKeepsCaretRequestsForAfterIt) {
  const std::string path = File("many.txt", ManyLines());
  CCommandLineOptions parsed;
  parsed.Parse(path + " -Y=10", HostCommandLineSystem());
  request = parsed.m_fi;
  CProcessEditWindow window(share, request);
  ASSERT_NE(window.Create(nullptr, 0), nullptr);
  EditWindowId found = 0;
  EXPECT_FALSE(share.FindEditWindowByListedPath(path.c_str(), &found)) << "listed before its listing";
  ASSERT_TRUE(window.List(path.c_str()));
  const EditWindowId id = window.Window().WindowId();
  ASSERT_NE(id, 0u);
  EXPECT_STREQ(window.Window().Document().m_szFilePath, "") << "the file is not loaded yet";
  EXPECT_TRUE(share.FindEditWindowByListedPath(path.c_str(), &found));
  EXPECT_EQ(found, id);
  EXPECT_EQ(std::string(share.AskWindowFileInfo(id).szPath), path);
  {
    CShareData::ExchangeLock lock(share);
    WriteExchangePosition(*record, 2, 20);
    platform::ipc::SendMessage(id, MYWM_SETCARETPOS, 0, 0);
  }
  window.Open(path.c_str(), 99, false, -1);
  window.ApplyPositionRequest(request);
  EXPECT_EQ(ActivePane(window).Caret().y, 9) << "this start's own request";
  Pump();
  EXPECT_EQ(ActivePane(window).Caret().x, 2) << "the other start's request, after it";
  EXPECT_EQ(ActivePane(window).Caret().y, 20);

  const std::string other = File("other.txt", "x\r\n");
  window.Window().Document().SetFilePath(other.c_str());
  EXPECT_TRUE(share.FindEditWindowByListedPath(other.c_str(), &found));
  EXPECT_FALSE(share.FindEditWindowByListedPath(path.c_str(), &found));
  EXPECT_TRUE(boxes.empty());
}

// A window its start gives up before listing it (another start listed one on the file meanwhile)
// never ran its loop: its end asks no loop to stop, for the only loop left is whoever shares the
// process (the game), and it is not listed.
TEST_F(ProcessEditWindowTest, AWindowGivenUpBeforeItsListingLeavesNoQuit) {
  EditWindowId id = 0;
  {
    CProcessEditWindow window(share, kEmptyRecentFileRecord);
    ASSERT_NE(window.Create(nullptr, 0), nullptr);
    id = window.Window().WindowId();
  }
  EXPECT_EQ(id, 0u);
  MSG msg;
  EXPECT_FALSE(platform::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "a quit for the host's loop";
  EXPECT_TRUE(share.GetEditWindowList(false).empty());
}

TEST_F(ProcessEditWindowTest, DebugModeMakesTheOutputWindowOfTheOutputType) {
  // The last type takes the "output" extension.
  const int type = kTypeSlots - 1;
  std::snprintf(record->TypeList[type].szTypeExts, sizeof record->TypeList[type].szTypeExts, "%s", "log output");
  const int32_t counter = record->TypeList[type].nChangeCounter;
  std::unique_ptr<CProcessEditWindow> window = Open("");
  ASSERT_NE(window, nullptr);
  window->Window().Document().m_bTypeFixed = true;

  window->BecomeOutputWindow();
  const CEditDoc& doc = window->Window().Document();
  EXPECT_EQ(record->hwndOutput, window->Window().WindowId());
  EXPECT_TRUE(doc.m_bOutputWindow);
  EXPECT_EQ(doc.m_nSettingType, type);
  EXPECT_FALSE(doc.m_bTypeFixed);
  EXPECT_EQ(record->TypeList[type].nChangeCounter, counter + 1);

  // A live output window keeps its role: a second one stays an ordinary window.
  std::unique_ptr<CProcessEditWindow> second = Open("");
  ASSERT_NE(second, nullptr);
  second->BecomeOutputWindow();
  EXPECT_EQ(record->hwndOutput, window->Window().WindowId());
  EXPECT_FALSE(second->Window().Document().m_bOutputWindow);
}

}  // namespace
