// The favourites command of an edit window opens the history dialog once the shell installed it,
// and beeps while nothing is installed.
#include <gtest/gtest.h>

#include <string>

#include "editor/foundation/beep_capture.h"
#include "editor/shell/dialogs/history_dialog.h"
#include "editor/view/commands/history_dialog_port.h"
#include "platform/dialog/dialog_test.h"
#include "tests/editor/shell/window/edit_wnd_fixture.h"

namespace {

namespace dt = platform::dialog_test;
// The command id goes in WM_COMMAND's low word, with 0 in the high word as for a menu command.
constexpr int kOptionFavorite = 31113;

class OptionFavoriteTest : public EditWndFixture {
 protected:
  OptionFavoriteTest() : EditWndFixture("OptionFavorite-test") {}
  // The hook is cleared first so that no lambda capturing this test's locals can fire during later
  // teardown or in the next test.
  void TearDown() override {
    dt::SetShownHook(nullptr);
    SetHistoryDialogRunner(previous);
    EditWndFixture::TearDown();
  }
  void Command(CEditWnd* w) {
    platform::SendMessage(w->Window(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(kOptionFavorite), 0), 0);
    Pump();
  }
  // This is set when the fixture is built, so every test starts with no history runner installed.
  // The runner it replaced is kept for TearDown to restore.
  HistoryDialogRunner previous = SetHistoryDialogRunner(nullptr);
};

TEST_F(OptionFavoriteTest, OpensTheHistoryDialogOverTheFrame) {
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  InstallHistoryDialog();
  std::string shown;
  bool ownerDisabled = false;
  // The owner's enabled state is read while the dialog is still open. Cancelling afterwards lets
  // the modal loop end, so Command returns.
  dt::SetShownHook([&](HWND d) {
    shown = dt::TemplateOf(d);
    ownerDisabled = !platform::IsWindowEnabled(w->Window());
    dt::Click(d, IDCANCEL);
  });
  BeepCapture beeps;
  Command(w);
  EXPECT_EQ(shown, "227");
  EXPECT_TRUE(ownerDisabled) << "modal over the edit window";
  EXPECT_TRUE(beeps.beeps.empty());
}

// InstallHistoryDialog is not called here, so the runner stays null and the command must beep
// exactly once without showing a dialog.
TEST_F(OptionFavoriteTest, BeepsWithoutADialog) {
  CEditWnd* w = Make();
  ASSERT_NE(w, nullptr);
  bool opened = false;
  dt::SetShownHook([&](HWND d) {
    opened = true;
    dt::Click(d, IDCANCEL);
  });
  BeepCapture beeps;
  Command(w);
  EXPECT_FALSE(opened);
  EXPECT_EQ(beeps.beeps.size(), 1u);
}

}  // namespace
