// Code detection of arbitrary bytes: the mark test and the five scores over the whole input, and
// the early Shift-JIS answer against them, and the conversion from the code found, compared with the
// same text converted in pieces that the character-by-character code takes (conversion_pieces.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/code_detect.h"
#include "editor/foundation/text/memory.h"
#include "fuzz_support.h"
#include "tests/editor/foundation/text/conversion_pieces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view text = fuzz::Text(data, size);
  const char* bytes = text.data();
  const int len = static_cast<int>(size);
  const int code = CMemory::DetectCode(bytes, len);
  if (code < kCodeSjis || code >= kCodeCount) std::abort();
  // The early answer grep asks for is the full detection's.
  if (DetectsAsSjis(bytes, len) != (code == kCodeSjis)) std::abort();
  DetectBom(bytes, len);
  CMemory m(bytes, len);
  const int unconverted = m.AutoToSJIS();
  conversion_pieces::Conversion conversion;
  // JIS text goes through the MIME words first, which the pieces leave out: only a text without
  // one is compared.
  const bool mimeWords = code == kCodeJis && text.find("=?") != std::string_view::npos;
  if (conversion_pieces::ToSjisOf(code, &conversion) && !mimeWords &&
      conversion_pieces::Converted{std::string(m.View()), unconverted} !=
          conversion_pieces::ConvertInPieces(conversion, text)) {
    std::abort();
  }
  return 0;
}
