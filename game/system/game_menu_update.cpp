// The menu bar brought up to date: one check mark a group from the settings, and the slot items
// from the save files.
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string>

#include "game/app/config.h"
#include "game/system/file_utils.h"
#include "game/system/game_menu_resource.h"
#include "game/app/script_app.h"
#include "game/app/script_app_hook.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"
#include "sdk/framework/window_application.h"

using namespace game_menu;

namespace {

// Unchecks the group, then checks the chosen item (0: none).
void CheckGroup(HMENU menu, std::initializer_list<UINT> group, UINT chosen) {
  // Unchecking the whole group first leaves at most one mark in it. Ids outside the list are never
  // touched.
  for (UINT id : group) CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
  // Zero leaves the group bare: CheckLevel passes it for a level of 0 or below, and
  // CheckColorDepthMenu for an unknown depth.
  if (chosen != 0) CheckMenuItem(menu, chosen, MF_BYCOMMAND | MF_CHECKED);
}

void CheckSwitch(HMENU menu, UINT id, bool checked) {
  CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Music, voice, sound effects and auto speed: full, at least 60, above 0, or none of the three.
void CheckLevel(HMENU menu, int value, UINT loud, UINT medium, UINT quiet) {
  // Example: 100 checks loud, 75 medium, 30 quiet, and 0 or less none. The off items are set apart
  // from this, from the on flags in UpdateMenu.
  const UINT chosen = value == 100 ? loud : value >= 60 ? medium : value > 0 ? quiet : 0;
  CheckGroup(menu, {loud, medium, quiet}, chosen);
}

UINT TextSpeedItem(int speed) {
  // Example: 100 is fastest, 45 or less slow, 76 to 99 fast, and 46 to 75 normal.
  if (speed == 100) return kTextFastest;
  if (speed <= 45) return kTextSlow;
  if (speed > 75) return kTextFast;
  return kTextNormal;
}

UINT OpacityItem(int alpha) {
  // Exact values are tested before ranges. 64 gives 25%, 100 gives 50%, 200 gives 75%.
  if (alpha == 0) return kWindowInvisible;
  if (alpha == 255) return kWindowOpaque;
  if (alpha <= 64) return kWindow25;
  if (alpha > 128) return kWindow75;
  return kWindow50;
}

UINT CacheItem(int size) {
  // 150 means maximum and 0 none. Otherwise 5 or less (negatives too) is small, 6 to 25 medium,
  // and over 25 large.
  if (size == 0) return kCacheNone;
  if (size == 150) return kCacheMaximum;
  if (size <= 5) return kCacheSmall;
  if (size > 25) return kCacheLarge;
  return kCacheMedium;
}

UINT MasterItem(int volume) {
  // Unlike CheckLevel, 0 or below picks the least item, so this group always has one mark. 60 to
  // 99 is medium and 1 to 59 quiet.
  if (volume == 100) return kMasterLoud;
  if (volume >= 60) return kMasterMedium;
  if (volume <= 0) return kMasterLeast;
  return kMasterQuiet;
}

// The caption of a slot item, and whether the slot holds a save.
bool SlotText(int slot, std::string* text) {
  char path[32];
  // Slots count from 0 here, the same file name format as SaveSlotPath, so slot 0 reads
  // data000.sav and its caption starts "01".
  std::snprintf(path, sizeof path, "savedata\\data%03d.sav", slot);
  std::tm t{};
  // Read through OpenFileKeepTimes, so looking at the menu does not change the file's times.
  if (!FileLocalWriteTime(path, &t)) {
    *text = "NO DATA";
    return false;
  }
  char caption[64];
  // The year prints in full, tm_year plus 1900. The other fields are two digits each.
  std::snprintf(caption, sizeof caption, "%02d %02d/%02d/%02d %02d:%02d", slot + 1, t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min);
  *text = caption;
  return true;
}

}  // namespace

void CScriptAppHook::UpdateMenu() {
  // Without a menu, for example in full screen with no bar, nothing is checked or renamed.
  HMENU menu = platform::GetMenu(GetAppWindowHandle());
  if (!menu) return;
  CheckGroup(menu, {kFullScreen, kWindow}, Config.windowMode ? kWindow : kFullScreen);
  CheckGroup(menu, {kTextFastest, kTextFast, kTextNormal, kTextSlow}, TextSpeedItem(Config.messageSpeed));
  CheckGroup(menu, {kWindowOpaque, kWindow75, kWindow50, kWindow25, kWindowInvisible},
             OpacityItem(Config.messageWindowAlpha));
  CheckGroup(menu, {kCacheMaximum, kCacheLarge, kCacheMedium, kCacheSmall, kCacheNone},
             CacheItem(Config.imageCacheSize));
  CheckGroup(menu, {kMasterLoud, kMasterMedium, kMasterQuiet, kMasterLeast}, MasterItem(Config.masterVolume));
  CheckLevel(menu, Config.bgm.volume, kBgmLoud, kBgmMedium, kBgmQuiet);
  CheckLevel(menu, Config.voice.volume, kVoiceLoud, kVoiceMedium, kVoiceQuiet);
  CheckLevel(menu, Config.se.volume, kSeLoud, kSeMedium, kSeQuiet);
  CheckLevel(menu, Config.autoSpeed, kAutoFast, kAutoNormal, kAutoSlow);
  CheckSwitch(menu, kSkipUnread, Config.skipUnread);
  CheckSwitch(menu, kReadTextAlpha, Config.readTextAlpha);
  CheckSwitch(menu, kReadTextFast, Config.readTextFast);
  CheckSwitch(menu, kEffects, Config.effectsOn);
  CheckSwitch(menu, kShowCacheRate, Config.showCacheRate);
  CheckSwitch(menu, kShowFps, Config.showFps);
  CheckSwitch(menu, kBgmDownForVoice, Config.bgmDownForVoice);
  CheckSwitch(menu, kTips, Config.tipsOn);
  // Each off item follows only its on flag. A volume of 0 with the channel on shows no mark in
  // either place.
  CheckSwitch(menu, kBgmOff, !Config.bgm.on);
  CheckSwitch(menu, kVoiceOff, !Config.voice.on);
  CheckSwitch(menu, kSeOff, !Config.se.on);
  CheckSwitch(menu, kAutoOff, !Config.autoOn);
  // Each file is looked at once for its two items.
  for (int slot = 0; slot < kSlots; ++slot) {
    std::string text;
    const bool saved = SlotText(slot, &text);
    const UINT save = kSaveSlots[static_cast<size_t>(slot)];
    const UINT load = kLoadSlots[static_cast<size_t>(slot)];
    // Both items get the same caption. Only the load item is greyed when the slot is empty, so an
    // empty slot can still be saved into.
    ModifyMenu(menu, save, MF_BYCOMMAND | MF_STRING, save, text.c_str());
    ModifyMenu(menu, load, MF_BYCOMMAND | MF_STRING | (saved ? 0 : MF_GRAYED), load, text.c_str());
  }
}

void CScriptAppHook::CheckColorDepthMenu(int depth) {
  HMENU menu = platform::GetMenu(GetAppWindowHandle());
  if (!menu) return;
  // Depth 0 stands for the window item. Any depth but 0, 16, 24 or 32 unchecks all four.
  const UINT chosen = depth == 0    ? kDepthWindow
                      : depth == 16 ? kDepth16
                      : depth == 24 ? kDepth24
                      : depth == 32 ? kDepth32
                                    : 0;
  CheckGroup(menu, {kDepthWindow, kDepth16, kDepth24, kDepth32}, chosen);
}
