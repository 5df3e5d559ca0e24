// The function list inside a real edit window: the frame answers the dialog's keys from the key
// assignments and moves the active pane's caret on the dialog's jump.
#include <optional>
#include <string>

#include "edit_wnd_fixture.h"
#include "editor/foundation/clipboard_plain.h"
#include "editor/shell/commands/key_bindings.h"
#include "editor/view/pane/edit_view.h"
#include "platform/input/clipboard.h"
#include "platform/dialog/dialog_test.h"

namespace {

namespace dt = platform::dialog_test;

// Command ids for opening the list and for copying, then the id of the dialog's tree control.
constexpr int kEditWndOutlineOutline = 30930;
constexpr int kCopy = 30602;
constexpr int kTree = 1140;

class EditWndOutlineTest : public EditWndFixture {
 protected:
  // Finds the function list by its template; null once it has closed, which the last step relies
  // on.
  static HWND FunctionList() {
    for (const HWND dialog : dt::OpenDialogs())
      if (dt::TemplateOf(dialog) == "122") return dialog;
    return nullptr;
  }
  // Returns the index of the first tree item whose text matches exactly, or -1 when no item does.
  static int TreeIndexOf(HWND dialog, const std::string& text) {
    const auto tree = dt::Query(dialog, kTree).value().tree;
    for (size_t i = 0; i < tree.size(); ++i)
      if (tree[i].text == text) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(EditWndOutlineTest, DialogJumpsThroughTheFrameAndCopiesWithTheBoundKey) {
  // One key assignment: C, with kCopy in the third slot. The assertions below show that this slot
  // is the Ctrl combination.
  record->nKeyAssignCount = 1;
  CShareData::SetKeyAssignment(*record, 0, 'C', "C", {0, 0, kCopy, 0, 0, 0, 0, 0});
  const std::string path = File("outline.cpp", "void first() {\r\n}\r\nvoid second() {\r\n}\r\n");
  CEditWnd* w = Make(path.c_str());
  ASSERT_NE(w, nullptr);
  // The key code puts modifiers above the low byte: 2 * 256 + 'C' = 579 is Ctrl+C, and plain 'C'
  // (67) is unassigned.
  EXPECT_EQ(w->KeyCommand(2 * 256 + 'C'), kCopy) << "Ctrl+C";
  EXPECT_EQ(w->KeyCommand('C'), 0);
  EXPECT_EQ(w->KeyCommand(7 * 256 + 'Q'), 0) << "an unassigned key";

  auto* pane = dynamic_cast<CEditView*>(w->Document().Ports().panes[0]);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->RunCommand(kEditWndOutlineOutline, true, 0, 0, 0, 0), 1);
  Pump();
  const HWND dialog = FunctionList();
  ASSERT_NE(dialog, nullptr);

  const int second = TreeIndexOf(dialog, "second");
  ASSERT_GE(second, 0);
  ASSERT_TRUE(dt::DoubleClick(dialog, kTree, second));
  Pump();
  EXPECT_EQ(pane->m_nCaretPosY_PHY, 2);
  EXPECT_EQ(pane->m_nCaretPosX_PHY, 0);

  ASSERT_TRUE(dt::KeyDown(dialog, kTree, 'C', dt::kControl));
  EXPECT_EQ(ClipboardPlain(), path + "(1): first \r\n" + path + "(3): second \r\n");

  // With focus-on-jump the pane takes the focus after the jump; with auto-close the dialog goes.
  record->Common.bFunclistSetFocusOnJump = 1;
  ASSERT_TRUE(dt::Select(dialog, kTree, TreeIndexOf(dialog, "first")));
  ASSERT_TRUE(dt::Click(dialog, IDOK));
  Pump();
  EXPECT_EQ(pane->m_nCaretPosY_PHY, 0);
  EXPECT_EQ(platform::GetFocus(), pane->Window());
  ASSERT_TRUE(dt::Click(dialog, 1306));
  ASSERT_TRUE(dt::Select(dialog, kTree, second));
  ASSERT_TRUE(dt::Click(dialog, IDOK));
  Pump();
  EXPECT_EQ(pane->m_nCaretPosY_PHY, 2);
  EXPECT_EQ(FunctionList(), nullptr);
}

}  // namespace
