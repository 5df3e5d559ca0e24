// The bracket pair at the caret: finding the partner of a bracket by counting nesting over the
// document lines, remembering the pair, and drawing it highlighted or in its normal colours.
#include <algorithm>
#include <span>
#include <string_view>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/text/wrap_line_mgr.h"
#include "editor/view/pane/color_items.h"
#include "editor/view/pane/edit_view.h"
#include "editor/view/pane/pane_drawing.h"
#include "platform/paint/dc_text.h"
#include "platform/text/sjis_literal.h"

namespace {

// The byte spellings of one bracket pair; a character matches a half only when its bytes equal
// that spelling exactly.
struct BracketPair {
  std::string_view open;
  std::string_view close;
};

// Searched only for one-byte characters, so an entry here can match only if its spelling is one
// byte long.
const BracketPair kSingleByteBrackets[] = {
    {"(", ")"}, {"[", "]"}, {"{", "}"}, {"<", ">"}, {"｢"_sj, "｣"_sj},
};
// Searched for every character that is not one byte long; an entry matches only a character of the
// same byte length.
const BracketPair kDoubleByteBrackets[] = {
    {"【"_sj, "】"_sj}, {"『"_sj, "』"_sj}, {"「"_sj, "」"_sj}, {"＜"_sj, "＞"_sj}, {"≪"_sj, "≫"_sj},
    {"《"_sj, "》"_sj}, {"（"_sj, "）"_sj}, {"〈"_sj, "〉"_sj}, {"｛"_sj, "｝"_sj}, {"〔"_sj, "〕"_sj},
    {"［"_sj, "］"_sj}, {"“"_sj, "”"_sj},   {"〝"_sj, "〟"_sj},
};

// The pair a character of size bytes belongs to, and whether it opens; no pair for any other.
struct BracketKind {
  // Null when the character is in neither table.
  const BracketPair* pair = nullptr;
  // True for the opening half; without meaning while pair is null.
  bool opens = false;
};
// Picks the table by the character's byte length, then returns the first entry whose open or close
// spelling equals it. Within an entry, open is tested before close. An empty or unknown character
// yields the default, with a null pair. For example, ")" gives the first single-byte entry with
// opens false.
BracketKind ClassifyBracket(std::string_view ch) {
  const std::span<const BracketPair> table = ch.size() == 1 ? std::span<const BracketPair>(kSingleByteBrackets)
                                                            : std::span<const BracketPair>(kDoubleByteBrackets);
  for (const BracketPair& pair : table) {
    if (ch == pair.open) return {&pair, true};
    if (ch == pair.close) return {&pair, false};
  }
  return {};
}

// The character-size helpers take unsigned bytes; this views the same buffer that way.
const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

// The start of the character that ends at or covers pos (pos clamped to the text); -1 at the start.
int PreviousCharStart(const char* text, int len, int pos) {
  // A pos past the text is treated as its end.
  const int end = std::min(pos, len);
  // At or before the start there is no previous character, so -1 ends the backward scans. The
  // pointer returned by PrevCharPos is turned back into an offset from text.
  return end <= 0 ? -1 : static_cast<int>(CMemory::PrevCharPos(text, len, text + end) - text);
}

bool IsCharStart(const char* text, int len, int pos) {
  // False for a pos outside the text and for a pos inside a character, such as the trailing byte
  // of a double-byte one.
  return pos >= 0 && pos < len && CMemory::CharStartAt(text, len, pos) == pos;
}

// The colour item a painter state is drawn with, and whether it applies even while the item is
// not shown (comments and regular-expression keywords, as the painter draws them); TXT for states
// without one.
struct StateItem {
  // The colour item used when the state has no item of its own.
  int code = kColorText;
  // When set, DrawBracketCell uses this item even if it is not shown.
  bool always = false;
};
// Comment states map to the comment item. States from kStateRegexKeyword up carry an item code as
// their distance from it, so kStateRegexKeyword + 3 gives item 3; a distance of kColorItemCount or
// more gives text. The listed plain states, and kColorBracket, are used as item codes unchanged.
// Every other state falls back to text.
StateItem ItemOfState(int state) {
  if (state == CEditView::kStateLineComment || state == CEditView::kStateBlockComment1 ||
      state == CEditView::kStateBlockComment2)
    return {kColorComment, true};
  if (state >= CEditView::kStateRegexKeyword) {
    const int code = state - CEditView::kStateRegexKeyword;
    return code < kColorItemCount ? StateItem{code, true} : StateItem{};
  }
  const bool own = state == CEditView::kStateNormal || state == CEditView::kStateControl ||
                   (state >= CEditView::kStateNumber && state <= CEditView::kStateUrl) || state == kColorBracket;
  return own ? StateItem{state, false} : StateItem{};
}

}  // namespace

