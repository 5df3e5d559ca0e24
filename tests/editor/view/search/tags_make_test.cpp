/*
 * Tests the making of a tags file. FindTagsProgram looks for ctags-universal on a search path, and
 * TagsProgramArguments builds its arguments from a TagsMakeRequest and the folder's entries.
 * RunTagsMake starts the program through an OutsidePrograms runner and polls it while a progress
 * dialog offers Cancel, then shows one message box for the outcome. StandIn and StandInPrograms
 * script what a started program prints and how it ends, while Record counts requests, polls and
 * terminations. WatchedPrograms wraps the system runner so that a test can act at each poll, and
 * the dialog tests drive CTagsMakeDialog and check the shared settings it stores.
 */
#include "editor/view/search/tags_make.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/foundation/settings/share_data.h"
#include "editor/view/search/tag_search.h"
#include "editor/view/search/tags_file.h"
#include "editor/view/search/tags_make_dialog.h"
#include "platform/dialog/dialog_test.h"
#include "platform/dialog/folder_dialog.h"
#include "platform/window/message_box.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "scoped_named_objects.h"
#include "scoped_temp_dir.h"

namespace {

using namespace platform;
namespace dt = platform::dialog_test;
using platform::ProgramRequest;
using platform::RunningProgram;

// What a stand-in program does once started.
struct Script {
  std::string output;  // printed at the first poll
  // The status reported when the program ends by itself. It has no effect while sleeps is set.
  int exitStatus = 0;
  bool sleeps = false;  // runs until it is ended
  // Called at the start of every Poll, before any state is checked, so that a test can click
  // dialogs while the run waits.
  std::function<void()> onPoll;
};

// Shared by every program that StandInPrograms starts. A test resets it with ran = Record()
// between runs.
struct Record {
  std::vector<ProgramRequest> requests;
  int polls = 0;
  int terminated = 0;
  // Set by ~StandIn, so a test can see that RunTagsMake released the program.
  bool destroyed = false;
};

class StandIn final : public RunningProgram {
 public:
  StandIn(Script script, Record& record) : m_script(std::move(script)), m_record(record) {}
  ~StandIn() override { m_record.destroyed = true; }
  // Each call counts a poll and runs onPoll. The first poll with output moves that output into the
  // pipe and answers kOutput. After that, a sleeping script answers kTimeout until Terminate, and
  // any other script ends with its exitStatus. Empty output goes straight to the end, so a clean
  // run takes a single poll.
  PollResult Poll(std::chrono::milliseconds) override {
    ++m_record.polls;
    if (m_script.onPoll) m_script.onPoll();
    if (m_ended) return PollResult::kEnded;
    if (!m_script.output.empty() && !m_printed) {
      m_printed = true;
      m_pipe = m_script.output;
      return PollResult::kOutput;
    }
    if (m_script.sleeps) return PollResult::kTimeout;
    m_ended = true;
    m_status = m_script.exitStatus;
    return PollResult::kEnded;
  }
  // Hands over everything the last kOutput put in the pipe, and only once: a second Read returns
  // 0.
  size_t Read(std::string* out) override {
    const size_t n = m_pipe.size();
    out->append(m_pipe);
    m_pipe.clear();
    return n;
  }
  bool Ended() const override { return m_ended; }
  // There is no status until the program has ended.
  std::optional<int> ExitStatus() const override { return m_ended ? std::optional<int>(m_status) : std::nullopt; }
  // Every call is counted, even after the end, so a run that ends by itself shows zero
  // terminations. A live program ends with 128 + 9, the status a shell reports for a process
  // killed by signal 9.
  void Terminate() override {
    ++m_record.terminated;
    if (!m_ended) {
      m_ended = true;
      m_status = 128 + 9;
    }
  }

