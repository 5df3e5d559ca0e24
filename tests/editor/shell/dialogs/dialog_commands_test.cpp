// Every command of the edit window that opens a dialog opens its own, with the dialogs installed as
// the program's start installs them: two dialogs reached through ports of the same shape must not
// open one another's template.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/foundation/ui/job_ui.h"
#include "editor/shell/process/editor_start.h"
#include "platform/dialog/dialog_test.h"
#include "sdk/framework/editor_process_factory.h"
#include "tests/editor/shell/window/edit_wnd_fixture.h"

namespace {

namespace dt = platform::dialog_test;

class DialogCommandsTest : public EditWndFixture {
 protected:
  DialogCommandsTest() : EditWndFixture("DialogCommands-test") {}
  void SetUp() override {
    EditWndFixture::SetUp();
    PrepareEditor();
    SetEditorProcessCreator({});
  }
  void TearDown() override {
    dt::SetShownHook(nullptr);
    SetJobUi(JobUi{});
    EditWndFixture::TearDown();
  }

  // What a dialog is made from: its template, or for a property sheet the template of the page it
  // opens on.
  static std::string Shown(HWND dialog) {
    std::string made = dt::TemplateOf(dialog);
    if (dt::CurrentPage(dialog) >= 0) made += "/" + dt::TemplateOf(dt::SheetPage(dialog, dt::CurrentPage(dialog)));
    return made;
  }

  // The templates of the dialogs the command opened (a modal one as it shows, a modeless one that
  // stays open after it), each closed again with Esc.
  std::vector<std::string> Opened(CEditWnd* w, int command) {
    std::vector<std::string> opened;
    dt::SetShownHook([&](HWND dialog) {
      opened.push_back(Shown(dialog));
      dt::PressKey(dialog, dt::Key::kEscape);
    });
    const std::vector<HWND> before = dt::OpenDialogs();
    platform::SendMessage(w->Window(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(command), 0), 0);
    Pump();
    dt::SetShownHook(nullptr);
    for (const HWND dialog : dt::OpenDialogs()) {
      if (std::find(before.begin(), before.end(), dialog) != before.end() || !platform::IsWindowVisible(dialog)) continue;
      opened.push_back(Shown(dialog));
      dt::PressKey(dialog, dt::Key::kEscape);
      Pump();
    }
    return opened;
  }
};

TEST_F(DialogCommandsTest, EachDialogCommandOpensItsOwnTemplate) {
  const std::string path = File("dialogs.txt", "void f() {\r\n}\r\n");
  CEditWnd* w = Make(path.c_str());
  ASSERT_NE(w, nullptr);
  const struct {
    int command;
    const char* name;
    const char* shown;
  } cases[] = {
      {30102, "FileOpen", "FileDialog"},
      {30104, "FileSaveAsDialog", "FileDialog"},
      {30107, "FileCloseOpen", "FileDialog"},
      {30152, "PrintPageSetup", "174"},
      {30190, "PropertyFile", "152"},
      {30792, "CtrlCodeDialog", "5116"},
      {30901, "SearchDialog", "109"},
      {30904, "ReplaceDialog", "137"},
      {30910, "GrepDialog", "132"},
      {30920, "JumpDialog", "118"},
      {30930, "Outline", "122"},
      {30943, "TagMake", "229"},
      {30950, "Compare", "168"},
      {30976, "DiffDialog", "5115"},
      {31110, "TypeList", "147"},
      {31111, "OptionType", "PropertySheet/5101"},
      {31112, "OptionCommon", "PropertySheet/107"},
      {31113, "OptionFavorite", "227"},
      {31120, "SelectFont", "FontChooser"},
      {31270, "ExecCommandDialog", "182"},
      {31455, "About", "115"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Opened(w, c.command), std::vector<std::string>{c.shown});
  }
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
