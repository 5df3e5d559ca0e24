// The caret of a pane: its shape, where it is placed (scrolling the view to keep it in sight), how
// it moves between lines, and the conversions between columns and byte offsets.
#include <algorithm>
#include <cstdlib>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/wrap_line_mgr.h"
#include "editor/view/pane/display_row.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/pane/edit_window.h"
#include "platform/input/caret.h"
#include "platform/input/ime_query.h"
#include "platform/window/window.h"

// ---- Caret ---------------------------------------------------------------------------------------

void CEditView::UpdateCaret() {
  // Having no edit window counts as active. In an inactive pane or window the width is set to 0,
  // which marks that no caret has been made.
  const bool activeWindow = !m_pEditWnd || m_pEditWnd->IsActiveWindow();
  if (!activeWindow || !IsActivePane()) {
    m_nCaretWidth = 0;
    return;
  }
  const bool insert = m_pcEditDoc->m_bInsMode;
  int width = 0;
  int height = 0;
  // Only the low four bits select the caret type.
  switch (Common().nCaretType & 0x0F) {
    case 0:  // upright bar
      height = m_nCharHeight;
      // In insert mode the bar is 2 pixels wide; in overwrite mode it is as wide as the character
      // under the caret.
      width = insert ? 2 : CaretCellWidth();
      break;
    case 1:  // block
      // In insert mode the block is half the character height, at least 1 pixel; for example, 15
      // gives 7.
      height = insert ? std::max(1, m_nCharHeight / 2) : m_nCharHeight;
      width = CaretCellWidth();
      break;
    default:
      break;
  }
  if (width <= 0 || height <= 0) {
    // A caret type this pane does not know: no caret at all.
    if (m_nCaretWidth != 0) {
      // The caret is hidden before it is destroyed, so the show flag stays in step.
      HideCaretOnce();
      if (m_hWnd) platform::DestroyCaret();
    }
    m_nCaretWidth = 0;
    m_nCaretHeight = 0;
    return;
  }
  // A width of 0 means no caret exists yet, so one is created. A caret of the same size is reused
  // and only hidden while it moves. A caret of a new size is made anew. A newly made caret is
  // marked as not shown.
  if (m_nCaretWidth == 0) {
    if (m_hWnd) platform::CreateCaret(m_hWnd, nullptr, width, height);
    m_bCaretShowFlag = false;
  } else if (m_nCaretWidth == width && m_nCaretHeight == height) {
    HideCaretOnce();
  } else {
    if (m_hWnd) {
      platform::DestroyCaret();
      platform::CreateCaret(m_hWnd, nullptr, width, height);
    }
    m_bCaretShowFlag = false;
  }
  // The caret stands on the bottom of its character cell.
  const int x = ColumnX(m_nCaretPosX);
  // For example, a 7-pixel block in a 15-pixel cell starts 8 pixels below the row's top.
  const int y = LineY(m_nCaretPosY) + m_nCharHeight - height;
  if (m_hWnd) platform::SetCaretPos(x, y);
  m_ptCaretPixel = POINT{x, y};
  m_nCaretWidth = width;
  m_nCaretHeight = height;
  // The caret is shown only when its corner is not left of or above the text area.
  if (x >= m_nViewAlignLeft && y >= m_nViewAlignTop) ShowCaretOnce();
  // This has to follow the updates above, because the composition rectangle is computed from the
  // caret pixel and height just stored.
  SetImeCompositionPos();
}

// A position past the text (size 0) or on a tab is one column wide. Any other character is as many
// columns wide as it has bytes, so a double-byte character gives twice ColumnWidth().
int CEditView::CaretCellWidth() {
  const DisplayRow row = DisplayRow::Of(Layout(), m_nCaretPosY);
  const DisplayRow::Hit hit = row.CharAt(m_nCaretPosX);
  const bool oneColumn = hit.size == 0 || row.text[hit.offset] == '\t';
  return (oneColumn ? 1 : hit.size) * ColumnWidth();
}

