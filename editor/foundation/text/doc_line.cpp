/*
 * Manages a line's text of its own as a C-heap block with a header holding the capacity just
 * before the bytes. Lines themselves come from shared object blocks. NewText returns the pointer
 * past the header, and HeaderOf steps back to it for TextCapacity and DeleteText, so only NewText
 * pointers may reach those two.
 */
#include "editor/foundation/text/doc_line.h"

#include <cstdlib>
#include <cstring>

#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/object_blocks.h"

namespace {

// What a text of its own carries in front of its bytes; as large as the alignment of the heap's
// blocks, so that the bytes start on one too.
struct TextHeader {
  int32_t capacity;
  int32_t unused;
  int64_t pad;
};
static_assert(sizeof(TextHeader) == 16);

TextHeader* HeaderOf(const char* pText) {
  return reinterpret_cast<TextHeader*>(const_cast<char*>(pText) - sizeof(TextHeader));
}

}  // namespace

void* CDocLine::operator new(size_t nSize) { return AllocateObject(ObjectKind::kDocLine, sizeof(CDocLine), nSize); }

void CDocLine::operator delete(void* p, size_t nSize) noexcept {
  FreeObject(ObjectKind::kDocLine, sizeof(CDocLine), p, nSize);
}

CDocLine::~CDocLine() {
  if (m_bOwnsText) DeleteText(m_pText);
}

char* CDocLine::NewText(int64_t nCapacity) {
  // A negative capacity becomes 0, a block holding only the NUL; above the data limit the user is
  // told and null comes back.
  if (nCapacity < 0) nCapacity = 0;
  if (nCapacity > CMemory::kMaxDataLength) {
    CMemory::TellAllocFailure(nCapacity);
    return nullptr;
  }
  // The size is the header, nCapacity bytes, and one more byte for the NUL.
  void* block = CMemory::ReallocBlock(nullptr, sizeof(TextHeader) + static_cast<size_t>(nCapacity) + 1);
  if (!block) {
    CMemory::TellAllocFailure(nCapacity);
    return nullptr;
  }
  auto* header = static_cast<TextHeader*>(block);
  header->capacity = static_cast<int32_t>(nCapacity);
  char* text = static_cast<char*>(block) + sizeof(TextHeader);
  text[0] = '\0';
  return text;
}

void CDocLine::DeleteText(char* pText) noexcept {
  // Freeing the header frees the whole block, since the header starts where the block does.
  if (pText) std::free(HeaderOf(pText));
}

int32_t CDocLine::TextCapacity(const char* pText) { return pText ? HeaderOf(pText)->capacity : 0; }

void CDocLine::SetText(char* pText, int32_t nLength, bool bOwn) noexcept {
  // Setting the same pointer again keeps the block instead of freeing it.
  if (m_bOwnsText && m_pText != pText) DeleteText(m_pText);
  m_pText = pText;
  m_nLength = pText ? nLength : 0;
  m_bOwnsText = pText && bOwn ? 1 : 0;
}

bool CDocLine::IsWhitespaceOnly() const {
  const char* text = m_pText;
  const int len = GetLengthWithoutEol();
  for (int i = 0; i < len; ++i) {
    if (text[i] != ' ' && text[i] != '\t') return false;
  }
  return true;
}
