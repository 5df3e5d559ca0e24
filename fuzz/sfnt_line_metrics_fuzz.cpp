// A font file's bytes as the menu bar's height reads them: its first byte picks the face (of a
// collection), the rest is the file. Whatever the bytes, the reader stays inside them and gives
// either nothing or metrics whose units per em the renderer would take.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/draw/sfnt_line_metrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t face = data[0] % 4;
  const std::span<const uint8_t> font(data + 1, size - 1);
  const auto metrics = platform::ReadSfntLineMetrics(
      [font](uint64_t offset, std::span<unsigned char> out) {
        if (offset > font.size() || font.size() - offset < out.size()) return false;
        std::copy_n(font.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
      },
      face);
  if (metrics && (metrics->unitsPerEm < 16 || metrics->unitsPerEm > 16384)) std::abort();
  return 0;
}
