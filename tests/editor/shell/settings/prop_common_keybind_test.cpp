// The key assignment page: the sheet's copy of the key records, edited as the user acts, and the
// key settings file.
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/settings/key_file.h"
#include "editor/view/commands/command_table.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/shell/settings/prop_common_page_fixture.h"
#include "tests/scoped_temp_dir.h"

namespace {

namespace dt = platform::dialog_test;
// Drives the key assignment page (page 8) of the common sheet and checks the sheet's copy of the
// key records, read through key(), against the record SetUp fills with keys A, B and F1. Each test
// opens the page with OnPage, acts on controls by id and then looks at the copy, the record or
// captured message boxes. A modifier combination picks a column of nCommands: Ctrl alone is column
// 2, Ctrl+Alt is 2|4. Import and export go through a file dialog answered with a path in a temp
// folder.
constexpr int kPropCommonKeybindPage = 8;

class PropCommonKeybindTest : public PropCommonPageTest {
 protected:
  void SetUp() override {
    PropCommonPageTest::SetUp();
    // Three keys are what the wrong-form test expects to survive a rejected import.
    record->nKeyAssignCount = 3;
    for (auto& key : record->KeyAssigns) key = KeyAssignRecord{};
    const char* names[] = {"A", "B", "F1"};
    for (int i = 0; i < 3; ++i) {
      // Codes run 0x41, 0x42 and 0x43, one per name.
      record->KeyAssigns[i].nKeyCode = static_cast<uint16_t>(0x41 + i);
      std::snprintf(record->KeyAssigns[i].szKeyName, sizeof record->KeyAssigns[i].szKeyName, "%s", names[i]);
    }
    // The command the rows assign and look for; its catalog name is what the command text shows
    // once a key is bound to it.
    command = catalog.GetCommandId(0, 1);
    char name[256] = {};
    ASSERT_TRUE(catalog.GetCommandName(command, name, sizeof name));
    commandName = name;
  }
  KeyAssignRecord& key(int i) { return sheet().m_pKeyNameArr[static_cast<size_t>(i)]; }

  CCommandCatalog catalog{record.get()};
  int command = 0;
  std::string commandName;
};

TEST_F(PropCommonKeybindTest, EachControlShowsTheCopyAndActsOnIt) {
  // Key B starts with no Ctrl command, so the assign row's check shows that the page put it there.
  record->KeyAssigns[1].nCommands[2] = 0;
  struct Row {
    const char* name;
    std::function<void(HWND)> act;
    std::function<void()> check;
  };
  // Each row starts from the record's keys and modifiers, not from what the row before left: the
  // assign row expects plain Ctrl+B although the first row checked Shift and Alt.
  const Row rows[] = {
      {"the modifier checks prefix the key names",
       [](HWND page) {
         EXPECT_EQ(dt::Query(page, 1114)->items, (std::vector<std::string>{"A", "B", "F1"}));
         dt::Select(page, 1114, 2);
         dt::Click(page, 1080);
         dt::Click(page, 1076);
         EXPECT_EQ(dt::Query(page, 1114)->items, (std::vector<std::string>{"Shift+Alt+A", "Shift+Alt+B", "Shift+Alt+F1"}));
         EXPECT_EQ(dt::Query(page, 1114)->selection, 2) << "the refresh keeps the selection";
       },
       [] {}},
      {"assign takes the chosen command for the checked combination",
       [this](HWND page) {
         EXPECT_EQ(dt::Query(page, 1113)->selection, 0);
         dt::Select(page, 1112, 1);
         dt::Select(page, 1114, 1);
         dt::Click(page, 1115);
         EXPECT_EQ(dt::Query(page, 1273)->text, "--不明--"_sj);
         dt::Click(page, 1274);
         EXPECT_EQ(dt::Query(page, 1273)->text, commandName);
         EXPECT_EQ(dt::Query(page, 1129)->items, (std::vector<std::string>{"A", "Ctrl+B"}));
       },
       [this] {
         EXPECT_EQ(key(1).nCommands[2], command);
         EXPECT_EQ(key(1).nCommands[0], 0);
       }},
      {"assign with no command chosen leaves the key as it was",
       [](HWND page) {
         dt::Select(page, 1114, 0);
         EXPECT_EQ(dt::Query(page, 1112)->selection, -1);
         dt::Click(page, 1274);
       },
       [this] { EXPECT_EQ(key(0).nCommands[0], command); }},
      {"release clears it",
       [](HWND page) {
         dt::Select(page, 1114, 0);
         dt::Click(page, 1016);
       },
       [this] { EXPECT_EQ(key(0).nCommands[0], 0); }},
  };
  // Key A is bound with no modifier before the page opens, which the no-command and release rows
  // test against.
  record->KeyAssigns[0].nCommands[0] = command;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnPage(kPropCommonKeybindPage, row.act);
    row.check();
  }
  EXPECT_EQ(record->KeyAssigns[0].nCommands[0], command) << "cancel leaves the record";
}

