/*
 * Provides a small set of GDI calls over in-memory DIBs: it creates DIB sections, reads and writes
 * single pixels, copies rectangles between memory DCs and stores a caller's DIB rows onto one.
 * Every drawing call clips against the DC's output rectangle, which is the bitmap's bounds cut by
 * an optional clip rectangle. BitBlt and SetDIBitsToDevice also clip against the source's bounds
 * through ClipPlacement, which moves the source origin along with the destination. Pixels move
 * between depths as 32-bit values: a source row is expanded, then stored back at the destination's
 * depth. The exception is BitBlt between two bitmaps of one depth of 16 bits or more, which copies
 * raw bytes.
 */
#include "platform/draw/mem_dc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/huge_block.h"

namespace platform {

namespace {

// COLORREF holds red in its low byte, the reverse of ARGB: 0x00112233 becomes RGB(0x11, 0x22,
// 0x33), stored as 0x00332211.
COLORREF ArgbToColorref(uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }
uint32_t ColorrefToRgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

uint32_t ReadPixel(const Bitmap& bitmap, int x, int y) {
  return ReadDibPixel(bitmap.Row(y), x, bitmap.BitCount(), bitmap.Colors());
}

// A block of pixels to be stored at (x, y) of a bitmap, source rows already expanded.
struct Placement {
  int destX, destY, width, height;
  int srcX, srcY;
};

// Clips a w x h block at (x, y) against the output rectangle and the source's own w x h bounds
// given by srcW/srcH, moving the source origin along with the destination.
bool ClipPlacement(const RECT& out, int x, int y, int w, int h, int sx, int sy, int srcW, int srcH, Placement& p) {
  if (w <= 0 || h <= 0) return false;
  // Edges are 64-bit so that x + w cannot overflow int.
  int64_t l = x, t = y, r = int64_t{x} + w, b = int64_t{y} + h;
  int64_t sl = sx, st = sy;
  // Parts of the source outside its bounds are not drawn.
  if (sl < 0) {
    l -= sl;
    sl = 0;
  }
  if (st < 0) {
    t -= st;
    st = 0;
  }
  // Right and bottom are cut to what the source holds past its origin: srcW 100 from sl 90 leaves
  // at most 10 pixels.
  r = std::min<int64_t>(r, l + (srcW - sl));
  b = std::min<int64_t>(b, t + (srcH - st));
  // Destination parts left of or above the output are dropped, and the source origin moves with
  // them.
  if (l < out.left) {
    sl += out.left - l;
    l = out.left;
  }
  if (t < out.top) {
    st += out.top - t;
    t = out.top;
  }
  r = std::min<int64_t>(r, out.right);
  b = std::min<int64_t>(b, out.bottom);
  if (r <= l || b <= t) return false;
  p = Placement{static_cast<int>(l),     static_cast<int>(t),  static_cast<int>(r - l),
                static_cast<int>(b - t), static_cast<int>(sl), static_cast<int>(st)};
  return true;
}

// Unless keepAlpha is set, the top byte is cleared before each pixel is stored.
void StoreRow(const Bitmap& dest, int x, int y, std::span<const uint32_t> argb, bool keepAlpha) {
  uint8_t* row = dest.Row(y);
  const int bpp = dest.BitCount();
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint32_t v = keepAlpha ? argb[i] : (argb[i] & 0x00FFFFFFu);
    StoreDibPixel(row, x + static_cast<int>(i), bpp, dest.Colors(), v);
  }
}

}  // namespace

void Bitmap::FreeBits::operator()(uint8_t* bits) const { std::free(bits); }

// CreateDIBSection with the use of its pixels.
std::unique_ptr<Bitmap> MakeDIBSection(const BITMAPINFO* info, UINT usage, DibUse use);

std::unique_ptr<Bitmap> CreateDIBSection32(int width, int height, DibUse use) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down. INT32_MIN cannot be negated, so it becomes 0,
  // which MakeDIBSection rejects.
  info.bmiHeader.biHeight = height == INT32_MIN ? 0 : -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return MakeDIBSection(&info, DIB_RGB_COLORS, use);
}

std::unique_ptr<Bitmap> CreateDIBSection(const BITMAPINFO* info, UINT usage) {
  return MakeDIBSection(info, usage, DibUse::kAny);
}

