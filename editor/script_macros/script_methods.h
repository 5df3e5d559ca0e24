// The methods of the object "Editor" that a script sees: one per editor command and function,
// named as in the command tables without "S_" and matched without regard to ASCII case.
#pragma once

#include <span>
#include <string_view>

struct ScriptMethod {
  int id;
  const char* name;  // the macro name, without "S_"
  bool function;     // a function row (else a command row)
};

// The methods in order: every command row, then every function row.
std::span<const ScriptMethod> ScriptMethods();
// The first method whose name equals the given one without regard to ASCII case; -1 when none.
int FindScriptMethod(std::u16string_view name);