void CEditView::SetImeCompositionPos() {
  // The character cell the caret stands in, whatever the caret's shape.
  const int top = m_ptCaretPixel.y + m_nCaretHeight - m_nCharHeight;
  // The rectangle is at least 1 pixel wide, even while there is no caret (width 0).
  m_rcImeComposition = RECT{m_ptCaretPixel.x, top, m_ptCaretPixel.x + std::max(1, m_nCaretWidth), top + m_nCharHeight};
  // The input method asks the window's query provider for the rectangle when told it moved.
  if (m_hWnd) platform::UpdateImeQueries(m_hWnd);
}

void CEditView::SetImeCompositionFont() {
  // The input method reads the pane's font from the window's query provider, asked anew.
  if (m_hWnd) platform::UpdateImeQueries(m_hWnd);
}

void CEditView::ShowCaretOnce() {
  // The flag keeps calls from stacking up: showing twice needs only one hide. It is updated even
  // when there is no window.
  if (m_bCaretShowFlag) return;
  if (m_hWnd) platform::ShowCaret(m_hWnd);
  m_bCaretShowFlag = true;
}

void CEditView::HideCaretOnce() {
  if (!m_bCaretShowFlag) return;
  if (m_hWnd) platform::HideCaret(m_hWnd);
  m_bCaretShowFlag = false;
}

// ---- Placing the caret ---------------------------------------------------------------------------

int CEditView::PlaceCursor(int nColumn, int nLine, bool bRepaint, int nDivisor) {
  // With no document or no visible columns, nothing moves and 0 is returned.
  if (!m_pcEditDoc || m_nViewColNum <= 0) return 0;
  // The cursor underline is hidden before the move; when repainting, it is shown again after the
  // caret is placed.
  m_cUnderLine.Hide(bRepaint);

  // The margin is the number of rows kept between the caret and the top or bottom edge: none while
  // a selection is being made, otherwise the row count divided by nDivisor, at least 1. With 30
  // rows, a divisor of 20 or 1000 gives 1 and a divisor of 3 gives 10.
  const int margin = m_bBeginSelect ? 0 : std::max(1, m_nViewRowNum / std::max(1, nDivisor));
  ClampPositionToEnd(&nColumn, &nLine);

  // Horizontal: keep four columns between the caret and either edge where the text allows it.
  const int wrap = Layout().GetWrapWidth();
  int left = m_nViewLeftCol;
  // The view scrolls right only when the wrap width is wider than the visible columns. For
  // example, with 80 columns, the left edge at 0 and the caret at column 78 (past 76), the left
  // column becomes 2.
  if (wrap > m_nViewColNum && nColumn > m_nViewLeftCol + m_nViewColNum - 4) {
    left = nColumn - m_nViewColNum + 4;
  } else if (m_nViewLeftCol > 0 && nColumn < m_nViewLeftCol + 4) {
    // For example, with the left edge at 10 and the caret at column 12, the left column becomes 8.
    left = std::max(0, nColumn - 4);
  }
  // Positive when the view moves toward column 0.
  const int scrollCols = m_nViewLeftCol - left;

  // Vertical: keep the margin above and below, never showing more than two empty rows after the
  // last line.
  const int count = Layout().GetLineCount();
  int top = m_nViewTopLine;
  if (nLine < m_nViewTopLine + margin) {
    top = nLine < margin ? 0 : nLine - margin;
  } else if (nLine >= m_nViewTopLine + m_nViewRowNum - margin - 2) {
    if (nLine <= count - margin - 2) {
      top = nLine + margin + 2 - m_nViewRowNum;
    } else if (m_nViewRowNum < count + 2) {
      top = count + 2 - m_nViewRowNum;
    }
  }
  // Positive when the view moves toward the first line; this is also the return value.
  const int scrollRows = m_nViewTopLine - top;

  // The new left column is stored in every case, but the new top line only when repainting.
  m_nViewLeftCol = left;
  if (bRepaint) {
    m_nViewTopLine = top;
    if (m_bDrawSWITCH && (scrollCols != 0 || scrollRows != 0)) {
      // A jump of a whole page or more repaints the client area instead of scrolling it.
      if (std::abs(scrollCols) >= m_nViewColNum || std::abs(scrollRows) >= m_nViewRowNum) {
        InvalidateClient(nullptr);
      } else {
        const RECT text = TextAreaRect();
        const int dy = scrollRows * LineHeight();
        if (scrollCols == 0) {
          // The number column moves with its lines.
          ScrollImage(0, dy, RECT{0, text.top, text.right, text.bottom});
        } else {
          // The text area scrolls both ways; the strip left of it scrolls only vertically.
          ScrollImage(scrollCols * ColumnWidth(), dy, text);
          ScrollImage(0, dy, RECT{0, text.top, text.left, text.bottom});
        }
      }
    }
    UpdateScrollBars();
  }

  m_nCaretPosX = nColumn;
  m_nCaretPosY = nLine;
  // The document position is kept alongside the layout position.
  Layout().WrapToDocPos(nColumn, nLine, &m_nCaretPosX_PHY, &m_nCaretPosY_PHY);
  if (scrollCols != 0) m_bRedrawRuler = true;

  if (bRepaint) {
    UpdateCaret();
    RepaintRulerNow();
    m_cUnderLine.Show(true);
    ShowCaretPosition();
    // These are given the scroll amounts with the opposite sign.
    FollowVertically(-scrollRows);
    FollowHorizontally(-scrollCols);
  }
  // The old pair is repainted normally before UpdateBracketPair replaces it, and the new pair is
  // then drawn highlighted.
  DrawBracketHighlight(false);
  UpdateBracketPair(true);
  DrawBracketHighlight(true);
  return scrollRows;
}

