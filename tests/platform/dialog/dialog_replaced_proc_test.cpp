// A dialog control's procedure replaced by the program: what reaches the replacement (messages sent
// to the control, a list box's real clicks, WM_DESTROY) and what the list still does only when the
// replacement passes a click on to the list's own procedure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/simulated_input.h"
#include "platform/window/window.h"
#include "platform/window/window_prop.h"
#include "shown_dialog_fixture.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

// Id under which SetUpTestSuite registers Template and which the constructor hands to
// ShownDialogTest to open.
constexpr int kDialogReplacedProcTemplate = 9210;
// Id of the list box, used by Template, by Proc when filling and filtering, and by SetUp's
// GetDlgItem.
constexpr int kDialogReplacedProcList = 301;

// One message as Replacement received it; seen keeps them in order of arrival, so tests check both
// what came and the sequence.
struct ReplacementSaw {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Global because Replacement is a plain window procedure with no per-window state; SetUp empties
// it before each test.
std::vector<ReplacementSaw> seen;  // by the replacement
std::vector<WPARAM> dialogReplacedProcNotices;      // WM_COMMAND of the list to the dialog
// Set by Replace from the value SetWindowLongPtr hands back; Replacement forwards every message it
// does not swallow through it.
WNDPROC ownProc = nullptr;        // the list's own procedure, as the replacement found it
bool passOn = true;               // whether the replacement passes clicks on
int propertyAtDestroy = -1;       // whether the list still had its property when it heard WM_DESTROY
// WM_DESTROY messages Replacement heard; the destroy tests expect exactly one whether the list
// goes alone or with its dialog.
int destroyCount = 0;

// Logs every message first, so swallowed ones still appear in seen; on WM_DESTROY it checks for
// the "tag" property and takes it off, proving the handle still works then; button messages stop
// here when passOn is false and everything else goes to ownProc.
LRESULT Replacement(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back({message, wParam, lParam});
  if (message == WM_DESTROY) {
    ++destroyCount;
    propertyAtDestroy = GetProp(hwnd, "tag") != nullptr ? 1 : 0;
    RemoveProp(hwnd, "tag");
  }
  // WM_LBUTTONDOWN through WM_RBUTTONDBLCLK spans the six left and right button down, up and
  // double-click messages; middle-button messages fall outside and are always passed on.
  const bool click = message >= WM_LBUTTONDOWN && message <= WM_RBUTTONDBLCLK;
  // Returning 0 here keeps the click from the list's own procedure, so the list neither selects
  // nor notifies.
  if (click && !passOn) return 0;
  return CallWindowProc(ownProc, hwnd, message, wParam, lParam);
}

// Adds rows 0 to 3 when the dialog starts, which Row and the selection checks rely on; LOWORD of a
// WM_COMMAND is the control id and HIWORD its notification code, and only the list's codes are
// kept.
INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    for (const char* text : {"zero", "one", "two", "three"}) {
      SendDlgItemMessage(dialog, kDialogReplacedProcList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    return 1;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kDialogReplacedProcList) dialogReplacedProcNotices.push_back(HIWORD(wParam));
  return 0;
}

void Template(DialogBuilder& b) {
  b.Caption("replaced");
  b.ListBox(kDialogReplacedProcList).Lines(6).Width(20);
  b.PushButton(IDCANCEL, "Cancel");
}

class ReplacedProcTest : public ShownDialogTest {
 protected:
  ReplacedProcTest() : ShownDialogTest(kDialogReplacedProcTemplate, Proc) {}
  static void SetUpTestSuite() { RegisterDialogTemplate(kDialogReplacedProcTemplate, Template); }
  // The globals outlive each test, so they are reset before ShownDialogTest::SetUp creates the
  // dialog and runs Proc.
  void SetUp() override {
    seen.clear();
    dialogReplacedProcNotices.clear();
    passOn = true;
    propertyAtDestroy = -1;
    destroyCount = 0;
    ShownDialogTest::SetUp();
    // Read after the base SetUp, which is what creates dialog.
    list = GetDlgItem(dialog, kDialogReplacedProcList);
    ASSERT_NE(list, nullptr);
  }
  // Tests that never call this talk straight to the list's own procedure; a null previous
  // procedure would leave Replacement nothing to forward to.
  void Replace() {
    ownProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Replacement)));
    ASSERT_NE(ownProc, nullptr);
  }
  // The row's rectangle in the list's client coordinates; if the list refuses, the zeroed RECT
  // comes back, which a caller catches by checking bottom > top.
  RECT Row(int index) {
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // Uses the same button range as Replacement, so it picks out exactly the messages that passOn
  // governs.
  std::vector<ReplacementSaw> Clicks() {
    std::vector<ReplacementSaw> out;
    for (const ReplacementSaw& s : seen) {
      if (s.message >= WM_LBUTTONDOWN && s.message <= WM_RBUTTONDBLCLK) out.push_back(s);
    }
    return out;
  }
  int Selection() { return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)); }
  HWND list = nullptr;
};

