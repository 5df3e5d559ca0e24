// The control kinds the settings pages need: list-view label editing, owner-drawn list boxes and
// push buttons, and the hot-key control.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/paint/dc_draw.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/simulated_input.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

// Id under which SetUpTestSuite registers DialogSettingsControlsTemplate and SetUp creates the
// dialog.
constexpr int kDialogSettingsControlsTemplate = 9201;
constexpr int kWords = 101;     // list view, labels editable
constexpr int kPlain = 102;     // list view, labels not editable
constexpr int kButtons = 103;   // owner-drawn list box
constexpr int kHotKeyId = 1286;
constexpr int kFace = 104;      // owner-drawn push button

// One LVN_ENDLABELEDIT as the procedure got it; text is nullopt when pszText was null, which is
// how the cancelled case arrives.
struct EndEdit {
  int row;
  std::optional<std::string> text;
};
std::vector<EndEdit> ends;
// Whole copies of every DRAWITEMSTRUCT the procedure got, in order; tests read the last entry
// after drawing.
std::vector<DRAWITEMSTRUCT> draws;
std::vector<int> changes;  // EN_CHANGE ids
std::vector<int> clicks;   // BN_CLICKED ids
// What the procedure answers LVN_ENDLABELEDIT with through DWLP_MSGRESULT: by the label cases,
// nonzero lets the typed text replace the row and 0 keeps the old one.
LRESULT labelAnswer = 1;
// When set, the procedure refills kWords with Fill while the edit is ending.
bool rebuildOnEnd = false;

// Dispatches whatever is queued and returns once the queue is empty, without waiting; tests call
// it repeatedly so paints that queue further paints can finish.
void ShownDialogPump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// Inserts a text-only row; LVITEM's pszText is a non-const pointer, hence the const_cast.
void AddRow(HWND dialog, int id, int row, const char* text) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<char*>(text);
  SendDlgItemMessage(dialog, id, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
}

// Deletes everything first, so calling it again always brings the list back to exactly alpha and
// beta.
void Fill(HWND dialog, int id) {
  SendDlgItemMessage(dialog, id, LVM_DELETEALLITEMS, 0, 0);
  AddRow(dialog, id, 0, "alpha");
  AddRow(dialog, id, 1, "beta");
}

// Sets up both list views and the owner-drawn list on WM_INITDIALOG, then records label-edit ends,
// draw requests, EN_CHANGE and BN_CLICKED, painting every owner-drawn item itself.
INT_PTR DialogSettingsControlsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Both list views get the same 100-wide column and the same two rows; only kWords was
      // declared with EditLabels.
      for (int id : {kWords, kPlain}) {
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 100;
        column.pszText = const_cast<char*>("word");
        SendDlgItemMessage(dialog, id, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
        Fill(dialog, id);
      }
      for (int i = 0; i < 3; ++i) {
        SendDlgItemMessage(dialog, kButtons, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
        // Item data 100, 101 and 102 become the red part of each item's colour when drawn, so row
        // 1 paints with red 101 (0x65).
        SendDlgItemMessage(dialog, kButtons, LB_SETITEMDATA, static_cast<WPARAM>(i), 100 + i);
      }
      return 1;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr->code != LVN_ENDLABELEDIT) return 0;
      const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
      // pszText is copied at once, since the string belongs to the control.
      ends.push_back({info->item.iItem, info->item.pszText ? std::optional<std::string>(info->item.pszText) : std::nullopt});
      // The rebuild comes before the answer is stored, so with labelAnswer 0 the rebuilt rows are
      // what remain.
      if (rebuildOnEnd) Fill(dialog, kWords);
      // A dialog procedure answers a notification through DWLP_MSGRESULT and returns 1 so that the
      // value is used.
      SetWindowLongPtr(dialog, DWLP_MSGRESULT, labelAnswer);
      return 1;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      draws.push_back(*item);
      // Each item in a colour of its own, darker when selected.
      const BYTE shade = (item->itemState & ODS_SELECTED) ? 0x40 : 0x80;
      // Worked through: list row 1 unselected gives RGB(101, 0x80, 0x20), read back as pixel
      // 0x658020, and 0x654020 when selected; the push button's itemData is 0, so it paints
      // 0x008020, or 0x004020 while held down.
      Brush brush(RGB(static_cast<BYTE>(item->itemData), shade, 0x20));
      FillRect(item->hDC, &item->rcItem, &brush);
      return 1;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE) changes.push_back(LOWORD(wParam));
      if (HIWORD(wParam) == BN_CLICKED) clicks.push_back(LOWORD(wParam));
      return 0;
    default:
      return 0;
  }
}

