/*
 * Maps the stored line-end code to its name and byte forms through tables indexed by that code.
 * One template finds a line end at a position, shared by single-byte text and by UTF-16 in either
 * byte order. Set keeps the code within 0-4, so every table index stays in range.
 */
#include "editor/foundation/text/line_end.h"

#include "platform/text/sjis_literal.h"

namespace {

const char* const kNames[CLineEnd::CODEMAX] = {"改行無"_sj, "CRLF", "LFCR", "LF", "CR"};
const char* const kBytes[CLineEnd::CODEMAX] = {"", "\r\n", "\n\r", "\n", "\r"};
// These literals hold NUL bytes, so a form must be read with its length, 2 * GetLen() bytes, and
// not as a C string.
const char* const kBytesLe[CLineEnd::CODEMAX] = {"", "\r\0\n\0", "\n\0\r\0", "\n\0", "\r\0"};
const char* const kBytesBe[CLineEnd::CODEMAX] = {"", "\0\r\0\n", "\0\n\0\r", "\0\n", "\0\r"};

// unit(i) gives the i-th byte or 16-bit unit. The count checks keep reads inside the data, and CR
// LF is tried before CR, so "\r\n" is one CRLF rather than CR.
template <typename Unit>
int Detect(Unit unit, int count) {
  if (count >= 2 && unit(0) == '\r' && unit(1) == '\n') return CLineEnd::CRLF;
  if (count >= 2 && unit(0) == '\n' && unit(1) == '\r') return CLineEnd::LFCR;
  if (count >= 1 && unit(0) == '\n') return CLineEnd::LF;
  if (count >= 1 && unit(0) == '\r') return CLineEnd::CR;
  return CLineEnd::NONE;
}

}  // namespace

bool CLineEnd::Set(int32_t code) {
  if (code >= NONE && code < CODEMAX) {
    m_nCode = static_cast<uint8_t>(code);
    return true;
  }
  // An out-of-range code stores CR LF, so the getters never index past the tables.
  m_nCode = CRLF;
  return false;
}

const char* CLineEnd::GetName() const { return kNames[m_nCode]; }
const char* CLineEnd::GetBytes() const { return kBytes[m_nCode]; }
const char* CLineEnd::GetBytesUtf16Le() const { return kBytesLe[m_nCode]; }
const char* CLineEnd::GetBytesUtf16Be() const { return kBytesBe[m_nCode]; }

int DetectLineEnd(const char* pData, int nDataLen) {
  if (!pData) return CLineEnd::NONE;
  return Detect([pData](int i) { return static_cast<unsigned>(static_cast<unsigned char>(pData[i])); }, nDataLen);
}

int DetectLineEndUtf16Le(const char* pUnits, int nUnitCount) {
  if (!pUnits) return CLineEnd::NONE;
  const auto* p = reinterpret_cast<const unsigned char*>(pUnits);
  // Low byte first: the bytes 0x0A 0x00 make 0x000A, which is LF.
  return Detect([p](int i) { return static_cast<unsigned>(p[2 * i] | (p[2 * i + 1] << 8)); }, nUnitCount);
}

int DetectLineEndUtf16Be(const char* pUnits, int nUnitCount) {
  if (!pUnits) return CLineEnd::NONE;
  const auto* p = reinterpret_cast<const unsigned char*>(pUnits);
  return Detect([p](int i) { return static_cast<unsigned>((p[2 * i] << 8) | p[2 * i + 1]); }, nUnitCount);
}
