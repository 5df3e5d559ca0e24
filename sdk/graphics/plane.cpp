/*
 * Keeps one off-screen surface per plane, with what is needed to rebuild it: the file name or
 * names it came from, the colour key as a position or a colour, and the fill colour. Loading
 * decodes a picture into a fresh surface, clears the non-colour bits and then applies the key
 * again; Create makes a blank surface instead. Each constructed plane enters itself in a
 * process-wide set, and RestoreAll walks that set to reload lost surfaces by their recorded names.
 * A device context taken with BeginPaint must be handed back with EndPaint before another can be
 * taken.
 */
#include "sdk/graphics/plane.h"

#include "platform/text/sjis_literal.h"
#include "sdk/framework/app_manager.h"
#include "sdk/framework/error_log.h"
#include "sdk/framework/file_buffer.h"
#include "sdk/graphics/display_bpp.h"
#include "sdk/graphics/picture_loader.h"
#include "sdk/graphics/plane_lock.h"

using namespace platform;

namespace {

// Built on the first call, so a plane constructed during static initialisation still finds the
// set; the entries are raw pointers, and the destructor removes each one.
std::set<CPlane*>& PlaneSet() {
  static std::set<CPlane*> planes;
  return planes;
}

}  // namespace

CPlane::CPlane() {
  ResetColorKey();
  PlaneSet().insert(this);
}

CPlane::~CPlane() {
  PlaneSet().erase(this);
  // Drops the surface, handing back any device context still held, and clears the recorded names,
  // size and load state.
  CPlane::Release();
}

const std::set<CPlane*>& CPlane::Planes() { return PlaneSet(); }

int CPlane::BlendBltAlpha(CDrawTarget*, int, int, uint32_t, uint32_t, const RECT*, const int*, RECT*) {
  return kNotSupported;
}

int CPlane::BltAlpha(CDrawTarget*, int, int, const RECT*, const int*, RECT*) { return kNotSupported; }

int CPlane::BlendBltAlphaSimple(CDrawTarget*, int, int, int) { return kNotSupported; }

void CPlane::GetSize(int* width, int* height) const {
  if (width != nullptr) *width = m_width;
  if (height != nullptr) *height = m_height;
}

// The names and the restore-first flag are recorded for Restore and RestoreAll; the percentage
// argument is not used.
int CPlane::Load(std::string_view fileName, int restoreFirst, double) {
  ResetColorKey();
  m_twoNames = false;
  m_fileName = fileName;
  m_restoreFirst = restoreFirst != 0;
  return LoadBitmap(fileName, restoreFirst);
}

// The file is chosen by the current display depth: name8 at 8 bits, nameOther at any other depth.
// Both names are kept so that Restore can choose again by the depth in force then, for example
// after a switch from 8 to 16 bits.
int CPlane::LoadByDepth(std::string_view name8, std::string_view nameOther, int restoreFirst) {
  ResetColorKey();
  m_twoNames = true;
  m_fileName = name8;
  m_secondFileName = nameOther;
  m_restoreFirst = restoreFirst != 0;
  return LoadBitmap(GetDisplayBpp() == 8 ? name8 : nameOther, restoreFirst);
}

// The colour key and the fill colour are left as they were; with no surface left, a later Restore
// returns 0 at once.
void CPlane::Release() {
  ReleaseSurface();
  m_fileName.clear();
  m_secondFileName.clear();
  m_width = 0;
  m_height = 0;
  m_loaded = false;
  m_createdBlank = false;
}

void CPlane::ReleaseSurface() {
  // A device context still held from BeginPaint is handed back before the surface goes.
  if (m_surface && m_paintDC) {
    m_surface->ReleaseDC(m_paintDC);
    m_paintDC = nullptr;
  }
  m_surface.reset();
}

int CPlane::SetColorKey(int r, int g, int b) {
  // Packs the components with red in the low byte: r=255, g=0, b=128 gives 0x008000FF.
  return SetColorKeyColorRef(static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16);
}

