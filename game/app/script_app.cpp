#include "game/app/script_app.h"

#include <algorithm>
#include <cstring>

#include "game/app/config.h"
#include "game/app/editor_launch.h"
#include "game/app/frame_input.h"
#include "game/app/frame_rate_adapter.h"
#include "game/app/frame_scale.h"
#include "game/app/info_overlay.h"
#include "game/app/overlay_draw.h"
#include "game/app/run_state.h"
#include "game/script/engine_state.h"
#include "game/script/message_log.h"
#include "game/script/script_commands.h"
#include "game/script/script_executor.h"
#include "game/script/script_loader.h"
#include "game/sound/music_decode_ahead.h"
#include "game/sound/sound_channels.h"
#include "game/stage/image_cache.h"
#include "game/stage/layer_module.h"
#include "game/stage/picture_decode_ahead.h"
#include "game/stage/picture_layers.h"
#include "game/stage/screen_fade.h"
#include "game/system/scene_gallery.h"
#include "game/system/script_buttons.h"
#include "game/system/system_menu.h"
#include "game/text/backlog.h"
#include "game/text/cursor_prompt.h"
#include "game/text/message_window.h"
#include "game/text/text_box.h"
#include "game/text/tool_tip.h"
#include "platform/window/menu.h"
#include "platform/core/quit_signal.h"
#include "platform/system/sdl_preload.h"
#include "platform/window/window.h"
#include "sdk/framework/game_key_input.h"
#include "sdk/framework/win_main_args.h"
#include "sdk/framework/window_application.h"
#include "sdk/graphics/mem_plane.h"
#include "sdk/graphics/mem_plane_impl.h"

CScriptApp* RunningScriptApp = nullptr;

namespace {

// The guard that keeps the click which started the game from counting as the first click.
constexpr int kStartGuardPolls = 20;

}  // namespace

CScriptApp::CScriptApp(CWindowApplication* app) : m_app(app), m_hook(*this) {}

CScriptApp::~CScriptApp() {
  if (m_picture == Picture::kInSource) SetWaitingGamePicture(nullptr);
  if (RunningScriptApp == this) RunningScriptApp = nullptr;
  SetFrameInputMouse(nullptr);
}

