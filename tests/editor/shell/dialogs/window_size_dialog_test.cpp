/*
 * These tests drive the window size and position dialog through its shown hook. Each test fills a
 * Values record, passes pointers into it to DoModal, acts on the open dialog and checks what comes
 * back. Values mirrors the four out-parameters, with the RECT's fields holding y, x, width and
 * height instead of corners. Run checks the template of every dialog it sees, runs the test's
 * actions, and cancels the dialog if they left it open. That way a failed ASSERT inside the hook
 * cannot leave DoModal waiting.
 */
#include "editor/shell/dialogs/window_size_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;
using SizeDialog = CWindowSizeDialog;

// What the window page hands over and gets back.
struct Values {
  int size = 0;
  int pos = 0;
  int state = 0;
  RECT rect{};  // top y, left x, right width, bottom height
  // RECT has no operator==, so the fields are compared one by one. The Cancel test uses this to
  // show that nothing was written back.
  bool operator==(const Values& o) const {
    return size == o.size && pos == o.pos && state == o.state && rect.top == o.rect.top && rect.left == o.rect.left &&
           rect.right == o.rect.right && rect.bottom == o.rect.bottom;
  }
};

class WindowSizeDialogTest : public testing::Test {
 protected:
  void TearDown() override { dt::SetShownHook(nullptr); }
  // Runs the dialog on the values with the user's actions; whatever is left open is cancelled.
  int Run(Values& v, const std::function<void(HWND)>& act) {
    dt::SetShownHook([&](HWND d) {
      EXPECT_EQ(dt::TemplateOf(d), "5117");
      act(d);
      // A failed ASSERT inside act only returns from act, so this cancel ends the modal loop. The
      // IsWindow and query checks skip it when act has already closed the dialog.
      if (IsWindow(d) && dt::Query(d, IDCANCEL)) dt::Click(d, IDCANCEL);
    });
    CWindowSizeDialog dialog;
    // The Cancel test also expects 1 here, so this return value does not tell OK from Cancel. Only
    // the written-back values do.
    const int result = dialog.DoModal(nullptr, nullptr, &v.size, &v.pos, &v.state, &v.rect);
    // The hook captures act by reference, so it is cleared before act goes out of scope.
    dt::SetShownHook(nullptr);
    return result;
  }
  static dt::ControlState State(HWND d, int id) { return dt::Query(d, id).value(); }
  static bool Enabled(HWND d, int id) { return State(d, id).enabled; }
};

