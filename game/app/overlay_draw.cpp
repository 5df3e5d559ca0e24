/*
 * Draws the information overlay and the message log as text through the back buffer's device
 * context, and packs the log's lines into one string of zero-ended lines that the log drawing
 * later unpacks.
 */
#include "game/app/overlay_draw.h"

#include <algorithm>
#include <cstring>

#include "sdk/graphics/mem_plane.h"
#include "sdk/graphics/text_font.h"

void DrawInfoOverlay(CMemPlane& backBuffer, std::string_view text) {
  HDC dc = backBuffer.GetImpl()->GetDC();
  // Without a device context, or with no text, nothing is drawn.
  if (!dc || text.empty()) return;
  CTextFont font;
  font.SetSize(11);
  font.SetBkColor(0);
  font.SetText(text);
  font.Draw(dc, 16, 16);
}

std::string MessageLogShown(const MessageLogRecord& log) {
  std::string shown;
  // The count is clamped to 0 through kMessageLogDrawnLines, so a negative or oversized count
  // cannot read past the lines.
  const int lines = std::clamp(log.count, 0, kMessageLogDrawnLines);
  for (int i = 0; i < lines; ++i) {
    const char* line = log.lines[i];
    // strnlen stops at the buffer size, so a line that fills its buffer with no zero byte is cut
    // there.
    shown.append(line, strnlen(line, kMessageLogLineBytes)).push_back('\0');
  }
  return shown;
}

void DrawMessageLogLines(CMemPlane& backBuffer, std::string_view lines) {
  HDC dc = backBuffer.GetImpl()->GetDC();
  if (!dc) return;
  CTextFont font;
  font.SetBkColor(0);
  for (int i = 0; !lines.empty() && i < kMessageLogDrawnLines; ++i) {
    // A final line without a zero byte runs to the end of the string.
    const size_t end = std::min(lines.find('\0'), lines.size());
    font.SetText(lines.substr(0, end));
    font.Draw(dc, 16, 17 + 12 * i);
    // min keeps the step from passing the end when the last line has no terminator.
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
}

void DrawMessageLog(CMemPlane& backBuffer, const MessageLogRecord& log) {
  DrawMessageLogLines(backBuffer, MessageLogShown(log));
}
