/*
 * Serves a script's Editor calls from the editor's two macro tables. The method list is built
 * once, command rows first and then function rows, so an index from FindMethod or Lookup stays
 * good for Call for the rest of the process. Call drops trailing undefined arguments. A function
 * row goes to the function evaluator with its arguments as macro values; a command row goes to the
 * command runner with its arguments as Shift-JIS texts.
 */
#include "editor/script_macros/editor_dispatch.h"

#include <QJSEngine>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/script_macros/script_command_runner.h"
#include "editor/script_macros/script_text.h"
#include "editor/view/commands/command_table.h"
#include "editor/view/macros/macro_function.h"

namespace {

constexpr int kMaxArgs = 4;


// Each table ends at a row whose id is -1, and that row is not added.
std::vector<CEditorDispatch::Method> MakeMethods() {
  std::vector<CEditorDispatch::Method> methods;
  for (const MacroFuncInfo* row = m_MacroFuncInfoArr; row->m_nFuncID != -1; ++row)
    methods.push_back({row->m_nFuncID, row->m_pszFuncName, false});
  for (const MacroFuncInfo* row = m_MacroFuncInfoNotCommandArr; row->m_nFuncID != -1; ++row)
    methods.push_back({row->m_nFuncID, row->m_pszFuncName, true});
  return methods;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Checks name's terminator before reading past it, so "Ins" against "InsText" fails at name[3].
// Name bytes are widened through unsigned char, so only ASCII letters fold and every other unit
// must be equal.
bool SameIgnoringAsciiCase(std::u16string_view script, const char* name) {
  size_t i = 0;
  for (; i < script.size(); ++i) {
    if (name[i] == '\0') return false;
    if (AsciiLower(script[i]) != AsciiLower(static_cast<unsigned char>(name[i]))) return false;
  }
  return name[i] == '\0';
}

// The view points into text's own buffer, so it is only good while that QString lives. CommandText
// relies on the temporary from toString lasting to the end of its full expression.
std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

QString ToQString(const std::string& sjis) {
  const std::u16string units = SjisToUtf16(sjis);
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

// A command's argument as text; what has no text form (an object, undefined) is "".
std::string CommandText(const QJSValue& value) {
  if (value.isString() || value.isNumber() || value.isBool()) return Utf16ToSjis(View(value.toString()));
  return {};
}

// A function's argument: a whole number within 32 bits as a number, a string as its text; the
// rest as a text that no function reads as a number.
MacroValue FunctionArgument(const QJSValue& value) {
  if (value.isNumber()) {
    const double number = value.toNumber();
    // A fraction is rounded half away from zero, so 2.5 gives 3 and -2.5 gives -3. A value outside
    // 32 bits, an infinity or NaN goes on as its script text, such as "3000000000".
    if (std::isfinite(number) && number >= INT32_MIN && number <= INT32_MAX) {
      return MacroValue(static_cast<int32_t>(std::lround(number)));
    }
    return MacroValue(Utf16ToSjis(View(value.toString())));
  }
  if (value.isBool()) return MacroValue(value.toBool() ? 1 : 0);
  if (value.isString()) return MacroValue(Utf16ToSjis(View(value.toString())));
  return MacroValue("");
}

}  // namespace

CEditorDispatch::CEditorDispatch(QJSEngine& engine, CEditView* pane) : m_engine(engine), m_pane(pane) {}

std::span<const CEditorDispatch::Method> CEditorDispatch::Methods() {
  static const std::vector<Method> methods = MakeMethods();
  return methods;
}

int CEditorDispatch::FindMethod(std::u16string_view name) {
  const std::span<const Method> methods = Methods();
  for (size_t i = 0; i < methods.size(); ++i)
    if (SameIgnoringAsciiCase(name, methods[i].name)) return static_cast<int>(i);
  return -1;
}

int CEditorDispatch::Lookup(const QString& name) const { return FindMethod(View(name)); }

QJSValue CEditorDispatch::Call(int method, const QJSValue& a0, const QJSValue& a1, const QJSValue& a2,
                               const QJSValue& a3) {
  const std::span<const Method> methods = Methods();
  if (method < 0 || static_cast<size_t>(method) >= methods.size()) {
    m_engine.throwError(QJSValue::RangeError, QStringLiteral("no such method"));
    return {};
  }
  const QJSValue args[kMaxArgs] = {a0, a1, a2, a3};
  // Only trailing undefined values are dropped. For (1, undefined, 2) the count is 3, and the
  // middle argument reaches a command as "" and a function as an empty text.
  int argc = kMaxArgs;
  while (argc > 0 && args[argc - 1].isUndefined()) --argc;
  const Method& m = methods[static_cast<size_t>(method)];
  if (m.function) return CallFunction(m, argc, args);
  CallCommand(m, argc, args);
  return {};
}

QJSValue CEditorDispatch::CallFunction(const Method& method, int argc, const QJSValue* args) {
  std::vector<MacroValue> values;
  for (int i = 0; i < std::clamp(argc, 0, kMaxArgs); ++i) values.push_back(FunctionArgument(args[i]));
  MacroValue result;
  // A failed evaluation becomes a GenericError naming the method. On success a text result is
  // turned back from Shift-JIS; anything else is read as an integer, and as 0 when it has none.
  if (!EvaluateMacroFunction(m_pane, method.id, values, &result)) {
    m_engine.throwError(QJSValue::GenericError,
                        QString::fromLatin1(method.name) + QString::fromUtf16(u" の実行に失敗しました"));
    return {};
  }
  if (result.IsText()) return QJSValue(ToQString(result.ToText()));
  return QJSValue(result.ToInt().value_or(0));
}

void CEditorDispatch::CallCommand(const Method& method, int argc, const QJSValue* args) {
  const int count = std::clamp(argc, 0, kMaxArgs);
  std::string texts[kMaxArgs];
  const char* pointers[kMaxArgs] = {};
  // Each pointer refers into texts, which stays alive until the runner returns.
  for (int i = 0; i < count; ++i) {
    texts[i] = CommandText(args[i]);
    pointers[i] = texts[i].c_str();
  }
  ScriptCommandRunnerNow()(m_pane, method.id, pointers, count);
}