 private:
  Script m_script;
  Record& m_record;
  std::string m_pipe;
  bool m_printed = false;
  bool m_ended = false;
  int m_status = 0;
};

class StandInPrograms final : public platform::OutsidePrograms {
 public:
  explicit StandInPrograms(Record& record) : m_record(record) {}
  // Records every request, including one told to fail. A failing start sets errorText and returns
  // null; otherwise each start gets a fresh StandIn holding a copy of the current script.
  std::unique_ptr<RunningProgram> Start(const ProgramRequest& request, std::string* errorText) override {
    m_record.requests.push_back(request);
    if (failStart) {
      *errorText = "no";
      return nullptr;
    }
    return std::make_unique<StandIn>(script, m_record);
  }
  // A test sets script and failStart before it calls RunTagsMake.
  Script script;
  bool failStart = false;

 private:
  Record& m_record;
};

// One message box as the hook saw it: its text and its MB_ flags.
struct Shown {
  std::string text;
  UINT flags;
};

class TagsMakeTest : public testing::Test {
 protected:
  // Default shared settings are attached under the fixture's names. Every message box is captured
  // into shown and answered with IDOK, and the previous hook is kept so TearDown can restore it.
  void SetUp() override {
    CShareData::InitDefaults(*record);
    share.Attach(record.get(), names.c_str());
    previous = platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      shown.push_back({r.text, r.flags});
      return IDOK;
    });
    // A program of the right name in a folder of its own stands in for the real one on PATH.
    dir.Write("bin/ctags-universal", "#!/bin/sh\n");
    ::chmod(dir.File("bin/ctags-universal").c_str(), 0755);
    // The first folder on the path does not exist, so the lookup has to go on past it to bin.
    lookup.searchPath = "/nonexistent-folder:" + dir.File("bin");
    // The files are written out of order, with a dot file, a subfolder and a name with bytes from
    // 0x80. The expected arguments list them sorted, leave out the dot file and pass sub as a
    // folder.
    dir.Write("src/b.c", "");
    dir.Write("src/a.c", "");
    dir.Write("src/.hidden", "");
    dir.Write("src/sub/c.c", "");
    dir.Write("src/\xe8\xa1\xa8.c", "");
    request.folder = dir.File("src") + "/";
  }
  // Restores the message box hook and clears any dialog hook a test set, so that no hook outlives
  // its test.
  void TearDown() override {
    platform::SetMessageBoxHook(previous);
    dt::SetShownHook(nullptr);
  }
  std::string Program() const { return dir.File("bin/ctags-universal"); }

  const ScopedNamedObjects names{"CTagsMake-test"};
  // The settings block the share attaches to. The dialog tests read its nTagsOpt and
  // szTagsCmdLine.
  std::unique_ptr<SharedSettings> record = std::make_unique<SharedSettings>();
  CShareData share;
  platform::MessageBoxHook previous;
  std::vector<Shown> shown;
  ScopedTempDir dir;
  TagsProgramLookup lookup;
  TagsMakeRequest request;
  Record ran;
  StandInPrograms programs{ran};
};