bool CEditView::ClampPositionToEnd(int* pnColumn, int* pnLine) {
  const int column = *pnColumn;
  const int line = *pnLine;
  *pnColumn = std::max(0, *pnColumn);
  *pnLine = std::max(0, *pnLine);
  // Without a document the text counts as empty.
  const int count = m_pcEditDoc ? Layout().GetLineCount() : 0;
  if (count == 0) {
    *pnColumn = 0;
    *pnLine = 0;
  } else if (*pnLine >= count) {
    const DisplayRow last = DisplayRow::Of(Layout(), count - 1);
    const int end = last.EndColumn();
    if (!last.hasLineEnd && end < Layout().GetWrapWidth()) {
      *pnColumn = end;
      *pnLine = count - 1;
    } else {
      // The row where "[EOF]" stands.
      *pnColumn = 0;
      *pnLine = count;
    }
  }
  return *pnColumn != column || *pnLine != line;
}

void CEditView::MoveCursorToPoint(int x, int y) {
  if (!m_pcEditDoc) return;
  // A point above the text area within one row gives the top line, because the division rounds
  // toward zero.
  const int line = std::max(0, m_nViewTopLine + (y - m_nViewAlignTop) / LineHeight());
  // A point over the number column lies left of every column.
  int column = std::max(0, m_nViewLeftCol + (x - m_nViewAlignLeft) / ColumnWidth());
  const int count = Layout().GetLineCount();
  if (line < count) {
    const DisplayRow row = DisplayRow::Of(Layout(), line);
    const DisplayRow::Hit hit = row.CharAt(column);
    if (hit.size > 0) {
      // The right half of a wide character (double-byte or tab) puts the caret after it.
      const int toEnd = hit.column + hit.cells - column;
      // The caret goes after the character only for a wide character at or past the row's indent,
      // clicked in its right half. For example, a tab at column 4 four cells wide: column 6 gives
      // toEnd 2 and 4 <= 4, so the caret goes to 8; column 5 gives toEnd 3, so it goes to 4.
      const bool afterIt = hit.cells > 1 && column >= row.indent && 2 * toEnd <= hit.cells;
      column = afterIt ? hit.column + hit.cells : hit.column;
    } else if (!row.hasLineEnd && line == count - 1) {
      column = hit.column;
    } else if (Common().bIsFreeCursorMode || (m_bBeginSelect && m_bBeginBoxSelect)) {
      column = std::clamp(column, 0, Layout().GetWrapWidth());
    } else {
      column = hit.column;
    }
  }
  // A divisor of 1000 keeps a one-row margin for any view under 2000 rows.
  PlaceCursor(column, line, true, 1000);
  // The remembered column that vertical moves aim for.
  m_nCaretPosX_Prev = m_nCaretPosX;
}

