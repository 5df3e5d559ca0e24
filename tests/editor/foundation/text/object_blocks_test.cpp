#include "editor/foundation/text/object_blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/memory.h"

namespace {

// Lines and buffers made by the thousand are distinct, aligned, usable, and can be made again
// after they go.
TEST(ObjectBlocks, ObjectsAreDistinctAlignedAndMadeAgain) {
  for (int round = 0; round < 2; ++round) {
    std::vector<std::unique_ptr<CDocLine>> lines;
    std::vector<std::unique_ptr<CMemory>> texts;
    std::set<const void*> seen;
    for (int i = 0; i < 10000; ++i) {
      lines.push_back(std::make_unique<CDocLine>());
      texts.push_back(std::make_unique<CMemory>("line", 4));
      char* own = CDocLine::NewText(1);
      ASSERT_NE(own, nullptr);
      own[0] = 'x';
      own[1] = '\0';
      lines.back()->SetText(own, 1, true);
      for (const void* p : {static_cast<const void*>(lines.back().get()), static_cast<const void*>(texts.back().get()),
                            static_cast<const void*>(lines.back()->GetText(nullptr))}) {
        EXPECT_TRUE(seen.insert(p).second);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
      }
    }
    for (int i = 0; i < 10000; ++i) {
      ASSERT_EQ(texts[i]->View(), "line");
      int len = 0;
      const char* text = lines[i]->GetText(&len);
      ASSERT_EQ(std::string(text, static_cast<size_t>(len)), "x");
      ASSERT_TRUE(lines[i]->IsModified());
    }
  }
}

// A class made bigger from a line does not fit a line's place: it comes from the heap, and
// writing all of it leaves the lines around it alone.
struct BiggerLine : CDocLine {
  char extra[200];
};

TEST(ObjectBlocks, ADerivedClassOfAnotherSizeGoesToTheHeap) {
  auto before = std::make_unique<CDocLine>();
  auto bigger = std::make_unique<BiggerLine>();
  auto after = std::make_unique<CDocLine>();
  std::memset(bigger->extra, 0xFF, sizeof bigger->extra);
  bigger->SetBookmark(true);
  EXPECT_EQ(before->m_nFlags, CDocLine::kModified);
  EXPECT_EQ(after->m_nFlags, CDocLine::kModified);
  EXPECT_EQ(before->GetText(nullptr), nullptr);
  EXPECT_EQ(after->GetText(nullptr), nullptr);
}

// A pool that makes its blocks ahead (and has their memory faulted in meanwhile) gives the same
// distinct, writable places block after block, on and off, and lets go of them all at once, while
// the fault of a block made ahead may still run.
TEST(ObjectBlocks, BlocksMadeAheadGiveDistinctPlacesThatHoldWhatIsWritten) {
  struct Piece {
    uint64_t words[5];
  };
  // Several blocks of the largest size, which are the ones made ahead.
  constexpr size_t kPlaces = 600000;
  for (int round = 0; round < 2; ++round) {
    CObjectBlocks pool(sizeof(Piece), 256, alignof(Piece));
    pool.SetFaultAhead(true);
    std::vector<Piece*> places;
    places.reserve(kPlaces);
    for (size_t i = 0; i < kPlaces; ++i) {
      if (i == kPlaces / 2) pool.SetFaultAhead(false);
      auto* piece = static_cast<Piece*>(pool.Take());
      for (uint64_t& w : piece->words) w = i;
      places.push_back(piece);
    }
    std::vector<Piece*> sorted = places;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a place was given twice";
    for (size_t i = 0; i < kPlaces; ++i) {
      for (uint64_t w : places[i]->words) ASSERT_EQ(w, i) << "place " << i;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(places[i]) % alignof(Piece), 0u);
    }
    // The first round lets go with a block just made ahead.
    if (round == 0) {
      pool.SetFaultAhead(true);
      for (size_t i = 0; i < kPlaces / 4; ++i) places.push_back(static_cast<Piece*>(pool.Take()));
    }
    if (!pool.FreeAll()) {  // under AddressSanitizer each place goes back by itself
      for (Piece* piece : places) pool.Give(piece);
    }
  }
}

}  // namespace