// options 1 adds -R after --excmd=n. extraOptions is split at blanks, with double quotes grouping,
// so "--exclude=a b" stays one argument and "" gives an empty one. The folder's names follow the
// options. A clean run shows one information box and destroys the program.
TEST_F(TagsMakeTest, TheProgramIsFoundOnThePathAndGetsItsArgumentsWithoutAShell) {
  EXPECT_EQ(FindTagsProgram(lookup), Program());
  request.options = 1;
  request.extraOptions = "--langmap=c:.c  \"--exclude=a b\" \"\" 表"_sj;
  RunTagsMake(nullptr, request, programs, lookup);
  ASSERT_EQ(ran.requests.size(), 1u);
  const ProgramRequest& r = ran.requests[0];
  EXPECT_EQ(r.program, Program());
  EXPECT_EQ(r.folder, request.folder) << "it runs in the chosen folder";
  EXPECT_EQ(r.arguments, (std::vector<std::string>{"--excmd=n", "-R", "--langmap=c:.c", "--exclude=a b", "", "表"_sj,
                                                   "a.c", "b.c", "sub", "表.c"_sj}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "タグファイルの作成が終了しました。"_sj);
  EXPECT_EQ(shown[0].flags & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_TRUE(ran.destroyed);

  // With options 0 and no extra options, only --excmd=n and the names remain.
  request.options = 0;
  request.extraOptions.clear();
  EXPECT_EQ(TagsProgramArguments(request), (std::vector<std::string>{"--excmd=n", "a.c", "b.c", "sub", "表.c"_sj}));
}

TEST_F(TagsMakeTest, OutcomesAndTheirMessages) {
  // The program and its arguments joined by single spaces. This is what a failure without output
  // shows.
  const std::string commandLine = Program() + " --excmd=n a.c b.c sub " + "表.c"_sj;
  struct Case {
    const char* name;
    Script script;
    bool failStart;
    std::string message;
    int terminated;
  };
  // Any output counts as a failure: the sleeping program is terminated once, and its output is
  // appended to the message after the head. A start that fails shows the command line and leaves
  // no program to destroy.
  const std::vector<Case> cases = {
      {"a clean run", {}, false, "タグファイルの作成が終了しました。"_sj, 0},
      {"output is a failure, shown in Shift-JIS, and the program is ended",
       {"ctags: Warning: \xe8\xa1\xa8 is odd\n", 0, true, {}},
       false,
       "\"tags\" はタグファイルではないため上書き出来ません。\nタグ作成コマンド実行は失敗しました。\n\nctags: Warning: 表 is odd\n"_sj,
       1},
      {"a silent non-zero exit is a failure", {"", 1, false, {}}, false,
       "タグ作成コマンド実行は失敗しました。\n\n"_sj + commandLine, 0},
      {"a program that cannot start", {}, true, "タグ作成コマンド実行は失敗しました。\n\n"_sj + commandLine, 0},
  };
  for (const Case& c : cases) {
    shown.clear();
    // Reset so that each case's counts start from zero. destroyed is checked only when a program
    // was made.
    ran = Record();
    programs.script = c.script;
    programs.failStart = c.failStart;
    RunTagsMake(nullptr, request, programs, lookup);
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_EQ(shown[0].text, c.message) << c.name;
    EXPECT_EQ(ran.terminated, c.terminated) << c.name;
    if (!c.failStart) {
      EXPECT_TRUE(ran.destroyed) << c.name;
    }
  }
}

TEST_F(TagsMakeTest, LongOutputIsCutOnAWholeCharacter) {
  const std::string head = "\"tags\" はタグファイルではないため上書き出来ません。\nタグ作成コマンド実行は失敗しました。\n\n"_sj;
  // The kanji would end one byte past what a message holds.
  const size_t before = 1023 - head.size() - 1;
  programs.script.output = std::string(before, 'x') + "\xe8\xa1\xa8" + std::string(1500, 'y');
  RunTagsMake(nullptr, request, programs, lookup);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, head + std::string(before, 'x'));
}

TEST_F(TagsMakeTest, ANameShiftJisCannotSpellIsToldAndLeftOut) {
  // U+1F600 has no CP932 form: any spelling of it would be another file's name.
  dir.Write("src/\xf0\x9f\x98\x80.c", "");
  std::string refused;
  // refused gets, for each left-out file, a CR LF followed by its name in double quotes.
  EXPECT_EQ(TagsProgramArguments(request, &refused),
            (std::vector<std::string>{"--excmd=n", "a.c", "b.c", "sub", "表.c"_sj}));
  EXPECT_EQ(refused, "\r\n\"" + platform::Utf8ToSjis("\xf0\x9f\x98\x80.c") + "\"");

  // RunTagsMake shows that list in a box of its own first, then runs the program on the remaining
  // names and reports success.
  RunTagsMake(nullptr, request, programs, lookup);
  ASSERT_EQ(ran.requests.size(), 1u) << "the other names still get their tags";
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "次のファイル名はShift-JISで表せない文字を含むため、タグ作成に渡しません。"_sj + refused);
  EXPECT_EQ(shown[1].text, "タグファイルの作成が終了しました。"_sj);
}

