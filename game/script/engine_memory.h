// The blocks the script engine writes whole each time it starts: the live state, the copy a save
// writes, and the read flags. Written whole, 1.9 MB in small pages cost close to five hundred page
// faults before the first frame, which on a fresh process cost more than the writing; the three
// lie together in one block that takes a huge page (platform/core/huge_block.h) and costs one.
#pragma once

#include <array>
#include <cstdint>

#include "game/script/engine_state.h"
#include "game/script/read_flag_table.h"

struct EngineMemoryBlock {
  EngineStateRecord live;
  EngineStateRecord snapshot;
  std::array<uint8_t, kReadFlagCount> readFlags;
};

// The one block, zeroed, made on first use and kept for the life of the process.
EngineMemoryBlock& EngineMemory();
