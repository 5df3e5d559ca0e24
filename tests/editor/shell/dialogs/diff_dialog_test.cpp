// The diff dialog: its start with and without other windows, the interplay of its choices, what
// OK gives and keeps, and windows that go away before OK.
#include "editor/shell/dialogs/diff_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "answering_windows.h"
#include "editor/foundation/document/doc_fixture.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "shown_dialog.h"

namespace {

namespace dt = platform::dialog_test;

// The state of the diff dialog's controls at one moment, read after each step.
struct Controls {
  bool useFile = false;
  bool useWindow = false;
  int selection = -1;
  bool windowChoiceEnabled = false;
  bool listEnabled = false;
  bool isNew = false;
  bool isOld = false;
  std::vector<std::string> entries;
};

// The window choice's enabled state comes from its own control, and the list's from the list.
Controls Read(HWND d) {
  Controls c;
  c.useFile = dt::Query(d, CDiffDialog::kUseFile)->check == BST_CHECKED;
  c.useWindow = dt::Query(d, CDiffDialog::kUseWindow)->check == BST_CHECKED;
  const auto list = dt::Query(d, CDiffDialog::kWindowList);
  c.selection = list->selection;
  c.listEnabled = list->enabled;
  c.entries = list->items;
  c.windowChoiceEnabled = dt::Query(d, CDiffDialog::kUseWindow)->enabled;
  c.isNew = dt::Query(d, CDiffDialog::kDocumentIsNew)->check == BST_CHECKED;
  c.isOld = dt::Query(d, CDiffDialog::kDocumentIsOld)->check == BST_CHECKED;
  return c;
}

// As in the compare test, the own window is registered first (index 0) and named as the frame's
// id, so the list holds only the other windows.
class DiffDialogTest : public DocFixture {
 protected:
  DiffDialogTest() : DocFixture("DiffDialog-test") {}
  void SetUp() override {
    DocFixture::SetUp();
    self = windows.Add("/w/self.txt", false, 0);
    ports.frame.id = self;
  }
  // The dialog is given the own window's path and an unmodified state each time.
  INT_PTR Run(CDiffDialog& dialog, const std::function<void(HWND)>& act) {
    ShownDialog shown(act);
    return dialog.DoModal(nullptr, nullptr, doc.get(), "/w/self.txt", false);
  }

  AnsweringWindows windows{share};
  EditWindowId self = 0;
};

TEST_F(DiffDialogTest, WithoutOtherWindowsTheFileIsTheChoiceAndTheListIsOff) {
  Controls start;
  CDiffDialog dialog;
  Run(dialog, [&](HWND d) {
    start = Read(d);
    dt::Click(d, IDCANCEL);
  });
  EXPECT_TRUE(start.useFile);
  EXPECT_FALSE(start.useWindow);
  EXPECT_FALSE(start.windowChoiceEnabled);
  EXPECT_FALSE(start.listEnabled);
  EXPECT_TRUE(start.entries.empty());
}

// Each step acts, then the choices stand as given.
TEST_F(DiffDialogTest, TheChoicesFollowEachOther) {
  // The two other windows are indexes 1 and 2; list entries 0 and 1 stand for them.
  windows.Add("/w/a.txt", false, 0);
  windows.Add("/w/b.txt", true, 4);
  struct Step {
    const char* name;
    std::function<bool(HWND)> act;
    bool useFile;
    bool useWindow;
    int selection;
  };
  // The steps act in turn on one open dialog, so each starts from the state the one before left;
  // the window choice brings back selection 1, the last one picked, not 0.
  const std::vector<Step> steps = {
      {"the start: the first window", [](HWND) { return true; }, false, true, 0},
      {"choosing an entry", [](HWND d) { return dt::Select(d, CDiffDialog::kWindowList, 1); }, false, true, 1},
      {"the file choice removes the selection", [](HWND d) { return dt::Click(d, CDiffDialog::kUseFile); }, true, false,
       -1},
      {"the window choice brings it back", [](HWND d) { return dt::Click(d, CDiffDialog::kUseWindow); }, false, true,
       1},
      {"typing a path is the file choice", [](HWND d) { return dt::Type(d, CDiffDialog::kFile, "x"); }, true, false,
       -1},
      {"an entry is the window choice again", [](HWND d) { return dt::Select(d, CDiffDialog::kWindowList, 0); }, false,
       true, 0},
  };
  CDiffDialog dialog;
  Run(dialog, [&](HWND d) {
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      EXPECT_TRUE(s.act(d));
      const Controls c = Read(d);
      EXPECT_EQ(c.useFile, s.useFile);
      EXPECT_EQ(c.useWindow, s.useWindow);
      EXPECT_EQ(c.selection, s.selection);
    }
    // The pair: one excludes the other.
    EXPECT_TRUE(Read(d).isNew);
    dt::Click(d, CDiffDialog::kDocumentIsOld);
    EXPECT_TRUE(Read(d).isOld);
    EXPECT_FALSE(Read(d).isNew);
    dt::Click(d, CDiffDialog::kDocumentIsNew);
    EXPECT_TRUE(Read(d).isNew);
    EXPECT_FALSE(Read(d).isOld);
    dt::Click(d, IDCANCEL);
  });
}