// Calling the own procedure directly first shows GetWindowLongPtr yields something callable; after
// Replace, one sent message reaches Replacement exactly once and still gets the list's answer of
// 4.
TEST_F(ReplacedProcTest, TheReplacementHearsWhatIsSentAndTheOwnProcedureStillServesIt) {
  const LONG_PTR own = GetWindowLongPtr(list, GWLP_WNDPROC);
  ASSERT_NE(own, 0) << "the control's own procedure can be called";
  EXPECT_EQ(CallWindowProc(reinterpret_cast<WNDPROC>(own), list, LB_GETCOUNT, 0, 0), 4);
  Replace();
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(ownProc), own);
  EXPECT_EQ(GetWindowLongPtr(list, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Replacement));
  EXPECT_EQ(SendDlgItemMessage(dialog, kDialogReplacedProcList, LB_GETCOUNT, 0, 0), 4) << "passed on to the list";
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, LB_GETCOUNT);

  // Putting the old procedure back takes Replacement out of the path, so seen stays empty.
  SetWindowLongPtr(list, GWLP_WNDPROC, own);
  seen.clear();
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_TRUE(seen.empty()) << "the own procedure back in place";
}

// Shift goes only with the first press, so wParam is MK_LBUTTON | MK_SHIFT there, 0 on the release
// with no button held, and MK_RBUTTON on the right press.
TEST_F(ReplacedProcTest, RealClicksReachTheReplacementWithTheirPointAndButtons) {
  Replace();
  const RECT r = Row(2);
  ASSERT_GT(r.bottom, r.top);
  // x = 7 lies just inside the left edge and y is the middle of row 2, so both presses land on
  // that row.
  const int x = 7, y = (r.top + r.bottom) / 2;
  SimulateMouseButton(list, MouseButton::Left, true, x, y, kSimShift);
  SimulateMouseButton(list, MouseButton::Left, false, x, y);
  SimulateMouseButton(list, MouseButton::Right, true, x + 1, y);
  SimulateMouseButton(list, MouseButton::Right, false, x + 1, y);
  // Simulated input arrives as queued messages, so nothing is seen until Pump delivers it.
  Pump();
  const std::vector<ReplacementSaw> clicks = Clicks();
  ASSERT_EQ(clicks.size(), 4u);
  EXPECT_EQ(clicks[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(clicks[0].wParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(clicks[0].lParam, MAKELPARAM(x, y)) << "in the list's client coordinates";
  EXPECT_EQ(clicks[1].message, WM_LBUTTONUP);
  EXPECT_EQ(clicks[1].wParam, 0u) << "the button is up";
  EXPECT_EQ(clicks[2].message, WM_RBUTTONDOWN);
  EXPECT_EQ(clicks[2].wParam, MK_RBUTTON);
  EXPECT_EQ(clicks[2].lParam, MAKELPARAM(x + 1, y));
  EXPECT_EQ(clicks[3].message, WM_RBUTTONUP);
  EXPECT_EQ(Selection(), 2) << "passed on, the list selected the row";
  EXPECT_EQ(dialogReplacedProcNotices.front(), LBN_SELCHANGE);
}

TEST_F(ReplacedProcTest, AClickKeptFromTheOwnProcedureLeavesTheListAlone) {
  // Row 0 is selected first so a swallowed click on row 3 shows as the selection staying at 0.
  SendMessage(list, LB_SETCURSEL, 0, 0);
  Replace();
  passOn = false;
  const RECT r = Row(3);
  SimulateMouseButton(list, MouseButton::Left, true, 5, (r.top + r.bottom) / 2);
  SimulateMouseButton(list, MouseButton::Left, false, 5, (r.top + r.bottom) / 2);
  Pump();
  EXPECT_EQ(Clicks().size(), 2u);
  EXPECT_EQ(Selection(), 0);
  EXPECT_TRUE(dialogReplacedProcNotices.empty());

  // Clicks pass on again: a click on row 1, then the double-click helper, which the expected list
  // shows as a further down, up and double-click, then a last release.
  passOn = true;
  const RECT d = Row(1);
  SimulateMouseButton(list, MouseButton::Left, true, 5, (d.top + d.bottom) / 2);
  SimulateMouseButton(list, MouseButton::Left, false, 5, (d.top + d.bottom) / 2);
  SimulateMouseDoubleClick(list, MouseButton::Left, 5, (d.top + d.bottom) / 2);
  SimulateMouseButton(list, MouseButton::Left, false, 5, (d.top + d.bottom) / 2);
  Pump();
  std::vector<UINT> messages;
  for (const ReplacementSaw& s : Clicks()) messages.push_back(s.message);
  EXPECT_EQ(messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                         WM_LBUTTONUP}));
  EXPECT_EQ(Selection(), 1);
  // One LBN_SELCHANGE only, since the double click lands on the row already selected; it adds
  // LBN_DBLCLK.
  EXPECT_EQ(dialogReplacedProcNotices, (std::vector<WPARAM>{LBN_SELCHANGE, LBN_DBLCLK}));
}

// A WM_LBUTTONDOWN sent by the program goes through Replacement to the list's own procedure, yet
// the list keeps the selection at -1 and sends nothing.
TEST_F(ReplacedProcTest, AMadeUpClickDoesNothingInTheList) {
  Replace();
  const RECT r = Row(2);
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, (r.top + r.bottom) / 2));
  EXPECT_EQ(Selection(), -1);
  EXPECT_TRUE(dialogReplacedProcNotices.empty());
}