// Always writes *pnLength: 0 with a null result when there is no document or no such line, else
// the line's length without its line end.
const char* CEditView::BracketDocLine(int nDocLine, int* pnLength) const {
  *pnLength = 0;
  if (!m_pcEditDoc) return nullptr;
  const char* text = m_pcEditDoc->m_cDocLineMgr.GetLineTextNoLineEnd(nDocLine, pnLength);
  if (!text) *pnLength = 0;
  return text;
}

// The size is written to pnSize even when the character is no bracket. A size of 0 is never a
// bracket. The size is not checked against the line length, so callers that need the character to
// lie inside the line check it themselves.
bool CEditView::IsBracketChar(const char* pLine, int nOffset, int* pnSize) const {
  if (!pLine || nOffset < 0) return false;
  const int size = SjisCharSizeZ(pLine + nOffset);
  if (pnSize) *pnSize = size;
  return size > 0 && ClassifyBracket(std::string_view(pLine + nOffset, static_cast<size_t>(size))).pair != nullptr;
}

// Returns -1 when no bracket stands at the offset, 0 when its partner is not found within the
// range searched, and 1 when it is found, with the partner's document column and line written out.
// An opening bracket is searched forward and a closing one backward. Only the bracket's own pair
// is counted.
int CEditView::SearchBracketPartner(int nDocLine, int nOffset, int nLine, bool bWholeDocument, int* pnDocColumn,
                                    int* pnDocLine) {
  int len = 0;
  const char* text = BracketDocLine(nDocLine, &len);
  // The offset has to lie inside the line's text, not at or past its end.
  if (!text || nOffset < 0 || nOffset >= len) return -1;
  const int size = SjisCharSize(Bytes(text), len, nOffset);
  const BracketKind kind = ClassifyBracket(std::string_view(text + nOffset, static_cast<size_t>(size)));
  if (!kind.pair) return -1;
  // The bracket's byte size is kept on the view as well as used for the search.
  m_nCharSize = size;
  const int lineCount = m_pcEditDoc->m_cDocLineMgr.GetLineCount();
  // Without the whole document, as many further lines as display rows remain in that direction.
  int linesLeft = kind.opens ? m_nViewTopLine + m_nViewRowNum - nLine : nLine - m_nViewTopLine;
  // Only characters of the bracket's own byte size can change the depth. The result is true once
  // the depth reaches zero. For example, with "(a(b))" and an opening bracket at 0, the depth goes
  // 1, 2, 1 and then 0 at column 5, which becomes the partner.
  auto matches = [&](const char* line, int lineLength, int pos, int* depth) {
    if (SjisCharSize(Bytes(line), lineLength, pos) != size) return false;
    const std::string_view ch(line + pos, static_cast<size_t>(size));
    if (ch == kind.pair->open) *depth += kind.opens ? 1 : -1;
    if (ch == kind.pair->close) *depth += kind.opens ? -1 : 1;
    return *depth == 0;
  };

  // A forward scan starts on the bracket itself, which raises the depth to 1. A backward scan
  // starts on the character before the bracket, so its depth starts at 1. Either way the bracket
  // cannot match itself.
  int depth = kind.opens ? 0 : 1;
  int docLine = nDocLine;
  for (;;) {
    int lineLength = 0;
    // A missing line comes back null with length 0, so neither scan below runs for it.
    const char* line = BracketDocLine(docLine, &lineLength);
    if (kind.opens) {
      for (int p = docLine == nDocLine ? nOffset : 0; p < lineLength; p += SjisCharSize(Bytes(line), lineLength, p)) {
        if (!matches(line, lineLength, p, &depth)) continue;
        *pnDocColumn = p;
        *pnDocLine = docLine;
        return 1;
      }
    } else {
      // On the bracket's own line the scan starts just before the bracket; on other lines it
      // starts from the last character.
      for (int p = PreviousCharStart(line, lineLength, docLine == nDocLine ? nOffset : lineLength); p >= 0;
           p = PreviousCharStart(line, lineLength, p)) {
        if (!matches(line, lineLength, p, &depth)) continue;
        *pnDocColumn = p;
        *pnDocLine = docLine;
        return 1;
      }
    }
    // Each line scanned uses up one line of the allowance; a whole-document search ignores it.
    if (!bWholeDocument && --linesLeft < 0) return 0;
    docLine += kind.opens ? 1 : -1;
    // The scan also stops at either end of the document.
    if (docLine < 0 || docLine >= lineCount) return 0;
  }
}

