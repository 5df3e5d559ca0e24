/*
 * Checks an up-down control paired with the edit beside it. Once a range is set with
 * UDM_SETRANGE32, the arrows step the edit's signed number and stop at either end. SpinProc logs
 * each notification's code, position and delta, and counts EN_CHANGE from the edit in edits, so a
 * test can tell whether an arrow rewrote the edit. A parameterized table covers single steps; the
 * other tests cover reading and writing the position and arrows without a range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/window.h"
#include "shown_dialog_fixture.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

constexpr int kDialogUpDownTemplate = 9104;
constexpr int kDialogUpDownNumber = 500;
constexpr int kDialogUpDownSpin = 501;

// The edit starts empty and is 10 wide, the arrows sit beside it in one row, and Cancel is below.
void SpinTemplate(DialogBuilder& b) {
  b.Caption("numbers");
  b.Row([&] {
    b.Edit(kDialogUpDownNumber).Width(10);
    b.UpDown(kDialogUpDownSpin);
  });
  b.PushButton(IDCANCEL, "Cancel");
}

struct DialogUpDownNotice {
  UINT code;
  int pos;
  int delta;
};
std::vector<DialogUpDownNotice> upDownNotices;
int edits = 0;

INT_PTR SpinProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    // Every WM_NOTIFY is read as an NMUPDOWN.
    const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
    upDownNotices.push_back({nm->hdr.code, nm->iPos, nm->iDelta});
  }
  // Only changes from the number edit are counted, so a test can see whether an arrow rewrote it.
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == kDialogUpDownNumber) ++edits;
  return message == WM_INITDIALOG ? 1 : 0;
}

class UpDownTest : public ShownDialogTest {
 protected:
  UpDownTest() : ShownDialogTest(kDialogUpDownTemplate, SpinProc) {}
  static void SetUpTestSuite() { RegisterDialogTemplate(kDialogUpDownTemplate, SpinTemplate); }
  void SetUp() override {
    upDownNotices.clear();
    ShownDialogTest::SetUp();
  }
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return SendDlgItemMessage(dialog, kDialogUpDownSpin, message, wParam, lParam); }
  std::string Number() { return dt::Query(dialog, kDialogUpDownNumber)->text; }
  void SetRange(int lower, int upper) {
    // The lower end goes in wParam and the upper end in lParam. Casting through intptr_t keeps a
    // negative lower end signed, so -30000 reads back as -30000.
    Send(UDM_SETRANGE32, static_cast<WPARAM>(static_cast<intptr_t>(lower)), static_cast<LPARAM>(upper));
  }
};

// start is the edit's text before the arrow, after is its text expected afterwards, and delta is
// the delta the notification should carry.
struct StepCase {
  const char* name;
  int lower;
  int upper;
  std::string start;
  bool up;
  std::string after;
  int delta;
};

class UpDownSteps : public UpDownTest, public testing::WithParamInterface<StepCase> {};

TEST_P(UpDownSteps, AnArrowStepsTheBuddysSignedNumberWithinTheRange) {
  const StepCase& c = GetParam();
  SetRange(c.lower, c.upper);
  SetDlgItemText(dialog, kDialogUpDownNumber, c.start.c_str());
  upDownNotices.clear();
  ASSERT_TRUE(dt::Spin(dialog, kDialogUpDownSpin, c.up));
  EXPECT_EQ(Number(), c.after);
  ASSERT_EQ(upDownNotices.size(), 1u);
  EXPECT_EQ(upDownNotices[0].code, UDN_DELTAPOS);
  EXPECT_EQ(upDownNotices[0].delta, c.delta);
}

// With an ordinary range, up gives +1. A reversed range (10 to 0) flips this: up takes 5 to 4 with
// delta -1. "-5" below the range 0..30000 is brought to 0. " 7 " is read as 7 and becomes 8. The
// last argument uses each case's name as its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, UpDownSteps,
    testing::Values(StepCase{"NegativeUp", -30000, 30000, "-200", true, "-199", 1},
                    StepCase{"NegativeDown", -30000, 30000, "-200", false, "-201", -1},
                    StepCase{"StopsAtTheUpperEnd", -30000, 30000, "30000", true, "30000", 1},
                    StepCase{"StopsAtTheLowerEnd", -30000, 30000, "-30000", false, "-30000", -1},
                    StepCase{"OutsideIsBroughtIn", 0, 30000, "-5", false, "0", -1},
                    StepCase{"BlanksAroundANumber", 0, 30000, " 7 ", true, "8", 1},
                    StepCase{"AReversedRangeCountsDown", 10, 0, "5", true, "4", -1}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(UpDownTest, ThePositionIsReadWrittenAndKeptWhenTheBuddyHoldsNoNumber) {
  SetRange(-30000, 30000);
  int lower = 0;
  int upper = 0;
  Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, -30000);
  EXPECT_EQ(upper, 30000);

  // UDM_SETPOS32 returns the previous position, 0 here, and writes "-200" into the edit.
  EXPECT_EQ(Send(UDM_SETPOS32, 0, -200), 0) << "the old position";
  EXPECT_EQ(Number(), "-200");
  BOOL error = 1;
  EXPECT_EQ(Send(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), -200);
  EXPECT_EQ(error, 0);
  // 40000 is over the upper end, so 30000 is written; the return is the previous -200.
  EXPECT_EQ(Send(UDM_SETPOS32, 0, 40000), -200);
  EXPECT_EQ(Number(), "30000") << "kept within the range";

  // With "abc" in the edit, UDM_GETPOS32 returns the last position written (30000) and sets the
  // error flag. A down arrow then steps from 30000 to 29999.
  SetDlgItemText(dialog, kDialogUpDownNumber, "abc");
  EXPECT_EQ(Send(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 30000);
  EXPECT_EQ(error, 1);
  ASSERT_TRUE(dt::Spin(dialog, kDialogUpDownSpin, false));
  EXPECT_EQ(Number(), "29999") << "from the position last written";

  edits = 0;
  // Writing the text itself raises EN_CHANGE, so edits is reset again after it.
  SetDlgItemText(dialog, kDialogUpDownNumber, "30000");
  edits = 0;
  upDownNotices.clear();
  // At the upper end, up changes nothing: the edit is not rewritten, yet one notice still arrives,
  // with position 30000.
  ASSERT_TRUE(dt::Spin(dialog, kDialogUpDownSpin, true));
  EXPECT_EQ(edits, 0) << "at the end the buddy is left alone";
  EXPECT_EQ(upDownNotices.size(), 1u) << "the procedure still hears the arrow";
  EXPECT_EQ(upDownNotices[0].pos, 30000);
}

TEST_F(UpDownTest, WithoutARangeTheArrowsOnlyTell) {
  // Without a range the edit keeps "5", and up reports a delta of -1, the opposite of the ranged
  // cases.
  SetDlgItemText(dialog, kDialogUpDownNumber, "5");
  ASSERT_TRUE(dt::Spin(dialog, kDialogUpDownSpin, true));
  EXPECT_EQ(Number(), "5");
  ASSERT_EQ(upDownNotices.size(), 1u);
  EXPECT_EQ(upDownNotices[0].delta, -1);
}

}  // namespace
