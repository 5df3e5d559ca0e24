/*
 * Checks the regular-expression keyword page of the type sheet and the static enclosure check it
 * relies on. A table first tries IsRegexKeywordEnclosed on bare strings. The remaining tests open
 * the page through the shared fixture over a sheet whose keyword slots are all cleared. They drive
 * the list, pattern edit, colour combo and buttons as a user would, then read back the list, the
 * captured message boxes and the sheet's copy of the type. Add, Insert, Replace, Delete and the
 * move buttons write the copy at once, while colour codes and the switch's flag are read back only
 * on leaving; library-absent tests point the loader at a missing file and answer the prompts yes
 * or no.
 */
#include "editor/shell/settings/type_regex_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/settings/dll_loader.h"
#include "platform/text/sjis_literal.h"
#include "type_page_fixture.h"

namespace {

namespace dt = platform::dialog_test;
using namespace regex_page;

struct EnclosureCase {
  const char* pattern;
  bool enclosed;
};

// Per this table, an enclosed pattern has a non-empty body between an opener (/, m/ or m#) and its
// matching closer, followed by a lower-case k and optionally more letters such as i. "/abc/" lacks
// the k, "//k" has no body, "a/k" has no opener and "/a/K" has an upper-case K.
const EnclosureCase kEnclosureCases[] = {
    {"/abc/", false}, {"/a/k", true}, {"m#a/b#ki", true}, {"/k", false}, {"//k", false},
    {"/a/ki", true},  {"m/a/k", true}, {"m#a#k", true},  {"m#", false}, {"", false},
    {"a/k", false},   {"/a/K", false},
};

TEST(RegexKeywordEnclosure, PairsOfTheLibrary) {
  for (const EnclosureCase& c : kEnclosureCases) {
    EXPECT_EQ(CPropTypes::IsRegexKeywordEnclosed(c.pattern), c.enclosed) << c.pattern;
  }
  // A null pattern is reported as not enclosed.
  EXPECT_FALSE(CPropTypes::IsRegexKeywordEnclosed(nullptr));
}

class RegexPageTest : public TypePageFixture {
 public:
  void SetUp() override {
    TypePageFixture::SetUp();
    // Clears every slot of the copy so each test lists only what it sets; 29 is the colour the
    // page itself writes into cleared slots and for colours it cannot name, as the storing tests
    // below expect.
    for (RegexKeywordRecord& entry : sheet->m_Types.RegexKeywords) {
      entry.szPattern[0] = '\0';
      entry.nColorCode = 29;
    }
  }
  void OpenPage() { ASSERT_TRUE(Open(CPropTypes::kRegexTemplate, &CPropTypes::RegexPageProc)); }
  void SetEntry(int i, const std::string& pattern, int color) {
    // The 100-byte bound leaves at most 99 characters and the terminator, the same 99 that the
    // pattern edit is limited to.
    std::snprintf(sheet->m_Types.RegexKeywords[i].szPattern, 100, "%s", pattern.c_str());
    sheet->m_Types.RegexKeywords[i].nColorCode = color;
  }
  std::vector<std::string> Patterns() const { return State(kList).items; }
  std::string Name(int code) const { return sheet->m_Types.Colors[code].szName; }
  // Types a pattern, picks a colour by its code and presses the button.
  bool Enter(const std::string& pattern, int code, int button) {
    Retype(kPattern, pattern);
    // The combo omits colour code 2, so codes below 2 keep their index and later codes move up
    // one: code 31 is item 30, code 0 is item 0.
    dt::Select(page, kColor, code < 2 ? code : code - 1);
    return dt::Click(page, button);
  }
};

TEST_F(RegexPageTest, ListsTheEntriesUntilTheFirstEmptyPattern) {
  SetEntry(0, "/a/k", 29);
  SetEntry(1, "/b/k", 30);
  // Slot 2 stays empty, so slot 3 is never listed even though it holds a pattern.
  SetEntry(3, "/d/k", 31);
  OpenPage();
  EXPECT_EQ(Patterns(), (std::vector<std::string>{"/a/k", "/b/k"}));
  // Column 1 of a row shows the name of its colour code, here code 30.
  EXPECT_EQ(State(kList).rows[1][1], Name(30));
  EXPECT_EQ(State(kList).selection, 0);
  EXPECT_EQ(Text(kPattern), "/a/k") << "row 0 is shown";
  EXPECT_EQ(State(kPattern).limit, 99);
}

TEST_F(RegexPageTest, TheColourComboLeavesOutTheCursorLineUnderline) {
  OpenPage();
  const dt::ControlState combo = State(kColor);
  // One item fewer than the colour table, the missing one being code 2, so items 1 and 2 show
  // codes 1 and 3 side by side.
  ASSERT_EQ(combo.items.size(), static_cast<size_t>(kColorItemCount - 1));
  for (const std::string& name : combo.items) EXPECT_NE(name, Name(2));
  EXPECT_EQ(combo.items[1], Name(1));
  EXPECT_EQ(combo.items[2], Name(3));
  EXPECT_EQ(combo.items[static_cast<size_t>(combo.selection)], Name(29));
}

TEST_F(RegexPageTest, AddInsertAndReplaceWriteTheCopyAtOnce) {
  SetEntry(0, "/a/k", 29);
  SetEntry(1, "/b/k", 29);
  OpenPage();
  MessageBoxCapture boxes;
  // Each accepted edit raises the change counter by one, so three edits give counter + 3.
  const int32_t counter = sheet->m_Types.nChangeCounter;
  ASSERT_TRUE(Enter("/z/k", 31, kAdd));
  ASSERT_TRUE(dt::Select(page, kList, 1));
  ASSERT_TRUE(Enter("/y/k", 0, kInsert));
  ASSERT_TRUE(dt::Select(page, kList, 0));
  ASSERT_TRUE(Enter("/x/k", 40, kReplace));
  EXPECT_TRUE(boxes.requests.empty());
  // Trace: Add appends to [/a/k, /b/k] giving [/a/k, /b/k, /z/k]; Insert with row 1 selected puts
  // /y/k before it, giving [/a/k, /y/k, /b/k, /z/k]; Replace on row 0 then swaps in /x/k.
  EXPECT_EQ(Patterns(), (std::vector<std::string>{"/x/k", "/y/k", "/b/k", "/z/k"}));
  const TypeSettings& t = sheet->m_Types;
  EXPECT_STREQ(t.RegexKeywords[0].szPattern, "/x/k");
  EXPECT_EQ(t.RegexKeywords[0].nColorCode, 40);
  EXPECT_EQ(t.RegexKeywords[1].nColorCode, 0);
  EXPECT_EQ(t.RegexKeywords[3].nColorCode, 31);
  // Slot 4, past the four rows, stays empty, so the copy holds exactly the list.
  EXPECT_STREQ(t.RegexKeywords[4].szPattern, "");
  EXPECT_EQ(t.nChangeCounter, counter + 3);
}

// The bits of a message box's icon.
constexpr UINT kIconBits = 0xF0;

struct RefusalCase {
  const char* name;
  std::string pattern;
  int button;
  bool selectFirst;
  std::string message;
  bool topmost = false;
};

// An empty pattern is refused without any box, and only the unenclosed-pattern message is expected
// to be topmost.
const RefusalCase kRefusals[] = {
    {"ReplaceWithoutASelection", "/q/k", kReplace, false, "キーワードが選択されていません。"_sj},
    {"Duplicate", "/a/k", kAdd, true, "同じキーワードで登録済みです。"_sj},
    {"DuplicateOfAnotherRowOnReplace", "/b/k", kReplace, true, "同じキーワードで登録済みです。"_sj},
    {"NotEnclosed", "/abc/", kAdd, true,
     "正規表現キーワードを / と /k で囲ってください。\nキーワードに / がある場合は m# と #k で囲ってください。"_sj, true},
    {"EmptyPatternSaysNothing", "", kAdd, true, ""},
};

class RegexRefusalTable : public RegexPageTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RegexRefusalTable, LeavesTheListAndTheCopy) {
  const RefusalCase& c = GetParam();
  SetEntry(0, "/a/k", 29);
  SetEntry(1, "/b/k", 29);
  OpenPage();
  // Only the Replace-without-selection case drops the selection; every other case keeps row 0,
  // which the page selects when it opens.
  if (!c.selectFirst) {
    LVITEM none;
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Index -1 sends the state change to every row of the list view.
    platform::SendDlgItemMessage(page, kList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(&none));
  }
  // Snapshot of the whole copy, compared byte for byte at the end, so a refusal that touched any
  // field, the change counter included, fails the test.
  const auto before = std::make_unique<TypeSettings>(sheet->m_Types);
  MessageBoxCapture boxes;
  // Colour 29 is accepted in the other tests, so the pattern and button alone decide the refusal
  // here; on Replace, a duplicate counts against another row, as with /b/k replacing row 0.
  Enter(c.pattern, 29, c.button);
  if (c.message.empty()) {
    EXPECT_TRUE(boxes.requests.empty());
  } else {
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, c.message);
    EXPECT_EQ(boxes.requests[0].caption, "tovara");
    // The box is owned by the page window and carries the application's caption.
    EXPECT_EQ(boxes.requests[0].owner, page);
    EXPECT_EQ(boxes.requests[0].flags & kIconBits, MB_ICONERROR);
    EXPECT_EQ((boxes.requests[0].flags & MB_TOPMOST) != 0, c.topmost);
  }
  EXPECT_EQ(Patterns(), (std::vector<std::string>{"/a/k", "/b/k"}));
  EXPECT_EQ(std::memcmp(before.get(), &sheet->m_Types, sizeof(TypeSettings)), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RegexRefusalTable, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegexPageTest, ReplacingARowByItsOwnTextPasses) {
  SetEntry(0, "/a/k", 29);
  OpenPage();
  MessageBoxCapture boxes;
  // The row's own text is not counted as a duplicate of itself, so Replace only changes its
  // colour.
  ASSERT_TRUE(Enter("/a/k", 33, kReplace));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(sheet->m_Types.RegexKeywords[0].nColorCode, 33);
}

