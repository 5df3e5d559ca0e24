// The frame around the text: the number column with its change, comparison and bookmark marks,
// the ruler with the caret's mark, the vertical guide lines and the caret-line underline.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/wrap_line_mgr.h"
#include "editor/view/pane/color_items.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/pane/pane_drawing.h"
#include "platform/paint/dc_draw.h"
#include "platform/paint/dc_text.h"

namespace {

using pane_drawing::FillBox;
using pane_drawing::ScopedPen;

// The caret mark inverts the XOR of brush and picture, so drawing it twice gives the picture back.
constexpr DWORD kRulerMarkRop = 0x00A50065;
// Black when the caret has a width and gray when it has none; DrawRulerMark picks between them by
// its bCaretExists flag.
constexpr COLORREF kMarkWithCaret = RGB(0, 0, 0);
constexpr COLORREF kMarkWithoutCaret = RGB(128, 128, 128);

// The one-pixel strokes of the comparison marks, in the number column's first pixels.
void DrawDiffMark(HDC hdc, int state, int middle) {
  // Strokes use whatever pen the caller selected, and x runs from 1 to 7 around the row's middle.
  // Any state other than these four draws nothing.
  switch (state) {
    case CDocLine::DIFF_ADDED:  // a plus
      platform::MoveToEx(hdc, 3, middle, nullptr);
      platform::LineTo(hdc, 6, middle);
      platform::MoveToEx(hdc, 4, middle - 2, nullptr);
      platform::LineTo(hdc, 4, middle + 3);
      break;
    case CDocLine::DIFF_CHANGED:  // an exclamation mark
      platform::MoveToEx(hdc, 3, middle - 4, nullptr);
      platform::LineTo(hdc, 3, middle);
      platform::MoveToEx(hdc, 3, middle + 2, nullptr);
      platform::LineTo(hdc, 3, middle + 3);
      break;
    case CDocLine::DIFF_DELETED:  // a wedge pointing up, two pixels thick
      // Each pass draws the same wedge one pixel lower, so two passes make it two pixels thick.
      for (int thick = 0; thick < 2; ++thick) {
        platform::MoveToEx(hdc, 1, middle + 2 + thick, nullptr);
        platform::LineTo(hdc, 4, middle - 1 + thick);
        platform::LineTo(hdc, 7, middle + 2 + thick);
      }
      break;
    case CDocLine::DIFF_DELETED_AFTER:  // a wedge pointing down
      for (int thick = 0; thick < 2; ++thick) {
        platform::MoveToEx(hdc, 1, middle - 2 + thick, nullptr);
        platform::LineTo(hdc, 4, middle + 1 + thick);
        platform::LineTo(hdc, 7, middle - 2 + thick);
      }
      break;
    default:
      break;
  }
}

}  // namespace

// Later checks override earlier ones, so the priority is bookmark, then comparison state, then
// modified, then the plain number color. A color item whose bShow is false leaves the previous
// choice in place. A line counts as modified only while the document itself is modified.
int CEditView::LineNumberColorCode(const CDocLine* pDocLine) const {
  if (!pDocLine) return kColorLineNumber;
  int code = kColorLineNumber;
  if (m_pcEditDoc && m_pcEditDoc->m_bIsModified && pDocLine->IsModified()) code = kColorModified;
  const int diff = pDocLine->GetDiffState();
  if (diff != CDocLine::DIFF_NONE) {
    // The comparison state, less one, is an offset from kColorDiffAdded. Any state numbered above
    // DIFF_DELETED takes DIFF_DELETED's color.
    const int diffCode = kColorDiffAdded + std::min(diff, int{CDocLine::DIFF_DELETED}) - 1;
    if (ColorOf(diffCode).bShow) code = diffCode;
  }
  if (pDocLine->IsBookmarked() && ColorOf(kColorBookmark).bShow) code = kColorBookmark;
  return code;
}

