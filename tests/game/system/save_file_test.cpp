/*
 * Checks the save slot layer end to end: slot and thumbnail names, WriteSaveBlock writing the
 * engine snapshot byte for byte, LoadSaveFile restoring that record or refusing it, and what
 * failed writes leave on disk. Most fixture tests run a script through MessageFixture's run and
 * write slot 0. They then read or edit the raw bytes through Block before loading them back. A
 * refused load is compared with EngineBytes taken just before it, so it must leave the whole
 * engine record untouched. The tests share the savedata folder in the working directory and clear
 * it where a case needs a fresh start.
 */
#include "game/system/save_file.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/text/fixed_text.h"
#include "game/system/scene_gallery.h"
#include "game/script/script_symbol_table.h"
#include "tests/game/fixtures/message_fixture.h"
#include "platform/text/sjis_literal.h"

namespace {

namespace fs = std::filesystem;

// Turns a literal into std::string so that EXPECT_EQ compares text rather than pointers.
std::string Sj(const char* text) { return text; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes; a missing file gives an empty string, because the stream fails
  // and the iterator is at its end at once.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  // Makes the folders first, so a case can place a file under savedata even after remove_all.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  // The temporary stream is flushed and closed at the end of the statement, and no write error is
  // checked.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The program path of slot 0 and the host path the same file has here.
const std::string kSlot0 = SaveSlotPath(0);
const fs::path kSlot0File = fs::path("savedata") / "data000.sav";

class SaveFileTest : public testing::Test, public MessageFixture {
 protected:
  std::string EngineBytes() const {
    // The live engine state as raw bytes, for comparing the whole record before and after a load.
    return std::string(reinterpret_cast<const char*>(&EngineState), sizeof EngineState);
  }
  // Views a save's bytes as the record so a case can edit one field; it is used only on copies of
  // a full-sized good save.
  static EngineStateRecord& Block(std::string& bytes) { return *reinterpret_cast<EngineStateRecord*>(bytes.data()); }
};

// Slot numbers are padded to three digits, so 0 gives data000 and 599 gives data599.
TEST(SavePaths, SlotsAndThumbnails) {
  EXPECT_EQ(SaveSlotPath(0), "savedata\\data000.sav");
  EXPECT_EQ(SaveSlotPath(599), "savedata\\data599.sav");
  EXPECT_EQ(SaveThumbnailPath("savedata\\data007.sav"), "savedata\\data007.bmp");
  // Every ".sav" is replaced, as the thumbnail's name has always been made.
  EXPECT_EQ(SaveThumbnailPath("a.sav\\b.sav"), "a.bmp\\b.bmp");
}

// A save file is the snapshot byte for byte; loading it resumes at the start of the statement it
// was taken in, with the variables, speaker and voice that held then.
TEST_F(SaveFileTest, ASavedMessageComesBackWhole) {
  struct Case {
    const char* name;
    std::string script;
    std::string speaker;
    std::string spoken;
    std::string voice;
  } cases[] = {
      {"one-line message", CrLf("A=A+1\n"_sj) + Sj("こんにちは"_sj) + "\r\n\r\nA=A+10\r\n", "-", "こんにちは"_sj, ""},
      {"speaker and voice", CrLf("A=A+1\nVOICEPREFIX \"太郎\", \"A0100\"\n＠太郎\nこんにちは\n\nA=A+10\n"_sj),
       "太郎"_sj, "こんにちは"_sj, "voice\\A0100.ogg"},
  };
  // Each case starts with no savedata folder, so WriteSaveBlock must create it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("savedata");
    // The checks are relative to A's value here, so they hold whatever A holds when the case
    // begins.
    const double a0 = Var("A");
    run.Load(c.script);
    // One frame runs A=A+1 and stops at the message; the save is taken there.
    run.Frame(1);
    ASSERT_EQ(Var("A"), a0 + 1);
    ASSERT_TRUE(WriteSaveBlock(kSlot0));
    const std::string file = ReadFile(kSlot0File);
    // The file is exactly kEngineStateSize bytes and equal to EngineStateSnapshot, which is what
    // gets written, not the live EngineState.
    ASSERT_EQ(file.size(), kEngineStateSize);
    EXPECT_EQ(std::memcmp(file.data(), &EngineStateSnapshot, kEngineStateSize), 0);
    // Four clicks carry the script past the message to A=A+10, so A ends 11 above a0.
    for (int i = 0; i < 4; ++i) run.Frame(1, Click());
    ASSERT_EQ(Var("A"), a0 + 11);

    // State that a load must clear: a pending key wait, and a running scene gallery with one key
    // and one thumbnail.
    KeyWaitStarted = true;
    AddSceneModeKey("s");
    AddSceneModeThumb("t");
    StartSceneMode();
    ASSERT_TRUE(LoadSaveFile(kSlot0));
    EXPECT_FALSE(KeyWaitStarted);
    EXPECT_FALSE(SceneGallery.active);
    EXPECT_EQ(SceneGallery.count, 0);
    // The variables and the message are those of the file; the line is the one it names.
    const EngineStateRecord& saved = *reinterpret_cast<const EngineStateRecord*>(file.data());
    // Compared with the file's own bytes to check what the load actually copied in.
    EXPECT_EQ(std::memcmp(EngineState.symbolTable, saved.symbolTable, sizeof saved.symbolTable), 0);
    EXPECT_STREQ(EngineState.messageText, saved.messageText);
    EXPECT_EQ(EngineState.scriptLine, saved.scriptLine);
    EXPECT_EQ(Backlog.count, 0);
    // One frame after the load shows the saved message again, with its speaker and voice; A is the
    // saved a0+1, not a0+11.
    run.Frame(1);
    EXPECT_EQ(Var("A"), a0 + 1);
    EXPECT_EQ(Speaker(), c.speaker);
    EXPECT_EQ(Spoken(), c.spoken);
    // The one-line case has no voice, so its empty string skips this check.
    if (!c.voice.empty()) {
      EXPECT_EQ(LastVoice(), c.voice);
    }
    for (int i = 0; i < 4; ++i) run.Frame(1, Click());
    EXPECT_EQ(Var("A"), a0 + 11);
    // The whole round trip raised no message box.
    EXPECT_TRUE(questions.boxes().empty());
  }
}

// A file that no save of this engine holds is refused whole: the version box, and nothing of the
// running game changes.
TEST_F(SaveFileTest, HostileFilesChangeNothing) {
  Load("A=7\nこんにちは\n\nB=1\n"_sj);
  run.Frame(1);
  // The good file that every case below starts from.
  ASSERT_TRUE(WriteSaveBlock(kSlot0));
  const std::string good = ReadFile(kSlot0File);
  // A built-in keyword's symbol index, used for the token case after the loop.
  const int32_t keywordIndex = LookupSymbol("PRINT", false);
  ASSERT_GE(keywordIndex, 0);

  using Edit = void (*)(std::string&);
  struct Case {
    const char* name;
    Edit edit;
  } cases[] = {
      {"one byte short", [](std::string& b) { b.pop_back(); }},
      {"one byte long", [](std::string& b) { b.push_back('\0'); }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"three saves long", [](std::string& b) { b = b + b + b; }},
      {"message text", [](std::string& b) { std::memset(Block(b).messageText, 'x', kMessageTextBytes); }},
      {"layer name", [](std::string& b) { std::memset(Block(b).layers[63].fileName, 'x', 259); }},
      {"music name", [](std::string& b) { std::memset(Block(b).music[1].name, 'x', 256); }},
      {"speaker", [](std::string& b) { std::memset(Block(b).presentation.message.speakerName, 'x', 256); }},
      {"single voice", [](std::string& b) { std::memset(Block(b).presentation.message.singleVoice, 'x', 256); }},
      {"prefix speaker",
       [](std::string& b) { std::memset(Block(b).presentation.message.voicePrefixes[31].speaker, 'x', 64); }},
      {"prefix series",
       [](std::string& b) { std::memset(Block(b).presentation.message.voicePrefixes[0].series, 'x', 64); }},
      {"symbol name", [](std::string& b) { std::memset(Block(b).symbolTable[9999].name, 'x', kSymbolNameBytes); }},
      {"script name", [](std::string& b) { std::memset(Block(b).interpreter.scriptName, 'x', kScriptNameBytes); }},
      {"looping chain",
       [](std::string& b) {
         // Two entries pointing at each other make a chain that never ends.
         Block(b).symbolTable[5000].next = 5001;
         Block(b).symbolTable[5001].next = 5000;
       }},
      {"chain onto itself", [](std::string& b) { Block(b).symbolTable[0].next = 0; }},
      {"link 12345", [](std::string& b) { Block(b).symbolTable[3].next = 12345; }},
      {"link -2", [](std::string& b) { Block(b).symbolTable[3].next = -2; }},
      {"key count 99", [](std::string& b) { Block(b).layers[2].keyCount = 99; }},
      {"key count -1", [](std::string& b) { Block(b).layers[2].keyCount = -1; }},
      {"window state 4", [](std::string& b) { Block(b).presentation.window.state = 4; }},
      {"gosub depth -1", [](std::string& b) { Block(b).interpreter.gosubDepth = -1; }},
      {"for depth 10001", [](std::string& b) { Block(b).interpreter.forDepth = 10001; }},
      {"macro depth huge", [](std::string& b) { Block(b).interpreter.macroDepth = 0x7FFFFFFF; }},
      {"script line 0", [](std::string& b) { Block(b).scriptLine = 0; }},
      {"no keywords",
       [](std::string& b) {
         // Every entry is emptied with -1 as its next link, so not even the engine's keywords are
         // left.
         for (ScriptSymbol& entry : Block(b).symbolTable) entry = {{}, 0.0, 0, -1};
       }},
  };
  // Taken once, so each refused load can be checked to leave the window and the backlog as they
  // were.
  const bool windowShown = TextBoxes[0].visible;
  const int backlog = Backlog.count;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case edits a fresh copy, so no two edits combine.
    std::string bytes = good;
    c.edit(bytes);
    WriteFile(kSlot0File, bytes);
    // Taken after the file is written and just before the load, so only the load could change it.
    const std::string before = EngineBytes();
    questions.Clear();
    EXPECT_FALSE(LoadSaveFile(kSlot0));
    ASSERT_EQ(questions.boxes().size(), 1u);
    EXPECT_EQ(questions.boxes()[0].text, Sj("セーブデータのバージョンが違うため読み込めません"_sj));
    EXPECT_EQ(questions.boxes()[0].caption, Sj("情報"_sj));
    // The whole engine record is compared byte for byte, not just a few fields.
    EXPECT_TRUE(EngineBytes() == before);
    EXPECT_EQ(TextBoxes[0].visible, windowShown);
    EXPECT_EQ(Backlog.count, backlog);
  }
  // A keyword with another token is not the table this engine built either.
  std::string bytes = good;
  // Changing one keyword's token leaves every name and link valid, yet the load still refuses it.
  Block(bytes).symbolTable[keywordIndex].token += 1;
  WriteFile(kSlot0File, bytes);
  questions.Clear();
  EXPECT_FALSE(LoadSaveFile(kSlot0));
  EXPECT_EQ(questions.boxes().size(), 1u);

