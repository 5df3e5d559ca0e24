// The sources of PPA and script macros: random bytes loaded as a ".ppa" file (read as text: every
// CR LF becomes LF, nothing else changes) and as a ".js" file (Shift-JIS read into UTF-16, as the
// conversion gives it), and the spellings of the editor's methods found in the script's source:
// each names the first method whose name it equals without ASCII case, once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "editor/script_macros/script_macro_mgr.h"
#include "editor/script_macros/script_names.h"
#include "editor/script_macros/script_text.h"
#include "editor/shell/macros/ppa_macro_mgr.h"
#include "fuzz_support.h"

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const ScopedTempDir& folder = fuzz::Environment();
  fuzz::WriteFile("in.src", {data, size});
  const std::string path = folder.path().string() + "/in.src";
  const std::string bytes(fuzz::Text(data, size));

  CPpaMacroManager ppa;
  if (!ppa.LoadFile(nullptr, path.c_str()) || !ppa.IsReady()) std::abort();
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
  }
  if (ppa.Source() != text) std::abort();

  CScriptMacroManager script("JavaScript");
  if (!script.LoadFile(nullptr, path.c_str()) || script.Source() != SjisToUtf16(bytes)) std::abort();

  // Each spelling once; spellings that differ only in case name the same method.
  std::set<std::u16string> seen;
  std::map<std::u16string, int> methodOfLowered;
  for (const MethodSpelling& m : MethodSpellings(script.Source())) {
    if (m.spelling.empty() || m.method < 0 || !seen.insert(m.spelling).second) std::abort();
    std::u16string lowered = m.spelling;
    for (char16_t& c : lowered) c = Lower(c);
    const auto [it, added] = methodOfLowered.emplace(lowered, m.method);
    if (!added && it->second != m.method) std::abort();
  }
  return 0;
}
