// The key settings file: random bytes read as a "*.key" file, in the text form or the older fixed
// one. Whatever is accepted, written (in the text form) and read again, gives the same records, and
// written again the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "editor/shell/settings/key_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::optional<KeyFileData> first = ReadKeyFile({reinterpret_cast<const char*>(data), size});
  if (!first) return 0;
  if (first->nKeyAssignCount < 0 || first->nKeyAssignCount > kKeyAssignSlots) std::abort();
  const std::string written = WriteKeyFile(*first);
  const std::optional<KeyFileData> second = ReadKeyFile(written);
  if (!second || second->nKeyAssignCount != first->nKeyAssignCount ||
      std::memcmp(first->KeyAssigns, second->KeyAssigns, sizeof first->KeyAssigns) != 0) {
    std::abort();
  }
  if (WriteKeyFile(*second) != written) std::abort();
  return 0;
}
