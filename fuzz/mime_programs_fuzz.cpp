// The desktop's association files: random bytes read as a mimeapps.list for one type and as a desktop
// entry. Every entry a list gives is a whole item: never empty, never holding the list's separator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/mime_programs.h"

namespace {

void CheckItems(const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    if (item.empty() || item.find(';') != std::string::npos || item.find('\n') != std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::MimeAssociations found = platform::ReadMimeAssociations(text, "application/x-chm");
  CheckItems(found.added);
  CheckItems(found.removed);
  CheckItems(platform::ReadDesktopEntryTypes(text));
  return 0;
}
