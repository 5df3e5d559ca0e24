// The root README's "Making a game of your own", so that it cannot go stale: the shell commands it
// marks for this test run as they stand in a folder of the test's own (the line that names the
// demo's folder names this build's), and the game they make is played headless to its end by a
// player that clicks whenever the game waits for a click.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/win_main.h"
#include "game/script/engine_state.h"
#include "game/script/message_log.h"
#include "game/script/script_lexer.h"
#include "game/script/script_tokens.h"
#include "platform/core/clock.h"
#include "platform/core/quit_signal.h"
#include "platform/desktop/cursor_pos.h"
#include "platform/draw/bitmap_resource.h"
#include "platform/draw/mem_dc.h"
#include "platform/sound/audio_mixer.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/presenter.h"
#include "platform/window/simulated_input.h"
#include "platform/window/window.h"
#include "scoped_temp_dir.h"
#include "sdk/framework/idle_callback.h"
#include "sdk/framework/path_functions.h"
#include "sdk/framework/window_application.h"
#include "tests/game/fixtures/message_box_recorder.h"
#include "test_paths.h"

namespace {

// What marks a block of the README for this test: the comment line before its fence.
constexpr char kMark[] = "<!-- game-folder-test";
constexpr char kFence[] = "```sh\n";

std::string WholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The marked blocks in order, each line as it stands but the one that sets the demo's folder.
std::vector<std::string> MarkedBlocks(const std::string& readme, const std::string& demoFolder) {
  std::vector<std::string> blocks;
  for (size_t at = readme.find(kMark); at != std::string::npos; at = readme.find(kMark, at)) {
    const size_t open = readme.find(kFence, at);
    const size_t close = open == std::string::npos ? open : readme.find("\n```", open + sizeof kFence - 1);
    if (close == std::string::npos) break;
    std::istringstream lines(readme.substr(open + sizeof kFence - 1, close - open - (sizeof kFence - 1)));
    std::string block, line;
    while (std::getline(lines, line)) block += (line.starts_with("demo=") ? "demo='" + demoFolder + "'" : line) + "\n";
    blocks.push_back(block);
    at = close;
  }
  return blocks;
}

// Clicks in the picture, clear of the message window's buttons, whenever the script waits at a
// page; one press or release a frame, with frames between, as the toolkit's events arrive.
class ClickingPlayer : public CIdleCallback {
 public:
  static constexpr int kFrameLimit = 3000;

  void OnIdle() override {
    // The mixer is rendered by hand: a frame's samples at 44,100 stereo frames a second, 60 a second.
    std::vector<int16_t> sound(735 * 2);
    platform::RenderAudio(sound);
    for (int i = 0; i < MessageLog.count && i < kMessageLogLines; ++i) log.emplace_back(MessageLog.lines[i]);
    if (++frames == kFrameLimit) {
      // The game never quit by itself: end it so that the test reports instead of hanging.
      PostMessage(GetAppWindowHandle(), WM_CLOSE, 0, 0);
      return;
    }
    if (ScriptLexer.token == kTokenKeyPrompt && EngineState.presentation.message.prompt && !pageSeen) {
      pageSeen = true;
      messageText = EngineState.messageText;
      speakerName = EngineState.presentation.message.speakerName;
      pictureName = EngineState.layers[0].fileName;
      std::vector<uint32_t> front;
      int w = 0, h = 0;
      if (platform::CaptureFrontImage(GetAppWindowHandle(), &front, &w, &h) && w > kProbeX && h > kProbeY)
        shownPixel = front[static_cast<size_t>(kProbeY) * w + kProbeX] & 0xFFFFFF;
    }
    if (ScriptLexer.token != kTokenKeyPrompt) {
      step = 0;
      return;
    }
    // The cursor moves there, then a press held two frames, a release and two frames of rest: a
    // click the game sees whole (the toolkit's events reach its input a frame or two late).
    const HWND window = GetAppWindowHandle();
    if (step == 0) {
      platform::SetCursorClientPos(window, kClickX, kClickY);
      platform::SimulateMouseMove(window, kClickX, kClickY);
    }
    if (step == 1) platform::SimulateMouseButton(window, platform::MouseButton::Left, true, kClickX, kClickY);
    if (step == 4) platform::SimulateMouseButton(window, platform::MouseButton::Left, false, kClickX, kClickY);
    step = (step + 1) % 7;
  }

