/*
 * Records each frame's drawings with the screen rectangle they may touch and their surface's
 * content stamp, then compares the list with the last frame's to find the changed rectangle.
 * Drawings wait until End, which paints them clipped to that rectangle, unless the frame draws at
 * once because of redrawAll, a forgotten last frame, DrawNow, or a watched surface that a waiting
 * drawing reads being about to change. Calls run Begin, then Add, AddDrawn or DrawNow, then End.
 * While it waits, the list is the installed change watch and passes each notice on to the watch it
 * replaced.
 */
#include "game/app/frame_draw_list.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "sdk/graphics/mem_plane_impl.h"

namespace {

using Kind = FrameDraw::Kind;

// A rectangle with zero or negative width or height counts as empty, RECT{} included.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Rectangles that do not meet give an inverted result, which callers test with Empty.
RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Empty rectangles add nothing, so a drawing with no bounds leaves the sum alone; otherwise the
// sum is the bounding box, e.g. (0,0,10,10) and (20,20,30,30) give (0,0,30,30).
void Include(RECT& sum, const RECT& r) {
  if (Empty(r)) return;
  if (Empty(sum)) {
    sum = r;
    return;
  }
  sum = RECT{std::min(sum.left, r.left), std::min(sum.top, r.top), std::max(sum.right, r.right),
             std::max(sum.bottom, r.bottom)};
}

// The rectangle (x, y, x + width, y + height), worked out in 64 bits and cut to the screen.
RECT Placed(int64_t x, int64_t y, int64_t width, int64_t height, const RECT& screen) {
  // Clamping each edge after the 64-bit sum keeps x + width from overflowing; e.g. x = -50, width
  // 100 on a 640-wide screen gives left 0, right 50.
  const auto cut = [](int64_t v, int32_t low, int32_t high) { return static_cast<int32_t>(std::clamp<int64_t>(v, low, high)); };
  return RECT{cut(x, screen.left, screen.right), cut(y, screen.top, screen.bottom),
              cut(x + width, screen.left, screen.right), cut(y + height, screen.top, screen.bottom)};
}

// The kinds PaintSurfaceDraw draws; every other kind gets the whole screen as bounds.
bool DrawsSurface(Kind kind) {
  return kind == Kind::kCopy || kind == Kind::kBlend || kind == Kind::kBltAlpha || kind == Kind::kBltNatural;
}

// Text goes through the device context, which takes no clip rectangle.
bool Clippable(Kind kind) { return kind != Kind::kInfoOverlay && kind != Kind::kMessageLog; }

// Shared by every list; relaxed ordering is enough because fetch_add alone makes each value
// distinct.
std::atomic<uint64_t> lastInPlaceStamp{0};

}  // namespace

// Without source, hasSource stays false and the blit takes the whole surface.
FrameDraw FrameDraw::Of(Kind kind, CMemPlane* surface, int32_t x, int32_t y, int32_t opacity, const RECT* source) {
  FrameDraw d;
  d.kind = kind;
  d.surface = surface;
  d.x = x;
  d.y = y;
  d.opacity = opacity;
  if (source) {
    d.hasSource = true;
    d.source = *source;
  }
  return d;
}

FrameDraw FrameDraw::Whole(Kind kind, int32_t level) {
  FrameDraw d;
  d.kind = kind;
  d.opacity = level;
  return d;
}

FrameDraw FrameDraw::Text(Kind kind, std::string text) {
  FrameDraw d;
  d.kind = kind;
  d.text = std::move(text);
  return d;
}

FrameDraw FrameDraw::InPlace(uint64_t stamp) {
  FrameDraw d;
  d.kind = Kind::kDrawnInPlace;
  d.stamp = stamp;
  return d;
}

// Counted from the top down, so that they never meet a surface's content stamp.
uint64_t FrameDraw::NewStamp() { return ~uint64_t{0} - lastInPlaceStamp.fetch_add(1, std::memory_order_relaxed); }

