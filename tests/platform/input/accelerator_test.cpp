// Translating keys with an accelerator table: which key-downs become commands, with which
// modifiers held.
#include "platform/input/accelerator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/gui_app.h"
#include "platform/input/key_state.h"
#include "platform/window/simulated_input.h"
#include "platform/window/window_qt.h"
#include "tests/platform/recording_window.h"

namespace {

using namespace platform;
using platform_test::ChildWindowFixture;
using platform_test::Seen;

constexpr int kF3 = VK_F1 + 2;

// Holds or lets go of a modifier as the keyboard would tell the program.
void Modifier(HWND hwnd, int qtKey, bool down) {
  QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier);
  QCoreApplication::sendEvent(hwnd, &event);
}

TEST(TranslateAccelerator, MatchingKeyDownsBecomeCommandsWithTheirModifiersExactly) {
  ChildWindowFixture windows;
  const ACCEL entries[] = {
      {FVIRTKEY | FNOINVERT | FCONTROL, 'S', 30103},
      {FVIRTKEY | FNOINVERT | FCONTROL | FSHIFT, 'S', 30104},
      {FVIRTKEY | FNOINVERT, kF3, 30902},
      {FVIRTKEY | FNOINVERT | FALT, 'X', 31270},
      {FNOINVERT, 'q', 30195},  // not a virtual key: never a key-down's
      {FVIRTKEY | FNOINVERT, kF3, 1},  // a later entry of the same key loses
  };
  HACCEL table = CreateAcceleratorTable(entries, 6);
  ASSERT_NE(table, nullptr);
  struct Case {
    const char* name;
    UINT message;
    WPARAM key;
    bool shift, control, alt;
    UINT command;  // 0: not translated
  };
  const Case cases[] = {
      {"Ctrl+S", WM_KEYDOWN, 'S', false, true, false, 30103},
      {"Ctrl+Shift+S", WM_KEYDOWN, 'S', true, true, false, 30104},
      {"S alone", WM_KEYDOWN, 'S', false, false, false, 0},
      {"Ctrl+Alt+S has no entry", WM_KEYDOWN, 'S', false, true, true, 0},
      {"F3, the first entry", WM_KEYDOWN, kF3, false, false, false, 30902},
      {"Shift+F3 has no entry", WM_KEYDOWN, kF3, true, false, false, 0},
      {"Alt+X as a system key", WM_SYSKEYDOWN, 'X', false, false, false, 31270},
      {"Alt+X held", WM_KEYDOWN, 'X', false, false, true, 31270},
      {"a key-up", WM_KEYUP, 'S', false, true, false, 0},
      {"a character", WM_CHAR, 'q', false, false, false, 0},
  };
  for (const Case& c : cases) {
    Modifier(windows.parent, Qt::Key_Shift, c.shift);
    Modifier(windows.parent, Qt::Key_Control, c.control);
    Modifier(windows.parent, Qt::Key_Alt, c.alt);
    platform_test::SeenMessages().clear();
    const MSG msg{windows.child, c.message, c.key, 1};
    EXPECT_EQ(TranslateAccelerator(windows.parent, table, &msg), c.command ? 1 : 0) << c.name;
    const std::vector<Seen> commands =
        platform_test::SeenBy(windows.parent, [](UINT m) { return m == WM_COMMAND; });
    if (c.command) {
      ASSERT_EQ(commands.size(), 1u) << c.name;  // sent, not queued
      EXPECT_EQ(commands[0].wParam, MAKEWPARAM(c.command, 1)) << c.name;
      EXPECT_EQ(commands[0].lParam, 0) << c.name;
    } else {
      EXPECT_TRUE(commands.empty()) << c.name;
    }
  }
  Modifier(windows.parent, Qt::Key_Shift, false);
  Modifier(windows.parent, Qt::Key_Control, false);
  Modifier(windows.parent, Qt::Key_Alt, false);

  const MSG key{windows.child, WM_KEYDOWN, kF3, 1};
  EXPECT_EQ(TranslateAccelerator(nullptr, table, &key), 0);
  EXPECT_EQ(TranslateAccelerator(windows.parent, table, nullptr), 0);
  ASSERT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_EQ(TranslateAccelerator(windows.parent, table, &key), 0);  // a destroyed table
}

