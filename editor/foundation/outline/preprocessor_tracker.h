// Which lines of a C or C++ source the compiler would read, as far as the outline needs it:
// directive lines are never read, nor the lines of a "#if 0" block or of the "#else" branch of any
// other conditional. Conditions are not evaluated.
#pragma once

#include <cstdint>

class CPreprocessorTracker {
 public:
  static constexpr int kMaxDepth = 32;
  // Where reading of the line starts (its first non-blank byte), or -1 when the line is a
  // directive, continues one, or lies in a disabled branch.
  int ScanLine(const char* pText, int nLen) {
    // Asked of every line of the source, and most are neither directives nor continuations: those
    // are answered here, without a call.
    if (m_bContinuation) return ScanDirectiveLine(pText, nLen);
    const int start = SkipBlanks(pText, nLen, 0);
    if (start >= nLen || pText[start] != '#') return m_nDisabledMask != 0 ? -1 : start;
    return ScanDirectiveLine(pText, nLen);
  }
  int Depth() const { return m_nDepth; }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static int SkipBlanks(const char* p, int len, int pos) {
    while (pos < len && IsBlank(p[pos])) ++pos;
    return pos;
  }
  // The rest of ScanLine: a line that continues a directive, or starts with "#".
  int ScanDirectiveLine(const char* pText, int nLen);

  bool m_bContinuation = false;
  int m_nDepth = 0;
  uint32_t m_nCurrentBit = 0;  // the bit of the innermost level; 0 for a level past the maximum
  uint32_t m_nDisabledMask = 0;
};