// Paints the row at y. It either draws a right-aligned number with an optional separator, or, when
// numbers are hidden, a colored strip. The bookmark bar and comparison mark go on top in both
// cases.
void CEditView::PaintLineNumber(HDC hdc, int nLine, int nLineIndex, int y) {
  if (!hdc || !m_pcEditDoc) return;
  const TypeSettings& type = Type();
  const int lineHeight = LineHeight();
  const int columnWidth = ColumnWidth();
  int docLineIndex = -1;
  const CWrapLine* line = Layout().GetLine(nLine, &docLineIndex);
  const CDocLine* docLine = line ? line->m_pDocLine : nullptr;
  const ColorItem& item = ColorOf(LineNumberColorCode(docLine));
  const COLORREF textBack = ColorOf(kColorText).colBack;

  if (ColorOf(kColorLineNumber).bShow) {
    // Number cells end at numberRight; the gap from there to m_nViewAlignLeft always gets the text
    // background.
    const int numberRight = m_nViewAlignLeftCols * columnWidth;
    FillBox(hdc, numberRight, y, m_nViewAlignLeft, y + lineHeight, textBack);
    FillBox(hdc, 0, y, numberRight, y + lineHeight, item.colBack);
    std::string label;
    // Without document-line counting, the label is the 1-based layout row. With it, only the first
    // row of a wrapped line (offset 0) shows the document line's number, and continuation rows get
    // a single blank.
    if (!type.bCountDocumentLines) {
      label = std::to_string(nLineIndex + 1);
    } else if (line && line->m_nOffset == 0) {
      label = std::to_string(docLineIndex + 1);
    } else {
      label = " ";
    }
    // Separator mode 2 appends a character to the label; mode 1 draws a line instead.
    if (type.nLineNumberSeparator == 2) label += type.cLineTermChar;
    // The blank of a continuation line only places what follows it.
    const size_t blanks = std::min(label.find_first_not_of(' '), label.size());
    const platform::Font* font = GetFontFor(item.bBold != 0, item.bUnderline != 0);
    // A continuation row's label of only " " has blanks equal to its size, so no text is drawn.
    if (font && blanks < label.size()) {
      // Right-aligns the label so it ends one column before numberRight. For example, with 6
      // columns and label "123", x = (6-1-3)*w = 2w, the text fills columns 2 to 4, and column 5
      // stays empty.
      const int x = (m_nViewAlignLeftCols - 1 - static_cast<int>(label.size() - blanks)) * columnWidth;
      const RECT area{0, y, numberRight, y + lineHeight};
      const platform::Font* oldFont = platform::SelectFont(hdc, font);
      const COLORREF oldText = platform::SetTextColor(hdc, item.colText);
      const int oldMode = platform::SetBkMode(hdc, platform::TRANSPARENT);
      // Clipped to the number column's box, so a long label cannot spill into the text area.
      platform::ExtTextOutA(hdc, x, y, platform::ETO_CLIPPED, &area, label.data() + blanks,
                            static_cast<UINT>(label.size() - blanks), columnWidth);
      // The device context's mode, color and font are put back in reverse order of selection.
      platform::SetBkMode(hdc, oldMode);
      platform::SetTextColor(hdc, oldText);
      platform::SelectFont(hdc, oldFont);
    }
    if (type.nLineNumberSeparator == 1) {
      ScopedPen pen(hdc, item.colText);
      platform::MoveToEx(hdc, numberRight - 2, y, nullptr);
      platform::LineTo(hdc, numberRight - 2, y + lineHeight);
    }
  } else {
    // With numbers hidden, only the strip left of the right spacing takes the line's color, so
    // bookmark and comparison colors still show. The max keeps the text fill from starting left of
    // 0 when the spacing exceeds the margin.
    const int strip = m_nViewAlignLeft - Common().nLineNumberRightSpace;
    FillBox(hdc, 0, y, strip, y + lineHeight, item.colBack);
    FillBox(hdc, std::max(strip, 0), y, m_nViewAlignLeft, y + lineHeight, textBack);
  }

  // Rows past the end of the text carry no marks.
  if (!docLine) return;
  // The bar appears only when the bookmark color is off, since otherwise the number's background
  // already marks the line.
  if (docLine->IsBookmarked() && !ColorOf(kColorBookmark).bShow) {
    FillBox(hdc, 1, y, 3, y + lineHeight, item.colText);
  }
  if (docLine->GetDiffState() != CDocLine::DIFF_NONE) {
    ScopedPen pen(hdc, item.colText);
    // For example, lineHeight 17 puts the mark's middle at y+8.
    DrawDiffMark(hdc, docLine->GetDiffState(), y + lineHeight / 2);
  }
}

