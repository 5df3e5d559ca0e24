// The tool, help and menu commands of a pane: the dialogs they open beep until the dialogs are
// there, a command text's fields stay inside their arguments, the help files' questions, and the
// menus they pop up.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/text/editor_path.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/tools/about_dialog_port.h"
#include "editor/view/tools/compare_dialog_port.h"
#include "editor/view/tools/external_command_dialog_port.h"
#include "platform/window/beep.h"
#include "platform/desktop/cursor_pos.h"
#include "platform/desktop/ipc.h"
#include "platform/text/sjis_literal.h"
#include "platform/desktop/win_help.h"
#include "platform/window/window.h"
#include "platform/window/window_tree.h"
#include "scoped_temp_dir.h"
#include "tests/editor/view/pane/menu_capture.h"
#include "tests/editor/view/pane/pane_window_fixture.h"
#include "url_opener_capture.h"

namespace {

// Command numbers sent through Run; the rest come from cmd.
constexpr int kExtCommandDialog = 31270;
constexpr int kActivateSqlPlus = 30170;
constexpr int kExecSqlPlus = 30171;
constexpr int kCompare = 30950;
constexpr int kCommandList = 31445;
constexpr int kExtHelp1 = 31450;
constexpr int kAbout = 31455;
constexpr int kRMenu = 31580;

// Records each beep's type while it lives and puts the previous hook back when destroyed, so a
// test counts only the beeps in its own scope.
class BeepCount {
 public:
  BeepCount() {
    m_previous = platform::SetBeepHook([this](UINT type) { beeps.push_back(type); });
  }
  ~BeepCount() { platform::SetBeepHook(m_previous); }
  std::vector<UINT> beeps;

 private:
  platform::BeepHook m_previous;
};

// Records every help request instead of opening help, and answers 1 as success. A HELP_KEY
// request's data is the keyword, copied into keys as a string.
class WinHelpCapture {
 public:
  WinHelpCapture() {
    m_previous = platform::SetWinHelpHook([this](const platform::WinHelpRequest& request) {
      requests.push_back(request);
      if (request.command == HELP_KEY) keys.emplace_back(reinterpret_cast<const char*>(request.data));
      return BOOL{1};
    });
  }
  ~WinHelpCapture() { platform::SetWinHelpHook(m_previous); }
  std::vector<platform::WinHelpRequest> requests;
  std::vector<std::string> keys;

