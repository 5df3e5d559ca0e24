/*
 * Tests the history dialog against a shared record of the test's own, whose recent-file,
 * search-key and other lists the fixture fills as edit windows would. Run shows the dialog through
 * a hook that performs the user's actions and then cancels whatever is still open, and the record
 * is read back afterwards. A change by another window is simulated by writing into the record from
 * inside the hook and then sending WM_ACTIVATE; the dialog then reloads the changed lists and
 * names them in its status line. Deletions go through captured message boxes, so the test picks
 * each answer and checks the box texts and flags.
 */
#include "editor/shell/dialogs/history_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/settings/recent_list.h"
#include "editor/foundation/settings/share_data.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "scoped_named_objects.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;
using D = CHistoryDialog;

// Status shown after the file history was reloaded; when several lists change together, their
// names are joined inside the parentheses, as in the AFileAndASearch case.
const std::string kReloadedFiles = "履歴(ファイル)が更新されたため編集中情報を破棄し再表示しました。"_sj;

// A shared record of the test's own, its histories filled by the test as edit windows would.
class HistoryDialogTest : public testing::Test {
 protected:
  // Defaults go into the record before Attach, so the share binds to a fully initialised record
  // under the test's own names.
  void SetUp() override {
    CShareData::InitDefaults(*record);
    share.Attach(record.get(), names.c_str());
  }
  // Leaves no shown hook behind for the next test.
  void TearDown() override { dt::SetShownHook(nullptr); }

  // Adds paths as opened files, the first one oldest (so the last is row 0).
  void OpenFiles(const std::vector<std::string>& paths) {
    // Each path goes into a zeroed RecentFileRecord, and at most size-1 bytes are copied, so the
    // path always keeps its terminating zero; the list takes the record as raw bytes.
    CRecentList files;
    ASSERT_TRUE(files.BindToShareData(record.get(), CRecentList::kRecentFiles));
    for (const std::string& path : paths) {
      RecentFileRecord file{};
      path.copy(file.szPath, sizeof file.szPath - 1);
      ASSERT_TRUE(files.AppendItem(reinterpret_cast<const char*>(&file)));
    }
  }
  // Files(3) gives f0, f1, f2; opened in that order, f2 becomes row 0.
  static std::vector<std::string> Files(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("/home/u/f" + std::to_string(i) + ".txt");
    return out;
  }
  void AddSearchKeys(const std::vector<std::string>& keys) {
    // Goes through the share, as an edit window's search would, rather than writing the list
    // directly.
    for (const std::string& key : keys) share.AddSearchKey(key.c_str());
  }
  // The recent files as the record holds them, newest first, with their favourite flags.
  std::vector<std::pair<std::string, bool>> RecordFiles() {
    std::vector<std::pair<std::string, bool>> out;
    CRecentList files;
    files.BindToShareData(record.get(), CRecentList::kRecentFiles);
    for (int i = 0; i < files.GetCount(); ++i) out.emplace_back(files.GetItemKey(i), files.IsFavorite(i));
    return out;
  }
  // Keys of any plain list chosen by its CRecentList type, newest first.
  std::vector<std::string> RecordList(int type) {
    std::vector<std::string> out;
    CRecentList list;
    list.BindToShareData(record.get(), type);
    for (int i = 0; i < list.GetCount(); ++i) out.emplace_back(list.GetItemKey(i));
    return out;
  }

  // Runs the dialog with the user's actions; whatever is left open is cancelled.
  int Run(const std::function<void(HWND)>& act) {
    // The hook captures act by reference, which holds because DoModal returns before Run does; the
    // closing Cancel only fires when act left the dialog open and its Cancel button exists.
    dt::SetShownHook([&](HWND d) {
      EXPECT_EQ(dt::TemplateOf(d), "227");
      act(d);
      if (IsWindow(d) && dt::Query(d, IDCANCEL)) dt::Click(d, IDCANCEL);
    });
    CHistoryDialog dialog;
    const int result = dialog.DoModal(nullptr, nullptr, 0);
    dt::SetShownHook(nullptr);
    return result;
  }
  // Activation is the event on which the dialog compares its lists with the record and reloads
  // those that changed.
  static void Activate(HWND d) { SendMessage(d, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0); }
  static dt::ControlState State(HWND d, int id) { return dt::Query(d, id).value(); }
  // Collects one column from every row; at throws when a row is shorter than the column asked for.
  static std::vector<std::string> Column(HWND d, int id, size_t column) {
    std::vector<std::string> out;
    for (const std::vector<std::string>& row : State(d, id).rows) out.push_back(row.at(column));
    return out;
  }

