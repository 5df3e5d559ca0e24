// Every conversion to and from Shift-JIS on arbitrary bytes, each compared with the same text
// converted in pieces that the character-by-character code takes (conversion_pieces.h): the block
// walks must give the same bytes and the same count. The first byte picks the conversion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/foundation/text/memory.h"
#include "fuzz_support.h"
#include "tests/editor/foundation/text/conversion_pieces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  using conversion_pieces::Conversion;
  static const Conversion kConversions[] = {
      Conversion::kSjisToJis,     Conversion::kSjisToEuc,     Conversion::kEucToSjis,     Conversion::kSjisToUtf16Le,
      Conversion::kSjisToUtf16Be, Conversion::kUtf16LeToSjis, Conversion::kUtf16BeToSjis, Conversion::kSjisToUtf8,
      Conversion::kUtf8ToSjis,    Conversion::kSjisToUtf7,    Conversion::kUtf7ToSjis,    Conversion::kUtf16LeToUtf8,
      Conversion::kUtf16LeToUtf7,
  };
  constexpr size_t kCount = sizeof kConversions / sizeof kConversions[0];
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  if (data[0] == kCount) {
    // MIME words first, then the escapes: without a word the same as the plain decoder.
    CMemory m(text.data(), static_cast<int>(text.size()));
    const int unconverted = m.JIStoSJIS(true);
    if (m.GetPtr() && m.GetPtr()[m.GetLength()] != '\0') std::abort();
    if (text.find("=?") == std::string_view::npos &&
        conversion_pieces::Converted{std::string(m.View()), unconverted} !=
            conversion_pieces::ConvertInPieces(Conversion::kJisToSjis, text)) {
      std::abort();
    }
    return 0;
  }
  const Conversion conversion = data[0] == kCount + 1 ? Conversion::kJisToSjis : kConversions[data[0] % kCount];
  CMemory m(text.data(), static_cast<int>(text.size()));
  const int unconverted = conversion_pieces::Convert(m, conversion);
  if (m.GetPtr() && m.GetPtr()[m.GetLength()] != '\0') std::abort();
  if (conversion_pieces::Converted{std::string(m.View()), unconverted} !=
      conversion_pieces::ConvertInPieces(conversion, text)) {
    std::abort();
  }
  return 0;
}
