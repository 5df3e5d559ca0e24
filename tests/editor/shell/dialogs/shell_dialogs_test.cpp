// The commands that beeped while their dialogs were missing open them once the shell installs them,
// and act on what they give.
#include "editor/shell/dialogs/shell_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/foundation/beep_capture.h"
#include "editor/view/commands/shell_dialog_port.h"
#include "editor/view/pane/view_fixture.h"
#include "editor/view/tools/about_dialog_port.h"
#include "editor/view/tools/compare_dialog_port.h"
#include "editor/view/tools/diff_dialog_port.h"
#include "editor/view/tools/external_command_dialog_port.h"
#include "platform/dialog/dialog_test.h"
#include "shown_dialog.h"

namespace {

namespace dt = platform::dialog_test;

// Every dialog runner is emptied, then the shell's set is installed, so a command finds only what
// InstallShellDialogs provides. TearDown puts each saved runner back.
class ShellDialogCommandsTest : public ViewFixture {
 protected:
  ShellDialogCommandsTest() : ViewFixture("ShellDialogCommands-test") {}
  void SetUp() override {
    ViewFixture::SetUp();
    // Each setter returns the runner it replaced. Keeping them lets TearDown restore the state
    // other tests rely on.
    previousDiff = SetDiffDialogRunner({});
    previousRunners = SetShellDialogRunners({});
    previousCompare = SetCompareDialogRunner({});
    previousExternal = SetExternalCommandDialogRunner({});
    previousAbout = SetAboutDialogRunner({});
    // This runs after the runners are cleared, so a runner missing from the shell's set shows up
    // as a beep instead of an older runner standing in.
    InstallShellDialogs();
  }
  void TearDown() override {
    SetDiffDialogRunner(previousDiff);
    SetShellDialogRunners(previousRunners);
    SetCompareDialogRunner(previousCompare);
    SetExternalCommandDialogRunner(previousExternal);
    SetAboutDialogRunner(previousAbout);
    ViewFixture::TearDown();
  }
  // Runs the command with the person's actions; the template of the dialog it opened ("" for none).
  std::string Run(int command, const std::function<void(HWND)>& act) {
    std::string shownTemplate;
    // ShownDialog restores the earlier hook when Run returns, so this lambda, which captures
    // locals by reference, never outlives the call.
    ShownDialog shown([&](HWND d) {
      shownTemplate = dt::TemplateOf(d);
      act(d);
    });
    // The dialog is modal and the hook closes it, so by the time RunCommand returns the template
    // has been recorded, or is still empty if nothing opened.
    view->RunCommand(command, true, 0, 0, 0, 0);
    return shownTemplate;
  }

  DiffDialogRunner previousDiff;
  ShellDialogRunners previousRunners;
  CompareDialogRunner previousCompare;
  ExternalCommandDialogRunner previousExternal;
  AboutDialogRunner previousAbout;
  // This is built with the fixture and read after the commands have run. An empty list shows that
  // no command fell back to beeping.
  BeepCapture beeps;
};

TEST_F(ShellDialogCommandsTest, ControlCodeDialogTypesTheChosenCode) {
  SetText("ab");
  // The key sent to control 1438 picks a code that is typed at the caret, which is at the start of
  // "ab", so the byte lands before it.
  EXPECT_EQ(Run(30792, [](HWND d) { dt::KeyDown(d, 1438, 65); }), "5116");
  EXPECT_EQ(DocBytes(), std::string("\x01") + "ab");
  EXPECT_TRUE(beeps.beeps.empty());
  // A second run ended with Cancel must open the same dialog and leave the document as the first
  // run left it.
  EXPECT_EQ(Run(30792, [](HWND d) { dt::Click(d, IDCANCEL); }), "5116");
  EXPECT_EQ(DocBytes(), std::string("\x01") + "ab");
}

TEST_F(ShellDialogCommandsTest, TypeListAppliesADoubleClickedType) {
  SetText("x");
  // The double-clicked entry's index becomes the document's setting type, and m_bTypeFixed is set
  // with it.
  EXPECT_EQ(Run(31110, [](HWND d) { dt::DoubleClick(d, 1153, 2); }), "147");
  EXPECT_EQ(doc->m_nSettingType, 2);
  EXPECT_TRUE(doc->m_bTypeFixed);
  EXPECT_TRUE(beeps.beeps.empty());
}

TEST_F(ShellDialogCommandsTest, PropertyFileAndDiffDialogOpenTheirDialogs) {
  EXPECT_EQ(Run(30190, [](HWND d) { dt::Click(d, IDOK); }), "152");
  EXPECT_EQ(Run(30976, [](HWND d) { dt::Click(d, IDCANCEL); }), "5115");
  EXPECT_TRUE(beeps.beeps.empty());
}

TEST_F(ShellDialogCommandsTest, CompareExternalCommandAndAboutOpenTheirDialogs) {
  const struct {
    const char* name;
    int command;
    const char* shownTemplate;
    int button;
  } cases[] = {
      {"Compare", 30950, "168", IDCANCEL},
      {"the external command dialog", 31270, "182", IDCANCEL},
      {"About", 31455, "115", IDOK},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE attaches the row's name to any failure inside Run, because the bare EXPECT_EQ
    // would not say which row failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.command, [&](HWND d) { dt::Click(d, c.button); }), c.shownTemplate);
  }
  // This is checked once after all rows, so a beep from any of the three fails the test.
  EXPECT_TRUE(beeps.beeps.empty());
}

}  // namespace
