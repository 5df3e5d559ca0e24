// The custom-menu page: the sheet's copy of the 25 menus, edited as the user acts, and the
// custom-menu file.
#include <cstring>
#include <string>

#include "editor/shell/commands/command_catalog.h"
#include "editor/shell/settings/custom_menu_file.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/shell/settings/prop_common_page_fixture.h"
#include "tests/scoped_temp_dir.h"

namespace {

namespace dt = platform::dialog_test;
// The custom-menu page's index in the common sheet. As the rows use them, its controls are: 1188
// the menu combo, 1382 the name edit, 1403 the name button, 1112 the command list, 1138 the item
// list, 1141 append, 1142 insert, 1088 separator, 1087 delete, 1143 up, 1144 down, 1171 import and
// 1173 export.
constexpr int kPage = 9;
// How a separator item, whose command is 0, reads in the item list.
const std::string kSeparator = " ─────────────"_sj;

class PropCommonCustmenuTest : public PropCommonPageTest {
 protected:
  // Menu 1 gets three items: a command with access key x, a separator, and a command without a
  // key. The commands are catalog group 0's entries 1 to 3.
  void SetUp() override {
    PropCommonPageTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      commands[i] = catalog.GetCommandId(0, i + 1);
      char name[256] = {};
      catalog.GetCommandName(commands[i], name, sizeof name);
      names[i] = name;
    }
    CommonSettings& c = record->Common;
    std::strcpy(c.szCMN[1], "mine");
    c.nCMIN[1] = 3;
    c.nCMIF[1][0] = commands[0];
    c.nCMIK[1][0] = 'x';
    c.nCMIF[1][1] = 0;
    c.nCMIK[1][1] = 0;
    c.nCMIF[1][2] = commands[1];
    c.nCMIK[1][2] = 0;
  }
  CommonSettings& copy() { return sheet().m_Common; }
  std::vector<std::string> Items(HWND page) { return dt::Query(page, 1138)->items; }

  CCommandCatalog catalog{record.get()};
  int commands[3] = {};
  std::string names[3];
};