TEST_F(RegexPageTest, TheCursorLineUnderlineCannotBeChosen) {
  // Only a name equal to the underline item's reaches the check: give another item that name.
  std::strcpy(sheet->m_Types.Colors[5].szName, "カーソル行アンダーライン"_sj);
  OpenPage();
  MessageBoxCapture boxes;
  Enter("/u/k", 5, kAdd);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].text, "カーソル行アンダーラインは指定できません。"_sj);
  EXPECT_TRUE(Patterns().empty());
}

TEST_F(RegexPageTest, AHundredRowsRefuseAddAndInsertButReplace) {
  // Fills all kRegexKeywordCount slots, which the next assertion shows to be 100, so the list is
  // full.
  for (int i = 0; i < kRegexKeywordCount; ++i) SetEntry(i, "/k" + std::to_string(i) + "/k", 29);
  OpenPage();
  ASSERT_EQ(Patterns().size(), 100u);
  MessageBoxCapture boxes;
  // Add and Insert both need a free slot and are refused with the same message; Replace below
  // needs none and overwrites row 5 only, leaving the last slot untouched.
  for (const int button : {kAdd, kInsert}) {
    Enter("/new/k", 29, button);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, "これ以上登録できません。"_sj);
    boxes.requests.clear();
  }
  EXPECT_EQ(Patterns().size(), 100u);
  ASSERT_TRUE(dt::Select(page, kList, 5));
  ASSERT_TRUE(Enter("/new/k", 30, kReplace));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_STREQ(sheet->m_Types.RegexKeywords[5].szPattern, "/new/k");
  EXPECT_EQ(sheet->m_Types.RegexKeywords[5].nColorCode, 30);
  EXPECT_STREQ(sheet->m_Types.RegexKeywords[99].szPattern, "/k99/k");
}

