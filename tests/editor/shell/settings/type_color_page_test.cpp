/*
 * Tests the colour page of the type settings sheet, which edits the sheet's copy m_Types and
 * writes edited fields back when the page is left. Selecting a list item enables that item's
 * controls. Check boxes, mouse messages, simulated clicks, colour buttons and swatches change the
 * current item, and colour choices go through a hooked chooser. Keyword-set combos and the set
 * dialog rearrange the choices together with their colours. Drawing tests render list items and
 * colour buttons into memory bitmaps and check single pixels.
 */
#include "editor/shell/settings/type_color_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "editor/foundation/settings/keyword_set_table.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/shell/dialogs/keyword_set_dialog.h"
#include "platform/dialog/color_dialog.h"
#include "platform/draw/mem_dc.h"
#include "platform/window/simulated_input.h"
#include "platform/window/window_prop.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/sys_color.h"
#include "scoped_named_objects.h"
#include "type_page_fixture.h"

namespace {

namespace dt = platform::dialog_test;
using namespace color_page;

// Adds to TypePageFixture the opening of the colour page, access to the sheet's item copy and
// mouse messages placed relative to a list item.
class ColorPageTest : public TypePageFixture {
 public:
  // Item reads the sheet's working copy, so values set before OpenPage are what the page shows
  // when it opens.
  void OpenPage() { ASSERT_TRUE(Open(CPropTypes::kColorTemplate, &CPropTypes::ColorPageProc)); }
  ColorItem& Item(int index) { return sheet->m_Types.Colors[index]; }
  // The rectangle of a list item in the list's client area.
  RECT ItemRect(int index) {
    RECT r{};
    platform::SendDlgItemMessage(page, kColorList, LB_GETITEMRECT, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // A mouse message on the list at x (relative to the item's left edge when fromRight is false,
  // else right - x), in the middle of the item's height.
  void Mouse(UINT message, int index, int x, bool fromRight = false) {
    const RECT r = ItemRect(index);
    // An empty rectangle means the index has no visible item, and the message would land somewhere
    // else.
    ASSERT_GT(r.bottom, r.top) << "item " << index << " has a rectangle";
    // Measuring from the right reaches the swatches: 7 from the right is the background swatch and
    // 21 is the text swatch, as the chooser tests use.
    const int px = fromRight ? r.right - x : r.left + x;
    // The message goes straight to the sheet's list handler, with the point packed by MAKELPARAM
    // and y at the item's vertical middle.
    sheet->ColorListMouse(page, message, MAKELPARAM(px, (r.top + r.bottom) / 2));
  }
};

// One row: the item to select, then whether the show, bold, underline and background controls must
// be enabled afterwards.
struct EnablingCase {
  const char* name;
  int item;
  bool show, bold, underline, background;
};

// Item 0 (the text) has no show, bold or underline box but does have a background. Item 2 (the
// cursor-line underline) has only the show box. The ruler (1) and an ordinary item (5) have
// everything.
const EnablingCase kEnablingCases[] = {
    {"TextHasOnlyItsColours", 0, false, false, false, true},
    {"CursorLineUnderlineHasNoBoldUnderlineOrBackground", 2, true, false, false, false},
    {"AnyOtherHasAll", 5, true, true, true, true},
    {"RulerHasAll", 1, true, true, true, true},
};

class ColorEnablingTable : public ColorPageTest, public testing::WithParamInterface<EnablingCase> {};

TEST_P(ColorEnablingTable, SelectingAnItemEnablesItsControls) {
  const EnablingCase& c = GetParam();
  OpenPage();
  ASSERT_TRUE(dt::Select(page, kColorList, c.item));
  EXPECT_EQ(sheet->m_nCurrentColorType, c.item);
  EXPECT_EQ(Enabled(kShow), c.show);
  EXPECT_EQ(Enabled(kBold), c.bold);
  EXPECT_EQ(Enabled(kUnderline), c.underline);
  for (const int id : {kBackLabel, kBackColor, kAllBack}) EXPECT_EQ(Enabled(id), c.background) << id;
  EXPECT_TRUE(Enabled(kAllText)) << "the text colour copies always";
  EXPECT_TRUE(Enabled(kTextColor));
}

// Each instance is named after its case, so a failure names the item rule that broke.
INSTANTIATE_TEST_SUITE_P(Items, ColorEnablingTable, testing::ValuesIn(kEnablingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorPageTest, FillsTheListAndTheItemsBoxes) {
  // Set before OpenPage so that filling the list and the boxes has these values to show.
  Item(0).bShow = 1;
  Item(4).bBold = 1;
  Item(4).bUnderline = 0;
  OpenPage();
  const dt::ControlState list = State(kColorList);
  ASSERT_EQ(list.items.size(), static_cast<size_t>(kColorItemCount));
  EXPECT_EQ(list.items[0], std::string(Item(0).szName));
  EXPECT_EQ(list.selection, 0);
  // Each list item's data is the address of its ColorItem in the sheet's copy; the drawing code
  // reads colours and names through it, as DrawnItem does.
  EXPECT_EQ(platform::SendDlgItemMessage(page, kColorList, LB_GETITEMDATA, 7, 0), reinterpret_cast<LRESULT>(&Item(7)));
  ASSERT_TRUE(dt::Select(page, kColorList, 4));
  EXPECT_TRUE(Checked(kBold));
  EXPECT_FALSE(Checked(kUnderline));
}

TEST_F(ColorPageTest, CheckBoxesChangeTheCurrentItemAtOnce) {
  Item(6).bShow = 0;
  Item(6).bBold = 0;
  // Read before opening, so any increment counted below comes from the clicks.
  const int32_t counter = sheet->m_Types.nChangeCounter;
  OpenPage();
  ASSERT_TRUE(dt::Select(page, kColorList, 6));
  ASSERT_TRUE(dt::Click(page, kShow));
  ASSERT_TRUE(dt::Click(page, kBold));
  EXPECT_EQ(Item(6).bShow, 1);
  EXPECT_EQ(Item(6).bBold, 1);
  // Two clicks but one increment: the bold box changes the item without counting a change.
  EXPECT_EQ(sheet->m_Types.nChangeCounter, counter + 1) << "only the show box counts a change";
}

TEST_F(ColorPageTest, CopyButtonsGiveEveryItemTheCurrentColour) {
  Item(3).colText = 0x123456;
  Item(3).colBack = 0x654321;
  OpenPage();
  ASSERT_TRUE(dt::Select(page, kColorList, 3));
  ASSERT_TRUE(dt::Click(page, kAllText));
  ASSERT_TRUE(dt::Click(page, kAllBack));
  for (int i = 0; i < kColorItemCount; ++i) {
    EXPECT_EQ(Item(i).colText, 0x123456u) << i;
    // The background copy reaches item 2 too, even though that item's background controls are
    // disabled.
    EXPECT_EQ(Item(i).colBack, 0x654321u) << i << " (the underline item too)";
  }
}

// x 8 from the left is inside the check area. Item 0 ignores it and item 4 toggles off; x 2
// toggles item 4 back on, and x 17 leaves it alone.
TEST_F(ColorPageTest, CheckAreaOfTheTextItemDoesNothing) {
  Item(0).bShow = 1;
  Item(4).bShow = 1;
  OpenPage();
  Mouse(WM_LBUTTONUP, 0, 8);
  EXPECT_EQ(Item(0).bShow, 1);
  Mouse(WM_LBUTTONUP, 4, 8);
  EXPECT_EQ(Item(4).bShow, 0);
  Mouse(WM_LBUTTONUP, 4, 2);
  EXPECT_EQ(Item(4).bShow, 1) << "x 2 is inside the check area";
  Mouse(WM_LBUTTONUP, 4, 17);
  EXPECT_EQ(Item(4).bShow, 1) << "x 17 is beyond it";
}

// The ruler, item 1, has an enabled bold box but is not bolded by a double click; item 3 is, and
// the box follows the change.
TEST_F(ColorPageTest, DoubleClickBoldsFromTheFourthItemOn) {
  Item(1).bBold = 0;
  Item(3).bBold = 0;
  OpenPage();
  ASSERT_TRUE(dt::Select(page, kColorList, 1));
  EXPECT_TRUE(Enabled(kBold)) << "the ruler's bold box is enabled";
  Mouse(WM_LBUTTONDBLCLK, 1, 40);
  EXPECT_EQ(Item(1).bBold, 0);
  Mouse(WM_LBUTTONDBLCLK, 3, 40);
  EXPECT_EQ(Item(3).bBold, 1);
  EXPECT_TRUE(Checked(kBold));
}

TEST_F(ColorPageTest, RightButtonSelectsAndUnderlinesFromTheFourthItemOn) {
  Item(2).bUnderline = 0;
  Item(9).bUnderline = 0;
  OpenPage();
  // A right press on item 2 selects it but does not underline it; from item 3 on, the press both
  // selects and underlines.
  Mouse(WM_RBUTTONDOWN, 2, 40);
  EXPECT_EQ(State(kColorList).selection, 2);
  EXPECT_EQ(Item(2).bUnderline, 0);
  Mouse(WM_RBUTTONDOWN, 9, 40);
  EXPECT_EQ(State(kColorList).selection, 9);
  EXPECT_EQ(sheet->m_nCurrentColorType, 9);
  EXPECT_EQ(Item(9).bUnderline, 1);
  EXPECT_TRUE(Checked(kUnderline));
}

TEST_F(ColorPageTest, LineCommentColumnsOfTheEdgeList) {
  OpenPage();
  // A column is typed while its box is checked (the edit is disabled otherwise), then the box is
  // left as the case wants it.
  auto row = [&](int text, const char* delimiter, int on, int column, const char* typed, bool checked) {
    Retype(text, delimiter);
    if (!Checked(on)) {
      ASSERT_TRUE(dt::Click(page, on));
    }
    Retype(column, typed);
    if (!checked) {
      ASSERT_TRUE(dt::Click(page, on));
    }
    ASSERT_EQ(Checked(on), checked);
  };
  row(kLineComment1, "//", kLineColumnOn1, kLineColumn1, "1", true);
  row(kLineComment2, "#", kLineColumnOn2, kLineColumn2, "5", false);
  row(kLineComment3, ";", kLineColumnOn3, kLineColumn3, "", false);
  Leave();
  const CLineCommentSet& set = sheet->m_Types.LineComments;
  EXPECT_STREQ(set.GetText(0), "//");
  // The columns are stored as follows: checked "1" becomes 0, unchecked "5" becomes -5, and an
  // unchecked empty column becomes -1. A checked n is kept as n-1 and an unchecked n as -n.
  EXPECT_EQ(set.GetColumn(0), 0);
  EXPECT_EQ(set.GetColumn(1), -5);
  EXPECT_EQ(set.GetColumn(2), -1);
  OpenPage();
  EXPECT_TRUE(Checked(kLineColumnOn1));
  EXPECT_EQ(Text(kLineColumn1), "1");
  EXPECT_FALSE(Checked(kLineColumnOn2));
  EXPECT_EQ(Text(kLineColumn2), "5");
  EXPECT_FALSE(Enabled(kLineColumn2)) << "an unchecked row's column is disabled";
  // The empty column, stored as -1, comes back as "1" when the page is reopened.
  EXPECT_EQ(Text(kLineColumn3), "1");
}

TEST_F(ColorPageTest, AHugeColumnSaturates) {
  OpenPage();
  Retype(kLineComment1, "//");
  if (!Checked(kLineColumnOn1)) {
    ASSERT_TRUE(dt::Click(page, kLineColumnOn1));
  }
  // The typed value does not fit in 32 bits. It saturates to INT32_MAX, and the checked rule of
  // storing n-1 gives INT32_MAX - 1.
  ASSERT_TRUE(Retype(kLineColumn1, "99999999999"));
  Leave();
  EXPECT_EQ(sheet->m_Types.LineComments.GetColumn(0), INT32_MAX - 1);
}

TEST_F(ColorPageTest, GuideLinesAreShownAndReadAsText) {
  // The array holds ten slots and the rest stay zero, where the list ends. The pair -20, 60 is
  // shown in parentheses attached to the 10 that follows it.
  const int32_t stored[10] = {5, -20, 60, 10, 80, 0};
  std::memcpy(sheet->m_Types.nVertLineIdx, stored, sizeof stored);
  OpenPage();
  EXPECT_EQ(Text(kGuideLines), "5,10(20,60),80");
  Retype(kGuideLines, "8(3)");
  Leave();
  // Reading "8(3)" gives -3, then 10240 because there is no second number in the parentheses, then
  // 8, with 0 closing the list.
  EXPECT_EQ(std::vector<int32_t>(sheet->m_Types.nVertLineIdx, sheet->m_Types.nVertLineIdx + 4),
            (std::vector<int32_t>{-3, 10240, 8, 0}));
}

TEST_F(ColorPageTest, OtherFieldsReachTheCopyOnLeaving) {
  // Zeroed so that each click below switches its setting on.
  sheet->m_Types.nQuoteEscape = 0;
  sheet->m_Types.bCountDocumentLines = 0;
  sheet->m_Types.nLineNumberSeparator = 0;
  OpenPage();
  // The terminator edit is disabled while the separator is not a character. Clicking
  // kSeparatorChar enables it at once and stores separator kind 2 on leaving.
  EXPECT_FALSE(Enabled(kLineTermChar));
  ASSERT_TRUE(dt::Click(page, kQuoteEscape1));
  ASSERT_TRUE(dt::Click(page, kCountDocumentLines));
  ASSERT_TRUE(dt::Click(page, kSeparatorChar));
  EXPECT_TRUE(Enabled(kLineTermChar)) << "at once";
  Retype(kLineTermChar, ":");
  Retype(kBlockStart1, "/*");
  Retype(kBlockEnd1, "*/");
  Leave();
  const TypeSettings& t = sheet->m_Types;
  EXPECT_EQ(t.nQuoteEscape, 1);
  EXPECT_EQ(t.bCountDocumentLines, 1);
  EXPECT_EQ(t.nLineNumberSeparator, 2);
  EXPECT_EQ(t.cLineTermChar, ':');
  EXPECT_STREQ(t.BlockComments.GetStart(0), "/*");
  EXPECT_STREQ(t.BlockComments.GetEnd(0), "*/");
}

TEST_F(ColorPageTest, KeywordSetCombo) {
  // The combo lists a blank, then each set in order, so stored choice 1 ("SQL") appears at combo
  // index 2.
  record->KeywordSets.Reset();
  ASSERT_TRUE(record->KeywordSets.AddSet("C", true));
  ASSERT_TRUE(record->KeywordSets.AddSet("SQL", false));
  sheet->m_Types.nKeywordSelect[0] = 1;
  OpenPage();
  EXPECT_EQ(State(kKeywordSet1).items, (std::vector<std::string>{" ", "C", "SQL"}));
  EXPECT_EQ(State(kKeywordSet1).selection, 2);
  ASSERT_TRUE(dt::Select(page, kKeywordSet1, 0));
  Leave();
  // The blank is stored as -1.
  EXPECT_EQ(sheet->m_Types.nKeywordSelect[0], -1) << "the blank is no set";
}

TEST_F(ColorPageTest, WithoutKeywordSetsTheComboHoldsTheBlankAlone) {
  record->KeywordSets.Reset();
  sheet->m_Types.nKeywordSelect[0] = 0;
  OpenPage();
  EXPECT_EQ(State(kKeywordSet1).items, (std::vector<std::string>{" "}));
  // Stored choice 0 names no set when none exist, so nothing is selected, and leaving stores -1.
  EXPECT_EQ(State(kKeywordSet1).selection, -1);
  Leave();
  EXPECT_EQ(sheet->m_Types.nKeywordSelect[0], -1);
}

TEST_F(ColorPageTest, CompactKeywordSetsMovesTheChoicesAndTheirColours) {
  OpenPage();
  // The choices sit at slots 1 and 3 and move to slots 0 and 1. Keyword slot k's colour is item
  // 15+k, so items 16 and 18 move to 15 and 16.
  const int choices[10] = {-1, 3, -1, 5, -1, -1, -1, -1, -1, -1};
  std::memcpy(sheet->m_nSet, choices, sizeof choices);
  Item(16).colText = 0x0000AA;
  Item(18).colText = 0x00BB00;
  sheet->CompactKeywordSets(page);
  EXPECT_EQ(std::vector<int>(sheet->m_nSet, sheet->m_nSet + 3), (std::vector<int>{3, 5, -1}));
  EXPECT_EQ(Item(15).colText, 0x0000AAu);
  EXPECT_EQ(Item(16).colText, 0x00BB00u);
  Leave();
  // m_nSet is the page's working array; it reaches m_Types.nKeywordSelect only when the page is
  // left.
  EXPECT_EQ(sheet->m_Types.nKeywordSelect[1], 5) << "the later choices reach the copy on leaving";
}

TEST_F(ColorPageTest, TheKeywordSetButtonStartsFromTheComboAndClosesTheGaps) {
  // The set dialog lists the sets of the process's record.
  const ScopedNamedObjects names{"ColorPageKeywordSets"};
  CShareData share;
  // With the record attached, the set dialog opened by the button reads the sets added below.
  share.Attach(record.get(), names.c_str());
  record->KeywordSets.Reset();
  for (const char* name : {"C", "SQL", "Java"}) ASSERT_TRUE(record->KeywordSets.AddSet(name, true));
  std::fill(std::begin(sheet->m_Types.nKeywordSelect), std::end(sheet->m_Types.nKeywordSelect), -1);
  Item(17).colText = 0x0000CC;  // KW3
  OpenPage();
  // Combo index 2 holds set 1; the choice sits only in the combo until the button reads it into
  // m_nSet.
  ASSERT_TRUE(dt::Select(page, kKeywordSet1, 2));  // "SQL", set 1, not yet read
  int firstShown = -2;
  // Runs once the set dialog shows. It records the dialog's first selection, clears KW1, sets KW3
  // to combo entry 3 (set 2) and presses OK.
  dt::SetShownHook([&](HWND d) {
    firstShown = dt::Query(d, CKeywordSetDialog::kFirstList).value().selection;
    EXPECT_TRUE(dt::Select(d, CKeywordSetDialog::kFirstList, 0));      // KW1: none
    EXPECT_TRUE(dt::Select(d, CKeywordSetDialog::kFirstList + 2, 3));  // KW3: "Java"
    EXPECT_TRUE(dt::Click(d, IDOK));
  });
  // The hook is cleared before the result is asserted, so a failed click cannot leave it
  // installed.
  const bool clicked = dt::Click(page, kKeywordSets);
  dt::SetShownHook(nullptr);
  ASSERT_TRUE(clicked);
  EXPECT_EQ(firstShown, 2) << "the dialog starts from the set the combo shows";
  // After OK, KW1 and KW2 hold no set and KW3 holds set 2. Closing the gaps moves set 2 to slot 0,
  // which the combo shows as entry 3.
  EXPECT_EQ(std::vector<int>(sheet->m_nSet, sheet->m_nSet + 3), (std::vector<int>{2, -1, -1}));
  EXPECT_EQ(State(kKeywordSet1).selection, 3) << "the combo shows the first choice after the gaps closed";
  // KW3's colour, item 17, moved with its set to item 15.
  EXPECT_EQ(Item(15).colText, 0x0000CCu) << "KW3's colour travels with its set";
  Leave();
  EXPECT_EQ(sheet->m_Types.nKeywordSelect[0], 2);
  EXPECT_EQ(sheet->m_Types.nKeywordSelect[2], -1);
}

}  // namespace

namespace {

// A picture of its own that an owner-drawn list item or button is drawn into, read by pixel.
class DrawnPicture {
 public:
  // Reads straight from the memory DC the item was drawn into.
  COLORREF At(int x, int y) { return platform::GetPixel(&dc, x, y); }

 protected:
  // The bitmap is selected into dc before item.hDC points at it, and rcItem covers the whole
  // picture so the drawing code fills all of it.
  DrawnPicture(int width, int height, UINT type, UINT state) {
    bitmap = platform::CreateDIBSection32(width, height);
    dc.SelectBitmap(bitmap.get());
    item.CtlType = type;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hDC = &dc;
    item.rcItem = RECT{0, 0, width, height};
  }
  DRAWITEMSTRUCT item;

 private:
  // Members are destroyed in reverse order, so dc goes before the bitmap it still has selected.
  std::unique_ptr<platform::Bitmap> bitmap;
  platform::MemDC dc;
};

// An item drawn into a picture of its own: the name box, the check mark and the swatches where
// they belong.
struct DrawnItem : DrawnPicture {
  // Drawing happens here, in the constructor. color only has to live through this call; afterwards
  // only the pixels are read.
  explicit DrawnItem(const ColorItem& color, UINT itemId, UINT state = 0)
      : DrawnPicture(kWidth, kHeight, ODT_LISTBOX, state) {
    item.itemID = itemId;
    item.itemData = reinterpret_cast<uintptr_t>(&color);
    CPropTypes::DrawColorListItem(item);
  }
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 18;
};

// A keyword item with distinct text and background colours, so each swatch can be told apart from
// the window colour.
ColorItem Sample(bool show) {
  ColorItem color{};
  std::strcpy(color.szName, "KW1");
  color.bShow = show ? 1 : 0;
  color.colText = 0x0000FF;
  color.colBack = 0x00FF00;
  return color;
}

TEST(ColorListItem, SwatchesShowTheColoursAtTheRight) {
  const ColorItem color = Sample(false);
  DrawnItem drawn(color, 15);
  const int middle = DrawnItem::kHeight / 2;
  // 7 pixels from the right is the background swatch, 21 is the text swatch, and 14, between them,
  // shows the window colour.
  EXPECT_EQ(drawn.At(DrawnItem::kWidth - 7, middle), 0x00FF00u) << "background swatch";
  EXPECT_EQ(drawn.At(DrawnItem::kWidth - 21, middle), 0x0000FFu) << "text swatch";
  EXPECT_EQ(drawn.At(DrawnItem::kWidth - 14, middle), platform::GetSysColor(COLOR_WINDOW)) << "between them";
}

TEST(ColorListItem, TheCursorLineUnderlineHasNoBackgroundSwatch) {
  const ColorItem color = Sample(false);
  DrawnItem drawn(color, 2);
  // Item 2 draws no background swatch; the window colour shows where it would be, while the text
  // swatch stays.
  EXPECT_EQ(drawn.At(DrawnItem::kWidth - 7, DrawnItem::kHeight / 2), platform::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(drawn.At(DrawnItem::kWidth - 21, DrawnItem::kHeight / 2), 0x0000FFu);
}

TEST(ColorListItem, TheCheckMarkShowsOnlyWhenShown) {
  // Counts window-text pixels in the 12 by 12 square at x 2 to 13 and y 3 to 14. A shown item must
  // have more than 6, and a hidden one none.
  auto inkInCheckArea = [](DrawnItem& drawn) {
    int ink = 0;
    for (int y = 3; y < 15; ++y) {
      for (int x = 2; x < 14; ++x) ink += drawn.At(x, y) == platform::GetSysColor(COLOR_WINDOWTEXT);
    }
    return ink;
  };
  const ColorItem shown = Sample(true);
  const ColorItem hidden = Sample(false);
  DrawnItem on(shown, 15);
  DrawnItem off(hidden, 15);
  EXPECT_GT(inkInCheckArea(on), 6);
  EXPECT_EQ(inkInCheckArea(off), 0);
}

TEST(ColorListItem, ASelectedItemsNameBoxIsHighlighted) {
  const ColorItem color = Sample(false);
  DrawnItem drawn(color, 15, ODS_SELECTED);
  // Right of the name, inside the box.
  EXPECT_EQ(drawn.At(DrawnItem::kWidth - 31, DrawnItem::kHeight / 2), platform::GetSysColor(COLOR_HIGHLIGHT));
  // x 17 lies just past the check area and left of the name box, so it keeps the window colour
  // even when the item is selected.
  EXPECT_EQ(drawn.At(17, DrawnItem::kHeight / 2), platform::GetSysColor(COLOR_WINDOW)) << "left of the box";
}

class ColorChooserTest : public ColorPageTest {
 public:
  void SetUp() override {
    ColorPageTest::SetUp();
    // The previous hook is kept and restored in TearDown. This hook records the starting colour,
    // the owner and the custom colours, and it returns false, like a cancel, whenever answer is
    // empty.
    previous = platform::SetColorChooserHook(
        [this](const platform::ColorChooserRequest& request, COLORREF& chosen, platform::CustomColors& custom) {
          asked.push_back(request.color);
          owners.push_back(request.owner);
          customSeen = custom;
          if (!answer) return false;
          chosen = *answer;
          return true;
        });
  }
  void TearDown() override {
    platform::SetColorChooserHook(previous);
    ColorPageTest::TearDown();
  }
  platform::ColorChooserHook previous;
  std::vector<COLORREF> asked;
  std::vector<HWND> owners;
  platform::CustomColors customSeen{};
  std::optional<COLORREF> answer;
};

TEST_F(ColorChooserTest, ColourButtonsAndSwatchesChooseTheItemsColours) {
  Item(4).colText = 0x010101;
  Item(4).colBack = 0x020202;
  // Custom slot 3 is checked on the chooser's side to show that the sheet's own array is handed
  // over.
  sheet->m_dwCustColors[3] = 0x0A0B0C;
  OpenPage();
  ASSERT_TRUE(dt::Select(page, kColorList, 4));
  answer = 0x445566;
  ASSERT_TRUE(dt::Click(page, kTextColor));
  EXPECT_EQ(Item(4).colText, 0x445566u);
  EXPECT_EQ(asked.back(), 0x010101u) << "the chooser starts at the item's colour";
  EXPECT_EQ(customSeen[3], 0x0A0B0Cu) << "with the sheet's custom colours";
  answer.reset();
  ASSERT_TRUE(dt::Click(page, kBackColor));
  EXPECT_EQ(Item(4).colBack, 0x020202u) << "a cancelled chooser changes nothing";

  answer = 0x778899;
  // Swatches are found from the right edge: 21 is the text swatch and 7 is the background swatch
  // of item 6.
  Mouse(WM_LBUTTONUP, 6, 21, true);  // the text swatch
  EXPECT_EQ(Item(6).colText, 0x778899u);
  Mouse(WM_LBUTTONUP, 6, 7, true);  // the background swatch
  EXPECT_EQ(Item(6).colBack, 0x778899u);
  Item(2).colBack = 0x030303;
  // Item 2 has no background swatch, so the click opens no chooser and its background stays.
  Mouse(WM_LBUTTONUP, 2, 7, true);
  EXPECT_EQ(Item(2).colBack, 0x030303u) << "the cursor-line underline has no background";
}

}  // namespace

namespace {

// The user's own clicks on the colour list, as the toolkit delivers them: a press and a release, a
// double click, a right press, at x (from the item's left edge, or from its right edge) in the
// middle of an item's height.
class ColorListClickTest : public ColorChooserTest {
 public:
  HWND List() { return platform::GetDlgItem(page, kColorList); }
  POINT At(int index, int x, bool fromRight) {
    const RECT r = ItemRect(index);
    EXPECT_GT(r.bottom, r.top) << "item " << index << " has a rectangle";
    // Swatch positions are measured from the right edge and the check area from the left, at the
    // item's vertical middle.
    return POINT{fromRight ? r.right - x : r.left + x, (r.top + r.bottom) / 2};
  }
  // A press and a release; twice, the second press the toolkit's double click.
  void Click(platform::MouseButton button, int index, int x, bool fromRight, bool twice = false) {
    const POINT p = At(index, x, fromRight);
    platform::SimulateMouseButton(List(), button, true, p.x, p.y);
    platform::SimulateMouseButton(List(), button, false, p.x, p.y);
    if (twice) {
      platform::SimulateMouseDoubleClick(List(), button, p.x, p.y);
      platform::SimulateMouseButton(List(), button, false, p.x, p.y);
    }
    Pump();
  }
  void LeftClick(int index, int x, bool fromRight = false) { Click(platform::MouseButton::Left, index, x, fromRight); }
  void DoubleClick(int index, int x) { Click(platform::MouseButton::Left, index, x, false, true); }
  void RightClick(int index, int x) { Click(platform::MouseButton::Right, index, x, false); }
  // A pixel of an item as the list shows it, as a COLORREF.
  COLORREF ItemPixel(int index, int x, bool fromRight) {
    const dt::ItemImage image = dt::ListItemImage(page, kColorList, index);
    EXPECT_GT(image.width, x);
    if (image.width <= x) return 0xFFFFFFFF;
    const int px = fromRight ? image.width - x : x;
    // The middle row of the list's rendering is read at column px. Pixels are packed 0xRRGGBB and
    // rebuilt with RGB into COLORREF byte order. 0xFFFFFFFF is returned when x lies outside the
    // image, a value no 24-bit colour matches.
    const uint32_t rgb = image.pixels[static_cast<size_t>(image.height / 2 * image.width + px)];
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
};

TEST_F(ColorListClickTest, TheCheckAreaTogglesShowingExceptForTheText) {
  Item(0).bShow = 1;
  Item(4).bShow = 1;
  OpenPage();
  const int32_t counter = sheet->m_Types.nChangeCounter;
  LeftClick(0, 8);
  EXPECT_EQ(Item(0).bShow, 1) << "the text always shows";
  LeftClick(4, 8);
  EXPECT_EQ(Item(4).bShow, 0);
  EXPECT_EQ(State(kColorList).selection, 4) << "the list's own handling selected the item";
  EXPECT_EQ(sheet->m_nCurrentColorType, 4);
  // Unlike clicking kShow, the check area changes only the item: the show box and the change
  // counter stay as they were.
  EXPECT_TRUE(Checked(kShow)) << "box 1212 is left as it was";
  EXPECT_EQ(sheet->m_Types.nChangeCounter, counter) << "and so is the change counter";
  LeftClick(4, 16);
  // x 16 still toggles nothing for a shown item, because the click at 16 toggles item 4 back on
  // from the earlier x 8 click; x 17 lies outside the area.
  EXPECT_EQ(Item(4).bShow, 1) << "x 16 is still the check area";
  LeftClick(4, 17);
  EXPECT_EQ(Item(4).bShow, 1) << "x 17 is beyond it";
  EXPECT_TRUE(asked.empty()) << "no chooser from the check area or the name";
}

TEST_F(ColorListClickTest, ADoubleClickBoldsFromTheFourthItemOnly) {
  Item(1).bBold = 0;
  Item(5).bBold = 0;
  OpenPage();
  DoubleClick(1, 40);
  EXPECT_EQ(State(kColorList).selection, 1);
  EXPECT_TRUE(Enabled(kBold)) << "the ruler's bold box is enabled";
  EXPECT_EQ(Item(1).bBold, 0) << "yet its double click does not bold it";
  DoubleClick(5, 40);
  // It bolds once, so the two presses within the double click do not toggle it twice.
  EXPECT_EQ(Item(5).bBold, 1) << "once for one double click";
  EXPECT_TRUE(Checked(kBold));
}

TEST_F(ColorListClickTest, ARightClickSelectsAndUnderlinesFromTheFourthItemOn) {
  Item(2).bUnderline = 0;
  Item(9).bUnderline = 0;
  OpenPage();
  RightClick(2, 40);
  EXPECT_EQ(State(kColorList).selection, 2);
  EXPECT_EQ(sheet->m_nCurrentColorType, 2);
  // The underline box disabled for item 2 shows the page handled the selection change that the
  // list sent.
  EXPECT_FALSE(Enabled(kUnderline)) << "the page heard the selection change";
  EXPECT_EQ(Item(2).bUnderline, 0);
  RightClick(9, 40);
  EXPECT_EQ(State(kColorList).selection, 9);
  EXPECT_EQ(sheet->m_nCurrentColorType, 9);
  EXPECT_EQ(Item(9).bUnderline, 1);
  EXPECT_TRUE(Checked(kUnderline));
  EXPECT_TRUE(Enabled(kUnderline));
}

TEST_F(ColorListClickTest, TheSwatchesOpenTheChooserOnTheirColour) {
  Item(6).colText = 0x010203;
  Item(6).colBack = 0x040506;
  Item(2).colBack = 0x070809;
  sheet->m_dwCustColors[5] = 0x0A0B0C;
  OpenPage();
  answer = 0x00AA5511;
  LeftClick(6, 21, true);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], 0x010203u) << "the text swatch starts at the text colour";
  EXPECT_EQ(owners[0], List()) << "the list opens it";
  EXPECT_EQ(customSeen[5], 0x0A0B0Cu) << "with the custom colours the list carries";
  EXPECT_EQ(Item(6).colText, 0x00AA5511u);
  // The list itself redrew the item, so its rendering shows the chosen colour at the swatch.
  EXPECT_EQ(ItemPixel(6, 21, true), 0x00AA5511u) << "the item shows the new colour";

  answer = 0x00225533;
  LeftClick(6, 7, true);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], 0x040506u);
  EXPECT_EQ(Item(6).colBack, 0x00225533u);
  EXPECT_EQ(ItemPixel(6, 7, true), 0x00225533u);

  LeftClick(2, 7, true);
  // The count stays 2: the click on item 2's background area opened no chooser.
  EXPECT_EQ(asked.size(), 2u) << "the cursor-line underline has no background swatch";
  EXPECT_EQ(Item(2).colBack, 0x070809u);
  answer.reset();
  LeftClick(6, 21, true);
  EXPECT_EQ(Item(6).colText, 0x00AA5511u) << "a cancelled chooser changes nothing";
}

// A second replacement over the page's, to see what the list holds when it is destroyed.
COLORREF* customAtDestroy = nullptr;
COLORREF* customAfterDestroy = nullptr;
WNDPROC pageListProc = nullptr;
// Every other message goes to the page's procedure unchanged.
LRESULT WatchingListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DESTROY) return platform::CallWindowProc(pageListProc, hwnd, message, wParam, lParam);
  customAtDestroy = static_cast<COLORREF*>(platform::GetProp(hwnd, "ptrCustomColors"));
  const LRESULT result = platform::CallWindowProc(pageListProc, hwnd, message, wParam, lParam);
  customAfterDestroy = static_cast<COLORREF*>(platform::GetProp(hwnd, "ptrCustomColors"));
  return result;
}

