/*
 * Routes the game window's menu commands to handlers that change settings, the display, the sound
 * or the save slots, and keeps the menu in step. OnWindowMessage passes each WM_COMMAND id to
 * RunCommand. RunCommand finds the first range in kCommands that holds the id and runs its handler
 * with a context of hook, game object and id. It refreshes the menu when the handler answers
 * kUpdate. Several handlers map the id to a value with ValueOf or to a settings flag with SwitchOf
 * and write it into Config; the sound ones then call ApplySoundSettings.
 */
#include "game/app/script_app_hook.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/app/config.h"
#include "game/app/script_app.h"
#include "game/app/version_info.h"
#include "game/script/engine_state.h"
#include "game/script/read_flag_table.h"
#include "game/sound/sound_channels.h"
#include "game/stage/image_cache.h"
#include "game/system/game_menu_resource.h"
#include "game/system/game_wallpaper.h"
#include "game/system/system_menu.h"
#include "game/text/cursor_prompt.h"
#include "game/text/message_window.h"
#include "platform/window/message_box.h"
#include "platform/text/sjis_literal.h"
#include "sdk/framework/window_application.h"

using namespace game_menu;

namespace {

// Whether the menu is brought up to date after the command. The load commands refresh it themselves
// when they load, and a command that asks leaves it as it was.
enum class After { kUpdate, kNothing };

// Everything a handler may need: the hook (for the colour depth change), the game object and the
// id that chose it, so one handler can serve a whole range of ids.
struct CommandContext {
  CScriptAppHook& hook;
  CScriptApp& app;
  UINT id;
};

using CommandFn = After (*)(const CommandContext&);

// The value of the id's place among ids, in the same order as values.
template <size_t N>
int ValueOf(UINT id, const UINT (&ids)[N], const int (&values)[N]) {
  // Linear search by position; an id absent from ids falls back to the first value, so TextSpeed
  // with an unknown id would give 90.
  for (size_t i = 0; i < N; ++i)
    if (ids[i] == id) return values[i];
  return values[0];
}

// The id's index in the slot list, e.g. kSaveSlots[3] gives 3; an id not in the list gives kSlots.
int SlotOf(UINT id, const std::array<UINT, kSlots>& ids) {
  return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
}

std::string SlotPath(int slot) {
  char path[32];
  // Zero-padded to three digits: slot 3 gives savedata\data003.sav.
  std::snprintf(path, sizeof path, "savedata\\data%03d.sav", slot);
  return path;
}

bool Ask(const char* text, const char* caption, UINT flags) {
  // Any answer other than IDYES counts as no.
  return platform::MessageBox(GetAppWindowHandle(), text, caption, flags) == IDYES;
}

After Quit(const CommandContext& c) {
  // InvalidateThread is called only when the player confirms and the game object has its
  // application; either way the menu is left as it was.
  if (Ask("Vrelを終了しますか？"_sj, "終了確認"_sj, MB_YESNO | MB_DEFBUTTON2 | MB_TOPMOST) && c.app.Application())
    c.app.Application()->InvalidateThread();
  return After::kNothing;
}

After ColorDepth(const CommandContext& c) {
  // kDepth24 asks for 24 bits; every other id routed here (kDepth32) asks for 32.
  c.hook.ChangeColorDepth(c.id == kDepth24 ? 24 : 32);
  return After::kUpdate;
}

After Version(const CommandContext&) {
  platform::MessageBox(GetAppWindowHandle(), VersionInfoText(Config.title), "バージョン情報"_sj,
                       MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
  return After::kUpdate;
}

// The picture kept at the end of the last frame's game picture, before the message window: no
// frame is drawn for it, so the script and the fades stay where the player sees them.
After Wallpaper(const CommandContext& c) {
  SetGamePictureAsWallpaper(c.app.GamePicture());
  return After::kUpdate;
}

After FullScreen(const CommandContext& c) {
  // Acts only on a real change; choosing full screen while already in it just refreshes the menu.
  // Config is written before SetDisplayMode runs.
  if (Config.windowMode) {
    Config.windowMode = false;
    c.app.SetDisplayMode(true);
  }
  return After::kUpdate;
}

After Windowed(const CommandContext& c) {
  if (!Config.windowMode) {
    Config.windowMode = true;
    c.app.SetDisplayMode(false);
  }
  return After::kUpdate;
}

After TextSpeed(const CommandContext& c) {
  // Ids and values pair by position: kTextSlow gives 30, kTextFastest 100.
  Config.messageSpeed = ValueOf(c.id, {kTextFast, kTextNormal, kTextSlow, kTextFastest}, {90, 60, 30, 100});
  return After::kUpdate;
}

// A switch of the settings, by the id.
bool* SwitchOf(UINT id) {
  // kAutoOff, kVoiceOff, kSeOff and kBgmOff point at the on flags, so their commands flip that
  // flag rather than set it to false.
  switch (id) {
    case kSkipUnread:
      return &Config.skipUnread;
    case kReadTextAlpha:
      return &Config.readTextAlpha;
    case kReadTextFast:
      return &Config.readTextFast;
    case kEffects:
      return &Config.effectsOn;
    case kShowCacheRate:
      return &Config.showCacheRate;
    case kShowFps:
      return &Config.showFps;
    case kBgmDownForVoice:
      return &Config.bgmDownForVoice;
    case kAutoOff:
      return &Config.autoOn;
    case kTips:
      return &Config.tipsOn;
    case kVoiceOff:
      return &Config.voice.on;
    case kSeOff:
      return &Config.se.on;
    case kBgmOff:
      return &Config.bgm.on;
    default:
      return nullptr;
  }
}

After Toggle(const CommandContext& c) {
  // An id with no switch changes nothing, though the menu is still refreshed.
  if (bool* value = SwitchOf(c.id)) *value = !*value;
  return After::kUpdate;
}

After SoundToggle(const CommandContext& c) {
  // Toggle's answer is ignored; the sound settings are reapplied only after the flag has flipped.
  Toggle(c);
  ApplySoundSettings();
  return After::kUpdate;
}

After ClearReadMarks(const CommandContext&) {
  // Read flags are cleared only on Yes; either way the menu is left untouched.
  if (Ask("本当にクリアしますか？"_sj, "確認"_sj, MB_YESNO)) ClearReadFlags();
  return After::kNothing;
}

// The cache starts empty at its new size, so the hit rate counts from there.
After CacheSize(const CommandContext& c) {
  FlushImageCache();
  // kCacheMedium gives 25; kCacheMaximum has its own table entry but lands here too, giving 150.
  Config.imageCacheSize =
      ValueOf(c.id, {kCacheNone, kCacheSmall, kCacheMedium, kCacheLarge, kCacheMaximum}, {0, 5, 25, 50, 150});
  return After::kUpdate;
}

After BackToTitle(const CommandContext&) {
  ReturnToTitle();
  return After::kNothing;
}

After VoiceVolume(const CommandContext& c) {
  Config.voice.volume = ValueOf(c.id, {kVoiceLoud, kVoiceMedium, kVoiceQuiet}, {100, 70, 40});
  ApplySoundSettings();
  return After::kUpdate;
}

After WindowOpacity(const CommandContext& c) {
  Config.messageWindowAlpha =
      ValueOf(c.id, {kWindowOpaque, kWindow75, kWindow50, kWindow25, kWindowInvisible}, {255, 192, 128, 64, 0});
  MessageWindowState& window = EngineState.presentation.window;
  // The new opacity reaches the window at once only while its state is 1; in any other state only
  // Config holds it.
  if (window.state == 1) window.opacity = Config.messageWindowAlpha;
  return After::kUpdate;
}

After MasterVolume(const CommandContext& c) {
  Config.masterVolume = ValueOf(c.id, {kMasterLoud, kMasterMedium, kMasterQuiet, kMasterLeast}, {100, 70, 40, 0});
  ApplySoundSettings();
  return After::kUpdate;
}

After SeVolume(const CommandContext& c) {
  Config.se.volume = ValueOf(c.id, {kSeLoud, kSeMedium, kSeQuiet}, {100, 70, 40});
  ApplySoundSettings();
  return After::kUpdate;
}

After AutoSpeed(const CommandContext& c) {
  Config.autoSpeed = ValueOf(c.id, {kAutoFast, kAutoNormal, kAutoSlow}, {100, 70, 40});
  // Choosing a speed also turns auto mode on.
  Config.autoOn = true;
  return After::kUpdate;
}

After BgmVolume(const CommandContext& c) {
  Config.bgm.volume = ValueOf(c.id, {kBgmLoud, kBgmMedium, kBgmQuiet}, {100, 70, 40});
  ApplySoundSettings();
  return After::kUpdate;
}

After SaveSlot(const CommandContext& c) {
  // Without a system menu the save is skipped, but the menu still refreshes.
  if (CSystemMenu* menu = c.app.SystemMenu()) menu->Save(SlotPath(SlotOf(c.id, kSaveSlots)));
  return After::kUpdate;
}

After LoadSlot(const CommandContext& c) {
  if (CSystemMenu* menu = c.app.SystemMenu()) menu->Load(SlotPath(SlotOf(c.id, kLoadSlots)));
  return After::kNothing;
}

struct MenuCommand {
  UINT first;
  UINT last;
  CommandFn run;
};

// Scanned in order, and the first range holding the id wins, so ranges must not overlap. Each
// range takes every id from first to last, so the ids inside a range have to be consecutive. The
// save and load slots are split at slot 3 into two ranges each.
constexpr MenuCommand kCommands[] = {
    {kQuit, kQuit, Quit},
    {kDepth24, kDepth24, ColorDepth},
    {kDepth32, kDepth32, ColorDepth},
    {kVersion, kVersion, Version},
    {kWallpaper, kWallpaper, Wallpaper},
    {kFullScreen, kFullScreen, FullScreen},
    {kWindow, kWindow, Windowed},
    {kTextFast, kTextFastest, TextSpeed},
    {kSkipUnread, kSkipUnread, Toggle},
    {kReadTextAlpha, kReadTextFast, Toggle},
    {kClearReadFlags, kClearReadFlags, ClearReadMarks},
    {kEffects, kEffects, Toggle},
    {kCacheNone, kCacheLarge, CacheSize},
    {kReturnToTitle, kReturnToTitle, BackToTitle},
    {kShowCacheRate, kShowFps, Toggle},
    {kCacheMaximum, kCacheMaximum, CacheSize},
    {kVoiceLoud, kVoiceQuiet, VoiceVolume},
    {kVoiceOff, kVoiceOff, SoundToggle},
    {kBgmDownForVoice, kBgmDownForVoice, Toggle},
    {kWindowOpaque, kWindowInvisible, WindowOpacity},
    {kMasterLoud, kMasterLeast, MasterVolume},
    {kSeLoud, kSeQuiet, SeVolume},
    {kSeOff, kSeOff, SoundToggle},
    {kAutoFast, kAutoSlow, AutoSpeed},
    {kAutoOff, kAutoOff, Toggle},
    {kBgmLoud, kBgmQuiet, BgmVolume},
    {kBgmOff, kBgmOff, SoundToggle},
    {kSaveSlots[0], kSaveSlots[2], SaveSlot},
    {kLoadSlots[0], kLoadSlots[2], LoadSlot},
    {kSaveSlots[3], kSaveSlots[9], SaveSlot},
    {kLoadSlots[3], kLoadSlots[9], LoadSlot},
    {kTips, kTips, Toggle},
};

}  // namespace

// Registered with the window for the hook's whole lifetime; the destructor takes it off again.
CScriptAppHook::CScriptAppHook(CScriptApp& app) : m_app(app) { AddWindowHook(this); }

CScriptAppHook::~CScriptAppHook() { RemoveWindowHook(this); }

LRESULT CScriptAppHook::OnWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
  // The system would put its own cursor back on every move.
  if (message == WM_MOUSEMOVE) ShowCursorKind();
  // The command id is the low 16 bits of wParam.
  if (message == WM_COMMAND) RunCommand(static_cast<UINT>(wParam & 0xFFFF));
  // Every message is answered with 0.
  return 0;
}

