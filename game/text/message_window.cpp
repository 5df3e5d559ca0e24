/*
 * Holds the message window's state and the input waits around it. The script's message handlers
 * call WaitKey each frame; it ends a wait by the auto-play timer, configured auto mode, a click or
 * a wheel turn. SetAutoCounters sets those timers from a message's length. DrawMessageWindow fades
 * the window by its state and reads its picture the first time the window has any opacity after
 * LoadMessageWindowPicture. It also keeps the name box over the window. ReturnToGame and
 * ReturnToTitle ask first, then leave a gosub or restart the script.
 */
#include "game/text/message_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "game/text/backlog.h"
#include "game/app/config.h"
#include "game/script/engine_state.h"
#include "game/text/fixed_text.h"
#include "game/app/frame_input.h"
#include "game/app/frame_scale.h"
#include "game/stage/image_cache.h"
#include "game/stage/picture_layers.h"
#include "game/app/run_state.h"
#include "game/script/saturate.h"
#include "game/system/scene_gallery.h"
#include "game/stage/screen_fade.h"
#include "game/app/script_app.h"
#include "game/system/script_buttons.h"
#include "game/script/script_executor.h"
#include "game/script/script_lexer.h"
#include "game/script/script_symbol_table.h"
#include "game/script/script_text.h"
#include "game/sound/sound_channels.h"
#include "game/system/system_menu.h"
#include "game/text/text_box.h"
#include "platform/window/message_box.h"
#include "platform/text/sjis_literal.h"
#include "sdk/framework/window_application.h"
#include "sdk/graphics/mem_plane.h"

// SkipMode stays on until an unread line or wait turns it off. CurrentTextRead says whether the
// message shown was read before.
bool SkipMode = false;
bool CurrentTextRead = true;
// Both counters are in sixtieths of a second, and SetAutoCounters replaces them for each message.
double AutoPlayCounter = 10;
double ConfiguredAutoCounter = 10;
bool KeyWaitStarted = false;
bool SceneReplay = false;
SelectChoice Choices[kChoiceCount] = {};
int32_t ChoiceCount = 0;

