/*
 * Implements CMemory, a growable byte buffer that keeps a NUL after its data, plus Shift-JIS
 * character stepping over raw bytes. Each growth goes through AllocBuffer, which calls the
 * swappable reallocHook; a failure counts, tells the user and empties the buffer through
 * AllocFailed. Assign and MoveInputBehind fill a temporary CMemory and hand its block over with
 * TakeOver, so the old block outlives the copy. ReplaceAll builds its result in a separate buffer
 * and assigns it back at the end.
 */
#include "editor/foundation/text/memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <vector>

#include "editor/foundation/text/object_blocks.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/text/sjis_char.h"
#include "platform/text/sjis_literal.h"

namespace {

// Shared by every CMemory and by ReallocBlock; UseWholeBlock compares against std::realloc to tell
// whether the system allocator is in use.
CMemory::ReallocFunc reallocHook = &std::realloc;
std::atomic<uint64_t> allocFailures{0};

constexpr int64_t kMaxDataLen = CMemory::kMaxDataLength;

// Compares addresses as unsigned integers over [block, block + size); a null pointer on either
// side counts as outside.
bool Inside(const char* p, const char* block, int32_t size) {
  if (!block || !p) return false;
  const auto a = reinterpret_cast<uintptr_t>(p);
  const auto b = reinterpret_cast<uintptr_t>(block);
  return a >= b && a < b + static_cast<uintptr_t>(size);
}

}  // namespace

CMemory::ReallocFunc CMemory::SetReallocForTesting(ReallocFunc realloc) {
  ReallocFunc old = reallocHook;
  // Passing null puts the system allocator back rather than storing a null hook.
  reallocHook = realloc ? realloc : &std::realloc;
  return old;
}

void* CMemory::ReallocBlock(void* pBlock, size_t nBytes) { return reallocHook(pBlock, nBytes); }

void* CMemory::operator new(size_t nSize) { return AllocateObject(ObjectKind::kMemory, sizeof(CMemory), nSize); }

void CMemory::operator delete(void* p, size_t nSize) noexcept {
  FreeObject(ObjectKind::kMemory, sizeof(CMemory), p, nSize);
}

CMemory::CMemory(const char* pData, int nDataLen) { Assign(pData, nDataLen); }

CMemory::CMemory(const CMemory& other) { AssignFrom(other); }

CMemory::~CMemory() { Clear(); }

CMemory& CMemory::operator=(char c) {
  Assign(&c, 1);
  return *this;
}

CMemory& CMemory::operator=(const CMemory& other) {
  if (this != &other) AssignFrom(other);
  return *this;
}

void CMemory::Assign(const char* pData, int nDataLen) {
  // A negative length, or a null source with a positive length, is treated as assigning the empty
  // text.
  if (nDataLen < 0 || (!pData && nDataLen > 0)) nDataLen = 0;
  // Strictly greater, so one byte stays free for the NUL that SetLength writes.
  if (m_pData && m_nCapacity > nDataLen) {
    // The block is kept; the source may lie inside it.
    if (nDataLen > 0) std::memmove(m_pData, pData, nDataLen);
    SetLength(nDataLen);
    return;
  }
  // The source may lie inside the old block, so the new block is filled before the old one goes.
  CMemory fresh;
  fresh.AllocBuffer(nDataLen);
  // AllocBuffer has already reported the failure and emptied fresh; clearing this buffer too means
  // the assignment leaves it empty, as the header promises.
  if (!fresh.m_pData) {
    Clear();
    return;
  }
  if (nDataLen > 0) std::memcpy(fresh.m_pData, pData, nDataLen);
  fresh.SetLength(nDataLen);
  TakeOver(fresh);
}

void CMemory::AssignString(const char* psz) { Assign(psz, psz ? static_cast<int>(std::strlen(psz)) : 0); }

void CMemory::AssignFrom(const CMemory& other) {
  if (this == &other) return;
  Assign(other.m_pData, other.m_nLength);
}

void CMemory::Clear() {
  std::free(m_pData);
  m_pData = nullptr;
  m_nCapacity = 0;
  m_nLength = 0;
}

void CMemory::SetEmpty() {
  if (m_pData) SetLength(0);
}

char* CMemory::Append(const char* pData, int nDataLen) {
  if (nDataLen < 0 || (!pData && nDataLen > 0)) nDataLen = 0;
  const int64_t total = static_cast<int64_t>(m_nLength) + nDataLen;
  // Checked before touching the block, so an oversized append empties the buffer and returns null
  // without growing.
  if (total > kMaxDataLen) {
    AllocFailed(total);
    return nullptr;
  }
  // Uses the capacity, not the length, so a source in the unused tail is also copied aside. The
  // recursive call runs at most once, because the copy never lies inside the block.
  if (nDataLen > 0 && Inside(pData, m_pData, m_nCapacity)) {
    // Growing may move the block the bytes come from: copy them aside first.
    std::vector<char> aside(pData, pData + nDataLen);
    return Append(aside.data(), nDataLen);
  }
  // Only grows: AllocBuffer returns at once when the block already holds total + 1 bytes.
  AllocBuffer(total);
  if (!m_pData) return nullptr;
  if (nDataLen > 0) std::memcpy(m_pData + m_nLength, pData, nDataLen);
  SetLength(m_nLength + nDataLen);
  return m_pData;
}

