// The tab bar in one process: the order a drag gives the window list, the tabs' widths, their
// texts, the window-list notices over a list of the test's, the mouse on the strip, the tab list
// and the tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/shell/commands/editor_icon_strip.h"
#include "editor/shell/window/tab_wnd.h"
#include "editor/view/pane/edit_window.h"
#include "platform/window/gui_app.h"
#include "platform/window/menu.h"
#include "platform/dialog/popup_menu.h"
#include "platform/text/sjis_literal.h"
#include "platform/dialog/tab_control.h"
#include "tests/editor/view/pane/fake_edit_window.h"
#include "tests/platform/recording_window.h"

namespace {

// The bar's own window id. Open numbers the other windows as its multiples, and the fake prints
// ids in decimal, so the calls read 256, 512, 768, 1024 and 1280 for tabs 0 to 4.
constexpr EditWindowId kOwn = 0x100;

// Builds one list entry. snprintf cuts a caption or path longer than its field and still ends it
// with a terminator.
EditWindowEntry Entry(EditWindowId window, int number, const char* caption, const char* path = "") {
  EditWindowEntry e{};
  e.hwnd = window;
  e.nWindowNumber = number;
  std::snprintf(e.szTabCaption, sizeof e.szTabCaption, "%s", caption);
  std::snprintf(e.szFilePath, sizeof e.szFilePath, "%s", path);
  return e;
}

// The shared list and the windows, as the test keeps them; what the bar asks is recorded.
class FakeTabWindows final : public ITabWindows {
 public:
  // Holds the fixture's settings by reference, so the record must outlive the fake, which the bar
  // owns.
  explicit FakeTabWindows(SharedSettings& settings) : m_settings(settings) {}

  // Returns the windows ordered by nWindowNumber. The stable sort keeps equal numbers in list
  // order. Example: setting list[2]'s number to 0 turns numbers 1, 2, 0 into the order w3, w1, w2.
  std::vector<EditWindowEntry> List() override {
    std::vector<EditWindowEntry> sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.nWindowNumber < b.nWindowNumber; });
    return sorted;
  }
  // Counts every listed window as live, so no window is ever skipped as dead here.
  // ReorderWindowNumbers rewrites the numbers inside the list, and its result tells whether
  // anything moved.
  bool Reorder(EditWindowId dragged, EditWindowId target) override {
    std::vector<EditWindowId> live;
    for (const auto& e : list) live.push_back(e.hwnd);
    return ReorderWindowNumbers(list.data(), static_cast<int>(list.size()), live, dragged, target);
  }
  // Records the broadcast instead of delivering it. The line reads "all message wParam lParam last
  // id", the form the mouse test expects after a drag.
  void PostToAll(UINT message, WPARAM wParam, LPARAM lParam, EditWindowId last) override {
    calls.push_back("all " + std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam) +
                    " last " + std::to_string(last));
  }
  // Records only the target, the message and wParam; lParam is dropped. A close from the middle
  // button logs as "post 1024 273 31320", where 273 is the Win32 value of WM_COMMAND.
  void Post(EditWindowId window, UINT message, WPARAM wParam, LPARAM) override {
    calls.push_back("post " + std::to_string(window) + " " + std::to_string(message) + " " + std::to_string(wParam));
  }
  // A window counts as visible unless it is in hidden, so every window starts out visible.
  bool IsVisible(EditWindowId window) override { return std::count(hidden.begin(), hidden.end(), window) == 0; }
  // Only windows put in iconic are minimised.
  bool IsIconic(EditWindowId window) override { return std::count(iconic.begin(), iconic.end(), window) != 0; }
  // Logs the command and keeps hidden in step: SW_HIDE adds the window, and any other command
  // removes every copy of it.
  void ShowWindow(EditWindowId window, int command) override {
    calls.push_back("show " + std::to_string(window) + " " + std::to_string(command));
    if (command == SW_HIDE) hidden.push_back(window);
    else std::erase(hidden, window);
  }
  // Logs "activate id", plus " placed" when a placement comes with it, and unhides the window as
  // activation would.
  void Activate(EditWindowId window, const WINDOWPLACEMENT* placement) override {
    calls.push_back("activate " + std::to_string(window) + (placement ? " placed" : ""));
    std::erase(hidden, window);
  }
  // The test process never counts as the foreground one.
  bool IsForegroundProcess(EditWindowId) override { return false; }
  // Takes the path from the entry with a matching id; with duplicates the last one wins. Only
  // grepWindow gets the grep flag and the search text "key". Left at 0, it matches none of the ids
  // the tests list.
  RecentFileRecord FileInfo(EditWindowId window) override {
    RecentFileRecord info = kEmptyRecentFileRecord;
    for (const auto& e : list) {
      if (e.hwnd == window) std::snprintf(info.szPath, sizeof info.szPath, "%s", e.szFilePath);
    }
    info.bGrepWindow = window == grepWindow;
    std::snprintf(info.szGrepText, sizeof info.szGrepText, "%s", window == grepWindow ? "key" : "");
    return info;
  }
  // Hands the bar the fixture's record, so a test can flip an option between calls and the bar
  // reads the new value.
  const SharedSettings* Settings() override { return &m_settings; }

  // The shared list in storage order; List() gives the ordered view.
  std::vector<EditWindowEntry> list;
  // Windows hidden through ShowWindow or set by the test.
  std::vector<EditWindowId> hidden;
  std::vector<EditWindowId> iconic;
  // Everything the bar asked for, in order; tests clear it before the step they check.
  std::vector<std::string> calls;
  // The window FileInfo reports as a grep window.
  EditWindowId grepWindow = 0;

 private:
  SharedSettings& m_settings;
};

