/*
 * Keeps the document's lines as a doubly linked list whose line objects come from m_lineBlocks and
 * whose texts come either packed from m_texts or as blocks of their own, counted in m_nOwnTexts.
 * GetLine starts its walk from the head, the tail or the remembered cursor, whichever is nearest,
 * and leaves the cursor on the line it found, so reading lines in order costs one step each.
 * AppendLine and RemoveLine keep head, tail, count and cursor in step, and SetLineText is where
 * every text changes hands, so the own-text count stays right. FreeAllLines must be followed by
 * ResetList before the list is used again.
 */
#include "editor/foundation/text/doc_line_mgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

CDocLineMgr::CDocLineMgr() { ResetList(); }

CDocLineMgr::~CDocLineMgr() { FreeAllLines(); }

void CDocLineMgr::ResetList() {
  m_pHead = nullptr;
  m_pTail = nullptr;
  m_pNextLine = nullptr;
  m_nLines = 0;
  m_nCursorIndex = 0;
  m_pCursor = nullptr;
  m_bDiffPresent = 0;
}

void CDocLineMgr::FreeAllLines() {
  // Lines whose texts all lie in the manager's blocks go with the blocks, without a walk over
  // millions of them.
  if (m_nOwnTexts > 0 || !m_lineBlocks.FreeAll()) {
    // Own texts are let go only through DeleteLine, so when there are any, or the blocks could not
    // go at once, each line is deleted in turn.
    CDocLine* line = m_pHead;
    while (line) {
      CDocLine* next = line->m_pNext;
      DeleteLine(line);
      line = next;
    }
    m_lineBlocks.FreeAll();
  }
  // The text blocks go last, because deleting a line can still release its text into them.
  m_texts.FreeAll();
  m_nOwnTexts = 0;
  // The members still name the deleted lines until ResetList; nothing may follow them.
  m_pHead = m_pTail = m_pNextLine = m_pCursor = nullptr;
}

CDocLine* CDocLineMgr::NewLine() { return ::new (m_lineBlocks.Take()) CDocLine(); }

void CDocLineMgr::SetLineText(CDocLine* pLine, char* pText, int32_t nLength, bool bOwn) noexcept {
  // The old text is read before it is replaced; a packed one is released unless the same pointer
  // is given again.
  const char* old = pLine->GetText(nullptr);
  if (pLine->OwnsText()) {
    --m_nOwnTexts;
  } else if (old && old != pText) {
    m_texts.Release(old);
  }
  pLine->SetText(pText, nLength, bOwn);
  if (pLine->OwnsText()) ++m_nOwnTexts;
}

void CDocLineMgr::DeleteLine(CDocLine* pLine) noexcept {
  // Detaching the text first keeps m_nOwnTexts and m_texts right before the destructor runs.
  SetLineText(pLine, nullptr, 0, false);
  pLine->~CDocLine();
  m_lineBlocks.Give(pLine);
}

CDocLine* CDocLineMgr::GetLine(int nLine) {
  const int count = m_nLines;
  if (count == 0 || nLine < 0 || nLine >= count) return nullptr;
  CDocLine* line = nullptr;
  if (m_pCursor) {
    const int d = nLine > m_nCursorIndex ? nLine - m_nCursorIndex : m_nCursorIndex - nLine;
    if (d <= nLine && d <= count - nLine) {
      line = m_pCursor;
      const bool forward = nLine > m_nCursorIndex;
      for (int i = 0; i < d && line; ++i) {
        line = forward ? line->m_pNext : line->m_pPrev;
        ++m_nWalkSteps;
      }
      if (!line) return nullptr;
      m_nCursorIndex = nLine;
      m_pCursor = line;
      m_pNextLine = line->m_pNext;
      return line;
    }
  }
  if (nLine < count / 2) {
    line = m_pHead;
    for (int i = 0; i < nLine && line; ++i, ++m_nWalkSteps) line = line->m_pNext;
  } else {
    line = m_pTail;
    for (int i = count - 1; i > nLine && line; --i, ++m_nWalkSteps) line = line->m_pPrev;
  }
  if (!line) return nullptr;
  m_nCursorIndex = nLine;
  m_pCursor = line;
  m_pNextLine = line->m_pNext;
  return line;
}