void DialogSettingsControlsTemplate(DialogBuilder& b) {
  b.Caption("controls");
  b.ListView(kWords).EditLabels().Lines(4);
  b.ListView(kPlain).Lines(3);
  b.ListBox(kButtons).OwnerDraw().Lines(4);
  b.HotKey(kHotKeyId);
  b.PushButton(kFace, "face").OwnerDraw();
  b.PushButton(IDOK, "OK").Default();
}

class SettingsControlsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterDialogTemplate(kDialogSettingsControlsTemplate, DialogSettingsControlsTemplate); }
  void SetUp() override {
    ends.clear();
    draws.clear();
    changes.clear();
    clicks.clear();
    labelAnswer = 1;
    rebuildOnEnd = false;
    // The dialog is created and shown here without an owner, not through ShownDialogTest.
    dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kDialogSettingsControlsTemplate), nullptr, DialogSettingsControlsProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    // Drops whatever the controls sent while the dialog was created and shown, so tests count only
    // EN_CHANGE from their own actions.
    changes.clear();
  }
  void TearDown() override {
    // A test may already have destroyed the dialog, hence the check.
    if (IsWindow(dialog)) DestroyWindow(dialog);
  }
  // Rows as dt::Query reports them; the result is dereferenced unchecked, so id must name a
  // control of the dialog.
  std::vector<std::string> Rows(int id) { return dt::Query(dialog, id)->items; }
  HWND dialog = nullptr;
};

// Each case refills the list so an accepted edit does not carry into the next case; ending the
// edit reaches the procedure once with row 1 and the typed text, and the rows change only for
// typed text with a nonzero answer.
TEST_F(SettingsControlsTest, AnEndedLabelEditAsksTheProcedureWhichDecidesTheText) {
  struct Case {
    const char* name;
    std::optional<std::string> typed;
    LRESULT answer;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"accepted", "ガンマ"_sj, 1, {"alpha", "ガンマ"_sj}},
      {"refused", "ガンマ"_sj, 0, {"alpha", "beta"}},
      {"cancelled", std::nullopt, 1, {"alpha", "beta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(dialog, kWords);
    ends.clear();
    labelAnswer = c.answer;
    EXPECT_NE(SendDlgItemMessage(dialog, kWords, LVM_EDITLABEL, 1, 0), 0);
    ASSERT_TRUE(dt::EndLabelEdit(dialog, kWords, c.typed));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].row, 1);
    EXPECT_EQ(ends[0].text, c.typed);
    EXPECT_EQ(Rows(kWords), c.rows);
  }
}

// Answer 0 keeps the rows as they stand, which by then are Fill's fresh alpha and beta, not the
// typed x.
TEST_F(SettingsControlsTest, TheProcedureMayRebuildTheListWhenTheEditEnds) {
  rebuildOnEnd = true;
  labelAnswer = 0;
  SendDlgItemMessage(dialog, kWords, LVM_EDITLABEL, 0, 0);
  ASSERT_TRUE(dt::EndLabelEdit(dialog, kWords, std::string_view("x")));
  EXPECT_EQ(Rows(kWords), (std::vector<std::string>{"alpha", "beta"}));
}

// kPlain has no EditLabels and kWords has only rows 0 and 1, so both refuse to start an edit,
// dt::EndLabelEdit finds none to end, and the procedure hears nothing.
TEST_F(SettingsControlsTest, OnlyADeclaredListViewEditsALabelAndOnlyAnExistingRow) {
  EXPECT_EQ(SendDlgItemMessage(dialog, kPlain, LVM_EDITLABEL, 0, 0), 0);
  EXPECT_FALSE(dt::EndLabelEdit(dialog, kPlain, std::string_view("x")));
  EXPECT_EQ(SendDlgItemMessage(dialog, kWords, LVM_EDITLABEL, 5, 0), 0);
  EXPECT_FALSE(dt::EndLabelEdit(dialog, kWords, std::string_view("x")));
  EXPECT_TRUE(ends.empty());
}

