/*
 * Runs the player's interface for CSystemMenu each frame. Global flags choose the save or load
 * screen, then the settings screen, and otherwise the message-window buttons. Button pictures are
 * shared from the image cache from construction on. Backgrounds, the no-data picture and slot
 * thumbnails are loaded on first use and dropped by ReleaseClosedScreens once their screen closes.
 * Buttons made with HitScreenButton and HitBarButton pass through Hit and Pressed, which share one
 * cool-down counter. Setting m_shownPage to -1 makes the next frame call UpdateSlots to read
 * captions and thumbnails again, and Config values are edited in place, each followed by
 * RefreshGameMenu.
 */
#include "game/system/system_menu.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "game/app/config.h"
#include "game/app/frame_input.h"
#include "game/app/frame_scale.h"
#include "game/app/run_state.h"
#include "game/app/script_app.h"
#include "game/script/engine_state.h"
#include "game/sound/sound_channels.h"
#include "game/stage/image_cache.h"
#include "game/stage/picture_layers.h"
#include "game/system/file_utils.h"
#include "game/system/game_menu_refresh.h"
#include "game/system/save_file.h"
#include "game/system/save_thumbnail.h"
#include "game/text/backlog.h"
#include "game/text/cursor_prompt.h"
#include "game/text/fixed_text.h"
#include "game/text/full_width.h"
#include "game/text/message_window.h"
#include "game/text/text_box.h"
#include "game/text/tool_tip.h"
#include "platform/window/message_box.h"
#include "platform/text/sjis_literal.h"
#include "platform/core/win_types.h"
#include "sdk/framework/window_application.h"

