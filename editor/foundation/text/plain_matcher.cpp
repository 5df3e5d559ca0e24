#include "editor/foundation/text/plain_matcher.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/sjis_compare.h"

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

PlainMatcher::PlainMatcher(const char* pPattern, int nLen, const uint8_t* pnCharSizes, bool bCaseSensitive)
    : m_pPattern(reinterpret_cast<const unsigned char*>(pPattern)), m_nLen(pPattern && nLen > 0 ? nLen : 0),
      m_pnSizes(pnCharSizes), m_bCaseSensitive(bCaseSensitive) {
  if (m_nLen == 0) return;
  // b | 0x20 takes both cases of a letter to its small letter, and nothing else there.
  const unsigned char first = m_pPattern[0];
  const bool foldFirst = !bCaseSensitive && IsAsciiLetter(first);
  m_firstMask = foldFirst ? 0x20 : 0;
  m_firstByte = foldFirst ? (first | 0x20) : first;
  const unsigned char last = m_pPattern[m_nLen - 1];
  bool lastAlone = false;  // not the trail byte of a pair; asked only where it counts
  if (IsSjisLeadByte(last) || (!bCaseSensitive && IsAsciiLetter(last))) {
    int lastStart = 0;
    for (int i = 0; i < m_nLen; i += SjisCharSize(m_pPattern, m_nLen, i)) lastStart = i;
    lastAlone = lastStart == m_nLen - 1;
  }
  const bool foldLast = !bCaseSensitive && lastAlone && IsAsciiLetter(last);
  m_lastMask = foldLast ? 0x20 : 0;
  m_lastByte = foldLast ? (last | 0x20) : last;
  m_bFold = foldFirst || foldLast;
  m_bLastLoneLead = lastAlone && IsSjisLeadByte(last);
}

bool PlainMatcher::MatchesAt(const unsigned char* text, int len, int pos) const {
  const unsigned char* t = text + pos;
  if (m_bCaseSensitive) {
    // Equal bytes from a character start cut into the same characters as the pattern, but for a
    // lead byte that ends the pattern as a character of its own: in the text a trail byte may
    // follow it.
    for (int i = 0; i < m_nLen; ++i) {
      if (t[i] != m_pPattern[i]) return false;
    }
    return !(m_bLastLoneLead && pos + m_nLen < len && IsSjisTrailByte(t[m_nLen]));
  }
  for (int i = 0; i < m_nLen;) {
    const int size = m_pnSizes ? m_pnSizes[i] : SjisCharSize(m_pPattern, m_nLen, i);
    if (SjisCharSize(text, len, pos + i) != size) return false;
    if (size == 2) {
      if (t[i] != m_pPattern[i] || t[i + 1] != m_pPattern[i + 1]) return false;
    } else if (AsciiToUpper(static_cast<char>(t[i])) != AsciiToUpper(static_cast<char>(m_pPattern[i]))) {
      return false;
    }
    i += size;
  }
  return true;
}

int PlainMatcher::FirstOf(const unsigned char* text, int len, int& known, int at, uint64_t bits) const {
  for (; bits; bits &= bits - 1) {
    const int pos = at + __builtin_ctzll(bits);
    // Only a place at a character start is a match; the character that holds each candidate is
    // told from the last one known, looking back over the lead bytes just before it.
    known = SjisCharStartFrom(text, known, pos);
    if (known == pos && MatchesAt(text, len, pos)) return pos;
  }
  return -1;
}

int PlainMatcher::FindScalar(const unsigned char* text, int len, int& known, int start, int limit) const {
  const unsigned char* last = text + m_nLen - 1;
  for (int s = start; s < limit; ++s) {
    if ((text[s] | m_firstMask) == m_firstByte && (last[s] | m_lastMask) == m_lastByte &&
        FirstOf(text, len, known, s, 1) >= 0) {
      return s;
    }
  }
  return -1;
}

#if defined(__SSE2__)

