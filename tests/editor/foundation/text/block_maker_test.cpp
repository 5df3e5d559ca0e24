#include "editor/foundation/text/block_maker.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr size_t kBlock = 4 * huge_block::kHugePageSize;

// Fills the whole block and reads it back: a block shorter than ordered, or shared, shows.
void ExpectWholeAndWritable(const huge_block::Ptr& block, size_t bytes, unsigned char fill, const char* what) {
  ASSERT_NE(block, nullptr) << what;
  std::memset(block.get(), fill, bytes);
  const auto* p = reinterpret_cast<const unsigned char*>(block.get());
  EXPECT_EQ(p[0], fill) << what;
  EXPECT_EQ(p[bytes / 2], fill) << what;
  EXPECT_EQ(p[bytes - 1], fill) << what;
}

TEST(BlockMaker, GivesTheBlocksOrderedOneAtATimeAndNothingUnordered) {
  CBlockMaker maker;
  EXPECT_EQ(maker.Take(), nullptr) << "nothing ordered";

  // Blocks one after another, as a run takes them, each ordered while the one before is filled.
  std::vector<huge_block::Ptr> blocks;
  maker.Order(kBlock);
  for (int i = 0; i < 4; ++i) {
    blocks.push_back(maker.Take());
    maker.Order(kBlock);
    ExpectWholeAndWritable(blocks.back(), kBlock, static_cast<unsigned char>(0x10 + i), "in a run");
  }
  for (size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(blocks[i - 1].get())[0], 0x10 + i - 1) << "block " << i - 1;
  }
  EXPECT_NE(maker.Take(), nullptr) << "the last order";
  EXPECT_EQ(maker.Take(), nullptr) << "taken already";

  // A second order before a take stands in for the first: the block has the second's size.
  maker.Order(kBlock);
  maker.Order(kBlock * 2);
  ExpectWholeAndWritable(maker.Take(), kBlock * 2, 0x5A, "the second order");
}

TEST(BlockMaker, EndsWhileABlockIsMadeOrWaitsUntaken) {
  {
    CBlockMaker maker;
    maker.Order(kBlock * 4);  // most likely still being made at the end
  }
  {
    CBlockMaker maker;
    maker.Order(kBlock);
    maker.Order(kBlock);
    const huge_block::Ptr block = maker.Take();
    ASSERT_NE(block, nullptr);
    maker.Order(kBlock);  // made and never taken
  }
  SUCCEED();  // under the sanitizers, a block lost or freed twice is told
}

}  // namespace
