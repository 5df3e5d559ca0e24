/*
 * Owns a memory surface's pixel storage and the blits that pick a kernel for the caller. The
 * storage is either an aligned heap block, which is reused when a new size fits it, or a DIB
 * section selected into a memory device context. AllocPixels always releases the old pixels first
 * and sets the size and pitch only on success. CreateSurface also fills the new surface. Clear,
 * the colour key and the alpha queries read the pixels through GetRow, and the blend and blit
 * kernels themselves come from derived classes.
 */
#include "sdk/graphics/mem_plane_impl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/huge_block.h"
#include "sdk/graphics/mem_plane.h"

namespace {

// Rows start on 64-byte boundaries when the width allows; the block itself always does, which
// suits the widest vector loads.
constexpr size_t kBlockAlignment = 64;

// Sets n pixels to one colour. A colour of four equal bytes (black, white, clear) is a byte fill;
// any other is written once and then doubled by block copies, both of which the C library does
// with the widest stores the processor has.
void FillPixels(uint32_t* d, size_t n, uint32_t colour) {
  const uint8_t low = static_cast<uint8_t>(colour);
  // Only a colour whose four bytes are equal passes this test. For example, 0xFFFFFFFF has low
  // byte 0xFF and gives back 0xFFFFFFFF, while 0xFF000000 gives 0 and takes the copying path.
  if (colour == low * 0x01010101u) {
    std::memset(d, low, n * sizeof(uint32_t));
    return;
  }
  constexpr size_t kSeed = 16;
  size_t filled = std::min(n, kSeed);
  for (size_t i = 0; i < filled; ++i) d[i] = colour;
  while (filled < n) {
    // Each copy doubles the filled run, so source and destination never overlap. For n = 100 the
    // run goes 16, 32, 64, then 100, with 36 pixels in the last copy.
    const size_t more = std::min(filled, n - filled);
    std::memcpy(d + filled, d, more * sizeof(uint32_t));
    filled += more;
  }
}

}  // namespace

void CMemPlaneImpl::FreeBlock::operator()(uint32_t* p) const { std::free(p); }

CMemPlaneImpl::CMemPlaneImpl(const blit_rows::RowKernels& rows) : m_rowKernels(rows) {}

CMemPlaneImpl::~CMemPlaneImpl() = default;

int CMemPlaneImpl::CreateSurface(int width, int height) {
  const int r = AllocPixels(width, height);
  // 0xFFFFFFFF makes Clear use the surface's fill colour over the whole surface.
  if (r == 0) Clear(0xFFFFFFFF, nullptr);
  return r;
}

int CMemPlaneImpl::AllocPixels(int width, int height) {
  // The product is widened before the size check so that large sides cannot overflow int.
  const int64_t count = int64_t{width} * height;
  const bool valid = platform::ImageSizeAllowed(width, height);
  // A heap block that fits is kept: a surface made again at its own size (a canvas laid out anew,
  // a glyph image of a similar size) costs no allocation and touches no fresh memory. A block more
  // than twice as large as needed is given back instead.
  std::unique_ptr<uint32_t[], FreeBlock> kept;
  size_t keptPixels = 0;
  // The block is kept when it holds count to 2*count pixels. For a 1000-pixel block, a request for
  // 600 pixels keeps it and a request for 400 frees it. It must be moved out before Release, which
  // resets m_block.
  if (valid && !m_useDIBSection && static_cast<size_t>(count) <= m_blockPixels &&
      m_blockPixels / 2 <= static_cast<size_t>(count)) {
    kept = std::move(m_block);
    keptPixels = m_blockPixels;
  }
  Release();
  // Release has already dropped the old pixels, so a refused size leaves an empty surface.
  if (!valid) return 1;
  if (m_useDIBSection) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height stores the rows top-down, so row 0 of m_pixels is the top row, as GetRow
    // expects.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_bitmap = platform::CreateDIBSection(&info, DIB_RGB_COLORS);
    if (!m_bitmap) return 1;
    m_dc = std::make_unique<platform::MemDC>();
    m_dc->SelectBitmap(m_bitmap.get());
    m_pixels = reinterpret_cast<uint32_t*>(m_bitmap->Bits());
  } else if (kept) {
    m_block = std::move(kept);
    m_blockPixels = keptPixels;
    m_pixels = m_block.get();
  } else {
    const size_t bytes = static_cast<size_t>(count) * sizeof(uint32_t);
    // For example, a 3x3 surface needs 36 bytes, which round up to 64, so m_blockPixels becomes
    // 16.
    const size_t rounded = (bytes + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
    m_block.reset(static_cast<uint32_t*>(huge_block::AllocateAligned(rounded, kBlockAlignment)));
    if (!m_block) return 1;
    m_blockPixels = rounded / sizeof(uint32_t);
    m_pixels = m_block.get();
  }
  m_rect = RECT{0, 0, width, height};
  // The rows are packed, so the pitch is exactly one row of 32-bit pixels, matching GetRow.
  m_pitch = width * 4;
  return 0;
}

int CMemPlaneImpl::Resize(int width, int height) {
  // A call with the same size keeps the current pixels without clearing them.
  if (width == Width() && height == Height()) return 0;
  return CreateSurface(width, height);
}