void CScriptApp::MainLoop() {
  // Initialisation.
  RunningScriptApp = this;
  SetFrameInputMouse(&m_mouse);
  if (HWND window = GetAppWindowHandle()) platform::SetWindowText(window, Config.title);
  m_hook.UpdateMenu();
  m_display.SetDisplayMode(!Config.windowMode, Config.screenWidth, Config.screenHeight, 0);
  if (m_app) m_app->SetBlockWhileMinimised(true);
  m_mouse.SetGuard(kStartGuardPolls);
  FrameRateAdapter rate(Config.fps);
  Config.fps = rate.fps();
  m_timer.SetFPS(static_cast<unsigned>(rate.fps()));
  CGameKeyInput keys;
  int16_t previousWheel = m_mouse.GetWheel();
  InitTextBoxes();
  InitLayers();
  InitSound();
  LoadPromptImage();
  InitBacklog();
  InitButtons();
  InitSceneMode();
  RegisterScriptCommands();
  InitScriptEngine();
  CreateSystemInterface();
  SetScriptHost({.systemScreenOpen = [] { return SaveScreenOpen || LoadScreenOpen || SettingsScreenOpen; },
                 .requestQuit = [] { QuitRequest = true; },
                 .openEditor =
                     [](const char* path, int line) {
                       if (RunningScriptApp) RunningScriptApp->OpenEditor(path, line);
                     }});
  LoadScript(nullptr, Config.script);
  SetScriptRunning(true);

  // The frame loop.
  bool sdlOpening = false;
  while (m_app && m_app->PumpMessages() && !QuitRequest && !platform::QuitSignalled()) {
    // The game stands still while the player is in the menu bar: auto mode would turn pages under
    // an open menu, and a save item would save a later state than the one on the screen.
    if (platform::IsMenuOpen(GetAppWindowHandle())) {
      m_timer.WaitFrame();
      continue;
    }
    keys.Input();
    m_mouse.Update();
    ReadFrameInput(keys, m_mouse, previousWheel);
    if (keys.IsPress(game_key::kQuit)) break;
    // On the push only: a held key would flip the mode on every frame.
    if (keys.IsPush(game_key::kFullScreen)) {
      Config.windowMode = !Config.windowMode;
      SetDisplayMode(!Config.windowMode);
      // The menu's screen marks show the mode, however it was changed.
      m_hook.UpdateMenu();
    }
    // Skipped pages come faster than frames are due: that lateness says nothing about the machine.
    if (!IsSkipping() && rate.Step(m_timer.IsSkip())) {
      Config.fps = rate.fps();
      m_timer.SetFPS(static_cast<unsigned>(rate.fps()));
    }
    OnFrame(kFrameNormal);
    if (!NoPresent) {
      Present();
      // What was decoded ahead was for the first frame: what it did not take goes.
      StopDecodingAhead();
      StopDecodingMusicAhead();
      // The first frame is out: SDL, whose opening WinMain put off, now loads beside the game. The
      // sound card opens and the joysticks are looked for when it is there.
      if (!sdlOpening) {
        sdlOpening = true;
        platform::StartOpeningSdl();
      }
    }
    NoPresent = false;
    m_timer.WaitFrame();
  }

  // Exit.
  StopDecodingAhead();
  StopDecodingMusicAhead();
  m_systemMenu.reset();
  m_toolTip.reset();
  SaveReadFlags();
  ReleaseTextBoxes();
  ReleaseButtons();
  ReleaseBacklog();
  FreePromptImage();
  ReleaseLayers();
  ReleaseSound();
  ReleaseTextBoxes();
  SetScriptHost({});
  RunningScriptApp = nullptr;
}

void CScriptApp::CreateSystemInterface() {
  m_systemMenu = std::make_unique<CSystemMenu>();
  m_toolTip = std::make_unique<CToolTip>();
}

const CMemPlane* CScriptApp::GamePicture() {
  // A frame that records has not drawn yet: its picture is drawn now.
  m_draws.DrawNow();
  switch (m_picture) {
    case Picture::kInSource:
      return m_pictureSource;
    case Picture::kKept:
      return &m_gamePicture;
    case Picture::kNone:
      break;
  }
  return nullptr;
}

void CScriptApp::KeepGamePicture() {
  if (m_picture != Picture::kInSource) return;
  SetWaitingGamePicture(nullptr);
  m_picture = Picture::kNone;
  const CMemPlaneImpl* from = m_pictureSource->GetImpl();
  CMemPlaneImpl* to = m_gamePicture.GetImpl();
  // Every pixel is copied over: the plane needs no fill of its own.
  if (to->Width() != from->Width() || to->Height() != from->Height() || !to->GetPixels()) {
    if (to->AllocPixels(from->Width(), from->Height()) != 0) return;
  }
  std::memcpy(to->GetPixels(), from->GetPixels(),
              static_cast<size_t>(from->Width()) * static_cast<size_t>(from->Height()) * sizeof(uint32_t));
  m_picture = Picture::kKept;
}

void CScriptApp::KeepGamePictureIn(const RECT& rect) {
  if (m_picture != Picture::kKept) return;
  const CMemPlane* back = LayerPictureTarget();
  const CMemPlaneImpl* from = back ? back->GetImpl() : nullptr;
  CMemPlaneImpl* to = m_gamePicture.GetImpl();
  if (!from || !from->GetPixels() || from->Width() != to->Width() || from->Height() != to->Height()) {
    m_picture = Picture::kNone;
    return;
  }
  const int32_t left = std::max(rect.left, 0), right = std::min(rect.right, from->Width());
  const int32_t top = std::max(rect.top, 0), bottom = std::min(rect.bottom, from->Height());
  for (int32_t y = top; y < bottom && left < right; ++y)
    std::memcpy(to->GetRow(y) + left, from->GetRow(y) + left, static_cast<size_t>(right - left) * sizeof(uint32_t));
}

