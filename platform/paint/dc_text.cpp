/*
 * Keeps a device context's text state (font, text and background colours, background mode) and
 * turns text calls into the drawing routines of text_out.h. Each setter swaps one field of
 * dc->TextState() and returns the old value. The output calls check that state, then wrap the
 * selected 32-bit bitmap as a PixelBuffer whose row stride is the pitch, negated when the bitmap
 * is not top-down. They clip to the output rectangle and pass the bytes and colours to
 * DrawTextLine or DrawTextCells. Measuring needs only the font, and CreateFontIndirect maps a
 * LOGFONT onto a FontDesc.
 */
#include "platform/paint/dc_text.h"

#include <cstring>
#include <string_view>

#include "platform/paint/dc_draw.h"
#include "platform/draw/text_out.h"

namespace platform {

const Font* SelectFont(HDC dc, const Font* font) {
  // A null dc changes nothing and returns null.
  if (!dc) return nullptr;
  const Font* previous = dc->TextState().font;
  dc->TextState().font = font;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  // A null dc returns CLR_INVALID and stores nothing.
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->TextState().textColor;
  dc->TextState().textColor = color;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->TextState().bkColor;
  dc->TextState().bkColor = color;
  return previous;
}

int SetBkMode(HDC dc, int mode) {
  // Only 1 (TRANSPARENT) and 2 (OPAQUE) are accepted; any other value, for example 0 or 3, returns
  // 0 and leaves the mode as it was.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = dc->TextState().bkMode;
  dc->TextState().bkMode = mode;
  return previous;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
  // A zero length with a null pointer passes and draws nothing; only a positive length needs text.
  if (!dc || !dc->TextState().font || length < 0 || (length > 0 && !text)) return 0;
  const Bitmap* bitmap = dc->GetBitmap();
  // Only 32-bit pixels can be viewed as the uint32_t rows the PixelBuffer below expects.
  if (!bitmap || bitmap->BitCount() != 32) return 0;
  // Rows step from Row(0) by the pitch, or by its negation for a bitmap that is not top-down, so
  // DrawTextLine walks the rows in either order.
  PixelBuffer target{reinterpret_cast<uint32_t*>(bitmap->Row(0)), bitmap->Width(), bitmap->Height(),
                     bitmap->TopDown() ? bitmap->Pitch() : -bitmap->Pitch()};
  const RECT output = dc->GetOutputRect();
  const DCTextState& state = dc->TextState();
  // The empty literal replaces a null pointer, which the checks above allow only with length 0.
  DrawTextLine(target, &output, *state.font, x, y, std::string_view(text ? text : "", static_cast<size_t>(length)),
               TextColors{state.textColor, state.bkColor, state.bkMode == OPAQUE});
  return 1;
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, int byteAdvance) {
  // count is unsigned and capped at INT32_MAX; any option bit besides the two flags fails before
  // anything is filled or drawn.
  if (!dc || !dc->TextState().font || (count > 0 && !text) || count > INT32_MAX || byteAdvance < 0 ||
      (options & ~(ETO_OPAQUE | ETO_CLIPPED)) != 0)
    return 0;
  const Bitmap* bitmap = dc->GetBitmap();
  if (!bitmap || bitmap->BitCount() != 32) return 0;
  const DCTextState& state = dc->TextState();
  // The fill comes before the clipping test below, so an opaque rect is painted even when the text
  // then has no room.
  if (rect && (options & ETO_OPAQUE)) {
    Brush background(state.bkColor);
    FillRect(dc, rect, &background);
  }
  RECT bounds = dc->GetOutputRect();
  // For example, an output rectangle (0,0,640,480) clipped by rect (600,10,700,30) leaves
  // (600,10,640,30).
  if (rect && (options & ETO_CLIPPED)) IntersectRect(&bounds, &bounds, rect);
  // An empty area after clipping counts as success with no text drawn.
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return 1;
  PixelBuffer target{reinterpret_cast<uint32_t*>(bitmap->Row(0)), bitmap->Width(), bitmap->Height(),
                     bitmap->TopDown() ? bitmap->Pitch() : -bitmap->Pitch()};
  const std::string_view bytes(text ? text : "", count);
  const TextColors colors{state.textColor, state.bkColor, state.bkMode == OPAQUE};
  // A positive byteAdvance puts each byte on a fixed grid of cells; 0 uses the glyphs' own
  // advances.
  if (byteAdvance > 0) {
    DrawTextCells(target, &bounds, *state.font, x, y, bytes, byteAdvance, colors);
  } else {
    DrawTextLine(target, &bounds, *state.font, x, y, bytes, colors);
  }
  return 1;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
  // Only the font is read, so this succeeds on a dc with no bitmap selected.
  if (!dc || !dc->TextState().font || length < 0 || (length > 0 && !text) || !size) return 0;
  *size = MeasureTextLine(*dc->TextState().font, std::string_view(text ? text : "", static_cast<size_t>(length)));
  return 1;
}

std::optional<Font> CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return std::nullopt;
  FontDesc desc;
  // Zero height or weight takes the defaults; a negative height is passed on unchanged.
  desc.height = logFont->lfHeight == 0 ? kDefaultFontHeight : logFont->lfHeight;
  desc.weight = logFont->lfWeight == 0 ? FW_NORMAL : logFont->lfWeight;
  desc.italic = logFont->lfItalic != 0;
  desc.underline = logFont->lfUnderline != 0;
  desc.strikeOut = logFont->lfStrikeOut != 0;
  desc.quality = logFont->lfQuality;
  // strnlen stops at LF_FACESIZE, so a face name that fills the array without a NUL is read only
  // within it.
  desc.faceName.assign(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE));
  return Font::Create(desc);
}

}  // namespace platform
