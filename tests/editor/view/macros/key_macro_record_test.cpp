// Recording into a keyboard macro on a pane core: what each command captures from the shared
// settings, the find dialogs and the jump dialog; a text with line breaks recorded as pieces and
// Enter keys; the file a small recording is saved as, byte for byte.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/macros/key_macro_mgr.h"
#include "editor/view/outline/jump_dialog.h"
#include "editor/view/pane/view_fixture.h"
#include "editor/view/search/search_dialogs.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"

namespace {

using Command = KeyMacroCommand;
using namespace cmd;

constexpr int kKeyMacroRecordUp = 30311;

LPARAM TextArg(const char* text) { return reinterpret_cast<LPARAM>(text); }

class KeyMacroRecordTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    view->SetSearchDialogs(&dialogs);
    view->SetJumpDialog(&jump);
  }
  void TearDown() override {
    view->SetSearchDialogs(nullptr);
    view->SetJumpDialog(nullptr);
    ViewFixture::TearDown();
  }

  // Saves the macro and loads it into a new one.
  std::vector<Command> SavedAndLoaded(const CKeyMacroMgr& macro) {
    EXPECT_TRUE(macro.SaveFile(nullptr, dir.File("rec.mac").c_str()));
    CKeyMacroMgr loaded;
    EXPECT_TRUE(loaded.LoadFile(nullptr, dir.File("rec.mac").c_str()));
    return loaded.Commands();
  }

  CSearchDialogs dialogs;
  CJumpDialog jump;
  ScopedTempDir dir;
  MessageBoxCapture boxes;
};