TEST_F(ReplacedProcTest, WithoutAReplacementTheListTakesClicksAsBefore) {
  const RECT r = Row(3);
  SimulateMouseButton(list, MouseButton::Left, true, 5, (r.top + r.bottom) / 2);
  SimulateMouseButton(list, MouseButton::Left, false, 5, (r.top + r.bottom) / 2);
  Pump();
  EXPECT_EQ(Selection(), 3);
  EXPECT_EQ(dialogReplacedProcNotices, std::vector<WPARAM>{LBN_SELCHANGE});
}

// name becomes the test's suffix through the generator given to INSTANTIATE_TEST_SUITE_P.
struct DestroyCase {
  const char* name;
  bool wholeDialog;
};

class ReplacedProcDestroy : public ReplacedProcTest, public testing::WithParamInterface<DestroyCase> {};

// The property is set after Replace; whether the whole dialog or only the list is destroyed,
// Replacement hears WM_DESTROY once, still finds the property and removes it before the handle
// stops being a window.
TEST_P(ReplacedProcDestroy, TheReplacementHearsWmDestroyWhileTheHandleWorks) {
  Replace();
  int data = 0;
  ASSERT_TRUE(SetProp(list, "tag", &data));
  DestroyWindow(GetParam().wholeDialog ? dialog : list);
  EXPECT_EQ(destroyCount, 1);
  EXPECT_EQ(propertyAtDestroy, 1) << "the property was still there to take off";
  EXPECT_FALSE(IsWindow(list));
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplacedProcDestroy,
                         testing::Values(DestroyCase{"TheDialog", true}, DestroyCase{"TheControl", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
