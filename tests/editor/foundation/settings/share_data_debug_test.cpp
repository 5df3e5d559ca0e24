/*
 * Follows DebugPrint's path: it formats the text, hands it to the output window through the
 * record's exchange text and a MYWM_ADDSTRING message, and if there is no output window it calls
 * the launcher and waits up to a set time for hwndOutput to appear before writing to stderr
 * instead. The launcher and the wait are static, so each test sets them and puts them back. A
 * window of the edit class records what reaches it, and the second test checks that focus moves
 * only when the print started that window.
 */
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "editor/foundation/settings/share_data.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/foreground_window.h"
#include "platform/window/gui_app.h"
#include "platform/desktop/ipc.h"
#include "platform/window/window.h"
#include "scoped_named_objects.h"

namespace {

std::string received;
// The exchange text is read while the message is being handled, because the next print overwrites
// it.
LRESULT OutputProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MYWM_ADDSTRING) {
    received = CShareData::GetInstance()->GetShareData()->szExchangeText;
    return 1;
  }
  return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(DebugPrint, WaitsForTheOutputWindowThenFallsBackToStderr) {
  platform::EnsureGuiApp();
  const ScopedNamedObjects names("CShareData-test-debug");
  auto record = std::make_unique<SharedSettings>();
  CShareData::InitDefaults(*record);
  CShareData share;
  share.Attach(record.get(), names.c_str());

  // No output window and no one to start it: the text goes to stderr at once.
  testing::internal::CaptureStderr();
  // No launcher is set and no output window is in the record yet, so the text goes straight to
  // stderr.
  share.DebugPrint("line %d\n", 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "line 1\n");

  // A launcher that registers the output window late: the text waits for it.
  WNDCLASSEX wc;
  wc.lpfnWndProc = OutputProc;
  wc.lpszClassName = kEditWindowClass;
  platform::RegisterClassEx(&wc);
  HWND hwnd =
      platform::CreateWindowEx(0, kEditWindowClass, "output", 0, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  // Registering the window gives it an id that can be placed in hwndOutput.
  const auto id = platform::ipc::RegisterWindow(hwnd, kEditWindowClass);
  int launched = 0;
  // Writing the id into the record is what ends DebugPrint's wait, and the counter shows that the
  // launcher runs only once.
  CShareData::SetOutputWindowLauncher([&] {
    ++launched;
    record->hwndOutput = id;
  });
  share.DebugPrint("%s=%d", "x", 42);
  EXPECT_EQ(launched, 1);
  EXPECT_EQ(received, "x=42");
  // A long text is cut to what the exchange takes from one request.
  share.DebugPrint("%s", std::string(5000, 'y').c_str());
  EXPECT_EQ(received.size(), 1023u);
  // hwndOutput is already set, so the launcher is not called again.
  EXPECT_EQ(launched, 1);

  // A launcher that never brings a window: the wait ends at its limit.
  record->hwndOutput = 0;
  CShareData::SetOutputWindowLauncher([] {});
  CShareData::SetOutputWindowWait(std::chrono::milliseconds(50));
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  share.DebugPrint("late");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "late");
  // Any answer well under 2 s shows that the 50 ms limit was kept, not the 10 s one.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  // These static settings would otherwise carry over into later tests.
  CShareData::SetOutputWindowLauncher(nullptr);
  CShareData::SetOutputWindowWait(std::chrono::milliseconds(10000));
  platform::ipc::UnregisterWindow(id);
  platform::DestroyWindow(hwnd);
}

// Keeps dispatching messages until the span ends, so activation changes are processed before the
// focus is checked.
void PumpFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) platform::DispatchMessage(&msg);
  }
}

// Text for an output window that is already there leaves the focus where it is; only a window
// started for the text comes to the front.
TEST(DebugPrint, OnlyAnOutputWindowStartedForTheTextComesToTheFront) {
  platform::EnsureGuiApp();
  const ScopedNamedObjects names("CShareData-test-debug-front");
  auto record = std::make_unique<SharedSettings>();
  CShareData::InitDefaults(*record);
  CShareData share;
  share.Attach(record.get(), names.c_str());
  WNDCLASSEX wc;
  wc.lpfnWndProc = OutputProc;
  wc.lpszClassName = kEditWindowClass;
  platform::RegisterClassEx(&wc);
  HWND output = platform::CreateWindowEx(0, kEditWindowClass, "output", WS_CAPTION | WS_SYSMENU, 0, 0, 80, 60, nullptr,
                                         nullptr, nullptr, nullptr);
  HWND other = platform::CreateWindowEx(0, kEditWindowClass, "other", WS_CAPTION | WS_SYSMENU, 100, 0, 80, 60, nullptr,
                                        nullptr, nullptr, nullptr);
  platform::ShowWindow(output, SW_SHOW);
  platform::ShowWindow(other, SW_SHOW);
  const auto id = platform::ipc::RegisterWindow(output, kEditWindowClass);
  CShareData::SetOutputWindowLauncher([&] { record->hwndOutput = id; });

  share.DebugPrint("first");
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(received, "first");
  // The first print called the launcher, so the window it got is brought forward.
  EXPECT_EQ(platform::GetActiveWindow(), output) << "started for the text";

  platform::SetForegroundWindow(other);
  PumpFor(std::chrono::milliseconds(100));
  ASSERT_EQ(platform::GetActiveWindow(), other);
  // hwndOutput is set this time, so the launcher is not called and focus stays on other.
  share.DebugPrint("second");
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(received, "second");
  EXPECT_EQ(platform::GetActiveWindow(), other) << "already there: it stays behind";

  CShareData::SetOutputWindowLauncher(nullptr);
  platform::ipc::UnregisterWindow(id);
  platform::DestroyWindow(other);
  platform::DestroyWindow(output);
}

}  // namespace