  // A missing file is only false.
  questions.Clear();
  EXPECT_FALSE(LoadSaveFile(SaveSlotPath(1)));
  EXPECT_TRUE(questions.boxes().empty());
  // The good file still loads.
  WriteFile(kSlot0File, good);
  // This shows the refusals came from the edits, and that failed loads do not spoil later loading.
  EXPECT_TRUE(LoadSaveFile(kSlot0));
}

// What odd scripts leave in a save is made harmless; the variables keep exactly what they hold.
TEST_F(SaveFileTest, OddValuesAreMadeHarmlessAndVariablesKept) {
  // Two variables whose saved values are replaced below with infinity and NaN.
  Load("A=1: B=2\nこんにちは\n\n"_sj);
  run.Frame(1);
  ASSERT_TRUE(WriteSaveBlock(kSlot0));
  std::string bytes = ReadFile(kSlot0File);
  EngineStateRecord& b = Block(bytes);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Non-finite floats in a layer, one of its keys, the camera and the quake.
  b.layers[4].x = nan;
  b.layers[4].y = -inf;
  b.layers[4].keys[3].z = nan;
  b.presentation.camera.time = inf;
  b.presentation.quake.duration = nan;
  // Fade levels outside 0 to 255: 1000 must come back as 255 and -5 as 0.
  b.presentation.fades.black.level = 1000;
  b.presentation.fades.white.level = -5;
  const int32_t a = LookupSymbol("A", false);
  const int32_t bIndex = LookupSymbol("B", false);
  ASSERT_GE(a, 0);
  ASSERT_GE(bIndex, 0);
  // Variables also get non-finite values, which the load must keep exactly.
  b.symbolTable[a].value = std::numeric_limits<double>::infinity();
  b.symbolTable[bIndex].value = std::numeric_limits<double>::quiet_NaN();
  WriteFile(kSlot0File, bytes);

  ASSERT_TRUE(LoadSaveFile(kSlot0));
  // Every non-finite float, of either sign, becomes 0.
  EXPECT_EQ(EngineState.layers[4].x, 0.0f);
  EXPECT_EQ(EngineState.layers[4].y, 0.0f);
  EXPECT_EQ(EngineState.layers[4].keys[3].z, 0.0f);
  EXPECT_EQ(EngineState.presentation.camera.time, 0.0f);
  EXPECT_EQ(EngineState.presentation.quake.duration, 0.0f);
  EXPECT_EQ(EngineState.presentation.fades.black.level, 255);
  EXPECT_EQ(EngineState.presentation.fades.white.level, 0);
  EXPECT_EQ(EngineState.symbolTable[a].value, std::numeric_limits<double>::infinity());
  // NaN never equals itself, so isnan checks it instead.
  EXPECT_TRUE(std::isnan(EngineState.symbolTable[bIndex].value));
  // No box is shown: these values are repaired silently, not refused.
  EXPECT_TRUE(questions.boxes().empty());
}

