// Large blocks of uninitialised memory for data filled soon after it is taken (a list rebuilt in
// one pass), and the huge pages some of them are served in. Where memory comes from a host that
// takes freed memory back (a virtual machine that reports its free pages), a huge page met fresh
// costs several times the 512 small faults that would fill the same 2 MB (1.8 ms a megabyte
// against 0.5 on the machine this was measured on), while small pages cost the same fresh or not;
// where the huge page was freed a moment before, it costs a fifth of them. So a document's data,
// which a process meets fresh as it loads a file, is in small pages, faulted in ahead on threads of
// their own (FaultInAhead); pictures, written whole once per window, still take huge pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <sys/mman.h>

namespace huge_block {

inline constexpr size_t kHugePageSize = size_t{2} << 20;
// The advice that collapses pages into huge ones, by the kernel's number where the C library's
// headers are older than the kernel; a kernel without it refuses it.
#if defined(MADV_COLLAPSE)
inline constexpr int kCollapseAdvice = MADV_COLLAPSE;
#else
inline constexpr int kCollapseAdvice = 25;
#endif
// The smallest picture worth whole huge pages when it is sure to be drawn whole at once (a window's
// picture): at most three quarters of the page are left over.
inline constexpr size_t kSmallestHugeBlock = kHugePageSize / 4;

struct Free {
  void operator()(std::byte* p) const;
};
using Ptr = std::unique_ptr<std::byte[], Free>;

// nBytes (at least one) of uninitialised memory in small pages, aligned for any object; throws
// std::bad_alloc.
Ptr Allocate(size_t nBytes);

// nBytes rounded up to whole huge pages; 0 when that does not fit in a size_t.
constexpr size_t RoundedToHugePages(size_t nBytes) {
  if (nBytes > SIZE_MAX - kHugePageSize) return 0;
  return (nBytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

// Whether a block of nBytes fills the huge pages it would take nearly whole (at most an eighth
// left over): then huge pages cost next to no memory beside it, while they save the faults.
constexpr bool FillsHugePages(size_t nBytes) {
  const size_t rounded = RoundedToHugePages(nBytes);
  return nBytes > 0 && rounded > 0 && rounded - nBytes <= rounded / 8;
}

// For pictures and frames, which are written whole soon after they are made: nBytes (at least
// one) of uninitialised memory aligned to alignment (a power of two, at most a huge page), aligned
// to a huge page and advised for huge pages when FillsHugePages(nBytes). Freed with std::free;
// null when refused. An 800x600 frame of 32-bit pixels is such a block: made in one fault instead
// of 469, which on a fresh process costs more than writing it.
void* AllocateAligned(size_t nBytes, size_t alignment) noexcept;

// nBytes (at least one) of uninitialised memory in whole huge pages, however much of the last one
// is left over: for a block that is written whole at once on a path where its faults are waited
// for (a window's first picture). Freed with std::free; null when refused.
void* AllocateInHugePages(size_t nBytes) noexcept;

// Advises rounded bytes at block (whole huge pages, aligned to one) for huge pages. An allocator
// that writes the first bytes of a block before handing it over (a fill of fresh blocks, as the
// address checker's) has begun its first huge page in small pages, and writing the rest would
// fault it in page by page: such a huge page is collapsed into one at once. A block with nothing
// written, or written whole before, is only advised.
void AdviseHugePages(void* block, size_t rounded) noexcept;

// nBytes (at least one) of zeroed memory in whole huge pages, aligned to a huge page and advised for
// them, kept for the life of the process (never freed): straight from the system, so no page of
// it is touched until it is written. For a block that some runs of the process never use (the game's
// state in an editor process), which then costs them nothing. Null when refused.
void* MapZeroedForLife(size_t nBytes) noexcept;

// Faults the pages under the bytes in as writing them would, without writing: whoever writes them
// next pays no faults, which matters where fresh memory costs more to fault than to fill. Safe
// while another thread writes there. Nothing where the system cannot.
void FaultIn(std::span<std::byte> bytes) noexcept;
// FaultIn on a thread of its own, for memory the caller fills meanwhile; the future is ready once
// it is done, and must be waited for before the memory is freed. An empty future when no thread
// can be had (the writer then faults the memory in itself).
std::future<void> FaultInAhead(std::span<std::byte> bytes) noexcept;

}  // namespace huge_block
