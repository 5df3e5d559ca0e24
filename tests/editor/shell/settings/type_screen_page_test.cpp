/*
 * Checks the screen page of the type sheet and the helper that builds the tab display text.
 * MakeTabViewString is tested on raw input, while the page tests open the page through the shared
 * fixture. One table sets a record field before opening and checks the control it fills. Another
 * changes a control, leaves the page and checks the field read back, including clamping and
 * conversions. The remaining tests cover spin buttons, the extensions edit's caret, page
 * activation and a message sent before initialisation.
 */
#include "editor/shell/settings/type_screen_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/text/sjis_literal.h"
#include "type_page_fixture.h"

namespace {

namespace dt = platform::dialog_test;
using namespace screen_page;

// Fills the buffer with x first so any byte the helper does not write stays visible; the
// terminator at index 8 shows each result is eight characters.
std::string TabView(std::string_view typed) {
  char out[17];
  std::memset(out, 'x', sizeof out);
  MakeTabViewString(typed, out);
  EXPECT_EQ(out[8], '\0');
  return out;
}

TEST(TabViewString, TakesPrintableAsciiUntilTheFirstOtherCharacter) {
  // Copies printable ASCII, up to eight characters, and pads with spaces to eight; when nothing is
  // copied the text is ^ and seven spaces, and "abcdefghij" keeps its first eight.
  EXPECT_EQ(TabView(""), "^       ");
  EXPECT_EQ(TabView("->"), "->      ");
  EXPECT_EQ(TabView("ab"), "ab      ");
  EXPECT_EQ(TabView("abcdefghij"), "abcdefgh");
  EXPECT_EQ(TabView("\x82\xa0"), "^       ") << "a double-byte character first";
  EXPECT_EQ(TabView("a\tb"), "a       ") << "a control character stops the copy";
  EXPECT_EQ(TabView("a\x7f"), "a       ");
}

class ScreenPageTest : public TypePageFixture {
 public:
  void OpenPage() { ASSERT_TRUE(Open(CPropTypes::kScreenTemplate, &CPropTypes::ScreenPageProc)); }
};

// A record value reaches its control.
struct FillCase {
  const char* name;
  // Edits the sheet's copy before the page opens; check then receives the state of control id.
  std::function<void(TypeSettings&)> set;
  int id;
  std::function<void(const dt::ControlState&)> check;
};

// nImeState keeps the mode in its two low bits and the state above them: (3 << 2) | 2 shows state
// item 3 and mode item 2, while state 9 falls back to item 0.
const FillCase kFillCases[] = {
    {"TypeName", [](TypeSettings& t) { std::strcpy(t.szTypeName, "Script"); }, kTypeName,
     [](const dt::ControlState& s) {
       EXPECT_EQ(s.text, "Script");
       EXPECT_TRUE(s.enabled);
       EXPECT_EQ(s.limit, 63);
     }},
    {"BasicTypeNameCannotBeEdited", [](TypeSettings& t) { t.nIndex = 0; }, kTypeName,
     [](const dt::ControlState& s) { EXPECT_FALSE(s.enabled); }},
    {"BasicTypeExtensionsCannotBeEdited", [](TypeSettings& t) { t.nIndex = 0; }, kTypeExts,
     [](const dt::ControlState& s) { EXPECT_FALSE(s.enabled); }},
    {"WrapColumn", [](TypeSettings& t) { t.nWrapColumn = 120; }, kWrapColumn,
     [](const dt::ControlState& s) { EXPECT_EQ(s.text, "120"); }},
    {"TabWidth", [](TypeSettings& t) { t.nTabWidth = 8; }, kTabWidth,
     [](const dt::ControlState& s) { EXPECT_EQ(s.text, "8"); }},
    {"TabArrowChecked", [](TypeSettings& t) { t.bTabArrow = 1; }, kTabArrow,
     [](const dt::ControlState& s) { EXPECT_EQ(s.check, BST_CHECKED); }},
    {"TabArrowDisablesTheTabText", [](TypeSettings& t) { t.bTabArrow = 1; }, kTabViewString,
     [](const dt::ControlState& s) { EXPECT_FALSE(s.enabled); }},
    {"TabTextWithoutArrow", [](TypeSettings& t) {
       t.bTabArrow = 0;
       std::strcpy(t.szTabViewString, "->      ");
     },
     kTabViewString,
     [](const dt::ControlState& s) {
       EXPECT_TRUE(s.enabled);
       EXPECT_EQ(s.text, "->      ");
       EXPECT_EQ(s.limit, 16);
     }},
    {"IndentCharsLimit", [](TypeSettings&) {}, kIndentChars,
     [](const dt::ControlState& s) { EXPECT_EQ(s.limit, kIndentCharsLimit); }},
    {"UnknownOutlineShowsTheFirstKind", [](TypeSettings& t) { t.nDefaultOutline = 0; }, kOutlineKind,
     [](const dt::ControlState& s) {
       // Outline code 0 matches no kind, so the first of the 11 kinds is shown; combo order
       // differs from code order, since code 7 is item 4 and item 10 reads back as code 3.
       EXPECT_EQ(s.selection, 0);
       EXPECT_EQ(s.items.size(), 11u);
       EXPECT_TRUE(s.enabled);
     }},
    {"OutlineKindPerl", [](TypeSettings& t) { t.nDefaultOutline = 7; }, kOutlineKind,
     [](const dt::ControlState& s) { EXPECT_EQ(s.selection, 4); }},
    {"OutlineKindRadio", [](TypeSettings& t) { t.nDefaultOutline = 3; }, kOutlineByKind,
     [](const dt::ControlState& s) { EXPECT_EQ(s.check, BST_CHECKED); }},
    {"OutlineKindLeavesTheRuleFileDisabled", [](TypeSettings& t) { t.nDefaultOutline = 3; }, kOutlineRuleChoose,
     [](const dt::ControlState& s) { EXPECT_FALSE(s.enabled); }},
    {"RuleFileRadio", [](TypeSettings& t) { t.nDefaultOutline = 12; }, kOutlineByRule,
     [](const dt::ControlState& s) { EXPECT_EQ(s.check, BST_CHECKED); }},
    {"RuleFileDisablesTheKinds", [](TypeSettings& t) { t.nDefaultOutline = 12; }, kOutlineKind,
     [](const dt::ControlState& s) {
       // Outline 12 selects rule-file mode, which disables the kind combo and leaves it with no
       // selection.
       EXPECT_FALSE(s.enabled);
       EXPECT_EQ(s.selection, -1);
     }},
    {"RuleFileName", [](TypeSettings& t) {
       t.nDefaultOutline = 12;
       std::strcpy(t.szOutlineRuleFilename, "/rules/a.rul");
     },
     kOutlineRuleFile,
     [](const dt::ControlState& s) {
       EXPECT_TRUE(s.enabled);
       EXPECT_EQ(s.text, "/rules/a.rul");
     }},
    {"AutoIndentOffDisablesFullWidthSpace", [](TypeSettings& t) { t.bAutoIndent = 0; }, kAutoIndentZenSpace,
     [](const dt::ControlState& s) { EXPECT_FALSE(s.enabled); }},
    {"SmartIndent", [](TypeSettings& t) { t.nSmartIndent = 1; }, kSmartIndent,
     [](const dt::ControlState& s) { EXPECT_EQ(s.selection, 1); }},
    {"IndentLayout", [](TypeSettings& t) { t.nIndentLayout = 2; }, kIndentLayout,
     [](const dt::ControlState& s) { EXPECT_EQ(s.selection, 2); }},
    {"ImeStateIsAboveTheTwoLowBits", [](TypeSettings& t) { t.nImeState = (3 << 2) | 2; }, kImeState,
     [](const dt::ControlState& s) { EXPECT_EQ(s.selection, 3); }},
    {"ImeModeIsTheTwoLowBits", [](TypeSettings& t) { t.nImeState = (3 << 2) | 2; }, kImeMode,
     [](const dt::ControlState& s) { EXPECT_EQ(s.selection, 2); }},
    {"UnknownImeStateShowsTheFirst", [](TypeSettings& t) { t.nImeState = 9 << 2; }, kImeState,
     [](const dt::ControlState& s) { EXPECT_EQ(s.selection, 0); }},
    {"KinsokuHeadText", [](TypeSettings& t) { std::strcpy(t.szKinsokuHead, "、。"_sj); }, kKinsokuHeadText,
     [](const dt::ControlState& s) {
       EXPECT_EQ(s.text, "、。"_sj);
       EXPECT_EQ(s.limit, 199);
     }},
    {"DocumentIcon", [](TypeSettings& t) { t.bUseDocumentIcon = 1; }, kUseDocumentIcon,
     [](const dt::ControlState& s) { EXPECT_EQ(s.check, BST_CHECKED); }},
};

class ScreenFillTable : public ScreenPageTest, public testing::WithParamInterface<FillCase> {};

// Each case sets a field, opens the page and inspects one control; nothing is typed.
TEST_P(ScreenFillTable, RecordValueReachesItsControl) {
  GetParam().set(sheet->m_Types);
  OpenPage();
  GetParam().check(State(GetParam().id));
}

INSTANTIATE_TEST_SUITE_P(Controls, ScreenFillTable, testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A changed control reaches its field when the page is left.
struct ReadCase {
  const char* name;
  std::function<void(TypeSettings&)> set;  // the record before the page opens
  // Types, clicks or selects on the open page through the fixture.
  std::function<void(TypePageFixture&)> act;
  std::function<void(const TypeSettings&)> check;
};

class ScreenReadTable : public ScreenPageTest, public testing::WithParamInterface<ReadCase> {};

// Leaves the record as the fixture made it.
void Keep(TypeSettings&) {}

// Numbers are clamped on leaving: the wrap column to 10..10240, so 5 and letters store 10 and an
// overlong number stores 10240; tab width to at least 1, character spacing to at most 64 and line
// space to at least 0.
const ReadCase kReadCases[] = {
    {"TypeName", Keep, [](TypePageFixture& p) { p.Retype(kTypeName, "Novel"); },
     [](const TypeSettings& t) { EXPECT_STREQ(t.szTypeName, "Novel"); }},
    {"WrapColumnFiveIsTen", Keep, [](TypePageFixture& p) { p.Retype(kWrapColumn, "5"); },
     [](const TypeSettings& t) { EXPECT_EQ(t.nWrapColumn, 10); }},
    {"WrapColumnLettersAreTheMinimum", Keep,
     [](TypePageFixture& p) { p.Retype(kWrapColumn, "abc"); },
     [](const TypeSettings& t) { EXPECT_EQ(t.nWrapColumn, 10); }},
    {"WrapColumnAboveTheLimit", Keep,
     [](TypePageFixture& p) { p.Retype(kWrapColumn, "99999999999"); },
     [](const TypeSettings& t) { EXPECT_EQ(t.nWrapColumn, 10240); }},
    {"TabWidthZeroIsOne", Keep, [](TypePageFixture& p) { p.Retype(kTabWidth, "0"); },
     [](const TypeSettings& t) { EXPECT_EQ(t.nTabWidth, 1); }},
    {"CharSpacingAboveTheLimit", Keep,
     [](TypePageFixture& p) { p.Retype(kCharSpacing, "65"); },
     [](const TypeSettings& t) { EXPECT_EQ(t.nCharSpacing, 64); }},
    {"LineSpaceNegativeIsZero", Keep,
     [](TypePageFixture& p) { p.Retype(kLineSpace, "-3"); },
     [](const TypeSettings& t) { EXPECT_EQ(t.nLineSpace, 0); }},
    {"TabViewArrow", [](TypeSettings& t) { t.bTabArrow = 0; },
     [](TypePageFixture& p) { p.Retype(kTabViewString, "->"); },
     [](const TypeSettings& t) { EXPECT_STREQ(t.szTabViewString, "->      "); }},
    {"TabViewDoubleByteFirst", [](TypeSettings& t) { t.bTabArrow = 0; },
     [](TypePageFixture& p) { p.Retype(kTabViewString, "あ>"_sj); },
     [](const TypeSettings& t) { EXPECT_STREQ(t.szTabViewString, "^       "); }},
    {"TabArrowClicked", [](TypeSettings& t) { t.bTabArrow = 0; },
     [](TypePageFixture& p) { dt::Click(p.page, kTabArrow); },
     [](const TypeSettings& t) { EXPECT_EQ(t.bTabArrow, 1); }},
    {"IndentCharsKeepSixtyTwoBytes", Keep,
     [](TypePageFixture& p) { p.Retype(kIndentChars, std::string(70, 'i')); },
     [](const TypeSettings& t) { EXPECT_EQ(std::string(t.szIndentChars), std::string(62, 'i')); }},
    {"IndentCharsNeverSplitACharacter",
     [](TypeSettings& t) {
       // 61 bytes and a double-byte character: the 62nd byte would be a lead byte alone.
       std::memcpy(t.szIndentChars, (std::string(61, 'i') + "　"_sj).c_str(), 64);
     },
     [](TypePageFixture&) {}, [](const TypeSettings& t) { EXPECT_EQ(std::string(t.szIndentChars), std::string(61, 'i')); }},
    {"OutlineZeroStoresCpp", [](TypeSettings& t) { t.nDefaultOutline = 0; }, [](TypePageFixture&) {},
     [](const TypeSettings& t) { EXPECT_EQ(t.nDefaultOutline, 1); }},
    {"OutlineBackFromRuleFileIsCpp", [](TypeSettings& t) { t.nDefaultOutline = 12; },
     [](TypePageFixture& p) { dt::Click(p.page, kOutlineByKind); },
     [](const TypeSettings& t) { EXPECT_EQ(t.nDefaultOutline, 1); }},
    {"OutlineRuleFile", [](TypeSettings& t) { t.nDefaultOutline = 10; },
     [](TypePageFixture& p) { dt::Click(p.page, kOutlineByRule); },
     [](const TypeSettings& t) { EXPECT_EQ(t.nDefaultOutline, 12); }},
    {"OutlineKindChosen", Keep,
     [](TypePageFixture& p) { dt::Select(p.page, kOutlineKind, 10); },
     [](const TypeSettings& t) { EXPECT_EQ(t.nDefaultOutline, 3); }},
    {"ImeStateAndMode", Keep,
     [](TypePageFixture& p) {
       // State item 2 and mode item 1 combine as (2 << 2) | 1, which is stored as 9.
       dt::Select(p.page, kImeState, 2);
       dt::Select(p.page, kImeMode, 1);
     },
     [](const TypeSettings& t) { EXPECT_EQ(t.nImeState, (2 << 2) | 1); }},
    {"AutoIndentClickedOn",
     [](TypeSettings& t) {
       t.bAutoIndent = 0;
       t.bAutoIndent_ZENSPACE = 0;
     },
     [](TypePageFixture& p) {
       // Checking auto-indent enables the full-width-space box at once, so the second click lands
       // without leaving the page first.
       HWND page = p.page;
       dt::Click(page, kAutoIndent);
       EXPECT_TRUE(dt::Click(page, kAutoIndentZenSpace)) << "enabled at once";
     },
     [](const TypeSettings& t) {
       EXPECT_EQ(t.bAutoIndent, 1);
       EXPECT_EQ(t.bAutoIndent_ZENSPACE, 1);
     }},
    {"KinsokuTail", Keep,
     [](TypePageFixture& p) { p.Retype(kKinsokuTailText, "（「"_sj); },
     [](const TypeSettings& t) { EXPECT_STREQ(t.szKinsokuTail, "（「"_sj); }},
};

// The act runs on the open page and the fields are read only by Leave; cases with an empty act
// show that leaving alone normalises a stored value, such as outline 0 becoming 1, or a split
// double-byte character dropped from the 62-byte indent text.
TEST_P(ScreenReadTable, ChangedControlReachesItsFieldOnLeaving) {
  GetParam().set(sheet->m_Types);
  OpenPage();
  GetParam().act(*this);
  Leave();
  GetParam().check(sheet->m_Types);
}

INSTANTIATE_TEST_SUITE_P(Controls, ScreenReadTable, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenPageTest, SpinsStepTheNumberWithinItsRange) {
  // 10239 is one below the wrap column's top, so one step up reaches 10240 and the next step is
  // held; tab width 1 is at its bottom.
  sheet->m_Types.nWrapColumn = 10239;
  sheet->m_Types.nTabWidth = 1;
  OpenPage();
  ASSERT_TRUE(dt::Spin(page, kWrapColumnSpin, true));
  EXPECT_EQ(Text(kWrapColumn), "10240");
  ASSERT_TRUE(dt::Spin(page, kWrapColumnSpin, true));
  EXPECT_EQ(Text(kWrapColumn), "10240") << "held at the top of the range";
  ASSERT_TRUE(dt::Spin(page, kTabWidthSpin, false));
  EXPECT_EQ(Text(kTabWidth), "1") << "held at the bottom";
  ASSERT_TRUE(dt::Spin(page, kTabWidthSpin, true));
  EXPECT_EQ(Text(kTabWidth), "2");
  Retype(kLineSpace, "abc");
  ASSERT_TRUE(dt::Spin(page, kLineSpaceSpin, true));
  EXPECT_EQ(Text(kLineSpace), "1") << "a text that is no number counts as 0";
}

// A list of extensions longer than its edit shows from its first one, not scrolled to its end.
TEST_F(ScreenPageTest, TheExtensionsShowFromTheirStart) {
  std::strcpy(sheet->m_Types.szTypeExts, "c,cpp,cxx,cc,h,hpp,hxx,hh,inl,ipp,tpp,txx,m,mm,cu,cuh,ixx,cppm");
  OpenPage();
  const auto exts = dt::Query(page, kTypeExts);
  ASSERT_TRUE(exts);
  EXPECT_EQ(exts->text, sheet->m_Types.szTypeExts);
  EXPECT_EQ(exts->caret, 0);
}

TEST_F(ScreenPageTest, ShowingThePageMakesItTheActiveOne) {
  // Starts from another page number so the test sees PSN_SETACTIVE write kScreenPage.
  sheet->m_nPageNum = 3;
  OpenPage();
  Notify(PSN_SETACTIVE);
  EXPECT_EQ(sheet->m_nPageNum, CPropTypes::kScreenPage);
}

TEST_F(ScreenPageTest, MessagesBeforeTheSheetArrivesAreNotHandled) {
  // Called directly with no window and no preceding WM_INITDIALOG, so the page has no sheet yet
  // and returns 0, reporting the command as unhandled.
  EXPECT_EQ(CPropTypes::ScreenPageProc(nullptr, WM_COMMAND, kTabArrow, 0), 0);
}

}  // namespace
