/*
 * Holds one process-wide input dialog runner in a function-local static that SetInputDialogRunner
 * swaps and RunInputDialog calls.
 */
#include "editor/shell/settings/input_dialog_port.h"

#include <utility>

#include "platform/window/beep.h"

namespace {
InputDialogRunner& Slot() {
  static InputDialogRunner runner;
  return runner;
}
}  // namespace

// std::exchange hands back the previous runner, so a caller can put it back later.
InputDialogRunner SetInputDialogRunner(InputDialogRunner runner) { return std::exchange(Slot(), std::move(runner)); }

bool RunInputDialog(HWND owner, const char* caption, const char* prompt, int maxBytes, char* text) {
  if (!Slot()) {
    platform::MessageBeep(MB_ICONHAND);
    return false;
  }
  return Slot()(owner, caption, prompt, maxBytes, text);
}