int CPlane::SetColorKeyColorRef(COLORREF colour) {
  if (!m_surface) return kNoSurface;
  // The colour is turned into this surface's pixel value and used as both the low and the high
  // bound, so only that one value is transparent. The COLORREF is kept so that ApplyColorKey can
  // convert it again for a later surface.
  const uint32_t value = DDColorMatch(m_surface.get(), colour);
  m_keyByPosition = false;
  m_keyColour = colour;
  const DDCOLORKEY key{value, value};
  return m_surface->SetColorKey(DDCKEY_SRCBLT, &key);
}

int CPlane::SetColorKeyPos(int x, int y) {
  if (!m_surface) return kNoSurface;
  // The key is the pixel read now, but only the position is kept, so after a reload ApplyColorKey
  // takes the key from the same place in the new picture. Outside the surface the read gives
  // kNoPixel.
  const uint32_t value = DDGetPixel(m_surface.get(), x, y);
  m_keyByPosition = true;
  m_keyX = x;
  m_keyY = y;
  const DDCOLORKEY key{value, value};
  return m_surface->SetColorKey(DDCKEY_SRCBLT, &key);
}

int CPlane::ApplyColorKey() {
  if (m_keyByPosition) {
    if (SetColorKeyPos(m_keyX, m_keyY) != 0) ErrorLog::Out("CPlane::位置指定型透過キーの設定に失敗"_sj);
  } else if (SetColorKeyColorRef(m_keyColour) != 0) {
    ErrorLog::Out("CPlane::色指定型透過キーの設定に失敗"_sj);
  }
  return 0;
}

void CPlane::ClearMSB() {
  if (!m_surface || GetDisplayBpp() != 32) return;
  DDSURFACEDESC desc;
  if (LockWholeSurface(m_surface.get(), &desc) != DD_OK) {
    ErrorLog::Out("CPlane::ClearMSBでSurfaceのLockに失敗"_sj);
    return;
  }
  if (desc.ddpfPixelFormat.dwRGBBitCount == 32) {
    const uint32_t mask = ColourBits(desc.ddpfPixelFormat);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch);
      // With masks 0x00FF0000, 0x0000FF00 and 0x000000FF, a pixel 0xFF123456 becomes 0x00123456.
      for (DWORD x = 0; x < desc.dwWidth; ++x) row[x] &= mask;
    }
  }
  m_surface->Unlock(nullptr);
}

void CPlane::ResetColorKey() {
  m_keyByPosition = true;
  m_keyX = 0;
  m_keyY = 0;
}

int CPlane::Create(int width, int height, int flag) {
  ResetColorKey();
  m_loaded = false;
  m_createdBlank = false;
  // A nonzero flag is refused only after the key and the load state are reset, and any existing
  // surface stays in place.
  if (flag != 0) return kNotSupported;
  const int r = CreateSurface(width, height);
  if (r == 0) {
    // The key defaults to position (0, 0), so it is read from the pixel that CreateSurface has
    // just filled with the previous fill value. SetFillColor(0) then only records black for later
    // fills and restores.
    ApplyColorKey();
    m_createdBlank = true;
    SetFillColor(0);
  }
  return r;
}

int CPlane::CreateSurface(int width, int height) {
  ReleaseSurface();
  DDSURFACEDESC desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwCaps = DDSCAPS_OFFSCREENPLAIN | (m_systemMemory ? DDSCAPS_SYSTEMMEMORY : 0);
  // The size is recorded before any check, so GetSize reports the requested size even when no
  // surface is made.
  m_width = width;
  m_height = height;
  platform::DirectDraw* directDraw = CAppManager::GetDirectDraw();
  if (directDraw == nullptr) return kNoDirectDraw;
  // Negative sizes become huge ones, which the surface object refuses.
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  if (directDraw->CreateSurface(desc, m_surface) != DD_OK) {
    ErrorLog::Out("CPlane::CreateSurfaceのCreateSurfaceに失敗"_sj);
    return 2;
  }
  // The whole new surface gets the current fill value, which is 0 for a plane never given a fill
  // colour.
  FillRect(nullptr);
  return 0;
}