// Holds one bar at a time over a visible frame window, with the fake reached through windows while
// the bar owns it.
class TabWndTest : public testing::Test {
 protected:
  // Grouped mode (bDispTabWndMultiWin 0) with equal tab widths is the default; single tests switch
  // the mode themselves.
  void SetUp() override {
    platform::EnsureGuiApp();
    record->Common.bDispTabWnd = 1;
    record->Common.bDispTabWndMultiWin = 0;
    record->Common.bSameTabWidth = 1;
    owner.id = kOwn;
    owner.window = platform::CreateWindowEx(0, platform_test::RecordingClass(), "frame", WS_CAPTION | WS_VISIBLE, 0, 0,
                                           640, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner.window, nullptr);
  }
  void TearDown() override {
    // The bar goes first, while the frame it was created in still exists. Pumping then delivers
    // whatever the destruction posted, and clearing the seen messages keeps them from the next
    // test.
    bar.reset();
    if (owner.window) platform::DestroyWindow(owner.window);
    platform_test::PumpTranslated();
    platform_test::SeenMessages().clear();
  }

  // A bar over the windows 0x100 (its own), 0x200, ... of that many entries.
  CTabWnd& Open(int count, int width = 600) {
    // The raw pointer is taken before the fake moves into the bar. It stays valid only as long as
    // bar holds that fake.
    auto fake = std::make_unique<FakeTabWindows>(*record);
    windows = fake.get();
    // Entry i gets id 0x100*(i+1), number i+1, caption "w<i+1>" and path "/t/w<i+1>.txt". With
    // count 3 that is 0x100 w1, 0x200 w2 and 0x300 w3, so tab 0 is the own window.
    for (int i = 0; i < count; ++i) {
      const std::string caption = "w" + std::to_string(i + 1);
      windows->list.push_back(Entry(kOwn * static_cast<EditWindowId>(i + 1), i + 1, caption.c_str(),
                                    ("/t/" + caption + ".txt").c_str()));
    }
    bar = std::make_unique<CTabWnd>(owner, std::move(fake));
    EXPECT_NE(bar->CreateBar(nullptr, owner.window), nullptr);
    // The width decides the strip's width and therefore the tab widths checked in
    // TheStripIsTheBarLessTwentyOne.
    bar->Move(0, 0, width, kTabBarHeight);
    // Pumping lets the strip settle, so rectangles and texts read right after Open are current.
    platform_test::PumpTranslated();
    return *bar;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < bar->TabCount(); ++i) texts.push_back(bar->TabTextAt(i));
    return texts;
  }
  // The centre of a tab's item rectangle, in strip coordinates, where the mouse gestures press.
  POINT TabCentre(int index) const {
    RECT rc{};
    platform::SendMessage(bar->TabControl(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  int Selected() const { return static_cast<int>(platform::SendMessage(bar->TabControl(), TCM_GETCURSEL, 0, 0)); }

  std::unique_ptr<SharedSettings> record = std::make_unique<SharedSettings>();
  FakeEditWindow owner;
  FakeTabWindows* windows = nullptr;
  std::unique_ptr<CTabWnd> bar;
};

// The cases name windows by id. With ids 1 to 5 numbered 10 to 50, the id is also the position.
// For example, 3 onto 1 gives 3, 1, 2, 4, 5.
TEST(ReorderWindowNumbers, TheDraggedWindowTakesTheTargetsPlace) {
  struct Case {
    const char* name;
    int from, to;  // positions in the order 1..5
    std::vector<EditWindowId> dead;
    bool changed;
    std::vector<EditWindowId> order;  // the windows by number afterwards
  };
  const Case cases[] = {
      {"third onto first", 3, 1, {}, true, {3, 1, 2, 4, 5}},
      {"first onto third", 1, 3, {}, true, {2, 3, 1, 4, 5}},
      {"last onto second", 5, 2, {}, true, {1, 5, 2, 3, 4}},
      {"a dead window between keeps its number", 4, 1, {2}, true, {4, 2, 1, 3, 5}},
      {"onto itself", 2, 2, {}, false, {1, 2, 3, 4, 5}},
      {"onto a dead window", 1, 4, {4}, false, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shared array in another order than the numbers, as the most recently active come first.
    std::vector<EditWindowEntry> entries;
    // The array holds 4, 2, 5, 1, 3, with numbers id*10, so a correct result must follow the
    // numbers and not the array positions.
    for (EditWindowId w : {4u, 2u, 5u, 1u, 3u}) entries.push_back(Entry(w, static_cast<int>(w) * 10, ""));
    std::vector<EditWindowId> live;
    for (EditWindowId w = 1; w <= 5; ++w)
      if (std::find(c.dead.begin(), c.dead.end(), w) == c.dead.end()) live.push_back(w);
    EXPECT_EQ(ReorderWindowNumbers(entries.data(), 5, live, static_cast<EditWindowId>(c.from),
                                   static_cast<EditWindowId>(c.to)),
              c.changed);
    // Sorting by the rewritten numbers reads back the order the function produced.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.nWindowNumber < b.nWindowNumber; });
    std::vector<EditWindowId> order;
    for (const auto& e : entries) order.push_back(e.hwnd);
    EXPECT_EQ(order, c.order);
  }
}

// The width is held between 60 and 200. A 479 strip split 12 ways is raised to 60 and split 2 ways
// is lowered to 200; 4 tabs land inside the range at 117. Zero tabs gives the 200 maximum.
TEST(SameTabWidth, SharesTheStripBetweenSixtyAndTwoHundred) {
  struct Case {
    const char* name;
    int strip, tabs, width;
  };
  const Case cases[] = {
      {"12 tabs raised to 60", 479, 12, 60},
      {"2 tabs lowered to 200", 479, 2, 200},
      {"4 tabs share", 479, 4, 117},
      {"no tab", 479, 0, 200},
  };
  for (const Case& c : cases) EXPECT_EQ(SameTabWidth(c.strip, c.tabs), c.width) << c.name;
}

TEST(TabText, ShowsAnAmpersandOnceAndNamesTheUntitled) {
  // A single "&" is doubled so the strip shows it as a character; an existing "&&" doubles to
  // four.
  EXPECT_EQ(TabText("a&b"), "a&&b");
  EXPECT_EQ(TabText("&&"), "&&&&");
  // Empty and null captions both give the untitled text.
  EXPECT_EQ(TabText(""), "(無題)"_sj);
  EXPECT_EQ(TabText(nullptr), "(無題)"_sj);
  // A double-byte character whose second byte is a backslash stays whole.
  EXPECT_EQ(TabText("表&"_sj), "表&&"_sj);
}

// For a bar 500 wide the strip is 479. Its items take the width SameTabWidth gives for 479: 60 for
// 12 tabs and 200 for 2.
TEST_F(TabWndTest, TheStripIsTheBarLessTwentyOneAndItsTabsShareIt) {
  struct Case {
    const char* name;
    int tabs, width;
  };
  for (const Case& c : {Case{"12 tabs", 12, 60}, Case{"2 tabs", 2, 200}}) {
    SCOPED_TRACE(c.name);
    CTabWnd& tabs = Open(c.tabs, 500);
    RECT strip{};
    platform::GetClientRect(tabs.TabControl(), &strip);
    EXPECT_EQ(strip.right - strip.left, 479);
    // The reply packs the item width in the low word and the height in the high word.
    const auto size = static_cast<uintptr_t>(platform::SendMessage(tabs.TabControl(), TCM_GETITEMSIZE_, 0, 0));
    EXPECT_EQ(LOWORD(size), c.width);
    EXPECT_EQ(HIWORD(size), kTabItemHeight);
    // Dropping the bar lets the next case's Open build a fresh one.
    bar.reset();
  }
}

// The steps run in order over one list and build on each other: list[3] is the window added by the
// second step, and pop_back later removes it.
TEST_F(TabWndTest, TheTabsFollowTheWindowListNotices) {
  CTabWnd& tabs = Open(3);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"w1", "w2", "w3"}));
  EXPECT_EQ(Selected(), 0);
  const EditWindowId other = 0x200, added = 0x900;
  struct Step {
    const char* name;
    std::function<void()> change;  // of the list, before the notice
    int code;
    EditWindowId window;
    std::vector<std::string> texts;
    std::vector<std::string> calls;
  };
  // 256 is kOwn in decimal; the own window hides with SW_HIDE.
  const std::string hideOwn = "show 256 " + std::to_string(SW_HIDE);
  const Step steps[] = {
      {"reordered: rebuilt", [&] { windows->list[2].nWindowNumber = 0; }, kTabReordered, 0, {"w3", "w1", "w2"}, {}},
      {"another added: its tab, the own window hides",
       [&] { windows->list.push_back(Entry(added, 9, "new")); }, kTabAdded, added, {"w3", "w1", "w2", "(無題)"_sj},
       {hideOwn}},
      {"changed: the caption, & doubled", [&] { std::snprintf(windows->list[3].szTabCaption, kMaxPath, "a&b"); },
       kTabChanged, added, {"w3", "w1", "w2", "a&&b"}, {}},
      {"another activated: the own window hides", [] {}, kTabActivated, other, {"w3", "w1", "w2", "a&&b"}, {hideOwn}},
      {"own activated: shown and selected", [] {}, kTabActivated, kOwn, {"w3", "w1", "w2", "a&&b"},
       {"activate 256"}},
      {"removed: its tab goes", [&] { windows->list.pop_back(); }, kTabRemoved, added, {"w3", "w1", "w2"}, {}},
      {"grouped by another: the own window hides", [] {}, kTabGrouped, other, {"w3", "w1", "w2"}, {hideOwn}},
      {"separate by another: shown without activation", [] {}, kTabSeparate, other, {"w3", "w1", "w2"},
       {"show 256 " + std::to_string(SW_SHOWNOACTIVATE)}},
      {"grouped by itself: nothing", [] {}, kTabGrouped, kOwn, {"w3", "w1", "w2"}, {}},
      {"an unknown code: nothing", [] {}, 7, other, {"w3", "w1", "w2"}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // The list changes before the log is cleared, so calls holds only what the bar did for the
    // notice. The code travels in wParam and the window in lParam.
    s.change();
    windows->calls.clear();
    tabs.OnWindowListChanged(static_cast<WPARAM>(s.code), static_cast<LPARAM>(s.window));
    EXPECT_EQ(Texts(), s.texts);
    EXPECT_EQ(windows->calls, s.calls);
  }
  // After the first step the own window w1 sits at index 1 of w3, w1, w2, and the own-activated
  // step selected it.
  EXPECT_EQ(Selected(), 1);  // the own window's tab
}

// A window without tabs of its own (switched on in another window, or a strip that could not be
// made) hides, shows and comes forward with the group as a window with tabs does.
TEST_F(TabWndTest, AWindowWithoutTabsStillFollowsTheGroup) {
  // The bar is built without CreateBar, so it has no strip and reacts only through the fake. The
  // entries are numbered by id, which puts the own window first.
  auto fake = std::make_unique<FakeTabWindows>(*record);
  windows = fake.get();
  for (EditWindowId w : {kOwn, EditWindowId{0x200}, EditWindowId{0x300}}) {
    windows->list.push_back(Entry(w, static_cast<int>(w), "w"));
  }
  bar = std::make_unique<CTabWnd>(owner, std::move(fake));
  ASSERT_FALSE(bar->IsOpen());
  const std::string hideOwn = "show 256 " + std::to_string(SW_HIDE);
  struct Step {
    const char* name;
    // Applied to the record before each step, so the bar reads the mode in force for that notice.
    int separate;  // bDispTabWndMultiWin
    std::function<void()> before;
    int code;
    EditWindowId window;
    std::vector<std::string> calls;
  };
  const Step steps[] = {
      {"another activated: the own window hides", 0, [] {}, kTabActivated, 0x200, {hideOwn}},
      {"itself activated: nothing", 0, [] {}, kTabActivated, kOwn, {}},
      {"a window not listed: nothing", 0, [] {}, kTabActivated, 0x999, {}},
      {"another added: the own window hides", 0, [] {}, kTabAdded, 0x300, {hideOwn}},
      {"grouped by another: the own window hides", 0, [] {}, kTabGrouped, 0x200, {hideOwn}},
      {"separate by another: shown without activation", 1, [] {}, kTabSeparate, 0x200,
       {"show 256 " + std::to_string(SW_SHOWNOACTIVATE)}},
      {"separate windows: another activated hides nothing", 1, [] {}, kTabActivated, 0x200, {}},
      {"the window in view closed: the first listed comes forward", 0,
       [&] {
         // The own window is hidden, and the window in view, 0x200, is removed from the list
         // before the notice that it closed.
         windows->hidden = {kOwn};
         windows->list.erase(windows->list.begin() + 1);
       },
       kTabRemoved, 0x200, {"activate 256", "activate 256"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    record->Common.bDispTabWndMultiWin = s.separate;
    s.before();
    windows->calls.clear();
    bar->OnWindowListChanged(static_cast<WPARAM>(s.code), static_cast<LPARAM>(s.window));
    EXPECT_EQ(windows->calls, s.calls);
  }
  // No notice makes the bar create a strip of its own.
  EXPECT_FALSE(bar->IsOpen());
}

TEST_F(TabWndTest, ClosingTheWindowInViewShowsTheFirstListed) {
  CTabWnd& tabs = Open(3);
  // Only 0x200 is in view. Removing it must bring forward 0x100, the first one still listed.
  windows->hidden = {kOwn, 0x300};
  const EditWindowId gone = windows->list[1].hwnd;
  windows->list.erase(windows->list.begin() + 1);
  tabs.OnWindowListChanged(kTabRemoved, static_cast<LPARAM>(gone));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"w1", "w3"}));
  ASSERT_FALSE(windows->calls.empty());
  EXPECT_EQ(windows->calls.front(), "activate 256");
  // True because the fake's Activate takes the window out of hidden.
  EXPECT_TRUE(windows->IsVisible(kOwn));
}

