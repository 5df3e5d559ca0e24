/*
 * Emulates DirectDraw surfaces in memory: DirectDraw::CreateSurface builds a DIB section in its
 * pixel format and wraps it in a DirectDrawSurface, whose device context stays selected on that
 * bitmap. A surface tracks whether it is locked, whether its DC is handed out, whether it is lost
 * and its colour key. Lock, GetDC, Blt, BltFast and Flip refuse with DirectDraw error codes while
 * it is lost or busy. Blt scales by nearest neighbour or fills with a colour, BltFast copies
 * unscaled with an optional source colour key, and Flip swaps bitmaps between two matching
 * surfaces. Both blits require equal bit counts and copy pixels as raw bytes.
 */
#include "platform/desktop/direct_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/draw/image_limits.h"

namespace platform {

namespace {

// 16 bits carry three 5-bit masks, 24 and 32 bits three 8-bit masks; any count other than 8, 16 or
// 24 gives the 32-bit format.
DDPIXELFORMAT FormatFor(int bitCount) {
  DDPIXELFORMAT f;
  switch (bitCount) {
    case 8:
      f.dwRGBBitCount = 8;
      break;
    case 16:
      f = {16, 0x7C00, 0x03E0, 0x001F};
      break;
    case 24:
      f = {24, 0xFF0000, 0x00FF00, 0x0000FF};
      break;
    default:
      f = {32, 0xFF0000, 0x00FF00, 0x0000FF};
      break;
  }
  return f;
}

// A 3-3-2 palette, so that every colour has a near entry.
struct PaletteInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

// Right and bottom are exclusive and the rect must be non-empty: on a 640 by 480 surface
// {0,0,640,480} passes and {0,0,0,10} does not.
bool Inside(const RECT& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width && r.bottom <= height;
}

// v starts at zero, so for a pixel narrower than four bytes the rest of the word stays zero.
uint32_t ReadPixel(const uint8_t* row, int x, int bytes) {
  uint32_t v = 0;
  std::memcpy(&v, row + static_cast<size_t>(x) * bytes, bytes);
  return v;
}

void WritePixel(uint8_t* row, int x, int bytes, uint32_t v) {
  std::memcpy(row + static_cast<size_t>(x) * bytes, &v, bytes);
}

}  // namespace

DirectDrawSurface::DirectDrawSurface(std::unique_ptr<Bitmap> bitmap, const DDPIXELFORMAT& format, DWORD caps)
    : m_bitmap(std::move(bitmap)), m_format(format), m_caps(caps) {
  // The DC draws on the surface's bitmap from creation on; Flip reselects it whenever the bitmaps
  // are swapped.
  m_dc.SelectBitmap(m_bitmap.get());
}

// Deselects the bitmap so the DC is not left on it while the surface goes.
DirectDrawSurface::~DirectDrawSurface() { m_dc.SelectBitmap(nullptr); }

HRESULT DirectDrawSurface::Lock(const RECT* rect, DDSURFACEDESC* desc, DWORD) {
  // Only whole-surface locks are served; the flags are not looked at.
  if (rect != nullptr || desc == nullptr) return DDERR_INVALIDPARAMS;
  if (m_lost) return DDERR_SURFACELOST;
  // Each pending m_stillDrawing count makes one Lock fail before the surface can be locked.
  if (m_stillDrawing > 0) {
    --m_stillDrawing;
    return DDERR_WASSTILLDRAWING;
  }
  if (Busy()) return DDERR_SURFACEBUSY;
  m_locked = true;
  desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc->dwWidth = static_cast<DWORD>(m_bitmap->Width());
  desc->dwHeight = static_cast<DWORD>(m_bitmap->Height());
  desc->lPitch = m_bitmap->Pitch();
  desc->lpSurface = m_bitmap->Bits();
  desc->dwCaps = m_caps;
  desc->ddpfPixelFormat = m_format;
  return DD_OK;
}

HRESULT DirectDrawSurface::Unlock(void*) {
  if (!m_locked) return DDERR_NOTLOCKED;
  m_locked = false;
  return DD_OK;
}

HRESULT DirectDrawSurface::GetDC(HDC* dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (m_lost) return DDERR_SURFACELOST;
  if (m_dcOut) return DDERR_DCALREADYCREATED;
  if (m_locked) return DDERR_SURFACEBUSY;
  m_dcOut = true;
  *dc = &m_dc;
  return DD_OK;
}

HRESULT DirectDrawSurface::ReleaseDC(HDC dc) {
  // Only the DC this surface handed out is taken back, and only while it is out.
  if (!m_dcOut || dc != &m_dc) return DDERR_NODC;
  m_dcOut = false;
  return DD_OK;
}

HRESULT DirectDrawSurface::SetColorKey(DWORD flags, const DDCOLORKEY* key) {
  if (flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
  // A null key clears the colour key, after which GetColorKey answers DDERR_NOCOLORKEY.
  m_hasKey = key != nullptr;
  if (key) m_key = *key;
  return DD_OK;
}

HRESULT DirectDrawSurface::GetColorKey(DWORD flags, DDCOLORKEY* key) const {
  if (flags != DDCKEY_SRCBLT || key == nullptr) return DDERR_INVALIDPARAMS;
  if (!m_hasKey) return DDERR_NOCOLORKEY;
  *key = m_key;
  return DD_OK;
}

HRESULT DirectDrawSurface::Blt(const RECT* dest, DirectDrawSurface* source, const RECT* sourceRect, DWORD flags,
                               const DDBLTFX* fx) {
  if (m_lost) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  const RECT all{0, 0, Width(), Height()};
  const RECT d = dest ? *dest : all;
  if (!Inside(d, Width(), Height())) return DDERR_INVALIDRECT;
  // 8, 16, 24 and 32 bits give 1, 2, 3 and 4 bytes per pixel.
  const int bytes = static_cast<int>(m_format.dwRGBBitCount / 8);
  // A colour fill writes fx->dwFillColor into each pixel of the destination rect and ignores any
  // source.
  if (flags & DDBLT_COLORFILL) {
    if (fx == nullptr) return DDERR_INVALIDPARAMS;
    for (int y = d.top; y < d.bottom; ++y)
      for (int x = d.left; x < d.right; ++x) WritePixel(m_bitmap->Row(y), x, bytes, fx->dwFillColor);
    return DD_OK;
  }
  if (source == nullptr) return DDERR_INVALIDPARAMS;
  if (source->m_lost) return DDERR_SURFACELOST;
  if (source != this && source->Busy()) return DDERR_SURFACEBUSY;
  if (source->m_format.dwRGBBitCount != m_format.dwRGBBitCount) return DDERR_INVALIDPARAMS;
  const RECT s = sourceRect ? *sourceRect : RECT{0, 0, source->Width(), source->Height()};
  if (!Inside(s, source->Width(), source->Height())) return DDERR_INVALIDRECT;
  // Each destination pixel takes the source pixel at the proportional place, truncated: a 4-wide
  // destination from a 2-wide source reads columns 0, 0, 1, 1. The 64-bit products keep x*sw from
  // overflowing.
  const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
  const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
  for (int64_t y = 0; y < dh; ++y) {
    const uint8_t* srow = source->m_bitmap->Row(static_cast<int>(s.top + y * sh / dh));
    uint8_t* drow = m_bitmap->Row(static_cast<int>(d.top + y));
    for (int64_t x = 0; x < dw; ++x)
      WritePixel(drow, static_cast<int>(d.left + x), bytes,
                 ReadPixel(srow, static_cast<int>(s.left + x * sw / dw), bytes));
  }
  return DD_OK;
}

HRESULT DirectDrawSurface::BltFast(int x, int y, DirectDrawSurface* source, const RECT* sourceRect, DWORD flags) {
  if (source == nullptr) return DDERR_INVALIDPARAMS;
  if (m_lost || source->m_lost) return DDERR_SURFACELOST;
  if (Busy() || (source != this && source->Busy())) return DDERR_SURFACEBUSY;
  if (source->m_format.dwRGBBitCount != m_format.dwRGBBitCount) return DDERR_INVALIDPARAMS;
  const RECT s = sourceRect ? *sourceRect : RECT{0, 0, source->Width(), source->Height()};
  if (!Inside(s, source->Width(), source->Height())) return DDERR_INVALIDRECT;
  const int64_t w = s.right - s.left, h = s.bottom - s.top;
  // The unscaled copy must fit wholly inside this surface, since it is not clipped.
  if (x < 0 || y < 0 || x + w > Width() || y + h > Height()) return DDERR_INVALIDRECT;
  const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0 && source->m_hasKey;
  const int bytes = static_cast<int>(m_format.dwRGBBitCount / 8);
  // Only colour bits take part in the key compare. On a 32-bit surface a key of 0xFF00FF00 becomes
  // 0x00FF00 and also matches the pixel 0x1200FF00. With the 16-bit format from FormatFor the mask
  // is 0x7FFF, so the top bit is ignored.
  const uint32_t colourBits =
      bytes == 1 ? 0xFFu : (bytes == 3 ? 0xFFFFFFu : (m_format.dwRBitMask | m_format.dwGBitMask | m_format.dwBBitMask));
  const uint32_t key = source->m_key.dwColorSpaceLowValue & colourBits;
  // Rows are staged so that a copy within one surface reads what was there before.
  std::vector<uint8_t> rows(static_cast<size_t>(w * bytes * h));
  for (int64_t r = 0; r < h; ++r)
    std::memcpy(&rows[static_cast<size_t>(r * w * bytes)],
                source->m_bitmap->Row(static_cast<int>(s.top + r)) + static_cast<size_t>(s.left) * bytes,
                static_cast<size_t>(w * bytes));
  for (int64_t r = 0; r < h; ++r) {
    const uint8_t* srow = &rows[static_cast<size_t>(r * w * bytes)];
    uint8_t* drow = m_bitmap->Row(static_cast<int>(y + r));
    for (int64_t c = 0; c < w; ++c) {
      const uint32_t v = ReadPixel(srow, static_cast<int>(c), bytes);
      // Keyed pixels leave the destination as it was.
      if (keyed && (v & colourBits) == key) continue;
      WritePixel(drow, static_cast<int>(x + c), bytes, v);
    }
  }
  return DD_OK;
}

HRESULT DirectDrawSurface::Flip(DirectDrawSurface* other) {
  if (other == nullptr || other == this) return DDERR_INVALIDPARAMS;
  if (m_lost || other->m_lost) return DDERR_SURFACELOST;
  if (Busy() || other->Busy()) return DDERR_SURFACEBUSY;
  if (other->Width() != Width() || other->Height() != Height() ||
      other->m_format.dwRGBBitCount != m_format.dwRGBBitCount)
    return DDERR_INVALIDPARAMS;
  // Swapping the bitmaps exchanges the contents without copying; each DC is then reselected onto
  // the bitmap its surface now holds.
  std::swap(m_bitmap, other->m_bitmap);
  m_dc.SelectBitmap(m_bitmap.get());
  other->m_dc.SelectBitmap(other->m_bitmap.get());
  return DD_OK;
}

HRESULT DirectDrawSurface::IsLost() const { return m_lost ? DDERR_SURFACELOST : DD_OK; }

HRESULT DirectDrawSurface::Restore() {
  if (m_lost) {
    // Restoring a lost surface clears its pixels to zero; a surface that is not lost keeps them.
    std::memset(m_bitmap->Bits(), 0, static_cast<size_t>(m_bitmap->Pitch()) * m_bitmap->Height());
    m_lost = false;
  }
  return DD_OK;
}

HRESULT DirectDrawSurface::GetPixelFormat(DDPIXELFORMAT* format) const {
  if (format == nullptr) return DDERR_INVALIDPARAMS;
  *format = m_format;
  return DD_OK;
}

DirectDraw::DirectDraw(int bitCount) : m_format(FormatFor(bitCount)) {}

HRESULT DirectDraw::CreateSurface(const DDSURFACEDESC& desc, std::unique_ptr<DirectDrawSurface>& out) {
  // out is emptied first, so every failure leaves it null.
  out.reset();
  const DWORD need = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  if ((desc.dwFlags & need) != need) return DDERR_INVALIDPARAMS;
  if (!ImageSizeAllowed(desc.dwWidth, desc.dwHeight)) return DDERR_INVALIDPARAMS;
  // m_refuse, when set, can turn any request into an out-of-memory failure.
  if (m_refuse && m_refuse(desc)) return DDERR_OUTOFMEMORY;
  PaletteInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = static_cast<int32_t>(desc.dwWidth);
  // A negative height asks for a top-down DIB, so row 0 is the top line of the image.
  info.header.biHeight = -static_cast<int32_t>(desc.dwHeight);
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<uint16_t>(m_format.dwRGBBitCount);
  if (m_format.dwRGBBitCount == 8) {
    info.header.biClrUsed = 256;
    for (int i = 0; i < 256; ++i) {
      // The index gives 3 bits of red, 3 of green and 2 of blue. For i = 200 (11001000) red is
      // 6*255/7 = 218, green is 2*255/7 = 72 and blue is 0.
      info.colors[i].rgbRed = static_cast<uint8_t>(((i >> 5) & 7) * 255 / 7);
      info.colors[i].rgbGreen = static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7);
      info.colors[i].rgbBlue = static_cast<uint8_t>((i & 3) * 255 / 3);
    }
  }
  std::unique_ptr<Bitmap> bitmap = CreateDIBSection(reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
  if (!bitmap) return DDERR_OUTOFMEMORY;
  // The surface takes the caps from the description as given; its width and height come from the
  // bitmap.
  out.reset(new DirectDrawSurface(std::move(bitmap), m_format, desc.dwCaps));
  return DD_OK;
}

}  // namespace platform