namespace {

// The screens are laid out for an 800-pixel-wide picture whatever the window's size.
constexpr int32_t kLayoutWidth = 800;
// Shows the page number. ClearSlots hides boxes from kFirstCaptionBox through this one in one
// loop, so it must stay right after the caption boxes.
constexpr int kPageTextBox = 9;
// Caption boxes 3 to 8 hold the six slots: 3 + kSlotsPerPage is 9, which is the page box.
constexpr int kFirstCaptionBox = 3;
// Played by Pressed; slot clicks play kClickSound instead.
constexpr int kButtonSound = 7;
// At FrameScale() 1 a press blocks the next 20 frames; at a scale of 2 it blocks 10.
constexpr int32_t kCoolDownAt60 = 20;
constexpr int kOpaque = 256;
// SlotCaption reads at most this many bytes and keeps up to 255 of them as text.
constexpr int kCaptionBytes = 256;  // the message text at the head of a save

// Slot i of a page: two columns, three rows.
constexpr int32_t SlotX(int i) { return 106 + 334 * (i % 2); }
// Slot 3 sits at (106 + 334, 91 + 119) = (440, 210).
constexpr int32_t SlotY(int i) { return 91 + 119 * (i / 2); }

// Defaults to zero, so a missing picture gives an area that CursorIn never reports: left < cx <
// left + 0 cannot hold.
struct Size {
  int32_t width = 0;
  int32_t height = 0;
};

// A picture that could not be loaded takes no room.
Size SizeOf(const CMemPlane* image) {
  Size size;
  if (image) image->GetSize(&size.width, &size.height);
  return size;
}

// The bounds are strict, so edges do not count. The sums are taken in 64 bits so that configured
// positions plus sizes cannot overflow.
bool CursorIn(int32_t left, int32_t top, int32_t width, int32_t height) {
  const int64_t cx = FrameInput.cursorX;
  const int64_t cy = FrameInput.cursorY;
  return left < cx && cx < int64_t{left} + width && top < cy && cy < int64_t{top} + height;
}

// A picture that failed to load is skipped instead of drawn.
void Draw(CMemPlane* image, int32_t x, int32_t y) {
  if (image) DrawSprite(image, x, y, kOpaque, 0, 1);
}

// Only an explicit yes quits; any other answer is a no.
bool AskQuit() {
  return platform::MessageBox(GetAppWindowHandle(), "本当に終了しますか？"_sj, "確認"_sj, MB_YESNO) == IDYES;
}

// Keeps a page within 0 to kSavePages - 1, which is 0 to 99.
int32_t ClampedPage(int32_t page) { return std::clamp(page, 0, kSavePages - 1); }

// The preference is stored even with no running app. The app is passed the negation of windowed.
void SetDisplayWindowed(bool windowed) {
  Config.windowMode = windowed;
  if (RunningScriptApp) RunningScriptApp->SetDisplayMode(!windowed);
  RefreshGameMenu();
}

// "yyyy/mm/dd hh:mm<BR>" and the message at the head of the save; the empty slot's text when there
// is no save, and a slot that cannot be read says so: shown empty, a save would replace it unseen.
std::string SlotCaption(const std::string& savePath, bool& found) {
  // Found is set only when the file opened. FileExists tells an unreadable save apart from a
  // missing one.
  std::unique_ptr<FileTimeRecord> record = OpenFileKeepTimes(savePath);
  found = record != nullptr;
  if (!record) {
    if (FileExists(savePath)) return "----/--/-- --:--<BR><BR><BR>読み込めないデータ<HR>"_sj;
    return "0000/00/00 00:00<BR><BR><BR>NO DATA<HR>";
  }
  unsigned char head[kCaptionBytes] = {};
  // Reads the head of the file from offset 0. The text ends at the first NUL and is then cut to
  // 255 bytes on a character boundary.
  const size_t got = record->file.ReadSome(0, head);
  const std::string_view read(reinterpret_cast<const char*>(head), got);
  const std::string_view text = read.substr(0, read.find('\0'));
  const std::string message(text.substr(0, SjisFitLength(text, kCaptionBytes - 1)));
  // The write time is taken before the record is moved into CloseFileRestoreTimes.
  const int64_t writeNs = record->writeNs;
  CloseFileRestoreTimes(std::move(record));
  std::tm local{};
  // A failed conversion leaves an all-zero tm, which prints as 1900/01/00 00:00.
  if (!LocalTimeOfNs(writeNs, &local)) local = {};
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  return std::string(stamp) + "<BR>" + message + "<HR>";
}

// Value points into Config, and x, y is the bar's top-left corner.
struct Slider {
  int32_t* value;
  int32_t x;
  int32_t y;
  bool sound;  // the volumes take effect at once
};

// Two buttons share row y: the on button at onX and the off button at offX.
struct Switch {
  bool* value;
  int32_t onX;
  int32_t offX;
  int32_t y;
  const char* onTip;
  const char* offTip;
  bool sound;
};

// The pictures of the screens, in the order the interface loads them.
constexpr std::array<const char*, 11> kFixedPictures = {
    "cg\\system_save.png",
    "cg\\system_load.png",
    "cg\\system_bar.png",
    "cg\\system_onover.png",
    "cg\\system_onSelect.png",
    "cg\\system_offOVer.png",
    "cg\\system_offSelect.png",
    "cg\\system_right.png",
    "cg\\system_left.png",
    "cg\\system_right_over.png",
    "cg\\system_left_over.png",
};

}  // namespace

// The first eleven pictures follow kFixedPictures, and PictureNames repeats this same order.
CSystemMenu::CSystemMenu()
    : m_saveTab(LoadImageShared(kFixedPictures[0], 100)),
      m_loadTab(LoadImageShared(kFixedPictures[1], 100)),
      m_bar(LoadImageShared(kFixedPictures[2], 100)),
      m_onOver(LoadImageShared(kFixedPictures[3], 100)),
      m_onSelect(LoadImageShared(kFixedPictures[4], 100)),
      m_offOver(LoadImageShared(kFixedPictures[5], 100)),
      m_offSelect(LoadImageShared(kFixedPictures[6], 100)),
      m_right(LoadImageShared(kFixedPictures[7], 100)),
      m_left(LoadImageShared(kFixedPictures[8], 100)),
      m_rightOver(LoadImageShared(kFixedPictures[9], 100)),
      m_leftOver(LoadImageShared(kFixedPictures[10], 100)),
      m_backToGame(LoadImageShared(Config.backToGameButton.file, 100)),
      m_backToTitle(LoadImageShared(Config.backToTitleButton.file, 100)),
      m_windowMode(LoadImageShared(Config.windowModeButton.file, 100)),
      m_fullScreenMode(LoadImageShared(Config.fullScreenModeButton.file, 100)),
      m_quit(LoadImageShared(Config.quitButton.file, 100)),
      m_auto(LoadImageShared(Config.autoButton.file, 100)),
      m_skip(LoadImageShared(Config.skipButton.file, 100)),
      m_backlog(LoadImageShared(Config.backlogButton.file, 100)),
      m_quickSave(LoadImageShared(Config.quickSaveButton.file, 100)),
      m_quickLoad(LoadImageShared(Config.quickLoadButton.file, 100)),
      m_system(LoadImageShared(Config.systemButton.file, 100)) {
  // The page number has a fixed style, while the captions take theirs from Config.
  CreateTextBox(kPageTextBox, 16, RGB(128, 128, 128), RGB(192, 192, 192), 0);
  for (int i = 0; i < kSlotsPerPage; ++i) {
    CreateTextBox(kFirstCaptionBox + i, Config.slotCaptionSize, Config.slotCaptionColor, Config.slotCaptionShadow, 0);
  }
}

