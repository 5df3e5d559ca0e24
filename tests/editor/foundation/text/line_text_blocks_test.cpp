#include "editor/foundation/text/line_text_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/huge_block.h"

namespace {

// The block a load reserves is filled whole as the file is read: from a quarter of a huge page on
// it is taken in whole huge pages (a fault per 2 MB instead of one per 4 KB); a smaller one is
// heap memory of the size asked for. Either way the texts come back as stored.
TEST(LineTextBlocks, AReservedBlockIsInHugePagesFromAQuarterOfOne) {
  constexpr int64_t kKb = 1024;
  struct Case {
    const char* name;
    int64_t reserve;
    int64_t capacity;
    bool huge;
  };
  const Case cases[] = {
      {"a short file", 100 * kKb, 100 * kKb, false},
      {"just under a quarter", 512 * kKb - 1, 512 * kKb - 1, false},
      {"a quarter", 512 * kKb, 2048 * kKb, true},
      {"a megabyte", 1024 * kKb, 2048 * kKb, true},
      {"past a huge page", 2048 * kKb + 1, 4096 * kKb, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLineTextBlocks blocks;
    blocks.Reserve(c.reserve);
    const std::string line = "a line of the file\r\n";
    const char* first = blocks.Store(line.data(), static_cast<int32_t>(line.size()));
    ASSERT_NE(first, nullptr);
    const char* second = blocks.Store("x", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(first), line);
    EXPECT_EQ(std::string(second), "x");
    EXPECT_EQ(blocks.GetBlockCount(), 1u);
    EXPECT_EQ(blocks.GetCapacity(), c.capacity);
    if (c.huge) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % huge_block::kHugePageSize, 0u);
    }
  }
}

}  // namespace