TEST_F(PropCommonKeybindTest, ABoundKeyEntryChoosesItsKeyAndChecks) {
  record->KeyAssigns[2].nCommands[2 | 4] = command;  // Ctrl+Alt+F1
  std::vector<std::string> entries;
  OnPage(kPropCommonKeybindPage, [&](HWND page) {
    dt::Click(page, 1076);  // Shift on before
    dt::Select(page, 1112, 1);
    entries = dt::Query(page, 1129)->items;
    // Choosing the entry moves the key list to F1 (index 2) and sets the checks to that entry's
    // modifiers, turning Shift off and Ctrl and Alt on, so the keys are renamed with Ctrl+Alt.
    dt::Select(page, 1129, 0);
    EXPECT_EQ(dt::Query(page, 1114)->selection, 2);
    EXPECT_EQ(dt::Query(page, 1076)->check, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(dt::Query(page, 1115)->check, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dt::Query(page, 1080)->check, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dt::Query(page, 1114)->items[0], "Ctrl+Alt+A");
    EXPECT_EQ(dt::Query(page, 1273)->text, commandName);
  });
  EXPECT_EQ(entries, std::vector<std::string>{"Ctrl+Alt+F1"});
}

TEST_F(PropCommonKeybindTest, ImportTakesMacroNamesAndTheCount) {
  const int undo = GetMacroFuncIdByName("Undo");
  ASSERT_NE(undo, 0);
  std::string file = "// テキストエディタキー設定 Ver2\r\nCount=2\r\n"_sj;
  for (int i = 0; i < 100; ++i) {
    char line[128];
    // The third field is a macro name or a number: Undo becomes its macro id, 123 stays 123 and
    // abc reads as 0.
    std::snprintf(line, sizeof line, "KeyBind[%03d]=%04x,%s,123,abc,0,0,0,0,0,%s\r\n", i, 0x50 + i, i == 1 ? "Undo" : "0",
                  i == 0 ? "P" : i == 1 ? "Q" : "");
    file += line;
  }
  ScopedTempDir dir;
  dir.Write("k.key", file);
  AnswerFileDialogWith(dir.File("k.key"));
  std::vector<std::string> shown;
  OnPage(kPropCommonKeybindPage, [&](HWND page) {
    dt::Click(page, 1171);
    shown = dt::Query(page, 1114)->items;
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"P", "Q"}));
  EXPECT_EQ(sheet().m_nKeyNameArrNum, 2);
  EXPECT_EQ(key(1).nCommands[0], undo);
  EXPECT_EQ(key(1).nCommands[1], 123);
  EXPECT_EQ(key(1).nCommands[2], 0);
  EXPECT_EQ(key(5).nKeyCode, 0x55);
}

TEST_F(PropCommonKeybindTest, AFileOfTheWrongFormLeavesTheRecords) {
  struct Row {
    const char* name;
    std::string bytes;
  };
  std::string older = "テキストエディタ キー設定ファイル"_sj;
  older += '\x1a';
  older += std::string("\x65\x00", 2);  // a count of 101
  older += std::string(10000, '\0');
  std::string text99 = "// テキストエディタキー設定 Ver2\r\nCount=1\r\n"_sj;
  // One line short of the 100 that a good text file has.
  for (int i = 0; i < 99; ++i) text99 += "KeyBind[" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + "]=0041,0,0,0,0,0,0,0,0,A\r\n";
  const Row rows[] = {{"an older form counting 101 keys", older}, {"99 record lines", text99}, {"empty", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedTempDir dir;
    dir.Write("bad.key", row.bytes);
    AnswerFileDialogWith(dir.File("bad.key"));
    MessageBoxCapture boxes(IDOK);
    OnPage(kPropCommonKeybindPage, [](HWND page) { dt::Click(page, 1171); });
    // Each rejected file leaves the three keys from SetUp and shows one message ending in the
    // file's path.
    EXPECT_EQ(sheet().m_nKeyNameArrNum, 3);
    EXPECT_STREQ(key(2).szKeyName, "F1");
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, "キー設定ファイルの形式が違います。\n\n"_sj + dir.File("bad.key"));
  }
}

TEST_F(PropCommonKeybindTest, ExportWritesTheCopyInTheTextForm) {
  record->KeyAssigns[1].nCommands[3] = command;
  ScopedTempDir dir;
  AnswerFileDialogWith(dir.File("out.key"));
  OnPage(kPropCommonKeybindPage, [](HWND page) { dt::Click(page, 1173); });
  // Reading the written file back shows that the text form keeps the count, the binding in column
  // 3 and the key names.
  const auto read = ReadKeyFile(dir.Read("out.key"));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->nKeyAssignCount, 3);
  EXPECT_EQ(read->KeyAssigns[1].nCommands[3], command);
  EXPECT_STREQ(read->KeyAssigns[2].szKeyName, "F1");
}

}  // namespace
