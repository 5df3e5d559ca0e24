// The function-key bar: its buttons' places, their labels under the modifier keys held, their
// enabled states and clicks, and the key records looked up by code whatever their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/window/func_key_wnd.h"
#include "editor/view/pane/edit_window.h"
#include "platform/window/gui_app.h"
#include "platform/dialog/push_button.h"
#include "platform/window/simulated_input.h"
#include "platform/window/window_tree.h"
#include "tests/editor/view/pane/fake_edit_window.h"
#include "tests/platform/recording_window.h"

namespace {

// The values double as indices into a record's command array: slot 0 holds the plain command, slot
// 1 the Shift one and slot 2 the Ctrl one.
constexpr int kShift = 1, kCtrl = 2;

// The command of F(k+1) alone, with Shift and with Ctrl.
int Plain(int k) { return 31000 + k; }
// Each modifier gets its own range, so a label such as "cmd31205" tells both the key (F6) and the
// modifier (Ctrl).
int Shifted(int k) { return 31100 + k; }
int Controlled(int k) { return 31200 + k; }

class FuncKeyWndTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    // Records for a few other keys, then F1-F12, each with its three commands.
    record->nKeyAssignCount = 0;
    // Appends one record at the next free index and bumps the count, so records sit in the order
    // they are added.
    const auto add = [&](int code, const char* name, int plain, int shifted, int controlled) {
      // A record holds eight commands; the slots past Ctrl stay zero.
      const int commands[8] = {plain, shifted, controlled, 0, 0, 0, 0, 0};
      CShareData::SetKeyAssignment(*record, record->nKeyAssignCount++, code, name, commands);
    };
    // A and B come first so that F1 is not record 0, and the bar has to find each key by its code.
    add(0x41, "A", 30001, 0, 0);
    add(0x42, "B", 30002, 0, 0);
    for (int k = 0; k < kFuncKeyCount; ++k) {
      const std::string name = "F" + std::to_string(k + 1);
      add(kFuncKeyFirstCode + k, name.c_str(), Plain(k), Shifted(k), Controlled(k));
    }
    record->Common.nFUNCKEYWND_GroupNum = 4;
    owner.window = platform::CreateWindowEx(0, platform_test::RecordingClass(), "frame", WS_CAPTION | WS_VISIBLE, 0, 0,
                                           640, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner.window, nullptr);
  }
  void TearDown() override {
    // The bar goes first so that its window is destroyed before the frame that parents it.
    bar.reset();
    if (owner.window) platform::DestroyWindow(owner.window);
    // Pumps what the teardown queued, then empties the message log so the next test starts with
    // none recorded.
    platform_test::PumpTranslated();
    platform_test::SeenMessages().clear();
  }

  CFuncKeyWnd& Open(int width = 640) {
    bar = std::make_unique<CFuncKeyWnd>(owner, record.get());
    // The lambda reads the fixture's field on every call, so a test changes the modifiers just by
    // assigning it before a Tick.
    bar->SetModifierSource([this] { return modifiers; });
    EXPECT_NE(bar->CreateBar(nullptr, owner.window, false), nullptr);
    // Gives the bar the full width and the height that OnFrameSize reports for a 200-pixel-high
    // frame.
    bar->Move(0, 0, width, bar->OnFrameSize(0, width, 200));
    return *bar;
  }
  // Delivers the timer message at once instead of waiting for the real timer, so each call is
  // exactly one tick.
  void Tick() { platform::SendMessage(bar->GetHwnd(), WM_TIMER, kFuncKeyTimer, 0); }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (int k = 0; k < kFuncKeyCount; ++k) labels.push_back(bar->Label(k));
    return labels;
  }
  // Builds the labels the test expects: "cmd" followed by the command number of each key.
  static std::vector<std::string> Names(int (*command)(int)) {
    std::vector<std::string> names;
    for (int k = 0; k < kFuncKeyCount; ++k) names.push_back("cmd" + std::to_string(command(k)));
    return names;
  }
  // Searches all records by key code and returns -1 when none matches. It is used after records
  // are edited or reordered.
  int RecordOf(int code) const {
    for (int i = 0; i < record->nKeyAssignCount; ++i)
      if (record->KeyAssigns[i].nKeyCode == code) return i;
    return -1;
  }

  std::unique_ptr<SharedSettings> record = std::make_unique<SharedSettings>();
  FakeEditWindow owner;
  std::unique_ptr<CFuncKeyWnd> bar;
  int modifiers = 0;
};

