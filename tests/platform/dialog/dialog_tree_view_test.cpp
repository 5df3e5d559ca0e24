/*
 * Checks a dialog's tree view and up-down arrows through the platform's messages. A registered
 * template places a tree above a row holding an edit, its arrows and two buttons. Each fixture
 * test either sends tree messages itself or imitates the user through the dialog_test helpers.
 * TreeProc copies every WM_NOTIFY into the shared notices vector, so a test can tell which actions
 * reach the procedure and which stay silent. Two further tests build their own templates and
 * measure the layout of overlaid controls and of arrows in a group box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "shown_dialog_fixture.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

// The template id and the control ids are shared by the template, the procedure and the tests. The
// overlay and group-box tests at the end reuse kTree, kNumber and kSpin.
constexpr int kTemplate = 9102;
constexpr int kTree = 300;
constexpr int kNumber = 301;
constexpr int kSpin = 302;

// The dialog is resizable: the tree is 40 wide and 8 lines tall, and beneath it sits a row with
// the edit (starting as "5"), its arrows, a stretch, then OK (the default) and Cancel.
void TreeTemplate(DialogBuilder& b) {
  b.Caption("tree view");
  b.Resizable();
  b.TreeView(kTree).Width(40).Lines(8);
  b.Row([&] {
    b.Edit(kNumber, "5").Width(6);
    b.UpDown(kSpin);
    b.Stretch();
    b.PushButton(IDOK, "OK").Default();
    b.PushButton(IDCANCEL, "Cancel");
  });
}

// One notification as the procedure saw it. Only code is always set; each other field stays zero
// unless the code is one that fills it.
struct Notice {
  UINT code;
  UINT action = 0;
  HTREEITEM before = nullptr;
  HTREEITEM after = nullptr;
  LPARAM param = 0;
  WORD key = 0;
  int delta = 0;
};
// This is global because TreeProc is a plain function with no context. SetUp clears it, and tests
// clear it again before each action whose notices they count.
std::vector<Notice> notices;

// Returns 1 for WM_INITDIALOG and 0 for everything else, notifications included, so no message is
// reported as handled.
INT_PTR TreeProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return 1;
  if (message == WM_NOTIFY) {
    // Every notification starts with an NMHDR, so the code is read there first. The larger
    // structure is read only once the code says which one it is.
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    Notice n{hdr->code};
    if (hdr->code == TVN_SELCHANGED) {
      const auto* nm = reinterpret_cast<const NMTREEVIEW*>(lParam);
      n.action = nm->action;
      n.before = nm->itemOld.hItem;
      n.after = nm->itemNew.hItem;
      // The lParam of the newly selected item lets a test check which item's data came with the
      // change.
      n.param = nm->itemNew.lParam;
    } else if (hdr->code == TVN_KEYDOWN) {
      n.key = reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey;
    } else if (hdr->code == UDN_DELTAPOS) {
      n.delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
    }
    notices.push_back(n);
  }
  return 0;
}

// The comparison for TVM_SORTCHILDRENCB orders items by their lParam in ascending order; the
// sort's own third argument is ignored. For example, -64000 sorts before 1, and 1 before 4.
int ByParam(LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : a > b ? 1 : 0; }

// The template is registered once per suite in SetUpTestSuite, before any fixture shows the dialog
// built from it.
class TreeViewTest : public ShownDialogTest {
 protected:
  TreeViewTest() : ShownDialogTest(kTemplate, TreeProc) {}
  static void SetUpTestSuite() { RegisterDialogTemplate(kTemplate, TreeTemplate); }
  void SetUp() override {
    // Cleared before the base class shows the dialog, so notices left by an earlier test never
    // count here.
    notices.clear();
    ShownDialogTest::SetUp();
  }

  LRESULT Send(UINT message, WPARAM wParam, const void* lParam) {
    return SendDlgItemMessage(dialog, kTree, message, wParam, reinterpret_cast<LPARAM>(lParam));
  }
  // parent is TVI_ROOT for a top level. after may be TVI_LAST, TVI_FIRST, TVI_SORT or a sibling's
  // handle. The result is null when the insert is refused.
  HTREEITEM Insert(HTREEITEM parent, const char* text, LPARAM param, HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCT in;
    in.hParent = parent;
    in.hInsertAfter = after;
    in.item.mask = TVIF_TEXT | TVIF_PARAM;
    in.item.pszText = const_cast<char*>(text);
    in.item.lParam = param;
    return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEM, 0, &in));
  }
  HTREEITEM Next(WPARAM relation, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, relation, from));
  }
  std::string Text(HTREEITEM item) {
    char buffer[64] = {};
    TVITEM tv;
    tv.mask = TVIF_HANDLE | TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof buffer;
    // Gives "(none)" when TVM_GETITEM fails, for example for a deleted handle.
    return Send(TVM_GETITEM, 0, &tv) ? buffer : "(none)";
  }
  // The tree as "depth:text" in order.
  std::vector<std::string> Shape() {
    std::vector<std::string> out;
    // dt::Query reports the tree flattened in display order, each entry with its depth, which is
    // what Shape turns into strings.
    const auto state = dt::Query(dialog, kTree);
    for (const auto& item : state->tree) out.push_back(std::to_string(item.depth) + ":" + item.text);
    return out;
  }
};

TEST_F(TreeViewTest, ItemsNestUnderTheirParentsAtTheAskedPlacesAndAreWalkedByRelation) {
  HTREEITEM a = Insert(TVI_ROOT, "A クラス"_sj, -63999);
  HTREEITEM global = Insert(TVI_ROOT, "グローバル"_sj, -64000);
  HTREEITEM f = Insert(a, "f", 2);
  // TVI_FIRST puts g ahead of f, then e goes after g, so A's children read g, e, f.
  HTREEITEM g = Insert(a, "g", 3, TVI_FIRST);
  HTREEITEM e = Insert(a, "e", 4, g);
  HTREEITEM main = Insert(global, "main", 1);
  // TVI_SORT places by text among the top levels already there: zeta lands between "A クラス" and
  // グローバル, then beta lands between "A クラス" and zeta.
  HTREEITEM zeta = Insert(TVI_ROOT, "zeta", 9, TVI_SORT);
  HTREEITEM beta = Insert(TVI_ROOT, "beta", 8, TVI_SORT);
  // Every insert must succeed before the walks compare handles, or a null could match a null
  // expectation.
  for (HTREEITEM item : {global, a, f, g, e, main, zeta, beta}) ASSERT_NE(item, nullptr);
  EXPECT_EQ(Shape(), (std::vector<std::string>{"0:A クラス"_sj, "1:g", "1:e", "1:f", "0:beta", "0:zeta", "0:グローバル"_sj,
                                               "1:main"}))
      << "TVI_SORT places by text (ASCII before the kana), TVI_FIRST first, a sibling after it";
  // The count covers every level: three top items before the sorted ones, two sorted ones and
  // three children of A make 8.
  EXPECT_EQ(Send(TVM_GETCOUNT, 0, nullptr), 8);

  // Each row walks one relation from a handle. A null expected value means no such item. TVGN_ROOT
  // and TVGN_CARET take no starting handle.
  const struct {
    const char* name;
    WPARAM relation;
    HTREEITEM from;
    HTREEITEM expected;
  } walks[] = {
      {"root", TVGN_ROOT, nullptr, a},          {"first child", TVGN_CHILD, a, g},
      {"next sibling", TVGN_NEXT, g, e},        {"previous sibling", TVGN_PREVIOUS, e, g},
      {"no previous", TVGN_PREVIOUS, g, nullptr}, {"parent", TVGN_PARENT, main, global},
      {"top has no parent", TVGN_PARENT, a, nullptr}, {"top level from the root", TVGN_CHILD, TVI_ROOT, a},
      {"no child", TVGN_CHILD, main, nullptr},  {"nothing selected", TVGN_CARET, nullptr, nullptr},
  };
  for (const auto& w : walks) EXPECT_EQ(Next(w.relation, w.from), w.expected) << w.name;

  TVITEM tv;
  tv.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_CHILDREN;
  tv.hItem = a;
  ASSERT_EQ(Send(TVM_GETITEM, 0, &tv), 1);
  EXPECT_EQ(tv.lParam, -63999);
  // cChildren only says that children exist: A has three, yet it reports 1.
  EXPECT_EQ(tv.cChildren, 1);

  // Deleting takes the children along (the selected one among them); their handles find nothing
  // after.
  ASSERT_EQ(Send(TVM_SELECTITEM, TVGN_CARET, f), 1);
  ASSERT_EQ(Send(TVM_DELETEITEM, 0, a), 1);
  EXPECT_NE(Next(TVGN_CARET, nullptr), f);
  // Deleting A removes A and its three children, so 8 becomes 4: beta, zeta, グローバル and main.
  EXPECT_EQ(Send(TVM_GETCOUNT, 0, nullptr), 4);
  EXPECT_EQ(Text(f), "(none)");
  EXPECT_EQ(Send(TVM_EXPAND, TVE_EXPAND, f), 0) << "a deleted handle is refused";
  EXPECT_EQ(Insert(f, "orphan", 0), nullptr) << "nothing is inserted under a deleted item";
  EXPECT_EQ(Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<const void*>(intptr_t{12345})), 0) << "a made-up handle";
  // Deleting TVI_ROOT empties the whole tree.
  ASSERT_EQ(Send(TVM_DELETEITEM, 0, TVI_ROOT), 1);
  EXPECT_EQ(Send(TVM_GETCOUNT, 0, nullptr), 0);
  EXPECT_TRUE(notices.empty()) << "the program's changes send nothing";
}

TEST_F(TreeViewTest, ExpandSelectAndTheUsersSelectionDoubleClickAndKeysAreHeard) {
  HTREEITEM ns = Insert(TVI_ROOT, "N 名前空間"_sj, -64000);
  HTREEITEM leaf = Insert(ns, "f", 7);
  HTREEITEM other = Insert(TVI_ROOT, "g", 8);

  // TVE_EXPAND opens the item, then TVE_TOGGLE on the open item closes it again.
  ASSERT_EQ(Send(TVM_EXPAND, TVE_EXPAND, ns), 1);
  EXPECT_TRUE(dt::Query(dialog, kTree)->tree[0].expanded);
  ASSERT_EQ(Send(TVM_EXPAND, TVE_TOGGLE, ns), 1);
  EXPECT_FALSE(dt::Query(dialog, kTree)->tree[0].expanded);

  // The program selects a hidden leaf: the levels above open, nothing is told.
  ASSERT_EQ(Send(TVM_SELECTITEM, TVGN_CARET, leaf), 1);
  Pump();
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(Next(TVGN_CARET, nullptr), leaf);
  auto state = dt::Query(dialog, kTree);
  // The selection is an index into the flattened tree: ns is 0, leaf is 1 and other is 2.
  EXPECT_EQ(state->selection, 1);
  EXPECT_TRUE(state->tree[0].expanded);
  TVITEM tv;
  tv.mask = TVIF_HANDLE | TVIF_STATE;
  tv.hItem = leaf;
  tv.stateMask = TVIS_SELECTED;
  ASSERT_EQ(Send(TVM_GETITEM, 0, &tv), 1);
  EXPECT_EQ(tv.state, TVIS_SELECTED);

  // A user click on index 2 gives exactly one TVN_SELCHANGED, from leaf to other, carrying other's
  // parameter 8 and marked as coming from the mouse.
  ASSERT_TRUE(dt::Select(dialog, kTree, 2));  // "g"
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code, TVN_SELCHANGED);
  EXPECT_EQ(notices[0].before, leaf);
  EXPECT_EQ(notices[0].after, other);
  EXPECT_EQ(notices[0].param, 8);
  EXPECT_EQ(notices[0].action, TVC_BYMOUSE);

  notices.clear();
  // A double click first selects the item, then reports NM_DBLCLK, in that order.
  ASSERT_TRUE(dt::DoubleClick(dialog, kTree, 1));  // "f"
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].code, TVN_SELCHANGED);
  EXPECT_EQ(notices[0].after, leaf);
  EXPECT_EQ(notices[1].code, NM_DBLCLK);

  notices.clear();
  // VK_UP from leaf is first offered as TVN_KEYDOWN, then moves the selection up to ns by
  // keyboard.
  ASSERT_TRUE(dt::KeyDown(dialog, kTree, VK_UP));
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].code, TVN_KEYDOWN);
  EXPECT_EQ(notices[0].key, VK_UP);
  EXPECT_EQ(notices[1].code, TVN_SELCHANGED) << "the key's own handling follows";
  EXPECT_EQ(notices[1].after, ns);
  EXPECT_EQ(notices[1].action, TVC_BYKEYBOARD);
  // Only three items exist, so index 3 is refused.
  EXPECT_FALSE(dt::Select(dialog, kTree, 3)) << "no such item";

  // Losing the focus is told.
  notices.clear();
  // Typing into the edit takes the focus from the tree, and NM_KILLFOCUS comes first.
  ASSERT_TRUE(dt::Type(dialog, kNumber, "1"));
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices[0].code, NM_KILLFOCUS);
}

TEST_F(TreeViewTest, LevelsSortByTextOrByTheCallbackAndBackKeepingExpansionAndSelection) {
  // Document order is the parameters' order.
  HTREEITEM b = Insert(TVI_ROOT, "b クラス"_sj, -64000);
  Insert(b, "zz", 1);
  Insert(b, "Aa", 2);
  HTREEITEM c = Insert(b, "c", 3);
  Insert(TVI_ROOT, "B2", 4);
  Insert(TVI_ROOT, "a", 5);
  // b is expanded and c selected so that the sorts below can be checked to keep both.
  Send(TVM_EXPAND, TVE_EXPAND, b);
  Send(TVM_SELECTITEM, TVGN_CARET, c);
  const std::vector<std::string> document = {"0:b クラス"_sj, "1:zz", "1:Aa", "1:c", "0:B2", "0:a"};
  ASSERT_EQ(Shape(), document);

  // wParam 0 sorts only the top level, case-insensitively: "a", then "b クラス" before "B2" because a
  // space sorts before "2". The children keep their order.
  ASSERT_EQ(Send(TVM_SORTCHILDREN, 0, TVI_ROOT), 1);
  EXPECT_EQ(Shape(), (std::vector<std::string>{"0:a", "0:b クラス"_sj, "1:zz", "1:Aa", "1:c", "0:B2"}))
      << "one level only, letters without case";
  // wParam 1 sorts every level, so b's children become Aa, c, zz.
  ASSERT_EQ(Send(TVM_SORTCHILDREN, 1, TVI_ROOT), 1);
  EXPECT_EQ(Shape(), (std::vector<std::string>{"0:a", "0:b クラス"_sj, "1:Aa", "1:c", "1:zz", "0:B2"})) << "every level";
  auto state = dt::Query(dialog, kTree);
  EXPECT_TRUE(state->tree[1].expanded) << "expansion kept";
  EXPECT_EQ(state->tree[static_cast<size_t>(state->selection)].text, "c") << "selection kept";

  TVSORTCB by;
  by.hParent = TVI_ROOT;
  by.lpfnCompare = ByParam;
  // The parameters were given in document order (-64000, 1, 2, 3, 4, 5), so sorting by ByParam on
  // every level restores the first shape, and the selection stays on c.
  ASSERT_EQ(Send(TVM_SORTCHILDRENCB, 1, &by), 1);
  EXPECT_EQ(Shape(), document) << "the parameters give document order back";
  EXPECT_EQ(Next(TVGN_CARET, nullptr), c);
  by.lpfnCompare = nullptr;
  EXPECT_EQ(Send(TVM_SORTCHILDRENCB, 1, &by), 0) << "no function";
  EXPECT_TRUE(notices.empty()) << "sorting is the program's change";
}

// TreeProc writes nothing back and nothing here sets a range for the arrows, so the edit keeps the
// template's "5" while each arrow reports one UDN_DELTAPOS: -1 for up and 1 for down.
TEST_F(TreeViewTest, TheUpDownArrowsTellTheirDeltaUpBeingNegativeAndChangeNothingThemselves) {
  const struct {
    const char* name;
    bool up;
    int delta;
  } cases[] = {{"up", true, -1}, {"down", false, 1}};
  for (const auto& c : cases) {
    notices.clear();
    ASSERT_TRUE(dt::Spin(dialog, kSpin, c.up)) << c.name;
    ASSERT_EQ(notices.size(), 1u) << c.name;
    EXPECT_EQ(notices[0].code, UDN_DELTAPOS) << c.name;
    EXPECT_EQ(notices[0].delta, c.delta) << c.name;
    EXPECT_EQ(dt::Query(dialog, kNumber)->text, "5") << c.name << ": the edit is the procedure's to write";
  }
  // dt::Spin fails on a control that is not an up-down.
  EXPECT_FALSE(dt::Spin(dialog, kNumber, true)) << "an edit has no arrows";
  // Once disabled, the arrows refuse the spin and send no notice.
  EnableWindow(GetDlgItem(dialog, kSpin), 0);
  notices.clear();
  EXPECT_FALSE(dt::Spin(dialog, kSpin, true)) << "a disabled control refuses";
  EXPECT_TRUE(notices.empty());
}

}  // namespace

// A list and a tree of the same items share one place: the one the program hides leaves no gap,
// and the one it shows grows with the dialog.
TEST(DialogOverlay, OverlaidControlsShareOnePlaceAndGrowWithTheDialog) {
  // A separate template in which the list and the tree are overlaid. It is created modeless with
  // TreeProc only so that it has a procedure.
  constexpr int kOverlayTemplate = 9103;
  constexpr int kList = 310;
  RegisterDialogTemplate(kOverlayTemplate, [](DialogBuilder& b) {
    b.Caption("overlay");
    b.Resizable();
    b.Overlay([&] {
      b.ListView(kList).Width(30).Lines(6);
      b.TreeView(kTree).Width(30).Lines(6);
    });
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK").Default();
    });
  });
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kOverlayTemplate), nullptr, TreeProc, 0);
  ASSERT_NE(dialog, nullptr);
  // The tree is hidden before the first show, so the layout is measured with only the list
  // visible.
  ShowWindow(GetDlgItem(dialog, kTree), SW_HIDE);
  ShowWindow(dialog, SW_SHOW);
  ShownDialogTest::Pump();
  RECT list, tree, ok;
  GetWindowRect(GetDlgItem(dialog, kList), &list);
  GetWindowRect(GetDlgItem(dialog, kTree), &tree);
  GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
  // Overlaid controls get the same rectangle.
  EXPECT_EQ(std::vector<LONG>({list.left, list.top, list.right, list.bottom}),
            std::vector<LONG>({tree.left, tree.top, tree.right, tree.bottom}));
  // OK sits less than 20 pixels below the list, so no second slot was left for the tree.
  EXPECT_LT(ok.top - list.bottom, 20) << "no room is kept below the list for the hidden tree";

  RECT frame;
  GetWindowRect(dialog, &frame);
  // The dialog is made 100 pixels taller. The shown list must take at least 90 of them, which
  // leaves some slack for the rest of the layout.
  MoveWindow(dialog, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top + 100, 1);
  ShownDialogTest::Pump();
  RECT grown;
  GetWindowRect(GetDlgItem(dialog, kList), &grown);
  EXPECT_GE(grown.bottom - grown.top, list.bottom - list.top + 90);
  // The window is destroyed and the queue pumped, so its teardown is handled before the next test.
  DestroyWindow(dialog);
  ShownDialogTest::Pump();
}

// An up-down beside an edit in a row of a group box is as tall as the edit, on opening and after
// the dialog grows: it neither makes the row taller nor takes a share of new height.
TEST(DialogUpDown, ArrowsKeepTheHeightOfTheirEditInAGroupBox) {
  // An edit and its arrows sit in a row inside a group box in a resizable dialog.
  constexpr int kUpDownTemplate = 9104;
  constexpr int kGroup = 303;
  RegisterDialogTemplate(kUpDownTemplate, [](DialogBuilder& b) {
    b.Caption("up-down");
    b.Resizable();
    b.Group(kGroup, "group", [&] {
      b.Row([&] {
        b.Edit(kNumber, "5").Width(4);
        b.UpDown(kSpin);
      });
    });
    b.Row([&] {
      b.Stretch();
      b.PushButton(IDOK, "OK").Default();
    });
  });
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kUpDownTemplate), nullptr, TreeProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  ShownDialogTest::Pump();
  const auto height = [&](int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return r.bottom - r.top;
  };
  const LONG edit = height(kNumber);
  EXPECT_GT(edit, 0);
  // The arrows may be up to 2 pixels shorter than the edit but never taller.
  EXPECT_LE(height(kSpin), edit);
  EXPECT_GE(height(kSpin), edit - 2);

  RECT frame;
  GetWindowRect(dialog, &frame);
  MoveWindow(dialog, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top + 100, 1);
  ShownDialogTest::Pump();
  // After the dialog grows by 100, the edit's height is unchanged and the arrows still do not
  // exceed it.
  EXPECT_EQ(height(kNumber), edit);
  EXPECT_LE(height(kSpin), edit);
  DestroyWindow(dialog);
  ShownDialogTest::Pump();
}