// Returns the rows scrolled, as PlaceCursor does. Moving up from row 0, or down from the row after
// the last line, does nothing. Moving down from the last line reaches the row after it only under
// the condition ClampPositionToEnd uses: the last row has a line end or reaches the wrap width.
int CEditView::MoveCursorVertically(int nDelta, bool bSelect) {
  if (!m_pcEditDoc) return 0;
  const int count = Layout().GetLineCount();
  int target = 0;
  bool toEofRow = false;
  if (nDelta <= 0) {
    if (m_nCaretPosY <= 0) return 0;
    target = std::max(0, m_nCaretPosY + nDelta);
  } else {
    if (count == 0 || m_nCaretPosY >= count) return 0;
    if (m_nCaretPosY >= count - 1) {
      const DisplayRow last = DisplayRow::Of(Layout(), count - 1);
      if (!last.hasLineEnd && last.EndColumn() < Layout().GetWrapWidth()) return 0;
      target = count;
      toEofRow = true;
    } else {
      target = std::min(count - 1, m_nCaretPosY + nDelta);
    }
  }

  if (bSelect) {
    // A new selection is anchored at the caret before it moves.
    if (!IsTextSelected()) BeginSelectionAtCaret();
  } else if (IsTextSelected()) {
    ClearSelection(true);
  }

  int column = 0;
  if (!toEofRow) {
    const DisplayRow row = DisplayRow::Of(Layout(), target);
    // The column is taken from the remembered column rather than the current one, so passing a
    // short line does not lose it; this method never changes that column.
    const DisplayRow::Hit hit = row.CharAt(m_nCaretPosX_Prev);
    column = hit.column;
    if (hit.size == 0) {
      const bool lastWithoutEnd = !row.hasLineEnd && target == count - 1;
      const bool free = Common().bIsFreeCursorMode || (m_bBeginBoxSelect && IsTextSelected());
      // Past a row's end, free mode keeps the remembered column, except on a last line without a
      // line end.
      if (free && !lastWithoutEnd) column = m_nCaretPosX_Prev;
    }
  }
  const int scrolled = PlaceCursor(column, target, m_bDrawSWITCH != 0, 20);
  // The selection's moving end follows the caret to its new place.
  if (bSelect) ChangeSelectionTo(m_nCaretPosX, m_nCaretPosY);
  return scrolled;
}

// ---- Columns and offsets -------------------------------------------------------------------------

int CEditView::LineColumnToOffset(int nLine, int nColumn) {
  if (!m_pcEditDoc) return 0;
  // The byte offset, within the layout row, of the character at that column.
  return DisplayRow::Of(Layout(), nLine).CharAt(nColumn).offset;
}

int CEditView::LineColumnToOffsetEx(int nLine, int nColumn, int* pnEndColumn) {
  if (pnEndColumn) *pnEndColumn = 0;
  if (!m_pcEditDoc) return 0;
  const DisplayRow::Hit hit = DisplayRow::Of(Layout(), nLine).CharAt(nColumn);
  // pnEndColumn is set only when the column lies past the text, to the column where the text ends;
  // otherwise it stays 0.
  if (pnEndColumn && hit.size == 0) *pnEndColumn = hit.column;
  return hit.offset;
}

int CEditView::LineOffsetToColumn(int nLine, int nOffset) {
  if (!m_pcEditDoc) return 0;
  // The column at which the byte offset's character starts in the layout row.
  return DisplayRow::Of(Layout(), nLine).ColumnOf(nOffset);
}

int CEditView::DocLineColumnToOffset(int nDocLine, int nColumn) {
  if (!m_pcEditDoc) return 0;
  // Same as the row version, but over a whole document line with the layout's tab width.
  return DisplayRow::OfDocLine(m_pcEditDoc->m_cDocLineMgr, Layout().GetTabWidth(), nDocLine).CharAt(nColumn).offset;
}

int CEditView::DocLineOffsetToColumn(int nDocLine, int nOffset) {
  if (!m_pcEditDoc) return 0;
  return DisplayRow::OfDocLine(m_pcEditDoc->m_cDocLineMgr, Layout().GetTabWidth(), nDocLine).ColumnOf(nOffset);
}
