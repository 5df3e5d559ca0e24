/*
 * Empties the thread's message queue without waiting, with one loop shared by the dialog-aware
 * pump and the pump that leaves the user's input queued.
 */
#include "editor/foundation/ui/message_pump.h"

#include "editor/foundation/ui/system_utils.h"
#include "platform/dialog/dialog.h"

namespace {

bool Pump(HWND hwndDlgCancel, UINT kinds) {
  MSG msg;
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | kinds)) {
    if (msg.message == WM_QUIT) {
      // Taking the quit would leave the program running once the job ends.
      platform::PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (hwndDlgCancel && platform::IsDialogMessage(hwndDlgCancel, &msg)) continue;
    platform::TranslateMessage(&msg);
    platform::DispatchMessage(&msg);
  }
  return true;
}

}  // namespace

bool PumpPendingMessages(HWND hwndDlgCancel) { return Pump(hwndDlgCancel, 0); }

// Only posted, paint and sent messages are removed, so key and mouse input stay queued in their
// order.
bool PumpMessagesHoldingInput() { return Pump(nullptr, PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE); }
