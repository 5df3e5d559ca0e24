/*
 * Copies line texts, each with a NUL after it, into large blocks, and frees a block once no line
 * holds a text from it. The blocks are kept sorted by address, so Release finds a text's block
 * with a binary search. Each block counts the texts still held in it. Reserve sets the size of the
 * next block, and how much of it to fault in ahead on another thread. The fault in flight works on
 * a block's bytes, so WaitForFault runs before any block is freed.
 */
#include "editor/foundation/text/line_text_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include "editor/foundation/text/memory.h"
#include "platform/core/huge_block.h"

namespace {

// Without a reserve, blocks start small (a document of a few lines takes no more) and double.
constexpr size_t kFirstBlock = size_t{64} << 10;
// Blocks double in size up to this cap, for example 64 KiB, then 128 KiB, and so on until 8 MiB,
// after which they stay at 8 MiB.
constexpr size_t kLargestGrownBlock = size_t{8} << 20;
// A reserve larger than a file can be is not taken.
constexpr int64_t kLargestReserve = int64_t{1} << 32;

}  // namespace

void CLineTextBlocks::Reserve(int64_t nBytes, int64_t nFaultAhead) {
  if (nBytes <= 0) return;
  // A reserve only ever raises the next size, and is capped at 4 GiB.
  m_nNextSize = std::max(m_nNextSize, static_cast<size_t>(std::min(nBytes, kLargestReserve)));
  // The fault-ahead is clamped to the next size, so Reserve(1000, 5000) faults in only 1000 bytes.
  m_nNextFault = static_cast<size_t>(std::clamp<int64_t>(nFaultAhead, 0, static_cast<int64_t>(m_nNextSize)));
}

void CLineTextBlocks::WaitForFault() noexcept {
  if (m_fault.valid()) m_fault.wait();
}

bool CLineTextBlocks::AddBlock(size_t nBytes) {
  // In small pages whatever its size (huge_block.h says why); a reserved one is faulted in ahead.
  char* begin = static_cast<char*>(CMemory::ReallocBlock(nullptr, nBytes));
  if (!begin) {
    CMemory::TellAllocFailure(static_cast<int64_t>(nBytes));
    return false;
  }
  // A current block that never took a text goes; one that did stays for its lines.
  if (m_bHaveCurrent && m_blocks[m_nCurrent].texts == 0) {
    WaitForFault();
    std::free(m_blocks[m_nCurrent].begin);
    // The current block is freed only when it is empty, so any text a line still holds stays where
    // it is.
    m_blocks.erase(m_blocks.begin() + static_cast<ptrdiff_t>(m_nCurrent));
  }
  const Block block{begin, nBytes, 0, 0};
  // Inserting at upper_bound keeps the blocks in address order, and m_nCurrent takes the new
  // block's index.
  const auto at = std::upper_bound(m_blocks.begin(), m_blocks.end(), block,
                                   [](const Block& a, const Block& b) { return std::less<>()(a.begin, b.begin); });
  m_nCurrent = static_cast<size_t>(at - m_blocks.begin());
  m_blocks.insert(at, block);
  m_bHaveCurrent = true;
  // The fault-ahead is cleared, so only the first block made after a Reserve is faulted ahead.
  const size_t fault = std::min(std::exchange(m_nNextFault, 0), nBytes);
  if (fault > 0) {
    // Only one fault is tracked at a time, so the earlier one must finish first.
    WaitForFault();
    m_fault = huge_block::FaultInAhead({reinterpret_cast<std::byte*>(begin), fault});
  }
  return true;
}

char* CLineTextBlocks::Store(const char* pData, int32_t nLength) {
  if (nLength < 0 || (!pData && nLength > 0)) nLength = 0;
  // The NUL needs one more byte, so an empty text still takes one byte.
  const size_t need = static_cast<size_t>(nLength) + 1;
  if (!m_bHaveCurrent || m_blocks[m_nCurrent].size - m_blocks[m_nCurrent].used < need) {
    size_t size = m_nNextSize;
    if (size == 0) size = m_blocks.empty() ? kFirstBlock : std::min(kLargestGrownBlock, m_blocks[m_nCurrent].size * 2);
    // The reserved size is used for one block only; later blocks go back to doubling.
    m_nNextSize = 0;
    // A text larger than the chosen size gets a block of exactly its own size.
    if (!AddBlock(std::max(size, need))) return nullptr;
  }
  Block& block = m_blocks[m_nCurrent];
  char* text = block.begin + block.used;
  if (nLength > 0) std::memcpy(text, pData, static_cast<size_t>(nLength));
  text[nLength] = '\0';
  block.used += need;
  ++block.texts;
  return text;
}

void CLineTextBlocks::Release(const char* pText) noexcept {
  if (!pText || m_blocks.empty()) return;
  auto at = std::upper_bound(m_blocks.begin(), m_blocks.end(), pText,
                             [](const char* p, const Block& b) { return std::less<>()(p, b.begin); });
  if (at == m_blocks.begin()) return;
  --at;
  // A pointer outside the block found is ignored; otherwise the block's text count drops by one.
  if (!std::less<>()(pText, at->begin + at->size) || --at->texts > 0) return;
  const auto index = static_cast<size_t>(at - m_blocks.begin());
  // The current block stays even when empty, because it keeps taking texts, and AddBlock frees it
  // if it is still empty.
  if (m_bHaveCurrent && index == m_nCurrent) return;  // keeps taking texts
  WaitForFault();
  std::free(at->begin);
  m_blocks.erase(at);
  // The erase moves later blocks down one place, so the current index follows them.
  if (m_bHaveCurrent && index < m_nCurrent) --m_nCurrent;
}

void CLineTextBlocks::FreeAll() noexcept {
  WaitForFault();
  for (const Block& block : m_blocks) std::free(block.begin);
  m_blocks.clear();
  m_bHaveCurrent = false;
  m_nCurrent = 0;
  m_nNextSize = 0;
  m_nNextFault = 0;
}

int64_t CLineTextBlocks::GetCapacity() const {
  int64_t total = 0;
  // This counts each block's full size, not only the bytes in use.
  for (const Block& block : m_blocks) total += static_cast<int64_t>(block.size);
  return total;
}
