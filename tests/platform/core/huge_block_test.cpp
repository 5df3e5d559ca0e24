#include "platform/core/huge_block.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(HugeBlock, SmallAndLargeBlocksHoldTheirBytes) {
  struct Case {
    const char* name;
    size_t bytes;
  };
  const Case cases[] = {{"zero bytes", 0}, {"small", 40 * 1024}, {"just huge", huge_block::kHugePageSize},
                        {"past a huge page", huge_block::kHugePageSize * 2 + 100}};
  for (const Case& c : cases) {
    const huge_block::Ptr block = huge_block::Allocate(c.bytes);
    ASSERT_NE(block.get(), nullptr) << c.name;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % alignof(std::max_align_t), 0u) << c.name;
    if (c.bytes > 0) {
      std::memset(block.get(), 0xA5, c.bytes);
      EXPECT_EQ(block[c.bytes - 1], std::byte{0xA5}) << c.name;
    }
  }
}

}  // namespace

namespace {

constexpr size_t kHuge = huge_block::kHugePageSize;

TEST(HugeBlock, OnlyBlocksThatNearlyFillTheirHugePagesTakeThem) {
  struct Case {
    const char* name;
    size_t bytes;
    bool fills;
  };
  const Case cases[] = {
      {"nothing", 0, false},
      {"a small picture", 640 * 480 * 4, false},  // 1.2 MB in a 2 MB page wastes 0.8 MB
      {"an 800x600 frame", 800 * 600 * 4, true},
      {"an eighth short", kHuge - kHuge / 8, true},
      {"just more than an eighth short", kHuge - kHuge / 8 - 1, false},
      {"one huge page", kHuge, true},
      {"a byte past one", kHuge + 1, false},
      {"nearly two", 2 * kHuge - 1000, true},
      {"too large to round", SIZE_MAX - 10, false},
  };
  for (const Case& c : cases) EXPECT_EQ(huge_block::FillsHugePages(c.bytes), c.fills) << c.name;
}

TEST(HugeBlock, AlignedBlocksKeepTheirAlignmentAndHoldTheirBytes) {
  struct Case {
    const char* name;
    size_t bytes;
    size_t alignment;
  };
  const Case cases[] = {{"zero bytes", 0, 64},
                        {"a glyph", 100, 64},
                        {"an odd size", 1000 * 3 + 4, 64},
                        {"a small picture", 640 * 480 * 4, 64},
                        {"an 800x600 frame", 800 * 600 * 4, 64},
                        {"a frame, plain alignment", 800 * 600 * 4, alignof(std::max_align_t)},
                        {"a byte past a huge page", kHuge + 1, 64}};
  for (const Case& c : cases) {
    void* block = huge_block::AllocateAligned(c.bytes, c.alignment);
    ASSERT_NE(block, nullptr) << c.name;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    EXPECT_EQ(address % c.alignment, 0u) << c.name;
    // Aligned to a huge page exactly when it takes huge pages, so that its pages can be huge ones.
    if (huge_block::FillsHugePages(c.bytes)) {
      EXPECT_EQ(address % kHuge, 0u) << c.name;
    }
    if (c.bytes > 0) {
      std::memset(block, 0xA5, c.bytes);
      EXPECT_EQ(static_cast<unsigned char*>(block)[c.bytes - 1], 0xA5) << c.name;
    }
    std::free(block);
  }
}

TEST(HugeBlock, BlocksMappedForLifeAreZeroAlignedAndWritable) {
  struct Case {
    const char* name;
    size_t bytes;
  };
  const Case cases[] = {
      {"zero bytes", 0}, {"a byte", 1}, {"the game's state", 1900 * 1024}, {"past a huge page", kHuge + 1}};
  for (const Case& c : cases) {
    auto* block = static_cast<unsigned char*>(huge_block::MapZeroedForLife(c.bytes));
    ASSERT_NE(block, nullptr) << c.name;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHuge, 0u) << c.name;
    // Every huge page it spans reads zero at both ends and takes writes.
    const size_t spanned = huge_block::RoundedToHugePages(c.bytes > 0 ? c.bytes : 1);
    for (size_t at : {size_t{0}, spanned / 2, spanned - 1}) {
      EXPECT_EQ(block[at], 0) << c.name << " at " << at;
      block[at] = 0x5A;
      EXPECT_EQ(block[at], 0x5A) << c.name << " at " << at;
    }
  }
}

// The kilobytes of huge pages in the mapping of this process that holds address, as the system
// reports them; -1 when no mapping holds it.
long HugeKilobytesAround(const void* address) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    unsigned long low = 0, high = 0;
    char space = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx%c", &low, &high, &space) == 3 && space == ' ') {
      inside = low <= at && at < high;
    } else if (inside && line.rfind("AnonHugePages:", 0) == 0) {
      return std::stol(line.substr(std::strlen("AnonHugePages:")));
    }
  }
  return -1;
}

