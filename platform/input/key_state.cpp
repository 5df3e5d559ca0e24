#include "platform/input/key_state.h"

#include <QGuiApplication>

#include "platform/window/gui_app.h"
#include "platform/window/modifier_keys.h"

namespace platform {
namespace {

bool IsDown(const ModifierKeys& keys, int virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: return keys.shift;
    case VK_CONTROL: return keys.control;
    case VK_MENU: return keys.alt;
    default: return false;
  }
}

// What was heard, where no key message is being processed.
ModifierKeys Heard() {
  // Without a screen there is no keyboard to ask: what it answers is left over from earlier events.
  const bool screen = HasScreen();
  const Qt::KeyboardModifiers desktop = screen ? QGuiApplication::queryKeyboardModifiers() : Qt::NoModifier;
  // A key pressed on the keyboard may be released where the program never hears it: a shortcut
  // that opens a modal dialog has its release sent to the window the dialog has just blocked, and
  // the toolkit drops it. Where the desktop tells the state, it decides for such a press; a
  // simulated press lasts until its simulated release.
  const auto down = [&](const HeardModifier& held, Qt::KeyboardModifier mask) {
    return (held.down && !(held.fromKeyboard && screen)) || (desktop & mask) != 0;
  };
  const HeardModifierKeys& held = HeardModifiers();
  return {down(held.shift, Qt::ShiftModifier), down(held.control, Qt::ControlModifier), down(held.alt, Qt::AltModifier)};
}

}  // namespace

SHORT GetKeyState(int virtualKey) {
  if (!IsGuiThread()) return 0;
  // A key message is judged by the modifiers it was pressed with, never by those held when the
  // program gets round to it: a key typed while the window was busy would otherwise take a
  // modifier pressed after it (an "s" then Ctrl saved the file).
  const std::optional<ModifierKeys> recorded = RecordedModifiers();
  return IsDown(recorded ? *recorded : Heard(), virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

}  // namespace platform