char* CMemory::AppendString(const char* psz) { return Append(psz, psz ? static_cast<int>(std::strlen(psz)) : 0); }

char* CMemory::AppendFrom(const CMemory& other) { return Append(other.m_pData, other.m_nLength); }

CMemory& CMemory::operator+=(const CMemory& other) {
  AppendFrom(other);
  return *this;
}

CMemory& CMemory::operator+=(char c) {
  Append(&c, 1);
  return *this;
}

void CMemory::AppendRaw(const char* pData, int nDataLen) {
  if (!m_pData || !pData || nDataLen < 0) return;
  // Needs room for the data plus the NUL. For example, with length 5 and capacity 8, at most 2
  // bytes fit.
  if (static_cast<int64_t>(m_nLength) + nDataLen + 1 > m_nCapacity) return;
  // memmove, because the source may overlap the block's unused tail.
  std::memmove(m_pData + m_nLength, pData, nDataLen);
  SetLength(m_nLength + nDataLen);
}

bool CMemory::ReplaceInBlock(int nPos, int nDelLen, const char* pData, int nDataLen) {
  if (!m_pData || nPos < 0 || nDelLen < 0 || nDataLen < 0 || (nDataLen > 0 && !pData)) return false;
  if (nPos > m_nLength || nDelLen > m_nLength - nPos) return false;
  const int64_t newLen = static_cast<int64_t>(m_nLength) - nDelLen + nDataLen;
  // The NUL needs newLen + 1 bytes. For example, length 10, nPos 2, nDelLen 3 and nDataLen 5 give
  // newLen 12, so the capacity must be at least 13.
  if (newLen + 1 > m_nCapacity || (nDataLen > 0 && Inside(pData, m_pData, m_nCapacity))) return false;
  // The tail after the deleted span moves first, so the new bytes do not overwrite it. In the
  // example, 5 bytes go from offset 5 to offset 7.
  std::memmove(m_pData + nPos + nDataLen, m_pData + nPos + nDelLen, m_nLength - nPos - nDelLen);
  if (nDataLen > 0) std::memcpy(m_pData + nPos, pData, nDataLen);
  SetLength(static_cast<int>(newLen));
  return true;
}

void CMemory::AllocBuffer(int64_t nNewDataLen) {
  if (nNewDataLen < 0) nNewDataLen = 0;
  if (nNewDataLen > kMaxDataLen) {
    AllocFailed(nNewDataLen);
    return;
  }
  const int64_t needed = nNewDataLen + 1;
  // A block that is already large enough is kept; blocks never shrink here.
  if (m_pData && m_nCapacity >= needed) return;
  void* block = reallocHook(m_pData, static_cast<size_t>(needed));
  // By realloc's contract the old block is still valid and still in m_pData, so the Clear in
  // AllocFailed frees it.
  if (!block) {
    AllocFailed(nNewDataLen);
    return;
  }
  const bool fresh = m_pData == nullptr;
  m_pData = static_cast<char*>(block);
  m_nCapacity = static_cast<int32_t>(needed);
  // Only a brand-new block needs a length and a terminator; a grown block keeps its bytes and its
  // NUL.
  if (fresh) {
    m_nLength = 0;
    m_pData[0] = '\0';
  }
}

void CMemory::UseWholeBlock() {
  // Only the system's allocator says what it gave; a replacement's blocks are taken as asked for.
  if (!m_pData || reallocHook != &std::realloc) return;
  const size_t usable = malloc_usable_size(m_pData);
  // The upper bound keeps the capacity inside int32_t and within kMaxDataLength + 1.
  if (usable > static_cast<size_t>(m_nCapacity) && usable <= static_cast<size_t>(kMaxDataLen) + 1) {
    m_nCapacity = static_cast<int32_t>(usable);
  }
}

uint64_t CMemory::GetAllocFailureCount() { return allocFailures.load(std::memory_order_relaxed); }

void CMemory::TellAllocFailure(int64_t nNewDataLen) {
  // Relaxed ordering is enough, because the count is only compared before and after a call, not
  // used to order other memory.
  allocFailures.fetch_add(1, std::memory_order_relaxed);
  ShowMessageBox(nullptr, MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST, "tovara",
                 "CMemory::AllocBuffer(nNewDataLen==%lld)\n%s\n", static_cast<long long>(nNewDataLen),
                 "メモリ確保に失敗しました。"_sj);
}

void CMemory::AllocFailed(int64_t nNewDataLen) {
  TellAllocFailure(nNewDataLen);
  Clear();
}

void CMemory::SetLength(int nLen) {
  m_nLength = nLen;
  // Needs a block of at least nLen + 1 bytes; every caller ensures this first.
  m_pData[nLen] = '\0';
}