void CMemPlaneImpl::SwapPixels(CMemPlaneImpl& other) {
  std::swap(m_block, other.m_block);
  std::swap(m_blockPixels, other.m_blockPixels);
  std::swap(m_bitmap, other.m_bitmap);
  // The device context moves together with the bitmap selected into it.
  std::swap(m_dc, other.m_dc);
  std::swap(m_pixels, other.m_pixels);
  std::swap(m_rect, other.m_rect);
  std::swap(m_pitch, other.m_pitch);
  std::swap(m_hasAlpha, other.m_hasAlpha);
  std::swap(m_loaded, other.m_loaded);
}

void CMemPlaneImpl::Release() {
  m_dc.reset();
  m_bitmap.reset();
  m_block.reset();
  m_blockPixels = 0;
  m_pixels = nullptr;
  m_rect = RECT{};
  m_pitch = 0;
  m_loaded = false;
  m_hasAlpha = false;
}

// Gives the intersection with the surface, which may be empty (left >= right or top >= bottom).
// Callers check for that.
RECT* CMemPlaneImpl::ClipRect(RECT* out, const RECT* rect) const {
  const RECT r = rect != nullptr ? *rect : m_rect;
  out->left = std::max(r.left, m_rect.left);
  out->top = std::max(r.top, m_rect.top);
  out->right = std::min(r.right, m_rect.right);
  out->bottom = std::min(r.bottom, m_rect.bottom);
  return out;
}

void CMemPlaneImpl::GetSize(int* width, int* height) const {
  // The surface rect always starts at (0, 0), so right and bottom are the sides.
  if (width != nullptr) *width = m_pixels != nullptr ? m_rect.right : 0;
  if (height != nullptr) *height = m_pixels != nullptr ? m_rect.bottom : 0;
}

uint32_t CMemPlaneImpl::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  return GetRow(y)[x];
}

int CMemPlaneImpl::Clear(uint32_t colour, const RECT* rect) {
  if (m_pixels == nullptr) return 1;
  if (colour == 0xFFFFFFFF) colour = m_fillColor;
  RECT r;
  ClipRect(&r, rect);
  if (r.left >= r.right || r.top >= r.bottom) return 0;
  const size_t width = static_cast<size_t>(r.right - r.left);
  // Full-width rows are contiguous because the pitch is exactly Width pixels.
  if (width == static_cast<size_t>(Width())) {
    // Whole rows lie one after the other: one run.
    FillPixels(GetRow(r.top), width * static_cast<size_t>(r.bottom - r.top), colour);
  } else {
    for (LONG y = r.top; y < r.bottom; ++y) FillPixels(GetRow(y) + r.left, width, colour);
  }
  return 0;
}

int CMemPlaneImpl::SetColorKey(int r, int g, int b) {
  // The key is packed as 0x00RRGGBB.
  m_colorKey = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
  return 0;
}

int CMemPlaneImpl::SetColorKeyPos(int x, int y) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 1;
  // The alpha byte is masked off so that only the colour becomes the key.
  m_colorKey = GetPixel(x, y) & 0xFFFFFF;
  return 0;
}

void CMemPlaneImpl::ClearAlpha() {
  const size_t n = static_cast<size_t>(Width()) * Height();
  // With no pixels, Width and Height are 0, so the loop does nothing.
  for (size_t i = 0; i < n; ++i) m_pixels[i] &= 0x00FFFFFF;
}

int CMemPlaneImpl::BlendBltNatural(CMemPlane* source, int x, int y, int ratio, const RECT* sourceRect,
                                   const int* destSize, RECT* clip) {
  if (source == nullptr) return 1;
  if (ratio <= 0) return 0;
  if (ratio >= 256) return BltNatural(source, x, y, sourceRect, destSize, clip);
  // The ratio is copied into each of the three colour bytes. Ratio 64 gives f = 0x404040 and a
  // destination factor of 0xBFBFBF.
  const uint32_t f = static_cast<uint32_t>(ratio) * 0x010101u;
  if (source->HasAlpha()) return BlendBltAlpha(source, x, y, 0xFFFFFF - f, f, sourceRect, destSize, clip);
  return BlendBlt(source, x, y, 0xFFFFFF - f, f, sourceRect, destSize, clip);
}

int CMemPlaneImpl::BltNatural(CMemPlane* source, int x, int y, const RECT* sourceRect, const int* destSize,
                              RECT* clip) {
  if (source == nullptr) return 1;
  if (source->HasAlpha()) return BltAlpha(source, x, y, sourceRect, destSize, clip);
  return Blt(source, x, y, sourceRect, destSize, clip);
}

int CMemPlaneImpl::NullBlt(CMemPlane*, int, int, const RECT*, const int*, RECT*) { return 0; }

// This class gives no piece blitter, so callers fall back to the blit calls.
std::unique_ptr<PieceBlitter> CMemPlaneImpl::MakePieceBlitter(PieceOp, CMemPlane*, uint32_t, uint32_t) {
  return nullptr;
}

int CMemPlaneImpl::GetPixelAlpha(int x, int y) const {
  // An out-of-range pixel reads as 0 and so has alpha 0.
  if (HasAlpha()) return static_cast<int>(GetPixel(x, y) >> 24);
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  // Without an alpha channel, a pixel equal to the colour key is transparent and any other pixel
  // is opaque.
  return GetPixel(x, y) == m_colorKey ? 0 : 255;
}
