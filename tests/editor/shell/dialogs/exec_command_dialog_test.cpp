// The external-command dialog: the history it offers, and what OK takes and keeps.
#include "editor/shell/dialogs/exec_command_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/foundation/document/doc_fixture.h"
#include "editor/foundation/settings/recent_list.h"
#include "platform/dialog/dialog_test.h"
#include "shown_dialog.h"

namespace {

namespace dt = platform::dialog_test;

// Fixture over a shared record that DocFixture creates under a name of its own; tests seed the
// command history before showing the dialog.
class ExecCommandDialogTest : public DocFixture {
 protected:
  ExecCommandDialogTest() : DocFixture("ExecCommandDialog-test") {}
  // Binds a fresh list to the record's command history and appends to it; the last command
  // appended is the first one offered.
  void AddCommand(const char* text) {
    CRecentList history;
    ASSERT_TRUE(history.BindToShareData(record.get(), CRecentList::kCommands));
    history.AppendItem(text);
  }
};

TEST_F(ExecCommandDialogTest, OffersTheHistoryNewestFirstAndTakesTheText) {
  AddCommand("make");
  AddCommand("ls -l");
  // Capture starts off, so the box click turns it on and OK stores 1 in the record.
  record->bGetStdout = 0;
  std::vector<std::string> items;
  std::string recent;
  std::string text;
  ShownDialog shown([&](HWND d) {
    const auto combo = dt::Query(d, CExecCommandDialog::kCommand);
    items = combo->items;
    text = combo->text;
    EXPECT_EQ(combo->limit, 1024);
    recent = dt::Query(d, CExecCommandDialog::kRecent)->text;
    // The typed text goes after the preselected newest command, so the dialog takes "ls -l /tmp".
    dt::Type(d, CExecCommandDialog::kCommand, " /tmp");
    dt::Click(d, CExecCommandDialog::kCaptureOutput);
    dt::Click(d, IDOK);
  });
  CExecCommandDialog dialog;
  EXPECT_EQ(dialog.DoModal(nullptr, nullptr, 0), 1);
  EXPECT_EQ(items, (std::vector<std::string>{"ls -l", "make"}));
  EXPECT_EQ(recent, "ls -l");
  EXPECT_EQ(text, "ls -l");
  EXPECT_STREQ(dialog.m_szCommand, "ls -l /tmp");
  EXPECT_EQ(record->bGetStdout, 1);
}

TEST_F(ExecCommandDialogTest, CancelGivesZeroAndKeepsTheCaptureSetting) {
  AddCommand("make");
  // Capture starts on and the click turns it off in the dialog only; Cancel must leave the record
  // at 1.
  record->bGetStdout = 1;
  ShownDialog shown([](HWND d) {
    dt::Click(d, CExecCommandDialog::kCaptureOutput);
    dt::Click(d, IDCANCEL);
  });
  CExecCommandDialog dialog;
  EXPECT_EQ(dialog.DoModal(nullptr, nullptr, 0), 0);
  EXPECT_EQ(record->bGetStdout, 1);
}

}  // namespace
