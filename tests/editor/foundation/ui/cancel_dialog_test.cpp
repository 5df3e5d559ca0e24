/*
 * Tests the modeless cancel dialog that long jobs show. It checks each template's controls and
 * icons, and that Enter, Esc, the Cancel button and the close button set m_bCanceled while the
 * dialog stays up. It also checks that a job pumping between units stops after a cancel or a quit,
 * that the owner is disabled only while the dialog is shown, and that the job UI shows the replace
 * progress and pumps messages. The owner window replays queued lambdas on WM_USER, so Later can
 * schedule a user action that runs inside the job's own pump rather than before the job starts.
 * SetUp drains leftover messages before resetting the queue and making a fresh owner, and TearDown
 * destroys that owner.
 */
#include "editor/foundation/ui/cancel_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/foundation/text/job_progress.h"
#include "editor/foundation/ui/job_ui.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/dialog/dialog_test.h"
#include "platform/window/simulated_input.h"
#include "platform/desktop/win_help.h"
#include "tests/pump_messages.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;

// A window of the program: the owner of the job, and a way to queue what a person does while the
// job runs (the queued action runs when the job's pump dispatches it).
std::vector<std::function<void()>> queued;
int ownerCommands = 0;

// WM_USER's wParam is the index Later gave the action in queued. The action is moved into a local
// before it runs because it may call Later itself. The push_back that follows can reallocate
// queued, which would pull the element out from under a call made in place.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    auto action = std::move(queued[wParam]);
    action();
    return 0;
  }
  if (message == WM_COMMAND) ++ownerCommands;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeOwner() {
  // The class is registered on the first call only; every later call and test reuses it and just
  // re-checks the stored result.
  static const bool registered = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "CancelDialogOwner";
    return RegisterClassEx(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowEx(0, "CancelDialogOwner", "owner", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                        nullptr, nullptr, nullptr);
}

// The index is the action's slot after the push, so the first action queued in a test gets 0.
// Slots stay valid because queued only grows until SetUp clears it.
void Later(HWND owner, std::function<void()> action) {
  queued.push_back(std::move(action));
  PostMessage(owner, WM_USER, queued.size() - 1, 0);
}

class CancelDialogTest : public testing::Test {
 protected:
  // Pumping before the clear lets any WM_USER still posted from the previous test run against its
  // own actions, instead of indexing into the emptied vector.
  void SetUp() override {
    Pump();
    queued.clear();
    ownerCommands = 0;
    owner = MakeOwner();
    Pump();
  }
  // The owner is destroyed only if it still exists, then the pump flushes the destruction
  // messages.
  void TearDown() override {
    if (IsWindow(owner)) DestroyWindow(owner);
    Pump();
  }
  HWND owner = nullptr;
};

// A job of many units that pumps between them as every user of the dialog does; returns the units done.
int RunJob(CCancelDialog& dialog, int units, const std::function<void(int)>& atUnit) {
  // Each unit calls atUnit and then pumps once. The result is the index of the unit whose pump
  // returned false or after which m_bCanceled was found set, or units if neither happened.
  for (int done = 0; done < units; ++done) {
    if (atUnit) atUnit(done);
    // The flag is read after the pump, so a cancel delivered during unit N's pump makes RunJob
    // return N.
    if (!PumpPendingMessages(dialog.GetHwnd()) || dialog.m_bCanceled) return done;
  }
  return units;
}

TEST_F(CancelDialogTest, EachTemplateHasItsCallersControlsAndCancel) {
  struct Case {
    int templateId;
    std::vector<std::pair<int, ControlKind>> controls;
  };
  // Each case names a template and the controls its caller expects to find there, with their
  // kinds; every template must also have IDCANCEL as a push button.
  const std::vector<Case> cases{
      {134, {{1123, ControlKind::kStaticText}, {1124, ControlKind::kStaticText}, {1310, ControlKind::kStaticText}, {1477, ControlKind::kCheckBox}}},
      {160, {{1195, ControlKind::kProgressBar}, {1197, ControlKind::kStaticText}}},
      {191, {{1330, ControlKind::kStaticText}}},
      {192, {{1331, ControlKind::kStaticText}, {1332, ControlKind::kStaticText}}},
      {5113, {{1311, ControlKind::kProgressBar}}},
  };
  for (const Case& c : cases) {
    // The template id appears in any failure, and each iteration's dialog is destroyed by its
    // destructor before the next is made.
    SCOPED_TRACE(c.templateId);
    CCancelDialog dialog;
    HWND hwnd = dialog.DoModeless(nullptr, owner, c.templateId);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_FALSE(GetWindowText(hwnd).empty());
    auto cancel = dt::Query(hwnd, IDCANCEL);
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->kind, ControlKind::kPushButton);
    // Where Cancel is the only answer, Return gives it wherever the focus is.
    EXPECT_EQ(cancel->isDefault, c.templateId == 191);
    for (const auto& [id, kind] : c.controls) {
      auto state = dt::Query(hwnd, id);
      ASSERT_TRUE(state) << id;
      EXPECT_EQ(state->kind, kind) << id;
    }
    // Both icons are the system's information icon.
    HICON information = LoadIcon(nullptr, IDI_INFORMATION);
    EXPECT_EQ(SendMessage(hwnd, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(information));
    EXPECT_EQ(SendMessage(hwnd, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(information));
  }
}

TEST_F(CancelDialogTest, EnterOnCancelOrInTheRunningDialogCancelsOtherwiseNothing) {
  struct Case {
    const char* name;
    int templateId;
    int focus;
    int canceled;
  } cases[] = {
      {"running: Enter on Cancel", 191, IDCANCEL, 1},
      {"grep: Enter on Cancel", 134, IDCANCEL, 1},
      {"grep: Enter on the check box is no answer", 134, 1477, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCancelDialog dialog;
    HWND hwnd = dialog.DoModeless(nullptr, owner, c.templateId);
    // The assertion makes sure Enter is pressed from the intended control; otherwise a focus left
    // on Cancel could fake the expected result.
    SetFocus(GetDlgItem(hwnd, c.focus));
    ASSERT_EQ(dt::FocusedControl(hwnd), c.focus);
    EXPECT_TRUE(dt::PressKey(hwnd, dt::Key::kEnter));
    // Only Enter on Cancel sets the flag; Enter with the check box of template 134 focused leaves
    // it 0, and in every case the dialog stays visible.
    EXPECT_EQ(dialog.m_bCanceled, c.canceled);
    EXPECT_TRUE(IsWindowVisible(hwnd));
  }
}

TEST_F(CancelDialogTest, EscCancelsLikeTheButtonAndTheDialogStays) {
  CCancelDialog dialog;
  HWND hwnd = dialog.DoModeless(nullptr, owner, 191);
  EXPECT_EQ(dialog.m_bCanceled, 0);
  dt::PressKey(hwnd, dt::Key::kEscape);
  EXPECT_EQ(dialog.m_bCanceled, 1);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  // The flag is reset so the click is seen to set it on its own, apart from the Esc before it.
  dialog.m_bCanceled = 0;
  dt::Click(hwnd, IDCANCEL);
  EXPECT_EQ(dialog.m_bCanceled, 1);
  // The window's close button neither destroys nor hides the dialog.
  dt::CloseButton(hwnd);
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(CancelDialogTest, AJobStopsAtTheNextUnitAfterCancelIsPressed) {
  CCancelDialog dialog;
  HWND hwnd = dialog.DoModeless(nullptr, owner, 160);
  // The bar runs 0 to 100, one position per unit, set before that unit's pump.
  SendDlgItemMessage(hwnd, 1195, PBM_SETRANGE32, 0, 100);
  const int done = RunJob(dialog, 100, [&](int unit) {
    SendDlgItemMessage(hwnd, 1195, PBM_SETPOS, static_cast<WPARAM>(unit), 0);
    // The click is posted during unit 40 and dispatched in that unit's pump, so the job returns 40
    // and the bar stays at 40.
    if (unit == 40) Later(owner, [hwnd] { EXPECT_TRUE(dt::Click(hwnd, IDCANCEL)); });
  });
  EXPECT_EQ(done, 40);
  EXPECT_EQ(dt::Query(hwnd, 1195)->progressPos, 40);
}

TEST_F(CancelDialogTest, AQuitStopsTheJobAndStillEndsTheOuterLoop) {
  CCancelDialog dialog;
  dialog.DoModeless(nullptr, owner, 134);
  const int done = RunJob(dialog, 100, [&](int unit) {
    if (unit == 7) Later(owner, [] { PostQuitMessage(3); });
  });
  EXPECT_EQ(done, 7);  // the action runs in unit 7's pump; the quit ends unit 8's
  // A quit stops the job without counting as a cancel.
  EXPECT_EQ(dialog.m_bCanceled, 0);
  // The quit is still there for the outer loop.
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(CancelDialogTest, TheOwnerTakesNoInputWhileTheDialogIsShown) {
  HWND hwnd = nullptr;
  {
    CCancelDialog dialog;
    hwnd = dialog.DoModeless(nullptr, owner, 191);
    // Showing the dialog disables the owner that was enabled until then.
    EXPECT_FALSE(IsWindowEnabled(owner));
    // The owner's close button does nothing during the job.
    SimulateCloseButton(owner);
    RunJob(dialog, 3, nullptr);
    EXPECT_TRUE(IsWindow(owner));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
  }
  // Leaving the scope destroys the dialog, and the owner is enabled again.
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(IsWindowEnabled(owner));

  // An owner that was already disabled stays so.
  EnableWindow(owner, 0);
  {
    CCancelDialog dialog;
    dialog.DoModeless(nullptr, owner, 191);
  }
  // The dialog re-enables its owner only if the owner was enabled when it was shown.
  EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(CancelDialogTest, ContextHelpOffersNothing) {
  std::vector<WinHelpRequest> requests;
  WinHelpHook previous = SetWinHelpHook([&](const WinHelpRequest& r) {
    requests.push_back(r);
    return 1;
  });
  CCancelDialog dialog;
  HWND hwnd = dialog.DoModeless(nullptr, owner, 134);
  SetFocus(GetDlgItem(hwnd, 1477));
  dt::PressKey(hwnd, dt::Key::kF1);
  // The hook is restored before the assertions, because a failing ASSERT returns and would leave
  // it installed for later tests.
  SetWinHelpHook(previous);
  ASSERT_EQ(requests.size(), 1u);
  // Exactly one help request arrives, and it carries an empty control-to-help table.
  EXPECT_TRUE(requests[0].helpIds.empty());
}

TEST_F(CancelDialogTest, TheJobUiShowsTheReplaceProgressAndPumpsKeepingAQuit) {
  InstallJobUi();
  HWND shown = nullptr;
  {
    std::unique_ptr<CJobProgressBar> bar = OpenReplaceProgress();
    ASSERT_NE(bar, nullptr);
    for (HWND d : dt::OpenDialogs()) {
      // The replace progress is found among the open dialogs by its template name.
      if (dt::TemplateOf(d) == "5113") shown = d;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(IsWindowVisible(shown));
    bar->SetRange(0, 100);
    bar->SetPos(64);
    auto state = dt::Query(shown, 1311);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->progressMax, 100);
    EXPECT_EQ(state->progressPos, 64);
    // No window is disabled: the replace has no owner to keep from the user.
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  EXPECT_FALSE(IsWindow(shown));

  // The document's jobs leave the user's input for after them: a key typed during a load would
  // edit the half-read text.
  int ran = 0;
  // The key is posted before the action, so it comes first in the queue. PumpJobMessages still
  // runs the action and leaves the key waiting.
  PostMessage(owner, WM_KEYDOWN, 'A', 0);
  Later(owner, [&] { ++ran; });
  EXPECT_TRUE(PumpJobMessages());
  EXPECT_EQ(ran, 1);
  MSG waiting;
  ASSERT_TRUE(PeekMessage(&waiting, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(waiting.message, static_cast<UINT>(WM_KEYDOWN));
  PostQuitMessage(9);
  // On a quit the pump returns false and leaves WM_QUIT, with its exit code 9, in the queue.
  EXPECT_FALSE(PumpJobMessages());
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 9u);
  // Resetting the job UI keeps the installed one from reaching later tests.
  SetJobUi(JobUi{});
}

}  // namespace