// The scripted program never ends. From the third poll on, onPoll finds the visible dialog from
// template 191, reads the text of item 1330 and clicks Cancel. The run terminates the program once
// and reports the finished message.
TEST_F(TagsMakeTest, CancelEndsASleepingProgramAndStillSaysFinished) {
  std::string cancelText;
  programs.script.sleeps = true;
  programs.script.onPoll = [&] {
    if (ran.polls < 3) return;
    for (HWND d : dt::OpenDialogs()) {
      if (dt::TemplateOf(d) != "191" || !IsWindowVisible(d)) continue;
      cancelText = dt::Query(d, 1330)->text;
      dt::Click(d, IDCANCEL);
    }
  };
  RunTagsMake(nullptr, request, programs, lookup);
  EXPECT_EQ(cancelText, "タグファイルを作成中です。"_sj);
  EXPECT_EQ(ran.terminated, 1);
  EXPECT_GE(ran.polls, 3);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "タグファイルの作成が終了しました。"_sj) << "a cancel is no failure, though killed";
}

TEST_F(TagsMakeTest, AMissingProgramIsSaidAndNothingRuns) {
  // A search path that holds only src has no ctags-universal, so nothing starts and an exclamation
  // box says so.
  lookup.searchPath = dir.File("src");
  RunTagsMake(nullptr, request, programs, lookup);
  EXPECT_TRUE(ran.requests.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "タグ作成コマンド実行は失敗しました。\n\nCTAGS.EXE が見つかりません。"_sj);
  EXPECT_EQ(shown[0].flags & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
  // A file that may not be run is not the program either.
  ::chmod(Program().c_str(), 0644);
  lookup.searchPath = dir.File("bin");
  // Without the execute bit the file is not found, and the lookup returns an empty string.
  EXPECT_EQ(FindTagsProgram(lookup), "");
}

// The settings start as nTagsOpt 0 and options "--old". The hook answers the folder chooser with
// src/sub and Enter. On the make dialog it records the starting fields and their limits, browses,
// sets src without a slash, toggles subfolders and types " --new" before OK. The results are
// checked in both the dialog's members and the shared settings.
TEST_F(TagsMakeTest, TheDialogStoresTheFolderWithAFinalSlashAndTheOptions) {
  record->nTagsOpt = 0;
  std::snprintf(record->szTagsCmdLine, sizeof record->szTagsCmdLine, "%s", "--old");
  struct Seen {
    std::string folder;
    bool sub = true;
    std::string options;
    int folderLimit = 0;
    int optionsLimit = 0;
  } seen;
  const std::string chooseIn = dir.File("src/sub");
  dt::SetShownHook([&](HWND d) {
    if (dt::TemplateOf(d) == "FolderChooser") {
      SetDlgItemText(d, platform::kFolderChooserPath, chooseIn.c_str());
      dt::PressKey(d, dt::Key::kEnter);
      return;
    }
    ASSERT_EQ(dt::TemplateOf(d), "229");
    seen.folder = dt::Query(d, CTagsMakeDialog::kFolder)->text;
    seen.sub = dt::Query(d, CTagsMakeDialog::kSubfolders)->check == BST_CHECKED;
    seen.options = dt::Query(d, CTagsMakeDialog::kOptions)->text;
    seen.folderLimit = dt::Query(d, CTagsMakeDialog::kFolder)->limit;
    seen.optionsLimit = dt::Query(d, CTagsMakeDialog::kOptions)->limit;
    dt::Click(d, CTagsMakeDialog::kBrowse);
    EXPECT_EQ(dt::Query(d, CTagsMakeDialog::kFolder)->text, chooseIn + "/") << "the choice gets a final slash";
    SetDlgItemText(d, CTagsMakeDialog::kFolder, dir.File("src").c_str());
    dt::Click(d, CTagsMakeDialog::kSubfolders);
    dt::Type(d, CTagsMakeDialog::kOptions, " --new");
    dt::Click(d, IDOK);
  });
  CTagsMakeDialog dialog;
  ASSERT_EQ(dialog.DoModal(nullptr, nullptr, (dir.File("start") + "/").c_str()), 1);
  EXPECT_EQ(seen.folder, dir.File("start") + "/");
  EXPECT_FALSE(seen.sub);
  EXPECT_EQ(seen.options, "--old");
  EXPECT_EQ(seen.folderLimit, 261);
  EXPECT_EQ(seen.optionsLimit, 260);
  EXPECT_EQ(std::string(dialog.m_szPath), dir.File("src") + "/");
  EXPECT_EQ(dialog.m_nTagsOpt, 1);
  EXPECT_EQ(record->nTagsOpt, 1);
  EXPECT_EQ(std::string(record->szTagsCmdLine), "--old --new");

  // Cancel keeps the settings.
  dt::SetShownHook([](HWND d) { dt::Click(d, IDCANCEL); });
  CTagsMakeDialog again;
  // Cancel makes DoModal return 0, and the stored settings keep what the earlier OK saved.
  EXPECT_EQ(again.DoModal(nullptr, nullptr, "/x/"), 0);
  EXPECT_EQ(record->nTagsOpt, 1);
}

TEST_F(TagsMakeTest, MakeTagsFileRunsTheDialogThenTheProgramFromThePath) {
  // Only a cancelled dialog here: the program on PATH is the real one or none.
  dt::SetShownHook([](HWND d) { dt::Click(d, IDCANCEL); });
  // MakeTagsFile shows the dialog first. After a cancel, no program starts and no message box
  // appears.
  MakeTagsFile(request.folder, nullptr, programs);
  EXPECT_TRUE(ran.requests.empty());
  EXPECT_TRUE(shown.empty());
}

// A real runner whose programs call back at every poll, so that a test can act while one runs.
class WatchedPrograms final : public platform::OutsidePrograms {
 public:
  WatchedPrograms(platform::OutsidePrograms& real, std::function<void()> onPoll) : m_real(real), m_onPoll(std::move(onPoll)) {}
  // A failed start passes through as null, with the real runner's errorText. A started child is
  // wrapped so that each Poll first calls onPoll.
  std::unique_ptr<RunningProgram> Start(const ProgramRequest& request, std::string* errorText) override {
    std::unique_ptr<RunningProgram> child = m_real.Start(request, errorText);
    return child ? std::make_unique<Watched>(std::move(child), m_onPoll) : nullptr;
  }

 private:
  class Watched final : public RunningProgram {
   public:
    // Keeps a reference to the wrapper's onPoll, so a Watched must not outlive the WatchedPrograms
    // that made it.
    Watched(std::unique_ptr<RunningProgram> child, std::function<void()>& onPoll) : m_child(std::move(child)), m_onPoll(onPoll) {}
    PollResult Poll(std::chrono::milliseconds limit) override {
      if (m_onPoll) m_onPoll();
      return m_child->Poll(limit);
    }
    size_t Read(std::string* out) override { return m_child->Read(out); }
    bool Ended() const override { return m_child->Ended(); }
    std::optional<int> ExitStatus() const override { return m_child->ExitStatus(); }
    void Terminate() override { m_child->Terminate(); }

   private:
    std::unique_ptr<RunningProgram> m_child;
    std::function<void()>& m_onPoll;
  };
  platform::OutsidePrograms& m_real;
  std::function<void()> m_onPoll;
};

// Stand-in programs run as real processes: each writes its process id, and none is left running
// (or unreaped) once the run has said what came of it.
TEST_F(TagsMakeTest, StandInProcessesPrintFailOrSleepUntilCancelled) {
  // The real runner, so each case starts an actual shell process.
  const std::shared_ptr<platform::OutsidePrograms> system = platform::SystemOutsidePrograms();
  ASSERT_TRUE(system);
  const std::string pidFile = dir.File("pid");
  struct Case {
    const char* name;
    std::string script;
    bool cancel;
    std::string message;
  };
  const std::string commandLine = Program() + " --excmd=n a.c b.c sub " + "表.c"_sj;
  const Case cases[] = {
      {"prints text, then would sleep", "echo \"\xe8\xa1\xa8: not a tags file\"\nexec sleep 30\n", false,
       "\"tags\" はタグファイルではないため上書き出来ません。\nタグ作成コマンド実行は失敗しました。\n\n表: not a tags file\n"_sj},
      {"exits 1 silently", "exit 1\n", false, "タグ作成コマンド実行は失敗しました。\n\n"_sj + commandLine},
      {"sleeps until cancelled", "exec sleep 30\n", true, "タグファイルの作成が終了しました。"_sj},
      {"works quietly", "exit 0\n", false, "タグファイルの作成が終了しました。"_sj},
  };
  for (const Case& c : cases) {
    std::remove(pidFile.c_str());
    // Each case rewrites the script found on PATH. The script first writes its process id to pid,
    // then runs the case's commands.
    dir.Write("bin/ctags-universal", "#!/bin/sh\necho $$ > '" + pidFile + "'\n" + c.script);
    bool cancelled = false;
    // Cancel waits until the pid file exists, so that the process has surely started. It then
    // clicks Cancel on the visible progress dialog, and cancelled records whether the click took.
    WatchedPrograms watched(*system, [&] {
      if (!c.cancel || cancelled || !dir.Exists("pid")) return;
      for (HWND d : dt::OpenDialogs()) {
        if (dt::TemplateOf(d) == "191" && IsWindowVisible(d)) cancelled = dt::Click(d, IDCANCEL);
      }
    });
    shown.clear();
    const auto start = std::chrono::steady_clock::now();
    RunTagsMake(nullptr, request, watched, lookup);
    // sleep 30 must never be waited out. Printing text or cancelling ends the process well inside
    // the 20-second bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.name << ": nothing waits for the sleep";
    EXPECT_EQ(cancelled, c.cancel) << c.name;
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_EQ(shown[0].text, c.message) << c.name;
    const int pid = std::atoi(dir.Read("pid").c_str());
    ASSERT_GT(pid, 0) << c.name;
    // kill with signal 0 only probes the process. ESRCH means there is no such process, so it was
    // both ended and reaped, not left as a zombie.
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1) << c.name << ": the program is gone and reaped";
    EXPECT_EQ(errno, ESRCH) << c.name;
  }
}