TEST_F(TabWndTest, AShownWindowTakesTheGroupsPlacementEvenWhenMinimised) {
  CTabWnd& tabs = Open(3);
  // A set length is what marks the group's saved placement as present.
  record->wpSavedEditWindow.length = sizeof(WINDOWPLACEMENT);
  windows->iconic = {0x200};
  struct Case {
    const char* name;
    int separate;  // bDispTabWndMultiWin
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"grouped: placed, which restores it", 0, {"activate 512 placed"}},
      {"separate: only restored", 1, {"show 512 " + std::to_string(SW_RESTORE)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record->Common.bDispTabWndMultiWin = c.separate;
    windows->calls.clear();
    // 0x200 is minimised. Grouped, it is activated with the group's placement; separate, it is
    // only restored.
    tabs.ShowHideWindow(0x200, true);
    EXPECT_EQ(windows->calls, c.calls);
  }
}

// Five tabs, w1 to w5, with ids 256 to 1280. Tab 0 is the bar's own window.
TEST_F(TabWndTest, TheMouseSwitchesReordersAndRunsTheTabsCommands) {
  CTabWnd& tabs = Open(5);
  struct Gesture {
    const char* name;
    std::vector<std::pair<UINT, int>> moves;  // message, over which tab
    std::vector<std::string> calls;
    std::vector<std::string> texts;
  };
  // A drag notifies every window with the own window, 256, as last; the tabs move only when that
  // notice comes back.
  const std::string reordered = "all " + std::to_string(MYWM_TAB_WINDOW_NOTIFY) + " 0 0 last 256";
  const Gesture gestures[] = {
      {"a click on another tab switches", {{WM_LBUTTONDOWN, 1}, {WM_LBUTTONUP, 1}}, {"activate 512"}, {}},
      {"a click on the own tab does nothing", {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}}, {}, {}},
      {"a drag of the third onto the first",
       {{WM_LBUTTONDOWN, 2}, {WM_MOUSEMOVE, 1}, {WM_MOUSEMOVE, 0}, {WM_LBUTTONUP, 0}},
       {reordered},
       {"w3", "w1", "w2", "w4", "w5"}},
      {"a drag onto the same tab", {{WM_LBUTTONDOWN, 2}, {WM_MOUSEMOVE, 3}, {WM_MOUSEMOVE, 2}, {WM_LBUTTONUP, 2}}, {},
       {}},
      {"the middle button closes that tab's window", {{WM_MBUTTONDOWN, 3}, {WM_MBUTTONUP, 3}},
       {"activate 1024", "post 1024 273 31320"}, {}},
      {"the right button opens its custom menu 24", {{WM_RBUTTONDOWN, 4}, {WM_RBUTTONUP, 4}},
       {"activate 1280", "post 1280 273 31524"}, {}},
      {"a right button cancels a press", {{WM_LBUTTONDOWN, 1}, {WM_RBUTTONDOWN, 1}, {WM_LBUTTONUP, 1}}, {}, {}},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    windows->calls.clear();
    const std::vector<std::string> before = Texts();
    // Every message of a gesture on a tab is the bar's: the strip never acts on it itself.
    for (const auto& [message, tab] : g.moves) EXPECT_TRUE(tabs.OnTabMouse(message, TabCentre(tab)));
    EXPECT_EQ(windows->calls, g.calls);
    // No gesture leaves a press behind to leak into the next one.
    EXPECT_EQ(tabs.PressState(), 0);
    // What the other bars do with the notice, this one does once it comes back.
    if (!g.texts.empty()) {
      tabs.OnWindowListChanged(kTabReordered, 0);
      EXPECT_EQ(Texts(), g.texts);
    } else {
      EXPECT_EQ(Texts(), before);
    }
  }
}

