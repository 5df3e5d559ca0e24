#include "editor/foundation/text/line_text_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The block a load reserves is filled whole as the file is read: one block of the size asked for,
// whatever its size, and the texts come back as stored.
TEST(LineTextBlocks, AReservedBlockIsOneBlockOfTheSizeAskedFor) {
  constexpr int64_t kKb = 1024;
  struct Case {
    const char* name;
    int64_t reserve;
    int64_t capacity;
  };
  const Case cases[] = {
      {"a short file", 100 * kKb, 100 * kKb},
      {"just under half a megabyte", 512 * kKb - 1, 512 * kKb - 1},
      {"a megabyte", 1024 * kKb, 1024 * kKb},
      {"past two megabytes", 2048 * kKb + 1, 2048 * kKb + 1},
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
  }
}

// A reserved block faulted in ahead on a thread of its own while texts go into it: the texts come
// back as stored, and the block can go at any moment, the fault still at work or not (a block of
// texts all let go of, a load given up at once).
TEST(LineTextBlocks, ABlockFaultedInAheadHoldsItsTextsAndGoesAtAnyTime) {
  constexpr int64_t kBlock = int64_t{16} << 20;
  for (const bool releaseAll : {false, true}) {
    SCOPED_TRACE(releaseAll ? "every text let go of" : "all freed at once");
    for (const int64_t stored : {int64_t{0}, int64_t{1} << 10, kBlock / 2}) {
      CLineTextBlocks blocks;
      blocks.Reserve(kBlock, kBlock * 2);  // more than the block: only the block is faulted in
      std::vector<const char*> texts;
      const std::string line = "text faulted in ahead\r\n";
      for (int64_t n = 0; n < stored; n += static_cast<int64_t>(line.size()) + 1) {
        texts.push_back(blocks.Store(line.data(), static_cast<int32_t>(line.size())));
        ASSERT_NE(texts.back(), nullptr);
      }
      if (!texts.empty()) {
        EXPECT_EQ(blocks.GetBlockCount(), 1u);
      }
      for (const char* text : texts) ASSERT_EQ(std::string(text), line);
      if (releaseAll && !texts.empty()) {
        // A text too large for the rest makes the next block take over, so the last text let go
        // of frees the first.
        const std::string large(static_cast<size_t>(kBlock), 'x');
        ASSERT_NE(blocks.Store(large.data(), static_cast<int32_t>(large.size())), nullptr);
        ASSERT_EQ(blocks.GetBlockCount(), 2u);
        for (const char* text : texts) blocks.Release(text);
        EXPECT_EQ(blocks.GetBlockCount(), 1u);
      }
      blocks.FreeAll();
      EXPECT_EQ(blocks.GetBlockCount(), 0u);
    }
  }
}

}  // namespace
