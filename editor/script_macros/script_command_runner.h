// What runs a script's commands: the command executor, or what a test puts in its place to see
// the texts a script's arguments became.
#pragma once

class CEditView;

using ScriptCommandRunner = void (*)(CEditView* pcEditView, int nFuncID, const char* const* args, int nArgs);

// Puts a runner (null: the command executor again) and returns the previous one.
ScriptCommandRunner SetScriptCommandRunner(ScriptCommandRunner runner);
// The runner in place.
ScriptCommandRunner ScriptCommandRunnerNow();