const char* CMemory::MoveInputBehind(int64_t ahead) {
  // A non-positive offset moves nothing, and the data stays where it is.
  if (ahead <= 0) return m_pData;
  const int64_t total = static_cast<int64_t>(m_nLength) + ahead;
  // Strictly greater, so the moved data, ending at offset total, still leaves one byte. For
  // example, length 4 and ahead 6 need a capacity of at least 11.
  if (m_nCapacity > total) {
    std::memmove(m_pData + ahead, m_pData, m_nLength);
    return m_pData + ahead;
  }
  // A new block rather than realloc, which would copy the data only for it to be moved again.
  CMemory fresh;
  fresh.AllocBuffer(total);
  if (!fresh.m_pData) return nullptr;
  std::memcpy(fresh.m_pData + ahead, m_pData, m_nLength);
  TakeOver(fresh);
  return m_pData + ahead;
}

void CMemory::TakeOver(CMemory& other) {
  if (this == &other) return;
  // Frees this buffer's own block before adopting the other's. Emptying the other afterwards keeps
  // its destructor from freeing the block a second time.
  Clear();
  m_pData = other.m_pData;
  m_nCapacity = other.m_nCapacity;
  m_nLength = other.m_nLength;
  other.m_pData = nullptr;
  other.m_nCapacity = 0;
  other.m_nLength = 0;
}

int CMemory::CharSizeAt(const char* pText, int nLen, int nPos) {
  if (!pText || nPos < 0) return 0;
  return SjisCharSize(reinterpret_cast<const unsigned char*>(pText), nLen, nPos);
}

const char* CMemory::NextCharPos(const char* pStart, int nLen, const char* p) {
  const char* end = pStart + nLen;
  if (p >= end) return end;
  const int size = SjisCharSize(reinterpret_cast<const unsigned char*>(pStart), nLen, static_cast<int>(p - pStart));
  return p + size;
}

const char* CMemory::PrevCharPos(const char* pStart, int nLen, const char* p) {
  if (p > pStart + nLen) p = pStart + nLen;
  if (p <= pStart) return pStart;
  const auto* s = reinterpret_cast<const unsigned char*>(pStart);
  const int last = static_cast<int>(p - pStart) - 1;
  // The byte after a byte that is no lead byte starts a character (that byte is a character of its
  // own or the trail of a pair). From there on every byte up to the last is a lead byte, and lead
  // bytes are also trail bytes, so the walk pairs them off two by two.
  int run = 0;
  while (last - run - 1 >= 0 && IsSjisLeadByte(s[last - run - 1])) ++run;
  // For example, for the bytes [ASCII, lead, X] with p after X: the run is 1 (odd), so the lead
  // byte pairs with X when X is a valid trail byte, and the result is p - 2; otherwise it is p -
  // 1.
  if (run % 2 == 0) return p - 1;
  return IsSjisTrailByte(s[last]) ? p - 2 : p - 1;
}

// The byte after one that is no lead byte starts a character, which settles most places without
// a walk back.
int CMemory::CharStartAt(const char* pText, int nLen, int nPos) {
  if (nPos <= 0 || nPos >= nLen || !IsSjisLeadByte(static_cast<unsigned char>(pText[nPos - 1]))) return nPos;
  // Asks for the character before nPos + 1, which is the character that holds byte nPos.
  return static_cast<int>(PrevCharPos(pText, nLen, pText + nPos + 1) - pText);
}

bool CMemory::SameContent(const CMemory& a, const CMemory& b) {
  if (a.m_nLength != b.m_nLength) return false;
  // The length check lets two empty buffers match even when either data pointer is null.
  return a.m_nLength == 0 || std::memcmp(a.m_pData, b.m_pData, a.m_nLength) == 0;
}

namespace {

void ReplaceAll(CMemory& self, const char* find, const char* replace, bool sjis) {
  // An empty or null pattern would match everywhere, so the text is left unchanged.
  if (!find || !*find || !self.GetPtr()) return;
  const int findLen = static_cast<int>(std::strlen(find));
  const int replaceLen = replace ? static_cast<int>(std::strlen(replace)) : 0;
  const char* data = self.GetPtr();
  const int len = self.GetLength();
  // Building a separate result means a replacement is never scanned again. For example, "aXbX"
  // with X replaced by "YY" becomes "aYYbYY" after two matches.
  CMemory result;
  int copied = 0;
  int pos = 0;
  while (pos + findLen <= len) {
    if (std::memcmp(data + pos, find, findLen) == 0) {
      result.Append(data + copied, pos - copied);
      result.Append(replace, replaceLen);
      pos += findLen;
      copied = pos;
    } else if (sjis && IsSjisLeadByte(static_cast<unsigned char>(data[pos]))) {
      // Skips a lead byte together with its trail byte, so that no match starts on a trail byte.
      pos += 2;
    } else {
      ++pos;
    }
  }
  result.Append(data + copied, len - copied);
  // Copies the result back through operator=, whose Assign reuses this buffer's block when it is
  // large enough.
  self = result;
}

}  // namespace

void CMemory::ReplaceAllBytes(const char* pszFind, const char* pszReplace) {
  ReplaceAll(*this, pszFind, pszReplace, false);
}

void CMemory::ReplaceAllSjis(const char* pszFind, const char* pszReplace) {
  ReplaceAll(*this, pszFind, pszReplace, true);
}