// A key from the keyboard (a native key code) with the desktop's modifier state at that moment.
void KeyboardKey(HWND hwnd, int qtKey, quint32 keyCode, bool down, Qt::KeyboardModifiers held, const char* text = "") {
  QCoreApplication::postEvent(hwnd, new QKeyEvent(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, held, keyCode,
                                                  0, 0, QString::fromLatin1(text)));
}

// Keys that waited in the queue (the window was busy, or stopped and continued) are judged by the
// modifiers held when they were pressed, not by those held when the loop gets round to them.
TEST(TranslateAccelerator, KeysThatWaitedKeepTheModifiersTheyWerePressedWith) {
  ChildWindowFixture windows;
  const HWND hwnd = windows.parent;
  const ACCEL entries[] = {
      {FVIRTKEY | FNOINVERT | FCONTROL, 'F', 30901},
      {FVIRTKEY | FNOINVERT | FCONTROL, 'S', 30103},
  };
  HACCEL table = CreateAcceleratorTable(entries, 2);
  ASSERT_NE(table, nullptr);
  constexpr quint32 kControlCode = 37, kSCode = 39;  // the keyboard's codes of Ctrl and S
  struct Case {
    const char* name;
    std::function<void()> press;  // all of it before the loop runs
    std::vector<WPARAM> commands;
    std::string typed;
  };
  const Case cases[] = {
      {"Ctrl+F let go before the loop runs",
       [&] {
         SimulateKey(hwnd, Qt::Key_Control, true);
         SimulateKey(hwnd, Qt::Key_F, true);
         SimulateKey(hwnd, Qt::Key_Control, false);
         SimulateKey(hwnd, Qt::Key_F, false);
       },
       {MAKEWPARAM(30901, 1)},
       ""},
      {"s, then Ctrl pressed and held",
       [&] {
         SimulateTypedKey(hwnd, Qt::Key_S, "s");
         SimulateKey(hwnd, Qt::Key_Control, true);
       },
       {},
       "s"},
      {"a Ctrl whose release went elsewhere, then s from the keyboard",
       [&] {
         KeyboardKey(hwnd, Qt::Key_Control, kControlCode, true, Qt::NoModifier);
         KeyboardKey(hwnd, Qt::Key_S, kSCode, true, Qt::NoModifier, "s");
         KeyboardKey(hwnd, Qt::Key_S, kSCode, false, Qt::NoModifier, "s");
       },
       {},
       "s"},
      {"Ctrl+S from the keyboard, let go before the loop runs",
       [&] {
         KeyboardKey(hwnd, Qt::Key_Control, kControlCode, true, Qt::NoModifier);
         KeyboardKey(hwnd, Qt::Key_S, kSCode, true, Qt::ControlModifier, "\x13");
         KeyboardKey(hwnd, Qt::Key_Control, kControlCode, false, Qt::ControlModifier);
         KeyboardKey(hwnd, Qt::Key_S, kSCode, false, Qt::NoModifier, "s");
       },
       {MAKEWPARAM(30103, 1)},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.press();
    // Everything reaches the queue before anything is taken from it, as when a busy window's
    // loop comes back.
    QCoreApplication::processEvents();
    platform_test::SeenMessages().clear();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAccelerator(hwnd, table, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::vector<WPARAM> commands;
    for (const Seen& s : platform_test::SeenBy(hwnd, [](UINT m) { return m == WM_COMMAND; })) commands.push_back(s.wParam);
    std::string typed;
    for (const Seen& s : platform_test::SeenBy(hwnd, [](UINT m) { return m == WM_CHAR; })) typed += static_cast<char>(s.wParam);
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(typed, c.typed);
    SimulateKey(hwnd, Qt::Key_Control, false);
    platform_test::PumpTranslated();
  }
  DestroyAcceleratorTable(table);
}

}  // namespace