 private:
  platform::WinHelpHook m_previous;
};

// A pane in a window, so that what the commands post reaches the window of its edit window.
class ToolCommandsTest : public PaneWindowFixture {
 protected:
  // text travels as a pointer in the first parameter; it is null for the commands that take none.
  LRESULT Run(int command, const char* text = nullptr) {
    return view->RunCommand(command, true, reinterpret_cast<LPARAM>(text), 0, 0, 0);
  }
  // The commands posted to the edit window since the last call.
  std::vector<int> Posted() {
    // Drains the WM_COMMAND messages queued for top, keeping each command's id from
    // LOWORD(wParam). PM_REMOVE means a second call sees only what was posted after the first.
    std::vector<int> ids;
    MSG msg;
    while (platform::PeekMessage(&msg, top, WM_COMMAND, WM_COMMAND, PM_REMOVE)) ids.push_back(LOWORD(msg.wParam));
    return ids;
  }
};

// ---------------------------------------------------------------- the dialogs of later steps

struct DialogCase {
  const char* name;
  int command;
  // Installs a minimal dialog that counts its runs and cancels; gives back what it replaced, put
  // back by the returned function.
  std::function<std::function<void()>(int* runs)> install;
};

// Every install puts in a runner that counts its call and returns false, as if the dialog were
// cancelled; About's runner returns nothing.
const DialogCase kDialogs[] = {
    {"ExternalCommand", kExtCommandDialog,
     [](int* runs) {
       auto old = SetExternalCommandDialogRunner([runs](HWND, CEditDoc&, ExternalCommandChoice*) {
         ++*runs;
         return false;
       });
       return [old] { SetExternalCommandDialogRunner(old); };
     }},
    {"Compare", kCompare,
     [](int* runs) {
       auto old = SetCompareDialogRunner([runs](HWND, CEditDoc&, CompareDialogChoice*) {
         ++*runs;
         return false;
       });
       return [old] { SetCompareDialogRunner(old); };
     }},
    {"About", kAbout,
     [](int* runs) {
       auto old = SetAboutDialogRunner([runs](HWND) { ++*runs; });
       return [old] { SetAboutDialogRunner(old); };
     }},
};

class DialogTable : public ToolCommandsTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(DialogTable, BeepsUntilItsDialogIsThereThenRunsIt) {
  const DialogCase& c = GetParam();
  MessageBoxCapture boxes;
  BeepCount beeps;
  // Before install, the command only beeps, once, with MB_ICONHAND.
  Run(c.command);
  EXPECT_EQ(beeps.beeps, std::vector<UINT>{MB_ICONHAND});
  int runs = 0;
  // restore puts the replaced runner back right after the run.
  const std::function<void()> restore = c.install(&runs);
  Run(c.command);
  restore();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(beeps.beeps.size(), 1u) << "no beep once the dialog is there";
  EXPECT_TRUE(boxes.requests.empty());
  // A cancelled dialog posts nothing to the edit window.
  EXPECT_TRUE(Posted().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, DialogTable, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- external commands

class ExecCommandTest : public ToolCommandsTest {
 protected:
  // The editor's current folder becomes dir, so a relative name such as given lands there; the old
  // folder is saved here and put back in TearDown.
  void SetUp() override {
    ToolCommandsTest::SetUp();
    savedFolder = EditorCurrentFolder();
    SetEditorCurrentFolder(dir.path().string());
    // A name that a shell would take for two commands.
    std::snprintf(doc->m_szFilePath, sizeof doc->m_szFilePath, "%s", dir.File("a;touch x").c_str());
    // bGetStdout at 1 captures the program's output.
    record->bGetStdout = 1;
  }
  void TearDown() override {
    SetEditorCurrentFolder(savedFolder);
    ToolCommandsTest::TearDown();
  }
  ScopedTempDir dir;
  std::string savedFolder;
};

TEST_F(ExecCommandTest, AFileNameThroughItsFieldIsOneArgumentAndRunsNothingElse) {
  MessageBoxCapture boxes;
  // $F fills in the whole path, so touch makes one file with the ;, the space and ".seen" in its
  // name, and no x.
  Run(cmd::kExecCommand, "touch $F.seen");
  EXPECT_TRUE(dir.Exists("a;touch x.seen")) << "the program got the whole name as one argument";
  EXPECT_FALSE(dir.Exists("x"));
  EXPECT_FALSE(dir.Exists("x.seen"));
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(ExecCommandTest, TheDialogsCommandIsKeptWithItsOutputChoiceAndRun) {
  // Stored as no capture, so the dialog must be offered false.
  record->bGetStdout = 0;
  bool offered = true;
  const ExternalCommandDialogRunner old =
      SetExternalCommandDialogRunner([&](HWND, CEditDoc&, ExternalCommandChoice* choice) {
        offered = choice->capture;
        choice->commandLine = "touch \"$F.from dialog\"";
        choice->capture = true;
        return true;
      });
  Run(kExtCommandDialog);
  SetExternalCommandDialogRunner(old);
  EXPECT_FALSE(offered) << "the dialog starts from the stored choice";
  // The dialog's choice is stored: the capture setting, the command as the first history entry,
  // and a history of one.
  EXPECT_EQ(record->bGetStdout, 1);
  EXPECT_STREQ(record->szCmdArr[0], "touch \"$F.from dialog\"");
  EXPECT_EQ(record->nCmdArrNum, 1);
  EXPECT_TRUE(dir.Exists("a;touch x.from dialog"));
  EXPECT_FALSE(dir.Exists("x"));

  // A text given to the command runs without the dialog and stays out of the history.
  Run(kExtCommandDialog, "touch given");
  EXPECT_TRUE(dir.Exists("given"));
  EXPECT_EQ(record->nCmdArrNum, 1);
}

TEST_F(ToolCommandsTest, SqlPlusHasNoWindowHereAndOnlySaysSo) {
  MessageBoxCapture boxes;
  // Neither command finds the program's window, so each only shows a box; the second box has the
  // error icon.
  Run(kActivateSqlPlus);
  Run(kExecSqlPlus);
  ASSERT_EQ(boxes.requests.size(), 2u);
  EXPECT_EQ(boxes.requests[0].text, "Oracle SQL*Plusをアクティブ表示します。\n\n\nOracle SQL*Plusが起動されていません。\n"_sj);
  EXPECT_EQ(boxes.requests[1].text, "Oracle SQL*Plusで実行します。\n\n\nOracle SQL*Plusが起動されていません。\n"_sj);
  EXPECT_EQ(boxes.requests[1].flags & MB_ICONERROR, MB_ICONERROR);
  EXPECT_EQ(boxes.requests[1].caption, "tovara");
}

// ---------------------------------------------------------------- help

struct UnsetHelpCase {
  const char* name;
  int answer;
  bool sheets;  // Yes with no settings sheet: a beep ends it
};

const UnsetHelpCase kUnsetHelp[] = {
    {"No", IDNO, false},
    {"Cancel", IDCANCEL, false},
    {"YesWithoutSettingsSheets", IDYES, false},
};

class UnsetHelpTable : public ToolCommandsTest, public testing::WithParamInterface<UnsetHelpCase> {};

TEST_P(UnsetHelpTable, ExtHelp1WithNothingSetAsksAndDoesNothingElse) {
  // Both the common and the type's help file are emptied, so no help file is set at all.
  common().szExtHelp[0] = '\0';
  type().szExtHelp[0] = '\0';
  MessageBoxCapture boxes(GetParam().answer);
  BeepCount beeps;
  WinHelpCapture help;
  Run(kExtHelp1);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "外部ヘルプ１が設定されていません。\n今すぐ設定しますか?"_sj);
  EXPECT_EQ(boxes.requests[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST);
  // Every answer brings one beep; Yes brings a second, 2 against 1.
  EXPECT_EQ(beeps.beeps.size(), GetParam().answer == IDYES ? 2u : 1u);
  // No answer opens help or posts anything.
  EXPECT_TRUE(help.requests.empty());
  EXPECT_TRUE(Posted().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsetHelpTable, testing::ValuesIn(kUnsetHelp),
                         [](const testing::TestParamInfo<UnsetHelpCase>& info) { return info.param.name; });

TEST_F(ToolCommandsTest, ExtHelp1OpensTheTypesFileOrTheCommonOneAtTheWordUnderTheCaret) {
  SetText("alpha beta\r\n");
  view->PlaceCursor(7, 0, true, 20);
  struct Case {
    const char* name;
    const char* common;
    const char* type;
    std::string file;
  };
  // An empty type file falls back to the common one, whose relative name is read beside the
  // executable. The type's own absolute path is used exactly, even though the common one is set
  // too.
  const Case cases[] = {
      {"common, beside the executable", "ext.hlp", "", CShareData::ExecutableFolder() + "ext.hlp"},
      {"the type's own, exact", "ext.hlp", "/help/type.hlp", "/help/type.hlp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::snprintf(common().szExtHelp, sizeof common().szExtHelp, "%s", c.common);
    std::snprintf(type().szExtHelp, sizeof type().szExtHelp, "%s", c.type);
    MessageBoxCapture boxes;
    WinHelpCapture help;
    Run(kExtHelp1);
    EXPECT_TRUE(boxes.requests.empty());
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].helpFile, c.file);
    EXPECT_EQ(help.keys, std::vector<std::string>{"beta"});
  }
}

TEST_F(ToolCommandsTest, AnExistingHelpFileReachesTheDesktopWithoutANotFoundBox) {
  SetText("alpha beta\r\n");
  view->PlaceCursor(7, 0, true, 20);
  ScopedTempDir folder;
  // Both files exist, so neither command shows a not-found box.
  folder.Write("ext.hlp", "help");
  folder.Write("manual.html", "<html></html>");
  std::snprintf(type().szExtHelp, sizeof type().szExtHelp, "%s", folder.File("ext.hlp").c_str());
  std::snprintf(type().szExtHtmlHelp, sizeof type().szExtHtmlHelp, "%s", folder.File("manual.html").c_str());
  // With bHtmlHelpIsSingle at 0 on the type, the page goes to the desktop opener.
  type().bHtmlHelpIsSingle = 0;
  MessageBoxCapture boxes;
  UrlOpenerCapture desktop;
  Run(kExtHelp1);
  Run(cmd::kExtHtmlHelp);
  EXPECT_TRUE(boxes.requests.empty());
  // The word at the caret is the HTML page's place; the old help format has none.
  EXPECT_EQ(desktop.urls, (std::vector<std::string>{"file://" + folder.File("ext.hlp"),
                                                    "file://" + folder.File("manual.html") + "#beta"}));
}

// The resident window of the single HTML help viewer: what the exchange area holds when it is asked.
struct ResidentHelp {
  // record gives the exchange area to read; file, keyword and from keep what the last message
  // carried.
  SharedSettings* record = nullptr;
  std::string file;
  std::string keyword;
  WPARAM from = 0;
};
ResidentHelp& Resident() {
  static ResidentHelp resident;
  return resident;
}

// The exchange area holds the file, a NUL, then the keyword. Each is read up to its NUL or the
// area's end, and wParam is the sender's id.
LRESULT ResidentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != MYWM_HTMLHELP) return platform::DefWindowProc(hwnd, message, wParam, lParam);
  ResidentHelp& r = Resident();
  const char* area = r.record->szExchangeText;
  r.file = std::string(area, strnlen(area, kExchangeTextSize));
  const char* keyword = area + r.file.size() + 1;
  r.keyword = std::string(keyword, strnlen(keyword, kExchangeTextSize - r.file.size() - 1));
  r.from = wParam;
  return 0;
}

TEST_F(ToolCommandsTest, TheSingleHtmlViewerGetsFileAndKeywordCutOnAWholeCharacter) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = ResidentProc;
  wc.lpszClassName = "ToolTestResident";
  platform::RegisterClassEx(&wc);
  const HWND hwnd = platform::CreateWindowEx(0, "ToolTestResident", "resident", 0, 0, 0, 10, 10, nullptr, nullptr,
                                             nullptr, nullptr);
  const platform::ipc::WindowId resident = platform::ipc::RegisterWindow(hwnd, "ToolTestResident");
  ASSERT_NE(resident, 0u);
  // The resident window is found through the shared settings' id.
  record->hwndResident = resident;
  Resident().record = record.get();
  common().bHtmlHelpIsSingle = 1;
  // The edit window's id, which must arrive as wParam.
  editWindow.id = 4242;
  const std::string file = "/help/manual.chm";
  // The keyword's last kanji would need one byte more than the area has.
  const std::string keyword = std::string(kExchangeTextSize - file.size() - 3, 'k') + "漢"_sj;
  MessageBoxCapture boxes;
  // Here the file and keyword are given as the two parameters, not taken from the settings and the
  // caret.
  view->RunCommand(cmd::kExtHtmlHelp, true, reinterpret_cast<LPARAM>(file.c_str()),
                   reinterpret_cast<LPARAM>(keyword.c_str()), 0, 0);
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(Resident().file, file);
  // The cut drops the kanji's two bytes together instead of leaving its lead byte alone at the
  // end.
  EXPECT_EQ(Resident().keyword, keyword.substr(0, keyword.size() - 2));
  EXPECT_EQ(Resident().from, 4242u);

