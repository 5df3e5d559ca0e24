/*
 * Exercises the outside-program runner by starting real sh scripts and small executables, then
 * checking their merged output, exit status, UTF-8 arguments and variables, working folder,
 * failure text, termination, reaping and detached starts. Shell builds a request that runs a
 * script through sh -c. Start launches it through SystemOutsidePrograms and expects an empty
 * error. ReadToEnd and FirstLinePid loop over Poll and Read with deadlines, so a stuck child fails
 * a test instead of hanging it.
 */
#include "platform/desktop/outside_program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/error_text.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"
#include "tests/platform/process_state.h"
#include "scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;
using platform::ProgramRequest;
using platform::RunningProgram;
using PollResult = RunningProgram::PollResult;

ProgramRequest Shell(std::string script, std::vector<std::string> more = {}) {
  ProgramRequest request;
  request.program = "sh";
  // The trailing "sh" becomes $0 inside the script, so the appended extras start at $1 and "$@"
  // holds only them; Shell("echo $1", {"x"}) prints x.
  request.arguments = {"-c", std::move(script), "sh"};
  request.arguments.insert(request.arguments.end(), more.begin(), more.end());
  return request;
}

std::unique_ptr<RunningProgram> Start(const ProgramRequest& request) {
  // Seeded with a non-empty value so the check below proves that a successful Start clears the
  // error rather than leaving it untouched.
  std::string error = "unchanged";
  auto program = platform::SystemOutsidePrograms()->Start(request, &error);
  EXPECT_TRUE(program) << error;
  EXPECT_EQ(error, "");
  return program;
}

// Reads until the program ended and nothing more waits; false when that took too long.
bool ReadToEnd(RunningProgram& program, std::string* out, std::chrono::milliseconds limit = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    // Once Poll reports kEnded, one more Read drains what was left in the pipe; any other result
    // just takes what has arrived and loops until the deadline.
    if (program.Poll(100ms) == PollResult::kEnded) {
      program.Read(out);
      return true;
    }
    program.Read(out);
  }
  return false;
}

// The first line of the output as a process id (the scripts print $$ or $! first).
pid_t FirstLinePid(RunningProgram& program, std::string* out) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // Waits for a whole first line, since a half-arrived "12" of "1234" would name the wrong
  // process; after 10s atoi parses what is there, giving 0 when nothing came, which callers
  // reject.
  while (out->find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    program.Poll(100ms);
    program.Read(out);
  }
  return static_cast<pid_t>(std::atoi(out->c_str()));
}