TEST_F(TabWndTest, TheTabListIsSortedAndShowsTheChosenWindow) {
  CTabWnd& tabs = Open(3);
  // Captions zeta, alpha, alpha are applied only by the rebuild at the next reordered notice.
  std::snprintf(windows->list[0].szTabCaption, kMaxPath, "zeta");
  std::snprintf(windows->list[1].szTabCaption, kMaxPath, "alpha");
  std::snprintf(windows->list[2].szTabCaption, kMaxPath, "alpha");
  tabs.OnWindowListChanged(kTabReordered, 0);
  record->Common.bSortTabList = 1;
  // Sorted by caption. The two "alpha" tabs keep their tab order, 1 before 2, and each pair
  // carries its tab index.
  EXPECT_EQ(tabs.TabListItems(false),
            (std::vector<std::pair<int, std::string>>{{1, "alpha"}, {2, "alpha"}, {0, "zeta"}}));
  EXPECT_EQ(tabs.TabListItems(true),
            (std::vector<std::pair<int, std::string>>{{0, "/t/w1.txt"}, {1, "/t/w2.txt"}, {2, "/t/w3.txt"}}));
  record->Common.bSortTabList = 0;
  // Unsorted, the items follow the tab order.
  EXPECT_EQ(tabs.TabListItems(false).front(), (std::pair<int, std::string>{0, "zeta"}));
  // A path's "&" shows as itself, not as an access key.
  std::snprintf(windows->list[0].szFilePath, kMaxPath, "/t/a&b.txt");
  EXPECT_EQ(tabs.TabListItems(true).front(), (std::pair<int, std::string>{0, "/t/a&&b.txt"}));

  // The menu: ids 100 + index, the current tab checked; a choice shows that window.
  record->Common.bSortTabList = 1;
  std::vector<std::pair<UINT, std::string>> items;
  std::vector<bool> checked;
  // The hook records each item, with its id, text and check mark, and chooses 102. That is index
  // 2, so the window 0x300 (768) is activated.
  const platform::PopupMenuHook previous = platform::SetPopupMenuHook([&](HMENU menu, POINT) -> UINT {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      platform::MenuItemInfo info;
      GetMenuItemInfoAt(menu, i, info);
      items.emplace_back(info.id, info.text);
      checked.push_back((info.flags & MF_CHECKED) != 0);
    }
    return 102;
  });
  windows->calls.clear();
  tabs.TrackTabListMenu(10, 10, false);
  // The hook's lambda refers to locals of this test, so it is taken out before they go away.
  platform::SetPopupMenuHook(previous);
  EXPECT_EQ(items, (std::vector<std::pair<UINT, std::string>>{{101, "alpha"}, {102, "alpha"}, {100, "zeta"}}));
  // Only zeta is checked: it is tab 0, the own window's tab.
  EXPECT_EQ(checked, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(windows->calls, (std::vector<std::string>{"activate 768"}));
}