namespace {

// Read when the window first shows rather than at start: a game's first frames are often a title
// without it.
std::unique_ptr<CMemPlane> windowPicture;
// Set by LoadMessageWindowPicture and cleared once DrawMessageWindow has read the picture.
bool windowPictureDue = false;


MessageWindowState& Window() { return EngineState.presentation.window; }

// One frame's time less: the counters are in sixtieths of a second, whatever the frame rate.
bool CountDown(double& counter) {
  counter -= FrameScale();
  return counter <= 0;
}

// The six buttons on the message window belong to the system interface: a click on one of them is
// the button's, not the page's.
bool CursorOverWindowButton() {
  const CSystemMenu* menu = RunningScriptApp ? RunningScriptApp->SystemMenu() : nullptr;
  return menu && menu->CursorOverWindowButton();
}

bool AskYesNo(const char* question) {
  return platform::MessageBox(GetAppWindowHandle(), question, "確認"_sj, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void ResetMessageWindowFlags() {
  AutoPlayCounter = 10;
  ConfiguredAutoCounter = 10;
  KeyWaitStarted = false;
  SceneReplay = false;
  ClearChoices();
}

void SetAutoCounters(int64_t bytes) {
  // Counted in time rather than frames: a count of frames scaled by the rate would grow as the rate
  // falls, and each of those frames lasts longer too.
  const double base = static_cast<double>(bytes) * 100.0;
  // Each wait setting is taken plus one and is at least one, so a setting of 0 divides by 1 and no
  // setting divides by zero. A 40-byte message with autoSpeed 9 waits 4000 / 10 = 400.
  const int64_t playWait = std::max<int64_t>(1, int64_t{PresentedMessage().autoPlayWait} + 1);
  const int64_t autoSpeed = std::max<int64_t>(1, int64_t{Config.autoSpeed} + 1);
  AutoPlayCounter = std::trunc(base / static_cast<double>(playWait));
  ConfiguredAutoCounter = std::trunc(base / static_cast<double>(autoSpeed));
}

bool IsSkipping() {
  // Skipping needs read text or permission to skip unread text, a shown window, and either the
  // skip key held or skip mode on.
  return (CurrentTextRead || Config.skipUnread) && !WindowHidden && (FrameInput.skipKey || SkipMode);
}

bool WaitKey() {
  if (SystemScreenOpen() || WindowHidden) return false;
  // Script auto-play waits for the reveal, then its counter, then the end of the voice. Its
  // counter counts down only once the text is done.
  if (PresentedMessage().autoPlay) {
    // Clicks do not count while the script plays by itself.
    if (!IsTextBoxDone(0)) return false;
    if (!CountDown(AutoPlayCounter)) return false;
    return !IsVoicePlaying();
  }
  // Configured auto mode may end the wait. Unlike script auto-play, it falls through to clicks
  // while its timer still runs.
  if (Config.autoOn && IsTextBoxDone(0)) {
    if (CountDown(ConfiguredAutoCounter) && !IsVoicePlaying()) return true;
  }
  if (Window().state != kWindowClosed && !BacklogOpen && CursorOverWindowButton()) return false;
  if (FrameInput.click) return true;
  // With the backlog shut, the wheel down reads on and the wheel up opens the backlog. While the
  // backlog is open, neither ends the wait.
  if (!BacklogOpen) {
    if (FrameInput.scrollDown) return true;
    if (FrameInput.scrollUp) OpenBacklog();
  }
  return false;
}

bool HitWindowButton(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int64_t left = int64_t{Window().originX} + x;
  const int64_t top = int64_t{Window().originY} + y;
  const int64_t cx = FrameInput.cursorX;
  const int64_t cy = FrameInput.cursorY;
  // The test is strict on every side: a cursor on the edge of the rectangle, placed relative to
  // the window's origin, counts as outside.
  return left < cx && cx < left + width && top < cy && cy < top + height;
}

void LoadMessageWindowPicture() {
  DeleteIfAny(windowPicture);
  windowPictureDue = true;
}
void FreeMessageWindowPicture() {
  DeleteIfAny(windowPicture);
  windowPictureDue = false;
}

void OpenMessageWindow() {
  // With effects off or while skipping, the window opens at once at the configured opacity.
  // Otherwise DrawMessageWindow fades it in.
  if (Config.effectsOn && !IsSkipping()) {
    Window().state = kWindowOpening;
    Window().opacity = 0;
  } else {
    Window().state = kWindowOpen;
    Window().opacity = Config.messageWindowAlpha;
  }
}

void CloseMessageWindow() {
  Window().state = kWindowClosing;
  HideTextBox(0);
  HideTextBox(1);
  PresentedMessage().namePresent = 0;
}

void DrawMessageWindow() {
  MessageWindowState& window = Window();
  const double step = 16.0 * FrameScale();
  bool draw = true;
  switch (window.state) {
    case kWindowOpening:
      // With a step of 16 and messageWindowAlpha 255, the sixteenth step reaches 256, is clamped
      // to 255 and the window counts as open.
      window.opacity = std::min(SaturateToInt32(window.opacity + step), Config.messageWindowAlpha);
      if (window.opacity >= Config.messageWindowAlpha) window.state = kWindowOpen;
      break;
    case kWindowClosing:
      window.opacity = SaturateToInt32(window.opacity - step);
      // The window counts as closed only once opacity passes below zero, and that last frame draws
      // it at 0.
      if (window.opacity < 0) {
        window.opacity = 0;
        window.state = kWindowClosed;
      }
      break;
    case kWindowOpen:
      break;
    // A closed window draws nothing, but a name box still present is placed below.
    default:
      draw = false;
  }
  // A window drawn at no opacity draws nothing: it needs no picture yet.
  if (draw && window.opacity > 0 && windowPictureDue) {
    windowPictureDue = false;
    windowPicture = LoadImageCached(Config.messageWindowFile, 100);
  }
  if (draw && windowPicture) DrawSprite(windowPicture.get(), window.originX, window.originY, window.opacity, 0, 1);
  // The name box follows the window's origin every frame. SetTextBoxText lays it out again only
  // when its text or width has changed.
  if (PresentedMessage().namePresent) {
    SetTextBoxPos(1, Config.nameX + window.originX, Config.nameY + window.originY, Config.screenWidth,
                  Config.screenHeight);
    SetTextBoxText(1, FixedText(PresentedMessage().speakerName));
  }
}

void ReturnToGame() {
  InterpreterState& interp = EngineState.interpreter;
  // Without a gosub frame there is nothing to return to.
  if (interp.gosubDepth <= 0) return;
  if (!AskYesNo("ゲームに戻りますか？"_sj)) return;
  char name[kSymbolNameBytes];
  // The return line for depth n is kept under the symbol GS:n, so depth 2 reads GS:2.
  std::snprintf(name, sizeof name, "GS:%d", interp.gosubDepth);
  // A missing frame is reported by the lookup; the replay then goes on where it was.
  const ScriptSymbol* frame = DefineSymbol(name, kSymbolFind);
  if (!frame) return;
  // The depth drops only once the frame is found.
  --interp.gosubDepth;
  SeekScript(PositionOfLine(SaturateToInt32(frame->value)));
  PresentedMessage().prompt = 0;
  PresentedMessage().namePresent = 0;
  SceneReplay = false;
  StopVoice();
}

void ReturnToTitle() {
  if (!AskYesNo("本当にタイトルに戻りますか？"_sj)) return;
  // Pictures, buttons, sounds, open screens and fades are cleared before the script restarts at
  // position 0, so none of them is left over on the title.
  for (int layer = 0; layer < kLayerCount; ++layer) ClearPicture(layer);
  for (int button = 0; button < kScriptButtonCount; ++button) ClearButton(button);
  FadeOutBgm();
  StopVoice();
  for (int channel = 0; channel < kSeChannelCount; ++channel) StopSe(channel);
  PresentedMessage().prompt = 0;
  PresentedMessage().namePresent = 0;
  SceneReplay = false;
  // A scene gallery run is ended too.
  if (SceneGallery.active) EndSceneMode();
  SaveScreenOpen = false;
  LoadScreenOpen = false;
  LoadScreenByScript = false;
  SettingsScreenOpen = false;
  Fades() = {};
  Window().state = kWindowClosed;
  HideTextBox(0);
  HideTextBox(1);
  ResetInputEdges();
  SeekScript(0);
}

void ClearChoices() { ChoiceCount = 0; }

void AddChoice(std::string_view text) {
  // Choices past kChoiceCount are dropped, and each text is cut to its field by CopyFixedText.
  if (ChoiceCount < 0 || ChoiceCount >= kChoiceCount) return;
  CopyFixedText(Choices[ChoiceCount].text, text);
  ++ChoiceCount;
}

// No choice is ever marked as the default: the result is -1 on every call.
int32_t GetChoiceDefault() { return -1; }
