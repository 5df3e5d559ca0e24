/*
 * Keeps one undo step as a growable C-heap array of COpeRecord pointers that the step owns.
 * Records themselves come from and return to AllocateObject/FreeObject of kind kOpeRecord.
 * AppendOpe takes each record and grows the array when it is full. FreeAll and FreeLast delete
 * records, and the destructor runs FreeAll. TryGrow fails silently, while GrowUndoArray shows a
 * message box on failure.
 */
#include "editor/foundation/text/ope_blk.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "editor/foundation/text/object_blocks.h"

#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/show_message_box.h"
#include "platform/text/sjis_literal.h"

namespace {

// Growth without a word when the heap has no room: the caller then tries for less.
bool TryGrow(void** ppBlock, int32_t nCapacity) {
  // The byte count is multiplied in size_t, so a large capacity cannot overflow int arithmetic.
  void* grown = CMemory::ReallocBlock(*ppBlock, static_cast<size_t>(nCapacity) * sizeof(COpeRecord*));
  // On failure *ppBlock is left as it was, so the old array stays usable for the one-slot retry.
  if (!grown) return false;
  *ppBlock = grown;
  return true;
}

}  // namespace

COpeRecord::~COpeRecord() { delete m_pText; }

void* COpeRecord::operator new(size_t nSize) {
  return AllocateObject(ObjectKind::kOpeRecord, sizeof(COpeRecord), nSize);
}

void COpeRecord::operator delete(void* p, size_t nSize) noexcept {
  FreeObject(ObjectKind::kOpeRecord, sizeof(COpeRecord), p, nSize);
}

void COpeBlk::InitEmpty() {
  m_nCOpeArrNum = 0;
  m_nCOpeArrCapacity = 0;
  m_ppCOpeArr = nullptr;
}

void COpeBlk::FreeAll() {
  // The array came from a realloc, hence std::free rather than delete[], and only after its
  // records are deleted.
  for (int i = 0; i < m_nCOpeArrNum; ++i) delete m_ppCOpeArr[i];
  std::free(m_ppCOpeArr);
  // Resetting makes the block reusable, and a second FreeAll deletes nothing.
  InitEmpty();
}

int COpeBlk::FreeLast(int nCount) {
  // The count drops before each delete and the loop stops when the block empties, e.g. FreeLast(5)
  // on 3 records returns 0.
  for (; nCount > 0 && m_nCOpeArrNum > 0; --nCount) delete m_ppCOpeArr[--m_nCOpeArrNum];
  return m_nCOpeArrNum;
}

bool GrowUndoArray(void** ppBlock, int32_t nCount, size_t nElemSize, int32_t nCapacity) {
  // A capacity not above the count, as the one-slot overload asks at INT32_MAX, fails without
  // touching the heap.
  void* grown = nCapacity <= nCount ? nullptr : CMemory::ReallocBlock(*ppBlock, static_cast<size_t>(nCapacity) * nElemSize);
  if (!grown) {
    ShowMessageBox(nullptr, MB_OK, "メモリ確保に失敗しました。\n非常に危険な状態です。"_sj, "%s",
                   "COpeBlk::AppendOpe() error");
    return false;
  }
  *ppBlock = grown;
  return true;
}

bool COpeBlk::AppendOpe(COpeRecord* pcOpe) {
  if (!pcOpe) return false;
  // A record missing any caret position is reported but still appended.
  if (pcOpe->m_nCaretPosX_PHY_Before == -1 || pcOpe->m_nCaretPosY_PHY_Before == -1 ||
      pcOpe->m_nCaretPosX_PHY_After == -1 || pcOpe->m_nCaretPosY_PHY_After == -1) {
    ShowMessageBox(nullptr, MB_ICONERROR | MB_TOPMOST, "tovara",
                   "COpeBlk::AppendOpe() error.\n%s\n"
                   "pcOpe->m_nCaretPosX_PHY_Before = %d\n"
                   "pcOpe->m_nCaretPosY_PHY_Before = %d\n"
                   "pcOpe->m_nCaretPosX_PHY_After = %d\n"
                   "pcOpe->m_nCaretPosY_PHY_After = %d",
                   " バグ"_sj, pcOpe->m_nCaretPosX_PHY_Before, pcOpe->m_nCaretPosY_PHY_Before,
                   pcOpe->m_nCaretPosX_PHY_After, pcOpe->m_nCaretPosY_PHY_After);
  }
  if (m_nCOpeArrNum == m_nCOpeArrCapacity) {
    // A slot at a time would copy the array at every record of a step of many; growing by half
    // keeps that linear. When the heap has no room for that much, one slot more is tried.
    const int32_t wanted = static_cast<int32_t>(
        std::min<int64_t>(INT32_MAX, std::max<int64_t>(m_nCOpeArrNum + int64_t{1}, m_nCOpeArrNum + m_nCOpeArrNum / 2)));
    void* block = m_ppCOpeArr;
    // TryGrow is tried only when growing by half gives more than one extra slot.
    bool grown = wanted > m_nCOpeArrNum + 1 && TryGrow(&block, wanted);
    if (grown) {
      m_nCOpeArrCapacity = wanted;
    } else if (GrowUndoArray(&block, m_nCOpeArrNum, sizeof(COpeRecord*))) {
      m_nCOpeArrCapacity = m_nCOpeArrNum + 1;
    } else {
      // The record was taken over, so a failure deletes it.
      delete pcOpe;
      return false;
    }
    m_ppCOpeArr = static_cast<COpeRecord**>(block);
  }
  m_ppCOpeArr[m_nCOpeArrNum++] = pcOpe;
  return true;
}

COpeRecord* COpeBlk::GetRecord(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCOpeArrNum) return nullptr;
  return m_ppCOpeArr[nIndex];
}
