// A script's text as the start-up reads it before the window exists, for the pictures and the
// music it names before its first wait. Every name found must be a quoted text of the script, each
// picture listed once, and no more pictures than the limit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/script/script_first_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t limit = size > 0 ? data[0] % 20 : 16;
  const auto names = PicturesBeforeFirstWait(text, limit);
  if (names.size() > limit) std::abort();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty() || text.find('"' + names[i] + '"') == std::string_view::npos) std::abort();
    if (std::find(names.begin() + static_cast<std::ptrdiff_t>(i) + 1, names.end(), names[i]) != names.end())
      std::abort();
  }
  const std::string music = MusicBeforeFirstWait(text);
  if (!music.empty() && text.find('"' + music + '"') == std::string_view::npos) std::abort();
  return 0;
}