std::unique_ptr<Bitmap> MakeDIBSection(const BITMAPINFO* info, UINT usage, DibUse use) {
  // Accepts only DIB_RGB_COLORS, uncompressed BI_RGB and the depths IsDibDepth accepts; anything
  // else gives null.
  if (!info || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || !IsDibDepth(h.biBitCount)) return nullptr;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
  const uint32_t pitch = DibStride(h.biWidth, h.biBitCount);
  const uint64_t height = static_cast<uint64_t>(DibRows(h.biHeight));
  // pitch is 32-bit and height 64-bit, so the byte count is computed in 64 bits and checked before
  // anything is allocated.
  if (pitch == 0 || pitch * height > kMaxDibSectionBytes) return nullptr;

  std::unique_ptr<Bitmap> bitmap(new Bitmap);
  bitmap->m_width = h.biWidth;
  bitmap->m_height = static_cast<int>(height);
  bitmap->m_bitCount = h.biBitCount;
  bitmap->m_pitch = pitch;
  bitmap->m_topDown = h.biHeight < 0;
  const size_t bytes = static_cast<size_t>(pitch * height);
  if (huge_block::FillsHugePages(bytes) || (use == DibUse::kDrawnWhole && bytes >= huge_block::kSmallestHugeBlock)) {
    // A frame-sized bitmap, or one made to be drawn whole, is drawn over whole soon: in huge pages,
    // zeroing it costs one fault.
    bitmap->m_bits.reset(static_cast<uint8_t*>(huge_block::AllocateInHugePages(bytes)));
    // calloc zeroes the other branch; huge-page memory is zeroed here.
    if (bitmap->m_bits) std::memset(bitmap->m_bits.get(), 0, bytes);
  } else {
    bitmap->m_bits.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
  }
  // On an allocation failure the Bitmap is freed with its unique_ptr and null is returned.
  if (!bitmap->m_bits) return nullptr;
  if (h.biBitCount <= 8) {
    // The table always has room for every index the depth can hold; entries not given are black.
    const size_t room = size_t{1} << h.biBitCount;
    // The colours the header gives, capped at the table's size: a 4-bit DIB that names 20 colours
    // copies 16.
    const size_t given = std::min<size_t>(DibColorCount(h), room);
    bitmap->m_colors = std::make_unique<RGBQUAD[]>(room);
    std::memcpy(bitmap->m_colors.get(), DibColors(info), given * sizeof(RGBQUAD));
    bitmap->m_colorCount = room;
  }
  return bitmap;
}

void MemDC::SetClipRect(const RECT* rect) {
  // A null rect removes the clip; the old rectangle stays stored but is ignored.
  m_hasClip = rect != nullptr;
  if (rect) m_clip = *rect;
}

bool MemDC::GetClipRect(RECT* rect) const {
  if (m_hasClip && rect) *rect = m_clip;
  // rect is filled only when a clip is set.
  return m_hasClip;
}

RECT MemDC::GetOutputRect() const {
  // Without a bitmap the rectangle is empty, so InOutput is false everywhere.
  if (!m_bitmap) return RECT{};
  const RECT all{0, 0, m_bitmap->Width(), m_bitmap->Height()};
  if (!m_hasClip) return all;
  RECT r;
  IntersectRect(&r, &all, &m_clip);
  return r;
}

