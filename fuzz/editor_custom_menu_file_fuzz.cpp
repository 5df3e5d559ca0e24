// The custom-menu file: random bytes read as a "*.mnu" file. Whatever is accepted, written and read
// again, gives the same menus, and written again the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "editor/shell/settings/custom_menu_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<CustomMenuFileData> first = ReadCustomMenuFile({reinterpret_cast<const char*>(data), size});
  if (!first) return 0;
  for (int32_t count : first->nCMIN) {
    if (count < 0 || count > kCustomMenuItems) std::abort();
  }
  for (const auto& name : first->szCMN) {
    if (!std::memchr(name, '\0', sizeof name)) std::abort();
  }
  const std::string written = WriteCustomMenuFile(*first);
  const std::optional<CustomMenuFileData> second = ReadCustomMenuFile(written);
  if (!second || std::memcmp(&*first, &*second, sizeof *first) != 0) std::abort();
  if (WriteCustomMenuFile(*second) != written) std::abort();
  return 0;
}