void CScriptApp::SetDisplayMode(bool fullScreen) {
  KeepGamePicture();
  m_display.SetDisplayMode(fullScreen, 0, 0, 0);
}

bool CScriptApp::OnFrame(int mode) {
  using Kind = FrameDraw::Kind;
  SetCursorKind(0);
  UpdateWindowHiding();
  // However little the statements wait, the run gives the frame back when the frame's time is spent.
  if (!BacklogOpen && IsScriptRunning() && !SystemScreenOpen()) StepScript(FrameMs());
  int width = 0, height = 0;
  if (const CMemPlane* back = m_display.BackBuffer()) back->GetSize(&width, &height);
  // A frame that leaves out part of the picture is drawn as it goes, and the next one draws all.
  const bool partial = mode != kFrameNormal;
  m_draws.Begin(width, height, partial || BackBufferUnknown());
  if (mode == kFrameNormal || mode == kFrameNoInterface) {
    m_draws.Add(FrameDraw::Whole(Kind::kClear));
    if (!ScreenCovered(Fades())) DrawLayers();
    if (!WindowHidden && !ScreenCovered(Fades())) DrawSceneMode();
    if (!SaveScreenOpen && !LoadScreenOpen && ButtonsActive && !ScreenCovered(Fades())) ButtonUpdate();
    AdvanceFade(Fades().black);
    if (Fades().black.level != 0) m_draws.Add(FrameDraw::Whole(Kind::kBlackFade, Fades().black.level));
    AdvanceFade(Fades().white);
    if (Fades().white.level != 0) m_draws.Add(FrameDraw::Whole(Kind::kWhiteFade, Fades().white.level));
    m_draws.Add(FrameDraw::Whole(Kind::kPictureDone));
    if (mode == kFrameNoInterface) {
      EndFrame(partial);
      return true;
    }
    // Each of these may hide the window, which stops the ones after it.
    if (!WindowHidden && IsScriptRunning()) DrawMessageWindow();
    if (!WindowHidden) BacklogDraw();
    if (!WindowHidden && m_systemMenu) m_systemMenu->OnFrame();
    if (!WindowHidden) DrawTextBoxes();
    if (!SystemScreenOpen()) DrawCursorAndPrompt();
    if (!WindowHidden && m_toolTip) m_toolTip->Draw();
  }
  UpdateSound();
  if (Config.showFps || Config.showCacheRate) {
    const InfoOverlayFigures figures = InfoOverlayFiguresOf(m_timer, ImageCacheHits(), ImageCacheLookups());
    m_draws.Add(FrameDraw::Text(Kind::kInfoOverlay,
                                InfoOverlayText(Config.showFps, Config.showCpu, Config.showCacheRate, figures)));
  }
  if (MessageLog.count > 0) {
    m_draws.Add(FrameDraw::Text(Kind::kMessageLog, MessageLogShown(MessageLog)));
    AgeMessageLog(Config.fps);
  }
  EndFrame(partial);
  return true;
}

void CScriptApp::EndFrame(bool partial) {
  m_frameChange = m_draws.End();
  if (partial) m_draws.Forget();
  const CMemPlane* back = m_display.BackBuffer();
  const CMemPlaneImpl* impl = back ? back->GetImpl() : nullptr;
  m_bufferSeen = impl ? BufferSeen{impl->GetPixels(), impl->Width(), impl->Height()} : BufferSeen{};
}

bool CScriptApp::BackBufferUnknown() const {
  const CMemPlane* back = m_display.BackBuffer();
  const CMemPlaneImpl* impl = back ? back->GetImpl() : nullptr;
  const BufferSeen now = impl ? BufferSeen{impl->GetPixels(), impl->Width(), impl->Height()} : BufferSeen{};
  return m_picture == Picture::kNone || m_display.IsDirty() || !m_display.GetScreenListeners().empty() ||
         LayerDrawTargetIsSet() || now.pixels != m_bufferSeen.pixels || now.width != m_bufferSeen.width ||
         now.height != m_bufferSeen.height;
}