void CScriptAppHook::RunCommand(unsigned id) {
  // An id in no range does nothing, not even a menu refresh.
  for (const MenuCommand& command : kCommands) {
    if (id < command.first || id > command.last) continue;
    if (command.run({*this, m_app, id}) == After::kUpdate) UpdateMenu();
    return;
  }
}

void CScriptAppHook::ChangeColorDepth(int depth) {
  CDIBDraw& display = m_app.Display();
  const int width = Config.screenWidth;
  const int height = Config.screenHeight;
  // Between Begin and End the depths are tried from the fewest bits up, then a window as the last
  // resort: depth 24 tries 24, then 32, then the window; depth 0 tries the window alone.
  display.BeginChangeDisplay();
  // The first mode granted wins; the later attempts of the same change ask nothing.
  if (depth != 0 && depth != 24 && depth != 32) display.TestDisplayMode(width, height, true, 16);
  if (depth != 0 && depth != 32) display.TestDisplayMode(width, height, true, 24);
  if (depth != 0) display.TestDisplayMode(width, height, true, 32);
  display.TestDisplayMode(width, height, false, 0);
  display.EndChangeDisplay();
  // In a window the recorded depth is 0; the check marks follow the mode the display ended in, not
  // the one asked for.
  const int current = display.IsFullScreenMode() ? display.GetColorDepth() : 0;
  m_app.SetColorDepth(current);
  CheckColorDepthMenu(current);
}