namespace {

// Where the bytes of [p, p + 32) fit: bit i for p[i].
template <bool kFold>
inline uint32_t Fits32(const unsigned char* p, __m128i mask, __m128i byte) {
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  if constexpr (kFold) {
    lo = _mm_or_si128(lo, mask);
    hi = _mm_or_si128(hi, mask);
  }
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, byte))) |
         static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, byte))) << 16;
}

// The same for [p, p + 64).
template <bool kFold>
inline uint64_t Fits64(const unsigned char* p, __m128i mask, __m128i byte) {
  return Fits32<kFold>(p, mask, byte) | static_cast<uint64_t>(Fits32<kFold>(p + 32, mask, byte)) << 32;
}

// Where the bytes of [p, p + n) fit the pattern's first byte and where they fit its last, bit i for
// p[i], for 16 <= n <= 64, reading only those bytes: four pieces of sixteen, the ones past the end
// moved back to end there (their bits land where they belong, over bits already set).
struct WindowFits {
  uint64_t first;
  uint64_t last;
};

template <bool kFold>
inline void AddPieceFits(WindowFits& fits, const unsigned char* p, int at, __m128i firstMask, __m128i firstByte,
                         __m128i lastMask, __m128i lastByte) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
  const __m128i first = kFold ? _mm_or_si128(bytes, firstMask) : bytes;
  const __m128i last = kFold ? _mm_or_si128(bytes, lastMask) : bytes;
  fits.first |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, firstByte)))) << at;
  fits.last |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(last, lastByte)))) << at;
}

template <bool kFold>
inline WindowFits FitsInWindow(const unsigned char* p, int n, __m128i firstMask, __m128i firstByte, __m128i lastMask,
                               __m128i lastByte) {
  WindowFits fits{0, 0};
  const int end = n - 16;
  AddPieceFits<kFold>(fits, p, 0, firstMask, firstByte, lastMask, lastByte);
  AddPieceFits<kFold>(fits, p, end < 16 ? end : 16, firstMask, firstByte, lastMask, lastByte);
  AddPieceFits<kFold>(fits, p, end < 32 ? end : 32, firstMask, firstByte, lastMask, lastByte);
  AddPieceFits<kFold>(fits, p, end < 48 ? end : 48, firstMask, firstByte, lastMask, lastByte);
  return fits;
}

// The longest pattern whose last step takes its two windows' bits from one window.
constexpr int kOneWindowPattern = 48;

}  // namespace

