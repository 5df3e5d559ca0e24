// WM_COPYDATA through an ipc id: the window gets the sender, the tag and the bytes, exactly.
#include <gtest/gtest.h>
#include <string>

#include "platform/window/gui_app.h"
#include "platform/desktop/ipc.h"
#include "platform/window/window.h"

namespace {

using namespace platform;

// What the window procedure last saw of a WM_COPYDATA; calls counts each arrival, so a send that
// never reaches the window leaves the record as it was.
struct Received {
  WPARAM from = 0;
  uintptr_t tag = 0;
  std::string bytes;
  int calls = 0;
};

// A function-local static, so the window procedure, which has no context of its own, and the test
// share one record.
Received& Last() {
  static Received received;
  return received;
}

LRESULT CopyDataProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProc(hwnd, message, wParam, lParam);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  // The bytes are taken with their length cbData, so an embedded zero byte and a zero length both
  // come through whole; calls is read before the record is replaced.
  Last() = {wParam, data->dwData, std::string(static_cast<const char*>(data->lpData), data->cbData), Last().calls + 1};
  // A fixed answer that the test checks as the result of SendCopyData.
  return 7;
}

TEST(IpcCopyData, TheWindowGetsSenderTagAndBytes) {
  EnsureGuiApp();
  WNDCLASSEX wc;
  wc.lpfnWndProc = CopyDataProc;
  wc.lpszClassName = "IpcCopyDataTestWindow";
  ASSERT_NE(RegisterClassEx(&wc), 0);
  HWND hwnd = CreateWindowEx(0, "IpcCopyDataTestWindow", "w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const ipc::WindowId id = ipc::RegisterWindow(hwnd, "IpcCopyDataTestWindow");
  ASSERT_NE(id, 0u);

  // Five bytes with a zero in the middle and high bytes, so a copy that stopped at the first zero
  // would not compare equal.
  const std::string bytes("a\0\xFF\x81\x40", 5);
  EXPECT_EQ(ipc::SendCopyData(id, 0x123, 0xABCD, bytes), 7);
  EXPECT_EQ(Last().from, 0x123u);
  EXPECT_EQ(Last().tag, 0xABCDu);
  EXPECT_EQ(Last().bytes, bytes);
  EXPECT_EQ(ipc::SendCopyData(id, 0, 1, {}), 7);
  EXPECT_EQ(Last().bytes, "");
  EXPECT_EQ(Last().calls, 2);

  ipc::UnregisterWindow(id);
  // Once unregistered, the send gives 0 and the count stays at 2, so the window was not reached.
  EXPECT_EQ(ipc::SendCopyData(id, 0, 1, bytes), 0);
  EXPECT_EQ(Last().calls, 2);
  DestroyWindow(hwnd);
}

}  // namespace