// The source is compared only when present, so a leftover source does not split equal drawings;
// the stamp takes part, so a surface redrawn since the last frame makes an otherwise equal drawing
// differ.
bool FrameDraw::operator==(const FrameDraw& o) const {
  return kind == o.kind && surface == o.surface && stamp == o.stamp && x == o.x && y == o.y && opacity == o.opacity &&
         hasSource == o.hasSource && (!hasSource || SameRect(source, o.source)) && SameRect(bounds, o.bounds) &&
         text == o.text;
}

void PaintSurfaceDraw(CMemPlane& target, const FrameDraw& draw, const RECT* clip) {
  if (!draw.surface) return;
  // The blits narrow a clip rectangle in place: each gets its own.
  RECT c{};
  // With no clip, cut stays null and the blits draw whole.
  RECT* cut = nullptr;
  if (clip) {
    c = *clip;
    cut = &c;
  }
  const RECT* source = draw.hasSource ? &draw.source : nullptr;
  switch (draw.kind) {
    case Kind::kCopy:
      target.GetImpl()->BltFastKeepAlpha(draw.surface, draw.x, draw.y, source, nullptr, cut);
      return;
    case Kind::kBlend:
      target.BlendBltNatural(draw.surface, draw.x, draw.y, draw.opacity, source, nullptr, cut);
      return;
    case Kind::kBltAlpha:
      target.BltAlpha(draw.surface, draw.x, draw.y, source, nullptr, cut);
      return;
    // Here source is the area on the target, passed as the blit's clip and narrowed by clip; when
    // the two do not meet, nothing is drawn.
    case Kind::kBltNatural: {
      RECT area = draw.source;
      if (clip) {
        area = Intersection(area, *clip);
        if (Empty(area)) return;
      }
      target.BltNatural(draw.surface, draw.x, draw.y, nullptr, nullptr, &area);
      return;
    }
    default:
      return;
  }
}

FrameDrawList::FrameDrawList(Painter& painter) : m_painter(painter) {}

FrameDrawList::~FrameDrawList() { StopWatching(); }

// Stopping first keeps a Begin without End from installing this list twice; a frame that draws at
// once has nothing waiting, so it does not watch.
void FrameDrawList::Begin(int32_t width, int32_t height, bool redrawAll) {
  StopWatching();
  // Negative sizes give an empty screen.
  m_screen = RECT{0, 0, std::max(width, 0), std::max(height, 0)};
  m_redrawAll = redrawAll || m_forgotten;
  m_immediate = m_redrawAll;
  m_recording = true;
  m_now.clear();
  if (!m_immediate) {
    // The watch this replaces is kept so notices are passed on and it is put back when watching
    // stops.
    m_outerWatch = CMemPlane::SetChangeWatch(this);
    m_watching = true;
  }
}

// Safe to call repeatedly: m_watching makes every call after the first do nothing.
void FrameDrawList::StopWatching() {
  if (!m_watching) return;
  m_watching = false;
  CMemPlane::SetChangeWatch(m_outerWatch);
  m_outerWatch = nullptr;
}

// kPictureDone touches no pixels and gets empty bounds; clears, fades, text and in-place drawings
// get the whole screen.
void FrameDrawList::SetBounds(FrameDraw& d) const {
  if (d.kind == Kind::kPictureDone) {
    d.bounds = RECT{};
    return;
  }
  if (!DrawsSurface(d.kind)) {
    d.bounds = m_screen;
    return;
  }
  int w = 0, h = 0;
  if (d.surface) d.surface->GetSize(&w, &h);
  // For kBltNatural the size comes from the surface and the bounds are then cut to source; e.g. a
  // 200x20 surface at (10,300) with source (10,300,110,320) is placed at (10,300,210,320) and
  // bounded to (10,300,110,320).
  const bool sourced = d.hasSource && d.kind != Kind::kBltNatural;
  if (sourced && (d.source.right < d.source.left || d.source.bottom < d.source.top)) {
    // A rectangle the blit would take apart on its own terms: anywhere.
    d.bounds = m_screen;
    return;
  }
  const int64_t width = sourced ? int64_t{d.source.right} - d.source.left : w;
  const int64_t height = sourced ? int64_t{d.source.bottom} - d.source.top : h;
  // A drawing without a surface gets empty bounds.
  d.bounds = d.surface ? Placed(d.x, d.y, width, height, m_screen) : RECT{};
  if (d.kind == Kind::kBltNatural && d.hasSource) d.bounds = Intersection(d.bounds, d.source);
  if (Empty(d.bounds)) d.bounds = RECT{};
}