// With m_bRedrawRuler set, the whole scale is repainted, which wipes the old mark, so only the new
// one is drawn. Otherwise the old mark is inverted back and the new one drawn. Nothing is done
// when the caret lies outside the visible columns (allowing two extra) or its position and width
// are unchanged.
void CEditView::PaintRuler(HDC hdc) {
  if (!hdc || !m_bDrawSWITCH || !ColorOf(kColorRuler).bShow || !m_pcEditDoc) return;
  // The ruler's height is the top margin of the text area minus the space above the text.
  const int bottom = m_nViewAlignTop - m_nTopYohaku;
  if (bottom <= 0) return;
  if (m_bRedrawRuler) {
    PaintRulerScale(hdc, bottom);
  } else {
    const bool caretInView = m_nCaretPosX >= m_nViewLeftCol && m_nCaretPosX < m_nViewLeftCol + m_nViewColNum + 2;
    if (!caretInView || (m_nCaretPosX == m_nOldCaretPosX && m_nCaretWidth == m_nOldCaretWidth)) return;
    // A negative old position means no mark has been drawn yet.
    if (m_nOldCaretPosX >= 0) DrawRulerMark(hdc, m_nOldCaretPosX, m_nOldCaretWidth != 0);
  }
  DrawRulerMark(hdc, m_nCaretPosX, m_nCaretWidth != 0);
  // Remembered so the next call can undo exactly this mark.
  m_nOldCaretPosX = m_nCaretPosX;
  m_nOldCaretWidth = m_nCaretWidth;
  m_bRedrawRuler = false;
  // Pushed to the window only when drawn into the view's own device context.
  if (hdc == GetViewDC()) {
    const RECT ruler{0, 0, m_nClientWidth, bottom};
    FlushImage(&ruler);
  }
}

// Draws the background, a baseline up to the wrap edge, and one tick per column. Every tenth
// column gets a full-height tick with its label, every fifth a 6-pixel tick, the rest 3 pixels,
// and the wrap column a full-height line.
void CEditView::PaintRulerScale(HDC hdc, int bottom) {
  const ColorItem& ruler = ColorOf(kColorRuler);
  const int wrapWidth = Layout().GetWrapWidth();
  const int left = m_nViewAlignLeft;
  const int right = m_nViewAlignLeft + m_nViewCx;
  FillBox(hdc, 0, 0, m_nClientWidth, bottom, ruler.colBack);

  ScopedPen pen(hdc, ruler.colText);
  const int wrapEdge = ColumnX(wrapWidth);
  // The baseline stops one pixel past the wrap edge or at the text area's right, whichever comes
  // first.
  const int baseEnd = std::min(wrapEdge + 1, right);
  if (baseEnd > left) {
    platform::MoveToEx(hdc, left, bottom - 1, nullptr);
    platform::LineTo(hdc, baseEnd, bottom - 1);
  }

  // The labels: the font module's own face stands for the ruler's sans-serif one.
  LOGFONT lf;
  // For example, a ruler height of 13 gives -12. A height of 1 or less gives no font, so the ticks
  // are drawn without labels.
  lf.lfHeight = 1 - Common().nRulerHeight;
  lf.lfWeight = platform::FW_NORMAL;
  lf.lfOutPrecision = 3;   // stroke
  lf.lfClipPrecision = 2;  // stroke
  lf.lfQuality = static_cast<BYTE>(platform::DRAFT_QUALITY);
  lf.lfPitchAndFamily = 0x22;  // variable pitch, Swiss
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  const std::optional<platform::Font> font =
      lf.lfHeight < 0 ? platform::CreateFontIndirect(&lf) : std::optional<platform::Font>{};
  const platform::Font* oldFont = platform::SelectFont(hdc, font ? &*font : nullptr);
  const COLORREF oldText = platform::SetTextColor(hdc, ruler.colText);
  const int oldMode = platform::SetBkMode(hdc, platform::TRANSPARENT);

  const int tickBase = bottom - 2;
  // One column past the visible ones, but never beyond the wrap width.
  const int last = std::min(m_nViewLeftCol + m_nViewColNum + 1, wrapWidth);
  for (int t = std::max(m_nViewLeftCol, 0); t <= last; ++t) {
    const int x = ColumnX(t);
    if (t == wrapWidth) {
      platform::MoveToEx(hdc, x, bottom - 1, nullptr);
      platform::LineTo(hdc, x, -1);
    }
    // For example, t=37 gets a 3-pixel tick, t=35 a 6-pixel tick, and t=40 a full-height tick
    // labelled "4".
    if (t % 10 == 0) {
      platform::MoveToEx(hdc, x, tickBase, nullptr);
      platform::LineTo(hdc, x, -1);
      if (font) {
        const std::string label = std::to_string(t / 10);
        platform::TextOutA(hdc, x + 2, -1, label.data(), static_cast<int>(label.size()));
      }
    } else {
      platform::MoveToEx(hdc, x, tickBase, nullptr);
      platform::LineTo(hdc, x, tickBase - (t % 5 == 0 ? 6 : 3));
    }
  }

  platform::SetBkMode(hdc, oldMode);
  platform::SetTextColor(hdc, oldText);
  platform::SelectFont(hdc, oldFont);
}