// Size mode 1 and position 0 check the keep and default radios, which disable every number and
// spin. Choosing the given size enables only the size group and the show state. The position group
// follows its own radio.
TEST_F(WindowSizeDialogTest, GivenModesEnableTheirNumbersAtOnce) {
  Values v;
  v.size = 1;
  v.pos = 0;
  Run(v, [](HWND d) {
    EXPECT_EQ(State(d, SizeDialog::kSizeKeep).check, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(State(d, SizeDialog::kPosDefault).check, static_cast<UINT>(BST_CHECKED));
    for (const int id : {SizeDialog::kWidth, SizeDialog::kWidthSpin, SizeDialog::kHeight, SizeDialog::kHeightSpin, SizeDialog::kShowState, SizeDialog::kX, SizeDialog::kXSpin, SizeDialog::kY, SizeDialog::kYSpin}) {
      EXPECT_FALSE(Enabled(d, id)) << id;
    }
    ASSERT_TRUE(dt::Click(d, SizeDialog::kSizeGiven));
    for (const int id : {SizeDialog::kWidth, SizeDialog::kWidthSpin, SizeDialog::kHeight, SizeDialog::kHeightSpin, SizeDialog::kShowState}) EXPECT_TRUE(Enabled(d, id)) << id;
    EXPECT_FALSE(Enabled(d, SizeDialog::kX));
    ASSERT_TRUE(dt::Click(d, SizeDialog::kPosGiven));
    for (const int id : {SizeDialog::kX, SizeDialog::kXSpin, SizeDialog::kY, SizeDialog::kYSpin}) EXPECT_TRUE(Enabled(d, id)) << id;
    ASSERT_TRUE(dt::Click(d, SizeDialog::kSizeDefault));
    EXPECT_FALSE(Enabled(d, SizeDialog::kWidth));
  });
}

// Both 7 and -1 lie outside their group's three modes, and each falls back to the group's first
// radio.
TEST_F(WindowSizeDialogTest, AModeOutsideTheThreeShowsAsTheFirst) {
  Values v;
  v.size = 7;
  v.pos = -1;
  Run(v, [](HWND d) {
    EXPECT_EQ(State(d, SizeDialog::kSizeDefault).check, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(State(d, SizeDialog::kPosDefault).check, static_cast<UINT>(BST_CHECKED));
  });
}

// State 2 shows the middle entry's text. Selecting the third entry, index 2, and pressing OK
// stores 1, so stored values and list positions differ.
TEST_F(WindowSizeDialogTest, TheShowStatesListInTheirOrderAndMinimisedStoresOne) {
  Values v;
  v.size = 2;
  v.state = 2;
  EXPECT_EQ(Run(v, [](HWND d) {
              const dt::ControlState list = State(d, SizeDialog::kShowState);
              EXPECT_EQ(list.items, (std::vector<std::string>{"普通"_sj, "最大化"_sj, "(最小化)"_sj}));
              EXPECT_EQ(list.text, "最大化"_sj);
              ASSERT_TRUE(dt::Select(d, SizeDialog::kShowState, 2));
              ASSERT_TRUE(dt::Click(d, IDOK));
            }),
            1);
  EXPECT_EQ(v.state, 1);
}

// x lives in left and y in top. The spins stop at 30000 and -30000 for positions and at 0 for
// sizes, and a spin steps from whatever the edit currently shows.
TEST_F(WindowSizeDialogTest, NegativeNumbersShowReadBackAndStopAtTheEnds) {
  Values v;
  v.size = 2;
  v.pos = 2;
  v.rect.left = -200;  // x
  v.rect.top = 30000;  // y
  v.rect.right = 640;
  v.rect.bottom = 480;
  Run(v, [](HWND d) {
    EXPECT_EQ(State(d, SizeDialog::kX).text, "-200");
    EXPECT_EQ(State(d, SizeDialog::kY).text, "30000");
    ASSERT_TRUE(dt::Spin(d, SizeDialog::kYSpin, true));
    EXPECT_EQ(State(d, SizeDialog::kY).text, "30000") << "the upper end";
    ASSERT_TRUE(dt::Spin(d, SizeDialog::kXSpin, false));
    EXPECT_EQ(State(d, SizeDialog::kX).text, "-201");
    // Text set straight into the edit, bypassing the spin, is where the next spin press starts
    // from.
    SetDlgItemText(d, SizeDialog::kX, "-30000");
    ASSERT_TRUE(dt::Spin(d, SizeDialog::kXSpin, false));
    EXPECT_EQ(State(d, SizeDialog::kX).text, "-30000") << "the lower end";
    SetDlgItemText(d, SizeDialog::kWidth, "0");
    ASSERT_TRUE(dt::Spin(d, SizeDialog::kWidthSpin, false));
    EXPECT_EQ(State(d, SizeDialog::kWidth).text, "0") << "a size never goes below 0";
    // x is set back to -200 before OK, so the read-back check also covers a negative number
    // passing through the text.
    SetDlgItemText(d, SizeDialog::kX, "-200");
    ASSERT_TRUE(dt::Click(d, IDOK));
  });
  EXPECT_EQ(v.rect.left, -200);
  EXPECT_EQ(v.rect.top, 30000);
  // The width spun down from 0 stays 0 and is stored that way, while the untouched height keeps
  // 480.
  EXPECT_EQ(v.rect.right, 0);
  EXPECT_EQ(v.rect.bottom, 480);
}

// Each number field holds text that is read as a number: an empty field, a letter, a lone sign,
// and a number with blanks around it.
TEST_F(WindowSizeDialogTest, TextThatIsNoNumberReadsAsZero) {
  Values v;
  v.size = 2;
  v.pos = 2;
  v.rect = RECT{10, 20, 640, 480};  // x 10, y 20
  Run(v, [](HWND d) {
    SetDlgItemText(d, SizeDialog::kWidth, "");
    ASSERT_TRUE(dt::Type(d, SizeDialog::kHeight, "x"));
    SetDlgItemText(d, SizeDialog::kX, "-");
    SetDlgItemText(d, SizeDialog::kY, " 7 ");
    ASSERT_TRUE(dt::Click(d, IDOK));
  });
  EXPECT_EQ(v.rect.right, 0) << "an empty width";
  EXPECT_EQ(v.rect.bottom, 0) << "a height with a letter in it";
  EXPECT_EQ(v.rect.left, 0) << "a sign alone";
  EXPECT_EQ(v.rect.top, 7) << "blanks around a number";
}

// Every control the dialog writes back is changed first; Cancel must then leave all of v as it
// was.
TEST_F(WindowSizeDialogTest, CancelAfterChangesLeavesTheCallersValues) {
  Values v;
  v.size = 1;
  v.pos = 1;
  v.state = 0;
  v.rect = RECT{1, 2, 3, 4};
  const Values before = v;
  EXPECT_EQ(Run(v, [](HWND d) {
              ASSERT_TRUE(dt::Click(d, SizeDialog::kSizeGiven));
              ASSERT_TRUE(dt::Click(d, SizeDialog::kPosDefault));
              ASSERT_TRUE(dt::Select(d, SizeDialog::kShowState, 1));
              ASSERT_TRUE(dt::Click(d, IDCANCEL));
            }),
            1);
  EXPECT_TRUE(v == before);
}

}  // namespace
