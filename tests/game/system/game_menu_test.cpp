// The game window's menu bar in the running game: the items are chosen as the player would, the
// pump hands the command over between frames, and the settings, the check marks and the slot items
// are looked at in the frames after.
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "game/app/config.h"
#include "game/text/cursor_prompt.h"
#include "game/script/engine_state.h"
#include "game/text/fixed_text.h"
#include "game/system/game_menu_refresh.h"
#include "game/system/game_menu_resource.h"
#include "game/stage/image_cache.h"
#include "game/script/read_flag_table.h"
#include "game/app/run_state.h"
#include "game/app/script_app.h"
#include "game/app/win_main.h"
#include "tests/game/fixtures/game_folder.h"
#include "tests/game/fixtures/message_box_recorder.h"
#include "platform/input/cursor.h"
#include "platform/desktop/cursor_pos.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/desktop_wallpaper.h"
#include "platform/desktop/display_mode.h"
#include "platform/window/menu.h"
#include "platform/window/presenter.h"
#include "platform/core/quit_signal.h"
#include "platform/window/simulated_input.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "tests/game/fixtures/script_harness.h"
#include "sdk/framework/idle_callback.h"
#include "sdk/framework/window_application.h"
#include "sdk/graphics/mem_plane.h"
#include "sdk/graphics/mem_plane_impl.h"
#include "sdk/graphics/png_writer.h"
#include "tests/game/fixtures/time_zone_scope.h"

namespace {

using namespace game_menu;
namespace fs = std::filesystem;

constexpr int kF1Key = 0x01000030;  // the toolkit's number of the full-screen key

// A message on an open window: the game waits for a click and nothing moves on its own.
constexpr const char* kScript = "OPENWINDOW\nテスト\n\nEND\n"_sj;

// Looked up on each call, so every step sees the window of the game that is running.
HWND Window() { return GetAppWindowHandle(); }
// The menu bar of that window, also fetched anew on each use.
HMENU Menu() { return platform::GetMenu(Window()); }

// The item of the id anywhere in the menu, depth first.
std::optional<platform::MenuItemInfo> Item(HMENU menu, UINT id) {
  // Separators are skipped and submenu entries are only descended into, so a caption that opens a
  // submenu is never returned. The first matching leaf wins, and nullopt means no leaf carries the
  // id.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    platform::MenuItemInfo info;
    GetMenuItemInfoAt(menu, i, info);
    if (info.submenu) {
      if (auto found = Item(info.submenu, id)) return found;
    } else if (!(info.flags & MF_SEPARATOR) && info.id == id) {
      return info;
    }
  }
  return std::nullopt;
}