  const ScopedNamedObjects names{"CHistoryDialog-test"};
  std::unique_ptr<SharedSettings> record = std::make_unique<SharedSettings>();
  CShareData share;
};

TEST_F(HistoryDialogTest, RowsBeyondTheVisibleMaximumShowAsHiddenUnderSevenTabs) {
  // With a visible maximum of 5 and 8 files, rows 5 to 7 are marked hidden, and the visible
  // non-favourite rows show a single space.
  record->Common.nMRUArrNum_MAX = 5;
  OpenFiles(Files(8));
  const int result = Run([](HWND d) {
    const dt::ControlState tabs = State(d, D::kTab);
    EXPECT_EQ(tabs.items, (std::vector<std::string>{"ファイル"_sj, "フォルダ"_sj, "検索"_sj, "置換"_sj, "GREPファイル"_sj,
                                                    "GREPフォルダ"_sj, "コマンド"_sj}));
    EXPECT_EQ(tabs.selection, 0);
    const dt::ControlState files = State(d, D::kFiles);
    EXPECT_TRUE(files.visible);
    EXPECT_EQ(files.columns, (std::vector<std::string>{"お気に入り"_sj, "ファイル"_sj}));
    EXPECT_EQ(Column(d, D::kFiles, 0), (std::vector<std::string>{" ", " ", " ", " ", " ", "(非表示)"_sj, "(非表示)"_sj,
                                                                 "(非表示)"_sj}));
    EXPECT_EQ(Column(d, D::kFiles, 1).front(), "/home/u/f7.txt") << "the newest first";
    EXPECT_EQ(Column(d, D::kFiles, 1).back(), "/home/u/f0.txt");
    EXPECT_EQ(files.rowChecks, std::vector<bool>(8, false));
    EXPECT_EQ(files.selection, 0);
    EXPECT_TRUE(State(d, D::kSearchKeys).rowChecks.empty()) << "only the favourite lists have boxes";
    for (const int id : {D::kFolders, D::kSearchKeys, D::kReplaceKeys, D::kGrepFiles, D::kGrepFolders, D::kCommands}) {
      EXPECT_FALSE(State(d, id).visible) << id;
    }
    EXPECT_EQ(State(d, D::kStatus).text, "");
    ASSERT_TRUE(dt::Click(d, IDOK));
  });
  // OK ends the dialog with 1.
  EXPECT_EQ(result, 1);
}

TEST_F(HistoryDialogTest, PickingATabShowsItsListAloneAndClearsTheStatus) {
  AddSearchKeys({"alpha", "beta"});
  Run([&](HWND d) {
    // The file added while the dialog is up sets the reload status on activation, so the test can
    // then see that picking a tab clears it.
    OpenFiles({"/tmp/new.txt"});
    Activate(d);
    ASSERT_EQ(State(d, D::kStatus).text, kReloadedFiles);
    ASSERT_TRUE(dt::Select(d, D::kTab, 2));
    EXPECT_TRUE(State(d, D::kSearchKeys).visible);
    EXPECT_FALSE(State(d, D::kFiles).visible);
    EXPECT_EQ(dt::FocusedControl(d), D::kSearchKeys);
    EXPECT_EQ(Column(d, D::kSearchKeys, 1), (std::vector<std::string>{"beta", "alpha"}));
    EXPECT_EQ(State(d, D::kStatus).text, "");
  });
}

// One row of the reload table; the three flags choose what changes while the dialog is open, and
// status is the expected status-line text.
struct ReloadCase {
  const char* name;
  bool file;    // another window opens a file meanwhile
  bool search;  // and searches for a key
  bool hide;    // or the visible maximum changes
  std::string status;
};

class HistoryReloadTable : public HistoryDialogTest, public testing::WithParamInterface<ReloadCase> {};

