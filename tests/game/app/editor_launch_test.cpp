/*
 * Tests how the game builds the command line for its script editor and hands it to the editor
 * process factory. EditorLaunchTest installs a creator with SetEditorProcessCreator that records
 * each command line it receives. StartFolderScope moves the current directory into a fresh folder,
 * so each script name resolves against files the test has just made; Exact() gives that folder in
 * the form the expected command lines start with. FakeEditor writes "run" and "deleted" to the
 * same log, so a test can check the order of creation, running and deletion. The creator is
 * process-wide state, so TearDown resets it to nullptr after every test.
 */
#include "game/app/editor_launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/script/message_log.h"
#include "platform/system/path.h"
#include "platform/text/sjis_literal.h"
#include "scoped_temp_dir.h"
#include "sdk/framework/editor_process_factory.h"
#include "sdk/framework/path_functions.h"

namespace {

// Appends "run" when run and "deleted" when destroyed to a shared log, so a test can see that the
// launcher ran the process and then released it, in that order.
class FakeEditor : public CProcessBase {
 public:
  explicit FakeEditor(std::vector<std::string>* log) : m_log(log) {}
  ~FakeEditor() override { m_log->push_back("deleted"); }
  bool Run() override {
    m_log->push_back("run");
    return true;
  }

 private:
  // Not owned. The vector must outlive this object, since the destructor still writes to it.
  std::vector<std::string>* m_log;
};

// A folder below a fresh one made the game's start folder (the current directory, recorded as the
// game records it at start) for the life of the object.
class StartFolderScope {
 public:
  // Members are initialised in declaration order, so root exists before the body uses it, and
  // m_previous captures the old directory before the move. The directory is recorded after the
  // move so the game's recorded start folder matches it. The path cache is cleared because each
  // scope points at a different fresh folder.
  explicit StartFolderScope(const char8_t* below = u8"") : m_previous(std::filesystem::current_path()) {
    m_folder = root.path() / below;
    std::filesystem::create_directories(m_folder);
    std::filesystem::current_path(m_folder);
    RecordCurrentDir();
    platform::ForgetPathCache();
  }
  // The body runs before the members are destroyed, so the directory is left before root is
  // destroyed. The restored directory is recorded again for the next test.
  ~StartFolderScope() {
    std::filesystem::current_path(m_previous);
    RecordCurrentDir();
  }
  StartFolderScope(const StartFolderScope&) = delete;
  StartFolderScope& operator=(const StartFolderScope&) = delete;

  // Makes an empty file below the start folder ("/" between levels, UTF-8).
  void Touch(const char8_t* name) const {
    // The name may hold several "/" levels; the parent folders are made first so that opening the
    // file can succeed.
    const std::filesystem::path file = m_folder / name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, which leaves an empty file.
    std::ofstream(file) << "";
  }
  // The start folder as the editor names it, ending with "/".
  std::string Exact() const {
    std::string exact;
    // EXPECT_TRUE only records a failure, so the function still returns a value when no exact form
    // exists.
    EXPECT_TRUE(platform::ExactPathFromHost(m_folder.string(), exact));
    // The trailing "/" lets expected lines join the folder and the script name directly, as in
    // Exact() + "start.txt -Y=7".
    return exact + "/";
  }

  ScopedTempDir root;

 private:
  std::filesystem::path m_previous;
  std::filesystem::path m_folder;
};

class EditorLaunchTest : public testing::Test {
 protected:
  // The message log is cleared at both ends so that MessageLog.count reflects only this test's
  // launches.
  void SetUp() override { ClearMessageLog(); }
  void TearDown() override {
    SetEditorProcessCreator(nullptr);
    ClearMessageLog();
  }
  // Installs a creator that records the command line and makes nothing.
  void RecordCommandLines() {
    // Returning nullptr means no process runs, so LaunchEditor reports false even though the
    // command line was recorded.
    SetEditorProcessCreator([this](HINSTANCE, const char* commandLine) -> std::unique_ptr<CProcessBase> {
      log.push_back(commandLine);
      return nullptr;
    });
  }
  std::vector<std::string> log;
};

TEST_F(EditorLaunchTest, CommandLineCarriesTheLineNumber) {
  // The name's bytes pass through unchanged, and the line number is appended as " -Y=<n>". Zero is
  // still written out.
  EXPECT_EQ(EditorCommandLine("scenario\\\x95\x5C.txt", 42), "scenario\\\x95\x5C.txt -Y=42");
  EXPECT_EQ(EditorCommandLine("a.txt", 0), "a.txt -Y=0");
}

TEST_F(EditorLaunchTest, TheScriptAsTheGameFoundItInTheEditorsExactForm) {
  struct Case {
    const char* name;
    const char8_t* folder;   // the game's folder below a fresh one
    const char8_t* onDisk;   // the script's file in it
    std::string script;      // the game's name for it (Shift-JIS)
    int line;
    std::string expected;    // "*" stands for the game's folder in the editor's form
  };
  // The expectations show two quoting rules. A space anywhere in the folder or the name wraps the
  // whole path in double quotes, and each quote inside is doubled. A name not found on disk keeps
  // its spelling.
  const Case cases[] = {
      {"a plain name", u8"game", u8"start.txt", "start.txt", 0, "*start.txt -Y=0"},
      {"the line number", u8"game", u8"start.txt", "start.txt", 12, "*start.txt -Y=12"},
      {"a name in another case, as the game found it", u8"game", u8"Scenario/Start.txt", "scenario\\START.TXT", 3,
       "*Scenario/Start.txt -Y=3"},
      {"a Japanese name, a trail byte like the separator", u8"game", u8"表.txt", "表.txt"_sj, 1,
       "*表.txt -Y=1"_sj},
      {"a space in the folder: quoted", u8"my game", u8"start.txt", "start.txt", 5, "\"*start.txt\" -Y=5"},
      {"a space and a quote in the name", u8"game", u8"a \"b\".txt", "a \"b\".txt", 0,
       "\"*a \"\"b\"\".txt\" -Y=0"},
      {"a missing script keeps its spelling", u8"game", u8"other.txt", "missing.txt", 0, "*missing.txt -Y=0"},
  };
  RecordCommandLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    const StartFolderScope game(c.folder);
    game.Touch(c.onDisk);
    std::string expected = c.expected;
    // The game folder replaces "*". For example, "*start.txt -Y=0" becomes Exact() + "start.txt
    // -Y=0". In the quoted cases the "*" follows the opening quote, so the folder lands inside the
    // quotes.
    expected.replace(expected.find('*'), 1, game.Exact());
    // The result is false because the recording creator makes nothing. The command line is still
    // built exactly once, and no message is logged.
    EXPECT_FALSE(LaunchEditor(CEditorProcessFactory(), nullptr, c.script, c.line));
    EXPECT_EQ(log, std::vector<std::string>{expected});
    EXPECT_EQ(MessageLog.count, 0);
  }
}