  // Not single: no help control here, and the box says so.
  common().bHtmlHelpIsSingle = 0;
  Resident().file.clear();
  view->RunCommand(cmd::kExtHtmlHelp, true, reinterpret_cast<LPARAM>(file.c_str()), 0, 0, 0);
  EXPECT_TRUE(Resident().file.empty());
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, "情報"_sj);
  platform::ipc::UnregisterWindow(resident);
  platform::DestroyWindow(hwnd);
}

// ---------------------------------------------------------------- menus

TEST_F(ToolCommandsTest, CustMenu3EmptyDoesNothingAndRecordsNothing) {
  // kCustMenuFirst + 2 reads entry set 3, so with nCMIN[3] at 0 there is nothing to show.
  common().nCMIN[3] = 0;
  // Undo steps are counted first, to show that the menu command records none.
  const int steps = doc->m_cUndoBuffer.GetCount();
  {
    // The capture would choose 30602 if a menu were shown; shows stays 0.
    MenuCapture menu(30602);
    Run(cmd::kCustMenuFirst + 2);
    EXPECT_EQ(menu.shows, 0);
  }
  EXPECT_EQ(doc->m_cUndoBuffer.GetCount(), steps);
  EXPECT_TRUE(Posted().empty());

  // Filled, it shows its items and the choice comes back as a command of its own.
  common().nCMIN[3] = 3;
  // Three entries: 30602 with key C, a 0 that becomes a separator, and 30604, which is disabled in
  // the edit window and shows grey. A key shows as (&C) after the entry's text, and a key of 0
  // adds nothing.
  common().nCMIF[3][0] = 30602;
  common().nCMIF[3][1] = 0;
  common().nCMIF[3][2] = 30604;
  common().nCMIK[3][0] = 'C';
  common().nCMIK[3][2] = 0;
  editWindow.disabled[30604] = true;
  MenuCapture menu(30602);
  Run(cmd::kCustMenuFirst + 2);
  ASSERT_EQ(menu.shows, 1);
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(menu.items[0].text, "cmd30602 (&C)");
  EXPECT_TRUE(menu.items[1].separator);
  EXPECT_EQ(menu.items[2].text, "cmd30604");
  EXPECT_TRUE(menu.items[2].grey);
  // The item chosen comes back posted to the edit window as its own command, and the menu adds no
  // undo step.
  EXPECT_EQ(Posted(), std::vector<int>{30602});
  EXPECT_EQ(doc->m_cUndoBuffer.GetCount(), steps);
}