// Lists the eleven fixed files, then the eleven configured button files.
std::vector<std::string> CSystemMenu::PictureNames() {
  std::vector<std::string> names(kFixedPictures.begin(), kFixedPictures.end());
  for (const char* file : {Config.backToGameButton.file, Config.backToTitleButton.file, Config.windowModeButton.file, Config.fullScreenModeButton.file, Config.quitButton.file, Config.autoButton.file, Config.skipButton.file, Config.backlogButton.file, Config.quickSaveButton.file, Config.quickLoadButton.file, Config.systemButton.file})
    names.emplace_back(file);
  return names;
}

CSystemMenu::~CSystemMenu() = default;

// Out-of-range slots give null.
const CMemPlane* CSystemMenu::SlotThumbnail(int slot) const {
  return slot >= 0 && slot < kSlotsPerPage ? m_thumbnails[static_cast<size_t>(slot)].get() : nullptr;
}

// Fires only while the left button is held and the cool-down is spent. Resetting the input edges
// stops other handlers from taking the same press this frame.
bool CSystemMenu::Pressed() {
  if (!FrameInput.leftHeld || m_coolDown != 0) return false;
  m_coolDown = static_cast<int32_t>(kCoolDownAt60 / FrameScale());
  PlaySystemSe(kButtonSound);
  ResetInputEdges();
  AnswerPressUnderWay();
  return true;
}

// The hover picture, cursor and tip appear only while the cursor is inside. The tip shows only
// when it is non-empty and the app has a tooltip.
bool CSystemMenu::Hit(bool inside, CMemPlane* image, int32_t drawX, int32_t drawY, const char* tip) {
  if (!inside) return false;
  Draw(image, drawX, drawY);
  SetCursorKind(1);
  if (tip && *tip && RunningScriptApp && RunningScriptApp->ToolTip()) {
    RunningScriptApp->ToolTip()->Show(tip, static_cast<float>(drawX), static_cast<float>(drawY));
  }
  return Pressed();
}

// The hit area is the picture's own size, so a picture that failed to load makes no button.
bool CSystemMenu::HitScreenButton(int32_t x, int32_t y, CMemPlane* image, const char* tip) {
  const Size size = SizeOf(image);
  return Hit(CursorIn(x, y, size.width, size.height), image, x, y, tip);
}

bool CSystemMenu::HitBarButton(int32_t x, int32_t y, int32_t width, int32_t height, CMemPlane* image, const char* tip) {
  // Hit where the window stands now; the hover picture goes where the window is configured to be.
  const int32_t drawX = static_cast<int32_t>(int64_t{Config.messageWindowX} + x);
  const int32_t drawY = static_cast<int32_t>(int64_t{Config.messageWindowY} + y);
  return Hit(HitWindowButton(x, y, width, height), image, drawX, drawY, tip);
}

// Checks the same six buttons as WindowButtons, sized by their pictures, but does not look at the
// window's state.
bool CSystemMenu::CursorOverWindowButton() const {
  const std::pair<const ConfigButton*, const CMemPlane*> buttons[] = {
      {&Config.skipButton, m_skip.get()},           {&Config.autoButton, m_auto.get()},
      {&Config.quickSaveButton, m_quickSave.get()}, {&Config.quickLoadButton, m_quickLoad.get()},
      {&Config.backlogButton, m_backlog.get()},     {&Config.systemButton, m_system.get()},
  };
  for (const auto& [button, image] : buttons) {
    const Size size = SizeOf(image);
    if (HitWindowButton(button->x, button->y, size.width, size.height)) return true;
  }
  return false;
}

