#include "platform/core/huge_block.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace huge_block {
namespace {

// rounded bytes (whole huge pages) aligned to a huge page and advised for them.
void* AllocateHuge(size_t rounded) {
  void* p = std::aligned_alloc(kHugePageSize, rounded);
  if (p) AdviseHugePages(p, rounded);
  return p;
}

}  // namespace

void Free::operator()(std::byte* p) const { std::free(p); }

void AdviseHugePages(void* block, size_t rounded) noexcept {
  // Only advice: refused, the block is served in small pages.
  ::madvise(block, rounded, MADV_HUGEPAGE);
  // A huge page begun, its first page there and its last not, is faulted in page by page when it
  // is written: collapsed now, it is one huge page at the cost of one call.
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  unsigned char first = 0, last = 0;
  auto* const start = static_cast<std::byte*>(block);
  if (::mincore(start, page, &first) != 0 || ::mincore(start + kHugePageSize - page, page, &last) != 0) return;
  if ((first & 1) && !(last & 1)) ::madvise(start, kHugePageSize, kCollapseAdvice);
}

Ptr Allocate(size_t nBytes) {
  void* p = std::malloc(nBytes > 0 ? nBytes : 1);
  if (!p) throw std::bad_alloc();
  return Ptr(static_cast<std::byte*>(p));
}

void* AllocateAligned(size_t nBytes, size_t alignment) noexcept {
  if (nBytes == 0) nBytes = 1;
  if (FillsHugePages(nBytes)) return AllocateHuge(RoundedToHugePages(nBytes));
  if (nBytes > SIZE_MAX - alignment) return nullptr;
  return std::aligned_alloc(alignment, (nBytes + alignment - 1) / alignment * alignment);
}

void* AllocateInHugePages(size_t nBytes) noexcept {
  const size_t rounded = RoundedToHugePages(nBytes > 0 ? nBytes : 1);
  return rounded == 0 ? nullptr : AllocateHuge(rounded);
}

void* MapZeroedForLife(size_t nBytes) noexcept {
  const size_t rounded = RoundedToHugePages(nBytes > 0 ? nBytes : 1);
  if (rounded == 0 || rounded > SIZE_MAX - kHugePageSize) return nullptr;
  // A huge page's more, so that an aligned start lies inside; the slack around it is given back.
  const size_t mapped = rounded + kHugePageSize;
  void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t base = reinterpret_cast<uintptr_t>(p);
  const uintptr_t start = (base + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
  if (start > base) ::munmap(p, start - base);
  if (const uintptr_t end = start + rounded; end < base + mapped)
    ::munmap(reinterpret_cast<void*>(end), base + mapped - end);
  void* block = reinterpret_cast<void*>(start);
  AdviseHugePages(block, rounded);
  return block;
}

void FaultIn(std::span<std::byte> bytes) noexcept {
  if (bytes.empty()) return;
  static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t from = reinterpret_cast<uintptr_t>(bytes.data()) / page * page;
  const uintptr_t to = (reinterpret_cast<uintptr_t>(bytes.data()) + bytes.size() + page - 1) / page * page;
#if defined(MADV_POPULATE_WRITE)
  // A huge page at a time: the system holds the process's map for reading while it populates, and
  // a writer's own map change (more heap, advice on a new block) waits for the whole call; a block
  // of a hundred megabytes populated in one call held the loading thread for 150 ms.
  // Only advice: a kernel without it leaves the faults to the writer.
  for (uintptr_t at = from; at < to;) {
    const uintptr_t end = std::min(to, (at / kHugePageSize + 1) * kHugePageSize);
    ::madvise(reinterpret_cast<void*>(at), end - at, MADV_POPULATE_WRITE);
    at = end;
  }
#endif
}

std::future<void> FaultInAhead(std::span<std::byte> bytes) noexcept {
  try {
    return std::async(std::launch::async, [bytes] { FaultIn(bytes); });
  } catch (const std::exception&) {  // no thread, or no memory for its state
    return {};
  }
}

}  // namespace huge_block
