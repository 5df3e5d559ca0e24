// The regular-expression keyword file: random bytes read as a "*.rkw" file with the colour names of
// the default text type. The entries read, written with their colours' keys and read again, are the
// same, and written again give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/settings/regex_keyword_file.h"

namespace {

const ColorItem* DefaultColors() {
  static const std::unique_ptr<SharedSettings> record = [] {
    auto made = std::make_unique<SharedSettings>();
    CShareData::InitDefaults(*made);
    return made;
  }();
  return record->TypeList[0].Colors;
}

std::vector<RegexKeywordFileRow> Rows(const RegexKeywordFileContents& contents) {
  std::vector<RegexKeywordFileRow> rows;
  for (const RegexKeywordFileEntry& e : contents.entries) {
    const char* key = GetColorItemKey(e.colorIndex);
    if (!key || e.pattern.size() > 99 || !IsRegexKeywordEnclosed(e.pattern)) std::abort();
    rows.push_back({e.pattern, key});
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const RegexKeywordFileContents first = ReadRegexKeywordFile({reinterpret_cast<const char*>(data), size}, DefaultColors());
  if (first.entries.size() > static_cast<size_t>(kRegexKeywordCount)) std::abort();
  const std::string written = WriteRegexKeywordFile(Rows(first));
  const RegexKeywordFileContents second = ReadRegexKeywordFile(written, DefaultColors());
  if (second.entries != first.entries) std::abort();
  if (WriteRegexKeywordFile(Rows(second)) != written) std::abort();
  return 0;
}
