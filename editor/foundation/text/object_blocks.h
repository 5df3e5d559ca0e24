// Objects made by the million, cut from blocks rather than one heap allocation apiece: loading a
// large file makes millions of lines (CDocLine), and wrapping it about as many display lines; one
// allocation each would cost more than reading and splitting the file. A replace-all makes undo
// records (COpeRecord) by the hundred thousand.
// Under AddressSanitizer every object is its own allocation, so that a use after free is caught.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/huge_block.h"

class CBlockMaker;

// Whether objects and texts share blocks (false under AddressSanitizer).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kObjectsInBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kObjectsInBlocks = false;
#else
inline constexpr bool kObjectsInBlocks = true;
#endif
#else
inline constexpr bool kObjectsInBlocks = true;
#endif

// Places of one size, cut from blocks; a freed place is kept for the next. The first block holds
// nPerBlock places and each one after it twice as many as the one before, up to blocks of 4 MB
// (huge_block::Allocate): a document of millions of lines then takes a few dozen blocks, whose
// faults a run of takes leaves to a thread of their own (SetFaultAhead). Places start at multiples of
// nAlignment (at most that of std::max_align_t): a class of pointers and integers that asks for no
// more than its own alignment is not rounded up to 16 bytes. Not thread-safe.
class CObjectBlocks {
 public:
  CObjectBlocks(size_t nObjectSize, size_t nPerBlock, size_t nAlignment = alignof(std::max_align_t));
  ~CObjectBlocks();
  CObjectBlocks(const CObjectBlocks&) = delete;
  CObjectBlocks& operator=(const CObjectBlocks&) = delete;

  // A place of nObjectSize bytes; throws std::bad_alloc.
  void* Take();
  void Give(void* p) noexcept;
  // Frees every place at once (false under AddressSanitizer: each must be given back itself).
  bool FreeAll() noexcept;
  // While on, the blocks the takes begin are of the largest size, and each is followed by the next
  // one, which a thread kept for the run makes and faults in (CBlockMaker) while the places of the
  // one before are cut: a run of millions of takes (the lines or pieces of a whole document) then
  // waits on no fault of fresh memory. Turning it on makes the first block and orders the next at
  // once, before the run begins. Turned off, it lets go of a block made ahead that no take has
  // reached: the run is over, and its memory would stay with the process unused.
  void SetFaultAhead(bool on);

 private:
  size_t NextBlockPlaces() const;
  // Begins the next block: the one made ahead when there is one, else a new one.
  void BeginBlock();
  void OrderBlockAhead();

  size_t m_nSlot;
  size_t m_nFirstBlock;     // places in the first block
  void* m_pFree = nullptr;  // given-back places, each holding the next one's address
  size_t m_nUsed = 0;       // places cut from the last block
  size_t m_nLastBlock = 0;  // places in the last block
  std::vector<huge_block::Ptr> m_blocks;
  bool m_bFaultAhead = false;
  std::unique_ptr<CBlockMaker> m_pMaker;  // while fault-ahead is on
  size_t m_nAheadPlaces = 0;              // places in the block ordered from it
};

enum class ObjectKind { kDocLine, kMemory, kOpeRecord, kCount };

// For the class-specific operator new and delete of the kind's class, whose objects all have
// nObjectSize bytes; a request of another size (a derived class) goes to the heap. The places are
// shared by every thread, and their blocks stay until the process ends.
void* AllocateObject(ObjectKind kind, size_t nObjectSize, size_t nRequested);
void FreeObject(ObjectKind kind, size_t nObjectSize, void* p, size_t nRequested) noexcept;
// Fault-ahead of one set of blocks for the length of a scope, where on: set at its start, turned
// off at its end.
class FaultAheadScope {
 public:
  explicit FaultAheadScope(CObjectBlocks& blocks, bool on = true) : m_pBlocks(on ? &blocks : nullptr) {
    if (m_pBlocks) m_pBlocks->SetFaultAhead(true);
  }
  ~FaultAheadScope() {
    if (m_pBlocks) m_pBlocks->SetFaultAhead(false);
  }
  FaultAheadScope(const FaultAheadScope&) = delete;
  FaultAheadScope& operator=(const FaultAheadScope&) = delete;

 private:
  CObjectBlocks* m_pBlocks;
};
