// TranslateMessage: the characters of a key-down. The toolkit gives a key's text with its press; it
// travels with the key-down's message in the queue, however long that waits, and is handed out
// with it for the pump's TranslateMessage of that very message.
#include "platform/window/key_text.h"

#include <utility>

#include "platform/window/gui_app.h"
#include "platform/window/modifier_keys.h"
#include "platform/window/window_qt.h"

namespace platform {
namespace {

struct HandedOut {
  uint64_t serial = 0;
  MSG msg{};
  std::string sjis;
};

// Touched on the GUI thread only.
HandedOut& TheHandedOut() {
  static HandedOut handedOut;
  return handedOut;
}

}  // namespace

void HandOutKeyText(const MSG& msg, std::string sjis) {
  HandedOut& out = TheHandedOut();
  if (msg.message != WM_KEYDOWN || sjis.empty()) {
    out = {};
    return;
  }
  out = {LiveSerial(msg.hwnd), msg, std::move(sjis)};
}

// The characters go to the front of the queue, lead byte first, so that they come before any key
// pressed after this one, as they were typed.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || !IsGuiThread()) return 0;
  HandedOut& out = TheHandedOut();
  const uint64_t serial = LiveSerial(msg->hwnd);
  if (serial == 0 || out.sjis.empty() || out.serial != serial || out.msg.hwnd != msg->hwnd ||
      out.msg.wParam != msg->wParam || out.msg.lParam != msg->lParam) {
    return 0;
  }
  const std::string sjis = std::exchange(out, {}).sjis;
  for (auto byte = sjis.rbegin(); byte != sjis.rend(); ++byte) {
    QueueMessageFirst(MSG{msg->hwnd, WM_CHAR, static_cast<uint8_t>(*byte), msg->lParam}, RecordedModifiers());
  }
  return 1;
}

}  // namespace platform