const char* CDocLineMgr::GetLineText(int nLine, int* pnLen) {
  CDocLine* line = GetLine(nLine);
  if (!line) {
    if (pnLen) *pnLen = 0;
    return nullptr;
  }
  return line->GetText(pnLen);
}

const char* CDocLineMgr::GetLineTextNoLineEnd(int nLine, int* pnLen) {
  CDocLine* line = GetLine(nLine);
  if (!line) {
    if (pnLen) *pnLen = 0;
    return nullptr;
  }
  const char* text = line->GetText(nullptr);
  if (pnLen) *pnLen = line->GetLengthWithoutEol();
  return text;
}

CDocLine* CDocLineMgr::AppendLine(const char* pData, int nDataLen, int nEolCode) {
  // A negative length, or a null pointer with a positive length, makes an empty line.
  if (nDataLen < 0 || (!pData && nDataLen > 0)) nDataLen = 0;
  // Under AddressSanitizer each text is a block of its own, so that reading past one is caught.
  char* text = nullptr;
  if (kObjectsInBlocks) {
    text = m_texts.Store(pData, nDataLen);
  } else if ((text = CDocLine::NewText(nDataLen)) != nullptr) {
    if (nDataLen > 0) std::memcpy(text, pData, static_cast<size_t>(nDataLen));
    text[nDataLen] = '\0';
  }
  if (!text) return nullptr;
  CDocLine* line = nullptr;
  // If taking a line throws, the text is given back to wherever it came from before the exception
  // goes on.
  try {
    line = NewLine();
  } catch (...) {
    if (kObjectsInBlocks) {
      m_texts.Release(text);
    } else {
      CDocLine::DeleteText(text);
    }
    throw;
  }
  // bOwn is set only for texts from CDocLine::NewText, which m_nOwnTexts then counts.
  SetLineText(line, text, nDataLen, !kObjectsInBlocks);
  line->m_cLineEnd.Set(nEolCode);
  line->m_pPrev = m_pTail;
  if (m_pTail) {
    m_pTail->m_pNext = line;
  } else {
    m_pHead = line;
  }
  m_pTail = line;
  // When the cursor was the old tail, its next line is now the new one.
  if (m_pCursor && m_pCursor->m_pNext == line) m_pNextLine = line;
  ++m_nLines;
  return line;
}

void CDocLineMgr::RemoveLine(CDocLine* pLine) {
  if (!pLine || m_nLines == 0) return;
  --m_nLines;
  // Removing the only line leaves an empty list, so ResetList also drops the cursor.
  if (m_nLines == 0) {
    DeleteLine(pLine);
    ResetList();
    return;
  }
  if (pLine->m_pPrev) {
    pLine->m_pPrev->m_pNext = pLine->m_pNext;
  } else {
    m_pHead = pLine->m_pNext;
  }
  if (pLine->m_pNext) {
    pLine->m_pNext->m_pPrev = pLine->m_pPrev;
  } else {
    m_pTail = pLine->m_pPrev;
  }
  if (pLine == m_pCursor) {
    // The following line takes the index that the removed one had.
    m_pCursor = pLine->m_pNext;
  } else if (m_pCursor) {
    // Whether the removed line lay before the cursor is not known without a walk, and then the
    // cursor's index would be one too high: forget the cursor instead.
    m_pCursor = nullptr;
  }
  m_pNextLine = m_pCursor ? m_pCursor->m_pNext : nullptr;
  DeleteLine(pLine);
}

void CDocLineMgr::ClearModifiedFlags() {
  for (CDocLine* line = m_pHead; line; line = line->m_pNext) line->SetModified(false);
}

void CDocLineMgr::ClearAllBookmarks() {
  for (CDocLine* line = m_pHead; line; line = line->m_pNext) line->SetBookmark(false);
}

