#include "editor/foundation/text/object_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>

#include "editor/foundation/text/block_maker.h"
#include "editor/foundation/text/object_blocks_mode.h"

namespace {

// Every place starts at a multiple of the alignment asked for, and can hold the free list's link.
constexpr size_t Slot(size_t size, size_t align) {
  if (size < sizeof(void*)) size = sizeof(void*);
  if (align < alignof(void*)) align = alignof(void*);
  return (size + align - 1) / align * align;
}

// Blocks grow to this size and no further.
constexpr size_t kLargestBlock = size_t{4} << 20;

}  // namespace

CObjectBlocks::CObjectBlocks(size_t nObjectSize, size_t nPerBlock, size_t nAlignment)
    : m_nSlot(Slot(nObjectSize, nAlignment)), m_nFirstBlock(nPerBlock > 0 ? nPerBlock : 1) {}

CObjectBlocks::~CObjectBlocks() { FreeAll(); }

void* CObjectBlocks::Take() {
  if (!kObjectsInBlocks) return ::operator new(m_nSlot);
  if (void* p = m_pFree) {
    m_pFree = *static_cast<void**>(p);
    // Places given back in another order than they were cut lie anywhere: the next one is asked
    // for now, so that a run of takes does not wait on memory at each.
    __builtin_prefetch(m_pFree);
    return p;
  }
  if (m_nUsed == m_nLastBlock) BeginBlock();
  return reinterpret_cast<char*>(m_blocks.back().get()) + m_nSlot * m_nUsed++;
}

void CObjectBlocks::BeginBlock() {
  m_blocks.reserve(m_blocks.size() + 1);
  huge_block::Ptr block = m_pMaker ? m_pMaker->Take() : nullptr;
  const size_t places = block ? m_nAheadPlaces : NextBlockPlaces();
  if (!block) block = huge_block::Allocate(places * m_nSlot);
  m_blocks.push_back(std::move(block));
  m_nLastBlock = places;
  m_nUsed = 0;
  if (m_pMaker) OrderBlockAhead();
}

void CObjectBlocks::OrderBlockAhead() {
  m_nAheadPlaces = NextBlockPlaces();
  m_pMaker->Order(m_nAheadPlaces * m_nSlot);
}

size_t CObjectBlocks::NextBlockPlaces() const {
  size_t places = m_blocks.empty() ? m_nFirstBlock : m_nLastBlock * 2;
  // A run of millions of takes goes to the largest blocks at once: each of the small ones on the
  // way would wait on the system while a large file's text is faulted in.
  if (places * m_nSlot > kLargestBlock || m_bFaultAhead)
    places = std::max<size_t>(kLargestBlock / m_nSlot, m_nLastBlock);
  return places;
}

void CObjectBlocks::SetFaultAhead(bool on) {
  m_bFaultAhead = on && kObjectsInBlocks;
  if (!m_bFaultAhead) {
    m_pMaker.reset();  // the run is over: a block no take reached goes
    return;
  }
  if (m_pMaker) return;
  try {
    m_pMaker = std::make_unique<CBlockMaker>();
    // The run's first block now, before the run (and what it starts beside it, such as a large
    // text faulted in) keeps the process's map busy.
    if (m_nUsed == m_nLastBlock) {
      BeginBlock();
    } else {
      OrderBlockAhead();
    }
  } catch (const std::exception&) {
    // No thread, or no memory for the first block: the takes make their blocks, or fail, themselves.
  }
}

void CObjectBlocks::Give(void* p) noexcept {
  if (!kObjectsInBlocks) {
    ::operator delete(p);
    return;
  }
  *static_cast<void**>(p) = m_pFree;
  m_pFree = p;
}

bool CObjectBlocks::FreeAll() noexcept {
  if (!kObjectsInBlocks) return false;
  if (m_pMaker) m_pMaker->Take();  // a block made ahead goes with the rest
  m_blocks.clear();
  m_nUsed = m_nLastBlock = m_nAheadPlaces = 0;
  m_pFree = nullptr;
  return true;
}

namespace {

constexpr size_t kPerBlock = 4096;

struct State {
  std::mutex mutex;
  CObjectBlocks* kinds[static_cast<int>(ObjectKind::kCount)] = {};
};

// Never destroyed: objects may still be freed while the process ends.
State& TheState() {
  static State* const state = new State;
  return *state;
}

}  // namespace

void* AllocateObject(ObjectKind kind, size_t nObjectSize, size_t nRequested) {
  if (!kObjectsInBlocks || nRequested != nObjectSize) return ::operator new(nRequested);
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  CObjectBlocks*& k = s.kinds[static_cast<int>(kind)];
  if (!k) k = new CObjectBlocks(nObjectSize, kPerBlock);
  return k->Take();
}

void FreeObject(ObjectKind kind, size_t nObjectSize, void* p, size_t nRequested) noexcept {
  if (!p) return;
  if (!kObjectsInBlocks || nRequested != nObjectSize) {
    ::operator delete(p);
    return;
  }
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.kinds[static_cast<int>(kind)]->Give(p);
}

bool ObjectsInBlocksAsBuilt() { return kObjectsInBlocks; }