TEST_F(RegexPageTest, AShownRowSelectsTheColourOfExactlyItsName) {
  // Two colours whose names differ only in letter case are two colours.
  std::strcpy(sheet->m_Types.Colors[30].szName, "Mark");
  std::strcpy(sheet->m_Types.Colors[31].szName, "MARK");
  SetEntry(0, "/a/k", 29);
  SetEntry(1, "/b/k", 31);
  OpenPage();
  ASSERT_TRUE(dt::Select(page, kList, 1));
  EXPECT_EQ(Text(kPattern), "/b/k");
  // Code 31 maps to item 30; a case-blind match would have stopped at "Mark", item 29, first.
  EXPECT_EQ(State(kColor).selection, 30) << "the entry of colour 31";
  // Replacing the row by what is shown keeps its colour.
  MessageBoxCapture boxes;
  // Replace without retyping takes the shown pattern and the selected colour, so the row writes
  // back code 31.
  ASSERT_TRUE(dt::Click(page, kReplace));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(sheet->m_Types.RegexKeywords[1].nColorCode, 31);
}

TEST_F(RegexPageTest, AStoredColourCodeOutsideTheItemsNamesNoColour) {
  // A settings file can hold any number there; the row must not read past the colour items.
  SetEntry(0, "/a/k", kColorItemCount);
  SetEntry(1, "/b/k", -1);
  OpenPage();
  EXPECT_EQ(State(kList).rows[0][1], "");
  EXPECT_EQ(State(kList).rows[1][1], "");
  Leave();
  EXPECT_STREQ(sheet->m_Types.RegexKeywords[1].szPattern, "/b/k");
  EXPECT_EQ(sheet->m_Types.RegexKeywords[0].nColorCode, 29);
  EXPECT_EQ(sheet->m_Types.RegexKeywords[1].nColorCode, 29);
}