TEST_F(ColorListClickTest, TheCustomColoursHangOnTheListUntilItIsDestroyed) {
  OpenPage();
  const HWND list = List();
  EXPECT_EQ(platform::GetProp(list, "ptrCustomColors"), sheet->m_dwCustColors);
  // SetWindowLongPtr returns the procedure it replaces, here the page's own list procedure, which
  // the watcher forwards to.
  pageListProc = reinterpret_cast<WNDPROC>(
      platform::SetWindowLongPtr(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchingListProc)));
  ASSERT_NE(pageListProc, nullptr);
  // Reset because the globals outlive each test.
  customAtDestroy = customAfterDestroy = nullptr;
  Close();
  EXPECT_EQ(customAtDestroy, sheet->m_dwCustColors);
  EXPECT_EQ(customAfterDestroy, nullptr) << "the page's procedure took it off";
}

// The colour buttons as drawn for a button of 60 by 24 pixels.
struct DrawnButton : DrawnPicture {
  // Drawing happens in the constructor, as for DrawnItem, with the control ID of the text colour
  // button.
  DrawnButton(COLORREF color, UINT state) : DrawnPicture(kWidth, kHeight, ODT_BUTTON, state) {
    item.CtlID = kTextColor;
    CPropTypes::DrawColorButton(item, color);
  }
  static constexpr int kWidth = 60;
  static constexpr int kHeight = 24;
};