  static constexpr int kClickX = 400, kClickY = 200;
  static constexpr int kProbeX = 400, kProbeY = 60;
  int frames = 0;
  int step = 0;
  bool pageSeen = false;
  std::string messageText, speakerName, pictureName;
  uint32_t shownPixel = 0;
  std::vector<std::string> log;
};

TEST(ReadmeGame, TheReadmesGameFolderPlaysToItsEnd) {
  const std::filesystem::path source = std::filesystem::path(TestDataDir()).parent_path().parent_path();
  const std::vector<std::string> blocks = MarkedBlocks(WholeFile(source / "README.md"), VREL_DEMO_GAME_DIR);
  ASSERT_EQ(blocks.size(), 2u) << "the README marks the commands that make the folder and the script";

  ScopedTempDir dir;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const std::string script = "block" + std::to_string(i) + ".sh";
    dir.Write(script, blocks[i]);
    const std::string command = "cd '" + dir.path().string() + "' && bash -euo pipefail " + script;
    ASSERT_EQ(std::system(command.c_str()), 0) << blocks[i];
  }
  const std::filesystem::path game = dir.path() / "mygame";
  ASSERT_TRUE(std::filesystem::exists(game / "start.txt"));
  EXPECT_NE(WholeFile(game / "start.txt").find("ミオ「はじめまして。」\r\n"_sj), std::string::npos)
      << "the script is Shift-JIS with CR LF";
  EXPECT_NE(WholeFile(game / "vrel.xml").find("<title>My game</title>"), std::string::npos);

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(game);
  RecordCurrentDir();
  MessageBoxRecorder boxes;
  // Whatever an earlier game of this program left in the log is not this game's.
  ClearMessageLog();
  platform::ClearQuitSignal();
  platform::SetAudioManualRender(true);
  platform::ManualClock clock(1000);
  ClickingPlayer player;
  IdleCallbacks().push_back(&player);
  static char commandLine[] = "";
  static int module = 0;
  const int result = WinMain(&module, nullptr, commandLine, 1);
  std::erase(IdleCallbacks(), &player);
  platform::SetAudioManualRender(false);
  std::filesystem::current_path(previous);
  RecordCurrentDir();

  EXPECT_EQ(result, 0);
  EXPECT_LT(player.frames, ClickingPlayer::kFrameLimit) << "the game did not reach its QUIT";
  EXPECT_TRUE(boxes.texts().empty()) << "a box: " << (boxes.texts().empty() ? "" : boxes.texts().front());
  EXPECT_TRUE(player.log.empty()) << "the message log: " << (player.log.empty() ? "" : player.log.front());
  // The page: the picture, the speaker and the line.
  ASSERT_TRUE(player.pageSeen) << "the message never waited for a click";
  EXPECT_EQ(player.speakerName, "ミオ"_sj);
  EXPECT_NE(player.messageText.find("はじめまして。"_sj), std::string::npos) << player.messageText;
  EXPECT_EQ(player.pictureName, "cg\\bg_sky.png");
  const auto picture = platform::LoadBitmapFile((game / "cg" / "bg_sky.png").string());
  ASSERT_TRUE(picture);
  const uint32_t drawn = reinterpret_cast<const uint32_t*>(picture->Row(ClickingPlayer::kProbeY))[ClickingPlayer::kProbeX];
  EXPECT_EQ(player.shownPixel, drawn & 0xFFFFFF) << std::hex << player.shownPixel << " " << drawn;
  // What the game wrote at its end, in the folder the README made.
  EXPECT_NE(WholeFile(game / "picture.ini").find("=cg\\bg_sky.png\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(game / "meridiane.mfl"));
}

}  // namespace
