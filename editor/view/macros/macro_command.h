#pragma once
// The two doors through which every macro engine acts on the editor: the command executor, which
// checks a command's text arguments and runs it on the pane, and the function evaluator
// (macro_function.h), which answers the query functions.

#include <cstdint>

class CEditView;

// Runs a command with up to four text arguments (numbers in decimal; a missing one is null). A
// command whose required arguments are missing is told in a box and not run. The options of the
// search, replace, grep and jump commands go into the shared settings, the histories and the
// dialogs' fields, from where those commands take them; a macro's grep starts a grep window.
void RunMacroCommand(CEditView* pcEditView, int nFuncID, const char* const* args, int nArgs);

// A number argument read as decimal text: blanks, a sign and digits, saturating at the 32-bit
// limits; 0 for a text that is not a number (and for null).
int32_t MacroNumber(const char* text);