// The height of 20 shows both in the rendered image and in rcItem; drawing row 1 asks for the
// whole item and carries its item data, 101.
TEST_F(SettingsControlsTest, AnOwnerDrawnItemIsWhatTheProcedureDrawsAtItsHeight) {
  EXPECT_EQ(SendDlgItemMessage(dialog, kButtons, LB_SETITEMHEIGHT, 0, 20), LB_OKAY);
  EXPECT_EQ(SendDlgItemMessage(dialog, kButtons, LB_GETITEMHEIGHT, 0, 0), 20);
  draws.clear();
  const dt::ItemImage image = dt::ListItemImage(dialog, kButtons, 1);
  ASSERT_EQ(image.height, 20);
  ASSERT_FALSE(draws.empty());
  const DRAWITEMSTRUCT& d = draws.back();
  EXPECT_EQ(d.CtlType, ODT_LISTBOX);
  EXPECT_EQ(d.CtlID, static_cast<UINT>(kButtons));
  EXPECT_EQ(d.itemID, 1u);
  EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(d.itemData, 101u);
  EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 20);
  EXPECT_EQ(d.hwndItem, GetDlgItem(dialog, kButtons));
  for (uint32_t pixel : image.pixels) ASSERT_EQ(pixel, 0x658020u);  // 0xRRGGBB of RGB(101, 0x80, 0x20)

  // Once selected, the same row is drawn again with ODS_SELECTED and the darker green.
  ASSERT_TRUE(dt::Select(dialog, kButtons, 1));
  draws.clear();
  const dt::ItemImage selected = dt::ListItemImage(dialog, kButtons, 1);
  ASSERT_FALSE(draws.empty());
  EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
  EXPECT_EQ(selected.pixels.front(), 0x654020u);
  // Row 7 is past the three rows, so its image is empty.
  EXPECT_EQ(dt::ListItemImage(dialog, kButtons, 7).pixels.size(), 0u);
}

// The rectangle the owner gets in WM_DRAWITEM matches what LB_GETITEMRECT reports for the same
// row, and neither runs past the client width.
TEST_F(SettingsControlsTest, AnItemIsDrawnWhereTheListSaysItLies) {
  draws.clear();
  ASSERT_GT(dt::ListItemImage(dialog, kButtons, 2).width, 0);
  ASSERT_FALSE(draws.empty());
  RECT told{};
  ASSERT_NE(SendDlgItemMessage(dialog, kButtons, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&told)), LB_ERR);
  const RECT drawn = draws.back().rcItem;
  EXPECT_EQ(told.left, 0) << "the client area starts inside the frame";
  EXPECT_EQ(drawn.left, told.left);
  EXPECT_EQ(drawn.top, told.top);
  EXPECT_EQ(drawn.right, told.right);
  EXPECT_EQ(drawn.bottom, told.bottom);
  RECT client{};
  GetClientRect(GetDlgItem(dialog, kButtons), &client);
  EXPECT_LE(told.right, client.right) << "the rows fit the client area";
}

TEST_F(SettingsControlsTest, RowsKeepClearOfTheScrollBarOnceTheListOutgrowsItsLines) {
  // Four lines tall: twenty rows bring the vertical scroll bar, which narrows the client area.
  for (int i = 0; i < 20; ++i) SendDlgItemMessage(dialog, kButtons, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("y"));
  const HWND list = GetDlgItem(dialog, kButtons);
  // Rows 0, 12 and 22 are the first, a middle and the last of the 23 rows, so both shown and
  // scrolled-out rows are checked.
  for (int row : {0, 12, 22}) {
    SCOPED_TRACE(row);
    draws.clear();
    ASSERT_GT(dt::ListItemImage(dialog, kButtons, row).width, 0);
    RECT client{};
    GetClientRect(list, &client);
    RECT told{};
    ASSERT_NE(SendDlgItemMessage(dialog, kButtons, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&told)), LB_ERR);
    EXPECT_EQ(told.left, 0);
    EXPECT_EQ(told.right, client.right) << "a row is as wide as the client area, no wider";
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().rcItem.right, client.right) << "what the owner draws ends where the client area ends";
  }
}

TEST_F(SettingsControlsTest, AnInvalidatedListDrawsItsItemsAgain) {
  const HWND list = GetDlgItem(dialog, kButtons);
  // Five pumps let the first paint settle, so whatever draws records afterwards comes from the
  // invalidation; the next loop stops at the first pump that draws.
  for (int i = 0; i < 5; ++i) ShownDialogPump();
  draws.clear();
  ASSERT_TRUE(InvalidateRect(list, nullptr, 1));
  for (int i = 0; i < 5 && draws.empty(); ++i) ShownDialogPump();
  EXPECT_FALSE(draws.empty()) << "an item changed by the program shows at once, not at the next selection";
}

// What the procedure was last asked to draw of the button, once it shows again.
DRAWITEMSTRUCT ButtonDrawn(HWND dialog) {
  // Other controls can be drawn in the same pass, so the log is searched from the end for the last
  // kFace entry; a zeroed struct comes back once the failure is recorded.
  draws.clear();
  const dt::ItemImage image = dt::ControlImage(dialog, kFace);
  EXPECT_GT(image.width, 0);
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
    if (it->CtlID == static_cast<UINT>(kFace)) return *it;
  }
  ADD_FAILURE() << "the button was not drawn";
  return {};
}