// Inverts a box inside the column's cell, leaving a pixel free on each side and the baseline row
// untouched. Calling it twice with the same arguments restores the picture.
void CEditView::DrawRulerMark(HDC hdc, int nColumn, bool bCaretExists) {
  const int bottom = m_nViewAlignTop - m_nTopYohaku;
  const int columnWidth = ColumnWidth();
  const int x = ColumnX(nColumn);
  // Kept inside the text area's columns, so that a caret scrolled out of view marks nothing over
  // the number column's part of the ruler.
  const int from = std::max(x + 1, m_nViewAlignLeft);
  const int to = std::min(x + columnWidth - 1, m_nViewAlignLeft + m_nViewCx);
  // For example, a column width of 2 gives to = x+1 = from, so nothing is drawn.
  if (to <= from || bottom <= 1) return;
  platform::Brush brush = platform::CreateSolidBrush(bCaretExists ? kMarkWithCaret : kMarkWithoutCaret);
  HBRUSH oldBrush = platform::SelectObject(hdc, &brush);
  platform::PatBlt(hdc, from, 0, to - from, bottom - 1, kRulerMarkRop);
  platform::SelectObject(hdc, oldBrush);
}

void CEditView::PaintGuideLines(HDC hdc) {
  const ColorItem& guide = ColorOf(kColorGuide);
  if (!hdc || !guide.bShow || !m_pcEditDoc) return;
  const TypeSettings& type = Type();
  const int wrapWidth = Layout().GetWrapWidth();
  const int columnWidth = ColumnWidth();
  const int left = m_nViewAlignLeft;
  const int right = m_nViewAlignLeft + m_nViewCx;
  // For example, with left column 0, offset 0 and width 8, column 10 lands at left+72.
  const int origin = left + Common().nVertLineOffset - columnWidth * (m_nViewLeftCol + 1);
  ScopedPen pen(hdc, guide.colText);
  // False once the column lies beyond the wrap width or right of the text area.
  auto drawAt = [&](int column) {
    // Returning false ends a series; a single column ignores the result.
    if (column > wrapWidth) return false;
    const int x = origin + columnWidth * column;
    if (x > right) return false;
    // A line exactly on the left edge is not drawn, but the series continues.
    if (x > left) {
      platform::MoveToEx(hdc, x, m_nViewAlignTop, nullptr);
      platform::LineTo(hdc, x, m_nViewAlignTop + m_nViewCy);
    }
    return true;
  };
  constexpr int kEntries = static_cast<int>(sizeof(TypeSettings::nVertLineIdx) / sizeof(int32_t));
  // Positive entries are single columns, a negative entry starts a series (start, last, step), and
  // the first 0 ends the list. For example, {10, -20, 60, 8, 0} draws 10, then 20, 28 and on up to
  // 60.
  for (int i = 0; i < kEntries && type.nVertLineIdx[i] != 0; ++i) {
    const int value = type.nVertLineIdx[i];
    if (value > 0) {
      drawAt(value);
      continue;
    }
    if (i + 2 >= kEntries) break;  // a series needs two more entries
    const int first = -value;
    const int lastColumn = type.nVertLineIdx[i + 1];
    const int step = type.nVertLineIdx[i + 2];
    i += 2;
    // A malformed series is skipped, but its three entries are still consumed.
    if (lastColumn < first || step <= 0) continue;
    int column = first;
    // Jumps past the left column. For example, first 20, step 8 and left column 30 gives 20 + 2*8
    // = 36.
    if (column <= m_nViewLeftCol) column += ((m_nViewLeftCol - column) / step + 1) * step;
    for (; column <= lastColumn && drawAt(column); column += step) {
    }
  }
}

