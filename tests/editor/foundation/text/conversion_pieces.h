// A conversion of a whole text set beside the same text converted in pieces, each piece a text of
// its own. A piece is short enough that the conversion takes it character by character (the walks
// take 64 bytes at a time, the JIS decoder 96 and 16 bytes behind its input), and it is cut where
// the rules of the conversion end a character, or a run where the code keeps a state (JIS, UTF-7):
// the pieces' results joined are then what the whole must give. The tests and the conversions'
// fuzz targets compare the two.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

class CMemory;

namespace conversion_pieces {

enum class Conversion {
  kSjisToJis,
  kJisToSjis,  // without the MIME words
  kSjisToEuc,
  kEucToSjis,
  kSjisToUtf16Le,
  kSjisToUtf16Be,
  kUtf16LeToSjis,
  kUtf16BeToSjis,
  kSjisToUtf8,
  kUtf8ToSjis,
  kSjisToUtf7,
  kUtf7ToSjis,
  kUtf16LeToUtf8,
  kUtf16LeToUtf7,
};
inline constexpr int kConversionCount = static_cast<int>(Conversion::kUtf16LeToUtf7) + 1;

const char* NameOf(Conversion conversion);

struct Converted {
  std::string bytes;
  int unconverted = 0;
  bool operator==(const Converted&) const = default;
};
// The bytes in hexadecimal and the count, for a test's message.
void PrintTo(const Converted& converted, std::ostream* os);

// Converts the buffer as the program does; returns the count of characters not converted.
int Convert(CMemory& m, Conversion conversion);

// The conversion of the whole text, as the program makes it.
Converted ConvertWhole(Conversion conversion, std::string_view text);

// The same text converted piece by piece, the results joined and the counts added.
Converted ConvertInPieces(Conversion conversion, std::string_view text);

// The conversion that turns a document of the code (char_codes.h) into Shift-JIS; false for
// Shift-JIS itself.
bool ToSjisOf(int code, Conversion* conversion);

}  // namespace conversion_pieces
