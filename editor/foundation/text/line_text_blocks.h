// The texts of many document lines packed into large blocks, each text followed by a NUL: what a
// load reads, stored once with no allocation per line. A line that is edited takes a text of its
// own and lets its old one go; a block in which no line holds a text any more is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <vector>

class CLineTextBlocks {
 public:
  CLineTextBlocks() = default;
  ~CLineTextBlocks() { FreeAll(); }
  CLineTextBlocks(const CLineTextBlocks&) = delete;
  CLineTextBlocks& operator=(const CLineTextBlocks&) = delete;

  // The next block is made at least nBytes large (a load knows how much it will store), and the
  // first nFaultAhead bytes of it are faulted in on a thread of their own as soon as it is made:
  // the text of a large file then costs its storing no faults of fresh memory.
  void Reserve(int64_t nBytes, int64_t nFaultAhead = 0);
  // A copy of the bytes with a NUL after them; null, after the user was told as for a text buffer,
  // when no block can be had.
  char* Store(const char* pData, int32_t nLength);
  // A line lets go of a text Store gave.
  void Release(const char* pText) noexcept;
  void FreeAll() noexcept;

  // Blocks held, and the bytes they can take (for tests and benchmarks).
  size_t GetBlockCount() const { return m_blocks.size(); }
  int64_t GetCapacity() const;

 private:
  struct Block {
    char* begin;
    size_t size;
    size_t used;
    int64_t texts;  // texts stored here that a line still holds
  };
  // Makes a block for at least nBytes, in address order; false after telling the user.
  bool AddBlock(size_t nBytes);

  // Until the fault of a block made ahead is through, which goes before any block is freed.
  void WaitForFault() noexcept;

  std::vector<Block> m_blocks;  // by address
  size_t m_nCurrent = 0;        // the block that takes new texts (when there is one)
  bool m_bHaveCurrent = false;
  size_t m_nNextSize = 0;       // the next block's size
  size_t m_nNextFault = 0;      // bytes of the next block to fault in ahead
  std::future<void> m_fault;
};
