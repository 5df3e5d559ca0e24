// What a frame draws on the game's back buffer, kept as a list: a frame whose list equals the last
// frame's changes nothing on the screen, draws nothing and presents nothing; one that differs draws
// and presents only the rectangle where the two lists differ.
//
// Each drawing is kept with everything its pixels depend on (the surface and its content stamp, the
// place, the opacity, the source rectangle), and is drawn only when the frame ends and the changed
// rectangle is known: every drawing of the game works pixel by pixel, so the pixels outside the
// drawings that differ come out as they were. The modules' own state moves on as they record, in
// the frame's order; only the pixels wait.
//
// A frame can switch to drawing at once (DrawNow): what was recorded is drawn whole, and every
// drawing after it as it comes. A drawing that reads or writes pixels of its own (the composition of
// changed layers, a transition, a film, a wave) does so, and so does the list itself when a surface
// that a waiting drawing reads is about to change or go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/win_types.h"
#include "sdk/graphics/mem_plane.h"

// One drawing of a frame.
struct FrameDraw {
  enum class Kind : uint8_t {
    kClear,         // the whole back buffer to its fill colour
    kCopy,          // the surface's colour over the back buffer's alpha (an opaque sprite, the layers)
    kBlend,         // the surface drawn naturally at an opacity (a sprite, a glyph, a tip)
    kBltAlpha,      // the surface by its own alpha (a glyph at full opacity)
    kBltNatural,    // the surface drawn naturally inside the area `source` (a slider's bar)
    kBlackFade,     // the whole picture darkened to the level `opacity`
    kWhiteFade,     // the level `opacity` added to the whole picture
    kPictureDone,   // the game picture is complete: what follows is the interface over it
    kInfoOverlay,   // `text` through the back buffer's device context
    kMessageLog,    // the lines of `text`, each ended by a zero byte, likewise
    kDrawnInPlace,  // drawn by its caller at once, over the whole screen; `stamp` says what it showed
  };

  Kind kind = Kind::kClear;
  CMemPlane* surface = nullptr;
  uint64_t stamp = 0;  // the surface's content stamp when recorded
  int32_t x = 0;
  int32_t y = 0;
  int32_t opacity = 0;
  bool hasSource = false;
  RECT source{};
  RECT bounds{};  // where on the screen it may change pixels; the list sets it
  std::string text;

  // A drawing of a surface at (x, y); source may be null (the whole surface).
  static FrameDraw Of(Kind kind, CMemPlane* surface, int32_t x, int32_t y, int32_t opacity = 0,
                      const RECT* source = nullptr);
  static FrameDraw Whole(Kind kind, int32_t level = 0);
  static FrameDraw Text(Kind kind, std::string text);
  // What a caller drew itself; a stamp no other drawing ever had says that it showed something new.
  static FrameDraw InPlace(uint64_t stamp);
  static uint64_t NewStamp();

  bool operator==(const FrameDraw& other) const;
};

// Draws a drawing of a surface (kCopy, kBlend, kBltAlpha, kBltNatural) on target, whole (clip null)
// or only inside clip. Other kinds draw nothing here.
void PaintSurfaceDraw(CMemPlane& target, const FrameDraw& draw, const RECT* clip);

class FrameDrawList : private CMemPlane::ChangeWatch {
 public:
  class Painter {
   public:
    // Draws one drawing on the back buffer: whole when clip is null, else only inside clip (then
    // the back buffer outside clip already shows the frame).
    virtual void Paint(const FrameDraw& draw, const RECT* clip) = 0;

   protected:
    ~Painter() = default;
  };

  // What a frame changed on the screen.
  struct Change {
    bool whole = false;
    RECT rect{};  // when not whole; empty when nothing changed
    bool Any() const { return whole || (rect.left < rect.right && rect.top < rect.bottom); }
  };

  explicit FrameDrawList(Painter& painter);
  ~FrameDrawList();
  FrameDrawList(const FrameDrawList&) = delete;
  FrameDrawList& operator=(const FrameDrawList&) = delete;

  // Starts a frame on a screen of the given size. With redrawAll (the back buffer does not hold
  // the last frame's picture) every drawing is drawn as it comes and the whole screen counts as
  // changed.
  void Begin(int32_t width, int32_t height, bool redrawAll);
  bool Recording() const { return m_recording; }
  // Records a drawing; once the frame draws at once, draws it too.
  void Add(FrameDraw draw);
  // Draws everything recorded so far, whole, and from now on every drawing as it comes.
  void DrawNow();
  // Records what the caller drew itself, after DrawNow.
  void AddDrawn(FrameDraw draw);
  // Ends the frame: draws what waited, inside what changed, and tells what changed.
  Change End();
  // The back buffer no longer holds the last frame: the next frame draws everything.
  void Forget();

  // For tests: the drawings of the last frame that ended, and whether it drew them as they came
  // (else it drew them at its end, inside what changed).
  const std::vector<FrameDraw>& LastFrame() const { return m_last; }
  bool LastFrameDrewAsItWent() const { return m_lastImmediate; }

 private:
  void BeforeChange(const CMemPlane& plane) override;
  void SetBounds(FrameDraw& draw) const;
  // The rectangle where the last frame's drawings and this frame's differ (empty when they do not).
  RECT Difference() const;
  void StopWatching();

  Painter& m_painter;
  std::vector<FrameDraw> m_last;
  std::vector<FrameDraw> m_now;
  RECT m_screen{};
  bool m_recording = false;
  bool m_immediate = false;
  bool m_redrawAll = false;
  bool m_forgotten = true;
  bool m_lastImmediate = false;
  bool m_watching = false;
  CMemPlane::ChangeWatch* m_outerWatch = nullptr;
};
