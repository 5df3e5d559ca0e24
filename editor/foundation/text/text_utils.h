// Small text functions shared by the editor: tokens, numbers, bounded copies, format expansion and
// the line splitter.
#pragma once

#include <cstdint>

#include "editor/foundation/text/line_end.h"
#include "editor/foundation/text/memory.h"
#include "platform/core/win_types.h"

#include <string_view>

// From *pnPos, the next token of buffer[0, nLen) that is not empty: a separator byte (one of
// pszSeparators, outside double quotes and outside double-byte characters) ends it and is
// overwritten by NUL. Quotes stay in the token. Null at the end.
char* NextTokenOutsideQuotes(char* pBuffer, int nLen, int* pnPos, const char* pszSeparators);

// From the first digit: the run of digits gives *pnFirst; after a comma the next run gives
// *pnSecond. Nothing is written without a digit. Numbers saturate at INT32_MAX.
void ParseNumberPair(const char* pszText, int* pnFirst, int* pnSecond);

// A decimal number as the C library's atoi reads it (blanks, an optional sign, digits; 0 without a
// digit), held at INT32_MIN and INT32_MAX instead of overflowing.
int AtoiSaturated(std::string_view text);

// The longest prefix of whole characters of at most nLimit bytes, into out; returns its length.
int CopyWholeCharsPrefix(const char* pText, int nLen, int nLimit, CMemory& out);

// Copies at most nDestSize - 1 bytes (none for size 0); no terminator. Returns the end of the copy.
char* CopyBounded(char* pDest, int nDestSize, const char* pSrc, int nSrcLen);

// Copies the source, writing inserted before every byte equal to c, as far as the destination
// holds (terminated); returns the length written.
int DoubleChar(const char* pszSrc, char* pDest, int nDestSize, char c, char inserted);

// Copies the format into the destination (terminated, at most nDestSize - 1 bytes), replacing %Y,
// %y, %m, %d, %H, %M and %S by the time's fields; '%' before any other character gives that
// character, and a '%' that ends the format is copied.
void ExpandDateTimeFormat(char* pDest, int nDestSize, const char* pszFormat, const SYSTEMTIME& time);

// The index of the first CR or LF of pData[i, nLen), nLen when there is none.
int FindCrOrLf(const char* pData, int i, int nLen);

// The next line of pData[0, nLen) from *pnPos: it runs to the first CR or LF; *pnLineLen is its
// length without the line end, *pcEol the line end; *pnPos moves past it. Null at the end.
const char* GetNextLineOfBuffer(const char* pData, int nLen, int* pnPos, int* pnLineLen, CLineEnd* pcEol);

// GetNextLineOfBuffer for a buffer read line after line from the front: where the line ends lie
// is worked out for sixty-four bytes at once and kept for the lines that follow, which a file of
// short lines finds in one step each. Forget must be called whenever the buffer's bytes change.
class CLineEndFinder {
 public:
  const char* NextLine(const char* pData, int nLen, int* pnPos, int* pnLineLen, CLineEnd* pcEol);
  void Forget() { m_pBase = nullptr; }

 private:
  // The index of the first CR or LF of pData[i, nLen), nLen when there is none.
  int Find(const char* pData, int i, int nLen);

  const char* m_pBase = nullptr;  // the buffer the window lies in; null for none
  int m_nStart = 0;               // the window: pData[m_nStart, m_nStart + 64)
  uint64_t m_nEnds = 0;           // bit k: pData[m_nStart + k] is a CR or an LF
};
