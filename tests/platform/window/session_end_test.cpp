/*
 * Tests the session-end request. Windows registered with SetSessionEndWindow are first sent
 * WM_QUERYENDSESSION and then WM_ENDSESSION, which says whether every window asked agreed.
 * SessionProc records each message twice: per window in Heard and in arrival order in Sequence. It
 * answers each query from Answers and can run the duringQuery hook once, from inside a query. The
 * fixture creates windows through Make, which stores each window's answer, and TearDown
 * unregisters and destroys them and clears the quit signal. Requests come from raising SIGHUP,
 * SIGTERM or SIGINT, or from calling EndSession directly.
 */
#include "platform/window/session_end.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/gui_app.h"
#include "platform/core/quit_signal.h"
#include "platform/window/window.h"
#include "tests/pump_messages.h"

namespace {

using namespace platform;

// What each window heard, as "Q" (asked) and "E1"/"E0" (told the end, agreed or not).
std::map<HWND, std::string>& Heard() {
  // A function-local static, so the map lives across all tests; SetUp clears Heard and Answers,
  // while each test clears Sequence itself where it relies on it.
  static std::map<HWND, std::string> heard;
  return heard;
}
// Everything every window heard, in order.
std::vector<std::pair<HWND, std::string>>& Sequence() {
  static std::vector<std::pair<HWND, std::string>> sequence;
  return sequence;
}
// How each window answers WM_QUERYENDSESSION.
std::map<HWND, LRESULT>& Answers() {
  static std::map<HWND, LRESULT> answers;
  return answers;
}
// Run inside WM_QUERYENDSESSION, once.
std::function<void()> duringQuery;

LRESULT SessionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION) {
    Heard()[hwnd] += "Q";
    Sequence().emplace_back(hwnd, "Q");
    // std::exchange empties duringQuery before the hook runs, so the hook runs only for the first
    // query, and a request started inside it finds no hook.
    if (auto run = std::exchange(duringQuery, nullptr)) run();
    // A window with no entry gets 0 from operator[], which refuses the end.
    return Answers()[hwnd];
  }
  if (message == WM_ENDSESSION) {
    // A nonzero wParam means the session end goes ahead, so an agreeing round records "QE1" and a
    // refused one "QE0".
    Heard()[hwnd] += wParam ? "E1" : "E0";
    Sequence().emplace_back(hwnd, wParam ? "E1" : "E0");
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* SessionClass() {
  // The lambda runs only on the first call, so the class is registered once per process and later
  // calls just return the name.
  static const char* const name = [] {
    WNDCLASSEX wc;
    wc.lpfnWndProc = SessionProc;
    wc.lpszClassName = "SessionEndWindow";
    RegisterClassEx(&wc);
    return "SessionEndWindow";
  }();
  return name;
}

// Pumps until the request has been answered (a window heard WM_ENDSESSION).
void PumpUntilAnswered(const std::vector<HWND>& windows) {
  // The five-second limit turns a request that is never answered into failed expectations rather
  // than a hung test.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto answered = [&] {
    for (HWND w : windows)
      if (Heard()[w].find('E') != std::string::npos) return true;
    return false;
  };
  while (!answered() && std::chrono::steady_clock::now() < limit) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop stops as soon as any one window has heard WM_ENDSESSION, so this last pump handles
  // whatever of the other windows' messages may still be queued before the checks.
  Pump();
}

class SessionEndTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApp();
    Pump();
    Heard().clear();
    Answers().clear();
  }
  void TearDown() override {
    for (HWND w : windows) {
      // Taken off the registration before being destroyed, so no later request in another test
      // reaches a stale handle.
      SetSessionEndWindow(w, false);
      if (IsWindow(w)) DestroyWindow(w);
    }
    Pump();
    // Resets the quit signal that a request may have set, so the next test starts without it.
    ClearQuitSignal();
  }
  HWND Make(LRESULT answer) {
    HWND w = CreateWindowEx(0, SessionClass(), "session", WS_CAPTION, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    Answers()[w] = answer;
    windows.push_back(w);
    return w;
  }
  std::vector<HWND> windows;
};