// In the flags, bit 1 asks for a whole-document search and bit 2 asks to try the character before
// the position as well. Bit 4 is cleared on entry and set on return when that second try was made.
// The layout position is turned into a document position for the search, and the partner is turned
// back into a layout position.
bool CEditView::FindMatchingBracket(int nColumn, int nLine, int* pnColumnOut, int* pnLineOut, int* pnFlags) {
  if (!m_pcEditDoc || !pnColumnOut || !pnLineOut) return false;
  int flags = pnFlags ? (*pnFlags & ~4) : 0;
  int docColumn = 0;
  int docLine = 0;
  Layout().WrapToDocPos(nColumn, nLine, &docColumn, &docLine);
  const bool wholeDocument = (flags & 1) != 0;
  int partnerColumn = 0;
  int partnerLine = 0;
  int found = SearchBracketPartner(docLine, docColumn, nLine, wholeDocument, &partnerColumn, &partnerLine);
  // The second try is made only when no bracket stands at the position (-1), not when a bracket
  // stands there without a partner (0). For example, with the caret just after ")" in "(a)",
  // column 3 holds no bracket, so the search is retried from column 2.
  if (found < 0 && (flags & 2)) {
    flags |= 4;
    int len = 0;
    const char* text = BracketDocLine(docLine, &len);
    const int before = text ? PreviousCharStart(text, len, docColumn) : -1;
    if (before >= 0) found = SearchBracketPartner(docLine, before, nLine, wholeDocument, &partnerColumn, &partnerLine);
  }
  // The flags are written back even when no partner is found.
  if (pnFlags) *pnFlags = flags;
  // Both "no bracket" (-1) and "no partner" (0) count as failure here.
  if (found <= 0) return false;
  Layout().DocToWrapPos(partnerColumn, partnerLine, pnColumnOut, pnLineOut);
  return true;
}

// The stored pair is cleared first, so a call with bSearch false only forgets the pair. Nothing,
// not even the clearing, happens during undo or redo, while drawing is off, or while bracket
// colouring is not shown. Both ends are stored as document positions, so they can be checked
// against the text again later.
void CEditView::UpdateBracketPair(bool bSearch) {
  if (m_bDoing_UndoRedo || !m_bDrawSWITCH || !ColorOf(kColorBracket).bShow) return;
  m_nBracketCaretPosX_PHY = m_nBracketCaretPosY_PHY = -1;
  m_nBracketPairPosX_PHY = m_nBracketPairPosY_PHY = -1;
  if (!bSearch || !m_pcEditDoc || IsTextSelected() || m_bDrawSelectArea || m_bBeginBoxSelect) return;
  // Flag bit 2 lets a bracket just before the caret count too.
  int flags = 2;
  int column = 0;
  int line = 0;
  if (!FindMatchingBracket(m_nCaretPosX, m_nCaretPosY, &column, &line, &flags)) return;
  // A partner outside the visible rows and columns leaves no pair stored.
  if (column < m_nViewLeftCol || column >= m_nViewLeftCol + m_nViewColNum || line < m_nViewTopLine ||
      line >= m_nViewTopLine + m_nViewRowNum)
    return;
  int caretColumn = 0;
  int caretLine = 0;
  Layout().WrapToDocPos(m_nCaretPosX, m_nCaretPosY, &caretColumn, &caretLine);
  // The bracket that was matched stands just before the caret, so its own position is the previous
  // character.
  if (flags & 4) {
    int len = 0;
    const char* text = BracketDocLine(caretLine, &len);
    caretColumn = text ? PreviousCharStart(text, len, caretColumn) : -1;
    if (caretColumn < 0) return;
  }
  // The layout position FindMatchingBracket returned is turned back into a document position for
  // storage.
  Layout().WrapToDocPos(column, line, &m_nBracketPairPosX_PHY, &m_nBracketPairPosY_PHY);
  m_nBracketCaretPosX_PHY = caretColumn;
  m_nBracketCaretPosY_PHY = caretLine;
}

