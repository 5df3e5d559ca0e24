/*
 * Loads the strip of command icons and draws its cells, either into a memory context or into a
 * menu picture. Load prefers a bitmap file beside the executable and falls back to the registered
 * resource; both paths take the transparent colour from the top-left pixel. CellOrigin locates a
 * cell, and Draw copies its pixels. GetMenuIcon draws through Draw into a scratch bitmap and reads
 * back which pixels were touched.
 */
#include "editor/shell/commands/icon_bitmap.h"

#include <string>

#include "editor/foundation/settings/share_data.h"
#include "editor/shell/commands/editor_icon_strip.h"
#include "platform/draw/bitmap_resource.h"
#include "platform/draw/dib.h"

namespace {

uint32_t PixelAt(const platform::Bitmap& b, int x, int y) {
  // Only the RGB bits are kept, so comparisons with m_transparent and the colour constants ignore
  // the top byte.
  return platform::ReadDibPixel(b.Row(y), x, b.BitCount(), b.Colors()) & 0xFFFFFF;
}

}  // namespace

CIconBitmap::CIconBitmap() = default;
CIconBitmap::~CIconBitmap() = default;

void CIconBitmap::TakeTransparentColor() { m_transparent = PixelAt(*m_pBitmap, 0, 0); }

bool CIconBitmap::LoadFromFile(const char* path) {
  if (!path) return false;
  auto bitmap = platform::LoadBitmapFile(path);
  if (!bitmap) return false;
  m_pBitmap = std::move(bitmap);
  TakeTransparentColor();
  return true;
}

bool CIconBitmap::Load(HINSTANCE) {
  // An existing strip is kept, so a later Load never replaces it.
  if (m_pBitmap) return true;
  const std::string folder = CShareData::ExecutableFolder();
  if (!folder.empty() && LoadFromFile((folder + "my_icons.bmp").c_str())) return true;
  RegisterEditorIconStrip();
  m_pBitmap = platform::SharedBitmapResource(kResourceId);
  if (!m_pBitmap) return false;
  TakeTransparentColor();
  return true;
}

bool CIconBitmap::CellOrigin(int icon, int& cx, int& cy) const {
  if (!m_pBitmap || icon < 0) return false;
  // Cell n sits at column n % 32 and row n / 32: icon 40 with 16-pixel cells starts at (128, 16).
  // False when the cell runs past the strip's edge.
  cx = (icon % kCellsPerRow) * m_cx;
  cy = (icon / kCellsPerRow) * m_cy;
  return cx + m_cx <= m_pBitmap->Width() && cy + m_cy <= m_pBitmap->Height();
}

bool CIconBitmap::Draw(int icon, platform::MemDC& dc, int x, int y, int mode) const {
  int cx, cy;
  if (!CellOrigin(icon, cx, cy)) return false;
  platform::Bitmap* target = dc.GetBitmap();
  if (!target) return false;
  const auto put = [&](int px, int py, uint32_t rgb) {
    if (!dc.InOutput(px, py)) return;
    platform::StoreDibPixel(target->Row(py), px, target->BitCount(), target->Colors(), rgb);
  };
  for (int j = 0; j < m_cy; ++j)
    for (int i = 0; i < m_cx; ++i) {
      const uint32_t p = PixelAt(*m_pBitmap, cx + i, cy + j);
      // The disabled look takes two passes. First a highlight goes one pixel down and right for
      // every pixel that is neither transparent nor white. Then the shadow goes at the true
      // position, drawn second so it covers the highlight where the two overlap.
      if (mode != kDisabled) {
        // Mask: the transparent colour keeps the destination; the rest is the icon's own pixel.
        if (p != m_transparent) put(x + i, y + j, p);
      } else if (p != m_transparent && p != 0xFFFFFF) {
        put(x + i + 1, y + j + 1, kHighlight);
      }
    }
  if (mode == kDisabled)
    for (int j = 0; j < m_cy; ++j)
      for (int i = 0; i < m_cx; ++i) {
        const uint32_t p = PixelAt(*m_pBitmap, cx + i, cy + j);
        if (p != m_transparent && p != 0xFFFFFF) put(x + i, y + j, kShadow);
      }
  return true;
}

bool CIconBitmap::GetMenuIcon(int icon, platform::MenuIcon& out, bool disabled) const {
  int cx, cy;
  if (!CellOrigin(icon, cx, cy)) return false;
  // Drawn into a cell of its own, whose untouched pixels stay transparent.
  auto cell = platform::CreateDIBSection32(m_cx + 1, m_cy + 1);
  if (!cell) return false;
  // Every pixel starts as this colour, and any pixel still holding it after Draw is marked
  // transparent.
  constexpr uint32_t kUnset = 0xFF00FF;
  for (int j = 0; j <= m_cy; ++j)
    for (int i = 0; i <= m_cx; ++i) reinterpret_cast<uint32_t*>(cell->Row(j))[i] = kUnset;
  platform::MemDC dc;
  dc.SelectBitmap(cell.get());
  Draw(icon, dc, 0, 0, disabled ? kDisabled : 0);
  // Only the top-left 16 x 16 pixels are copied out; the extra row and column are dropped.
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(cell->Row(j))[i] & 0xFFFFFF;
      out.pixels[j * 16 + i] = p;
      out.transparent[j * 16 + i] = p == kUnset;
    }
  return true;
}
