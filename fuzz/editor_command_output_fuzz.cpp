// What an outside command prints, in a code the stream is told: the text that arrives must be the
// same whether the output came in one read or in reads of any sizes, and every piece the output
// window gets is whole characters within its limit.
//
// Input: one byte choosing the code (Shift-JIS, JIS, EUC, UTF-8), one byte seeding the read sizes
// (1-16 bytes, as a pipe may give them), then the output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/foundation/text/char_codes.h"
#include "editor/view/tools/command_output_stream.h"
#include "fuzz_support.h"

namespace {

std::string Received(int code, std::string_view output, unsigned seed, bool inReads) {
  std::string text;
  CCommandOutputStream stream(
      [&text](std::string_view piece) {
        if (piece.empty() || piece.size() > CCommandOutputStream::kMostPieceBytes) std::abort();
        text += piece;
      },
      code);
  if (!inReads) {
    stream.Feed(output);
  } else {
    for (size_t at = 0, k = 0; at < output.size(); ++k) {
      const size_t read = 1 + (seed + k * 7) % 16;
      stream.Feed(output.substr(at, read));
      at += read;
    }
  }
  stream.Finish();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 65536) return 0;
  static const int kCodes[] = {kCodeSjis, kCodeJis, kCodeEuc, kCodeUtf8};
  const int code = kCodes[data[0] % 4];
  const std::string_view output = fuzz::Text(data + 2, size - 2);
  if (Received(code, output, data[1], false) != Received(code, output, data[1], true)) std::abort();
  return 0;
}
