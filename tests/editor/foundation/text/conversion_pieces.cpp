#include "tests/editor/foundation/text/conversion_pieces.h"

#include <cstdio>
#include <ostream>

#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/sjis_char.h"
#include "platform/text/sjis.h"

namespace conversion_pieces {

namespace {

constexpr unsigned char kEsc = 0x1B;

void AddPiece(Conversion conversion, std::string_view piece, Converted& out) {
  const Converted one = ConvertWhole(conversion, piece);
  out.bytes += one.bytes;
  out.unconverted += one.unconverted;
}

// The length of the character at i by the rules of a conversion.
using CharSize = int (*)(const unsigned char* s, int len, int i);
// Whether a piece may start at i: the code keeps no state there.
using CutBefore = bool (*)(const unsigned char* s, int len, int i);

int SjisSize(const unsigned char* s, int len, int i) { return SjisCharSize(s, len, i); }

// A lead and a trail byte that CP932 does not decode are the lead byte alone, then the next byte.
int SjisUnicodeSize(const unsigned char* s, int len, int i) {
  return SjisCharSize(s, len, i) == 2 &&
                 platform::SjisCodeToUnicode(static_cast<uint16_t>((s[i] << 8) | s[i + 1])) != 0xFFFD
             ? 2
             : 1;
}

int EucSize(const unsigned char* s, int len, int i) {
  if (s[i] == 0x8E) return i + 1 < len ? 2 : 1;
  if (s[i] == 0x8F && i + 2 < len && IsEucByte(s[i + 1]) && IsEucByte(s[i + 2])) return 3;
  return IsEucByte(s[i]) && i + 1 < len && IsEucByte(s[i + 1]) ? 2 : 1;
}

int Utf8Size(const unsigned char* s, int len, int i) {
  const auto continuation = [&](int k) { return k < len && (s[k] & 0xC0) == 0x80; };
  if ((s[i] & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) return 3;
  if ((s[i] & 0xE0) == 0xC0 && continuation(i + 1)) return 2;
  if ((s[i] & 0xF8) == 0xF0 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) return 4;
  return 1;
}

// A UTF-16 unit, a surrogate pair, or an odd last byte; little- or big-endian.
template <bool kBigEndian>
int Utf16Size(const unsigned char* s, int len, int i) {
  if (i + 1 >= len) return 1;
  const auto unit = [s](int k) { return kBigEndian ? (s[k] << 8) | s[k + 1] : s[k] | (s[k + 1] << 8); };
  const int u = unit(i);
  return u >= 0xD800 && u <= 0xDBFF && i + 3 < len && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF ? 4 : 2;
}

int OneByte(const unsigned char*, int, int) { return 1; }

bool Anywhere(const unsigned char*, int, int) { return true; }
// An ASCII character: a JIS run of ASCII starts there, whatever run came before.
bool BeforeAscii(const unsigned char* s, int, int i) { return s[i] < 0x80; }
// A direct character ends a UTF-7 run.
bool BeforeDirectUnit(const unsigned char* s, int len, int i) {
  return i + 1 < len && s[i + 1] == 0 && IsUtf7DirectChar(s[i]);
}
// A byte outside the Base64 alphabet ends whatever began before it.
bool AfterNonBase64(const unsigned char* s, int, int i) { return i > 0 && Base64CharValue(s[i - 1]) < 0; }

// Whole characters, at most limit bytes a piece where the text allows a cut (a piece that reached
// the limit goes on to the next place where one may start).
Converted ByCharacters(Conversion conversion, std::string_view text, int limit, CharSize size, CutBefore cut) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const int len = static_cast<int>(text.size());
  Converted out;
  int start = 0;
  for (int i = 0; i < len;) {
    const int n = size(s, len, i);
    if (i > start && i + n - start > limit && cut(s, len, i)) {
      AddPiece(conversion, text.substr(start, i - start), out);
      start = i;
    }
    i += n;
  }
  if (start < len) AddPiece(conversion, text.substr(start), out);
  return out;
}

// The run mode an escape sequence at i switches to (0 ASCII, 1 kanji, 2 katakana), or -1.
int JisEscapeAt(std::string_view text, size_t i) {
  if (static_cast<unsigned char>(text[i]) != kEsc || text.size() - i < 3) return -1;
  const std::string_view sequence = text.substr(i + 1, 2);
  if (sequence == "$B" || sequence == "$@") return 1;
  if (sequence == "(I") return 2;
  if (sequence == "(B" || sequence == "(J") return 0;
  return -1;
}

// JIS text run by run, each piece opened with its run's own escape; a kanji run that the text
// closes is cut between its pairs and each piece closed with ESC ( B, one the text never closes
// stays whole (it is copied as it stands).
Converted JisInPieces(std::string_view text) {
  constexpr size_t kLimit = 32;
  Converted out;
  std::string_view opener;
  int mode = 0;
  size_t start = 0;
  const auto run = [&](size_t end, bool closed) {
    const std::string_view body = text.substr(start, end - start);
    if (mode == 1 && !closed) {
      AddPiece(Conversion::kJisToSjis, std::string(opener) + std::string(body), out);
      return;
    }
    size_t from = 0;
    while (from < body.size()) {
      size_t to = from;
      while (to < body.size() && to - from < kLimit) {
        // Two bytes 0x21-0x7E in a kanji run are one character.
        const bool pair = mode == 1 && to + 1 < body.size() && JisPairsToSjis(body[to], body[to + 1]) != 0;
        to += pair ? 2 : 1;
      }
      AddPiece(Conversion::kJisToSjis,
               std::string(opener) + std::string(body.substr(from, to - from)) + (mode == 1 ? "\x1B(B" : ""), out);
      from = to;
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const int next = JisEscapeAt(text, i);
    if (next < 0) continue;
    run(i, true);
    opener = text.substr(i, 3);
    mode = next;
    start = i + 3;
    i += 2;
  }
  run(text.size(), false);
  return out;
}

}  // namespace

const char* NameOf(Conversion conversion) {
  static const char* const kNames[kConversionCount] = {
      "SJIStoJIS",       "JIStoSJIS",  "SJIStoEUC",  "EUCtoSJIS",  "SJIStoUNICODE", "SJIStoUNICODEBE", "UNICODEtoSJIS",
      "UNICODEBEtoSJIS", "SJIStoUTF8", "UTF8toSJIS", "SJIStoUTF7", "UTF7toSJIS",    "UNICODEtoUTF8",   "UNICODEtoUTF7"};
  return kNames[static_cast<int>(conversion)];
}

int Convert(CMemory& m, Conversion conversion) {
  switch (conversion) {
    case Conversion::kSjisToJis:
      return m.SJIStoJIS();
    case Conversion::kJisToSjis:
      return m.JIStoSJIS(false);
    case Conversion::kSjisToEuc:
      return m.SJIStoEUC();
    case Conversion::kEucToSjis:
      return m.EUCtoSJIS();
    case Conversion::kSjisToUtf16Le:
      return m.SJIStoUNICODE();
    case Conversion::kSjisToUtf16Be:
      return m.SJIStoUNICODEBE();
    case Conversion::kUtf16LeToSjis:
      return m.UNICODEtoSJIS();
    case Conversion::kUtf16BeToSjis:
      return m.UNICODEBEtoSJIS();
    case Conversion::kSjisToUtf8:
      return m.SJIStoUTF8();
    case Conversion::kUtf8ToSjis:
      return m.UTF8toSJIS();
    case Conversion::kSjisToUtf7:
      return m.SJIStoUTF7();
    case Conversion::kUtf7ToSjis:
      return m.UTF7toSJIS();
    case Conversion::kUtf16LeToUtf8:
      return m.UNICODEtoUTF8();
    case Conversion::kUtf16LeToUtf7:
      return m.UNICODEtoUTF7();
  }
  return 0;
}

void PrintTo(const Converted& converted, std::ostream* os) {
  *os << converted.bytes.size() << " bytes {";
  for (const char c : converted.bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(c));
    *os << hex;
  }
  *os << " }, " << converted.unconverted << " unconverted";
}

Converted ConvertWhole(Conversion conversion, std::string_view text) {
  CMemory m(text.data(), static_cast<int>(text.size()));
  const int unconverted = Convert(m, conversion);
  return {std::string(m.View()), unconverted};
}

Converted ConvertInPieces(Conversion conversion, std::string_view text) {
  // The walks take 64 bytes at a time; the UTF-16 decoder four ASCII units and the JIS encoder
  // eight ASCII bytes.
  constexpr int kWalk = 32;
  switch (conversion) {
    case Conversion::kSjisToJis:
      return ByCharacters(conversion, text, 7, SjisSize, BeforeAscii);
    case Conversion::kJisToSjis:
      return JisInPieces(text);
    case Conversion::kSjisToEuc:
      return ByCharacters(conversion, text, kWalk, SjisSize, Anywhere);
    case Conversion::kEucToSjis:
      return ByCharacters(conversion, text, kWalk, EucSize, Anywhere);
    case Conversion::kSjisToUtf16Le:
    case Conversion::kSjisToUtf16Be:
    case Conversion::kSjisToUtf8:
      return ByCharacters(conversion, text, kWalk, SjisUnicodeSize, Anywhere);
    case Conversion::kUtf16LeToSjis:
      return ByCharacters(conversion, text, 6, Utf16Size<false>, Anywhere);
    case Conversion::kUtf16BeToSjis:
      return ByCharacters(conversion, text, 6, Utf16Size<true>, Anywhere);
    case Conversion::kUtf8ToSjis:
      return ByCharacters(conversion, text, kWalk, Utf8Size, Anywhere);
    case Conversion::kSjisToUtf7: {
      // Through UTF-16, each step in its own pieces.
      const Converted units = ConvertInPieces(Conversion::kSjisToUtf16Le, text);
      Converted out = ConvertInPieces(Conversion::kUtf16LeToUtf7, units.bytes);
      out.unconverted += units.unconverted;
      return out;
    }
    case Conversion::kUtf7ToSjis:
      return ByCharacters(conversion, text, kWalk, OneByte, AfterNonBase64);
    case Conversion::kUtf16LeToUtf8:
      return ByCharacters(conversion, text, 6, Utf16Size<false>, Anywhere);
    case Conversion::kUtf16LeToUtf7:
      return ByCharacters(conversion, text, 6, Utf16Size<false>, BeforeDirectUnit);
  }
  return {};
}

bool ToSjisOf(int code, Conversion* conversion) {
  switch (code) {
    case kCodeJis:
      *conversion = Conversion::kJisToSjis;
      return true;
    case kCodeEuc:
      *conversion = Conversion::kEucToSjis;
      return true;
    case kCodeUtf16Le:
      *conversion = Conversion::kUtf16LeToSjis;
      return true;
    case kCodeUtf8:
      *conversion = Conversion::kUtf8ToSjis;
      return true;
    case kCodeUtf7:
      *conversion = Conversion::kUtf7ToSjis;
      return true;
    case kCodeUtf16Be:
      *conversion = Conversion::kUtf16BeToSjis;
      return true;
    default:
      return false;
  }
}

}  // namespace conversion_pieces
