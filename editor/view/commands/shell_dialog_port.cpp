/*
 * Keeps the shell's dialog runners in one function-local static that Set swaps whole and Get
 * reads.
 */
#include "editor/view/commands/shell_dialog_port.h"

#include <utility>

namespace {

ShellDialogRunners& Runners() {
  static ShellDialogRunners runners;
  return runners;
}

}  // namespace

ShellDialogRunners SetShellDialogRunners(ShellDialogRunners runners) {
  return std::exchange(Runners(), std::move(runners));
}

const ShellDialogRunners& GetShellDialogRunners() { return Runners(); }
