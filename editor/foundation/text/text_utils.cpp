#include "editor/foundation/text/text_utils.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/foundation/text/sjis_char.h"

namespace {

bool IsSeparator(unsigned char c, const char* separators) {
  // Separators are single-byte characters of their own text.
  for (const char* s = separators; *s; s += SjisCharSizeZ(s)) {
    if (SjisCharSizeZ(s) == 1 && static_cast<unsigned char>(*s) == c) return true;
  }
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading digits of text as a number that stops growing at INT32_MAX.
int SaturatedNumber(const char*& p) {
  int64_t value = 0;
  while (IsDigit(*p)) {
    value = value * 10 + (*p - '0');
    if (value > INT32_MAX) value = INT32_MAX;
    ++p;
  }
  return static_cast<int>(value);
}

}  // namespace

int AtoiSaturated(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The magnitude stops one past INT32_MAX, which is INT32_MIN's.
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) value = std::min<int64_t>(value * 10 + (text[i] - '0'), kLimit);
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(std::min<int64_t>(value, INT32_MAX));
}

char* NextTokenOutsideQuotes(char* pBuffer, int nLen, int* pnPos, const char* pszSeparators) {
  if (!pBuffer || !pnPos || !pszSeparators) return nullptr;
  const auto* s = reinterpret_cast<const unsigned char*>(pBuffer);
  while (*pnPos < nLen) {
    const int start = *pnPos;
    bool quoted = false;
    int i = start;
    while (i < nLen) {
      const int size = SjisCharSize(s, nLen, i);
      if (size == 1) {
        if (s[i] == '"') {
          quoted = !quoted;
        } else if (!quoted && IsSeparator(s[i], pszSeparators)) {
          break;
        }
      }
      i += size;
    }
    if (i < nLen) {
      pBuffer[i] = '\0';
      *pnPos = i + 1;
    } else {
      *pnPos = nLen;
    }
    if (i > start) return pBuffer + start;
  }
  return nullptr;
}

void ParseNumberPair(const char* pszText, int* pnFirst, int* pnSecond) {
  if (!pszText) return;
  const char* p = pszText;
  while (*p && !IsDigit(*p)) p += SjisCharSizeZ(p);
  if (!*p) return;
  const int first = SaturatedNumber(p);
  if (pnFirst) *pnFirst = first;
  if (*p == ',') {
    ++p;
    if (IsDigit(*p) && pnSecond) *pnSecond = SaturatedNumber(p);
  }
}

int CopyWholeCharsPrefix(const char* pText, int nLen, int nLimit, CMemory& out) {
  int len = 0;
  if (pText) {
    const auto* s = reinterpret_cast<const unsigned char*>(pText);
    while (len < nLen) {
      const int size = SjisCharSize(s, nLen, len);
      if (len + size > nLimit) break;
      len += size;
    }
  }
  out.Assign(pText, len);
  return len;
}

char* CopyBounded(char* pDest, int nDestSize, const char* pSrc, int nSrcLen) {
  if (!pDest || !pSrc || nDestSize <= 0 || nSrcLen <= 0) return pDest;
  const int n = nSrcLen < nDestSize - 1 ? nSrcLen : nDestSize - 1;
  std::memcpy(pDest, pSrc, n);
  return pDest + n;
}

int DoubleChar(const char* pszSrc, char* pDest, int nDestSize, char c, char inserted) {
  if (!pDest || nDestSize <= 0) return 0;
  int out = 0;
  for (const char* p = pszSrc ? pszSrc : ""; *p; ++p) {
    const int need = *p == c ? 2 : 1;
    if (out + need > nDestSize - 1) break;
    if (*p == c) pDest[out++] = inserted;
    pDest[out++] = *p;
  }
  pDest[out] = '\0';
  return out;
}

void ExpandDateTimeFormat(char* pDest, int nDestSize, const char* pszFormat, const SYSTEMTIME& time) {
  if (!pDest || nDestSize <= 0) return;
  int out = 0;
  auto put = [&](const char* text, int n) {
    for (int i = 0; i < n && out < nDestSize - 1; ++i) pDest[out++] = text[i];
  };
  for (const char* p = pszFormat ? pszFormat : ""; *p; ++p) {
    if (*p != '%') {
      put(p, 1);
      continue;
    }
    if (p[1] == '\0') {
      put(p, 1);  // a '%' that ends the format stands for itself
      break;
    }
    ++p;
    // %Y is the year as it stands; the others are two digits.
    int value = -1;
    switch (*p) {
      case 'Y':
        value = time.wYear;
        break;
      case 'y':
        value = time.wYear % 100;
        break;
      case 'm':
        value = time.wMonth;
        break;
      case 'd':
        value = time.wDay;
        break;
      case 'H':
        value = time.wHour;
        break;
      case 'M':
        value = time.wMinute;
        break;
      case 'S':
        value = time.wSecond;
        break;
      default:
        break;
    }
    char number[16];
    const int n = value < 0 ? -1 : std::snprintf(number, sizeof number, *p == 'Y' ? "%d" : "%02d", value);
    if (n >= 0) {
      put(number, n);
    } else {
      put(p, 1);
    }
  }
  pDest[out] = '\0';
}

