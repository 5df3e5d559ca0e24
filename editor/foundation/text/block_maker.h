// One thread that makes large blocks and faults their pages in, one block at a time, while the
// thread that ordered them fills the block before. It is kept for a whole run (a load's lines, a
// wrap's pieces) rather than started for each block: starting a thread maps its stack, and any
// change to the process's map waits while another thread faults memory in (a large file's text),
// so the thread that fills the blocks would wait on every start.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "platform/core/huge_block.h"

class CBlockMaker {
 public:
  // Throws std::system_error when no thread can be had.
  CBlockMaker();
  // Waits for a block being made, and frees any block not taken.
  ~CBlockMaker();
  CBlockMaker(const CBlockMaker&) = delete;
  CBlockMaker& operator=(const CBlockMaker&) = delete;

  // Starts making a block of nBytes (huge_block::Allocate); one ordered before and not taken goes.
  void Order(size_t nBytes);
  // The block ordered, once it is made; null when none is ordered or it could not be made.
  huge_block::Ptr Take();

 private:
  enum class State { kIdle, kOrdered, kMaking, kMade };
  void Run();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  State m_state = State::kIdle;
  size_t m_nBytes = 0;
  bool m_bStop = false;
  huge_block::Ptr m_block;
  std::thread m_thread;  // last: it starts once the rest is ready
};