// Each group costs 12 pixels of width and each button is followed by 1 pixel. For groups of 4 that
// is (600 - 36) / 12 = 47, so neighbours are 48 apart and 60 apart across a gap. One group still
// costs 12 pixels: (600 - 12) / 12 = 49.
TEST_F(FuncKeyWndTest, GroupsAreSeparatedByTwelvePixels) {
  struct Case {
    const char* name;
    int stored;
    int gripWidth;
    int width;                // of each button on a bar of 600
    std::vector<int> gapsAt;  // buttons preceded by a group gap
  };
  const Case cases[] = {
      {"groups of 4", 4, 0, (600 - 36) / 12, {4, 8}},
      {"stored 0 counts as 4", 0, 0, (600 - 36) / 12, {4, 8}},
      {"stored 13 counts as 4", 13, 0, (600 - 36) / 12, {4, 8}},
      {"groups of 5, the last short", 5, 0, (600 - 36) / 12, {5, 10}},
      {"one group", 12, 0, (600 - 12) / 12, {}},
      {"with a size grip", 4, 17, (600 - 36 - 17) / 12, {4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // FuncKeyGroupSize turns a stored 0 or 13 into 4. Groups of 5 give 5, 5 and 2 buttons, still
    // three groups.
    const FuncKeyLayout layout = LayOutFuncKeys(600, FuncKeyGroupSize(c.stored), c.gripWidth);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.left[0], 1);
    for (int k = 1; k < kFuncKeyCount; ++k) {
      const bool gap = std::find(c.gapsAt.begin(), c.gapsAt.end(), k) != c.gapsAt.end();
      EXPECT_EQ(layout.left[k] - layout.left[k - 1], c.width + 1 + (gap ? kFuncKeyGroupGap : 0)) << "button " << k;
    }
  }
}

TEST_F(FuncKeyWndTest, TheBarPlacesItsButtonsInGroups) {
  // 13 is out of range and counts as 4, as in the layout cases above.
  record->Common.nFUNCKEYWND_GroupNum = 13;
  CFuncKeyWnd& keys = Open(600);
  const int height = platform::GetSystemMetrics(SM_CYMENU);
  EXPECT_GT(height, 0);
  std::vector<RECT> rects;
  for (int k = 0; k < kFuncKeyCount; ++k) {
    RECT rc{};
    platform::GetWindowRect(keys.Button(k), &rc);
    // Treats the RECT as two POINTs and maps its corners from screen coordinates to the bar's
    // client area.
    platform::MapWindowPoints(nullptr, keys.GetHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    rects.push_back(rc);
  }
  const int width = (600 - 36) / 12;
  for (int k = 0; k < kFuncKeyCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rects[k].right - rects[k].left, width);
    EXPECT_EQ(rects[k].top, 1);
    EXPECT_EQ(rects[k].bottom - rects[k].top, height - 2);
    if (k > 0) {
      // At F5 and F9 the spacing is the 12-pixel group gap plus the usual 1 pixel.
      EXPECT_EQ(rects[k].left - rects[k - 1].right, k % 4 == 0 ? 13 : 1);
    }
  }
}

TEST_F(FuncKeyWndTest, HeldCtrlRelabelsEveryKeyOnTheNextTickAndReleaseRestoresThem) {
  CFuncKeyWnd& keys = Open();
  // The first tick names every key with its plain command.
  Tick();
  EXPECT_EQ(Labels(), Names(Plain));
  modifiers = kCtrl;
  Tick();
  EXPECT_EQ(Labels(), Names(Controlled));
  for (int k = 0; k < kFuncKeyCount; ++k) EXPECT_EQ(keys.Command(k), Controlled(k));
  modifiers = kShift;
  Tick();
  EXPECT_EQ(Labels(), Names(Shifted));
  modifiers = 0;
  Tick();
  EXPECT_EQ(Labels(), Names(Plain));
}

TEST_F(FuncKeyWndTest, EnabledStatesFollowEveryFourTicksAndAtOnceAfterAModifierChange) {
  CFuncKeyWnd& keys = Open();
  Tick();
  EXPECT_TRUE(platform::IsWindowEnabled(keys.Button(2)));
  // F3 is disabled without Ctrl and F4 only under Ctrl.
  owner.disabled = {{Plain(2), true}, {Controlled(3), true}};
  // The states are read again only every 400 ms.
  Tick();
  Tick();
  Tick();
  EXPECT_TRUE(platform::IsWindowEnabled(keys.Button(2)));
  // States read on the first tick are not read again until the fifth, so only now does F3 turn
  // disabled.
  Tick();
  EXPECT_FALSE(platform::IsWindowEnabled(keys.Button(2)));
  // A change of the modifiers reads them at once.
  modifiers = kCtrl;
  // The change to Ctrl rereads the states on this tick, without waiting for the fifth: F3's Ctrl
  // command is enabled and F4's is not.
  Tick();
  EXPECT_TRUE(platform::IsWindowEnabled(keys.Button(2)));
  EXPECT_FALSE(platform::IsWindowEnabled(keys.Button(3)));
}

TEST_F(FuncKeyWndTest, AKeyWithoutACommandIsAnEmptyDisabledButtonThatOnlyReturnsTheFocus) {
  // F5 has no record at all; F6 has one without a command under Ctrl.
  record->KeyAssigns[RecordOf(kFuncKeyFirstCode + 4)].nKeyCode = 0x43;
  record->KeyAssigns[RecordOf(kFuncKeyFirstCode + 5)].nCommands[kCtrl] = 0;
  CFuncKeyWnd& keys = Open();
  modifiers = kCtrl;
  Tick();
  for (int k : {4, 5}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(keys.Label(k), "");
    EXPECT_EQ(keys.Command(k), 0);
    EXPECT_FALSE(platform::IsWindowEnabled(keys.Button(k)));
  }
  // F7 is untouched and still shows its Ctrl command, so only the two changed keys are blank.
  EXPECT_EQ(keys.Label(6), "cmd" + std::to_string(Controlled(6)));

  const auto commands = [this] {
    return platform_test::SeenBy(owner.window, [](UINT m) { return m == WM_COMMAND; });
  };
  // The keyboard is elsewhere in the frame when the button is clicked.
  const HWND elsewhere = platform::CreateWindowEx(0, platform_test::RecordingClass(), "pane", WS_CHILD | WS_VISIBLE, 0, 60,
                                                  100, 100, owner.window, reinterpret_cast<HMENU>(intptr_t{50}), nullptr,
                                                  nullptr);
  platform::SetFocus(elsewhere);
  platform_test::PumpTranslated();
  ASSERT_EQ(platform::GetFocus(), elsewhere);
  // The log is cleared so that only messages after the click are checked.
  platform_test::SeenMessages().clear();
  // The click on blank F5 is sent straight to the bar as BN_CLICKED. It must send no command and
  // move the focus back to the frame.
  platform::SendMessage(keys.GetHwnd(), WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), reinterpret_cast<LPARAM>(keys.Button(4)));
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(platform::GetFocus(), owner.window);
  // A click on a key with a command sends it to the edit window.
  platform::SimulateMouseButton(keys.Button(6), platform::MouseButton::Left, true, 5, 5);
  platform::SimulateMouseButton(keys.Button(6), platform::MouseButton::Left, false, 5, 5);
  for (int round = 0; round < 100 && commands().empty(); ++round) {
    platform_test::PumpTranslated();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(commands().size(), 1u);
  // The low word of wParam carries the command sent for F7 under Ctrl.
  EXPECT_EQ(LOWORD(commands()[0].wParam), Controlled(6));
}

TEST_F(FuncKeyWndTest, NoRelabelWhileAnotherWindowIsActive) {
  CFuncKeyWnd& keys = Open();
  Tick();
  // While the frame is not active, ticks leave both the labels and the commands as they were.
  owner.active = false;
  modifiers = kCtrl;
  Tick();
  EXPECT_EQ(Labels(), Names(Plain));
  EXPECT_EQ(keys.Command(0), Plain(0));
  owner.active = true;
  // Once active again, the next tick applies the Ctrl that has been held all along.
  Tick();
  EXPECT_EQ(Labels(), Names(Controlled));
}

TEST_F(FuncKeyWndTest, ShuffledKeyRecordsGiveTheSameLabels) {
  // F1 among the last records, the others in reverse: every key is still found by its code.
  std::reverse(record->KeyAssigns, record->KeyAssigns + record->nKeyAssignCount);
  // After reversal F1 sits at index 11 of 14, past index 2, while A and B are now last.
  ASSERT_GT(RecordOf(kFuncKeyFirstCode), record->nKeyAssignCount - kFuncKeyCount);
  Open();
  Tick();
  EXPECT_EQ(Labels(), Names(Plain));
  modifiers = kCtrl;
  Tick();
  EXPECT_EQ(Labels(), Names(Controlled));
}

TEST_F(FuncKeyWndTest, ARestartNamesTheKeysAgain) {
  CFuncKeyWnd& keys = Open();
  Tick();
  // Stopping and restarting the timer makes the next tick name every key again, even though the
  // modifiers are unchanged, so the "stale" text is overwritten.
  keys.SetTimer(false);
  keys.SetTimer(true);
  platform::SetWindowText(keys.Button(0), "stale");
  Tick();
  EXPECT_EQ(keys.Label(0), "cmd" + std::to_string(Plain(0)));
}

}  // namespace
