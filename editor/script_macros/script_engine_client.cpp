#include "editor/script_macros/script_engine_client.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/foundation/text/show_message_box.h"
#include "editor/script_macros/script_command_runner.h"
#include "editor/script_macros/script_job.h"
#include "editor/script_macros/script_methods.h"
#include "editor/script_macros/script_module_abi.h"
#include "editor/script_macros/script_names.h"
#include "editor/script_macros/script_text.h"
#include "editor/view/macros/macro_function.h"
#include "editor/view/pane/edit_view.h"
#include "platform/system/dynlib.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"

const char* const kScriptEngineMissing = "指名のスクリプトエンジンが見つかりません"_sj;

namespace {

// The language is known but its engine cannot be made: the module is missing, does not load, or is
// of another version.
constexpr const char* kScriptEngineNotCreated = "指名のスクリプトエンジンが作成できません"_sj;

constexpr char kModuleFile[] = "tovara_script.so";
constexpr size_t kMaxBoxText = 1023;
constexpr int kMaxArgs = 4;

// The engine's entry, null when the module is missing. Looked for once, on the first run, and kept
// until the process ends: the engine's libraries load once, whatever the number of scripts.
TovaraRunScriptFn EngineEntry() {
  static const auto entry = reinterpret_cast<TovaraRunScriptFn>(
      platform::DynLib::KeptSymbolBesideExecutable(kModuleFile, kScriptModuleEntry));
  return entry;
}

struct HostContext {
  CEditView* pane;
  CScriptJob* job;
  std::u16string answer;  // the text of the last call's result
};

std::string Sjis(const TovaraScriptValue& value) { return Utf16ToSjis({value.text, value.length}); }

// A command's argument as text; what has no text form (an object, undefined) is "".
std::string CommandText(const TovaraScriptValue& value) {
  return value.type == kScriptOther ? std::string() : Sjis(value);
}

// A function's argument: a whole number within 32 bits as a number, a string as its text; the
// rest as a text that no function reads as a number.
MacroValue FunctionArgument(const TovaraScriptValue& value) {
  switch (value.type) {
    case kScriptNumber:
      if (std::isfinite(value.number) && value.number >= INT32_MIN && value.number <= INT32_MAX)
        return MacroValue(static_cast<int32_t>(std::lround(value.number)));
      return MacroValue(Sjis(value));
    case kScriptBool:
      return MacroValue(value.number != 0 ? 1 : 0);
    case kScriptString:
      return MacroValue(Sjis(value));
    default:
      return MacroValue("");
  }
}

int32_t Lookup(void*, const char16_t* name, size_t length) { return FindScriptMethod({name, length}); }

void CallOnGui(HostContext& host, int32_t index, const TovaraScriptValue* args, int32_t argc,
               TovaraScriptResult* result) {
  const std::span<const ScriptMethod> methods = ScriptMethods();
  if (index < 0 || static_cast<size_t>(index) >= methods.size()) return;
  const ScriptMethod& method = methods[static_cast<size_t>(index)];
  const int count = std::clamp(argc, 0, kMaxArgs);
  if (!method.function) {
    std::string texts[kMaxArgs];
    const char* pointers[kMaxArgs] = {};
    for (int i = 0; i < count; ++i) {
      texts[i] = CommandText(args[i]);
      pointers[i] = texts[i].c_str();
    }
    ScriptCommandRunnerNow()(host.pane, method.id, pointers, count);
    return;
  }
  std::vector<MacroValue> values;
  for (int i = 0; i < count; ++i) values.push_back(FunctionArgument(args[i]));
  MacroValue answer;
  if (!EvaluateMacroFunction(host.pane, method.id, values, &answer)) {
    host.answer.assign(method.name, method.name + std::char_traits<char>::length(method.name));
    host.answer += u" の実行に失敗しました";
    *result = {kScriptResultError, 0, host.answer.data(), host.answer.size()};
  } else if (answer.IsText()) {
    host.answer = SjisToUtf16(answer.ToText());
    *result = {kScriptResultText, 0, host.answer.data(), host.answer.size()};
  } else {
    *result = {kScriptResultNumber, answer.ToInt().value_or(0), nullptr, 0};
  }
}

// The script's thread asks; the GUI thread runs the call.
void Call(void* context, int32_t index, const TovaraScriptValue* args, int32_t argc, TovaraScriptResult* result) {
  HostContext& host = *static_cast<HostContext*>(context);
  *result = {kScriptResultNone, 0, nullptr, 0};
  host.job->OnGui([&] { CallOnGui(host, index, args, argc, result); });
}

void Report(void* context, const char16_t* message, size_t messageLength, const char16_t* name, size_t nameLength) {
  HostContext& host = *static_cast<HostContext*>(context);
  host.job->OnGui([&] {
    ReportScriptError(host.pane, Utf16ToSjis({message, messageLength}), Utf16ToSjis({name, nameLength}));
  });
}

int32_t StopRequested(void* context) { return static_cast<HostContext*>(context)->job->StopRequested() ? 1 : 0; }

}  // namespace

void ReportScriptError(CEditView* pane, std::string_view message, std::string_view source) {
  const std::string text(message.substr(0, platform::SjisWholePrefix(message, kMaxBoxText)));
  const std::string title(source.substr(0, platform::SjisWholePrefix(source, kMaxBoxText)));
  ShowMessageBox(pane ? pane->m_hWnd : nullptr, MB_OK | MB_ICONSTOP, title.c_str(), "%s", text.c_str());
}

bool CScriptEngineClient::Run(std::u16string_view source, std::string_view name) {
  const TovaraRunScriptFn run = EngineEntry();
  if (!run) {
    ReportScriptError(m_pane, kScriptEngineNotCreated, "WSH");
    return false;
  }
  const std::vector<MethodSpelling> spellings = MethodSpellings(source);
  std::vector<TovaraScriptSpelling> table;
  table.reserve(spellings.size());
  for (const MethodSpelling& s : spellings) table.push_back({s.spelling.data(), s.spelling.size(), s.method});
  CScriptJob job(m_pane ? m_pane->m_hWnd : nullptr, name);
  HostContext context{m_pane, &job, {}};
  const TovaraScriptHost host{kScriptModuleVersion,
                              &context,
                              static_cast<int32_t>(ScriptMethods().size()),
                              table.data(),
                              table.size(),
                              &Lookup,
                              &Call,
                              &Report,
                              &StopRequested};
  const int32_t ended = job.Run([&] { return run(&host, source.data(), source.size()); });
  if (ended < 0) ReportScriptError(m_pane, kScriptEngineNotCreated, "WSH");
  return ended == 1;
}