struct ButtonPixel {
  int x, y;  // negative: from the right or bottom edge (-1 the last)
  // Takes the button's colour so that frame pixels can ignore it and swatch pixels can return it.
  COLORREF (*expected)(COLORREF color);
  const char* what;
};
struct ButtonCase {
  const char* name;
  UINT state;
  std::vector<ButtonPixel> pixels;
};

COLORREF Face(COLORREF) { return platform::GetSysColor(COLOR_BTNFACE); }
COLORREF Highlight(COLORREF) { return platform::GetSysColor(COLOR_BTNHIGHLIGHT); }
COLORREF Shadow(COLORREF) { return platform::GetSysColor(COLOR_BTNSHADOW); }
COLORREF DarkShadow(COLORREF) { return platform::GetSysColor(COLOR_3DDKSHADOW); }
// The focus frame's dots are the face colour XORed with white.
COLORREF InvertedFace(COLORREF) { return platform::GetSysColor(COLOR_BTNFACE) ^ 0xFFFFFF; }
COLORREF Colour(COLORREF color) { return color; }

// For a width of 60 and height of 24: a normal button has a highlight top-left, a dark shadow
// bottom-right, an inner shadow and a rounded shadow outline around the colour. Pressed swaps the
// frame and moves the contents one pixel right and down. Disabled draws face with no outline or
// colour. Focus adds dotted inverted pixels one pixel inside the frame.
const ButtonCase kButtonCases[] = {
    {"Normal",
     0,
     {{0, 0, Highlight, "top left"},
      {30, 0, Highlight, "top edge"},
      {0, 12, Highlight, "left edge"},
      {-1, 12, DarkShadow, "right edge"},
      {30, -1, DarkShadow, "bottom edge"},
      {-1, -1, DarkShadow, "bottom right"},
      {-2, 12, Shadow, "inner right"},
      {30, -2, Shadow, "inner bottom"},
      {1, 1, Face, "inside the frame, no focus"},
      {4, 4, Face, "the rounded corner is cut"},
      {5, 5, Shadow, "corner step of the outline"},
      {6, 4, Shadow, "outline top"},
      {4, 6, Shadow, "outline left"},
      {-5, 12, Shadow, "outline right"},
      {30, -5, Shadow, "outline bottom"},
      {5, 6, Colour, "inside the outline"},
      {30, 12, Colour, "the middle"},
      {3, 12, Face, "between frame and swatch"}}},
    {"Pressed",
     ODS_SELECTED,
     {{0, 0, Shadow, "top left sunken"},
      {30, 0, Shadow, "top edge"},
      {1, 12, DarkShadow, "inner left"},
      {-1, -1, Highlight, "bottom right"},
      {-2, 12, Face, "no inner shadow at the right"},
      {5, 5, Face, "the swatch moved right and down"},
      {6, 6, Shadow, "its corner step"},
      {7, 5, Shadow, "its top"},
      {-4, 12, Shadow, "its right"},
      {30, 12, Colour, "the middle"}}},
    {"Disabled",
     ODS_DISABLED,
     {{0, 0, Highlight, "frame"},
      {6, 4, Face, "no outline"},
      {30, 12, Face, "no colour"}}},
    {"Focused",
     ODS_FOCUS,
     {{1, 1, InvertedFace, "focus frame's first dot"},
      {2, 1, Face, "dotted"},
      {3, 1, InvertedFace, "next dot"},
      {1, 3, InvertedFace, "left side"},
      {-3, 3, InvertedFace, "right side, 2 inside the right edge"},
      {1, -3, InvertedFace, "bottom, 2 inside the bottom edge"},
      {-2, 5, Shadow, "the inner shadow untouched"},
      {30, 12, Colour, "the colour"}}},
    {"PressedAndFocused",
     ODS_SELECTED | ODS_FOCUS,
     {{2, 2, InvertedFace, "the focus frame moved with the contents"},
      {1, 3, DarkShadow, "the sunken frame"},
      {30, 12, Colour, "the colour"}}},
};