// The cool-down counts down once a frame before any button is tested. Closed screens are released
// before dispatch, so a screen closed from outside frees its pictures first.
void CSystemMenu::OnFrame() {
  if (m_coolDown > 0) --m_coolDown;
  ReleaseClosedScreens();
  if (SaveScreenOpen || LoadScreenOpen) {
    SaveLoadScreen();
  } else if (SettingsScreenOpen) {
    SettingsScreen();
  } else {
    WindowButtons();
  }
}

// The screens may be closed from outside (back to title, a load, the window menu): what they held
// goes, and their captions leave the screen with them.
void CSystemMenu::ReleaseClosedScreens() {
  if (!SettingsScreenOpen) m_settingsBackground.reset();
  // A shown page alone also triggers the release, so captions are hidden even when no background
  // was ever loaded.
  if (!SaveScreenOpen && !LoadScreenOpen && (m_screenBackground || m_shownPage != -1)) {
    ClearSlots();
    m_screenBackground.reset();
    m_noData.reset();
  }
}

void CSystemMenu::ClearSlots() {
  m_shownPage = -1;
  for (auto& thumbnail : m_thumbnails) thumbnail.reset();
  // Hides boxes 3 through 9: the six captions and the page number.
  for (int box = kFirstCaptionBox; box <= kPageTextBox; ++box) HideTextBox(box);
}

void CSystemMenu::CloseAllScreens() {
  SaveScreenOpen = false;
  LoadScreenOpen = false;
  SettingsScreenOpen = false;
  // The next load screen is the player's own unless the script opens it again.
  LoadScreenByScript = false;
}

// The background is reloaded whenever the screen switches between save and load.
void CSystemMenu::SaveLoadScreen() {
  const bool loading = !SaveScreenOpen;
  if (!m_screenBackground || m_screenBackgroundIsLoad != loading) {
    m_screenBackground = LoadImageCached(loading ? Config.loadScreenFile : Config.saveScreenFile, 100);
    m_screenBackgroundIsLoad = loading;
    m_noData = LoadImageCached(Config.noDataFile, 100);
  }
  Draw(m_screenBackground.get(), 0, 0);
  // Passing true closes every screen. Passing false keeps the flags the tab just set.
  const auto leave = [this](bool screensClose) {
    if (screensClose) CloseAllScreens();
    ClearSlots();
    m_screenBackground.reset();
  };

  // Quitting does not return, so the rest of the screen still runs this frame.
  if (HitScreenButton(Config.quitButton.x, Config.quitButton.y, m_quit.get(), nullptr) && AskQuit()) {
    QuitRequest = true;
  }
  // The save tab does not answer on a load screen the script opened.
  if (!LoadScreenByScript && HitScreenButton(0, 0, m_saveTab.get(), nullptr)) {
    SaveScreenOpen = true;
    LoadScreenOpen = false;
    leave(false);
    return;
  }
  // The load tab is right-aligned: x = 800 - width.
  if (HitScreenButton(kLayoutWidth - SizeOf(m_loadTab.get()).width, 0, m_loadTab.get(), nullptr)) {
    LoadScreenOpen = true;
    SaveScreenOpen = false;
    leave(false);
    return;
  }
  if (HitScreenButton(Config.backToGameButton.x, Config.backToGameButton.y, m_backToGame.get(), nullptr)) {
    leave(true);
    ResetInputEdges();
    return;
  }
  if (FrameInput.rightHeld) SettingsScreenOpen = false;
  if (HitScreenButton(Config.backToTitleButton.x, Config.backToTitleButton.y, m_backToTitle.get(), nullptr)) {
    ReturnToTitle();
    leave(true);
    ResetInputEdges();
    return;
  }
  // A right click leaves the same way back-to-game does.
  if (FrameInput.rightClick) {
    leave(true);
    ResetInputEdges();
    return;
  }

  // A page from the settings file may lie outside the hundred pages.
  int32_t& page = Config.savePage;
  // The page is edited in Config itself, so it is kept between visits.
  page = ClampedPage(page);
  if (page != m_shownPage) {
    m_shownPage = page;
    UpdateSlots();
    char number[16];
    // The page is shown one-based, so page 0 prints "001", then goes through ToFullWidth.
    std::snprintf(number, sizeof number, "%03d", page + 1);
    SetTextBoxPos(kPageTextBox, 380, 40, 320, 32);
    SetTextBoxText(kPageTextBox, ToFullWidth(number));
    SetTextBoxProgress(kPageTextBox, kTextBoxShowAll);
  }

  const Size slotSize = SizeOf(m_noData.get());
  for (int i = 0; i < kSlotsPerPage; ++i) {
    // Slot numbers run across pages: page 2, slot 4 is slot 16.
    const std::string path = SaveSlotPath(page * kSlotsPerPage + i);
    // Existence is checked every frame, apart from the captions read by UpdateSlots.
    const bool exists = FileExists(path);
    // A save without a thumbnail it can show looks like an empty slot, but still loads.
    CMemPlane* thumbnail = exists ? m_thumbnails[static_cast<size_t>(i)].get() : nullptr;
    Draw(thumbnail ? thumbnail : m_noData.get(), SlotX(i), SlotY(i));
    if (!CursorIn(SlotX(i), SlotY(i), slotSize.width, slotSize.height)) continue;
    SetCursorKind(1);
    if (!FrameInput.click) continue;
    PlaySystemSe(kClickSound);
    // A save keeps the screen open; the page is read again so the new caption and thumbnail
    // appear.
    if (!loading) {
      Save(path);
      m_shownPage = -1;
      ResetInputEdges();
      continue;
    }
    ResetInputEdges();
    // Clicking an empty slot while loading only plays the sound.
    if (exists) {
      leave(true);
      m_noData.reset();
      Load(path);
      return;
    }
  }

  if (FrameInput.scrollDown && page < kSavePages - 2) ++page;
  if (FrameInput.scrollUp && page > 0) --page;
  if (page > 0) {
    Draw(m_left.get(), 200, 36);
    if (HitScreenButton(200, 36, m_leftOver.get(), nullptr)) --page;
  }
  if (page < kSavePages - 1) {
    Draw(m_right.get(), 570, 36);
    if (HitScreenButton(570, 36, m_rightOver.get(), nullptr)) ++page;
  }
  // Clamps once more after the arrows move the page.
  page = ClampedPage(page);
}