TEST_P(HistoryReloadTable, ActivationReloadsWhatChangedAndNamesIt) {
  const ReloadCase& c = GetParam();
  OpenFiles(Files(3));
  AddSearchKeys({"k"});
  std::vector<std::string> shownFiles;
  std::vector<bool> checksAfter;
  std::string status;
  Run([&](HWND d) {
    // Row 2 is checked before any change: an unchanged list must keep this mark, while a reloaded
    // list drops it.
    ASSERT_TRUE(dt::CheckRow(d, D::kFiles, 2, true));
    if (c.file) OpenFiles({"/tmp/other.txt"});
    if (c.search) AddSearchKeys({"k2"});
    // Lowering the visible maximum also reloads the file list, with the same status as a newly
    // opened file; the marks are left unchecked in that case.
    if (c.hide) record->Common.nMRUArrNum_MAX = 1;
    Activate(d);
    status = State(d, D::kStatus).text;
    shownFiles = Column(d, D::kFiles, 1);
    checksAfter = State(d, D::kFiles).rowChecks;
  });
  EXPECT_EQ(status, c.status);
  if (c.file) {
    EXPECT_EQ(shownFiles.front(), "/tmp/other.txt");
    EXPECT_EQ(checksAfter, std::vector<bool>(4, false)) << "the unsaved mark of a reloaded list is lost";
  } else if (!c.hide) {
    EXPECT_EQ(checksAfter, (std::vector<bool>{false, false, true})) << "an unchanged list keeps its marks";
  }
}

