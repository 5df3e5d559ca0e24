#include "editor/foundation/ui/message_pump.h"

#include "platform/dialog/dialog.h"

bool PumpPendingMessagesTakingAside(HWND hwndDlgCancel, const std::function<bool(const MSG&)>& takeAside) {
  MSG msg;
  while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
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