TEST_F(SaveFileTest, WritingMakesTheFolderAndNeedsAScript) {
  // No script loaded: nothing is written, not even the folder.
  EXPECT_FALSE(WriteSaveBlock(kQuickSavePath));
  EXPECT_FALSE(fs::exists("savedata"));
  Load("A=1\n");
  run.Frame(1);
  // The quick save goes to savedata/quicksave.sav, with the same record size as a slot.
  ASSERT_TRUE(WriteSaveBlock(kQuickSavePath));
  EXPECT_EQ(fs::file_size(fs::path("savedata") / "quicksave.sav"), kEngineStateSize);
  EXPECT_TRUE(questions.boxes().empty());
}

// A place that cannot take the file: the error box, and what was there stays as it was with no
// temporary file left beside it.
TEST_F(SaveFileTest, AFailedWriteLeavesNoTrace) {
  Load("A=1\n");
  run.Frame(1);
  struct Case {
    const char* name;
    void (*prepare)();
    const char* keptFile;  // a file that must keep "old"
  } cases[] = {
      {"slot is a folder", [] { WriteFile(fs::path("savedata") / "data000.sav" / "x", "old"); },
       "savedata/data000.sav/x"},
      {"savedata is a file", [] { WriteFile("savedata", "old"); }, "savedata"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from nothing and builds its own obstacle.
    fs::remove_all("savedata");
    // Either data000.sav becomes a folder holding x, or savedata becomes a plain file; in both
    // cases the save cannot be placed.
    c.prepare();
    questions.Clear();
    EXPECT_FALSE(WriteSaveBlock(kSlot0));
    ASSERT_EQ(questions.boxes().size(), 1u);
    EXPECT_EQ(questions.boxes()[0].text, Sj("セーブデータの書き込みに失敗しました"_sj));
    // Whatever stood in the way still holds "old".
    EXPECT_EQ(ReadFile(c.keptFile), "old");
    // Only when savedata is a folder: it must hold nothing but data000.sav, so no temporary file
    // was left beside it.
    if (fs::is_directory("savedata")) {
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator("savedata")) names.push_back(e.path().filename().string());
      EXPECT_EQ(names, std::vector<std::string>{"data000.sav"});
    }
  }
  // Leaves no odd savedata behind for the tests that follow.
  fs::remove_all("savedata");
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  // Root can write into a read-only folder, so the write would not fail.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  Load("A=1\n");
  run.Frame(1);
  WriteFile(kSlot0File, "old save");
  // With 0555 the folder can be read and entered but not written, so no new file can be made in
  // it.
  ASSERT_EQ(chmod("savedata", 0555), 0);
  EXPECT_FALSE(WriteSaveBlock(kSlot0));
  // Restored before the checks, so that a failed assertion cannot leave the folder read-only for
  // later tests.
  chmod("savedata", 0755);
  ASSERT_EQ(questions.boxes().size(), 1u);
  EXPECT_EQ(questions.boxes()[0].text, Sj("セーブデータの書き込みに失敗しました"_sj));
  // The existing file could still be opened for writing, so this shows the save does not overwrite
  // it in place.
  EXPECT_EQ(ReadFile(kSlot0File), "old save");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("savedata")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"data000.sav"});
}

}  // namespace
