/*
 * Keeps one process-wide runner for script commands, RunMacroCommand at first; setting another
 * returns the previous one, so a caller can put it back.
 */
#include "editor/script_macros/script_command_runner.h"

#include "editor/view/macros/macro_command.h"

namespace {

ScriptCommandRunner& Runner() {
  static ScriptCommandRunner runner = &RunMacroCommand;
  return runner;
}

}  // namespace

ScriptCommandRunner SetScriptCommandRunner(ScriptCommandRunner runner) {
  const ScriptCommandRunner previous = Runner();
  Runner() = runner ? runner : &RunMacroCommand;
  return previous;
}

ScriptCommandRunner ScriptCommandRunnerNow() { return Runner(); }
