#include "editor/foundation/text/block_maker.h"

#include <new>
#include <utility>

CBlockMaker::CBlockMaker() : m_thread([this] { Run(); }) {}

CBlockMaker::~CBlockMaker() {
  {
    std::lock_guard lock(m_mutex);
    m_bStop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void CBlockMaker::Order(size_t nBytes) {
  {
    std::unique_lock lock(m_mutex);
    // A block still being made is the thread's until it is done.
    m_wake.wait(lock, [&] { return m_state != State::kMaking; });
    m_block.reset();
    m_nBytes = nBytes;
    m_state = State::kOrdered;
  }
  m_wake.notify_all();
}

huge_block::Ptr CBlockMaker::Take() {
  std::unique_lock lock(m_mutex);
  if (m_state == State::kIdle) return nullptr;
  m_wake.wait(lock, [&] { return m_state == State::kMade; });
  m_state = State::kIdle;
  return std::move(m_block);
}

void CBlockMaker::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [&] { return m_bStop || m_state == State::kOrdered; });
    if (m_bStop) return;
    m_state = State::kMaking;
    const size_t bytes = m_nBytes;
    lock.unlock();
    huge_block::Ptr block;
    try {
      block = huge_block::Allocate(bytes);
      huge_block::FaultIn({block.get(), bytes});
    } catch (const std::bad_alloc&) {
      // Null: the take that needs the block makes it itself, or fails as it would have.
    }
    lock.lock();
    m_block = std::move(block);
    m_state = State::kMade;
    m_wake.notify_all();
  }
}