// The first address in a fresh mapping that starts a huge page (the mapping must span two).
unsigned char* FirstHugePageIn(void* map) {
  auto* base = static_cast<unsigned char*>(map);
  return base + (kHuge - reinterpret_cast<std::uintptr_t>(base) % kHuge) % kHuge;
}

// A block advised for huge pages is in huge pages once written, also where its allocator wrote its
// first bytes before the advice (the sanitize build's allocator fills the start of every block):
// that huge page is not left to fault in page by page.
TEST(HugeBlock, AdvisedBlocksAreInHugePagesOnceWrittenThoughTheirStartWasWrittenFirst) {
  struct Case {
    const char* name;
    size_t begun;  // bytes written before the advice
  };
  const Case cases[] = {{"nothing written first", 0}, {"a fill of the first bytes", 64}, {"a page and more", 5000}};
  {
    // Whether the system collapses a begun huge page on request at all (older kernels cannot).
    void* map = ::mmap(nullptr, 2 * kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    unsigned char* block = FirstHugePageIn(map);
    block[0] = 1;
    ::madvise(block, kHuge, MADV_HUGEPAGE);
    const bool collapses = ::madvise(block, kHuge, huge_block::kCollapseAdvice) == 0;
    ::munmap(map, 2 * kHuge);
    if (!collapses) GTEST_SKIP() << "the system cannot collapse pages into a huge page";
  }
  for (const Case& c : cases) {
    void* map = ::mmap(nullptr, 3 * kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED) << c.name;
    unsigned char* block = FirstHugePageIn(map);
    std::memset(block, 0xBE, c.begun);
    huge_block::AdviseHugePages(block, kHuge);
    std::memset(block + c.begun, 0, kHuge - c.begun);
    const long huge = HugeKilobytesAround(block);
    ::munmap(map, 3 * kHuge);
    if (c.begun == 0 && huge == 0) GTEST_SKIP() << "the system gives no huge pages";
    EXPECT_EQ(huge, static_cast<long>(kHuge / 1024)) << c.name;
  }
}

// FaultIn takes the pages under the bytes, across huge-page boundaries however the span lies, and
// none beside them; what was written there stays.
TEST(HugeBlock, FaultInTakesEveryPageUnderTheBytesAndOnlyThose) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  struct Case {
    const char* name;
    size_t offset;  // from a huge page's start
    size_t bytes;
  };
  const Case cases[] = {{"nothing", 5 * page, 0},
                        {"a byte", 5 * page + 3, 1},
                        {"inside one huge page", 100, 40 * page},
                        {"one huge page exactly", kHuge, kHuge},
                        {"across three boundaries, unaligned", 100, 3 * kHuge + 17},
                        {"from a boundary's last byte", kHuge - 1, 2}};
  const size_t mapped = 6 * kHuge;
  for (const Case& c : cases) {
    // Plain pages of the system's size, so that which pages came in shows exactly.
    void* map = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED) << c.name;
    ::madvise(map, mapped, MADV_NOHUGEPAGE);
    if (::madvise(map, page, MADV_POPULATE_WRITE) != 0) {
      ::munmap(map, mapped);
      GTEST_SKIP() << "the system cannot populate memory ahead (" << std::strerror(errno) << ")";
    }
    auto* base = static_cast<unsigned char*>(map);
    // The huge page the cases count from, past the page taken by the probe.
    unsigned char* start = base + (kHuge - reinterpret_cast<std::uintptr_t>(base) % kHuge) % kHuge;
    if (start == base) start += kHuge;
    const size_t marker = c.offset + c.bytes / 2;
    if (c.bytes > 2) start[marker] = 0x7E;
    huge_block::FaultIn(std::span<std::byte>(reinterpret_cast<std::byte*>(start + c.offset), c.bytes));

    std::vector<unsigned char> resident((mapped + page - 1) / page);
    ASSERT_EQ(::mincore(map, mapped, resident.data()), 0) << c.name;
    const size_t first = static_cast<size_t>(start - base + c.offset) / page;
    const size_t end = c.bytes == 0 ? first : static_cast<size_t>(start - base + c.offset + c.bytes - 1) / page + 1;
    for (size_t i = 1; i < resident.size(); ++i) {  // page 0 is the probe's
      const bool under = i >= first && i < end;
      EXPECT_EQ(resident[i] & 1, under ? 1 : 0) << c.name << ": page " << i << " of the span's " << first << "-" << end;
    }
    if (c.bytes > 2) {
      EXPECT_EQ(start[marker], 0x7E) << c.name;
    }
    ::munmap(map, mapped);
  }
}

}  // namespace
