#include "game/script/engine_memory.h"

#include <new>
#include <type_traits>

#include "platform/core/huge_block.h"

static_assert(huge_block::FillsHugePages(sizeof(EngineMemoryBlock)), "the block no longer fills its huge pages");
// Made on pages the system gives zeroed, with nothing written: an editor process, which never
// runs a script, never touches them, and the game faults them in as it writes them.
static_assert(std::is_trivially_default_constructible_v<EngineMemoryBlock>, "the block must be zero bytes when made");

EngineMemoryBlock& EngineMemory() {
  static EngineMemoryBlock& block = *[] {
    void* memory = huge_block::MapZeroedForLife(sizeof(EngineMemoryBlock));
    if (!memory) throw std::bad_alloc();
    return new (memory) EngineMemoryBlock;
  }();
  return block;
}