bool MemDC::InOutput(int x, int y) const {
  const RECT r = GetOutputRect();
  // Right and bottom edges are exclusive.
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  // No DC, or a point outside the output, gives CLR_INVALID.
  if (!dc || !dc->InOutput(x, y)) return CLR_INVALID;
  return ArgbToColorref(ReadPixel(*dc->GetBitmap(), x, y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  if (!dc || !dc->InOutput(x, y)) return CLR_INVALID;
  const Bitmap& b = *dc->GetBitmap();
  StoreDibPixel(b.Row(y), x, b.BitCount(), b.Colors(), ColorrefToRgb(color));
  // Returns the requested colour with its top byte cleared.
  return color & 0x00FFFFFF;
}

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  // Only SRCCOPY is done; other raster operations, or a DC without a bitmap, give 0.
  if (!dest || !src || rop != SRCCOPY || !dest->GetBitmap() || !src->GetBitmap()) return 0;
  const Bitmap& from = *src->GetBitmap();
  const Bitmap& to = *dest->GetBitmap();
  Placement p;
  // A copy with nothing visible still reports success.
  if (!ClipPlacement(dest->GetOutputRect(), x, y, w, h, sx, sy, from.Width(), from.Height(), p)) return 1;

  // Rows go through a buffer, so a copy within one bitmap reads each row before it is overwritten
  // in the order chosen below.
  const bool downward = &from == &to && p.srcY < p.destY;
  std::vector<uint32_t> line(static_cast<size_t>(from.Width()));
  // Depths below 16 bits pack several pixels into a byte, so they go through expansion and storing
  // rather than a byte copy.
  const bool sameFormat = from.BitCount() == to.BitCount() && from.BitCount() >= 16;
  const size_t bytesPerPixel = static_cast<size_t>(from.BitCount()) / 8;
  std::vector<uint8_t> raw(sameFormat ? static_cast<size_t>(p.width) * bytesPerPixel : 0);
  for (int i = 0; i < p.height; ++i) {
    const int row = downward ? p.height - 1 - i : i;
    if (sameFormat) {
      // Copying through raw finishes the read before the write, even when the source and
      // destination overlap within one row.
      std::memcpy(raw.data(), from.Row(p.srcY + row) + p.srcX * bytesPerPixel, raw.size());
      std::memcpy(to.Row(p.destY + row) + p.destX * bytesPerPixel, raw.data(), raw.size());
      continue;
    }
    ExpandDibRow(from.Row(p.srcY + row), from.BitCount(), from.Colors(), line);
    // Alpha is kept only from a 32-bit source.
    StoreRow(to, p.destX, p.destY + row, std::span<const uint32_t>(line).subspan(p.srcX, p.width),
             from.BitCount() == 32);
  }
  return 1;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!dc || !dc->GetBitmap() || !bits || !info || usage != DIB_RGB_COLORS) return 0;
  const BITMAPINFOHEADER& hdr = info->bmiHeader;
  if (hdr.biCompression != BI_RGB || !IsDibDepth(hdr.biBitCount) || hdr.biWidth <= 0 || hdr.biHeight == 0 ||
      hdr.biHeight == INT32_MIN)
    return 0;
  const int height = hdr.biHeight < 0 ? -hdr.biHeight : hdr.biHeight;
  // Only a call that gives every row from scan 0 is done; a partial band gives 0.
  if (startScan != 0 || lines < static_cast<UINT>(height)) return 0;
  const uint32_t stride = DibStride(hdr.biWidth, hdr.biBitCount);
  if (stride == 0 || w > INT32_MAX || h > INT32_MAX) return 0;

  // Example: in a bottom-up DIB of 100 rows, ySrc 10 with h 20 starts 100 - 10 - 20 = 70 rows from
  // the top.
  const bool topDown = hdr.biHeight < 0;
  // Bottom-up DIBs measure the source origin from their lower-left corner.
  const int64_t top = topDown ? ySrc : int64_t{height} - ySrc - static_cast<int64_t>(h);
  // A ySrc or h far outside the picture can push top past the range of int; such a call fails.
  if (top < INT32_MIN || top > INT32_MAX) return 0;
  Placement p;
  // A call clipped to nothing still reports all its lines.
  if (!ClipPlacement(dc->GetOutputRect(), x, y, static_cast<int>(w), static_cast<int>(h), xSrc, static_cast<int>(top),
                     hdr.biWidth, height, p))
    return static_cast<int>(lines);

  // At most 256 palette entries are read from info.
  const uint32_t tableSize = std::min<uint32_t>(DibColorCount(hdr), 256);
  const std::span<const RGBQUAD> colors(DibColors(info), tableSize);
  const uint8_t* base = static_cast<const uint8_t*>(bits);
  std::vector<uint32_t> line(static_cast<size_t>(hdr.biWidth));
  for (int i = 0; i < p.height; ++i) {
    const int pictureRow = p.srcY + i;
    // Bottom-up data stores picture row 0 last: in a DIB of 100 rows, picture row 70 is stored row
    // 29.
    const int stored = topDown ? pictureRow : height - 1 - pictureRow;
    ExpandDibRow(base + static_cast<size_t>(stored) * stride, hdr.biBitCount, colors, line);
    StoreRow(*dc->GetBitmap(), p.destX, p.destY + i, std::span<const uint32_t>(line).subspan(p.srcX, p.width),
             hdr.biBitCount == 32);
  }
  // Returns the line count given, not the number of rows drawn.
  return static_cast<int>(lines);
}

}  // namespace platform
