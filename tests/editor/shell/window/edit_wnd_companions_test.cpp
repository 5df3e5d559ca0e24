// The document's modeless dialogs inside a real edit window work on the pane the user makes active,
// and the function list's open state shows as the check of its toggle (30931).
#include <gtest/gtest.h>

#include <string>

#include "edit_wnd_fixture.h"
#include "editor/view/pane/edit_view.h"
#include "platform/dialog/dialog_test.h"

namespace {

namespace dt = platform::dialog_test;

// Command ids sent to the frame through WM_COMMAND, followed by control ids inside the find
// dialog; the tests depend only on the effect each one has.
constexpr int kSplitColumns = 31311;
constexpr int kFindDialog = 30901;
constexpr int kNextPane = 31340;
constexpr int kOutline = 30930;
constexpr int kOutlineToggle = 30931;
constexpr int kFindKey = 1021;
constexpr int kFindForward = 1137;

class EditWndCompanionsTest : public EditWndFixture {
 protected:
  // The command goes in as a synchronous WM_COMMAND with a zero notification code in the high
  // word. The Pump that follows runs anything the command posted, such as dialog creation or
  // activation, before the test inspects state.
  static void Command(CEditWnd* w, int command) {
    platform::SendMessage(w->Window(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), 0), 0);
    Pump();
  }
  // dynamic_cast gives null when the slot does not hold a CEditView, and callers assert against
  // that.
  static CEditView* Pane(CEditWnd* w, int index) {
    return dynamic_cast<CEditView*>(w->Document().Ports().panes[static_cast<size_t>(index)]);
  }
  // Returns the first open dialog built from the given template, or null when none is open; an
  // absent dialog is how the tests see that a list was closed.
  static HWND OpenDialog(const char* templateId) {
    for (const HWND dialog : dt::OpenDialogs())
      if (dt::TemplateOf(dialog) == templateId) return dialog;
    return nullptr;
  }
};

TEST_F(EditWndCompanionsTest, TheFindDialogSearchesThePaneMadeActiveAfterItOpened) {
  const std::string path = File("two panes.txt", "ab ab\r\n");
  CEditWnd* w = Make(path.c_str());
  ASSERT_NE(w, nullptr);
  Command(w, kSplitColumns);
  ASSERT_EQ(w->Document().Ports().splitter->Columns(), 2);
  ASSERT_EQ(w->Document().GetActivePane(), 0);
  Command(w, kFindDialog);
  const HWND find = OpenDialog("109");
  ASSERT_NE(find, nullptr);
  // The key is typed while pane 0 is active, so the dialog has to stay open and keep its text
  // across the switch of panes.
  platform::SetDlgItemText(find, kFindKey, "ab");

  Command(w, kNextPane);
  ASSERT_EQ(w->Document().GetActivePane(), 1);
  CEditView* left = Pane(w, 0);
  CEditView* right = Pane(w, 1);
  ASSERT_TRUE(left && right);
  // The one line holds the key at columns 0 and 3. The expected range is the second occurrence, so
  // the search starts from the right pane's caret and not from the left pane or the start of the
  // text.
  right->PlaceCursor(1, 0, false, 20);
  ASSERT_TRUE(dt::Click(find, kFindForward));
  Pump();
  EXPECT_EQ(right->m_sSelect, (SelectRange{0, 3, 0, 5})) << "the hit after the active pane's caret";
  EXPECT_FALSE(left->IsTextSelected()) << "the pane the user left";
}

TEST_F(EditWndCompanionsTest, TheOutlineToggleIsCheckedWhileTheFunctionListIsOpen) {
  const std::string path = File("outline.cpp", "void first() {\r\n}\r\n");
  CEditWnd* w = Make(path.c_str());
  ASSERT_NE(w, nullptr);
  // The check follows whether the list is open: unchecked before, checked once kOutline opens it,
  // and unchecked again once the toggle has closed it.
  EXPECT_FALSE(w->IsCommandChecked(kOutlineToggle));
  Command(w, kOutline);
  ASSERT_NE(OpenDialog("122"), nullptr);
  EXPECT_TRUE(w->IsCommandChecked(kOutlineToggle));
  Command(w, kOutlineToggle);
  ASSERT_EQ(OpenDialog("122"), nullptr) << "the toggle closes the open list";
  EXPECT_FALSE(w->IsCommandChecked(kOutlineToggle));
}

}  // namespace
