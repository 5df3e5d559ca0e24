// The compare dialog: the other windows as they answer, the own entry, the tile box in grouped tab
// mode, and what OK gives.
#include "editor/shell/dialogs/compare_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "answering_windows.h"
#include "editor/foundation/document/doc_fixture.h"
#include "editor/shell/dialogs/edit_window_choices.h"
#include "editor/shell/dialogs/shell_dialogs.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "shown_dialog.h"

namespace {

namespace dt = platform::dialog_test;

// Each case builds a record and compares the whole text: the path, " *" when modified, then a code
// tag after spaces; code 0 keeps the spaces without a tag, and code 99 gets neither the spaces nor
// a tag.
TEST(EditWindowChoiceText, PathMarkAndCodeTag) {
  const struct {
    const char* name;
    const char* path;
    bool modified;
    int code;
    std::string text;
  } cases[] = {
      {"Shift-JIS has no tag", "/p/a.txt", false, 0, "/p/a.txt  "},
      {"modified UTF-8", "/p/b.txt", true, 4, "/p/b.txt *  [UTF-8]"},
      {"untitled JIS", "", false, 1, "(無題)    [JIS]"_sj},
      {"UTF-16BE", "/p/c", false, 6, "/p/c    [UniBE]"},
      {"a code out of range has no tag", "/p/d", true, 99, "/p/d *"},
  };
  for (const auto& c : cases) {
    RecentFileRecord info = kEmptyRecentFileRecord;
    // The path is copied into the record's fixed buffer; an empty path gives the untitled label in
    // the expected text.
    CopyWholeChars(info.szPath, sizeof info.szPath, c.path);
    info.bModified = c.modified;
    info.nCharCode = c.code;
    EXPECT_EQ(EditWindowChoiceText(info), c.text) << c.name;
  }
}

// SetUp registers the document's own window first, so it is index 0, and gives its id to
// ports.frame.id; the dialog then leaves that window out of its list.
class CompareDialogTest : public DocFixture {
 protected:
  CompareDialogTest() : DocFixture("CompareDialog-test") {}
  void SetUp() override {
    DocFixture::SetUp();
    ports.frame.id = windows.Add("/w/self.txt", false, 0);
  }
  // ShownDialog runs act once the dialog is shown; out and window receive the chosen path and the
  // id of the chosen window.
  INT_PTR Run(CCompareDialog& dialog, const char* path, bool modified, const std::function<void(HWND)>& act) {
    ShownDialog shown(act);
    return dialog.DoModal(nullptr, nullptr, doc.get(), path, modified, out, &window);
  }

  AnsweringWindows windows{share};
  char out[kMaxPath] = {};
  EditWindowId window = 0;
};

TEST_F(CompareDialogTest, ListsTheOtherWindowsAndTakesTheSelectedOne) {
  windows.Add("/w/sjis.txt", false, 0);
  windows.Add("/w/utf8.txt", true, 4);
  std::vector<std::string> entries;
  std::string own;
  int selection = -1;
  CCompareDialog dialog;
  const INT_PTR result = Run(dialog, "/w/self.txt", true, [&](HWND d) {
    EXPECT_EQ(dt::TemplateOf(d), "168");
    entries = dt::Query(d, CCompareDialog::kWindowList)->items;
    selection = dt::Query(d, CCompareDialog::kWindowList)->selection;
    own = dt::Query(d, CCompareDialog::kOwnEntry)->text;
    // Entry 1 is the UTF-8 window, which was added third, so its id is windows.id(2).
    dt::Select(d, CCompareDialog::kWindowList, 1);
    dt::Click(d, IDOK);
  });
  EXPECT_EQ(entries, (std::vector<std::string>{"/w/sjis.txt  ", "/w/utf8.txt *  [UTF-8]"}));
  EXPECT_EQ(selection, 0);
  EXPECT_EQ(own, "/w/self.txt *");
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(out, "/w/utf8.txt");
  EXPECT_EQ(window, windows.id(2));
}

// With only the own window listed, OK has nothing to take: the result is 0 and window stays 0.
TEST_F(CompareDialogTest, AloneTheListIsEmptyAndOkEndsWithZero) {
  std::string own;
  CCompareDialog dialog;
  const INT_PTR result = Run(dialog, "", false, [&](HWND d) {
    EXPECT_TRUE(dt::Query(d, CCompareDialog::kWindowList)->items.empty());
    own = dt::Query(d, CCompareDialog::kOwnEntry)->text;
    dt::Click(d, IDOK);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(own, "(無題) "_sj);
  EXPECT_EQ(window, 0u);
}

// The other window closes, then the own window is asked, so the exchange area holds the own
// answer; OK on the gone entry returns 0 and leaves out empty.
TEST_F(CompareDialogTest, AWindowGoneBeforeOkEndsWithZero) {
  windows.Add("/w/other.txt", false, 0);
  CCompareDialog dialog;
  const INT_PTR result = Run(dialog, "/w/self.txt", false, [&](HWND d) {
    windows.Close(1);
    share.AskWindowFileInfo(windows.id(0));
    dt::Click(d, IDOK);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(window, 0u);
  EXPECT_STREQ(out, "");
}

// One click toggles the box when it is enabled, and the stored setting follows it: setting 1 and a
// click store 0, setting 0 and a click store 1; with grouped tabs the box is disabled, unchecked
// and stores 0 although the setting was 1.
TEST_F(CompareDialogTest, TheTileFlagGoesThroughTheSettingAndIsOffWhenTabsGroupTheWindows) {
  windows.Add("/w/other.txt", false, 0);
  struct Case {
    const char* name;
    int tabs;
    int multiWindow;
    int setting;
    bool enabled;
    bool checked;
    int stored;
  };
  const Case cases[] = {
      {"tiled by the setting, then unchecked", 0, 0, 1, true, true, 0},
      {"grouped tabs: off and disabled", 1, 0, 1, false, false, 0},
      {"tabs in their own windows tile", 1, 1, 0, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common().bDispTabWnd = c.tabs;
    common().bDispTabWndMultiWin = c.multiWindow;
    common().bCompareAndTileHorz = c.setting;
    ShownDialog shown([&](HWND d) {
      const auto tile = dt::Query(d, CCompareDialog::kTile);
      EXPECT_EQ(tile->enabled, c.enabled);
      EXPECT_EQ(tile->check == BST_CHECKED, c.checked);
      if (tile->enabled) dt::Click(d, CCompareDialog::kTile);
      dt::Click(d, IDOK);
    });
    CompareChoice choice;
    // The only other window is the choice, so otherPath is its path and tile follows the stored
    // value.
    EXPECT_TRUE(RunCompareDialog(nullptr, *doc, &choice));
    EXPECT_EQ(common().bCompareAndTileHorz, c.stored);
    EXPECT_EQ(choice.tile, c.stored != 0);
    EXPECT_EQ(choice.otherPath, "/w/other.txt");
  }
}

}  // namespace