TEST_F(SessionEndTest, EachRequestAsksThenTellsTheRegisteredWindows) {
  struct Trigger {
    const char* name;
    std::function<void()> fire;
  };
  const Trigger triggers[] = {
      {"hang-up", [] { std::raise(SIGHUP); }},
      {"terminate", [] { std::raise(SIGTERM); }},
      {"interrupt", [] { std::raise(SIGINT); }},
      {"direct", [] { EndSession(); }},
  };
  struct Case {
    const char* name;
    std::vector<LRESULT> answers;
    std::vector<std::string> heard;
    bool destroyed;
  };
  const Case cases[] = {
      {"one window agrees", {1}, {"QE1"}, true},
      {"one window refuses", {0}, {"QE0"}, false},
      {"all agree", {1, 1, 1}, {"QE1", "QE1", "QE1"}, true},
      {"the second refuses: the third is never asked", {1, 0, 1}, {"QE0", "QE0", ""}, false},
  };
  for (const Trigger& t : triggers) {
    for (const Case& c : cases) {
      const std::string name = std::string(t.name) + ", " + c.name;
      Heard().clear();
      std::vector<HWND> made;
      for (LRESULT answer : c.answers) {
        made.push_back(Make(answer));
        // Registration succeeds here because each window is top-level, alive and made on the GUI
        // thread.
        ASSERT_TRUE(SetSessionEndWindow(made.back(), true)) << name;
      }
      HWND bystander = Make(1);  // not registered: hears nothing
      t.fire();
      PumpUntilAnswered(made);
      for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(Heard()[made[i]], c.heard[i]) << name << ", window " << i;
        // IsWindow returns 0 for a destroyed window. When all agree, e.g. {1, 1, 1}, every
        // registered window is gone; when any refuses, they all survive.
        EXPECT_EQ(IsWindow(made[i]) == 0, c.destroyed) << name << ", window " << i;
      }
      EXPECT_EQ(Heard()[bystander], "") << name;
      EXPECT_TRUE(IsWindow(bystander)) << name;
      // The windows of this round are off.
      for (HWND w : made) {
        SetSessionEndWindow(w, false);
        if (IsWindow(w)) DestroyWindow(w);
      }
      // Cleared per round as well, because the sixteen trigger-and-case rounds share one test.
      ClearQuitSignal();
    }
  }
}

TEST_F(SessionEndTest, TheOrderIsAllQuestionsThenAllAnswers) {
  HWND a = Make(1), b = Make(1);
  // b is registered before a, so b is asked and told first.
  ASSERT_TRUE(SetSessionEndWindow(b, true));
  ASSERT_TRUE(SetSessionEndWindow(a, true));
  Sequence().clear();
  // A direct EndSession on the GUI thread delivers every message before it returns, so Sequence is
  // complete here without pumping.
  ASSERT_TRUE(EndSession());
  // In the order of registration, b first; every question before any end.
  const std::vector<std::pair<HWND, std::string>> expected{{b, "Q"}, {a, "Q"}, {b, "E1"}, {a, "E1"}};
  EXPECT_EQ(Sequence(), expected);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
}

TEST_F(SessionEndTest, ARequestWhileOneIsAnsweredIsDropped) {
  HWND w = Make(1);
  ASSERT_TRUE(SetSessionEndWindow(w, true));
  bool nested = true;
  // The nested request starts inside a's query while the outer one is still running; it must
  // return false and send nothing, so w hears only one "QE1".
  duringQuery = [&] { nested = EndSession(); };
  EXPECT_TRUE(EndSession());
  EXPECT_FALSE(nested);
  EXPECT_EQ(Heard()[w], "QE1");
}

TEST_F(SessionEndTest, OnlyLiveTopLevelWindowsRegister) {
  HWND top = Make(1);
  HWND child = CreateWindowEx(0, SessionClass(), "child", WS_CHILD, 0, 0, 10, 10, top,
                              reinterpret_cast<HMENU>(intptr_t{3}), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  // A child window is refused, and so is a null handle.
  EXPECT_FALSE(SetSessionEndWindow(child, true));
  EXPECT_FALSE(SetSessionEndWindow(nullptr, true));
  HWND gone = Make(1);
  ASSERT_TRUE(SetSessionEndWindow(gone, true));
  // gone stays registered but dead, so the EndSession below has to pass over it without sending
  // anything.
  DestroyWindow(gone);
  // Registered and taken off again: nothing is asked.
  ASSERT_TRUE(SetSessionEndWindow(top, true));
  ASSERT_TRUE(SetSessionEndWindow(top, false));
  // This returns true even though no live window is left registered.
  EXPECT_TRUE(EndSession());
  EXPECT_EQ(Heard()[top], "");
  EXPECT_EQ(Heard()[child], "");
  // top was never asked, so it is not destroyed.
  EXPECT_TRUE(IsWindow(top));
}

TEST_F(SessionEndTest, OffTheGuiThreadNothingHappens) {
  HWND w = Make(1);
  ASSERT_TRUE(SetSessionEndWindow(w, true));
  bool registered = true, ended = true;
  // Both calls come from another thread, so both return false and w is never asked.
  std::thread([&] {
    registered = SetSessionEndWindow(w, true);
    ended = EndSession();
  }).join();
  EXPECT_FALSE(registered);
  EXPECT_FALSE(ended);
  EXPECT_EQ(Heard()[w], "");
}

}  // namespace
