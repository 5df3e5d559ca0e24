// The macro page: the 50 slots as rows, edited through the fields and read back when the page is
// left, and the macro folder.
#include <cstring>
#include <string>

#include "editor/shell/settings/list_view_rows.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/shell/settings/prop_common_page_fixture.h"
#include "tests/scoped_temp_dir.h"

namespace {

namespace dt = platform::dialog_test;
// Drives the macro page (page 13), which shows the record's 50 macro slots as list rows and edits
// a slot through the fields below the list. Edits reach the sheet's copy, read through slot(),
// when the page is left. SetUp empties every slot but slot 3, which names three.js with reload on,
// and sets the macro folder to /macros/. Other tests fill the file list from the macro folder and
// answer the folder browse dialog.
constexpr int kPropCommonMacroPage = 13;

class PropCommonMacroTest : public PropCommonPageTest {
 protected:
  void SetUp() override {
    PropCommonPageTest::SetUp();
    for (auto& slot : record->MacroSlots) slot = MacroSlotRecord{};
    std::strcpy(record->MacroSlots[3].Name, "three");
    std::strcpy(record->MacroSlots[3].File, "three.js");
    record->MacroSlots[3].ReloadWhenExecute = 1;
    std::strcpy(record->szMACROFOLDER, "/macros/");
  }
  MacroSlotRecord& slot(int i) { return sheet().m_MacroTable[static_cast<size_t>(i)]; }
};

TEST_F(PropCommonMacroTest, EachControlShowsTheSlotsAndIsReadBack) {
  struct Row {
    const char* name;
    std::function<void(HWND)> act;
    std::function<void()> check;
  };
  const Row rows[] = {
      {"the rows show the slots",
       [](HWND page) {
         const auto list = dt::Query(page, 1396);
         EXPECT_EQ(list->columns, (std::vector<std::string>{"番号"_sj, "マクロ名"_sj, "ファイル名"_sj, "実行時に読み込み"_sj}));
         ASSERT_EQ(list->rows.size(), 50u);
         EXPECT_EQ(list->rows[3], (std::vector<std::string>{"3", "three", "three.js", "on"}));
         EXPECT_EQ(list->rows[49], (std::vector<std::string>{"49", "", "", "off"}));
         // The slot combo starts at 0, which is the slot the set button writes unless another is
         // chosen.
         EXPECT_EQ(dt::Query(page, 1394)->selection, 0);
         EXPECT_EQ(dt::Query(page, 1401)->text, "/macros/");
       },
       [this] { EXPECT_EQ(slot(3).ReloadWhenExecute, 1); }},
      {"selecting a row shows it below",
       [](HWND page) {
         dt::Select(page, 1396, 3);
         EXPECT_EQ(dt::Query(page, 1394)->selection, 3);
         EXPECT_EQ(dt::Query(page, 1397)->text, "three");
         EXPECT_EQ(dt::Query(page, 1327)->text, "three.js");
         EXPECT_EQ(dt::Query(page, 1076)->check, static_cast<UINT>(BST_CHECKED));
       },
       [] {}},
      {"the set button writes the fields into the chosen row",
       [](HWND page) {
         // The set button writes into the slot chosen in this combo, here 7.
         dt::Select(page, 1394, 7);
         dt::Type(page, 1397, "seven");
         dt::Type(page, 1327, "seven.mac");
         dt::Click(page, 1076);
         dt::Click(page, 1393);
         EXPECT_EQ(dt::Query(page, 1396)->rows[7], (std::vector<std::string>{"7", "seven", "seven.mac", "on"}));
       },
       [this] {
         EXPECT_STREQ(slot(7).Name, "seven");
         EXPECT_STREQ(slot(7).File, "seven.mac");
         EXPECT_EQ(slot(7).ReloadWhenExecute, 1);
       }},
      {"names keep 62 bytes on whole characters",
       [](HWND page) {
         // 61 single bytes plus a two-byte character make 63 bytes; the character would end past
         // 62, so it is dropped whole and slot 0 keeps the 61 bytes.
         dt::Type(page, 1397, std::string(61, 'm') + "漢"_sj);
         dt::Click(page, 1393);
       },
       [this] { EXPECT_EQ(std::string(slot(0).Name), std::string(61, 'm')); }},
      {"the folder gets its trailing slash",
       [](HWND page) {
         // The edit is cleared first so that the typed text replaces the folder instead of adding
         // to it.
         platform::SetDlgItemText(page, 1401, "");
         dt::Type(page, 1401, "/elsewhere");
       },
       [this] { EXPECT_STREQ(sheet().m_szMACROFOLDER, "/elsewhere/"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnPage(kPropCommonMacroPage, row.act);
    row.check();
  }
  EXPECT_STREQ(record->MacroSlots[7].Name, "") << "cancel leaves the record";
}

TEST_F(PropCommonMacroTest, OnlyARowReadingOnReloads) {
  struct Row {
    const char* text;
    int stored;
  };
  // Only exactly on stores 1; ON and an empty cell both read as off.
  const Row rows[] = {{"on", 1}, {"off", 0}, {"ON", 0}, {"", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    OnPage(kPropCommonMacroPage, [&](HWND page) { SetListText(platform::GetDlgItem(page, 1396), 3, 3, row.text); });
    EXPECT_EQ(slot(3).ReloadWhenExecute, row.stored);
  }
}

TEST_F(PropCommonMacroTest, TheFileListShowsTheMacroFolder) {
  ScopedTempDir dir;
  dir.Write("a.js", "");
  // The names on disk are in UTF-8; the list shows them in Shift-JIS and leaves out a name with no
  // Shift-JIS spelling.
  dir.Write(reinterpret_cast<const char*>(u8"マクロ.mac"), "");  // the host spells it in UTF-8
  dir.Write("caf\xC3\xA9.js", "");  // no Shift-JIS spelling
  std::snprintf(record->szMACROFOLDER, sizeof record->szMACROFOLDER, "%s", dir.path().c_str());
  std::vector<std::string> items;
  OnPage(kPropCommonMacroPage, [&](HWND page) {
    // Clicking the file combo fills it from the macro folder.
    dt::Click(page, 1327);
    items = dt::Query(page, 1327)->items;
  });
  EXPECT_EQ(items, (std::vector<std::string>{"a.js", "マクロ.mac"_sj}));
  EXPECT_EQ(std::string(sheet().m_szMACROFOLDER), dir.path().string() + "/");
}

TEST_F(PropCommonMacroTest, TheBrowseButtonPutsTheChosenFolderWithItsSlash) {
  ScopedTempDir dir;
  // The browse dialog is answered by typing the folder and pressing OK, falling back to Cancel
  // when the OK click fails.
  nested = [&](HWND dialog) {
    platform::SetDlgItemText(dialog, 1148, "");
    dt::Type(dialog, 1148, dir.path().string());
    if (!dt::Click(dialog, IDOK)) dt::Click(dialog, IDCANCEL);
  };
  std::string shown;
  OnPage(kPropCommonMacroPage, [&](HWND page) {
    dt::Click(page, 1402);
    shown = dt::Query(page, 1401)->text;
  });
  EXPECT_EQ(shown, dir.path().string() + "/");
}

}  // namespace