// Sixty-four places a step, reading only the text. A whole step reads its 64 places and the
// pattern's length after them; most lines are shorter than that, and a line that takes a path of
// its own by its length costs more in mispredicted branches than the search itself. So every text
// ends in one last step, over the places left (1 to 64), whose bits come from a window of the text
// that holds them and the pattern's length after them, ending where the text ends: sixteen to 64
// bytes, or two that far apart, or, for a text of eight to fifteen bytes, its first eight and its
// last eight. Shorter texts and longer patterns are tried a place at a time.
template <bool kFold>
__attribute__((always_inline)) inline int PlainMatcher::FindSse2(const unsigned char* text, int len, int start,
                                                               const Vectors& v) const {
  const int limit = len - m_nLen + 1;  // past the last place a match can start
  if (start >= limit) return -1;
  const unsigned char* last = text + m_nLen - 1;
  int known = start;
  int s = start;
  for (; limit - s > 64; s += 64) {
    const uint64_t bits = Fits64<kFold>(text + s, v.firstMask, v.firstByte) & Fits64<kFold>(last + s, v.lastMask, v.lastByte);
    if (bits) {
      const int found = FirstOf(text, len, known, s, bits);
      if (found >= 0) return found;
    }
  }
  // From here on the places are s .. limit - 1; the bytes they read, s .. len - 1.
  if (len < 8 || m_nLen > kOneWindowPattern) return FindScalar(text, len, known, s, limit);
  const uint64_t places = ~uint64_t{0} >> (64 - (limit - s));
  uint64_t bits = 0;
  if (len < 16) {
    // The eight bytes at the start and the eight at the end, in one piece.
    const __m128i bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(text)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + len - 8)));
    const __m128i first = kFold ? _mm_or_si128(bytes, v.firstMask) : bytes;
    const __m128i last = kFold ? _mm_or_si128(bytes, v.lastMask) : bytes;
    const auto firstBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, v.firstByte)));
    const auto lastBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(last, v.lastByte)));
    const uint32_t firstFits = (firstBits & 0xFF) | (firstBits >> 8) << (len - 8);
    const uint32_t lastFits = (lastBits & 0xFF) | (lastBits >> 8) << (len - 8);
    bits = (firstFits >> s) & (lastFits >> (s + m_nLen - 1)) & places;
  } else if (len - s <= 64) {
    // One window of at least sixteen bytes ending at the text's end, starting at s or before it.
    const int at = s < len - 16 ? s : len - 16;
    const WindowFits fits = FitsInWindow<kFold>(text + at, len - at, v.firstMask, v.firstByte, v.lastMask, v.lastByte);
    bits = (fits.first >> (s - at)) & (fits.last >> (s - at + m_nLen - 1)) & places;
  } else {
    // The first bytes from the 64 at s, the last bytes from the 64 that end the text.
    const int end = len - 64;
    bits = Fits64<kFold>(text + s, v.firstMask, v.firstByte) &
           (Fits64<kFold>(text + end, v.lastMask, v.lastByte) >> (s + m_nLen - 1 - end)) & places;
  }
  return bits ? FirstOf(text, len, known, s, bits) : -1;
}

PlainMatcher::Vectors PlainMatcher::MakeVectors() const {
  return {_mm_set1_epi8(static_cast<char>(m_firstMask)), _mm_set1_epi8(static_cast<char>(m_firstByte)),
          _mm_set1_epi8(static_cast<char>(m_lastMask)), _mm_set1_epi8(static_cast<char>(m_lastByte))};
}

// The line loop and the search inside one function, so that a line costs no call and no setup.
template <bool kFold>
int PlainMatcher::FindInLinesSse2(CDocLine*& line, int& index, int col) const {
  const Vectors v = MakeVectors();
  for (; line; line = line->m_pNext, ++index, col = 0) {
    int length = 0;
    const char* text = line->GetText(&length);
    if (!text || length < m_nLen) continue;
    const int found = FindSse2<kFold>(reinterpret_cast<const unsigned char*>(text), length, col, v);
    if (found >= 0) return found;
  }
  return -1;
}

#endif

int PlainMatcher::Find(const char* pText, int nLen, int nStart) const {
  if (!pText || m_nLen == 0 || nLen < m_nLen) return -1;
  if (nStart < 0) nStart = 0;
  const auto* text = reinterpret_cast<const unsigned char*>(pText);
#if defined(__SSE2__)
  const Vectors v = MakeVectors();
  return m_bFold ? FindSse2<true>(text, nLen, nStart, v) : FindSse2<false>(text, nLen, nStart, v);
#else
  int known = nStart;
  return FindScalar(text, nLen, known, nStart, nLen - m_nLen + 1);
#endif
}

int PlainMatcher::FindInLines(CDocLine*& line, int& index, int nStart) const {
  if (m_nLen == 0) {
    line = nullptr;
    return -1;
  }
  if (nStart < 0) nStart = 0;
#if defined(__SSE2__)
  return m_bFold ? FindInLinesSse2<true>(line, index, nStart) : FindInLinesSse2<false>(line, index, nStart);
#else
  for (; line; line = line->m_pNext, ++index, nStart = 0) {
    int len = 0;
    const char* text = line->GetText(&len);
    const int found = Find(text, len, nStart);
    if (found >= 0) return found;
  }
  return -1;
#endif
}
