// The running game presents a frame only when its picture changed, and then only the part that
// changed; the frames keep their pace whether they present or not. Counted through the window's
// own count of what was copied into its picture.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/app/run_state.h"
#include "game/app/script_app.h"
#include "game/app/win_main.h"
#include "game/script/engine_state.h"
#include "game/script/message_log.h"
#include "game/script/script_lexer.h"
#include "platform/core/clock.h"
#include "platform/core/quit_signal.h"
#include "platform/desktop/cursor_pos.h"
#include "platform/window/presenter.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/simulated_input.h"
#include "sdk/framework/idle_callback.h"
#include "sdk/framework/window_application.h"
#include "sdk/graphics/png_writer.h"
#include "tests/game/fixtures/frame_check.h"
#include "tests/game/fixtures/game_folder.h"
#include "tests/game/fixtures/message_box_recorder.h"

namespace frame_presentation_test {

// A picture of one colour.
void WriteSolid(const ScopedTempDir& dir, const char* name, int width, int height, uint32_t rgb) {
  PngFixture png;
  png.width = width;
  png.height = height;
  png.rows.assign(static_cast<size_t>(height), std::vector<uint8_t>());
  for (auto& row : png.rows)
    for (int x = 0; x < width; ++x)
      row.insert(row.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
  ASSERT_TRUE(WritePng(dir.File(name), png));
}

// Runs a function at each frame of the game, from between the frames; the game quits after the
// last one.
class EachFrame : public CIdleCallback {
 public:
  EachFrame(int frames, std::function<void(int)> at) : m_frames(frames), m_at(std::move(at)) {}
  void OnIdle() override {
    ++frame;
    if (frame == 1) ClearMessageLog();  // nothing of the start-up over the picture
    if (frame > m_frames) {
      QuitRequest = true;
      return;
    }
    m_at(frame);
  }
  int frame = 0;

 private:
  int m_frames;
  std::function<void(int)> m_at;
};

platform::FrontImageCopies Copies() { return platform::CountFrontImageCopies(GetAppWindowHandle()); }

class FramePresentationTest : public testing::Test {
 protected:
  FramePresentationTest() {
    platform::ClearQuitSignal();
    WriteSolid(folder.dir, "bg.png", 320, 240, 0x336699);
    WriteSolid(folder.dir, "p.png", 8, 8, 0xFFFF00);
    WriteSolid(folder.dir, "b1.png", 40, 20, 0xFF0000);
    WriteSolid(folder.dir, "b2.png", 40, 20, 0x00FF00);
  }
  // What a page's end leaves in the engine's records for the next game of the same process.
  ~FramePresentationTest() override {
    EngineState.presentation.message.prompt = 0;
    EngineState.presentation.window = {};
  }
  // Plays the script with the callbacks, on a clock that moves only when the frames sleep.
  int Play(const std::string& script, std::initializer_list<CIdleCallback*> watches) {
    folder.dir.Write("start.txt", script);
    platform::ManualClock clock(1000);
    for (CIdleCallback* w : watches) IdleCallbacks().push_back(w);
    IdleCallbacks().push_back(&check);
    static char commandLine[] = "";
    static int module = 0;
    const int result = WinMain(&module, nullptr, commandLine, 1);
    std::erase(IdleCallbacks(), &check);
    for (CIdleCallback* w : watches) std::erase(IdleCallbacks(), w);
    elapsedMs = clock.now() - 1000;
    return result;
  }
  void ExpectEveryFrameShownRight() {
    EXPECT_GT(check.frames, 0);
    EXPECT_EQ(check.firstUnlikeShown, "");
    EXPECT_EQ(check.firstUnlikeWhole, "");
  }

  GameFolderScope folder;
  MessageBoxRecorder boxes;
  FrameCheck check;
  uint32_t elapsedMs = 0;
};

TEST_F(FramePresentationTest, AStillPictureIsPresentedOnceAndThenLeftAlone) {
  std::vector<platform::FrontImageCopies> copies;
  EachFrame frames(120, [&](int) { copies.push_back(Copies()); });
  ASSERT_EQ(Play("PICTURE 0, \"bg.png\"\r\nLABEL still\r\nWAIT 30\r\nGOTO still\r\n", {&frames}), 0);
  ASSERT_EQ(copies.size(), 120u);
  EXPECT_GE(copies[10].copies, 1u);
  // From the tenth frame on the picture stands: nothing more is copied into the window.
  EXPECT_EQ(copies[119].copies, copies[10].copies);
  EXPECT_EQ(copies[119].pixels, copies[10].pixels);
  EXPECT_EQ(check.shownChecked, 120);
  ExpectEveryFrameShownRight();
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(FramePresentationTest, APulsingPromptIsPresentedAloneOnEachFrame) {
  std::vector<platform::FrontImageCopies> copies;
  EachFrame frames(400, [&](int) { copies.push_back(Copies()); });
  ASSERT_EQ(Play(std::string("PICTURE 0, \"bg.png\"\r\nOPENWINDOW\r\n") + "あいう"_sj + "\r\n\r\nQUIT\r\n", {&frames}), 0);
  ASSERT_EQ(copies.size(), 400u);
  // The page is shown whole long before: only the prompt changes, one copy of its 8 x 8 pixels a
  // frame.
  for (size_t i = 350; i < 399; ++i) {
    EXPECT_EQ(copies[i + 1].copies, copies[i].copies + 1) << i;
    EXPECT_EQ(copies[i + 1].pixels, copies[i].pixels + 64) << i;
  }
  ExpectEveryFrameShownRight();
  EXPECT_GT(check.waitedFrames, 300);
}

TEST_F(FramePresentationTest, AButtonUnderTheCursorIsPresentedWhereItChanges) {
  std::vector<platform::FrontImageCopies> copies;
  EachFrame frames(520, [&](int frame) {
    copies.push_back(Copies());
    // On the button at frame 300, away from it at frame 400.
    if (frame == 300 || frame == 400) {
      const int x = frame == 300 ? 120 : 10, y = frame == 300 ? 110 : 10;
      platform::SetCursorClientPos(GetAppWindowHandle(), x, y);
      platform::SimulateMouseMove(GetAppWindowHandle(), x, y);
    }
  });
  ASSERT_EQ(Play("PICTURE 0, \"bg.png\"\r\nSETBUTTON 0, 100, 100, 0, \"b1.png\", \"b2.png\"\r\n"
                 "GETBUTTON T\r\nQUIT\r\n",
                 {&frames}),
            0);
  ASSERT_EQ(copies.size(), 520u);
  // The button has slid in (its last pixel some 190 frames on) and stands still before the cursor
  // comes.
  EXPECT_EQ(copies[299].copies, copies[250].copies);
  // It lights under the cursor, and fades back after it leaves: each time a copy of the button's
  // 40 x 20 pixels, and nothing once it stands still again.
  const uint64_t lit = copies[399].copies - copies[299].copies;
  EXPECT_GE(lit, 1u);
  EXPECT_EQ(copies[399].pixels - copies[299].pixels, lit * 40 * 20);
  const uint64_t faded = copies[519].copies - copies[399].copies;
  EXPECT_GE(faded, 10u);
  EXPECT_EQ(copies[519].pixels - copies[399].pixels, faded * 40 * 20);
  EXPECT_EQ(copies[519].copies, copies[490].copies);
  ExpectEveryFrameShownRight();
}

// WAIT counts frames of the set rate, on the clock: a still screen that presents nothing takes
// exactly the frames and the time that a screen changing on every frame takes.
TEST_F(FramePresentationTest, AWaitTakesTheSameFramesAndTimeWhetherTheScreenChangesOrNot) {
  struct Run {
    int frames = 0;
    uint32_t ms = 0;
    uint64_t copies = 0;
  };
  const auto run = [this](const char* script) {
    Run r;
    EachFrame frames(100000, [&](int) { r.copies = Copies().copies; });
    EXPECT_EQ(Play(script, {&frames}), 0);
    r.frames = frames.frame;
    r.ms = elapsedMs;
    return r;
  };
  const Run still = run("PICTURE 0, \"bg.png\"\r\nWAIT 120\r\nQUIT\r\n");
  const Run fading = run("PICTURE 0, \"bg.png\"\r\nBLACKOUT 2\r\nWAIT 120\r\nQUIT\r\n");
  EXPECT_EQ(still.frames, fading.frames);
  EXPECT_EQ(still.ms, fading.ms);
  EXPECT_GE(still.frames, 120);
  // 120 frames at 60 a second, and the few of the start.
  EXPECT_GE(still.ms, 1980u);
  EXPECT_LE(still.ms, 2200u);
  EXPECT_LE(still.copies, 3u);
  EXPECT_GE(fading.copies, 110u);
  ExpectEveryFrameShownRight();
}

}  // namespace frame_presentation_test