TEST_F(EditorLaunchTest, ANameWithoutAnExactFormOpensNothingAndSaysSo) {
  RecordCommandLines();
  // The folder name holds a character that Shift-JIS cannot encode, so the script has no exact
  // form. The creator is never called, and exactly one message line names the script.
  const StartFolderScope game(u8"game\U0001F600");
  game.Touch(u8"start.txt");
  EXPECT_FALSE(LaunchEditor(CEditorProcessFactory(), nullptr, "start.txt", 4));
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(MessageLog.count, 1);
  const std::string line = MessageLog.lines[0];
  EXPECT_NE(line.find("start.txt"), std::string::npos) << line;
  EXPECT_NE(line.find("エディタで開きません"_sj), std::string::npos) << line;
}

TEST_F(EditorLaunchTest, RunsWhatTheFactoryMakesThenDeletesIt) {
  const StartFolderScope game(u8"game");
  SetEditorProcessCreator([this](HINSTANCE, const char* commandLine) {
    log.push_back(commandLine);
    return std::make_unique<FakeEditor>(&log);
  });
  EXPECT_TRUE(LaunchEditor(CEditorProcessFactory(), nullptr, "start.txt", 7));
  // The command line comes first, then "run", and "deleted" comes only after running.
  EXPECT_EQ(log, (std::vector<std::string>{game.Exact() + "start.txt -Y=7", "run", "deleted"}));
}

// Covers three failures, each of which returns false without throwing: no creator installed, a
// creator returning nullptr, and a creator that throws.
TEST_F(EditorLaunchTest, WithoutAnEditorOrOnFailureTheGameGoesOn) {
  const StartFolderScope game(u8"game");
  EXPECT_FALSE(LaunchEditor(CEditorProcessFactory(), nullptr, "start.txt", 1));  // none linked in
  SetEditorProcessCreator([](HINSTANCE, const char*) -> std::unique_ptr<CProcessBase> { return nullptr; });
  EXPECT_FALSE(LaunchEditor(CEditorProcessFactory(), nullptr, "start.txt", 1));
  SetEditorProcessCreator([](HINSTANCE, const char*) -> std::unique_ptr<CProcessBase> {
    throw std::runtime_error("no resident process");
  });
  EXPECT_FALSE(LaunchEditor(CEditorProcessFactory(), nullptr, "start.txt", 1));
}

// The game's editor prepares itself on first use: its first creator installs the editor's own
// and hands the request on, reading its own state afterwards.
TEST(EditorProcessFactory, ACreatorMayInstallItsSuccessorWhileItRuns) {
  std::vector<std::string> log;
  const std::string note = "prepared once, the first request goes on to the editor's own creator";
  // The outer creator replaces itself while it is being called and then asks the factory again,
  // which reaches the new creator. note is captured by value, so it stays valid inside the lambda.
  SetEditorProcessCreator([&log, note](HINSTANCE instance, const char* commandLine) {
    SetEditorProcessCreator([&log](HINSTANCE, const char* line) -> std::unique_ptr<CProcessBase> {
      log.push_back(line);
      return std::make_unique<FakeEditor>(&log);
    });
    log.push_back(note);
    return CEditorProcessFactory().Create(instance, commandLine);
  });
  // The first request passes through both creators; the second goes only to the inner one.
  // "deleted" follows each line because the returned unique_ptr is a temporary that dies at the
  // end of the assertion.
  EXPECT_NE(CEditorProcessFactory().Create(nullptr, "first"), nullptr);
  EXPECT_NE(CEditorProcessFactory().Create(nullptr, "second"), nullptr);
  // Reset because the inner creator holds a reference to the local log, and the creator outlives
  // this test.
  SetEditorProcessCreator(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{note, "first", "deleted", "second", "deleted"}));
}

}  // namespace