void CSystemMenu::SettingsScreen() {
  // Loaded once; ReleaseClosedScreens drops it when the screen closes.
  if (!m_settingsBackground) m_settingsBackground = LoadImageCached(Config.systemBackgroundFile, 100);
  Draw(m_settingsBackground.get(), 0, 0);
  // The right button closes the screen, but the frame's buttons still answer the left one.
  if (FrameInput.rightHeld) {
    SettingsScreenOpen = false;
    ResetInputEdges();
  }

  const ConfigButton& title = Config.backToTitleButton;
  if (HitScreenButton(title.x, title.y, m_backToTitle.get(), "タイトルに戻ります"_sj)) {
    ReturnToTitle();
    SettingsScreenOpen = false;
    return;
  }
  const ConfigButton& game = Config.backToGameButton;
  if (HitScreenButton(game.x, game.y, m_backToGame.get(), "ゲームに戻ります。回想シーンの場合は回想を抜けます"_sj)) {
    SettingsScreenOpen = false;
    if (SceneReplay) ReturnToGame();
    return;
  }
  const ConfigButton& windowed = Config.windowModeButton;
  // The current mode's picture stays drawn, and a press acts only when it would change the mode.
  if (Config.windowMode) Draw(m_windowMode.get(), windowed.x, windowed.y);
  if (HitScreenButton(windowed.x, windowed.y, m_windowMode.get(), "画面をウィンドウモードに設定します"_sj) &&
      !Config.windowMode) {
    SetDisplayWindowed(true);
  }
  const ConfigButton& full = Config.fullScreenModeButton;
  if (!Config.windowMode) Draw(m_fullScreenMode.get(), full.x, full.y);
  if (HitScreenButton(full.x, full.y, m_fullScreenMode.get(), "画面をフリスクリーンモードに設定します"_sj) &&
      Config.windowMode) {
    SetDisplayWindowed(false);
  }
  if (HitScreenButton(Config.quitButton.x, Config.quitButton.y, m_quit.get(), "ゲームを終了します"_sj) && AskQuit()) {
    QuitRequest = true;
  }
  if (HitScreenButton(0, 0, m_saveTab.get(), nullptr)) {
    SaveScreenOpen = true;
    LoadScreenOpen = false;
    return;
  }
  if (HitScreenButton(kLayoutWidth - SizeOf(m_loadTab.get()).width, 0, m_loadTab.get(), nullptr)) {
    LoadScreenOpen = true;
    SaveScreenOpen = false;
    return;
  }

  const Size bar = SizeOf(m_bar.get());
  const Slider sliders[] = {
      {&Config.autoSpeed, 165, 241, false},   {&Config.messageSpeed, 165, 148, false},
      {&Config.bgm.volume, 496, 148, true},   {&Config.se.volume, 496, 264, true},
      {&Config.voice.volume, 496, 397, true},
  };
  for (const Slider& s : sliders) {
    if (bar.width > 0) {
      // A value of 40 on a 200-pixel bar fills 80 pixels.
      const int64_t shown = int64_t{std::clamp(*s.value, 0, 100)} * bar.width / 100;
      DrawSpriteClipped(m_bar.get(), s.x, s.y, static_cast<int>(shown));
    }
    // A bar without width has no inside, so it is never divided by.
    if (!FrameInput.leftHeld || !CursorIn(s.x, s.y, bar.width, bar.height)) continue;
    // A cursor 50 pixels into a 200-pixel bar gives 25. Sliders follow the held button every
    // frame, with no cool-down.
    const int64_t value = (int64_t{FrameInput.cursorX} - s.x) * 100 / bar.width;
    *s.value = static_cast<int32_t>(std::min<int64_t>(value, 100));
    // The text box reads the text speed every frame; the volumes go to the channels now.
    if (s.sound) ApplySoundSettings();
    RefreshGameMenu();
  }

  // SkipMode is a global rather than a Config field, but it is switched the same way.
  const Switch switches[] = {
      {&Config.effectsOn, 267, 319, 348, "画面効果をオンにします"_sj, "画面効果をオフにします"_sj, false},
      {&Config.autoOn, 267, 319, 213, "オートモード(メッセージ自動送り)をオンにします"_sj,
       "オートモード(メッセージ自動送り)をオフにします"_sj, false},
      {&SkipMode, 267, 319, 120, "メッセージスキップを設定します"_sj, "メッセージスキップを解除します"_sj, false},
      {&Config.se.on, 597, 650, 236, "効果音をオンにします"_sj, "効果音をオフにします"_sj, true},
      {&Config.voice.on, 597, 649, 369, "音声をオンにします"_sj, "音声をオフにします"_sj, true},
      {&Config.bgm.on, 595, 647, 120, "音楽をオンにします"_sj, "音楽をオフにします"_sj, true},
  };
  for (const Switch& s : switches) {
    if (*s.value) {
      Draw(m_onSelect.get(), s.onX, s.y);
    } else {
      Draw(m_offSelect.get(), s.offX, s.y);
    }
    // Both buttons are tested, and the pressed one sets the value to its side.
    for (const bool on : {true, false}) {
      if (!HitScreenButton(on ? s.onX : s.offX, s.y, on ? m_onOver.get() : m_offOver.get(), on ? s.onTip : s.offTip)) {
        continue;
      }
      *s.value = on;
      RefreshGameMenu();
      if (s.sound) ApplySoundSettings();
    }
  }
}

