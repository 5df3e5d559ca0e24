/*
 * Tests the keyword-set dialog, which shows one list per colour and writes the set chosen for each
 * colour back into an index array on OK. Each list offers a blank entry followed by the set names
 * in table order, so set i shows as row i+1 and the blank stands for -1. The fixture fills the
 * shared record's set table, and Run shows the dialog through a hook that acts and then cancels
 * whatever is still open.
 */
#include "editor/shell/dialogs/keyword_set_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/window.h"
#include "scoped_named_objects.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;
using KeywordSets = CKeywordSetDialog;
using Indexes = std::array<int, KeywordSets::kSetCount>;

class KeywordSetDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    CShareData::InitDefaults(*record);
    share.Attach(record.get(), names.c_str());
  }
  void TearDown() override { dt::SetShownHook(nullptr); }
  void Sets(const std::vector<std::string>& names) {
    record->KeywordSets.Reset();
    for (const std::string& name : names) ASSERT_TRUE(record->KeywordSets.AddSet(name.c_str(), true));
  }
  int Run(Indexes& indexes, const std::function<void(HWND)>& act) {
    dt::SetShownHook([&](HWND d) {
      EXPECT_EQ(dt::TemplateOf(d), "243");
      act(d);
      if (IsWindow(d) && dt::Query(d, IDCANCEL)) dt::Click(d, IDCANCEL);
    });
    CKeywordSetDialog dialog;
    const int result = dialog.DoModal(nullptr, nullptr, indexes.data());
    dt::SetShownHook(nullptr);
    return result;
  }
  // List controls take consecutive ids from kFirstList, one for each colour.
  static dt::ControlState List(HWND d, int colour) { return dt::Query(d, KeywordSets::kFirstList + colour).value(); }

  const ScopedNamedObjects names{"CKeywordSetDialog-test"};
  std::unique_ptr<SharedSettings> record = std::make_unique<SharedSettings>();
  CShareData share;
};

TEST_F(KeywordSetDialogTest, AnEmptyTableListsOnlyTheBlankAndOkStoresNone) {
  Sets({});
  // Even valid-looking indexes come back as -1 after OK when the table holds no sets, since each
  // list has only the blank.
  Indexes indexes{0, 1, 2, -1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Run(indexes, [](HWND d) {
              for (int i = 0; i < KeywordSets::kSetCount; ++i) {
                EXPECT_EQ(List(d, i).items, std::vector<std::string>{" "}) << i;
                EXPECT_EQ(List(d, i).selection, -1) << i;
              }
              ASSERT_TRUE(dt::Click(d, IDOK));
            }),
            1);
  EXPECT_EQ(indexes, (Indexes{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(KeywordSetDialogTest, EachColourShowsItsSetAndTakesTheChosenOne) {
  Sets({"C/C++", "HTML", "Perl"});
  // 99 and -7 name no set, so lists 3 and 4 select nothing; after OK both come back -1 although
  // they were not touched.
  Indexes indexes{0, -1, 2, 99, -7, 1, 1, 1, 1, 1};
  Run(indexes, [](HWND d) {
    EXPECT_EQ(List(d, 0).items, (std::vector<std::string>{" ", "C/C++", "HTML", "Perl"}));
    EXPECT_EQ(List(d, 0).selection, 1);
    EXPECT_EQ(List(d, 1).selection, 0) << "none is the blank";
    EXPECT_EQ(List(d, 2).selection, 3);
    EXPECT_EQ(List(d, 3).selection, -1) << "a set the table lacks selects nothing";
    EXPECT_EQ(List(d, 4).selection, -1);
    // Row 2 of list 1 is HTML (index 1), and row 0 of list 9 is the blank (index -1); the other
    // colours keep their values.
    ASSERT_TRUE(dt::Select(d, KeywordSets::kFirstList + 1, 2));
    ASSERT_TRUE(dt::Select(d, KeywordSets::kFirstList + 9, 0));
    ASSERT_TRUE(dt::Click(d, IDOK));
  });
  EXPECT_EQ(indexes, (Indexes{0, 1, 2, -1, -1, 1, 1, 1, 1, -1}));
}

TEST_F(KeywordSetDialogTest, CancelLeavesTheIndexes) {
  Sets({"C/C++", "HTML"});
  Indexes indexes{0, 1, -1, -1, -1, -1, -1, -1, -1, -1};
  const Indexes before = indexes;
  Run(indexes, [](HWND d) {
    // The selection changes in the dialog only; Cancel must leave the array exactly as it was.
    ASSERT_TRUE(dt::Select(d, KeywordSets::kFirstList, 2));
    ASSERT_TRUE(dt::Click(d, IDCANCEL));
  });
  EXPECT_EQ(indexes, before);
}

}  // namespace
