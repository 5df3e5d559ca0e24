// The preedit drawn over a window's picture at its caret, as an input method's composition window
// shows it.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <optional>
#include <string>

#include "platform/window/ime_composition.h"
#include "platform/input/ime_query.h"
#include "platform/draw/text_out.h"
#include "platform/window/window_qt.h"

namespace platform {

// Draws nothing while the window is being destroyed, when it has no provider, when the composition
// is empty, or when the text measures to no area; otherwise it paints an opaque block at the caret
// rectangle's top left.
void PaintPreedit(Window& window, QPainter& painter) {
  ImeQueryProvider* provider = window.destroying() ? nullptr : window.imeProvider();
  if (!provider) return;
  const std::string text = ImeCompositionString(&window);
  if (text.empty()) return;
  // ImeFont may be null, so a default font is made for this paint only; if even that cannot be
  // made, nothing is drawn.
  std::optional<Font> fallback;
  const Font* font = provider->ImeFont();
  if (!font) {
    fallback = Font::Create(FontDesc{});
    if (!fallback) return;
    font = &*fallback;
  }
  const SIZE size = MeasureTextLine(*font, text);
  if (size.cx <= 0 || size.cy <= 0) return;
  const TextColors colors = provider->ImePreeditColors();
  QImage block(size.cx, size.cy, QImage::Format_RGB32);
  const PixelBuffer pixels{reinterpret_cast<uint32_t*>(block.bits()), size.cx, size.cy,
                           static_cast<int32_t>(block.bytesPerLine())};
  DrawTextLine(pixels, nullptr, *font, 0, 0, text, TextColors{colors.text, colors.background, true});
  const uint32_t ink = 0xFF000000u | ColorRefToPixel(colors.text);
  // Format_RGB32 wants the top byte of every pixel at 0xFF, so each drawn pixel is given it, and
  // the ink carries it too.
  for (int y = 0; y < size.cy; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(block.scanLine(y));
    for (int x = 0; x < size.cx; ++x) row[x] |= 0xFF000000u;
  }
  // Underlined, as text not yet written is; and the preedit's own cursor.
  std::fill_n(reinterpret_cast<uint32_t*>(block.scanLine(size.cy - 1)), size.cx, ink);
  // The composition cursor is clamped into the text, so -1 gives 0 and a value past the end gives
  // the text's length.
  const size_t cursor =
      static_cast<size_t>(std::clamp<int>(ImeCompositionCursor(&window), 0, static_cast<int>(text.size())));
  // At the text's end the measured width equals the block's, so the column is held to the last one
  // inside the row.
  const int cursorX = std::min<int>(MeasureTextLine(*font, std::string_view(text).substr(0, cursor)).cx, size.cx - 1);
  for (int y = 0; y < size.cy; ++y) reinterpret_cast<uint32_t*>(block.scanLine(y))[cursorX] = ink;
  const RECT caret = provider->ImeCaretRect();
  painter.drawImage(QPoint(caret.left, caret.top), block);
}

}  // namespace platform
