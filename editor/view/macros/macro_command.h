#pragma once
// The two doors through which every macro engine acts on the editor: the command executor, which
// checks a command's text arguments and runs it on the pane, and the function evaluator, which
// answers the query functions.

class CEditView;

// Runs a command with up to four text arguments (numbers in decimal; a missing one is null). A
// command whose required arguments are missing is told in a box and not run.
void RunMacroCommand(CEditView* pcEditView, int nFuncID, const char* const* args, int nArgs);
