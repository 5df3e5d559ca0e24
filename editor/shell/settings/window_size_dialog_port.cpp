/*
 * One function-local static holds the installed runner. Installing swaps the new runner in and
 * returns the old one, and running either calls the installed runner or beeps and returns false
 * when the slot is empty.
 */
#include "editor/shell/settings/window_size_dialog_port.h"

#include <utility>

#include "platform/beep.h"

namespace {
WindowSizeDialogRunner& Slot() {
  static WindowSizeDialogRunner runner;
  return runner;
}
}  // namespace

WindowSizeDialogRunner SetWindowSizeDialogRunner(WindowSizeDialogRunner runner) {
  return std::exchange(Slot(), std::move(runner));
}

bool RunWindowSizeDialog(HWND owner, WindowSizeChoice* choice) {
  if (!Slot()) {
    platform::MessageBeep(MB_ICONHAND);
    return false;
  }
  return Slot()(owner, choice);
}