TEST_F(KeyMacroRecordTest, CapturesEachCommandsArguments) {
  const std::string key = "表'"_sj;
  share.AddSearchKey("older");
  share.AddSearchKey(key.c_str());
  share.AddReplaceKey("to");
  share.AddGrepFile("*.c");
  share.AddGrepFolder("/src");
  common().bSearchWordOnly = 1;
  common().bSearchLoHiCase = 0;
  common().bSearchRegularExp = 1;
  common().bSearchNOTIFYNOTFOUND = 0;
  common().bAutoCloseDlgFind = 0;
  common().bSearchAll = 1;
  common().bSearchSelectedArea = 1;
  common().bGrepSubFolder = 1;
  common().nGrepCharSet = 99;
  common().bGrepOutputLine = 1;
  common().nGrepOutputStyle = 2;
  dialogs.Replace().m_nPaste = 1;
  dialogs.Replace().m_nReplaceTarget = 2;
  jump.m_nLineNum = 12;
  jump.m_bPLSQL = 1;
  record->bLineNumIsCRLF = 1;
  record->bGetStdout = 1;

  struct Case {
    const char* name;
    int id;
    LPARAM first;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"typed text with the output flag", kInsText, TextArg("abc"), {"abc", "1"}},
      {"external command", kExecCommand, TextArg("ls -l"), {"ls -l", "1"}},
      {"open without a name", kFileOpen, 0, {"", "1"}},
      {"search: word, regexp, wrap", kSearchPrev, 0, {key, "37"}},
      {"bookmark pattern", kBookmarkPattern, 0, {key, "37"}},
      {"replace: paste, selection, after", kReplaceAll, 0, {key, "to", std::to_string(37 + 64 + 128 + 2 * 256)}},
      {"grep: detected code, lines, style 2",
       kGrep,
       0,
       {key, "*.c", "/src", std::to_string(1 + 8 + 16 + 32 + 64 + 99 * 256)}},
      {"jump: document lines, PL/SQL", kJump, 0, {"12", "3"}},
      {"double-byte character", kCharIme, 0x955C, {"38236"}},
      {"character", kChar, 'a', {"97"}},
      {"cursor", kKeyMacroRecordUp, 0, {"0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKeyMacroMgr macro;
    macro.Append(c.id, c.first, view.get());
    ASSERT_EQ(macro.Commands().size(), 1u);
    EXPECT_EQ(macro.Commands()[0], (Command{c.id, c.args}));
  }

  // Without a replace or jump dialog and without any history.
  view->SetSearchDialogs(nullptr);
  view->SetJumpDialog(nullptr);
  record->nSearchKeyCount = 0;
  record->bLineNumIsCRLF = 0;
  CKeyMacroMgr macro;
  macro.Append(kReplaceAll, 0, view.get());
  macro.Append(kJump, 0, view.get());
  EXPECT_EQ(macro.Commands(), (std::vector<Command>{{kReplaceAll, {"", "to", "165"}}, {kJump, {"0", "0"}}}));
}

TEST_F(KeyMacroRecordTest, LineBreaksBecomeEnterKeys) {
  record->bGetStdout = 0;
  CKeyMacroMgr macro;
  macro.Append(kInsText, TextArg("ab\r\ncd\ref\ngh\r\n\n"), view.get());
  macro.Append(kInsText, TextArg("\r\nz"), view.get());
  const std::vector<Command> expected = {
      {kInsText, {"ab", "0"}}, {kChar, {"13"}}, {kInsText, {"cd", "0"}}, {kChar, {"13"}},
      {kInsText, {"ef", "0"}}, {kChar, {"13"}}, {kInsText, {"gh", "0"}}, {kChar, {"13"}},
      {kChar, {"13"}},         {kChar, {"13"}}, {kInsText, {"z", "0"}},
  };
  EXPECT_EQ(macro.Commands(), expected);

  // The file gives back what each line states: the text without the output flag.
  std::vector<Command> stated;
  for (const Command& c : expected) stated.push_back({c.nFuncID, KeyMacroLineArguments(c)});
  EXPECT_EQ(SavedAndLoaded(macro), stated);
  EXPECT_TRUE(boxes.requests.empty());
}

// What no line of the file could carry: a line break in a text other than a typed one, and a text
// with a lone lead byte before a single quote and another before a double quote (neither kind of
// quote brings it back). A typed text goes in as pieces each line carries; any other command is
// not recorded, and the user is told. Whatever was recorded loads back as the same commands.
TEST_F(KeyMacroRecordTest, TextsNoLineCanCarryAreSplitOrNotRecorded) {
  record->bGetStdout = 0;
  const std::string bothLeads = "a\x81'b\x81\"c";  // each lead byte stands alone before its quote
  struct Case {
    const char* name;
    int id;
    std::string text;  // typed, or the newest history entry the command takes
    int history;       // 0 typed, 1 search key, 2 replace key, 3 grep folder
    std::vector<Command> recorded;
  };
  const Case cases[] = {
      {"typed: both quotes after lone leads", kInsText, bothLeads, 0,
       {{kInsText, {"a", "0"}}, {kInsText, {"\x81'b", "0"}}, {kInsText, {"\x81\"c", "0"}}}},
      {"typed: a break, then both", kInsText, "x\n\x81'\x81\"", 0,
       {{kInsText, {"x", "0"}}, {kChar, {"13"}}, {kInsText, {"\x81'", "0"}}, {kInsText, {"\x81\"", "0"}}}},
      {"typed: one kind only stays whole", kInsText, "a\x81'b'\x81'", 0, {{kInsText, {"a\x81'b'\x81'", "0"}}}},
      {"external command with a break", kExecCommand, "ls\necho", 0, {}},
      {"file name with a carriage return", kFileOpen, "/tmp/a\rb", 0, {}},
      {"search key with a break", kSearchNext, "one\ntwo", 1, {}},
      {"search key with both", kSearchPrev, bothLeads, 1, {}},
      {"replace key with both", kReplaceAll, bothLeads, 2, {}},
      {"grep folder with a break", kGrep, "/src\n/lib", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.requests.clear();
    if (c.history == 1) share.AddSearchKey(c.text.c_str());
    if (c.history == 2) share.AddReplaceKey(c.text.c_str());
    if (c.history == 3) share.AddGrepFolder(c.text.c_str());
    if (c.history != 1) share.AddSearchKey("key");
    CKeyMacroMgr macro;
    macro.Append(c.id, c.history == 0 ? TextArg(c.text.c_str()) : 0, view.get());
    if (c.recorded.empty()) {
      EXPECT_TRUE(macro.Commands().empty());
      ASSERT_EQ(boxes.requests.size(), 1u) << "the user is not told that the command went unrecorded";
      EXPECT_NE(boxes.requests[0].text.find("記録できません"_sj), std::string::npos);
      continue;
    }
    EXPECT_EQ(macro.Commands(), c.recorded);
    std::vector<Command> stated;
    for (const Command& command : c.recorded) stated.push_back({command.nFuncID, KeyMacroLineArguments(command)});
    EXPECT_EQ(SavedAndLoaded(macro), stated);
    EXPECT_TRUE(boxes.requests.empty());
  }
}

TEST_F(KeyMacroRecordTest, SmallRecordingIsSavedByteForByte) {
  jump.m_nLineNum = 12;
  jump.m_bPLSQL = 1;
  record->bLineNumIsCRLF = 1;
  CKeyMacroMgr macro;
  macro.Append(kChar, 'a', view.get());
  macro.Append(kChar, 'b', view.get());
  macro.Append(kCharIme, 0x955C, view.get());
  macro.Append(kInsText, TextArg("it's\\\r\ny"), view.get());
  macro.Append(kJump, 0, view.get());
  macro.Append(kKeyMacroRecordUp, 0, view.get());
  ASSERT_TRUE(macro.SaveFile(nullptr, dir.File("rec.mac").c_str()));
  const std::string expected = std::string("//キーボードマクロのファイル\r\n"_sj) + "S_Char(97);\t// 文字入力\r\n"_sj +
                               "S_Char(98);\t// 文字入力\r\n"_sj + "S_CharIme(38236);\t// 全角文字入力\r\n"_sj +
                               "S_InsText('it\\'s\\\\');\t// テキストを貼り付け\r\n"_sj +
                               "S_Char(13);\t// 文字入力\r\n"_sj + "S_InsText('y');\t// テキストを貼り付け\r\n"_sj +
                               "S_Jump(12, 3);\t// 指定行へジャンプ(指定)\r\n"_sj +
                               "S_Up(0);\t// カーソル上移動\r\n"_sj;
  EXPECT_EQ(dir.Read("rec.mac"), expected);
}

}  // namespace
