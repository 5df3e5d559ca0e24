#include "game/script/engine_memory.h"

#include <new>

#include "platform/core/huge_block.h"

static_assert(huge_block::FillsHugePages(sizeof(EngineMemoryBlock)), "the block no longer fills its huge pages");

EngineMemoryBlock& EngineMemory() {
  static EngineMemoryBlock& block = *[] {
    void* memory = huge_block::AllocateAligned(sizeof(EngineMemoryBlock), alignof(EngineMemoryBlock));
    if (!memory) throw std::bad_alloc();
    return new (memory) EngineMemoryBlock{};
  }();
  return block;
}
