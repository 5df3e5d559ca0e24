/*
 * A hover tip that shows text on a background image near the pointer. Show is called on each frame
 * the pointer rests on something with text. It raises a shared timer, and once the timer passes a
 * threshold with text not yet laid out, it lays that text out with a text-box renderer and places
 * the tip. Draw, called each frame, lowers the timer and drops the layout when the timer runs out.
 * While the timer is high enough it blends background and text at an opacity that fades until Show
 * raises it again.
 */
#include "game/text/tool_tip.h"

#include <algorithm>
#include <cmath>

#include "game/app/config.h"
#include "game/app/frame_scale.h"
#include "game/stage/image_cache.h"
#include "game/stage/layer_module.h"
#include "game/text/text_box.h"
#include "sdk/graphics/mem_plane.h"

namespace {

// The timer must reach this before text is laid out or drawn: at 8 a call from zero, that is the
// 13th call of Show (8, 16, ..., 104) at scale 1.
constexpr int kShowAfter = 100;
// The cap bounds how long the tip lingers: from 200, Draw's drop of 2 a frame takes it below
// kShowAfter after 51 frames at scale 1.
constexpr int kTimerMax = 200;

// Truncates toward zero, so a frame scale that brings the product below 1 yields 0.
int Scaled(int perFrame) { return static_cast<int>(perFrame * FrameScale()); }

}  // namespace

CToolTip::CToolTip() : m_background(LoadImageCached(Config.tipsFile, 100.0)) {}

CToolTip::~CToolTip() = default;

void CToolTip::Show(std::string_view text, float x, float y) {
  if (!Config.tipsOn || text.empty()) return;
  m_timer = std::min(m_timer + Scaled(8), kTimerMax);
  // A resting pointer holds the opacity at 192 against Draw's fade.
  m_opacity = 192;
  // The same text as already laid out returns here without rebuilding the renderer.
  if (m_timer < kShowAfter || text == m_text) return;

  m_renderer = std::make_unique<CTextBoxRenderer>();
  // The settings hold this string's c_str, so it lives in a member as long as the renderer and is
  // not changed meanwhile.
  m_layoutText = std::string(text) + "<HR>";
  m_renderer->settings.width = 138;
  m_renderer->settings.SetFontSize(12);
  m_renderer->settings.shadowColor = RGB(192, 192, 192);
  m_renderer->settings.SetText(m_layoutText.c_str());
  m_renderer->Layout(true);
  m_opacity = 255;
  m_text = text;
  // The timer restarts from zero, so the new layout is drawn only after further calls of Show lift
  // the timer past kShowAfter again.
  m_timer = 0;

  // A missing background counts as 0 x 0: the text is still shown.
  int width = 0, height = 0;
  if (m_background) m_background->GetSize(&width, &height);
  // With the pointer at (300, 200) and a 120 x 40 background, the tip sits at (260, 160); the left
  // and top edges are clamped at 0, and the right edge is pulled inside the screen width.
  m_x = std::max(0, static_cast<int>(std::trunc(x)) - width / 3);
  m_y = std::max(0, static_cast<int>(std::trunc(y)) - height);
  if (m_x + width > Config.screenWidth) m_x = Config.screenWidth - width;
}

void CToolTip::Draw() {
  if (m_timer > 0) {
    m_timer -= Scaled(2);
    // Once the timer runs out, the layout and the text are dropped, so the same text is laid out
    // afresh next time.
    if (m_timer < 0) {
      m_timer = 0;
      m_renderer.reset();
      m_text.clear();
    }
  }
  if (m_timer < kShowAfter || !m_renderer) return;
  using Kind = FrameDraw::Kind;
  if (m_background) DrawOnFrame(FrameDraw::Of(Kind::kBlend, m_background.get(), m_x, m_y, m_opacity));
  // The text sits 8 pixels inside the background and is drawn 20 more opaque than it.
  DrawOnFrame(FrameDraw::Of(Kind::kBlend, &m_renderer->Canvas(), m_x + 8, m_y + 8, m_opacity + 20));
  // From Show's 192, the fade reaches 0 after 48 frames at scale 1 unless Show is called again.
  m_opacity = std::max(0, m_opacity - Scaled(4));
}
