// The engine state block: its fixed layout, and the snapshot a save writes.
#include "game/script/engine_state.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

#include "tests/game/fixtures/script_harness.h"
#include "game/script/engine_memory.h"
#include "game/script/read_flag_table.h"
#include "game/script/script_loader.h"
#include "platform/core/huge_block.h"

namespace {

// The record is copied and compared as raw bytes, so it must stay standard-layout and trivially
// copyable, and its offsets are fixed.
TEST(EngineState, FixedOffsetsAndSize) {
  EXPECT_TRUE(std::is_standard_layout_v<EngineStateRecord>);
  EXPECT_TRUE(std::is_trivially_copyable_v<EngineStateRecord>);
  EXPECT_EQ(sizeof(EngineStateRecord), 867560u);
  EXPECT_EQ(offsetof(EngineStateRecord, messageText), 0u);
  EXPECT_EQ(offsetof(EngineStateRecord, layers), 256u);
  EXPECT_EQ(offsetof(EngineStateRecord, music), 40704u);
  EXPECT_EQ(offsetof(EngineStateRecord, scriptLine), 63232u);
  EXPECT_EQ(offsetof(EngineStateRecord, symbolTable), 63240u);
  // The gap from 63240 to 863240 is 800000 bytes, which is 10000 symbols of 80 bytes. The gap from
  // 256 to 40704 is 40448 bytes, which is 64 layers of 632 bytes.
  EXPECT_EQ(offsetof(EngineStateRecord, interpreter), 863240u);
  EXPECT_EQ(sizeof(ScriptSymbol), 80u);
  EXPECT_EQ(sizeof(PictureLayer), 632u);
  EXPECT_EQ(offsetof(EngineStateRecord, music) + offsetof(MusicRecord, active), 40960u);
  // The second record's flag sits at 41219: 41219 - 40704 - 256 = 259, so sizeof(MusicRecord) is
  // 259 and has no padding.
  EXPECT_EQ(offsetof(EngineStateRecord, music) + sizeof(MusicRecord) + offsetof(MusicRecord, active), 41219u);
}

// The record is close to 850 KB, so the copy goes on the heap. It has to be a copy because the
// next harness run overwrites the global snapshot.
std::unique_ptr<EngineStateRecord> SnapshotAfter(const std::string& script, int frames) {
  ScriptHarness run;
  run.Load(script, "story.txt");
  run.Step(frames);
  TakeSaveSnapshot();
  auto copy = std::make_unique<EngineStateRecord>();
  std::memcpy(copy.get(), &EngineStateSnapshot, sizeof EngineStateSnapshot);
  return copy;
}

// The state, its save copy and the read flags are written whole at every start: they lie in one
// block aligned to a huge page, which they nearly fill, so that the block can take one.
TEST(EngineState, TheBlocksWrittenAtStartShareOneHugePage) {
  const auto base = reinterpret_cast<uintptr_t>(&EngineState);
  EXPECT_EQ(base % huge_block::kHugePageSize, 0u);
  // The check is true when the whole range [p, p+n) lies in the first huge page counted from
  // EngineState.
  const auto inside = [base](const void* p, size_t n) {
    const auto a = reinterpret_cast<uintptr_t>(p);
    return a >= base && a + n <= base + huge_block::kHugePageSize;
  };
  EXPECT_TRUE(inside(&EngineStateSnapshot, sizeof EngineStateSnapshot));
  EXPECT_TRUE(inside(ReadFlagTable.data(), ReadFlagTable.size()));
  EXPECT_TRUE(huge_block::FillsHugePages(sizeof(EngineMemoryBlock)));
}

TEST(EngineState, SnapshotIsByteForByteTheSameAcrossRuns) {
  const std::string script = CrLf("FOR I=1 TO 3\nA(I)=I*I\nGOSUB S\nNEXT\nEND\nB=1\nEND\nLABEL S\nC=C+1\nRETURN\n");
  auto first = SnapshotAfter(script, 1);
  // Something else in between, then the same script again.
  SnapshotAfter(CrLf("X=1: Y=2: Z=3: W=4\nFOR J=1 TO 50\nNEXT\n"), 2);
  auto second = SnapshotAfter(script, 1);
  // memcmp compares every byte, unused entries included. It passes only if nothing left by the run
  // in between reaches the snapshot.
  EXPECT_EQ(std::memcmp(first.get(), second.get(), sizeof(EngineStateRecord)), 0);
  EXPECT_EQ(first->scriptLine, 5);
}

TEST(EngineState, SnapshotExistsFromTheMomentAScriptIsLoaded) {
  ScriptHarness run;
  run.Load(CrLf("A=1\nEND\n"), "story.txt");
  EXPECT_EQ(EngineStateSnapshot.scriptLine, 1);
  EXPECT_STREQ(EngineStateSnapshot.interpreter.scriptName, "story.txt");
  EXPECT_STREQ(EngineStateSnapshot.symbolTable[64].name, "@");
}

TEST(EngineState, SanitizingASaveTerminatesTextsAndCutsBadLinks) {
  auto state = std::make_unique<EngineStateRecord>();
  // Filling with 'x' leaves no terminator anywhere, so each string comes back cut at its last
  // byte: 63 of a name's 64 and 255 of the 256-byte texts.
  std::memset(state.get(), 'x', sizeof *state);
  // Links of 10000 and -7 fall outside the table and become -1, while 9999, the last index, is
  // kept.
  state->symbolTable[3].next = 10000;
  state->symbolTable[4].next = -7;
  state->symbolTable[5].next = 9999;
  state->symbolTable[6].token = 77;
  state->interpreter.gosubDepth = -3;
  // forDepth is clamped down to kSymbolCount and gosubDepth is raised from -3 to 0.
  state->interpreter.forDepth = 2000000000;
  state->interpreter.macroDepth = 2000000000;
  SanitizeInterpreterState(*state);
  EXPECT_EQ(state->symbolTable[3].next, -1);
  EXPECT_EQ(state->symbolTable[4].next, -1);
  EXPECT_EQ(state->symbolTable[5].next, 9999);
  EXPECT_EQ(state->symbolTable[6].token, 4097);
  EXPECT_EQ(std::strlen(state->symbolTable[0].name), 63u);
  EXPECT_EQ(std::strlen(state->interpreter.scriptName), 255u);
  EXPECT_EQ(std::strlen(state->messageText), 255u);
  EXPECT_EQ(state->interpreter.gosubDepth, 0);
  EXPECT_EQ(state->interpreter.forDepth, kSymbolCount);
  EXPECT_EQ(state->interpreter.macroDepth, 2000000000);  // failed calls count too: a large count is kept
}

}  // namespace