bool CDocLineMgr::FindFlagged(int nLine, bool bForward, int* pnFound, bool (*test)(const CDocLine&)) {
  CDocLine* line = GetLine(nLine);
  if (!line) return false;
  int index = nLine;
  // The search begins at the neighbour of nLine, so the line itself never matches, and index
  // follows each step.
  for (line = bForward ? line->m_pNext : line->m_pPrev; line; line = bForward ? line->m_pNext : line->m_pPrev) {
    index += bForward ? 1 : -1;
    if (test(*line)) {
      if (pnFound) *pnFound = index;
      return true;
    }
  }
  return false;
}

bool CDocLineMgr::FindBookmark(int nLine, bool bForward, int* pnFound) {
  return FindFlagged(nLine, bForward, pnFound, [](const CDocLine& l) { return l.IsBookmarked(); });
}

const char* CDocLineMgr::BookmarksToText() {
  // One text shared by all documents, as the recent-file record takes it.
  static char s_text[1024];
  int len = 0;
  s_text[0] = '\0';
  int index = 0;
  for (CDocLine* line = m_pHead; line; line = line->m_pNext, ++index) {
    if (!line->IsBookmarked()) continue;
    char number[16];
    const int n = std::snprintf(number, sizeof number, "%d,", index);
    // Entries that would pass 1023 characters are left out: at len 1020, "1234," (n=5) stops the
    // loop.
    if (len + n > 1023) break;
    // n+1 bytes are copied so that snprintf's terminator always ends the text.
    for (int i = 0; i <= n; ++i) s_text[len + i] = number[i];
    len += n;
  }
  return s_text;
}

void CDocLineMgr::BookmarksFromText(const char* pszText) {
  if (!pszText) return;
  // Read from a copy: the text may be the shared record's.
  const std::string text(pszText);
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ',' || text[i] == ' ')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ',' && text[i] != ' ') ++i;
    if (i == start) continue;
    // A decimal index as its leading digits read it; numbers past any line saturate.
    size_t k = start;
    bool negative = false;
    if (text[k] == '-' || text[k] == '+') negative = text[k++] == '-';
    // Tokens with no digit after an optional sign are skipped.
    if (k >= i || text[k] < '0' || text[k] > '9') continue;
    int64_t value = 0;
    for (; k < i && text[k] >= '0' && text[k] <= '9'; ++k) {
      value = value * 10 + (text[k] - '0');
      if (value > INT32_MAX) value = INT32_MAX;
    }
    if (negative) continue;
    if (CDocLine* line = GetLine(static_cast<int>(value))) line->SetBookmark(true);
  }
}

void CDocLineMgr::ClearAllDiffMarks() {
  for (CDocLine* line = m_pHead; line; line = line->m_pNext) line->SetDiffState(CDocLine::DIFF_NONE);
  m_bDiffPresent = 0;
}

bool CDocLineMgr::FindDiffMark(int nLine, bool bForward, int* pnFound) {
  return FindFlagged(nLine, bForward, pnFound,
                     [](const CDocLine& l) { return l.GetDiffState() != CDocLine::DIFF_NONE; });
}

void CDocLineMgr::SetDiffStateRange(int nState, int nFirst, int nLast) {
  m_bDiffPresent = 1;
  // The flag is set even when nothing can be marked.
  if (m_nLines == 0) return;  // no line to mark, not even "deleted after the last line"
  // A range past the last line is cut at it, and the tail is marked as having lines deleted after
  // it.
  if (nLast >= m_nLines) {
    nLast = m_nLines - 1;
    m_pTail->SetDiffState(CDocLine::DIFF_DELETED_AFTER);
  }
  if (nFirst < 0) nFirst = 0;
  if (nFirst > nLast) return;
  CDocLine* line = GetLine(nFirst);
  // Only the low three bits of nState are stored.
  for (int i = nFirst; i <= nLast && line; ++i, line = line->m_pNext) line->SetDiffState(nState & 7);
}