// The real program, through the real runner: a tree it tags is then searched.
TEST_F(TagsMakeTest, TheRealProgramMakesATagsFileTheSearchReads) {
  const std::shared_ptr<platform::OutsidePrograms> system = platform::SystemOutsidePrograms();
  TagsProgramLookup real;
  // The test needs the real program on PATH and the system runner, and is skipped without either.
  if (FindTagsProgram(real).empty()) GTEST_SKIP() << "ctags-universal is not on PATH (the universal-ctags package)";
  if (!system) GTEST_SKIP() << "the runner of outside programs is not built yet";
  ScopedTempDir tree;
  tree.Write("proj/sub/impl.c", "#include <stdio.h>\n\nint helper(void);\n\nint helper(void)\n{\n  return 1;\n}\n");
  tree.Write("proj/main.c", "int helper(void);\nint main(void) { return helper(); }\n");
  TagsMakeRequest make;
  make.folder = tree.File("proj") + "/";
  make.options = 1;
  // options 1 adds -R, so proj/sub is tagged as well. FindTagsDirect from main.c then finds
  // proj/tags at the document's own level.
  RunTagsMake(nullptr, make, *system, real);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "タグファイルの作成が終了しました。"_sj);
  ASSERT_TRUE(tree.Exists("proj/tags"));

  DirectTagHits hits;
  ASSERT_TRUE(FindTagsDirect(tree.File("proj/main.c"), "helper", &hits));
  bool definition = false;
  for (const TagEntry& e : hits.entries) {
    if (e.kind == 'f') {
      definition = true;
      EXPECT_EQ(TagEntryPath(hits.folder, e.file), tree.File("proj/sub/impl.c"));
      EXPECT_EQ(e.line, 5);
    }
  }
  EXPECT_TRUE(definition);
}

}  // namespace
