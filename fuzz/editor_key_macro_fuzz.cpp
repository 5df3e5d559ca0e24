// The keyboard macro's file: random bytes loaded as a ".mac" file. Whatever loaded (also the
// commands of the lines before a fault) is saved and loaded again: the second load must succeed
// and give the same commands with the arguments their lines state, and saving those gives the
// same file again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/view/macros/key_macro_file.h"
#include "editor/view/macros/key_macro_mgr.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const ScopedTempDir& folder = fuzz::Environment();
  fuzz::WriteFile("in.mac", {data, size});
  const std::string base = folder.path().string() + "/";

  CKeyMacroMgr first;
  first.LoadFile(nullptr, (base + "in.mac").c_str());
  if (!first.SaveFile(nullptr, (base + "out.mac").c_str())) std::abort();
  CKeyMacroMgr second;
  if (!second.LoadFile(nullptr, (base + "out.mac").c_str()) || !second.IsReady()) std::abort();

  const auto& before = first.Commands();
  const auto& after = second.Commands();
  if (before.size() != after.size()) std::abort();
  for (size_t i = 0; i < before.size(); ++i) {
    if (after[i].nFuncID != before[i].nFuncID || after[i].args != KeyMacroLineArguments(before[i])) std::abort();
  }
  if (WriteKeyMacroText(after) != WriteKeyMacroText(before)) std::abort();
  return 0;
}