// The button is drawn as one item (itemID 0) over its whole client area with no state bits, and
// every pixel of the image is the procedure's fill.
TEST_F(SettingsControlsTest, AnOwnerDrawnButtonShowsWhatTheProcedureDraws) {
  const HWND button = GetDlgItem(dialog, kFace);
  draws.clear();
  const dt::ItemImage image = dt::ControlImage(dialog, kFace);
  ASSERT_FALSE(draws.empty());
  const DRAWITEMSTRUCT& d = draws.back();
  EXPECT_EQ(d.CtlType, ODT_BUTTON);
  EXPECT_EQ(d.CtlID, static_cast<UINT>(kFace));
  EXPECT_EQ(d.itemID, 0u);
  EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(d.itemState, 0u);
  EXPECT_EQ(d.hwndItem, button);
  RECT client{};
  GetClientRect(button, &client);
  EXPECT_EQ(d.rcItem.left, 0);
  EXPECT_EQ(d.rcItem.top, 0);
  EXPECT_EQ(d.rcItem.right, client.right);
  EXPECT_EQ(d.rcItem.bottom, client.bottom);
  ASSERT_EQ(image.width, client.right);
  ASSERT_EQ(image.height, client.bottom);
  for (uint32_t pixel : image.pixels) ASSERT_EQ(pixel, 0x008020u) << "all of it, and nothing of the toolkit's own face";
}

TEST_F(SettingsControlsTest, AnOwnerDrawnButtonIsDrawnPressedFocusedOrDisabledAsItStands) {
  const HWND button = GetDlgItem(dialog, kFace);
  RECT client{};
  GetClientRect(button, &client);
  const int x = client.right / 2, y = client.bottom / 2;
  SimulateMouseButton(button, MouseButton::Left, true, x, y);
  ShownDialogPump();
  // While the button is held the state is ODS_SELECTED, and the fill turns to 0x004020.
  EXPECT_EQ(ButtonDrawn(dialog).itemState & ODS_SELECTED, ODS_SELECTED) << "held down";
  EXPECT_EQ(dt::ControlImage(dialog, kFace).pixels.front(), 0x004020u);
  SimulateMouseButton(button, MouseButton::Left, false, x, y);
  ShownDialogPump();
  EXPECT_EQ(ButtonDrawn(dialog).itemState & ODS_SELECTED, 0u) << "let go";
  // Letting go over the button still gives BN_CLICKED.
  EXPECT_EQ(clicks, std::vector<int>{kFace}) << "it still clicks";

  SetFocus(button);
  ASSERT_EQ(dt::FocusedControl(dialog), kFace);
  // Focus alone gives exactly ODS_FOCUS, focus elsewhere gives 0, and a disabled button gives
  // exactly ODS_DISABLED.
  EXPECT_EQ(ButtonDrawn(dialog).itemState, ODS_FOCUS);
  SetFocus(GetDlgItem(dialog, IDOK));
  EXPECT_EQ(ButtonDrawn(dialog).itemState, 0u);
  EnableWindow(button, 0);
  EXPECT_EQ(ButtonDrawn(dialog).itemState, ODS_DISABLED);
}

TEST_F(SettingsControlsTest, TheHotKeyIsTheKeyPressedWithItsModifiers) {
  // HKM_SETHOTKEY takes the virtual key in the low byte and HOTKEYF flags in the next; Control (2)
  // plus Alt (4) is the 6 read back, and a value the program sets sends no EN_CHANGE.
  SendDlgItemMessage(dialog, kHotKeyId, HKM_SETHOTKEY, 'Z' | ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8), 0);
  EXPECT_EQ(SendDlgItemMessage(dialog, kHotKeyId, HKM_GETHOTKEY, 0, 0), 'Z' | (6 << 8));
  EXPECT_EQ(dt::Query(dialog, kHotKeyId)->text, "Ctrl + Alt + Z");
  EXPECT_TRUE(changes.empty());

  struct Case {
    const char* name;
    int vk;
    unsigned modifiers;
    LRESULT value;
  };
  // Each key press replaces the value and sends one EN_CHANGE; the dt modifier flags come back as
  // HOTKEYF bits in the high byte, a key without modifiers stands alone, and Delete leaves 0.
  const Case cases[] = {
      {"Ctrl+Shift+T", 'T', dt::kControl | dt::kShift, 'T' | ((HOTKEYF_SHIFT | HOTKEYF_CONTROL) << 8)},
      {"Alt+F5", 0x74, dt::kAlt, 0x74 | (HOTKEYF_ALT << 8)},
      {"a plain digit", '7', 0, '7'},
      {"Delete clears", 0x2E, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changes.clear();
    ASSERT_TRUE(dt::KeyDown(dialog, kHotKeyId, c.vk, c.modifiers));
    EXPECT_EQ(SendDlgItemMessage(dialog, kHotKeyId, HKM_GETHOTKEY, 0, 0), c.value);
    EXPECT_EQ(changes, std::vector<int>{kHotKeyId});
  }
}

}  // namespace
