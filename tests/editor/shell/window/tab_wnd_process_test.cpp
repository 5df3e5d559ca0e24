// The tab bars of edit windows in three processes: every bar lists the same windows in the same
// order, a drag in one bar reorders them all, a window that closes leaves every bar, the grouped
// mode shows one window, and the middle button closes the window of its tab.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "box_font_engine.h"
#include "child_copy.h"
#include "editor/foundation/settings/share_data.h"
#include "editor/shell/window/edit_menu_bar.h"
#include "editor/shell/window/edit_wnd.h"
#include "editor/shell/window/tab_wnd.h"
#include "editor/view/pane/doc_views.h"
#include "platform/window/gui_app.h"
#include "platform/window/menu.h"
#include "platform/window/message_box.h"
#include "platform/window/simulated_input.h"
#include "platform/dialog/tab_control.h"
#include "tests/platform/recording_window.h"
#include "tests/scoped_named_objects.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kTabWndProcessRecordVariable = "TAB_BAR_TEST_RECORD";
constexpr const char* kTabWndProcessCopyTest = "TabBarProcessCopy.DISABLED_EditWindow";
constexpr WPARAM kGroupCommand = 31333;
// Reading a copy's answer gives up after 5 s.
const auto kWait = [] {};

POINT TabCentre(HWND strip, int index) {
  RECT rc{};
  platform::SendMessage(strip, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// One edit window with its tab bar in a process of its own: it reports its window's id, then
// answers the lines it reads ("tabs", "visible", "drag from to", "middle tab", "group", "close")
// until its input ends or its window is gone ("closed").
TEST(TabBarProcessCopy, DISABLED_EditWindow) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  platform::EnsureGuiApp();
  BoxFontScope fonts;
  CShareData share;
  ASSERT_TRUE(share.Init(std::getenv(kTabWndProcessRecordVariable)));
  InstallDocViews();
  platform::UseMenuBars();
  RegisterEditMenuResource();
  platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
  auto window = std::make_unique<CEditWnd>(share);
  RecentFileRecord request = kEmptyRecentFileRecord;
  request.nRequestX = 0;
  request.nRequestY = 0;
  request.nRequestWidth = 700;
  request.nRequestHeight = 300;
  window->SetWindowRequest(request);
  ASSERT_NE(window->Create(nullptr, 0, nullptr, 99, false, -1), nullptr);
  auto* tabs = dynamic_cast<CTabWnd*>(&window->TabBar());
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->IsOpen());
  dprintf(3, "%u\n", window->WindowId());

  std::string pending;
  for (;;) {
    platform_test::PumpTranslated();
    if (!window->Window()) {
      dprintf(3, "closed\n");
      break;
    }
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 2) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      std::istringstream line(pending.substr(0, end));
      std::string verb;
      line >> verb;
      const HWND strip = tabs->TabControl();
      if (verb == "tabs") {
        std::string ids;
        for (int i = 0; i < tabs->TabCount(); ++i) ids += (i ? " " : "") + std::to_string(tabs->TabWindowAt(i));
        dprintf(3, "%s\n", ids.c_str());
      } else if (verb == "visible") {
        dprintf(3, "%d\n", platform::IsWindowVisible(window->Window()) ? 1 : 0);
      } else if (verb == "drag") {
        int from = 0, to = 0;
        line >> from >> to;
        const POINT a = TabCentre(strip, from), b = TabCentre(strip, to);
        platform::SimulateMouseButton(strip, platform::MouseButton::Left, true, a.x, a.y);
        platform::SimulateMouseMove(strip, b.x, b.y);
        platform::SimulateMouseButton(strip, platform::MouseButton::Left, false, b.x, b.y);
        platform_test::PumpTranslated();
        dprintf(3, "dragged\n");
      } else if (verb == "middle") {
        int tab = 0;
        line >> tab;
        const POINT at = TabCentre(strip, tab);
        platform::SimulateMouseButton(strip, platform::MouseButton::Middle, true, at.x, at.y);
        platform::SimulateMouseButton(strip, platform::MouseButton::Middle, false, at.x, at.y);
        platform_test::PumpTranslated();
        dprintf(3, "clicked\n");
      } else if (verb == "group") {
        platform::PostMessage(window->Window(), WM_COMMAND, kGroupCommand, 0);
        dprintf(3, "grouped\n");
      } else if (verb == "close") {
        platform::PostMessage(window->Window(), WM_CLOSE, 0, 0);
      }
    }
  }
  window.reset();
  platform_test::PumpTranslated();
}

class TabBarProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApp();
    ASSERT_TRUE(share.Init(names.c_str()));
    SharedSettings* s = share.GetShareData();
    s->Common.bDispTabWnd = 1;
    s->Common.bDispTabWndMultiWin = 1;
  }

  // Starts a window's process; its window's id.
  uint32_t Start() {
    copies.push_back(std::make_unique<ChildCopy>(kTabWndProcessCopyTest, std::vector<std::string>{std::string(kTabWndProcessRecordVariable) + "=" +
                                                                                    names.name()}));
    if (!copies.back()->started()) return 0;
    // A copy may take a while to make its window on a loaded machine: 30 s at most.
    std::string line;
    for (int i = 0; i < 6 && line.empty(); ++i) line = copies.back()->ReadLine(kWait);
    return static_cast<uint32_t>(std::strtoul(line.c_str(), nullptr, 10));
  }
  std::string Ask(size_t copy, const std::string& line) {
    copies[copy]->Write(line + "\n");
    return copies[copy]->ReadLine(kWait);
  }
  // Asks every copy listed until each bar shows the windows in that order (5 s at most); the
  // bars' answers when some never did.
  std::vector<std::string> WaitForTabs(const std::vector<size_t>& which, const std::string& order) {
    std::vector<std::string> answers;
    const auto end = std::chrono::steady_clock::now() + 5s;
    do {
      answers.clear();
      for (size_t c : which) answers.push_back(Ask(c, "tabs"));
      if (std::all_of(answers.begin(), answers.end(), [&](const std::string& a) { return a == order; })) break;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return answers;
  }
  bool WaitVisible(size_t copy, bool visible) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    do {
      if (Ask(copy, "visible") == (visible ? "1" : "0")) return true;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  const ScopedNamedObjects names{"TabBarProcess-test"};
  CShareData share;
  std::vector<std::unique_ptr<ChildCopy>> copies;
};

TEST_F(TabBarProcessTest, EveryBarFollowsTheSharedListAcrossProcesses) {
  std::vector<std::string> id;
  for (int i = 0; i < 3; ++i) {
    const uint32_t window = Start();
    ASSERT_NE(window, 0u) << "window " << i;
    id.push_back(std::to_string(window));
  }
  const std::vector<std::string> three(3, id[0] + " " + id[1] + " " + id[2]);
  EXPECT_EQ(WaitForTabs({0, 1, 2}, three[0]), three) << "every bar shows the three in one order";

  // The third tab dragged onto the first in the second process's bar.
  ASSERT_EQ(Ask(1, "drag 2 0"), "dragged");
  const std::string reordered = id[2] + " " + id[0] + " " + id[1];
  EXPECT_EQ(WaitForTabs({0, 1, 2}, reordered), std::vector<std::string>(3, reordered)) << "a drag reorders all";

  // The middle button on the first tab in the first process's bar closes the third window.
  ASSERT_EQ(Ask(0, "middle 0"), "clicked");
  EXPECT_EQ(copies[2]->ReadLine(kWait), "closed");
  EXPECT_EQ(copies[2]->Wait(), 0);
  const std::string two = id[0] + " " + id[1];
  EXPECT_EQ(WaitForTabs({0, 1}, two), std::vector<std::string>(2, two)) << "its tab is gone everywhere";

  // Grouped: the window that asked stays in view, the other hides.
  ASSERT_EQ(Ask(0, "group"), "grouped");
  EXPECT_TRUE(WaitVisible(1, false)) << "the other window hides";
  EXPECT_TRUE(WaitVisible(0, true)) << "the window that grouped stays";

  // Closing the one in view shows the first listed.
  copies[0]->Write("close\n");
  EXPECT_EQ(copies[0]->ReadLine(kWait), "closed");
  EXPECT_EQ(copies[0]->Wait(), 0);
  EXPECT_EQ(WaitForTabs({1}, id[1]), std::vector<std::string>{id[1]});
  EXPECT_TRUE(WaitVisible(1, true)) << "the first listed shows";
}

}  // namespace
