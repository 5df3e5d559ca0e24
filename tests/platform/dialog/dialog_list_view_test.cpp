/*
 * Tests the dialog's list view through the Win32 list-view messages a program sends and the user
 * actions that dialog_test simulates. ListViewTest registers template 9101 once per suite and
 * gives ShownDialogTest the template and ListProc. ListProc records each WM_NOTIFY from the list
 * into the global notices, which SetUp empties first. The helpers Send, AddColumn, AddRow, SetCell
 * and Cell wrap SendDlgItemMessage, and dt::Query reads the list's state back. Throughout, changes
 * the program makes send no notices, while dt::Select, DoubleClick, ClickHeader, KeyDown and
 * CheckRow do.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/input/clipboard.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/input/key_state.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "shown_dialog_fixture.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

// The list's id is the one ListProc checks against each notice's idFrom.
constexpr int kDialogListViewTemplate = 9101;
constexpr int kDialogListViewList = 200;

// Resizable, so dt::ResizeTo can widen the dialog and with it the list; Stretch pushes the two
// buttons to the right.
void ListTemplate(DialogBuilder& b) {
  b.Caption("list view");
  b.Resizable();
  b.ListView(kDialogListViewList).Width(60).Lines(5);
  b.Row([&] {
    b.Stretch();
    b.PushButton(IDOK, "OK").Default();
    b.PushButton(IDCANCEL, "Cancel");
  });
}

// One record per WM_NOTIFY. item stays -1 for codes that carry no row. key and control are filled
// only for LVN_KEYDOWN, and the states only for LVN_ITEMCHANGED and LVN_COLUMNCLICK.
struct Notice {
  int id;
  UINT code;
  int item;
  int subItem;
  LPARAM param;
  WORD key = 0;
  bool control = false;
  UINT oldState = 0;
  UINT newState = 0;
};
// Global because ListProc is a plain function with no way to reach the fixture.
std::vector<Notice> notices;

INT_PTR ListProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return 1;
  if (message == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // wParam carries the sender's id; the brace initialiser sets item to -1, subItem to 0 and
    // param to 0.
    Notice n{static_cast<int>(wParam), hdr->code, -1, 0, 0};
    if (hdr->code == NM_DBLCLK) {
      const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      n.item = nm->iItem;
      n.subItem = nm->iSubItem;
      n.param = nm->lParam;
    } else if (hdr->code == LVN_ITEMCHANGED || hdr->code == LVN_COLUMNCLICK) {
      const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
      n.item = nm->iItem;
      n.subItem = nm->iSubItem;
      n.param = nm->lParam;
      n.oldState = nm->uOldState;
      n.newState = nm->uNewState;
    } else if (hdr->code == LVN_KEYDOWN) {
      n.key = reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey;
      // Read while the notice is handled, so a test can tell Ctrl was held during the key; a
      // negative value means the key is down.
      n.control = platform::GetKeyState(VK_CONTROL) < 0;
    }
    EXPECT_EQ(static_cast<int>(hdr->idFrom), kDialogListViewList);
    notices.push_back(n);
  }
  // Returning 0 leaves the list's own handling in place: after VK_DOWN the selection still moves.
  return 0;
}

class ListViewTest : public ShownDialogTest {
 protected:
  ListViewTest() : ShownDialogTest(kDialogListViewTemplate, ListProc) {}
  static void SetUpTestSuite() { RegisterDialogTemplate(kDialogListViewTemplate, ListTemplate); }
  // Cleared before the base creates the dialog, so anything the list sends while the dialog is set
  // up stays recorded and would fail the "nothing sent" checks.
  void SetUp() override {
    notices.clear();
    ShownDialogTest::SetUp();
  }

  // lParam is taken as a pointer, so structures pass as they are and integer flags pass through a
  // cast.
  LRESULT Send(UINT message, WPARAM wParam, const void* lParam) {
    return SendDlgItemMessage(dialog, kDialogListViewList, message, wParam, reinterpret_cast<LPARAM>(lParam));
  }
  // extra may add LVCF_PERCENT, which makes cx a share of the list's width instead of pixels; the
  // insert answers with the new column's index.
  void AddColumn(int at, const char* text, int cx, UINT extra) {
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_WIDTH | extra;
    col.pszText = const_cast<char*>(text);
    col.cx = cx;
    EXPECT_EQ(Send(LVM_INSERTCOLUMN, static_cast<WPARAM>(at), &col), at) << text;
  }
  // Returns the index the row landed at, which can differ from at: an index past the end appends.
  int AddRow(int at, const char* first, LPARAM param) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    item.pszText = const_cast<char*>(first);
    item.lParam = param;
    return static_cast<int>(Send(LVM_INSERTITEM, 0, &item));
  }
  // iSubItem picks the column, and the message answers 1 when the cell was set.
  void SetCell(int row, int column, const char* text) {
    LVITEM item;
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    EXPECT_EQ(Send(LVM_SETITEMTEXT, static_cast<WPARAM>(row), &item), 1);
  }
  // size lets a test cut the text short, as Cell(1, 0, 4) does.
  std::string Cell(int row, int column, int size = 260) {
    std::vector<char> buffer(static_cast<size_t>(size), 'x');
    LVITEM item;
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = size;
    Send(LVM_GETITEMTEXT, static_cast<WPARAM>(row), &item);
    return buffer.data();
  }
};

TEST_F(ListViewTest, ColumnsInPercentKeepTheirShareAsTheListIsResized) {
  AddColumn(0, "名前"_sj, 25, LVCF_PERCENT);
  AddColumn(1, "場所"_sj, 75, LVCF_PERCENT);
  AddColumn(2, "px", 40, 0);
  const int before = static_cast<int>(Send(LVM_GETCOLUMNWIDTH, 0, nullptr));
  const int wideBefore = static_cast<int>(Send(LVM_GETCOLUMNWIDTH, 1, nullptr));
  EXPECT_GT(before, 0);
  // Columns of 25 and 75 percent: the second is about three times the first, allowed 3 pixels of
  // rounding.
  EXPECT_NEAR(wideBefore, before * 3, 3);
  EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 2, nullptr), 40);

  // After the resize both percent columns grow and keep their 1:3 ratio, while the 40-pixel column
  // does not change.
  ASSERT_TRUE(dt::ResizeTo(dialog, 900, 400));
  Pump();
  const int after = static_cast<int>(Send(LVM_GETCOLUMNWIDTH, 0, nullptr));
  EXPECT_GT(after, before);
  EXPECT_NEAR(Send(LVM_GETCOLUMNWIDTH, 1, nullptr), after * 3, 3);
  EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 2, nullptr), 40) << "a width in pixels stays";

  const auto state = dt::Query(dialog, kDialogListViewList);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->kind, ControlKind::kListView);
  EXPECT_EQ(state->columns, (std::vector<std::string>{"名前"_sj, "場所"_sj, "px"}));
  EXPECT_EQ(state->columnWidths[0], after);
}

TEST_F(ListViewTest, AutoSizeFitsAColumnToItsLongestTextAndLeavesTheHeaderOut) {
  const char* wide = "WWWWWWWWWWWWWWWWWWWWWWWW";
  AddColumn(0, wide, 25, LVCF_PERCENT);
  AddColumn(1, "i", 40, 0);
  ASSERT_EQ(AddRow(0, "i", 0), 0);
  SetCell(0, 1, "i");
  // LVSCW_AUTOSIZE fits a column to its cells alone. Column 0 is headed by 24 W's and column 1 by
  // "i", but both hold only "i", so they come out the same width.
  const auto autoSize = [&](int column) {
    EXPECT_EQ(SendDlgItemMessage(dialog, kDialogListViewList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), LVSCW_AUTOSIZE), 1);
    return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), nullptr));
  };
  const int narrow = autoSize(0);
  EXPECT_GT(narrow, 0);
  EXPECT_EQ(autoSize(1), narrow) << "the same text, whatever the header says";

  ASSERT_EQ(AddRow(1, "i", 1), 1);
  SetCell(1, 1, wide);
  const int widened = autoSize(1);
  // A cell of 24 W's is far wider than "i", so the fitted width passes four times the narrow one.
  EXPECT_GT(widened, narrow * 4) << "the longest row decides";
  EXPECT_EQ(autoSize(0), narrow);

  // A width fitted to the text is a width in pixels: it stays as the list is resized.
  ASSERT_TRUE(dt::ResizeTo(dialog, 900, 400));
  Pump();
  EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0, nullptr), narrow);
}

TEST_F(ListViewTest, RowsHoldShiftJisTextsByColumnAndAColumnInsertedBetweenMovesThem) {
  AddColumn(0, "a", 50, 0);
  AddColumn(1, "c", 50, 0);
  EXPECT_EQ(AddRow(0, "二行目"_sj, 20), 0);
  // Inserting at 0 pushes "二行目" to row 1, and the next row, asked for at 99, lands at 2.
  EXPECT_EQ(AddRow(0, "一行目"_sj, 10), 0) << "inserted before";
  EXPECT_EQ(AddRow(99, "三"_sj, 30), 2) << "an index past the end appends";
  SetCell(0, 1, "右"_sj);
  // A column inserted at 1 shifts "右" from column 1 to column 2, and the new column starts empty.
  AddColumn(1, "b", 50, 0);
  EXPECT_EQ(Send(LVM_GETITEMCOUNT, 0, nullptr), 3);
  EXPECT_EQ(Cell(0, 0), "一行目"_sj);
  EXPECT_EQ(Cell(0, 1), "");
  EXPECT_EQ(Cell(0, 2), "右"_sj);
  // A text cut to its buffer ends on a whole character.
  EXPECT_EQ(Cell(1, 0, 4), "二"_sj);

  // LVIF_PARAM reads back the value given at AddRow: row 2 is "三" with 30.
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = 2;
  ASSERT_EQ(Send(LVM_GETITEM, 0, &item), 1);
  EXPECT_EQ(item.lParam, 30);
  item.iItem = 3;
  EXPECT_EQ(Send(LVM_GETITEM, 0, &item), 0) << "no such row";

  // rows lists every column of every row, with an empty string for each cell never set.
  EXPECT_EQ(dt::Query(dialog, kDialogListViewList)->rows,
            (std::vector<std::vector<std::string>>{{"一行目"_sj, "", "右"_sj}, {"二行目"_sj, "", ""}, {"三"_sj, "", ""}}));
  EXPECT_EQ(Send(LVM_DELETEITEM, 1, nullptr), 1);
  EXPECT_EQ(dt::Query(dialog, kDialogListViewList)->items, (std::vector<std::string>{"一行目"_sj, "三"_sj}));
  Send(LVM_DELETEALLITEMS, 0, nullptr);
  EXPECT_EQ(Send(LVM_GETITEMCOUNT, 0, nullptr), 0);
}

TEST_F(ListViewTest, TheProgramsSelectionIsQuietAndTheUsersIsHeard) {
  AddColumn(0, "a", 80, 0);
  for (int i = 0; i < 40; ++i) AddRow(i, std::to_string(i).c_str(), 1000 + i);
  // wParam is the mask and lParam the new bits; the answer is the previous style, 0 because none
  // was set yet.
  EXPECT_EQ(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, reinterpret_cast<const void*>(LVS_EX_FULLROWSELECT)), 0);
  EXPECT_EQ(Send(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, nullptr), static_cast<LRESULT>(LVS_EX_FULLROWSELECT));

  LVITEM state;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // The program selects and focuses row 30 itself, and scrolls to it next.
  ASSERT_EQ(Send(LVM_SETITEMSTATE, 30, &state), 1);
  EXPECT_EQ(Send(LVM_ENSUREVISIBLE, 30, nullptr), 1);
  Pump();
  EXPECT_TRUE(notices.empty()) << "the program's changes send nothing";
  // Searching from -1 finds the first selected row; searching on from 30 finds none, so only row
  // 30 is selected.
  EXPECT_EQ(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), reinterpret_cast<const void*>(LVNI_SELECTED)), 30);
  EXPECT_EQ(Send(LVM_GETNEXTITEM, 30, reinterpret_cast<const void*>(LVNI_SELECTED)), -1);
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 30, reinterpret_cast<const void*>(LVIS_SELECTED | LVIS_FOCUSED)),
            static_cast<LRESULT>(LVIS_SELECTED | LVIS_FOCUSED));
  const int top = static_cast<int>(Send(LVM_GETTOPINDEX, 0, nullptr));
  const int page = static_cast<int>(Send(LVM_GETCOUNTPERPAGE, 0, nullptr));
  EXPECT_GT(page, 0);
  EXPECT_LE(top, 30);
  EXPECT_GT(top + page, 30) << "the row was scrolled into view";
  EXPECT_EQ(dt::Query(dialog, kDialogListViewList)->selection, 30);
  EXPECT_EQ(dt::Query(dialog, kDialogListViewList)->focusedRow, 30);

  // A user's selection sends one LVN_ITEMCHANGED; row 2 carries 1002 because each param was 1000
  // plus the row.
  ASSERT_TRUE(dt::Select(dialog, kDialogListViewList, 2));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code, LVN_ITEMCHANGED);
  EXPECT_EQ(notices[0].item, 2);
  EXPECT_EQ(notices[0].param, 1002);
  notices.clear();
  ASSERT_TRUE(dt::DoubleClick(dialog, kDialogListViewList, 5));
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back().code, NM_DBLCLK);
  EXPECT_EQ(notices.back().item, 5);
  EXPECT_EQ(notices.back().param, 1005);
  EXPECT_EQ(dt::Query(dialog, kDialogListViewList)->selection, 5);
  // Rows run from 0 to 39, so 40 is out of range.
  EXPECT_FALSE(dt::Select(dialog, kDialogListViewList, 40)) << "no such row";
}

// The sort callback compares the rows' parameters; by the caller's value descending or ascending.
int ByParam(LPARAM a, LPARAM b, LPARAM descending) {
  // A three-way comparison of the two params; a nonzero third argument, the sort's wParam,
  // reverses it.
  const int order = a < b ? -1 : a > b ? 1 : 0;
  return descending ? -order : order;
}
// Calls every row equal: the order must stay as it is.
int AllEqual(LPARAM, LPARAM, LPARAM) { return 0; }

TEST_F(ListViewTest, HeadersAreClickedRetitledAndRowsSortedByTheCallback) {
  AddColumn(0, "行"_sj, 60, 0);
  AddColumn(1, "名前"_sj, 80, 0);
  const struct {
    const char* name;
    LPARAM line;
  } rows[] = {{"b", 30}, {"a", 10}, {"c", 20}, {"a2", 10}};
  // Params become line * 10 + row: b is 300, a is 101, c is 202 and a2 is 103. Ascending, that
  // gives a, a2, c, b.
  for (int i = 0; i < 4; ++i) {
    AddRow(i, std::to_string(rows[i].line).c_str(), rows[i].line * 10 + i);
    SetCell(i, 1, rows[i].name);
  }
  // Selecting "c" first lets each sort check that the selection follows its row.
  ASSERT_TRUE(dt::Select(dialog, kDialogListViewList, 2));  // "c"
  notices.clear();

  ASSERT_TRUE(dt::ClickHeader(dialog, kDialogListViewList, 1));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code, LVN_COLUMNCLICK);
  // A header click names no row, only the clicked column as subItem.
  EXPECT_EQ(notices[0].item, -1);
  EXPECT_EQ(notices[0].subItem, 1);
  // There are only two columns, 0 and 1.
  EXPECT_FALSE(dt::ClickHeader(dialog, kDialogListViewList, 2)) << "no such column";

  LVCOLUMN title;
  title.mask = LVCF_TEXT;
  title.pszText = const_cast<char*>("名前 *"_sj);
  ASSERT_EQ(Send(LVM_SETCOLUMN, 1, &title), 1);
  char buffer[16] = {};
  LVCOLUMN read;
  read.mask = LVCF_TEXT | LVCF_WIDTH;
  read.pszText = buffer;
  // 16 bytes is enough: "名前 *" is six bytes in Shift-JIS plus its terminator. cx should read 80
  // because the retitle set only LVCF_TEXT.
  read.cchTextMax = sizeof buffer;
  ASSERT_EQ(Send(LVM_GETCOLUMN, 1, &read), 1);
  EXPECT_STREQ(buffer, "名前 *"_sj);
  EXPECT_EQ(read.cx, 80);
  EXPECT_EQ(dt::Query(dialog, kDialogListViewList)->columns, (std::vector<std::string>{"行"_sj, "名前 *"_sj}));
  EXPECT_EQ(Send(LVM_SETCOLUMN, 2, &title), 0) << "no such column";

  notices.clear();
  const struct {
    const char* name;
    PFNLVCOMPARE compare;
    LPARAM descending;
    std::vector<std::string> names;
  } sorts[] = {
      // Parameters are line * 10 + the row's first place: equal lines keep their first order.
      {"ascending", ByParam, 0, {"a", "a2", "c", "b"}},
      {"descending", ByParam, 1, {"b", "c", "a2", "a"}},
      {"all equal keeps the order", AllEqual, 0, {"b", "c", "a2", "a"}},
  };
  // The sorts run one after another on the same list, so "all equal" starts from the descending
  // order and must leave it unchanged.
  for (const auto& sort : sorts) {
    // wParam reaches the callback as its third argument, and the callback arrives in lParam.
    ASSERT_EQ(Send(LVM_SORTITEMS, static_cast<WPARAM>(sort.descending), reinterpret_cast<const void*>(sort.compare)), 1) << sort.name;
    const auto state = dt::Query(dialog, kDialogListViewList);
    std::vector<std::string> names;
    for (const auto& row : state->rows) names.push_back(row[1]);
    EXPECT_EQ(names, sort.names) << sort.name;
    EXPECT_EQ(state->rows[static_cast<size_t>(state->selection)][1], "c") << sort.name << ": the selection moves with its row";
    EXPECT_EQ(state->focusedRow, state->selection) << sort.name;
  }
  // With no callback the sort answers 0.
  EXPECT_EQ(Send(LVM_SORTITEMS, 0, nullptr), 0) << "no function";
  EXPECT_TRUE(notices.empty()) << "sorting is the program's change";
}

TEST_F(ListViewTest, KeysPressedInTheListAreToldWithTheirModifiersAndCopyLeavesTheClipboardToTheProcedure) {
  AddColumn(0, "a", 80, 0);
  AddRow(0, "cell", 1);
  AddRow(1, "next", 2);
  ASSERT_TRUE(dt::Select(dialog, kDialogListViewList, 0));
  ASSERT_TRUE(platform::OpenClipboard(nullptr));
  platform::EmptyClipboard();
  platform::SetClipboardData(CF_TEXT, std::string_view("before", 7));
  platform::CloseClipboard();
  notices.clear();

  // Holding Ctrl while pressing C sends two key notices, Ctrl's first and then C's.
  ASSERT_TRUE(dt::KeyDown(dialog, kDialogListViewList, 'C', dt::kControl));
  ASSERT_EQ(notices.size(), 2u) << "Ctrl, then C";
  EXPECT_EQ(notices[0].code, LVN_KEYDOWN);
  EXPECT_EQ(notices[0].key, VK_CONTROL);
  EXPECT_EQ(notices[1].code, LVN_KEYDOWN);
  EXPECT_EQ(notices[1].key, 'C');
  EXPECT_TRUE(notices[1].control) << "the procedure sees Ctrl held";
  ASSERT_TRUE(platform::OpenClipboard(nullptr));
  const std::optional<std::string> text = platform::GetClipboardData(CF_TEXT);
  platform::CloseClipboard();
  EXPECT_EQ(text, std::string("before", 7)) << "the toolkit did not copy the cell behind the procedure's back";
  // KeyDown releases Ctrl afterwards, so GetKeyState no longer reports it as down.
  EXPECT_GE(platform::GetKeyState(VK_CONTROL), 0) << "released after";

  notices.clear();
  ASSERT_TRUE(dt::KeyDown(dialog, kDialogListViewList, VK_DOWN));
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices[0].code, LVN_KEYDOWN);
  EXPECT_EQ(notices[0].key, VK_DOWN);
  EXPECT_FALSE(notices[0].control);
  // The down arrow's notice comes first, then the selection moves from row 0 to row 1.
  EXPECT_EQ(notices.back().code, LVN_ITEMCHANGED) << "the key's own handling follows";
  EXPECT_EQ(notices.back().item, 1);
}

TEST_F(ListViewTest, CheckBoxesAreTheRowsStateImageAndOnlyTheUsersChecksAreHeard) {
  AddColumn(0, "a", 80, 0);
  AddColumn(1, "b", 80, 0);
  AddRow(0, "zero", 100);
  // Without LVS_EX_CHECKBOXES there are no boxes: CheckRow fails and the state image stays 0.
  ASSERT_TRUE(dt::Query(dialog, kDialogListViewList)->rowChecks.empty()) << "no boxes without the style";
  EXPECT_FALSE(dt::CheckRow(dialog, kDialogListViewList, 0, true));
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 0, reinterpret_cast<const void*>(LVIS_STATEIMAGEMASK)), 0);

  // A mask of 0 lets lParam set the whole extended style.
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, reinterpret_cast<const void*>(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES));
  AddRow(1, "one", 101);
  AddRow(2, "two", 102);
  EXPECT_EQ(dt::Query(dialog, kDialogListViewList)->rowChecks, (std::vector<bool>{false, false, false}))
      << "rows before and after the style have clear boxes";
  LVITEM state;
  // State image 2 is a checked box and 1 a clear one, as the old and new states below show.
  state.state = INDEXTOSTATEIMAGEMASK(2);
  state.stateMask = LVIS_STATEIMAGEMASK;
  ASSERT_EQ(Send(LVM_SETITEMSTATE, 2, &state), 1);
  SetCell(2, 1, "renamed");
  Pump();
  EXPECT_TRUE(notices.empty()) << "the program's check and text send nothing";
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 2, reinterpret_cast<const void*>(LVIS_STATEIMAGEMASK)),
            static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(2)));
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 1, reinterpret_cast<const void*>(LVIS_STATEIMAGEMASK)),
            static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(1)));

  // The user's check sends one LVN_ITEMCHANGED, going from image 1 to image 2.
  ASSERT_TRUE(dt::CheckRow(dialog, kDialogListViewList, 1, true));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code, LVN_ITEMCHANGED);
  EXPECT_EQ(notices[0].item, 1);
  EXPECT_EQ(notices[0].param, 101);
  EXPECT_EQ(notices[0].oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
  EXPECT_EQ(notices[0].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
  notices.clear();
  ASSERT_TRUE(dt::CheckRow(dialog, kDialogListViewList, 2, false));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
  EXPECT_EQ(notices[0].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
  EXPECT_EQ(dt::Query(dialog, kDialogListViewList)->rowChecks, (std::vector<bool>{false, true, false}));
  notices.clear();
  // Row 1 is already checked, so nothing is sent.
  ASSERT_TRUE(dt::CheckRow(dialog, kDialogListViewList, 1, true));
  EXPECT_TRUE(notices.empty()) << "a box left as it was is no change";
  EXPECT_FALSE(dt::CheckRow(dialog, kDialogListViewList, 3, true)) << "no such row";

  // With LVS_EX_CHECKBOXES as the mask and 0 as the value, only the check-box bit is cleared.
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, nullptr);
  EXPECT_TRUE(dt::Query(dialog, kDialogListViewList)->rowChecks.empty()) << "the style taken away takes the boxes";
}

}  // namespace