void CSystemMenu::WindowButtons() {
  // Bar buttons answer only while the message window is open and the backlog is closed.
  const bool windowOpen = EngineState.presentation.window.state == kWindowOpen;
  if (windowOpen && !BacklogOpen) {
    const auto bar = [this](const ConfigButton& button, const std::shared_ptr<CMemPlane>& image, const char* tip) {
      const Size size = SizeOf(image.get());
      return HitBarButton(button.x, button.y, size.width, size.height, image.get(), tip);
    };
    if (bar(Config.skipButton, m_skip, "次の選択肢までメッセージをスキップします"_sj)) {
      SkipMode = !SkipMode;
      RefreshGameMenu();
    }
    if (bar(Config.autoButton, m_auto, "メッセージの自動で先に進めます"_sj)) {
      Config.autoOn = !Config.autoOn;
      RefreshGameMenu();
    }
    if (bar(Config.quickSaveButton, m_quickSave, "クイックセーブします"_sj)) WriteSaveBlock(kQuickSavePath);
    if (bar(Config.quickLoadButton, m_quickLoad, "クイックロードします"_sj)) {
      // A load of no file does nothing at all: the press says why.
      if (FileExists(kQuickSavePath)) {
        Load(kQuickSavePath);
      } else {
        SaveInfoBox("クイックセーブデータがないため、クイックロードできません"_sj);
      }
    }
    if (bar(Config.backlogButton, m_backlog, "バックログを開きます"_sj)) OpenBacklog();
    if (bar(Config.systemButton, m_system, "システム設定画面を表示します"_sj)) SettingsScreenOpen = true;
    // The skip and auto pictures stay drawn as highlights while their modes are on.
    if (SkipMode) {
      Draw(m_skip.get(), Config.messageWindowX + Config.skipButton.x, Config.messageWindowY + Config.skipButton.y);
    }
    if (Config.autoOn) {
      Draw(m_auto.get(), Config.messageWindowX + Config.autoButton.x, Config.messageWindowY + Config.autoButton.y);
    }
  }
  // The backlog's close button has no picture: the backlog window shows it in its corner.
  constexpr int32_t kCloseX = 48, kCloseY = 0, kCloseSize = 32;
  // A 32 by 32 area at (48, 0) with no hover picture.
  if (BacklogOpen && Hit(CursorIn(kCloseX, kCloseY, kCloseSize, kCloseSize), nullptr, kCloseX, kCloseY, nullptr)) {
    CloseBacklog();
  }
}