class ColorButtonDrawing : public testing::TestWithParam<ButtonCase> {};

TEST_P(ColorButtonDrawing, PixelsFollowTheButtonsGeometry) {
  // The frame's colours must differ for the pixels to tell them apart.
  const COLORREF colours[] = {Face(0), Highlight(0), Shadow(0), DarkShadow(0), InvertedFace(0)};
  for (size_t i = 0; i < std::size(colours); ++i) {
    for (size_t j = i + 1; j < std::size(colours); ++j) ASSERT_NE(colours[i], colours[j]) << i << " " << j;
  }
  const COLORREF color = 0x3366CC;
  DrawnButton drawn(color, GetParam().state);
  for (const ButtonPixel& p : GetParam().pixels) {
    // Negative offsets count from the far edge: -1 gives 59 across and 23 down.
    const int x = p.x < 0 ? DrawnButton::kWidth + p.x : p.x;
    const int y = p.y < 0 ? DrawnButton::kHeight + p.y : p.y;
    EXPECT_EQ(drawn.At(x, y), p.expected(color)) << p.what << " at " << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(States, ColorButtonDrawing, testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The middle of a colour button as the page shows it.
COLORREF ButtonMiddle(HWND page, int id) {
  // The middle pixel of the control's image as the page shows it.
  const dt::ItemImage image = dt::ControlImage(page, id);
  EXPECT_GT(image.width, 0) << id;
  // With no image there is no pixel to read, so the function returns a value that matches no
  // 24-bit colour.
  if (image.width == 0) return 0xFFFFFFFF;
  const uint32_t rgb = image.pixels[static_cast<size_t>(image.height / 2 * image.width + image.width / 2)];
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

TEST_F(ColorChooserTest, TheColourButtonsShowTheCurrentItemsColours) {
  Item(0).colText = 0x000011;
  Item(0).colBack = 0x002200;
  Item(7).colText = 0x330000;
  Item(7).colBack = 0x444444;
  OpenPage();
  EXPECT_EQ(ButtonMiddle(page, kTextColor), 0x000011u);
  EXPECT_EQ(ButtonMiddle(page, kBackColor), 0x002200u);
  ASSERT_TRUE(dt::Select(page, kColorList, 7));
  EXPECT_EQ(ButtonMiddle(page, kTextColor), 0x330000u);
  EXPECT_EQ(ButtonMiddle(page, kBackColor), 0x444444u);
  answer = 0x0055AA;
  ASSERT_TRUE(dt::Click(page, kBackColor));
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(owners.back(), page) << "the page opens it";
  EXPECT_EQ(ButtonMiddle(page, kBackColor), 0x0055AAu) << "a choice shows";
  ASSERT_TRUE(dt::Select(page, kColorList, 2));
  // The underline item disables the background button, which is then drawn as plain face with no
  // colour, as in the disabled drawing case.
  EXPECT_EQ(ButtonMiddle(page, kBackColor), platform::GetSysColor(COLOR_BTNFACE)) << "disabled for the underline item";
}

}  // namespace
