// A buffer of the largest size a buffer holds, for the transformations that must not refuse it for
// want of room beside it. Filling it takes about 2 GB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <string_view>
#include <sys/mman.h>

#include "editor/foundation/text/memory.h"

constexpr int kLargestText = static_cast<int>(CMemory::kMaxDataLength);

// The text is megabytes of letters, each with the same piece at the same place; the last megabyte
// is cut two bytes short.
constexpr int kLargestChunk = 1 << 20;
constexpr int kLargestChunks = static_cast<int>((int64_t{kLargestText} + 2) / kLargestChunk);
static_assert((int64_t{kLargestText} + 2) % kLargestChunk == 0);

// While it lives, the buffers' large blocks come in huge pages. Two gigabytes met fresh in small
// pages are half a million faults, and on a virtual machine those made each of these tests take
// ten times what their work does. The blocks are the allocator's own, of the size asked for, so
// the sanitizers still see every byte past their ends.
class LargeBlocksInHugePages {
 public:
  LargeBlocksInHugePages() : m_previous(CMemory::SetReallocForTesting(&Realloc)) {}
  ~LargeBlocksInHugePages() { CMemory::SetReallocForTesting(m_previous); }
  LargeBlocksInHugePages(const LargeBlocksInHugePages&) = delete;
  LargeBlocksInHugePages& operator=(const LargeBlocksInHugePages&) = delete;

 private:
  static constexpr size_t kHugePage = size_t{2} << 20;
  static constexpr size_t kLarge = size_t{64} << 20;

  static void* Realloc(void* block, size_t bytes) {
    if (bytes < kLarge) return std::realloc(block, bytes);
    void* fresh = nullptr;
    if (::posix_memalign(&fresh, kHugePage, bytes) != 0) return nullptr;
    // Only advice: refused, the block is served in small pages.
    ::madvise(fresh, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
    if (block) {
      std::memcpy(fresh, block, std::min(bytes, ::malloc_usable_size(block)));
      std::free(block);
    }
    return fresh;
  }

  CMemory::ReallocFunc m_previous;
};

// Fills m so; false when the block could not be had. Append copies into the room already had;
// AppendRaw's move, which allows overlap, is a byte-at-a-time loop under the address sanitizer.
inline bool FillToLargest(CMemory& m, int at, std::string_view piece) {
  std::string chunk(kLargestChunk, 'x');
  chunk.replace(static_cast<size_t>(at), piece.size(), piece);
  m.AllocBuffer(kLargestText);
  if (!m.GetPtr()) return false;
  while (m.GetLength() < kLargestText) {
    m.Append(chunk.data(), std::min(kLargestChunk, kLargestText - m.GetLength()));
  }
  return true;
}