// Looks the item up by command id, so items deep in submenus are found straight from the bar.
bool Checked(UINT id) { return (GetMenuState(Menu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
// Greyed items are the ones the player cannot choose, such as the load item of an empty slot.
bool Grey(UINT id) { return (GetMenuState(Menu(), id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
std::string Text(UINT id) {
  auto item = Item(Menu(), id);
  // "(missing)" makes a comparison fail with a readable value when the id is not in the menu.
  return item ? item->text : "(missing)";
}

// The items of a group that carry a check mark.
std::vector<UINT> CheckedOf(const std::vector<UINT>& group) {
  // Kept in the order of the group, so the expected lists below are written in that order.
  std::vector<UINT> checked;
  for (UINT id : group)
    if (Checked(id)) checked.push_back(id);
  return checked;
}

// Runs each step in the game's idle time, gap pumps after the one before (each pump is followed by
// a frame unless a menu is open), then ends the game.
class Steps : public CIdleCallback {
 public:
  // gap must be at least 1, since OnIdle divides by it.
  Steps(std::vector<std::function<void()>> steps, int gap) : m_steps(std::move(steps)), m_gap(gap) {}
  void OnIdle() override {
    // Only every gap-th idle call does anything. For example, with gap 3, calls 3, 6 and 9 run
    // steps 0, 1 and 2, and call 12 asks the game to quit.
    if (++m_calls % m_gap != 0) return;
    const size_t i = static_cast<size_t>(m_calls / m_gap - 1);
    if (i < m_steps.size()) {
      m_steps[i]();
    } else {
      // Once every step has run, each further gap-th call sets the quit request again until
      // WinMain returns.
      QuitRequest = true;
    }
  }
  // Counts the gap-th calls reached, including those that asked to quit. With 3 steps and gap 3 it
  // is 3 after the last step and 4 once quit was asked, but only 2 if the game ended before call
  // 9.
  size_t done() const { return static_cast<size_t>(m_calls / m_gap); }

 private:
  std::vector<std::function<void()>> m_steps;
  int m_gap;
  // Idle calls so far; the step index is derived from this count and not stored separately.
  int m_calls = 0;
};

class GameMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clears any quit left over from an earlier game, which would otherwise end this one before
    // its first step.
    platform::ClearQuitSignal();
    // Every game starts from this script, saved with CR-LF line ends.
    folder.dir.Write("start.txt", CrLf(kScript));
  }

  // Plays the game in the folder with the steps; false when the game ended before the last step.
  bool Play(std::vector<std::function<void()>> steps, int gap = 3) {
    // Counted before the vector is moved into the runner.
    const size_t count = steps.size();
    Steps runner(std::move(steps), gap);
    // Registered before WinMain so the game's idle time reaches the runner from the first frame.
    IdleCallbacks().push_back(&runner);
    // Static, so the pointers handed to WinMain point to lasting storage; the command line is
    // empty.
    static char commandLine[] = "";
    static int module = 0;
    // Runs the whole game and returns only after it has ended, either through the runner's quit
    // request or through a command such as Quit.
    WinMain(&module, nullptr, commandLine, 1);
    // The runner lives in this stack frame, so it must leave the shared list before Play returns.
    std::erase(IdleCallbacks(), &runner);
    return runner.done() >= count;
  }

  // The game's folder for this test; folder.dir writes and reads the files in it.
  GameFolderScope folder;
  // Records each message box the game shows and answers it with the value last given to SetAnswer.
  MessageBoxRecorder boxes;
};

TEST_F(GameMenuTest, TheBarHoldsEveryCaptionAndIdOnceInItsPlace) {
  // Each line is indented two spaces per level. Separators read "-", submenus read their caption,
  // and leaf items read their caption and id.
  std::string tree;
  int items = 0;
  std::vector<UINT> ids;
  std::function<void(HMENU, int)> walk = [&](HMENU menu, int depth) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      platform::MenuItemInfo info;
      GetMenuItemInfoAt(menu, i, info);
      tree += std::string(static_cast<size_t>(depth) * 2, ' ');
      if (info.flags & MF_SEPARATOR) {
        tree += "-\n";
      } else if (info.submenu) {
        tree += info.text + "\n";
        walk(info.submenu, depth + 1);
      } else {
        tree += info.text + " " + std::to_string(info.id) + "\n";
        // Only the ids of leaf items are collected and counted.
        ids.push_back(info.id);
        ++items;
      }
    }
  };
  // One step is enough: it walks the bar as the running game built it.
  ASSERT_TRUE(Play({[&] { walk(Menu(), 0); }}));
  // The slot items already show their slots ("NO DATA": the folder has no saves).
  const std::string expected = std::string("ロード(&L)\n"_sj) +
                               "  NO DATA 40084\n  NO DATA 40085\n  NO DATA 40086\n  NO DATA 40094\n"
                               "  NO DATA 40095\n  NO DATA 40096\n  NO DATA 40097\n  NO DATA 40098\n"
                               "  NO DATA 40099\n  NO DATA 40100\n" +
                               "セーブ(&S)\n"_sj +
                               "  NO DATA 40081\n  NO DATA 40082\n  NO DATA 40083\n  NO DATA 40087\n"
                               "  NO DATA 40088\n  NO DATA 40089\n  NO DATA 40090\n  NO DATA 40091\n"
                               "  NO DATA 40092\n  NO DATA 40093\n" +
                               "設定(&C)\n"
                               "  画面(&G)\n"
                               "    フルスクリーン(&F) 40020\n"
                               "    ウインドウ(&W) 40021\n"
                               "    -\n"
                               "    チップスを表示する 40102\n"
                               "  メッセージ(&M)\n"
                               "    表示速度(&S)\n"
                               "      最速 40025\n      -\n      速い 40022\n      普通 40023\n      遅い 40024\n"
                               "    オートモード(&A)\n"
                               "      速い 40072\n      普通 40073\n      遅い 40074\n      -\n      無し 40075\n"
                               "    既読/未読(&R)\n"
                               "      未読の文章もスキップする 40026\n      -\n"
                               "      一度見た文章は半透明で表示する 40028\n"
                               "      一度見た文章は高速で表示する 40029\n      -\n"
                               "      未読/既読フラグをクリアする 40031\n"
                               "    ウィンドウ(&W)\n"
                               "      通常表示 40058\n      -\n      半透明表示(75%) 40059\n"
                               "      半透明表示(50%) 40060\n      半透明表示(25%) 40061\n      -\n"
                               "      表示しない 40062\n"
                               "  エフェクト(&E)\n    使用する 40033\n"
                               "  サウンド(&S)\n"
                               "    全体音量(&A)\n"
                               "      音量(大) 40064\n      音量(中) 40065\n      音量(小) 40066\n      -\n"
                               "      最小 40067\n"
                               "    BGM(&B)\n"
                               "      音量(大) 40076\n      音量(中) 40077\n      音量(小) 40078\n      -\n"
                               "      無し 40079\n      -\n      音声を再生する時にBGMの音量を下げる 40057\n"
                               "    音声(&V)\n"
                               "      音量(大) 40053\n      音量(中) 40054\n      音量(小) 40055\n      -\n"
                               "      無し 40056\n"
                               "    効果音(&S)\n"
                               "      音量(大) 40068\n      音量(中) 40069\n      音量(小) 40070\n      -\n"
                               "      無音 40071\n"
                               "  画像キャッシュ(&C)\n"
                               "    最大(メモリ使用量約300M) 40052\n    -\n"
                               "    大(メモリ使用量約100M) 40048\n    中(メモリ使用量約50M) 40047\n"
                               "    小(メモリ使用量約10M) 40046\n    -\n"
                               "    無し(キャッシュにメモリを使用しない) 40045\n"
                               "  情報表示(&I)\n"
                               "    キャッシュヒット率を表示 40050\n    現在のフレームレートを表示 40051\n"
                               "その他(&O)\n"
                               "  この絵を壁紙に設定する(&W) 40019\n  -\n"
                               "  タイトル画面にもどる(&T) 40049\n  -\n"
                               "  バージョン情報(&V) 40009\n"
                               "終了(&X) 40001\n"_sj;
  EXPECT_EQ(tree, expected);
  std::sort(ids.begin(), ids.end());
  // After sorting, any repeated id sits next to its twin, where adjacent_find finds it.
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an id twice";
  // 69 leaves: 10 load slots and 10 save slots, 45 items under the settings menu, 3 under the
  // other menu, and the quit item.
  EXPECT_EQ(items, 69);
}

// Every command through its item: the setting it changes, the check marks of its group, and
// whether the menu was brought up to date after it. That last one shows through slot 10, whose
// save file appears behind the menu's back before each command.
TEST_F(GameMenuTest, EveryCommandSetsItsValueAndItsGroupsMark) {
  struct Case {
    const char* name;
    UINT id;
    std::function<int()> value;
    int expected;
    std::vector<UINT> group;
    std::vector<UINT> checked;
    // False for the two questions answered No: they leave the menu as it was, so slot 10 still
    // reads NO DATA.
    bool updates = true;
  };
  // Groups whose marks exclude each other. The off items and lone switches are checked as groups
  // of one.
  const std::vector<UINT> speed = {kTextFastest, kTextFast, kTextNormal, kTextSlow};
  const std::vector<UINT> autoSpeed = {kAutoFast, kAutoNormal, kAutoSlow};
  const std::vector<UINT> opacity = {kWindowOpaque, kWindow75, kWindow50, kWindow25, kWindowInvisible};
  const std::vector<UINT> cache = {kCacheMaximum, kCacheLarge, kCacheMedium, kCacheSmall, kCacheNone};
  const std::vector<UINT> master = {kMasterLoud, kMasterMedium, kMasterQuiet, kMasterLeast};
  const std::vector<UINT> bgm = {kBgmLoud, kBgmMedium, kBgmQuiet};
  const std::vector<UINT> voice = {kVoiceLoud, kVoiceMedium, kVoiceQuiet};
  const std::vector<UINT> se = {kSeLoud, kSeMedium, kSeQuiet};
  // Both build getters that read the setting when called and not when the case is made, so each
  // check sees the value after the command.
  auto flag = [](bool& b) { return [&b] { return static_cast<int>(b); }; };
  auto number = [](int32_t& n) { return [&n] { return static_cast<int>(n); }; };
  // Each case starts from the settings the ones before it left.
  const std::vector<Case> cases = {
      {"text fast", kTextFast, number(Config.messageSpeed), 90, speed, {kTextFast}},
      {"text normal", kTextNormal, number(Config.messageSpeed), 60, speed, {kTextNormal}},
      {"text slow", kTextSlow, number(Config.messageSpeed), 30, speed, {kTextSlow}},
      {"text fastest", kTextFastest, number(Config.messageSpeed), 100, speed, {kTextFastest}},
      {"skip unread on", kSkipUnread, flag(Config.skipUnread), 1, {kSkipUnread}, {kSkipUnread}},
      {"read text alpha on", kReadTextAlpha, flag(Config.readTextAlpha), 1, {kReadTextAlpha}, {kReadTextAlpha}},
      {"read text fast on", kReadTextFast, flag(Config.readTextFast), 1, {kReadTextFast}, {kReadTextFast}},
      {"effects off", kEffects, flag(Config.effectsOn), 0, {kEffects}, {}},
      {"cache rate on", kShowCacheRate, flag(Config.showCacheRate), 1, {kShowCacheRate}, {kShowCacheRate}},
      {"cache rate off", kShowCacheRate, flag(Config.showCacheRate), 0, {kShowCacheRate}, {}},
      {"frame rate on", kShowFps, flag(Config.showFps), 1, {kShowFps}, {kShowFps}},
      {"frame rate off", kShowFps, flag(Config.showFps), 0, {kShowFps}, {}},
      {"music down for voices off", kBgmDownForVoice, flag(Config.bgmDownForVoice), 0, {kBgmDownForVoice}, {}},
      {"tips off", kTips, flag(Config.tipsOn), 0, {kTips}, {}},
      {"voices off", kVoiceOff, flag(Config.voice.on), 0, {kVoiceOff}, {kVoiceOff}},
      {"effects sounds off", kSeOff, flag(Config.se.on), 0, {kSeOff}, {kSeOff}},
      {"music off", kBgmOff, flag(Config.bgm.on), 0, {kBgmOff}, {kBgmOff}},
      {"music on", kBgmOff, flag(Config.bgm.on), 1, {kBgmOff}, {}},
      {"auto on", kAutoOff, flag(Config.autoOn), 1, {kAutoOff}, {}},
      {"auto off", kAutoOff, flag(Config.autoOn), 0, {kAutoOff}, {kAutoOff}},
      {"auto slow turns auto on", kAutoSlow, flag(Config.autoOn), 1, {kAutoOff}, {}},
      {"auto fast", kAutoFast, number(Config.autoSpeed), 100, autoSpeed, {kAutoFast}},
      {"auto normal", kAutoNormal, number(Config.autoSpeed), 70, autoSpeed, {kAutoNormal}},
      {"auto slow", kAutoSlow, number(Config.autoSpeed), 40, autoSpeed, {kAutoSlow}},
      {"cache none", kCacheNone, number(Config.imageCacheSize), 0, cache, {kCacheNone}},
      {"cache small", kCacheSmall, number(Config.imageCacheSize), 5, cache, {kCacheSmall}},
      {"cache medium", kCacheMedium, number(Config.imageCacheSize), 25, cache, {kCacheMedium}},
      {"cache large", kCacheLarge, number(Config.imageCacheSize), 50, cache, {kCacheLarge}},
      {"cache maximum", kCacheMaximum, number(Config.imageCacheSize), 150, cache, {kCacheMaximum}},
      {"window 75%", kWindow75, number(Config.messageWindowAlpha), 192, opacity, {kWindow75}},
      {"window 50%", kWindow50, number(Config.messageWindowAlpha), 128, opacity, {kWindow50}},
      {"window 25%", kWindow25, number(Config.messageWindowAlpha), 64, opacity, {kWindow25}},
      {"the open window takes the opacity at once",
       kWindowInvisible,
       [] { return static_cast<int>(EngineState.presentation.window.opacity); },
       0,
       opacity,
       {kWindowInvisible}},
      {"window opaque", kWindowOpaque, number(Config.messageWindowAlpha), 255, opacity, {kWindowOpaque}},
      {"master medium", kMasterMedium, number(Config.masterVolume), 70, master, {kMasterMedium}},
      {"master quiet", kMasterQuiet, number(Config.masterVolume), 40, master, {kMasterQuiet}},
      {"master least", kMasterLeast, number(Config.masterVolume), 0, master, {kMasterLeast}},
      {"master loud", kMasterLoud, number(Config.masterVolume), 100, master, {kMasterLoud}},
      {"music loud", kBgmLoud, number(Config.bgm.volume), 100, bgm, {kBgmLoud}},
      {"music medium", kBgmMedium, number(Config.bgm.volume), 70, bgm, {kBgmMedium}},
      {"music quiet", kBgmQuiet, number(Config.bgm.volume), 40, bgm, {kBgmQuiet}},
      {"voice loud", kVoiceLoud, number(Config.voice.volume), 100, voice, {kVoiceLoud}},
      {"voice medium", kVoiceMedium, number(Config.voice.volume), 70, voice, {kVoiceMedium}},
      {"voice quiet", kVoiceQuiet, number(Config.voice.volume), 40, voice, {kVoiceQuiet}},
      {"effects loud", kSeLoud, number(Config.se.volume), 100, se, {kSeLoud}},
      {"effects medium", kSeMedium, number(Config.se.volume), 70, se, {kSeMedium}},
      {"effects quiet", kSeQuiet, number(Config.se.volume), 40, se, {kSeQuiet}},
      {"the version box", kVersion, [this] { return static_cast<int>(boxes.boxes().size()); }, 1, {}, {}},
      {"the title question, answered",
       kReturnToTitle,
       [this] { return static_cast<int>(boxes.boxes().size()); },
       2,
       {},
       {},
       false},
      {"the read-mark question, answered",
       kClearReadFlags,
       [this] { return static_cast<int>(boxes.boxes().size()); },
       3,
       {},
       {},
       false},
  };
  // Both questions below are answered No, so the game neither returns to the title nor clears the
  // read marks, and the remaining steps still run.
  boxes.SetAnswer(IDNO);
  // Slot 10's save, written before each command without telling the menu. Its caption changes only
  // if the command brought the menu up to date.
  const std::string marker = "savedata/data009.sav";
  std::vector<std::function<void()>> steps;
  for (const Case& c : cases) {
    // Each case becomes two steps: the command, then the checks one gap later, after the game has
    // handled the command between frames. The case is copied into each lambda.
    steps.push_back([&, c] {
      folder.dir.Write(marker, "x");
      platform::SimulateMenuCommand(Window(), c.id);
    });
    steps.push_back([&, c] {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(c.value(), c.expected);
      EXPECT_EQ(CheckedOf(c.group), c.checked);
      // Any slot caption other than NO DATA means the menu was refreshed after the command.
      EXPECT_EQ(Text(kSaveSlots[9]) != "NO DATA", c.updates);
      fs::remove(folder.dir.File(marker));
      // Removing the marker and refreshing here puts slot 10 back to NO DATA before the next case.
      RunningScriptApp->Hook().UpdateMenu();
    });
  }
  // 100 steps for the 50 cases, three pumps apart by default.
  ASSERT_TRUE(Play(steps));
  // One box for each case that raises one: the version box and the two questions.
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_EQ(boxes.boxes()[0].caption, "バージョン情報"_sj);
  EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
  // rfind from position 0 can only match at the start, so this checks that the text begins with
  // the title and version line.
  EXPECT_EQ(boxes.boxes()[0].text.rfind("テスト Version 1.1\n"_sj, 0), 0u);
  // The about text names each of these somewhere.
  for (const char* library : {"Ogg Vorbis", "TinyXML", "libjpeg-turbo", "libpng", "zlib", "Qt", "SDL2", "FreeType",
                              "Fontconfig", "FFmpeg", "GIFLIB", "IPA"})
    EXPECT_NE(boxes.boxes()[0].text.find(library), std::string::npos) << library;
  EXPECT_EQ(boxes.boxes()[1].text, "本当にタイトルに戻りますか？"_sj);
  EXPECT_EQ(boxes.boxes()[2].text, "本当にクリアしますか？"_sj);
  EXPECT_EQ(boxes.boxes()[2].caption, "確認"_sj);
  EXPECT_EQ(boxes.boxes()[2].flags, MB_YESNO);
}

// Values the settings screen or vrel.xml set, and how the marks read them.
TEST_F(GameMenuTest, MarksFollowValuesSetElsewhere) {
  struct Case {
    const char* name;
    std::function<void()> set;
    std::vector<UINT> group;
    std::vector<UINT> checked;
  };
  // Each setting is written directly, and only RefreshGameMenu runs before the check. Neighbouring
  // values show where a mark changes. Text speed 45, midway between slow's 30 and normal's 60,
  // still marks slow, while 46 marks normal. Cache 6 and 26 mark the next larger size, medium (25)
  // and large (50). Opacity 128 marks 50%, while 129 already marks 75%.
  const std::vector<Case> cases = {
      {"master 50",
       [] { Config.masterVolume = 50; },
       {kMasterLoud, kMasterMedium, kMasterQuiet, kMasterLeast},
       {kMasterQuiet}},
      {"master 60",
       [] { Config.masterVolume = 60; },
       {kMasterLoud, kMasterMedium, kMasterQuiet, kMasterLeast},
       {kMasterMedium}},
      {"master -5",
       [] { Config.masterVolume = -5; },
       {kMasterLoud, kMasterMedium, kMasterQuiet, kMasterLeast},
       {kMasterLeast}},
      {"music 50", [] { Config.bgm.volume = 50; }, {kBgmLoud, kBgmMedium, kBgmQuiet}, {kBgmQuiet}},
      {"music 60", [] { Config.bgm.volume = 60; }, {kBgmLoud, kBgmMedium, kBgmQuiet}, {kBgmMedium}},
      {"music 0", [] { Config.bgm.volume = 0; }, {kBgmLoud, kBgmMedium, kBgmQuiet}, {}},
      {"voice 0", [] { Config.voice.volume = 0; }, {kVoiceLoud, kVoiceMedium, kVoiceQuiet}, {}},
      {"effects 0", [] { Config.se.volume = 0; }, {kSeLoud, kSeMedium, kSeQuiet}, {}},
      {"effects 1", [] { Config.se.volume = 1; }, {kSeLoud, kSeMedium, kSeQuiet}, {kSeQuiet}},
      {"auto speed 0", [] { Config.autoSpeed = 0; }, {kAutoFast, kAutoNormal, kAutoSlow}, {}},
      {"text speed 45",
       [] { Config.messageSpeed = 45; },
       {kTextFastest, kTextFast, kTextNormal, kTextSlow},
       {kTextSlow}},
      {"text speed 46",
       [] { Config.messageSpeed = 46; },
       {kTextFastest, kTextFast, kTextNormal, kTextSlow},
       {kTextNormal}},
      {"text speed 76",
       [] { Config.messageSpeed = 76; },
       {kTextFastest, kTextFast, kTextNormal, kTextSlow},
       {kTextFast}},
      {"cache 26",
       [] { Config.imageCacheSize = 26; },
       {kCacheMaximum, kCacheLarge, kCacheMedium, kCacheSmall, kCacheNone},
       {kCacheLarge}},
      {"cache 6",
       [] { Config.imageCacheSize = 6; },
       {kCacheMaximum, kCacheLarge, kCacheMedium, kCacheSmall, kCacheNone},
       {kCacheMedium}},
      {"opacity 64",
       [] { Config.messageWindowAlpha = 64; },
       {kWindowOpaque, kWindow75, kWindow50, kWindow25, kWindowInvisible},
       {kWindow25}},
      {"opacity 129",
       [] { Config.messageWindowAlpha = 129; },
       {kWindowOpaque, kWindow75, kWindow50, kWindow25, kWindowInvisible},
       {kWindow75}},
      {"opacity 128",
       [] { Config.messageWindowAlpha = 128; },
       {kWindowOpaque, kWindow75, kWindow50, kWindow25, kWindowInvisible},
       {kWindow50}},
      {"the off switches when off",
       [] { Config.bgm.on = Config.voice.on = Config.se.on = Config.autoOn = false; },
       {kBgmOff, kVoiceOff, kSeOff, kAutoOff},
       {kBgmOff, kVoiceOff, kSeOff, kAutoOff}},
      {"the off switches when on",
       [] { Config.bgm.on = Config.voice.on = Config.se.on = Config.autoOn = true; },
       {kBgmOff, kVoiceOff, kSeOff, kAutoOff},
       {}},
      {"the screen in a window", [] { Config.windowMode = true; }, {kFullScreen, kWindow}, {kWindow}},
  };
  // A value of 0 for music, voice, effects or auto speed leaves its whole group unmarked. Effects
  // at 1 still marks quiet, and master at -5 marks least.
  std::vector<std::function<void()>> steps;
  for (const Case& c : cases) {
    // c is taken by reference, since cases lives until Play returns.
    steps.push_back([&c] {
      SCOPED_TRACE(c.name);
      c.set();
      RefreshGameMenu();
      EXPECT_EQ(CheckedOf(c.group), c.checked);
    });
  }
  // Gap 1 runs a step on every idle call, since nothing has to happen between setting and
  // checking.
  ASSERT_TRUE(Play(steps, 1));
}

TEST_F(GameMenuTest, SlotItemsShowTheSaveTimeAndLoadOnlyWhatExists) {
  TimeZoneScope zone("JST-9");
  // Slot 2 from a save made elsewhere, read-only; slot 10 exists too.
  auto fixture = [&](const char* name, time_t when, bool readOnly) {
    folder.dir.Write(std::string("savedata/") + name, "x");
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.dir.File(std::string("savedata/") + name).c_str(), times, 0), 0);
    if (readOnly) fs::permissions(folder.dir.File(std::string("savedata/") + name), fs::perms::owner_read);
  };
  fixture("data001.sav", 1700000000, true);   // 2023/11/15 07:13:20 in the zone
  fixture("data009.sav", 1699973999, false);  // 2023/11/14 23:59:59
  std::string savedText;
  ASSERT_TRUE(Play({
      [&] {
        // Slot 1 has no file: saving into it is allowed, but loading from it is not.
        EXPECT_EQ(Text(kSaveSlots[0]), "NO DATA");
        EXPECT_FALSE(Grey(kSaveSlots[0]));
        EXPECT_TRUE(Grey(kLoadSlots[0]));
        // Captions show the two-digit slot number and the local write time to the minute. The 20
        // seconds past the minute in 1700000000 do not show.
        EXPECT_EQ(Text(kSaveSlots[1]), "02 2023/11/15 07:13");
        EXPECT_EQ(Text(kLoadSlots[1]), "02 2023/11/15 07:13");
        EXPECT_FALSE(Grey(kLoadSlots[1])) << "a read-only save loads";
        // Slot 10's file is data009.sav: file numbers start at 000, slot numbers at 01.
        EXPECT_EQ(Text(kLoadSlots[9]), "10 2023/11/14 23:59");
        // Indices 2, 3 and 8 are slots 3, 4 and 9, which have no file.
        for (int slot : {2, 3, 8}) {
          EXPECT_EQ(Text(kLoadSlots[static_cast<size_t>(slot)]), "NO DATA");
          EXPECT_TRUE(Grey(kLoadSlots[static_cast<size_t>(slot)]));
        }
        // The save of slot 1, through its item.
        platform::SimulateMenuCommand(Window(), kSaveSlots[0]);
      },
      [&] {
        // The save of slot 1 went to data000.sav.
        ASSERT_TRUE(fs::exists(folder.dir.File("savedata/data000.sav")));
        struct stat st {};
        ASSERT_EQ(stat(folder.dir.File("savedata/data000.sav").c_str(), &st), 0);
        std::tm now{};
        // The save happened at the current time, so the expected caption is built from the new
        // file's write time in the same zone.
        localtime_r(&st.st_mtim.tv_sec, &now);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "01 %04d/%02d/%02d %02d:%02d", now.tm_year + 1900, now.tm_mon + 1,
                      now.tm_mday, now.tm_hour, now.tm_min);
        EXPECT_EQ(Text(kSaveSlots[0]), stamp);
        EXPECT_EQ(Text(kLoadSlots[0]), stamp);
        EXPECT_FALSE(Grey(kLoadSlots[0]));
        // What the save holds, then a change the load must undo, with the screens open.
        savedText = FixedText(EngineStateSnapshot.messageText);
        CopyFixedText(EngineState.messageText, "changed");
        // Both screens are marked open so the load can be seen closing them.
        SaveScreenOpen = LoadScreenOpen = true;
        platform::SimulateMenuCommand(Window(), kLoadSlots[0]);
      },
      [&] {
        // The load put back the message text the save held.
        EXPECT_EQ(FixedText(EngineState.messageText), savedText);
        EXPECT_FALSE(SaveScreenOpen);
        EXPECT_FALSE(LoadScreenOpen);
        // An empty slot's load: its item cannot be chosen, and posted it changes nothing.
        CopyFixedText(EngineState.messageText, "kept");
        platform::SimulateMenuCommand(Window(), kLoadSlots[3]);
        platform::PostMessage(Window(), WM_COMMAND, kLoadSlots[3], 0);
      },
      [&] {
        EXPECT_EQ(FixedText(EngineState.messageText), "kept");
        // Nor did the attempt create the slot's file.
        EXPECT_FALSE(fs::exists(folder.dir.File("savedata/data003.sav")));
      },
  }));
  // The save held the script's opening message.
  EXPECT_EQ(savedText, "テスト"_sj);
  // Neither saving nor loading raised a box.
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(GameMenuTest, QuitAsksAndOnlyYesEndsTheGame) {
  // Shows how far the steps got after the first answer.
  int framesAfterNo = 0;
  boxes.SetAnswer(IDNO);
  const bool allStepsRan = Play({
      [&] {
        // A setting changed just before a refused quit must survive it.
        platform::SimulateMenuCommand(Window(), kTextSlow);
        platform::SimulateMenuCommand(Window(), kQuit);
      },
      [&] {
        framesAfterNo = 1;
        EXPECT_EQ(Config.messageSpeed, 30);
        // Now the answer is Yes: the game ends during this step's command, so no later step runs.
        boxes.SetAnswer(IDYES);
        platform::SimulateMenuCommand(Window(), kQuit);
      },
      [&] { framesAfterNo = 2; },  // never reached: the game has ended
      [&] {},
  });
  // Play reports false because steps were left when the game ended.
  EXPECT_FALSE(allStepsRan);
  EXPECT_EQ(framesAfterNo, 1);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Vrelを終了しますか？"_sj);
  EXPECT_EQ(boxes.boxes()[0].caption, "終了確認"_sj);
  // No is the default button.
  EXPECT_EQ(boxes.boxes()[0].flags, MB_YESNO | MB_DEFBUTTON2 | MB_TOPMOST);
  // The shutdown wrote the settings back, with the speed chosen before.
  EXPECT_NE(folder.dir.Read("vrel.xml").find("<message speed=\"30\""), std::string::npos);
  // The shutdown also leaves meridiane.mfl in the folder.
  EXPECT_TRUE(fs::exists(folder.dir.File("meridiane.mfl")));
}