TEST_F(ToolCommandsTest, CommandListHasASubmenuPerCategoryAtItsPointWithoutEmptyEntries) {
  // Three categories: first holds 30602, an empty 0 entry and the disabled 30604; second holds
  // nothing; third holds one command.
  editWindow.categories = {{"first", {30602, 0, 30604}}, {"second", {}}, {"third", {31445}}};
  editWindow.disabled[30604] = true;
  MenuCapture menu(30602);
  Run(kCommandList);
  ASSERT_EQ(menu.shows, 1);
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(menu.items[0].text, "first");
  EXPECT_EQ(menu.items[0].children, 2) << "an entry without a command is left out";
  // An empty category still gets its submenu, with no children.
  EXPECT_EQ(menu.items[1].children, 0);
  EXPECT_EQ(menu.items[2].children, 1);
  // The menu opens at point (540, 0) of the view's client area, mapped to the screen.
  POINT at{540, 0};
  platform::MapWindowPoints(view->Window(), nullptr, &at, 1);
  EXPECT_EQ(menu.at.x, at.x);
  EXPECT_EQ(menu.at.y, at.y);
  // Choosing 30602 posts it.
  EXPECT_EQ(Posted(), std::vector<int>{30602});
}

TEST_F(ToolCommandsTest, RMenuPutsTheKeywordTextWithCrLfOnTheClipboardAndPostsOtherChoices) {
  DictionaryFile dictionary;
  dictionary.Set("word", "first line\\nsecond\\\\nthird");
  SetText("word rest\r\nnext");
  type().bUseKeyWordHelp = 1;
  std::snprintf(type().szKeyWordHelpFile, sizeof type().szKeyWordHelpFile, "%s", dictionary.path.c_str());
  // A custom menu at index 0 holding 30602, which the right-click menu also lists.
  common().nCMIN[0] = 1;
  common().nCMIF[0][0] = 30602;
  view->m_nCaretWidth = 2;
  view->m_sSelect = SelectRange{0, 0, 0, 4};
  // The mouse cursor is put inside the view, where the menu opens.
  ASSERT_TRUE(platform::SetCursorClientPos(view->Window(), 100, 100));
  {
    // Choosing 2000, the first item and the keyword's entry, puts its text on the clipboard and
    // posts nothing.
    MenuCapture menu(2000);
    Run(kRMenu);
    ASSERT_EQ(menu.shows, 1);
    ASSERT_FALSE(menu.items.empty());
    EXPECT_EQ(menu.items[0].id, 2000u);
  }
  CMemory text;
  ASSERT_TRUE(view->GetClipboardText(&text, nullptr));
  EXPECT_EQ(text.View(), "first line\r\nsecond\\\r\nthird");
  EXPECT_TRUE(Posted().empty());

  // Any other choice, such as 30602, is posted to the edit window; 0, a dismissed menu, posts
  // nothing.
  MenuCapture other(30602);
  Run(kRMenu);
  EXPECT_EQ(Posted(), std::vector<int>{30602});
  MenuCapture none(0);
  Run(kRMenu);
  EXPECT_TRUE(Posted().empty());
}

}  // namespace
