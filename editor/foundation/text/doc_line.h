// One physical line of a document: its Shift-JIS bytes with its own line-end bytes, the code of
// that line end, and its marks.
//
// The bytes are followed by a NUL, and lie in one of two places: in a block of text its manager
// keeps for many lines (what a load reads, packed), or, once the line has been edited, in a block
// of the C heap of its own, with room to grow in place. A loaded document so costs no allocation
// per line, and an edit replaces only the text of the lines it touches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/foundation/text/line_end.h"

class CDocLine {
 public:
  // Flag bits.
  static constexpr uint8_t kModified = 1u << 0;
  static constexpr uint8_t kBookmark = 1u << 1;
  static constexpr int kDiffShift = 2;
  static constexpr uint8_t kDiffMask = 7u << kDiffShift;

  // Diff states.
  enum : int { DIFF_NONE = 0, DIFF_ADDED = 1, DIFF_CHANGED = 2, DIFF_DELETED = 3, DIFF_DELETED_AFTER = 4 };

  CDocLine() = default;
  // Lets a text of its own go.
  ~CDocLine();
  // Lines made apart from a manager come from blocks shared by the process (object_blocks.h); a
  // manager cuts its own.
  static void* operator new(size_t nSize);
  static void operator delete(void* p, size_t nSize) noexcept;
  CDocLine(const CDocLine&) = delete;
  CDocLine& operator=(const CDocLine&) = delete;

  // True when every byte before the line end is a space or a tab (an empty line too).
  bool IsWhitespaceOnly() const;

  bool IsModified() const { return (m_nFlags & kModified) != 0; }
  void SetModified(bool on) { SetFlag(kModified, on); }
  bool IsBookmarked() const { return (m_nFlags & kBookmark) != 0; }
  void SetBookmark(bool on) { SetFlag(kBookmark, on); }
  int GetDiffState() const { return (m_nFlags & kDiffMask) >> kDiffShift; }
  void SetDiffState(int state) {
    m_nFlags = static_cast<uint8_t>((m_nFlags & ~kDiffMask) | ((static_cast<unsigned>(state) & 7u) << kDiffShift));
  }

  // Text including the line end, with a NUL after it; null and 0 for a line without text.
  const char* GetText(int* pnLen) const {
    if (pnLen) *pnLen = m_pText ? m_nLength : 0;
    return m_pText;
  }
  int GetLengthWithoutEol() const {
    const int len = m_pText ? m_nLength - m_cLineEnd.GetLen() : 0;
    return len < 0 ? 0 : len;
  }

  // ---- Texts of their own ----------------------------------------------------------------------
  // A block of the C heap (through CMemory's allocator) for nCapacity bytes and a NUL, its capacity
  // kept in front of the bytes; null, after the user was told as for a text buffer, when the heap
  // has no room.
  static char* NewText(int64_t nCapacity);
  static void DeleteText(char* pText) noexcept;
  // The bytes a NewText block holds before its NUL.
  static int32_t TextCapacity(const char* pText);

  bool OwnsText() const { return m_bOwnsText != 0; }
  // The line takes the bytes (nLength of them, a NUL after), a NewText block when bOwn, else bytes
  // its manager keeps; its own block, if any, goes. The manager counts what its blocks still hold.
  void SetText(char* pText, int32_t nLength, bool bOwn) noexcept;
  // Its own text edited in place (the caller keeps it within the capacity and puts the NUL back).
  char* OwnText() const { return m_bOwnsText ? m_pText : nullptr; }
  void SetLength(int32_t nLength) { m_nLength = nLength; }

  CDocLine* m_pPrev = nullptr;
  CDocLine* m_pNext = nullptr;

 private:
  char* m_pText = nullptr;
  int32_t m_nLength = 0;

 public:
  CLineEnd m_cLineEnd;
  uint8_t m_nFlags = kModified;

 private:
  void SetFlag(uint8_t bit, bool on) { m_nFlags = static_cast<uint8_t>(on ? (m_nFlags | bit) : (m_nFlags & ~bit)); }

  uint8_t m_bOwnsText = 0;
};
