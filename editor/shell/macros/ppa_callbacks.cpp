/*
 * Answers the PPA interpreter's callbacks for the running program. Procedure calls go straight to
 * RunMacroCommand. Function calls are typed by their function-table row, evaluated by
 * EvaluateMacroFunction, and reported through *error and *result. Every callback shares the one
 * PpaRunState: Execute sets the pane before a run, PpaFinish clears it after, and it also holds
 * the string result, the UserErrorMes text and the flag limiting PpaError to one message per run.
 */
#include "editor/shell/macros/ppa_callbacks.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "editor/foundation/text/show_message_box.h"
#include "editor/shell/macros/ppa_declaration.h"
#include "editor/shell/macros/ppa_dll.h"
#include "editor/view/commands/command_table.h"
#include "editor/view/macros/macro_command.h"
#include "editor/view/macros/macro_function.h"
#include "editor/view/pane/edit_view.h"
#include "platform/text/sjis_literal.h"

namespace {

// Function ids lie above this base; an id at or below it is taken as a command and never looked
// up.
constexpr int kFunctionIdBase = 40000;

// The function table's row of an id; null for a command or an unknown id.
const MacroFuncInfo* FunctionRow(int id) {
  // Scans only the function table, which ends at its row whose id is -1.
  for (const MacroFuncInfo* row = m_MacroFuncInfoNotCommandArr; row->m_nFuncID != -1; ++row)
    if (row->m_nFuncID == id) return row;
  return nullptr;
}

// The interpreter's texts as the row declares its arguments (at most four); nothing for a
// command's id or an argument the row does not declare as an integer or a text.
std::optional<std::vector<MacroValue>> FunctionArguments(int id, const char* const* args, int count) {
  const MacroFuncInfo* row = id > kFunctionIdBase ? FunctionRow(id) : nullptr;
  if (!row) return std::nullopt;
  std::vector<MacroValue> values;
  // Counts above four become four and negative counts zero. A count beyond the row's declared
  // arguments reaches a slot that is neither integer nor text, so the whole call fails: a row with
  // one integer argument called with two gives nothing.
  const int n = std::clamp(count, 0, 4);
  for (int i = 0; i < n; ++i) {
    const char* text = args ? args[i] : nullptr;
    switch (row->m_varArguments[i]) {
      case kVtInt:
        values.emplace_back(MacroNumber(text));
        break;
      case kVtText:
        values.emplace_back(text);
        break;
      default:
        return std::nullopt;
    }
  }
  return values;
}

// The evaluator's answer, or nothing when the call failed.
std::optional<MacroValue> Evaluate(int id, const char* const* args, int count) {
  const std::optional<std::vector<MacroValue>> values = FunctionArguments(id, args, count);
  if (!values) return std::nullopt;
  MacroValue result;
  if (!EvaluateMacroFunction(GetPpaRunState().pane, id, *values, &result)) return std::nullopt;
  return result;
}

void SetError(int* error, int code) {
  if (error) *error = code;
}

}  // namespace

PpaRunState& GetPpaRunState() {
  static PpaRunState state;
  return state;
}

void PpaProcedure(int id, const char* const* args, int count, int* error) {
  SetError(error, 0);
  RunMacroCommand(GetPpaRunState().pane, id, args, std::clamp(count, 0, 4));
}

void PpaIntFunction(int id, const char* const* args, int count, int* error, int* result) {
  const std::optional<MacroValue> value = Evaluate(id, args, count);
  if (!value) {
    // The error is the id plus one so that 0 still means none; PpaError subtracts the one again,
    // so a failed 40004 comes back as 40005 and is shown with row 40004's declaration.
    SetError(error, id + 1);
    return;
  }
  if (value->IsText()) {
    // A text answer to an integer function is -2, which PpaError shows as an undefined error with
    // that code.
    SetError(error, -2);
    return;
  }
  if (result) *result = value->ToInt().value_or(0);
  SetError(error, 0);
}

void PpaStrFunction(int id, const char* const* args, int count, int* error, const char** result) {
  PpaRunState& run = GetPpaRunState();
  const std::optional<MacroValue> value = Evaluate(id, args, count);
  if (!value || !value->IsText()) {
    SetError(error, id + 1);
    if (result) *result = "";
    return;
  }
  // Kept in the run state so the pointer handed out stays valid until the next string function or
  // PpaFinish.
  run.result = value->ToText();
  if (result) *result = run.result.c_str();
  SetError(error, 0);
}

void PpaStrObject(int index, unsigned char mode, int* error, const char** value) {
  PpaRunState& run = GetPpaRunState();
  if (index != CPpaDll::kUserErrorMesIndex) {
    SetError(error, -1);
    return;
  }
  if (mode == 0) {
    if (value) *value = run.userErrorMes.c_str();
  } else if (mode == 1) {
    // A null pointer or null text clears it; a mode other than 0 or 1 changes nothing yet still
    // reports success.
    run.userErrorMes = value && *value ? *value : "";
  }
  SetError(error, 0);
}

void PpaError(int code, const char* text) {
  PpaRunState& run = GetPpaRunState();
  // Only a run's first error is shown; Execute and PpaFinish clear the flag.
  if (run.errorShown) return;
  run.errorShown = true;
  const char* detail = text ? text : "";
  std::string message;
  if (code == 0) {
    message = *detail ? detail : "詳細不明のエラー"_sj;
  } else if (code < 0) {
    char head[64];
    std::snprintf(head, sizeof head, "%s%d\n", "未定義のエラー\nError_CD="_sj, code);
    message = head;
    message += detail;
  } else if (const MacroFuncInfo* row = FunctionRow(code - 1)) {
    message = "関数の実行エラー\n"_sj;
    message += MakePpaDeclaration(*row);
  } else {
    char line[96];
    std::snprintf(line, sizeof line, "%s%d", "不明な関数の実行エラー(バグです)\nFunc_ID="_sj, code - 1);
    message = line;
  }
  if (!run.userErrorMes.empty()) {
    message += "\n";
    message += run.userErrorMes;
  }
  ShowMessageBox(run.pane ? run.pane->m_hWnd : nullptr, MB_OK, "PPA実行エラー"_sj, "%s", message.c_str());
}

void PpaFinish() {
  PpaRunState& run = GetPpaRunState();
  // Resets all Execute sets except the settings record, so a later error box gets no owner window.
  run.result.clear();
  run.userErrorMes.clear();
  run.pane = nullptr;
  run.errorShown = false;
}