// With bDraw set, both ends are painted in the bracket colour. Without it, each end is repainted
// in the colour the painter gives that spot, which takes the highlight away. PlaceCursor calls
// this without bDraw before UpdateBracketPair, so the old pair is cleared from the screen before
// its positions are replaced.
void CEditView::DrawBracketHighlight(bool bDraw) {
  if (m_bDoing_UndoRedo || !m_bDrawSWITCH || !ColorOf(kColorBracket).bShow) return;
  // Only a pair with both ends stored is drawn.
  if (m_nBracketPairPosY_PHY < 0 || m_nBracketCaretPosY_PHY < 0) return;
  if (IsTextSelected() || m_bDrawSelectArea || m_bBeginBoxSelect || !m_bFocused || !IsActivePane()) return;
  HDC hdc = GetViewDC();
  if (!hdc || !m_pcEditDoc) return;
  const POINT positions[2] = {{m_nBracketPairPosX_PHY, m_nBracketPairPosY_PHY},
                              {m_nBracketCaretPosX_PHY, m_nBracketCaretPosY_PHY}};
  for (const POINT& pos : positions) {
    int column = 0;
    int line = 0;
    // Each end is checked against the view as a layout position; an end out of view is skipped and
    // the other end is still drawn.
    Layout().DocToWrapPos(pos.x, pos.y, &column, &line);
    if (column < m_nViewLeftCol || column >= m_nViewLeftCol + m_nViewColNum || line < m_nViewTopLine ||
        line >= m_nViewTopLine + m_nViewRowNum)
      continue;
    // The text may have changed since the pair was found: a position that no longer holds a
    // bracket ends the pair.
    int len = 0;
    const char* text = BracketDocLine(pos.y, &len);
    int size = 0;
    // The stored end must still be the start of a bracket that lies wholly inside its line;
    // otherwise the stored pair is forgotten and nothing further is drawn.
    if (!text || !IsCharStart(text, len, pos.x) || !IsBracketChar(text, pos.x, &size) || pos.x + size > len) {
      m_nBracketCaretPosX_PHY = m_nBracketCaretPosY_PHY = -1;
      m_nBracketPairPosX_PHY = m_nBracketPairPosY_PHY = -1;
      return;
    }
    int state = kColorBracket;
    if (!bDraw) {
      const CWrapLine* piece = Layout().GetLine(line);
      // The painter is asked for an offset within the wrapped row. For example, document offset 85
      // on a row that starts at byte 80 gives 5.
      state = GetColorStateAt(hdc, line, pos.x - (piece ? piece->m_nOffset : 0));
    }
    const StateItem item = ItemOfState(state);
    // The caret counts as on the cell when it is shown, on the same row, and within the columns
    // the bracket covers.
    const bool caretOnCell =
        m_bCaretShowFlag && line == m_nCaretPosY && m_nCaretPosX >= column && m_nCaretPosX < column + size;
    // The caret is hidden while the cell is drawn and shown again right after.
    if (caretOnCell) HideCaretOnce();
    DrawBracketCell(hdc, column, line, text + pos.x, size, item.code, item.always);
    if (caretOnCell) ShowCaretOnce();
    // The cursor underline is shown again after drawing on the caret's row or the row below it.
    if (line == m_nCaretPosY || line == m_nCaretPosY + 1) m_cUnderLine.Show(true);
  }
}

// Uses the requested item when it is shown or bAlways is set, otherwise the text item. The
// background is filled over nSize columns, cut at the view's right edge, and then the bytes are
// drawn without a background. The device context's font, text colour and background mode are
// restored in reverse order.
void CEditView::DrawBracketCell(HDC hdc, int nColumn, int nLine, const char* pBytes, int nSize, int nColorCode,
                                bool bAlways) {
  const ColorItem& base = ColorOf(kColorText);
  const ColorItem& over = ColorOf(nColorCode);
  const ColorItem& chosen = over.bShow || bAlways ? over : base;
  const int columnWidth = ColumnWidth();
  const int x = ColumnX(nColumn);
  const int y = LineY(nLine);
  // For example, a two-byte bracket with 8-pixel columns gives a cell 16 pixels wide, unless the
  // view's right edge comes first.
  const RECT cell{x, y, std::min(x + nSize * columnWidth, m_nViewAlignLeft + m_nViewCx), y + LineHeight()};
  pane_drawing::FillBox(hdc, cell.left, cell.top, cell.right, cell.bottom, chosen.colBack);
  // Without a font only the background is filled.
  if (const platform::Font* font = GetFontFor(chosen.bBold != 0, chosen.bUnderline != 0)) {
    const platform::Font* oldFont = platform::SelectFont(hdc, font);
    const COLORREF oldText = platform::SetTextColor(hdc, chosen.colText);
    const int oldMode = platform::SetBkMode(hdc, platform::TRANSPARENT);
    platform::ExtTextOutA(hdc, x, y, platform::ETO_CLIPPED, &cell, pBytes, static_cast<UINT>(nSize), columnWidth);
    platform::SetBkMode(hdc, oldMode);
    platform::SetTextColor(hdc, oldText);
    platform::SelectFont(hdc, oldFont);
  }
  // The finished cell is flushed to the screen on its own.
  FlushImage(&cell);
}
