#include "editor/script_macros/script_names.h"

#include <set>

#include "editor/script_macros/script_methods.h"

namespace {

bool IsWordUnit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c == u'\\' || c >= 0x80;
}

bool IsAsciiWord(std::u16string_view word) {
  for (const char16_t c : word)
    if (c >= 0x80 || c == u'\\') return false;
  return !(word.front() >= u'0' && word.front() <= u'9');
}

}  // namespace

std::vector<MethodSpelling> MethodSpellings(std::u16string_view source) {
  std::vector<MethodSpelling> spellings;
  std::set<std::u16string> seen;
  for (const ScriptMethod& m : ScriptMethods()) {
    std::u16string name;
    for (const char* p = m.name; *p; ++p) name += static_cast<char16_t>(static_cast<unsigned char>(*p));
    if (seen.insert(name).second) spellings.push_back({name, FindScriptMethod(name)});
  }
  // Words of the source, a word being a run of identifier characters (any non-ASCII one and the
  // escape's backslash among them, so that no part of a longer identifier counts). Words in strings
  // and comments count too: a spelling the script never uses as a name does no harm.
  size_t i = 0;
  while (i < source.size()) {
    if (!IsWordUnit(source[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < source.size() && IsWordUnit(source[i])) ++i;
    const std::u16string_view word = source.substr(start, i - start);
    if (!IsAsciiWord(word) || seen.count(std::u16string(word))) continue;
    const int method = FindScriptMethod(word);
    if (method < 0) continue;
    seen.insert(std::u16string(word));
    spellings.push_back({std::u16string(word), method});
  }
  return spellings;
}