bool CSystemMenu::Save(std::string_view path) {
  // The game picture feeds the thumbnail; with no running app, null is passed.
  const bool saved = SaveSlot(path, RunningScriptApp ? RunningScriptApp->GamePicture() : nullptr);
  // A screen of slots may be showing (the window menu saves over it): its captions and thumbnails
  // are read again, or a new save would read "NO DATA".
  m_shownPage = -1;
  RefreshGameMenu();
  return saved;
}

bool CSystemMenu::Load(std::string_view path) {
  // The file is checked whole first: a refused one leaves the screens as they are.
  if (!LoadSaveFile(path)) return false;
  // Once the load is accepted, every screen picture and flag is reset so the game resumes with no
  // screen open.
  for (auto& thumbnail : m_thumbnails) thumbnail.reset();
  m_screenBackground.reset();
  m_settingsBackground.reset();
  m_noData.reset();
  SettingsScreenOpen = false;
  LoadScreenByScript = false;
  m_shownPage = -1;
  SaveScreenOpen = false;
  LoadScreenOpen = false;
  RefreshGameMenu();
  return true;
}

void CSystemMenu::UpdateSlots() {
  // Clamped, so the -1 in m_shownPage still reads a real page.
  const int32_t page = ClampedPage(m_shownPage);
  for (int i = 0; i < kSlotsPerPage; ++i) {
    HideTextBox(kFirstCaptionBox + i);
    HideTextBox(kPageTextBox);
    auto& thumbnail = m_thumbnails[static_cast<size_t>(i)];
    thumbnail.reset();
    const std::string path = SaveSlotPath(page * kSlotsPerPage + i);
    bool found = false;
    const std::string caption = SlotCaption(path, found);
    // A thumbnail is loaded only when the file opened.
    if (found) thumbnail = LoadSlotThumbnail(path);
    // The caption sits to the right of the thumbnail: slot 0's box is at (230, 91), 150 by 119.
    SetTextBoxPos(kFirstCaptionBox + i, SlotX(i) + 124, SlotY(i), 150, 119);
    SetTextBoxText(kFirstCaptionBox + i, caption);
    SetTextBoxProgress(kFirstCaptionBox + i, kTextBoxShowAll);
  }
}

void CSystemMenu::OpenLoadScreenFromScript() {
  // -1 makes the next frame build the slots.
  m_shownPage = -1;
  LoadScreenOpen = true;
  LoadScreenByScript = true;
}