TEST_F(RegexPageTest, AColourNameOfNoItemIsStoredAsTheFirstKeywordColour) {
  SetEntry(0, "/a/k", 35);
  OpenPage();
  // The row names the item as it was when the list was filled.
  std::strcpy(sheet->m_Types.Colors[35].szName, "renamed");
  // Leaving maps each row's colour name back to a code; the old name no longer matches any item,
  // so 29 is stored.
  Leave();
  EXPECT_EQ(sheet->m_Types.RegexKeywords[0].nColorCode, 29);
}

TEST_F(RegexPageTest, AnEmptyListStoresAHundredEmptySlots) {
  SetEntry(0, "/a/k", 35);
  OpenPage();
  // Delete writes the copy at once without leaving the page, clearing every slot to an empty
  // pattern and colour 29.
  ASSERT_TRUE(dt::Click(page, kDelete));
  EXPECT_TRUE(Patterns().empty());
  for (const RegexKeywordRecord& entry : sheet->m_Types.RegexKeywords) {
    EXPECT_STREQ(entry.szPattern, "");
    EXPECT_EQ(entry.nColorCode, 29);
  }
}

struct MoveCase {
  const char* name;
  int selected;
  int button;
  std::vector<std::string> after;
  int selectedAfter;
};

// Top and Bottom move the row to an end, Up and Down swap it with a neighbour, and the selection
// follows the moved row; at the ends nothing moves. Delete keeps the selection index, which then
// falls on the next row.
const MoveCase kMoves[] = {
    {"Top", 2, kTop, {"/c/k", "/a/k", "/b/k", "/d/k"}, 0},
    {"TopOfTheFirstStays", 0, kTop, {"/a/k", "/b/k", "/c/k", "/d/k"}, 0},
    {"Bottom", 1, kBottom, {"/a/k", "/c/k", "/d/k", "/b/k"}, 3},
    {"Up", 2, kUp, {"/a/k", "/c/k", "/b/k", "/d/k"}, 1},
    {"Down", 1, kDown, {"/a/k", "/c/k", "/b/k", "/d/k"}, 2},
    {"DownOfTheLastStays", 3, kDown, {"/a/k", "/b/k", "/c/k", "/d/k"}, 3},
    {"Delete", 1, kDelete, {"/a/k", "/c/k", "/d/k"}, 1},
};

