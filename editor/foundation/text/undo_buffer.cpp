/*
 * Keeps the undo history as a C-heap array of step pointers with a current position and a save
 * position. AppendBlock drops any redoable steps through FreeFrom, then grows the array and
 * appends. StepBack and StepForward move the position and compare it with the save position.
 * FreeFrom passes dropped steps to ReleaseUndoSteps and frees the array once it is empty.
 */
#include "editor/foundation/text/undo_buffer.h"

#include <cstdlib>
#include <span>

#include "editor/foundation/text/undo_step_release.h"

void CUndoBuffer::FreeFrom(int nFrom) {
  if (nFrom < m_nCOpeBlkArrNum) {
    ReleaseUndoSteps(std::span<COpeBlk* const>(m_ppCOpeBlkArr + nFrom, static_cast<size_t>(m_nCOpeBlkArrNum - nFrom)));
  }
  m_nCOpeBlkArrNum = nFrom;
  if (m_nCOpeBlkArrNum == 0) {
    std::free(m_ppCOpeBlkArr);
    m_ppCOpeBlkArr = nullptr;
  }
}

bool CUndoBuffer::AppendBlock(COpeBlk* pcOpeBlk) {
  if (!pcOpeBlk) return false;
  if (m_nCurrentPointer < m_nCOpeBlkArrNum) {
    // The saved state lay in the history dropped here: no undo or redo reaches it any more.
    if (m_nMODIFIEDPointer > m_nCurrentPointer) m_nMODIFIEDPointer = -1;
    FreeFrom(m_nCurrentPointer);
  }
  void* block = m_ppCOpeBlkArr;
  if (!GrowUndoArray(&block, m_nCOpeBlkArrNum, sizeof(COpeBlk*))) {
    // Ownership was taken, so a step that cannot be stored is deleted here.
    delete pcOpeBlk;
    return false;
  }
  m_ppCOpeBlkArr = static_cast<COpeBlk**>(block);
  m_ppCOpeBlkArr[m_nCOpeBlkArrNum++] = pcOpeBlk;
  m_nCurrentPointer = m_nCOpeBlkArrNum;
  return true;
}

COpeBlk* CUndoBuffer::StepBack(bool* pbModified) {
  if (!CanUndo()) return nullptr;
  // The position after the undo is compared: with save point 2 and position 3, undoing gives 2, so
  // the text matches the save.
  if (pbModified) *pbModified = m_nCurrentPointer - 1 != m_nMODIFIEDPointer;
  --m_nCurrentPointer;
  return m_ppCOpeBlkArr[m_nCurrentPointer];
}

COpeBlk* CUndoBuffer::StepForward(bool* pbModified) {
  if (!CanRedo()) return nullptr;
  COpeBlk* step = m_ppCOpeBlkArr[m_nCurrentPointer];
  ++m_nCurrentPointer;
  if (pbModified) *pbModified = m_nCurrentPointer != m_nMODIFIEDPointer;
  return step;
}

void CUndoBuffer::Clear() {
  FreeFrom(0);
  m_nCurrentPointer = 0;
  m_nMODIFIEDPointer = 0;
}