void CScriptApp::Paint(const FrameDraw& draw, const RECT* clip) {
  using Kind = FrameDraw::Kind;
  CMemPlane* back = GetScreenSurface();
  switch (draw.kind) {
    case Kind::kClear:
      m_pastPicture = false;
      if (!clip) {
        // The last frame's picture is drawn over now; nothing asks for it while the new one is drawn.
        if (m_picture == Picture::kInSource) SetWaitingGamePicture(nullptr);
        m_picture = Picture::kNone;
      }
      m_display.Clear(clip);  // the back buffer's fill colour
      return;
    case Kind::kBlackFade:
      if (back) back->FadeEffect(255 - draw.opacity, clip);
      return;
    case Kind::kWhiteFade:
      if (back) {
        const uint32_t level = static_cast<uint32_t>(draw.opacity);
        back->GetImpl()->AddColor((level << 16) | (level << 8) | level, clip);
      }
      return;
    case Kind::kPictureDone:
      m_pastPicture = true;
      if (clip) {
        KeepGamePictureIn(*clip);
      } else if (const CMemPlane* picture = LayerPictureTarget(); picture && picture->GetImpl()->GetPixels()) {
        m_pictureSource = picture;
        m_picture = Picture::kInSource;
        SetWaitingGamePicture(this);
      }
      return;
    case Kind::kInfoOverlay:
      KeepGamePicture();
      if (back) DrawInfoOverlay(*back, draw.text);
      return;
    case Kind::kMessageLog:
      KeepGamePicture();
      if (back) DrawMessageLogLines(*back, draw.text);
      return;
    case Kind::kDrawnInPlace:
      return;
    default:
      // The interface asks for the draw target, which keeps the picture aside first.
      if (CMemPlane* target = m_pastPicture ? LayerDrawTarget() : LayerPictureTarget())
        PaintSurfaceDraw(*target, draw, clip);
      return;
  }
}

void CScriptApp::Present() {
  if (m_frameChange.whole) {
    m_display.Refresh(nullptr, true);
  } else if (m_frameChange.Any()) {
    m_display.Refresh(&m_frameChange.rect, true);
  } else {
    m_display.FollowMenuBar();
  }
}

// The right button hides and shows the message window, and ends skip mode.
void CScriptApp::UpdateWindowHiding() {
  if (SkipMode) {
    m_rightWasHeld = FrameInput.rightHeld;
    m_leftWasHeld = FrameInput.leftHeld;
    if (FrameInput.rightClick) {
      SkipMode = false;
      ResetInputEdges();
    }
    return;
  }
  // Pushes, not releases: the release of the same press is what closes the backlog.
  const bool rightPushed = FrameInput.rightHeld && !m_rightWasHeld;
  const bool leftPushed = FrameInput.leftHeld && !m_leftWasHeld;
  m_rightWasHeld = FrameInput.rightHeld;
  m_leftWasHeld = FrameInput.leftHeld;
  // The save and load screens and the scene gallery take the buttons for themselves.
  if (SaveScreenOpen || LoadScreenOpen || SceneGallery.active) return;
  const bool windowOpen = EngineState.presentation.window.state == 1;
  if (rightPushed && !WindowHidden && !BacklogOpen && !SystemScreenOpen() && !ButtonsActive && windowOpen) {
    WindowHidden = true;
  } else if (rightPushed && WindowHidden && !BacklogOpen && SceneReplay) {
    ReturnToGame();
    WindowHidden = false;
  } else if (rightPushed) {
    WindowHidden = false;
  } else if (leftPushed && WindowHidden && !BacklogOpen) {
    WindowHidden = false;
  } else {
    return;
  }
  ResetInputEdges();
}

void CScriptApp::OpenEditor(const char* scriptPath, int line) {
  LaunchEditor(m_editorFactory, AppInstanceHandle, scriptPath ? scriptPath : "", line);
}
