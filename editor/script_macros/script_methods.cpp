/*
 * Builds the method list once, on first use, from the two command tables, each ending at a row
 * whose ID is -1, with commands before functions. A lookup returns the list position of the first
 * name that matches with ASCII case ignored.
 */
#include "editor/script_macros/script_methods.h"

#include <vector>

#include "editor/view/commands/command_table.h"

namespace {

std::vector<ScriptMethod> MakeMethods() {
  std::vector<ScriptMethod> methods;
  for (const MacroFuncInfo* row = m_MacroFuncInfoArr; row->m_nFuncID != -1; ++row)
    methods.push_back({row->m_nFuncID, row->m_pszFuncName, false});
  for (const MacroFuncInfo* row = m_MacroFuncInfoNotCommandArr; row->m_nFuncID != -1; ++row)
    methods.push_back({row->m_nFuncID, row->m_pszFuncName, true});
  return methods;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// A name shorter or longer than the script's, or any character that differs after ASCII lowering,
// is no match; "abc" matches "ABC".
bool SameIgnoringAsciiCase(std::u16string_view script, const char* name) {
  size_t i = 0;
  for (; i < script.size(); ++i) {
    if (name[i] == '\0') return false;
    if (AsciiLower(script[i]) != AsciiLower(static_cast<unsigned char>(name[i]))) return false;
  }
  return name[i] == '\0';
}

}  // namespace

std::span<const ScriptMethod> ScriptMethods() {
  static const std::vector<ScriptMethod> methods = MakeMethods();
  return methods;
}

int FindScriptMethod(std::u16string_view name) {
  const std::span<const ScriptMethod> methods = ScriptMethods();
  for (size_t i = 0; i < methods.size(); ++i)
    if (SameIgnoringAsciiCase(name, methods[i].name)) return static_cast<int>(i);
  return -1;
}
