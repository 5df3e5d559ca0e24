#include "editor/foundation/ui/message_pump.h"

#include "platform/dialog/dialog.h"

namespace {

bool Pump(HWND hwndDlgCancel, const std::function<bool(const MSG&)>& takeAside, UINT kinds) {
  MSG msg;
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | kinds)) {
    if (msg.message == WM_QUIT) {
      // Taking the quit would leave the program running once the job ends.
      platform::PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (takeAside && takeAside(msg)) continue;
    if (hwndDlgCancel && platform::IsDialogMessage(hwndDlgCancel, &msg)) continue;
    platform::TranslateMessage(&msg);
    platform::DispatchMessage(&msg);
  }
  return true;
}

}  // namespace

bool PumpPendingMessagesTakingAside(HWND hwndDlgCancel, const std::function<bool(const MSG&)>& takeAside) {
  return Pump(hwndDlgCancel, takeAside, 0);
}

bool PumpMessagesHoldingInput() { return Pump(nullptr, nullptr, PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE); }