void CEditView::DrawCursorLineUnderline(bool bRepaint) {
  const ColorItem& underline = ColorOf(kColorUnderline);
  if (!underline.bShow || IsTextSelected()) return;
  // Just below the caret row's characters; the position is recorded even when nothing is painted,
  // so erasing knows the row.
  const int y = LineY(m_nCaretPosY) + m_nCharHeight;
  // -1 means no underline is recorded, so a real y of -1 is stored as -2 to keep them apart.
  m_nOldUnderLineY = y == -1 ? -2 : y;
  HDC hdc = GetViewDC();
  if (!bRepaint || !hdc || !m_bDrawSWITCH || m_bDoing_UndoRedo) return;
  if (y < m_nViewAlignTop || y >= m_nViewAlignTop + m_nViewCy) return;
  {
    ScopedPen pen(hdc, underline.colText);
    platform::MoveToEx(hdc, m_nViewAlignLeft, y, nullptr);
    platform::LineTo(hdc, m_nViewAlignLeft + m_nViewCx, y);
  }
  const RECT row{m_nViewAlignLeft, y, m_nViewAlignLeft + m_nViewCx, y + 1};
  FlushImage(&row);
}

void CEditView::EraseCursorLineUnderline(bool bRepaint) {
  // The record is cleared before any painting, so a second call does nothing.
  if (!ColorOf(kColorUnderline).bShow || m_nOldUnderLineY == -1) return;
  const int y = m_nOldUnderLineY;
  m_nOldUnderLineY = -1;
  HDC hdc = GetViewDC();
  if (!bRepaint || !hdc || !m_bDrawSWITCH || m_bDoing_UndoRedo) return;
  if (y < m_nViewAlignTop || y >= m_nViewAlignTop + m_nViewCy) return;
  // Only the underline's pixel row is painted again, as if nothing were selected: a selection
  // that is starting has not been drawn yet.
  const RECT row{m_nViewAlignLeft, y, m_nViewAlignLeft + m_nViewCx, y + 1};
  const SelectRange selection = m_sSelect;
  const bool selectionDrawn = m_bDrawSelectArea;
  m_sSelect.Clear();
  m_bDrawSelectArea = false;
  // While locked, Show and Hide return early, so PaintView cannot redraw or erase the underline
  // during the repaint.
  m_cUnderLine.Lock();
  hdc->SetClipRect(&row);
  PaintView(hdc, &row);
  hdc->SetClipRect(nullptr);
  m_cUnderLine.Unlock();
  // The selection and its drawn flag are restored after the row has been repainted unselected.
  m_sSelect = selection;
  m_bDrawSelectArea = selectionDrawn;
  FlushImage(&row);
}

void CCursorLineUnderline::Show(bool repaint) {
  // Does nothing while locked or without a view.
  if (IsLocked() || !m_pView) return;
  m_pView->DrawCursorLineUnderline(repaint);
}

void CCursorLineUnderline::Hide(bool repaint) {
  if (IsLocked() || !m_pView) return;
  m_pView->EraseCursorLineUnderline(repaint);
}