TEST_F(PropCommonCustmenuTest, EachControlShowsTheMenusAndActsOnTheCopy) {
  struct Row {
    const char* name;
    std::function<void(HWND)> act;
    std::function<void()> check;
  };
  // Each row opens the page afresh from the record, acts, and closes the sheet through OnPage; the
  // check then reads the sheet's copy. Because the record stays as SetUp left it, every row starts
  // from the same three items.
  const Row rows[] = {
      {"the combo starts on menu 0; choosing a menu shows its name and items",
       [this](HWND page) {
         EXPECT_EQ(dt::Query(page, 1188)->selection, 0);
         EXPECT_EQ(dt::Query(page, 1382)->text, std::string(record->Common.szCMN[0]));
         dt::Select(page, 1188, 1);
         EXPECT_EQ(dt::Query(page, 1382)->text, "mine");
         // An item shows its command name followed by its access key in parentheses when it has
         // one, and the separator as kSeparator.
         EXPECT_EQ(Items(page), (std::vector<std::string>{names[0] + "(x)", kSeparator, names[1]}));
       },
       [] {}},
      {"the name button stores 31 bytes and renames the combo's entry",
       [](HWND page) {
         dt::Select(page, 1188, 1);
         platform::SetDlgItemText(page, 1382, "");
         // 29 bytes plus two kanji make 33 bytes. The name keeps 31, so the cut falls after the
         // first kanji and never inside the second.
         dt::Type(page, 1382, std::string(29, 'n') + "漢字"_sj);
         dt::Click(page, 1403);
         EXPECT_EQ(dt::Query(page, 1188)->text, std::string(29, 'n') + "漢"_sj);
       },
       [this] { EXPECT_EQ(std::string(copy().szCMN[1]), std::string(29, 'n') + "漢"_sj); }},
      {"append puts the chosen command at the end",
       [](HWND page) {
         dt::Select(page, 1188, 1);
         // Command-list entry 3 is commands[2]; appending selects the new fourth item.
         dt::Select(page, 1112, 3);
         dt::Click(page, 1141);
         EXPECT_EQ(dt::Query(page, 1138)->selection, 3);
       },
       [this] {
         EXPECT_EQ(copy().nCMIN[1], 4);
         EXPECT_EQ(copy().nCMIF[1][3], commands[2]);
       }},
      {"insert puts it at the selected item",
       [](HWND page) {
         dt::Select(page, 1188, 1);
         dt::Select(page, 1112, 3);
         dt::Select(page, 1138, 1);
         dt::Click(page, 1142);
       },
       [this] {
         // Inserting at item 1 pushes the separator down to item 2.
         EXPECT_EQ(copy().nCMIF[1][1], commands[2]);
         EXPECT_EQ(copy().nCMIF[1][2], 0);
       }},
      {"a separator goes at the top without a selection",
       [](HWND page) {
         dt::Select(page, 1188, 1);
         dt::Click(page, 1088);
         EXPECT_EQ(dt::Query(page, 1138)->selection, 0);
       },
       [this] {
         EXPECT_EQ(copy().nCMIN[1], 4);
         EXPECT_EQ(copy().nCMIF[1][0], 0);
         EXPECT_EQ(copy().nCMIF[1][1], commands[0]);
       }},
      {"delete moves the later items up and keeps the position",
       [](HWND page) {
         dt::Select(page, 1188, 1);
         dt::Select(page, 1138, 0);
         // Deleting item 0 moves the separator up to item 0, and the selection stays at 0.
         dt::Click(page, 1087);
         EXPECT_EQ(dt::Query(page, 1138)->selection, 0);
       },
       [this] {
         EXPECT_EQ(copy().nCMIN[1], 2);
         EXPECT_EQ(copy().nCMIF[1][0], 0);
       }},
      {"down swaps command and key with the next",
       [](HWND page) {
         dt::Select(page, 1188, 1);
         dt::Select(page, 1138, 0);
         dt::Click(page, 1144);
         EXPECT_EQ(dt::Query(page, 1138)->selection, 1);
       },
       [this] {
         EXPECT_EQ(copy().nCMIF[1][1], commands[0]);
         EXPECT_EQ(copy().nCMIK[1][1], 'x');
         EXPECT_EQ(copy().nCMIK[1][0], 0);
       }},
      {"a double click asks for the access key",
       [this](HWND page) {
         // The input dialog is answered with k. The asserts pin its caption, its prompt, its
         // one-byte limit, and that an item without a key starts out empty.
         SetInputDialogRunner([](HWND, const char* caption, const char* prompt, int maxBytes, char* text) {
           EXPECT_STREQ(caption, "メニューアイテムのアクセスキー設定"_sj);
           EXPECT_STREQ(prompt, "キーを入力してください。"_sj);
           EXPECT_EQ(maxBytes, 1);
           EXPECT_STREQ(text, "");
           std::strcpy(text, "k");
           return true;
         });
         dt::Select(page, 1188, 1);
         dt::DoubleClick(page, 1138, 2);
         EXPECT_EQ(Items(page)[2], names[1] + "(k)");
       },
       [this] { EXPECT_EQ(copy().nCMIK[1][2], 'k'); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnPage(kPage, row.act);
    row.check();
  }
  EXPECT_EQ(record->Common.nCMIN[1], 3) << "cancel leaves the record";
}

TEST_F(PropCommonCustmenuTest, FortyEightItemsDisableTheAddersAndOneDeletionEnablesThem) {
  // At 48 items, separator, append and insert are disabled, and clicking the disabled append
  // returns false and adds nothing. One deletion brings the count to 47 and enables them again.
  record->Common.nCMIN[1] = 48;
  OnPage(kPage, [](HWND page) {
    dt::Select(page, 1188, 1);
    dt::Select(page, 1112, 2);
    dt::Select(page, 1138, 10);
    Tick(page);
    for (int id : {1088, 1141, 1142}) EXPECT_FALSE(dt::Query(page, id)->enabled) << id;
    EXPECT_FALSE(dt::Click(page, 1141));
    dt::Click(page, 1087);
    Tick(page);
    for (int id : {1088, 1141, 1142}) EXPECT_TRUE(dt::Query(page, id)->enabled) << id;
  });
  EXPECT_EQ(sheet().m_Common.nCMIN[1], 47);
}

TEST_F(PropCommonCustmenuTest, TheButtonsFollowTheSelection) {
  // With no item selected, delete, up, down, append and insert are all off. Up is off on the first
  // item and down on the last, and the adders come on once a command is chosen.
  OnPage(kPage, [](HWND page) {
    dt::Select(page, 1188, 1);
    Tick(page);
    for (int id : {1087, 1143, 1144, 1141, 1142}) EXPECT_FALSE(dt::Query(page, id)->enabled) << id;
    dt::Select(page, 1138, 0);
    Tick(page);
    EXPECT_TRUE(dt::Query(page, 1087)->enabled);
    EXPECT_FALSE(dt::Query(page, 1143)->enabled) << "not on the first item";
    EXPECT_TRUE(dt::Query(page, 1144)->enabled);
    dt::Select(page, 1138, 2);
    Tick(page);
    EXPECT_FALSE(dt::Query(page, 1144)->enabled) << "not on the last item";
    dt::Select(page, 1112, 1);
    Tick(page);
    EXPECT_TRUE(dt::Query(page, 1141)->enabled);
    EXPECT_TRUE(dt::Query(page, 1142)->enabled);
  });
}

// Each bad file is imported over the page. The sheet's menus must still equal the record's, and
// one message box must name the form error and the file. 6970 bytes is one short of the 6971 the
// layout needs.
TEST_F(PropCommonCustmenuTest, AFileOfTheWrongFormLeavesEveryMenu) {
  CustomMenuFileData good = CustomMenusOf(record->Common);
  std::string countOf49 = WriteCustomMenuFile(good);
  const int32_t bad = 49;
  std::memcpy(countOf49.data() + 871 + 4 * 3, &bad, 4);
  std::string otherHeader = WriteCustomMenuFile(good);
  otherHeader[0] = 'X';
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {{"a count of 49", countOf49},
                      {"another identification", otherHeader},
                      {"a short file", WriteCustomMenuFile(good).substr(0, 6970)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedTempDir dir;
    dir.Write("m.mnu", row.bytes);
    AnswerFileDialogWith(dir.File("m.mnu"));
    MessageBoxCapture boxes(IDOK);
    OnPage(kPage, [](HWND page) { dt::Click(page, 1171); });
    const CustomMenuFileData after = CustomMenusOf(sheet().m_Common);
    EXPECT_TRUE(after == good);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, "カスタムメニュー設定ファイルの形式が違います。\n\n"_sj + dir.File("m.mnu"));
  }
}

// Export must write exactly what WriteCustomMenuFile makes of the record's menus. The record's
// menu 1 is then changed, and importing the exported file must bring back its name and items in
// the combo, the list and the copy.
TEST_F(PropCommonCustmenuTest, ExportAndImportCarryEveryMenu) {
  ScopedTempDir dir;
  AnswerFileDialogWith(dir.File("m.mnu"));
  OnPage(kPage, [](HWND page) { dt::Click(page, 1173); });
  const std::string written = dir.Read("m.mnu");
  EXPECT_EQ(written, WriteCustomMenuFile(CustomMenusOf(record->Common)));

  record->Common.nCMIN[1] = 0;
  std::strcpy(record->Common.szCMN[1], "other");
  std::vector<std::string> shown;
  std::string comboText;
  OnPage(kPage, [&](HWND page) {
    dt::Select(page, 1188, 1);
    dt::Click(page, 1171);
    shown = Items(page);
    comboText = dt::Query(page, 1188)->text;
  });
  EXPECT_EQ(shown, (std::vector<std::string>{names[0] + "(x)", kSeparator, names[1]}));
  EXPECT_EQ(comboText, "mine");
  EXPECT_EQ(sheet().m_Common.nCMIN[1], 3);
}

}  // namespace