// With the tabs' icons on, each item of the tab list shows its tab's icon (the program's for a
// window without a file, the grep icon for a grep window); the current tab is marked as the
// choice of a group. Without the icons the items are plain texts.
TEST_F(TabWndTest, TheTabListShowsTheTabsIconsAndARadioOnTheCurrentTab) {
  RegisterEditorAppIcon();
  record->Common.bDispTabIcon = 1;
  // Unsorted, item i is tab i, which the icon checks below depend on.
  record->Common.bSortTabList = 0;
  CTabWnd& tabs = Open(3);
  windows->list[1].szFilePath[0] = '\0';
  windows->list[2].szFilePath[0] = '\0';
  // The grep flag is set on the entry here, not through the fake's grepWindow.
  windows->list[2].bGrepWindow = 1;
  tabs.OnWindowListChanged(kTabReordered, 0);

  platform::MenuIcon appIcon, grepIcon;
  ASSERT_TRUE(platform::MenuIconOf(LoadIconFile(nullptr, 230, nullptr, true), appIcon));
  ASSERT_TRUE(platform::MenuIconOf(LoadIconFile(nullptr, 240, nullptr, true), grepIcon));
  // The two icons must differ, or the per-item checks below could not tell them apart.
  ASSERT_NE(appIcon.pixels, grepIcon.pixels);

  struct Item {
    UINT flags;
    std::shared_ptr<const platform::MenuIcon> icon;
  };
  // Returning 0 chooses no item, so reading the menu activates nothing.
  const auto shownItems = [&] {
    std::vector<Item> items;
    const platform::PopupMenuHook previous = platform::SetPopupMenuHook([&](HMENU menu, POINT) -> UINT {
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        platform::MenuItemInfo info;
        GetMenuItemInfoAt(menu, i, info);
        items.push_back(Item{info.flags, info.icon});
      }
      return 0;
    });
    tabs.TrackTabListMenu(10, 10, false);
    platform::SetPopupMenuHook(previous);
    return items;
  };

  const std::vector<Item> items = shownItems();
  ASSERT_EQ(items.size(), 3u);
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].flags & MFT_RADIOCHECK, MFT_RADIOCHECK);
    EXPECT_EQ((items[i].flags & MF_CHECKED) != 0, i == 0) << "the own window's tab is the current one";
    EXPECT_NE(items[i].flags & MF_OWNERDRAW, 0u) << "the item shows an icon";
    ASSERT_NE(items[i].icon, nullptr);
  }
  EXPECT_EQ(items[1].icon->pixels, appIcon.pixels) << "a window without a file: the program's icon";
  EXPECT_EQ(items[2].icon->pixels, grepIcon.pixels) << "a grep window: the grep icon";

  record->Common.bDispTabIcon = 0;
  // The rebuild picks up the icon switch before the menu is read again.
  tabs.OnWindowListChanged(kTabReordered, 0);
  for (const Item& item : shownItems()) {
    EXPECT_EQ(item.flags & MF_OWNERDRAW, 0u);
    EXPECT_EQ(item.icon, nullptr);
  }
}

// Each tip is read from the fake at call time, so changing grepWindow or hwndOutput takes effect
// without a rebuild.
TEST_F(TabWndTest, TipsNameTheFileTheGrepKeyOrTheOutputWindow) {
  CTabWnd& tabs = Open(3);
  windows->list[1].szFilePath[0] = '\0';
  windows->list[2].szFilePath[0] = '\0';
  windows->grepWindow = windows->list[1].hwnd;
  EXPECT_EQ(tabs.TipText(0), "/t/w1.txt");
  EXPECT_EQ(tabs.TipText(1), "key");
  EXPECT_EQ(tabs.TipText(2), "(無題)"_sj);
  // Once the record names tab 2's window as the output window, its tip changes from untitled to
  // the output window's name.
  record->hwndOutput = windows->list[2].hwnd;
  EXPECT_EQ(tabs.TipText(2), "(アウトプットウインドウ)"_sj);
}

}  // namespace