// The path stays empty, so OK fails with 0, yet the three option clicks are kept: the bits go from
// 0 to 1 | 8 | 32 (41), and search-all is stored in the common setting, not in the bits.
TEST_F(DiffDialogTest, OkWithAnEmptyPathFailsButKeepsTheOptions) {
  record->nDiffFlgOpt = 0;
  record->Common.bSearchAll = 0;
  CDiffDialog dialog;
  const INT_PTR result = Run(dialog, [](HWND d) {
    dt::Click(d, CDiffDialog::kIgnoreCase);
    dt::Click(d, CDiffDialog::kIgnoreBlankLines);
    dt::Click(d, CDiffDialog::kDocumentIsOld);
    dt::Click(d, CDiffDialog::kSearchAll);
    dt::Click(d, IDOK);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(record->nDiffFlgOpt, 1 | 8 | 32);
  EXPECT_EQ(record->Common.bSearchAll, 1);
}

// The first block leaves the defaults, so the window choice takes the only other window, with its
// path and modified flag from its answer.
TEST_F(DiffDialogTest, OkTakesTheFileOrTheWindowWithItsAnswer) {
  windows.Add("/w/other.txt", true, 4);
  {
    CDiffDialog dialog;
    EXPECT_EQ(Run(dialog, [](HWND d) { dt::Click(d, IDOK); }), 1);
    EXPECT_EQ(dialog.m_hWnd_Dst, windows.id(1));
    EXPECT_STREQ(dialog.m_szFile2, "/w/other.txt");
    EXPECT_TRUE(dialog.m_bIsModifiedDst);
  }
  {
    CDiffDialog dialog;
    EXPECT_EQ(Run(dialog,
                  [](HWND d) {
                    dt::Type(d, CDiffDialog::kFile, "/w/file.txt");
                    dt::Click(d, IDOK);
                  }),
              1);
    // Typing a path switches to the file choice, so no window is a target.
    EXPECT_EQ(dialog.m_hWnd_Dst, 0u);
    EXPECT_STREQ(dialog.m_szFile2, "/w/file.txt");
  }
}

// A window that goes after the list was made leaves the exchange area as another window wrote it:
// OK on its entry has no target.
TEST_F(DiffDialogTest, AWindowGoneBeforeOkIsNoTarget) {
  windows.Add("/w/other.txt", false, 0);
  CDiffDialog dialog;
  const INT_PTR result = Run(dialog, [&](HWND d) {
    // After the close, the own window is asked, so the exchange area holds its answer; OK must not
    // take the own path as the target.
    windows.Close(1);
    // The last answer in the area is this document's own window's.
    RecentFileRecord self = share.AskWindowFileInfo(windows.id(0));
    EXPECT_STREQ(self.szPath, "/w/self.txt");
    dt::Click(d, IDOK);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dialog.m_hWnd_Dst, 0u);
  EXPECT_STRNE(dialog.m_szFile2, "/w/self.txt");
}

}  // namespace
