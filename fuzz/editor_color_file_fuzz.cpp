// The colour file: random bytes read as a "*.col" file over the colours of the default text type.
// Whatever is accepted, written and read again, gives the same colour items, and written again the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/settings/color_file.h"

namespace {

const ColorItemArray& DefaultColors() {
  static const ColorItemArray colors = [] {
    auto record = std::make_unique<SharedSettings>();
    CShareData::InitDefaults(*record);
    ColorItemArray items;
    std::memcpy(items.data(), record->TypeList[0].Colors, sizeof items);
    return items;
  }();
  return colors;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::optional<ColorItemArray> first = ReadColorFile({reinterpret_cast<const char*>(data), size}, DefaultColors());
  if (!first) return 0;
  const std::string written = WriteColorFile(*first);
  const std::optional<ColorItemArray> second = ReadColorFile(written, DefaultColors());
  if (!second || std::memcmp(first->data(), second->data(), sizeof *first) != 0) std::abort();
  if (WriteColorFile(*second) != written) std::abort();
  return 0;
}
