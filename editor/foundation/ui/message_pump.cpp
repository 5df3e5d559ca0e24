#include "editor/foundation/ui/message_pump.h"

#include "platform/dialog/dialog.h"

namespace {

constexpr UINT kAllButInput = PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE;

// The next message the job may handle now. The user's input waits in the queue, in its order, for
// the job's end (a key typed while a file loads would edit the half-read text), except what is
// typed or clicked in the job's own dialog.
bool TakeNext(HWND dialog, MSG* msg) {
  if (platform::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE | kAllButInput)) return true;
  return dialog && platform::PeekMessage(msg, dialog, 0, 0, PM_REMOVE | PM_QS_INPUT);
}

}  // namespace

bool PumpPendingMessagesTakingAside(HWND hwndDlgCancel, const std::function<bool(const MSG&)>& takeAside) {
  MSG msg;
  while (TakeNext(hwndDlgCancel, &msg)) {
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