TEST_F(GameMenuTest, ClearingReadMarksTakesAYes) {
  ASSERT_TRUE(Play({
      [&] {
        MarkLineRead(5);
        boxes.SetAnswer(IDNO);
        platform::SimulateMenuCommand(Window(), kClearReadFlags);
      },
      [&] {
        // Answered No, the mark stays.
        EXPECT_TRUE(IsLineRead(5));
        boxes.SetAnswer(IDYES);
        platform::SimulateMenuCommand(Window(), kClearReadFlags);
      },
      [&] {
        EXPECT_FALSE(IsLineRead(5));
        EXPECT_TRUE(std::all_of(ReadFlagTable.begin(), ReadFlagTable.end(), [](uint8_t f) { return f == 0; }));
      },
  }));
  // One question per command, whatever the answer.
  EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(GameMenuTest, ChoosingACacheSizeEmptiesTheCacheFirst) {
  PngFixture png;
  png.width = 2;
  png.height = 2;
  // Two rows of six bytes: three bytes for each of the two pixels.
  png.rows.assign(2, std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(WritePng(folder.dir.File("p.png"), png));
  ASSERT_TRUE(Play({
      [&] {
        Config.imageCacheSize = 50;
        // The first load fills the cache, so at least one later load counts as a hit.
        for (int i = 0; i < 3; ++i) LoadImageCached("p.png", 100.0);
        EXPECT_GT(ImageCacheHits(), 0);
        platform::SimulateMenuCommand(Window(), kCacheMedium);
      },
      [&] {
        // Choosing medium emptied the cache and reset both counters, and the size is now medium's
        // 25.
        EXPECT_EQ(ImageCacheHits(), 0);
        EXPECT_EQ(ImageCacheLookups(), 0);
        EXPECT_EQ(ImageCacheSize(), 25);
        LoadImageCached("p.png", 100.0);
        EXPECT_EQ(ImageCacheLookups(), 1);
        EXPECT_EQ(ImageCacheHits(), 0) << "the picture was decoded again";
      },
  }));
}

// Sets an environment variable for the life of the object.
class EnvScope {
 public:
  // The old value is copied, since the string getenv returns may change once setenv runs.
  EnvScope(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_previous = old;
    // 1: replaces any value already set.
    setenv(name, value.c_str(), 1);
  }
  // Puts the old value back, or removes the variable if it had none.
  ~EnvScope() {
    if (m_previous) {
      setenv(m_name, m_previous->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }

 private:
  // Not owned: the name passed in must outlive the object, as string literals do.
  const char* m_name;
  // Empty when the variable was unset, which differs from being set to an empty string.
  std::optional<std::string> m_previous;
};

// The 24-bit bottom-up BMP file of a picture, as the wallpaper must be.
std::string BmpOf(const CMemPlane& picture) {
  const CMemPlaneImpl* p = picture.GetImpl();
  const int w = p->Width(), h = p->Height();
  // Each row is padded to a multiple of 4 bytes. For example, width 3 gives 9 bytes, rounded up to
  // 12, and width 320 gives 960 with no padding.
  const int row = (w * 3 + 3) & ~3;
  // A 54-byte header (14 bytes for the file, 40 for the info block), then the rows. The zero fill
  // leaves padding and unset fields at 0.
  std::string file(54 + static_cast<size_t>(row) * h, '\0');
  // Writes the low `bytes` bytes of v at offset `at`, lowest byte first.
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  // Total file size, then the offset where the pixel rows start.
  put(2, static_cast<uint32_t>(file.size()), 4);
  put(10, 54, 4);
  // Info block size, then width and a positive height, which marks the rows as bottom-up.
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  // One plane at 24 bits per pixel, with compression left at 0.
  put(26, 1, 2);
  put(28, 24, 2);
  // Horizontal and vertical resolution, in pixels per metre.
  put(38, 3780, 4);
  put(42, 3780, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(54 + static_cast<size_t>(h - 1 - y) * row + x * 3, p->GetRow(y)[x], 3);
  return file;
}

TEST_F(GameMenuTest, TheWallpaperIsTheGamePictureWithoutTheWindow) {
  // A blue message window over the bottom rows.
  folder.dir.Write("vrel.xml", ConfigWithWindowAtBottom());
  ASSERT_TRUE(WriteBlueWindowPicture(folder.dir));
  // With this desktop value the game calls the Plasma tool checked below.
  EnvScope desktop("XDG_CURRENT_DESKTOP", "KDE");
  // The copy the desktop reads goes under this directory, inside the test's folder.
  EnvScope data("XDG_DATA_HOME", folder.dir.File("home"));
  std::vector<std::vector<std::string>> calls;
  int toolResult = 0;
  // Every external command goes to this recorder instead. It keeps the argv and returns
  // toolResult, which is 0 for the first attempt.
  platform::CommandRunner previous = platform::SetCommandRunner([&](const std::vector<std::string>& argv) {
    calls.push_back(argv);
    return toolResult;
  });
  std::string expected;
  uint32_t shownWindowPixel = 0;
  // Ten pumps between steps let frames run before anything is looked at, and the first step only
  // waits.
  const bool played = Play({
                               [&] {},
                               [&] {
                                 std::vector<uint32_t> front;
                                 int w = 0, h = 0;
                                 ASSERT_TRUE(platform::CaptureFrontImage(Window(), &front, &w, &h));
                                 // Row 230, column 10 of the shown image, inside the window over
                                 // the bottom rows.
                                 shownWindowPixel = front[static_cast<size_t>(230 * w + 10)];
                                 ASSERT_NE(RunningScriptApp->GamePicture(), nullptr);
                                 // The expected wallpaper is built from the game picture just
                                 // before the command.
                                 expected = BmpOf(*RunningScriptApp->GamePicture());
                                 platform::SimulateMenuCommand(Window(), kWallpaper);
                               },
                               [&] {
                                 // The tool returns 1 for the second attempt, which the game must
                                 // report as a failure.
                                 toolResult = 1;
                                 platform::SimulateMenuCommand(Window(), kWallpaper);
                               },
                           },
                           10);
  // Restored before any assertion below can end the test.
  platform::SetCommandRunner(std::move(previous));
  ASSERT_TRUE(played);
  EXPECT_NE(shownWindowPixel & 0xFF, 0u) << "the window showed on the screen";
  // 320 by 240 pixels: rows of 960 bytes, no padding, after the 54-byte header.
  ASSERT_EQ(expected.size(), 54u + 960u * 240u);
  // File row 10 counts from the bottom, so this is picture row 229, column 10, next to the screen
  // pixel sampled above; here its first byte is 0.
  EXPECT_EQ(expected[54 + 10 * 960 + 10 * 3], 0) << "but not in the picture";
  // The picture is also kept as savedata/wallpaper.bmp.
  EXPECT_TRUE(folder.dir.Read("savedata/wallpaper.bmp") == expected);
  // One tool call for each attempt.
  ASSERT_EQ(calls.size(), 2u);
  // The copy lies in a vrel folder under XDG_DATA_HOME.
  const std::string copy = fs::path(folder.dir.File("home")) / "vrel" / "wallpaper.bmp";
  EXPECT_EQ(calls[0], (std::vector<std::string>{"plasma-apply-wallpaperimage", copy}));
  EXPECT_TRUE(folder.dir.Read("home/vrel/wallpaper.bmp") == expected);
  // The second time the desktop refused, and said so once.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "壁紙の設定に失敗しました"_sj);
  EXPECT_EQ(boxes.boxes()[0].caption, "エラー"_sj);
}

// Records the requests the mode switch would grant and refuses those the test names.
struct ModeLog {
  // Each request, in order: "mode <depth>" for a mode switch (with " refused" when refused),
  // otherwise "normal" or "exclusive" from the request's flags.
  std::vector<std::string> seen;
  // When true, every mode switch is refused; other requests are always granted.
  bool refuseModes = false;
  ModeLog() {
    platform::SetDisplayModePolicy([this](const platform::DisplayModeRequest& r) {
      const bool mode = r.kind == platform::DisplayModeRequest::Kind::DisplayMode;
      const bool refused = mode && refuseModes;
      seen.push_back(mode ? "mode " + std::to_string(r.depth) + (refused ? " refused" : "")
                          : (r.flags == DDSCL_NORMAL ? "normal" : "exclusive"));
      return !refused;
    });
  }
  // Removes the policy so that later tests run without it.
  ~ModeLog() { platform::SetDisplayModePolicy({}); }
};

TEST_F(GameMenuTest, ColourDepthTriesFullScreenUpwardsThenTheWindow) {
  ModeLog modes;
  ASSERT_TRUE(Play({
      [&] {
        // Drops the requests made at start-up.
        modes.seen.clear();
        // Posted directly, since the bar has no item for this command.
        platform::PostMessage(Window(), WM_COMMAND, kDepth24, 0);
      },
      [&] {
        EXPECT_EQ(modes.seen, (std::vector<std::string>{"exclusive", "mode 24"}));
        EXPECT_TRUE(RunningScriptApp->Display().IsFullScreenMode());
        EXPECT_EQ(RunningScriptApp->Display().GetColorDepth(), 24);
        EXPECT_EQ(RunningScriptApp->ColorDepth(), 24);
        // -1 means no item carries this id.
        EXPECT_EQ(GetMenuState(Menu(), kDepth24, MF_BYCOMMAND), -1) << "the bar has no depth items";
        modes.seen.clear();
        modes.refuseModes = true;
        platform::PostMessage(Window(), WM_COMMAND, kDepth24, 0);
      },
      [&] {
        // Refused at 24, the game leaves full screen, tries 24 and then 32 in exclusive mode, and
        // returns to the window when both fail.
        EXPECT_EQ(modes.seen, (std::vector<std::string>{"normal", "exclusive", "mode 24 refused", "exclusive",
                                                        "mode 32 refused", "normal"}));
        EXPECT_FALSE(RunningScriptApp->Display().IsFullScreenMode());
        EXPECT_EQ(RunningScriptApp->ColorDepth(), 0);
      },
  }));
}

TEST_F(GameMenuTest, FullScreenShowsTheBarOnlyUnderTheCursorAndAnOpenMenuStopsTheGame) {
  uint64_t copiesWhenOpened = 0;
  int fullHeight = 0;
  // Height of the client area, read from a capture.
  auto clientHeight = [] {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    platform::CaptureClientArea(Window(), &pixels, &w, &h);
    return h;
  };
  ASSERT_TRUE(Play({
      [&] { platform::SimulateMenuCommand(Window(), kFullScreen); },
      [&] {
        EXPECT_FALSE(Config.windowMode);
        EXPECT_TRUE(RunningScriptApp->Display().IsFullScreenMode());
        EXPECT_EQ(CheckedOf({kFullScreen, kWindow}), std::vector<UINT>{kFullScreen});
        // The cursor is in the middle of the picture, so the bar stays hidden.
        platform::SetCursorClientPos(Window(), 100, 150);
        EXPECT_EQ(platform::GetActiveWindow(), Window()) << "still the window in use";
      },
      [&] {
        // Height without the bar, the reference for the steps below.
        fullHeight = clientHeight();
        // The cursor on the screen's fifth row, in the black band above the scaled picture.
        RECT picture;
        ASSERT_TRUE(platform::GetPictureRect(Window(), &picture));
        ASSERT_GT(picture.top, 5);
        // Scales the screen offset from the picture's top by 240 over the picture's height on the
        // screen. For example, with top 60 and bottom 1020, (5-60)*240/960 gives -13, a point
        // above the picture.
        platform::SetCursorClientPos(Window(), 100, (5 - picture.top) * 240 / (picture.bottom - picture.top));
      },
      [&] {
        EXPECT_EQ(clientHeight(), fullHeight - platform::MenuBarHeight()) << "the bar shows over the picture";
        // Opens one of the bar's menus, as a click on the bar would.
        platform::SimulateMenuOpen(Window(), 2);
      },
      [&] {
        EXPECT_TRUE(platform::IsMenuOpen(Window()));
        // Front-image copies counted while the menu is open.
        copiesWhenOpened = platform::CountFrontImageCopies(Window()).copies;
      },
      [&] {
        EXPECT_EQ(platform::CountFrontImageCopies(Window()).copies, copiesWhenOpened) << "no frame ran";
        platform::SimulateMenuClose(Window());
      },
      [&] {
        EXPECT_FALSE(platform::IsMenuOpen(Window()));
        // Closing the menu lets frames run again.
        EXPECT_GT(platform::CountFrontImageCopies(Window()).copies, copiesWhenOpened);
        // Moves the cursor back into the picture, away from the top.
        platform::SetCursorClientPos(Window(), 100, 150);
      },
      [&] {
        EXPECT_EQ(clientHeight(), fullHeight) << "the bar went away";
        // Back to a window through the menu.
        platform::SimulateMenuCommand(Window(), kWindow);
      },
      [&] {
        EXPECT_TRUE(Config.windowMode);
        EXPECT_FALSE(RunningScriptApp->Display().IsFullScreenMode());
        EXPECT_EQ(CheckedOf({kFullScreen, kWindow}), std::vector<UINT>{kWindow});
        // The full-screen key changes the mode behind the menu's back; the marks follow it.
        platform::SimulateKey(Window(), kF1Key, true);
      },
      [&] { platform::SimulateKey(Window(), kF1Key, false); },
      [&] {
        // Key press and release went to full screen, and the marks moved with it.
        EXPECT_FALSE(Config.windowMode);
        EXPECT_TRUE(RunningScriptApp->Display().IsFullScreenMode());
        EXPECT_EQ(CheckedOf({kFullScreen, kWindow}), std::vector<UINT>{kFullScreen});
      },
  }));
  EXPECT_GT(fullHeight, 0);
}

// A mouse move puts back the cursor of the kind the game chose last, and the message goes on.
TEST_F(GameMenuTest, AMouseMoveShowsTheCursorOfTheCurrentKind) {
  // Cursor kind 1 gives the pointing hand and kind 0 the arrow.
  const struct {
    int kind;
    platform::CursorShape shape;
  } cases[] = {{1, platform::CursorShape::kPointingHand}, {0, platform::CursorShape::kArrow}};
  ASSERT_TRUE(Play({[&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.kind);
      SetCursorKind(c.kind);
      // The hook returns 0 for the move, and the cursor shape follows the kind set just before it.
      EXPECT_EQ(RunningScriptApp->Hook().OnWindowMessage(Window(), WM_MOUSEMOVE, 0, 0), 0);
      EXPECT_EQ(platform::LastCursorShape(), c.shape);
    }
  }}));
}

}  // namespace
