// The spellings under which a script may call the editor's methods: each method's own name, and
// every other ASCII case of a method's name that the script's source holds as a word ("insText").
// Each spelling names the first method, in list order, whose name it equals without regard to
// ASCII case. Window-free, so tests and the engine share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct MethodSpelling {
  std::u16string spelling;
  int method;  // the position in ScriptMethods()
};

std::vector<MethodSpelling> MethodSpellings(std::u16string_view source);