// The case name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryReloadTable,
    testing::Values(ReloadCase{"NothingChanged", false, false, false, ""},
                    ReloadCase{"AFileOpened", true, false, false, kReloadedFiles},
                    ReloadCase{"TheVisibleMaximumChanged", false, false, true, kReloadedFiles},
                    ReloadCase{"AFileAndASearch", true, true, false,
                               "履歴(ファイル、検索)が更新されたため編集中情報を破棄し再表示しました。"_sj}),
    [](const testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

TEST_F(HistoryDialogTest, NoKeepsExactlyTheCheckedRowsInTheirOrderAllFavourite) {
  // Rows 1 and 4 are f4 and f1; No keeps the checked rows only, marked as favourites and in row
  // order, so f4 comes before f1.
  OpenFiles(Files(6));  // rows: f5 f4 f3 f2 f1 f0
  MessageBoxCapture boxes(IDNO);
  std::vector<std::string> rowsAfter;
  std::string status;
  const int result = Run([&](HWND d) {
    ASSERT_TRUE(dt::CheckRow(d, D::kFiles, 1, true));
    ASSERT_TRUE(dt::CheckRow(d, D::kFiles, 4, true));
    ASSERT_TRUE(dt::Click(d, D::kDelete));
    Activate(d);  // the box gave the activation back
    rowsAfter = Column(d, D::kFiles, 1);
    status = State(d, D::kStatus).text;
    ASSERT_TRUE(dt::Click(d, IDCANCEL));
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(RecordFiles(), (std::vector<std::pair<std::string, bool>>{{"/home/u/f4.txt", true}, {"/home/u/f1.txt", true}}))
      << "Cancel does not bring deletions back";
  EXPECT_EQ(rowsAfter, (std::vector<std::string>{"/home/u/f4.txt", "/home/u/f1.txt"}));
  // The deletion changed the file list, so the activation afterwards reports it as reloaded.
  EXPECT_EQ(status, kReloadedFiles);
  ASSERT_EQ(boxes.requests.size(), 2u);
  EXPECT_EQ(boxes.requests[0].text,
            "最近使ったファイルの履歴を削除します。\n\nよろしいですか？\n\n「はい」\tすべて削除します。\n「いいえ」\tお気に入り以外を削除します。\n"_sj);
  EXPECT_EQ(boxes.requests[0].caption, "tovara");
  // The low four bits of the flags select the button set, which must be Yes/No/Cancel.
  EXPECT_EQ(boxes.requests[0].flags & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
  EXPECT_TRUE(boxes.requests[0].flags & MB_ICONQUESTION);
  EXPECT_EQ(boxes.requests[1].text, "最近使ったファイルの履歴(お気に入り以外)を削除しました。"_sj);
  EXPECT_TRUE(boxes.requests[1].flags & MB_ICONINFORMATION);
}

TEST_F(HistoryDialogTest, NoActsOnTheRowsItemsWhenAnotherWindowChangedTheListMeanwhile) {
  OpenFiles(Files(3));  // rows: f2 f1 f0
  MessageBoxCapture boxes(IDNO);
  Run([&](HWND d) {
    // Row 0 shows f2 when it is checked; the file added next becomes row 0 of the record without
    // the dialog knowing.
    ASSERT_TRUE(dt::CheckRow(d, D::kFiles, 0, true));
    OpenFiles({"/tmp/other.txt"});  // row 0 of the record is now this one, unseen
    ASSERT_TRUE(dt::Click(d, D::kDelete));
  });
  // The deletion acts on the file the checked row showed (f2), not on whatever now sits at that
  // position in the record.
  EXPECT_EQ(RecordFiles(), (std::vector<std::pair<std::string, bool>>{{"/tmp/other.txt", false}, {"/home/u/f2.txt", true}}))
      << "the unseen file stays; the checked row's file is the favourite";
}

// Yes deletes every file; the checked row does not save its file.
TEST_F(HistoryDialogTest, YesDeletesEveryFileFavouritesToo) {
  OpenFiles(Files(3));
  MessageBoxCapture boxes(IDYES);
  Run([&](HWND d) {
    ASSERT_TRUE(dt::CheckRow(d, D::kFiles, 0, true));
    ASSERT_TRUE(dt::Click(d, D::kDelete));
  });
  EXPECT_TRUE(RecordFiles().empty());
  ASSERT_EQ(boxes.requests.size(), 2u);
  EXPECT_EQ(boxes.requests[1].text, "最近使ったファイルの履歴を削除しました。"_sj);
}

struct PlainListCase {
  const char* name;
  int answer;
  bool deleted;
};

class HistoryPlainListTable : public HistoryDialogTest, public testing::WithParamInterface<PlainListCase> {};

// Tab 2 is the search list, which has no favourites: its box offers only OK and Cancel, OK deletes
// and then reports with a second box, and Cancel shows only the first box.
TEST_P(HistoryPlainListTable, AListWithoutFavouritesAsksWithOkAndCancelOnly) {
  const PlainListCase& c = GetParam();
  AddSearchKeys({"alpha", "beta"});
  MessageBoxCapture boxes(c.answer);
  Run([](HWND d) {
    ASSERT_TRUE(dt::Select(d, D::kTab, 2));
    ASSERT_TRUE(dt::Click(d, D::kDelete));
  });
  ASSERT_FALSE(boxes.requests.empty());
  EXPECT_EQ(boxes.requests[0].text, "最近使った検索の履歴を削除します。\n\nよろしいですか？\n"_sj);
  EXPECT_EQ(boxes.requests[0].flags & 0xF, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(boxes.requests.size(), c.deleted ? 2u : 1u);
  EXPECT_EQ(RecordList(CRecentList::kSearchKeys).empty(), c.deleted);
}

INSTANTIATE_TEST_SUITE_P(Table, HistoryPlainListTable,
                         testing::Values(PlainListCase{"Ok", IDOK, true}, PlainListCase{"Cancel", IDCANCEL, false}),
                         [](const testing::TestParamInfo<PlainListCase>& info) { return std::string(info.param.name); });

TEST_F(HistoryDialogTest, AFavouriteMarkTakesEffectWithOkOnlyAndComesIntoView) {
  record->Common.nMRUArrNum_MAX = 5;
  // f0 is row 7, beyond the visible maximum of 5; a mark that is cancelled must leave every
  // favourite flag unset.
  OpenFiles(Files(8));  // rows: f7 ... f0; f0 is row 7, hidden
  Run([](HWND d) {
    ASSERT_TRUE(dt::CheckRow(d, D::kFiles, 7, true));
    ASSERT_TRUE(dt::Click(d, IDCANCEL));
  });
  for (const auto& [path, favourite] : RecordFiles()) EXPECT_FALSE(favourite) << path;

  Run([](HWND d) {
    ASSERT_TRUE(dt::CheckRow(d, D::kFiles, 7, true));
    ASSERT_TRUE(dt::Click(d, IDOK));
  });
  const auto files = RecordFiles();
  ASSERT_EQ(files.size(), 8u);
  int visibleFavourite = -1;
  // Finds the last favourite row; max(..., 0) keeps the index valid when none is found, so that
  // case fails through EXPECT_GE instead of reading outside the list.
  for (int i = 0; i < 8; ++i) {
    if (files[static_cast<size_t>(i)].second) visibleFavourite = i;
  }
  EXPECT_EQ(files[static_cast<size_t>(std::max(visibleFavourite, 0))].first, "/home/u/f0.txt");
  EXPECT_GE(visibleFavourite, 0);
  EXPECT_LT(visibleFavourite, 5) << "the favourite moved into the visible rows";
}

}  // namespace
