#include "editor/script_macros/script_text.h"

#include <bit>
#include <cstring>

#include "editor/foundation/text/memory.h"

// The conversions work on UTF-16LE bytes, which are char16_t's own bytes here.
static_assert(std::endian::native == std::endian::little);

namespace {

// The longest text a conversion takes: its UTF-16 form must fit one buffer.
constexpr size_t kMaxUnits = static_cast<size_t>(CMemory::kMaxDataLength / 2);

}  // namespace

std::u16string SjisToUtf16(std::string_view sjis) {
  if (sjis.size() > kMaxUnits) return {};
  CMemory text(sjis.data(), static_cast<int>(sjis.size()));
  text.SJIStoUNICODE();
  std::u16string units(static_cast<size_t>(text.GetLength()) / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), text.GetPtr(), units.size() * 2);
  return units;
}

std::string Utf16ToSjis(std::u16string_view utf16) {
  if (utf16.size() > kMaxUnits) return {};
  CMemory text(reinterpret_cast<const char*>(utf16.data()), static_cast<int>(utf16.size() * 2));
  text.UNICODEtoSJIS();
  return std::string(text.View());
}
