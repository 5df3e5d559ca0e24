#pragma once
// The function evaluator: the sixteen queries a script engine may ask of the pane it runs on (its
// document, caret, selection and modes), ids 40001-40016.

#include <span>

#include "editor/view/macros/macro_value.h"

class CEditView;

// Answers function nFuncID with the arguments into *result. False for an unknown id, a wrong
// number of arguments, an argument that does not convert, or a query that cannot be answered
// (then *result is untouched). Texts stay Shift-JIS.
bool EvaluateMacroFunction(CEditView* pcEditView, int nFuncID, std::span<const MacroValue> args,
                           MacroValue* result);