TEST(OutsideProgram, ScriptsEndWithTheirOutputAndStatus) {
  struct Case {
    const char* name;
    const char* script;
    const char* output;
    int status;
  };
  // A normal exit gives its code, and a signal gives 128 plus its number. The cat case shows the
  // child's input is empty, so cat returns at once instead of blocking on the test runner's own
  // input.
  const Case cases[] = {
      {"exits with zero", "echo done", "done\n", 0},
      {"exits with its code", "echo failing; exit 3", "failing\n", 3},
      {"error and output share one pipe in order", "echo one; echo two >&2; echo three", "one\ntwo\nthree\n", 0},
      {"input is empty, never the caller's", "cat; echo after", "after\n", 0},
      {"killed by a signal gives 128 + its number", "echo before; kill -9 $$; echo never", "before\n", 128 + SIGKILL},
      {"ended by SIGTERM", "kill -TERM $$", "", 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto program = Start(Shell(c.script));
    ASSERT_TRUE(program);
    std::string out;
    ASSERT_TRUE(ReadToEnd(*program, &out));
    EXPECT_EQ(out, c.output);
    EXPECT_TRUE(program->Ended());
    EXPECT_EQ(program->ExitStatus(), c.status);
  }
}

TEST(OutsideProgram, ArgumentsFolderAndVariablesReachTheChildInUtf8) {
  const ScopedTempDir dir;
  // The folder exists on disk under its UTF-8 name, while the request below names it in Shift-JIS,
  // so the runner must convert the spelling before entering it.
  const std::string hostFolderName = platform::SjisToUtf8("作業表"_sj);
  std::filesystem::create_directory(dir.path() / hostFolderName);
  // A space, an empty string, non-ASCII text and quotes; printf brackets each argument, so any
  // split, drop or mis-conversion shows in the output.
  ProgramRequest request = Shell("pwd; printf '[%s]' \"$@\"; printf '<%s>' \"$TOVARA_RUNNER_ADDED\" \"$HOME\"",
                                 {"a b", "", "漢字"_sj, "\"q\""});
  request.folder = dir.path().string() + "/" + "作業表"_sj;
  // HOME is also inherited from the test, so seeing /replaced proves that given variables override
  // inherited ones.
  request.environment = {"TOVARA_RUNNER_ADDED=値 1"_sj, "HOME=/replaced"};
  const auto ownFolder = std::filesystem::current_path();
  auto program = Start(request);
  ASSERT_TRUE(program);
  std::string out;
  ASSERT_TRUE(ReadToEnd(*program, &out));
  EXPECT_EQ(program->ExitStatus(), 0);
  // Canonical, so a temporary folder reached through a symbolic link still compares equal to what
  // pwd prints.
  const std::string expected = (std::filesystem::canonical(dir.path()) / hostFolderName).string() + "\n" + "[a b][][" +
                               platform::SjisToUtf8("漢字"_sj) + "][\"q\"]<" + platform::SjisToUtf8("値 1"_sj) +
                               "><" + "/replaced>";
  EXPECT_EQ(out, expected);
  // The switch of folder happens only in the child; the test's own current folder is untouched.
  EXPECT_EQ(std::filesystem::current_path(), ownFolder);
}

TEST(OutsideProgram, ProgramsGivenByPathAndFoundOnPath) {
  const ScopedTempDir dir;
  dir.Write("tool", "#!/bin/sh\necho \"$0\" \"$1\"\n");
  // Without the run permission the start would fail, as the EACCES case further down shows.
  std::filesystem::permissions(dir.File("tool"), std::filesystem::perms::owner_all);
  struct Case {
    const char* name;
    std::string program;
    std::string folder;
    std::string output;
  };
  // The relative case resolves ./tool against the child's folder, not the test's. printf takes x
  // as its format, so it prints x with no newline.
  const Case cases[] = {
      {"an absolute path", dir.File("tool"), "", dir.File("tool") + " x\n"},
      {"a relative path from the child's folder", "./tool", dir.path().string(), "./tool x\n"},
      {"a name on PATH keeps its name as argv[0]", "printf", "", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRequest request;
    request.program = c.program;
    request.arguments = {"x"};
    request.folder = c.folder;
    auto program = Start(request);
    ASSERT_TRUE(program);
    std::string out;
    ASSERT_TRUE(ReadToEnd(*program, &out));
    EXPECT_EQ(out, c.output);
    EXPECT_EQ(program->ExitStatus(), 0);
  }
}

TEST(OutsideProgram, WhatCannotStartFailsWithTheSystemsText) {
  const ScopedTempDir dir;
  dir.Write("plain.txt", "not a program\n");
  std::filesystem::permissions(dir.File("plain.txt"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  struct Case {
    const char* name;
    std::string program;
    std::string folder;
    int error;
  };
  // Each failure must yield exactly the system's text for that errno, including ENOENT for an
  // empty program name.
  const Case cases[] = {
      {"a name found nowhere on PATH", "tovara-runner-no-such-program", "", ENOENT},
      {"a missing path", dir.File("missing"), "", ENOENT},
      {"a file without the right to run it", dir.File("plain.txt"), "", EACCES},
      {"a folder that does not exist", "sh", dir.File("no-folder"), ENOENT},
      {"no program at all", "", "", ENOENT},
      {"a folder Shift-JIS bytes cannot spell", "sh", dir.path().string() + "/\x81", EILSEQ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRequest request;
    request.program = c.program;
    request.folder = c.folder;
    std::string error;
    EXPECT_EQ(platform::SystemOutsidePrograms()->Start(request, &error), nullptr);
    EXPECT_EQ(error, platform::SystemErrorText(c.error));
  }
}

TEST(OutsideProgram, PollWaitsNoLongerThanItsLimit) {
  // exec makes sleep replace the shell, so the child itself is the long runner and writes nothing.
  auto program = Start(Shell("exec sleep 30"));
  ASSERT_TRUE(program);
  EXPECT_EQ(program->Poll(50ms), PollResult::kTimeout);
  std::string out;
  EXPECT_EQ(program->Read(&out), 0u);
  EXPECT_FALSE(program->Ended());
  EXPECT_EQ(program->ExitStatus(), std::nullopt);
  program->Terminate();
  EXPECT_TRUE(program->Ended());
  // Terminate returns only after the child has ended, and it ends it with SIGKILL.
  EXPECT_EQ(program->ExitStatus(), 128 + SIGKILL);
}

TEST(OutsideProgram, TerminateEndsAGrandchildThatHoldsThePipe) {
  // The child ends at once; what it started keeps the pipe open and would keep a reader waiting.
  auto program = Start(Shell("sleep 60 & echo $!; exit 5"));
  ASSERT_TRUE(program);
  std::string out;
  // $! is the background sleep's id, printed before the shell exits with 5.
  const pid_t grandchild = FirstLinePid(*program, &out);
  ASSERT_GT(grandchild, 0) << out;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (program->Poll(100ms) != PollResult::kEnded && std::chrono::steady_clock::now() < deadline) program->Read(&out);
  // The child's exit is seen even though the grandchild still holds the pipe open.
  EXPECT_EQ(program->ExitStatus(), 5);
  // ProcessState gives non-zero while the process still exists.
  EXPECT_NE(ProcessState(grandchild), 0) << "the grandchild should still run";

  program->Terminate();
  EXPECT_TRUE(GoneWithin(grandchild, 5s));
  // Terminate does not overwrite the status already collected from the child's own exit.
  EXPECT_EQ(program->ExitStatus(), 5);  // the child's own end, not the kill
  // After Terminate the pipe is fully closed: Poll reports kEnded and nothing is left to read.
  EXPECT_EQ(program->Poll(5s), PollResult::kEnded);
  EXPECT_EQ(program->Read(&out), 0u);
}

TEST(OutsideProgram, NothingOutlivesItsRunningProgramNorStaysAZombie) {
  struct Case {
    const char* name;
    const char* script;
    bool waitForEnd;
  };
  // These cover the three states a RunningProgram can be in when it is destroyed: fully read,
  // ended but unpolled, and still running.
  const Case cases[] = {
      {"ended and read to its end", "echo $$", true},
      {"ended but never polled again", "echo $$; exit 0", false},
      {"still running", "echo $$; exec sleep 60", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pid_t pid = 0;
    {
      // The inner scope destroys the RunningProgram before the check below.
      auto program = Start(Shell(c.script));
      ASSERT_TRUE(program);
      std::string out;
      pid = FirstLinePid(*program, &out);
      ASSERT_GT(pid, 0);
      if (c.waitForEnd) {
        ASSERT_TRUE(ReadToEnd(*program, &out));
      }
    }
    // The id must vanish entirely, which a zombie that was never waited for would not do.
    EXPECT_TRUE(GoneWithin(pid, 5s)) << "state " << ProcessState(pid);
  }
}

// The session id /proc tells of a process; 0 when it cannot be read.
pid_t SessionOf(pid_t pid) {
  const std::string stat = ReadProcStat(pid);
  // The command name sits in parentheses and may itself contain spaces or ')', so fields are taken
  // after the last ')'. The +2 skips ") ". In "123 (sh) S 1 123 123 ...", state is S, parent 1,
  // group 123, session 123.
  if (stat.rfind(')') == std::string::npos) return 0;
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string state;
  pid_t parent = 0, group = 0, session = 0;
  fields >> state >> parent >> group >> session;
  return session;
}

TEST(OutsideProgram, ADetachedProgramRunsInItsOwnSessionAndIsReaped) {
  const ScopedTempDir dir;
  // It reads its input to the end (at once: /dev/null), then tells its id and lingers a little.
  ProgramRequest request = Shell("cat; echo $$ > \"$1\".tmp; mv \"$1\".tmp \"$1\"; sleep 0.3", {dir.File("pid")});
  std::string error = "unchanged";
  ASSERT_TRUE(platform::SystemOutsidePrograms()->StartDetached(request, &error)) << error;
  EXPECT_EQ(error, "");
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!std::filesystem::exists(dir.File("pid")) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  std::ifstream in(dir.File("pid"));
  pid_t pid = 0;
  ASSERT_TRUE(in >> pid) << "the program never ran past reading its input";
  // A session id equal to the process id means the program leads its own new session.
  EXPECT_EQ(SessionOf(pid), pid);
  // No object is held for a detached program, yet it must still be reaped once its short sleep
  // ends.
  EXPECT_TRUE(GoneWithin(pid, 5s)) << "state " << ProcessState(pid);

  // The request is reused with only the program changed; error holds "" from the call above and
  // must now be filled.
  request.program = "tovara-runner-no-such-program";
  EXPECT_FALSE(platform::SystemOutsidePrograms()->StartDetached(request, &error));
  EXPECT_EQ(error, platform::SystemErrorText(ENOENT));
}

TEST(OutsideProgram, FindProgramAsStartWouldFindIt) {
  const ScopedTempDir dir;
  dir.Write("tool", "#!/bin/sh\n");
  dir.Write("plain", "text\n");
  std::filesystem::permissions(dir.File("tool"), std::filesystem::perms::owner_all);
  // FindProgram returns a path only for an existing file with the run permission; plain is never
  // given that permission.
  EXPECT_EQ(platform::FindProgram(dir.File("tool")), dir.File("tool"));
  EXPECT_EQ(platform::FindProgram(dir.File("plain")), "");
  EXPECT_EQ(platform::FindProgram(dir.File("missing")), "");
  const std::string sh = platform::FindProgram("sh");
  EXPECT_FALSE(sh.empty());
  // A name found on PATH comes back as an absolute path.
  EXPECT_EQ(sh.front(), '/');
  EXPECT_EQ(platform::FindProgram("tovara-runner-no-such-program"), "");
}

}  // namespace