namespace {

#if defined(__SSE2__)
// Bit k set where p[k] is a CR or an LF, for the sixteen bytes from p.
uint32_t CrOrLfBits16(const char* p) {
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\n')));
  return static_cast<uint32_t>(_mm_movemask_epi8(hits));
}
#endif

}  // namespace

// Loading a file splits every line with it, so it looks at sixteen bytes a step where the processor
// compares that many at once, else at eight: a byte equal to CR or LF is a zero byte of the word
// XORed with that byte, and the lowest flagged byte of the zero-byte test is always a true one (a
// borrow only runs upward).
int FindCrOrLf(const char* pData, int i, int nLen) {
#if defined(__SSE2__)
  for (; nLen - i >= 16; i += 16) {
    if (const uint32_t hits = CrOrLfBits16(pData + i)) return i + std::countr_zero(hits);
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  while (nLen - i >= 8) {
    uint64_t w;
    std::memcpy(&w, pData + i, 8);
    const uint64_t crs = w ^ (kOnes * '\r');
    const uint64_t lfs = w ^ (kOnes * '\n');
    const uint64_t hits = ((crs - kOnes) & ~crs & kHighs) | ((lfs - kOnes) & ~lfs & kHighs);
    if (hits) {
      if constexpr (std::endian::native == std::endian::little) return i + std::countr_zero(hits) / 8;
      break;
    }
    i += 8;
  }
  while (i < nLen && pData[i] != '\r' && pData[i] != '\n') ++i;
  return i;
}

namespace {

// The line from *pnPos whose first CR or LF is at i (nLen when none).
const char* LineEndingAt(const char* pData, int nLen, int* pnPos, int i, int* pnLineLen, CLineEnd* pcEol) {
  const int start = *pnPos;
  const int eol = DetectLineEnd(pData + i, nLen - i);
  if (pnLineLen) *pnLineLen = i - start;
  if (pcEol) pcEol->Set(eol);
  CLineEnd end(eol);
  *pnPos = i + end.GetLen();
  return pData + start;
}

}  // namespace

const char* GetNextLineOfBuffer(const char* pData, int nLen, int* pnPos, int* pnLineLen, CLineEnd* pcEol) {
  if (!pData || !pnPos || *pnPos < 0 || *pnPos >= nLen) return nullptr;
  return LineEndingAt(pData, nLen, pnPos, FindCrOrLf(pData, *pnPos, nLen), pnLineLen, pcEol);
}

const char* CLineEndFinder::NextLine(const char* pData, int nLen, int* pnPos, int* pnLineLen, CLineEnd* pcEol) {
  if (!pData || !pnPos || *pnPos < 0 || *pnPos >= nLen) return nullptr;
  return LineEndingAt(pData, nLen, pnPos, Find(pData, *pnPos, nLen), pnLineLen, pcEol);
}

int CLineEndFinder::Find(const char* pData, int i, int nLen) {
  for (;;) {
    if (m_pBase == pData && i >= m_nStart && i - m_nStart < 64) {
      const uint64_t ends = m_nEnds >> (i - m_nStart);
      if (ends != 0) return i + std::countr_zero(ends);
      i = m_nStart + 64;
    }
    // The last bytes of the buffer, short of a window, are looked at as they come.
    if (nLen - i < 64) {
      m_pBase = nullptr;
      return FindCrOrLf(pData, i, nLen);
    }
    uint64_t ends = 0;
#if defined(__SSE2__)
    for (int k = 0; k < 4; ++k) ends |= static_cast<uint64_t>(CrOrLfBits16(pData + i + 16 * k)) << (16 * k);
#else
    for (int k = 0; k < 64; ++k) {
      if (pData[i + k] == '\r' || pData[i + k] == '\n') ends |= uint64_t{1} << k;
    }
#endif
    m_pBase = pData;
    m_nStart = i;
    m_nEnds = ends;
  }
}