class RegexMoveTable : public RegexPageTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(RegexMoveTable, MovesTheSelectedRowAndWritesTheCopy) {
  const MoveCase& c = GetParam();
  SetEntry(0, "/a/k", 29);
  SetEntry(1, "/b/k", 30);
  SetEntry(2, "/c/k", 31);
  SetEntry(3, "/d/k", 32);
  OpenPage();
  ASSERT_TRUE(dt::Select(page, kList, c.selected));
  ASSERT_TRUE(dt::Click(page, c.button));
  EXPECT_EQ(Patterns(), c.after);
  EXPECT_EQ(State(kList).selection, c.selectedAfter);
  for (size_t i = 0; i < c.after.size(); ++i) {
    EXPECT_EQ(sheet->m_Types.RegexKeywords[i].szPattern, c.after[i]);
    // Colours were set as 29 plus the letter's offset from a, so /c/k must still carry 31 wherever
    // it ends up.
    EXPECT_EQ(sheet->m_Types.RegexKeywords[i].nColorCode, 29 + (c.after[i][1] - 'a')) << "the colour moves along";
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, RegexMoveTable, testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegexPageTest, WithTheLibraryItsVersionShowsAndTheSwitchCounts) {
  sheet->m_Types.bUseRegexKeyword = 0;
  OpenPage();
  EXPECT_NE(Text(kVersion), "正規表現キーワードは使えません。"_sj);
  EXPECT_TRUE(Enabled(kUseRegex));
  const int32_t counter = sheet->m_Types.nChangeCounter;
  MessageBoxCapture boxes;
  // With the library present there is no prompt; the click counts as one change at once, while the
  // flag itself is written on leaving.
  ASSERT_TRUE(dt::Click(page, kUseRegex));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(sheet->m_Types.nChangeCounter, counter + 1);
  Leave();
  EXPECT_EQ(sheet->m_Types.bUseRegexKeyword, 1);
}

class RegexLibraryAbsentTest : public RegexPageTest {
 public:
  void SetUp() override {
    RegexPageTest::SetUp();
    // Pointing the module at a missing file makes the library fail to load for this test only.
    CDllLoader::SetModuleFile("BREGEXP.DLL", "/nonexistent/tovara_regexp.so");
  }
  void TearDown() override {
    RegexPageTest::TearDown();
    // Reset after the base teardown has destroyed the page, so later tests load the library
    // normally again, as the switch tests below rely on.
    CDllLoader::SetModuleFile("BREGEXP.DLL", nullptr);
  }
};

TEST_F(RegexLibraryAbsentTest, ThePageSaysSoAndTheSwitchIsDisabled) {
  sheet->m_Types.bUseRegexKeyword = 1;
  OpenPage();
  EXPECT_EQ(Text(kVersion), "正規表現キーワードは使えません。"_sj);
  EXPECT_FALSE(Enabled(kUseRegex));
  EXPECT_TRUE(Checked(kUseRegex)) << "the setting itself stays";
}

TEST_F(RegexLibraryAbsentTest, APatternIsStoredOnlyAfterYes) {
  OpenPage();
  {
    // Each capture answers its boxes with the given reply; the block ends the No capture before
    // the Yes one starts.
    MessageBoxCapture no(IDNO);
    Enter("/a/k", 29, kAdd);
    ASSERT_EQ(no.requests.size(), 1u);
    EXPECT_EQ(no.requests[0].text, "書式が正しくないか、正規表現ライブラリが見つかりません。\n\n登録しますか？"_sj);
    // Unlike the refusals, this is a question: answering No stores nothing.
    EXPECT_EQ(no.requests[0].flags & (MB_YESNO | MB_ICONQUESTION | MB_TOPMOST),
              MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
  }
  EXPECT_TRUE(Patterns().empty());
  MessageBoxCapture yes(IDYES);
  Enter("/a/k", 29, kAdd);
  EXPECT_EQ(Patterns(), (std::vector<std::string>{"/a/k"}));
  EXPECT_STREQ(sheet->m_Types.RegexKeywords[0].szPattern, "/a/k");
}

TEST_F(RegexLibraryAbsentTest, TurningTheSwitchOnWhenTheLibraryWentAsks) {
  // The library loads while the page opens, so the switch starts enabled; it goes missing only
  // before the click, which is what makes the page ask.
  CDllLoader::SetModuleFile("BREGEXP.DLL", nullptr);
  sheet->m_Types.bUseRegexKeyword = 0;
  OpenPage();
  ASSERT_TRUE(Enabled(kUseRegex));
  CDllLoader::SetModuleFile("BREGEXP.DLL", "/nonexistent/tovara_regexp.so");
  const int32_t counter = sheet->m_Types.nChangeCounter;
  {
    MessageBoxCapture no(IDNO);
    ASSERT_TRUE(dt::Click(page, kUseRegex));
    ASSERT_EQ(no.requests.size(), 1u);
    EXPECT_EQ(no.requests[0].text,
              "正規表現ライブラリが見つかりません。\n\n正規表現キーワードは機能しませんが、それでも有効にしますか？"_sj);
  }
  // After No, the switch is unchecked and disabled as on a page opened without the library, and
  // nothing counts as changed.
  EXPECT_FALSE(Checked(kUseRegex));
  EXPECT_FALSE(Enabled(kUseRegex));
  EXPECT_EQ(sheet->m_Types.nChangeCounter, counter);
}

TEST_F(RegexLibraryAbsentTest, YesTurnsTheSwitchOnAnyway) {
  CDllLoader::SetModuleFile("BREGEXP.DLL", nullptr);
  sheet->m_Types.bUseRegexKeyword = 0;
  OpenPage();
  CDllLoader::SetModuleFile("BREGEXP.DLL", "/nonexistent/tovara_regexp.so");
  const int32_t counter = sheet->m_Types.nChangeCounter;
  MessageBoxCapture yes(IDYES);
  ASSERT_TRUE(dt::Click(page, kUseRegex));
  EXPECT_TRUE(Checked(kUseRegex));
  EXPECT_EQ(sheet->m_Types.nChangeCounter, counter + 1);
}

}  // namespace