// The second argument is not used. On a failure after CreateSurface the new surface stays, but
// m_loaded remains false, so Restore will not reload it.
int CPlane::LoadBitmap(std::string_view fileName, int) {
  m_loaded = false;
  CFileBuffer file;
  if (file.Read(std::string(fileName)) != 0) return 1;
  const std::unique_ptr<CPictureLoader> loader = PictureLoaderFactory.Create();
  if (loader->Load(&file) != 0) return 2;
  int w = 0, h = 0;
  if (loader->GetSize(&w, &h) != 0) return 3;
  if (CreateSurface(w, h) != 0) return 4;
  HDC dc = BeginPaint();
  if (dc == nullptr) return 5;
  const int drawn = loader->Draw(dc);
  // EndPaint runs before the draw result is checked, so the device context goes back whether or
  // not drawing succeeded.
  EndPaint();
  if (drawn != 0) return 6;
  if (loader->Release() != 0) return 7;
  // The non-colour bits are cleared before the key is applied, so a key taken by position comes
  // from the finished picture.
  ClearMSB();
  ApplyColorKey();
  m_loaded = true;
  return 0;
}

HDC CPlane::BeginPaint() {
  // Only one device context is held at a time; a second BeginPaint without EndPaint is refused and
  // logged.
  if (m_paintDC != nullptr) {
    ErrorLog::Out("CPlane::EndPaintが呼び出されていないのにBeginPaintが呼び出された"_sj);
    return nullptr;
  }
  if (!m_surface) return nullptr;
  HDC dc = nullptr;
  if (m_surface->GetDC(&dc) != DD_OK) dc = nullptr;
  // A failed GetDC leaves m_paintDC null, so a following EndPaint logs a mismatch.
  m_paintDC = dc;
  return dc;
}

void CPlane::EndPaint() {
  if (m_paintDC == nullptr) {
    ErrorLog::Out("CPlane::BeginPaintが呼び出されていないのにEndPaintが呼び出された"_sj);
    return;
  }
  // m_paintDC is cleared only when ReleaseDC succeeds; otherwise it stays held and the next
  // BeginPaint is refused.
  if (m_surface && m_surface->ReleaseDC(m_paintDC) == DD_OK) m_paintDC = nullptr;
}

int CPlane::SetFillColor(COLORREF colour) {
  if (!m_surface) return kNoSurface;
  m_fillColour = colour;
  // The pixel value depends on the surface's format, so Restore calls this again for each rebuilt
  // surface.
  m_fillValue = DDColorMatch(m_surface.get(), colour);
  return m_fillValue == kNoPixel ? 1 : 0;
}

int CPlane::FillRect(const RECT* rect) {
  if (!m_surface) return kNoSurface;
  DDBLTFX fx;
  fx.dwFillColor = m_fillValue;
  return m_surface->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

int CPlane::SetSystemMemory(bool systemMemory) {
  m_systemMemory = systemMemory;
  return 0;
}

int CPlane::Restore() {
  if (!m_surface) return 0;
  // A surface that is not lost is rebuilt only when it lives in system memory.
  if (m_surface->IsLost() == DD_OK && !m_systemMemory) return 0;
  // A lost surface is given its memory back first; the fill and a blank plane's own rebuild
  // would otherwise find it still lost for good.
  if (m_surface->IsLost() != DD_OK) m_surface->Restore();
  int result = 0;
  if (m_loaded) {
    // The file is chosen by the display depth at the time of the restore, not at the time of the
    // first load.
    const std::string name = m_twoNames ? (GetDisplayBpp() == 8 ? m_fileName : m_secondFileName) : m_fileName;
    result = LoadBitmap(name, m_restoreFirst ? 1 : 0);
  }
  SetFillColor(m_fillColour);
  // The results of the reload and of RestoreBlank are OR-ed together, so any nonzero bit means
  // that one of them failed.
  if (m_createdBlank) result |= RestoreBlank();
  return result;
}

int CPlane::RestoreAll() {
  // A restore may make or drop planes (a derived plane's rebuild); walk a copy.
  const std::set<CPlane*> planes = PlaneSet();
  // The count check skips planes destroyed by an earlier restore in this walk. A restore-first
  // plane comes round again in the second pass; there its surface, no longer lost, returns at once
  // unless it lives in system memory.
  for (CPlane* p : planes)
    if (PlaneSet().count(p) && p->m_restoreFirst) p->Restore();
  for (CPlane* p : planes)
    if (PlaneSet().count(p)) p->Restore();
  return 0;
}