// The stamp is read at recording, so the comparison sees the surface as it was then; an immediate
// frame still records each drawing for the next frame's comparison.
void FrameDrawList::Add(FrameDraw draw) {
  if (!m_recording) return;
  SetBounds(draw);
  if (draw.surface) draw.stamp = draw.surface->ContentStamp();
  if (m_immediate) m_painter.Paint(draw, nullptr);
  m_now.push_back(std::move(draw));
}

// Recorded but never painted: the caller has already drawn it.
void FrameDrawList::AddDrawn(FrameDraw draw) {
  if (!m_recording) return;
  SetBounds(draw);
  if (draw.surface) draw.stamp = draw.surface->ContentStamp();
  m_now.push_back(std::move(draw));
}

// Nothing waits afterwards, so watching stops before the recorded drawings are painted whole.
void FrameDrawList::DrawNow() {
  if (!m_recording || m_immediate) return;
  m_immediate = true;
  StopWatching();
  for (const FrameDraw& d : m_now) m_painter.Paint(d, nullptr);
}

// The outer watch hears of every change, whatever this list's state.
void FrameDrawList::BeforeChange(const CMemPlane& plane) {
  if (m_outerWatch) m_outerWatch->BeforeChange(plane);
  if (!m_recording || m_immediate) return;
  // A waiting drawing reads this surface: it is drawn while the surface still shows what it did.
  const auto reads = [&plane](const FrameDraw& d) { return d.surface == &plane; };
  if (std::any_of(m_now.begin(), m_now.end(), reads)) DrawNow();
}

// Common leading and trailing drawings are skipped, and the bounds of the rest of both lists are
// joined; e.g. last [A,B,C] and now [A,D,C] give same = 1, sameEnd = 1 and the union of B's and
// D's bounds. sameEnd is limited so the two runs never overlap, and equal lists give an empty
// rectangle.
RECT FrameDrawList::Difference() const {
  const size_t n = m_last.size(), m = m_now.size();
  size_t same = 0;
  while (same < n && same < m && m_last[same] == m_now[same]) ++same;
  size_t sameEnd = 0;
  while (sameEnd < n - same && sameEnd < m - same && m_last[n - 1 - sameEnd] == m_now[m - 1 - sameEnd]) ++sameEnd;
  RECT d{};
  for (size_t i = same; i < n - sameEnd; ++i) Include(d, m_last[i].bounds);
  for (size_t i = same; i < m - sameEnd; ++i) Include(d, m_now[i].bounds);
  return d;
}

// Outside a frame this returns a change with nothing in it.
FrameDrawList::Change FrameDrawList::End() {
  Change change;
  if (!m_recording) return change;
  StopWatching();
  m_recording = false;
  if (m_redrawAll) {
    change.whole = true;
  } else {
    change.rect = Difference();
    // When nothing changed, the back buffer already shows the frame and no drawing is painted.
    if (!m_immediate && change.Any()) {
      const RECT d = change.rect;
      // Text kinds cannot take a clip, so one of them, or a change covering the screen, makes
      // every drawing paint whole; otherwise drawings outside the change are skipped, and
      // kPictureDone, with its empty bounds, still reaches the painter.
      const bool clipped = !SameRect(d, m_screen) &&
                           std::all_of(m_now.begin(), m_now.end(), [](const FrameDraw& f) { return Clippable(f.kind); });
      for (const FrameDraw& f : m_now) {
        if (!clipped) {
          m_painter.Paint(f, nullptr);
        } else if (f.kind == Kind::kPictureDone || !Empty(Intersection(f.bounds, d))) {
          m_painter.Paint(f, &d);
        }
      }
    }
  }
  // The swap keeps this frame for the next comparison; clear empties the old list but keeps its
  // storage.
  m_last.swap(m_now);
  m_now.clear();
  m_forgotten = false;
  m_lastImmediate = m_immediate;
  return change;
}

// An empty last list and the flag make the next Begin redraw everything.
void FrameDrawList::Forget() {
  m_forgotten = true;
  m_last.clear();
}
