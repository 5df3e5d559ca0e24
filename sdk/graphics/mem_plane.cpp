/*
 * Implements the memory surface by handing each drawing call to its CMemPlaneImpl, chosen at
 * construction by processor level. Calls that may alter pixels or the colour key first run
 * Changing, which tells the calling thread's watch and then draws a fresh stamp from one
 * process-wide counter. Blits find their source's memory surface by dynamic_cast and fail with 1
 * before reaching the kernels when there is none. Queries (size, loaded, alpha) pass straight
 * through and leave the stamp as it is.
 */
#include "sdk/graphics/mem_plane.h"

#include <atomic>

#include "sdk/framework/cpu_level.h"
#include "sdk/graphics/mem_plane_mmx.h"
#include "sdk/graphics/mem_plane_x86.h"

namespace {

// Level 3 and above picks the packed SIMD kernels; any lower level, 1 and 2 included, picks the
// plain ones.
std::unique_ptr<CMemPlaneImpl> MakeKernels(int cpuLevel) {
  if (cpuLevel >= 3) return std::make_unique<CMemPlaneMMX>();
  return std::make_unique<CMemPlaneX86>();
}

// The failure of a blit whose source is not a memory surface.
constexpr int kNotMemorySource = 1;

// Surfaces are made and changed on helper threads too (pictures decoded ahead).
std::atomic<uint64_t> lastStamp{0};

// fetch_add returns the old value, so the first stamp is 1; relaxed ordering still gives every
// caller on any thread a distinct value.
uint64_t NextStamp() { return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

// One watch per thread, so a watch never hears of changes made on another thread.
thread_local CMemPlane::ChangeWatch* changeWatch = nullptr;

}  // namespace

CMemPlane::CMemPlane() : m_impl(MakeKernels(GetCpuLevel())), m_stamp(NextStamp()) {}

CMemPlane::CMemPlane(std::unique_ptr<CMemPlaneImpl> impl) : m_impl(std::move(impl)), m_stamp(NextStamp()) {}

// The implementation outlives this body, so the watch can still query the surface while it hears
// of its end; the stamp is not moved here.
CMemPlane::~CMemPlane() {
  if (changeWatch) changeWatch->BeforeChange(*this);
}

// Returning the old watch lets a caller put it back when done, so watches can nest.
CMemPlane::ChangeWatch* CMemPlane::SetChangeWatch(ChangeWatch* watch) {
  ChangeWatch* previous = changeWatch;
  changeWatch = watch;
  return previous;
}

// The watch runs before the stamp moves, so during BeforeChange ContentStamp still shows the old
// content.
void CMemPlane::Changing() {
  if (changeWatch) changeWatch->BeforeChange(*this);
  m_stamp = NextStamp();
}

CMemPlane* CMemPlane::AsMemPlane(CDrawTarget* target) {
  return dynamic_cast<CMemPlane*>(target);
}

int CMemPlane::Blt(CDrawTarget* source, int x, int y, const RECT* sourceRect,
                   const int* destSize, RECT* clip) {
  // Changing runs before the source check, so a blit refused for its source still moves the stamp.
  Changing();
  CMemPlane* s = AsMemPlane(source);
  return s ? m_impl->Blt(s, x, y, sourceRect, destSize, clip) : kNotMemorySource;
}

int CMemPlane::BltFast(CDrawTarget* source, int x, int y, const RECT* sourceRect,
                       const int* destSize, RECT* clip) {
  Changing();
  CMemPlane* s = AsMemPlane(source);
  return s ? m_impl->BltFast(s, x, y, sourceRect, destSize, clip) : kNotMemorySource;
}

int CMemPlane::BlendBlt(CDrawTarget* source, int x, int y, uint32_t destFactor,
                        uint32_t sourceFactor, const RECT* sourceRect, const int* destSize,
                        RECT* clip) {
  Changing();
  CMemPlane* s = AsMemPlane(source);
  return s ? m_impl->BlendBlt(s, x, y, destFactor, sourceFactor, sourceRect, destSize, clip)
           : kNotMemorySource;
}

int CMemPlane::BlendBltFast(CDrawTarget* source, int x, int y, uint32_t destFactor,
                            uint32_t sourceFactor, const RECT* sourceRect, const int* destSize,
                            RECT* clip) {
  Changing();
  CMemPlane* s = AsMemPlane(source);
  return s ? m_impl->BlendBltFast(s, x, y, destFactor, sourceFactor, sourceRect, destSize, clip)
           : kNotMemorySource;
}

int CMemPlane::BlendBltAlpha(CDrawTarget* source, int x, int y, uint32_t destFactor,
                             uint32_t sourceFactor, const RECT* sourceRect, const int* destSize,
                             RECT* clip) {
  Changing();
  CMemPlane* s = AsMemPlane(source);
  return s ? m_impl->BlendBltAlpha(s, x, y, destFactor, sourceFactor, sourceRect, destSize, clip)
           : kNotMemorySource;
}

int CMemPlane::BltAlpha(CDrawTarget* source, int x, int y, const RECT* sourceRect,
                        const int* destSize, RECT* clip) {
  Changing();
  CMemPlane* s = AsMemPlane(source);
  return s ? m_impl->BltAlpha(s, x, y, sourceRect, destSize, clip) : kNotMemorySource;
}

// No Changing of its own: the delegated calls make it. A source that is not a memory surface fails
// first; ratio 0 or less then returns 0 untouched. Example: ratio 128 gives f = 0x808080 and a
// destination factor of 0xFFFFFF - 0x808080 = 0x7F7F7F.
int CMemPlane::BlendBltAlphaSimple(CDrawTarget* source, int x, int y, int ratio) {
  if (AsMemPlane(source) == nullptr) return kNotMemorySource;
  if (ratio <= 0) return 0;
  if (ratio >= 256) return BltAlpha(source, x, y, nullptr, nullptr, nullptr);
  const uint32_t f = static_cast<uint32_t>(ratio) * 0x010101u;
  return BlendBltAlpha(source, x, y, 0xFFFFFF - f, f, nullptr, nullptr, nullptr);
}

int CMemPlane::MosaicBlt(int blockSize, const RECT* rect) {
  Changing();
  return m_impl->MosaicEffect(blockSize, rect);
}

// Runs the implementation's negate effect over the rectangle.
int CMemPlane::FlushBlt(const RECT* rect) {
  Changing();
  return m_impl->NegateEffect(rect);
}

// Const queries such as this one, IsLoaded, HasAlpha and GetPixelAlpha, skip Changing.
void CMemPlane::GetSize(int* width, int* height) const { m_impl->GetSize(width, height); }

bool CMemPlane::IsLoaded() const { return m_impl->IsLoaded(); }

bool CMemPlane::HasAlpha() const { return m_impl->HasAlpha(); }

int CMemPlane::Clear(const RECT* rect) {
  Changing();
  // The whole-surface fill value is all bits set.
  return m_impl->Clear(0xFFFFFFFF, rect);
}

int CMemPlane::BlendBltNatural(CDrawTarget* source, int x, int y, int ratio,
                               const RECT* sourceRect, const int* destSize, RECT* clip) {
  Changing();
  CMemPlane* s = AsMemPlane(source);
  return s ? m_impl->BlendBltNatural(s, x, y, ratio, sourceRect, destSize, clip)
           : kNotMemorySource;
}

int CMemPlane::BltNatural(CDrawTarget* source, int x, int y, const RECT* sourceRect,
                          const int* destSize, RECT* clip) {
  Changing();
  CMemPlane* s = AsMemPlane(source);
  return s ? m_impl->BltNatural(s, x, y, sourceRect, destSize, clip) : kNotMemorySource;
}

int CMemPlane::Load(std::string_view fileName, int flag, double scalePercent) {
  Changing();
  return m_impl->Load(fileName, flag, scalePercent);
}

// Always fails with 1, before Changing, so the stamp stays as it was.
int CMemPlane::LoadByDepth(std::string_view, std::string_view, int) { return 1; }

void CMemPlane::Release() {
  Changing();
  m_impl->Release();
}

int CMemPlane::SetColorKey(int r, int g, int b) {
  Changing();
  return m_impl->SetColorKey(r, g, b);
}

int CMemPlane::SetColorKeyPos(int x, int y) {
  Changing();
  return m_impl->SetColorKeyPos(x, y);
}

// The flag is ignored; only the size reaches the implementation.
int CMemPlane::Create(int width, int height, int) {
  Changing();
  return m_impl->CreateSurface(width, height);
}

int CMemPlane::GetPixelAlpha(int x, int y) const { return m_impl->GetPixelAlpha(x, y); }

// Only this surface's stamp moves; the mask is read through its own implementation and keeps its
// stamp.
int CMemPlane::AlphaGradient(CMemPlane* mask, int lower, int upper, int alphaLower,
                             int alphaUpper, const RECT* rect) {
  Changing();
  return m_impl->AlphaGradient(mask, lower, upper, alphaLower, alphaUpper, rect);
}

int CMemPlane::AlphaScale(int ratio, const RECT* rect) {
  Changing();
  return m_impl->AlphaScale(ratio, rect);
}

int CMemPlane::AlphaCopy(CMemPlane* source, int ratio, const RECT* rect) {
  Changing();
  return m_impl->AlphaCopy(source, ratio, rect);
}

// Like every effect here, moves the stamp even when the implementation reports failure.
int CMemPlane::FadeEffect(int ratio, const RECT* rect) {
  Changing();
  return m_impl->FadeEffect(ratio, rect);
}

int CMemPlane::AlphaInvert(const RECT* rect) {
  Changing();
  return m_impl->AlphaInvert(rect);
}
