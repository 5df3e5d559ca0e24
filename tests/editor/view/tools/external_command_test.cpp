// A user's command run for real: the frame around its output, its codes, cancel, the arguments
// the fields fill in, and the runs without capture.
#include "editor/view/tools/external_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/message_box_capture.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/view/pane/view_fixture.h"
#include "editor/view/tools/command_fields.h"
#include "platform/dialog/dialog_test.h"
#include "platform/text/sjis_literal.h"
#include "platform/window/window.h"
#include "env_scope.h"
#include "platform/process_state.h"
#include "scoped_temp_dir.h"

namespace {

using namespace std::chrono_literals;
namespace dt = platform::dialog_test;

// Stands in for the output window. Each Print is kept as its own piece, so a test can check where
// reads were cut, and activations counts each time the output is brought forward.
class Recorder final : public ICommandOutput {
 public:
  void Print(std::string_view text) override { pieces.emplace_back(text); }
  void ActivateOutput() override { ++activations; }
  std::string Text() const {
    std::string all;
    for (const std::string& p : pieces) all += p;
    return all;
  }
  std::vector<std::string> pieces;
  int activations = 0;
};

// The real runner, with something to do at every poll of the program.
class WatchedPrograms final : public platform::OutsidePrograms {
 public:
  // onPoll may be empty, as in the fixture's default; the runner underneath is the system's,
  // obtained when the object is built.
  explicit WatchedPrograms(std::function<void()> onPoll) : m_onPoll(std::move(onPoll)) {}
  // Each program Start gives back is wrapped, so the hook runs on every poll of it; a failed start
  // passes null and the error through unchanged.
  std::unique_ptr<platform::RunningProgram> Start(const platform::ProgramRequest& request, std::string* error) override {
    auto inner = m_system->Start(request, error);
    if (!inner) return nullptr;
    return std::make_unique<Watched>(std::move(inner), m_onPoll);
  }
  // Programs started detached are not wrapped, so no hook ever runs for them.
  bool StartDetached(const platform::ProgramRequest& request, std::string* error) override {
    return m_system->StartDetached(request, error);
  }

 private:
  class Watched final : public platform::RunningProgram {
   public:
    Watched(std::unique_ptr<platform::RunningProgram> inner, std::function<void()> onPoll)
        : m_inner(std::move(inner)), m_onPoll(std::move(onPoll)) {}
    // The hook runs first, then the real poll with the same limit.
    PollResult Poll(std::chrono::milliseconds limit) override {
      if (m_onPoll) m_onPoll();
      return m_inner->Poll(limit);
    }
    // Everything but Poll passes straight to the real program.
    size_t Read(std::string* out) override { return m_inner->Read(out); }
    bool Ended() const override { return m_inner->Ended(); }
    std::optional<int> ExitStatus() const override { return m_inner->ExitStatus(); }
    void Terminate() override { m_inner->Terminate(); }

   private:
    std::unique_ptr<platform::RunningProgram> m_inner;
    std::function<void()> m_onPoll;
  };
  std::shared_ptr<platform::OutsidePrograms> m_system = platform::SystemOutsidePrograms();
  std::function<void()> m_onPoll;
};


class ExternalCommandTest : public testing::Test {
 protected:
  // The date and time are fixed to D and T so Header can predict the frame. The folder is dir, so
  // relative names such as out.txt and pids resolve there.
  std::optional<int> Run(std::vector<std::string> arguments, bool capture = true) {
    ExternalCommandRequest request;
    request.arguments = std::move(arguments);
    request.capture = capture;
    request.folder = dir.path().string();
    request.date = "D";
    request.time = "T";
    return RunExternalCommandWith(request, programs, out);
  }
  // The frame printed before any output. The command line shows the arguments joined by spaces,
  // with any argument holding a space inside double quotes, as in sh -c "echo out; exit 1".
  static std::string Header(const std::string& commandLine) {
    return "\r\n#============================================================\r\n#DateTime : D T\r\n#CmdLine  : " +
           commandLine + "\r\n#==============================\r\n";
  }

  ScopedTempDir dir;
  MessageBoxCapture boxes;
  Recorder out;
  // No hook by default; the cancel tests assign a watched runner with one before calling Run.
  WatchedPrograms programs{nullptr};
};

TEST_F(ExternalCommandTest, AFramedCaptureWithItsExitCodeBringsTheOutputForwardOnlyWhenNotZero) {
  // A nonzero code follows the output after a CR LF, and the output window is brought forward
  // once; the program's own \n line ends pass through unchanged.
  EXPECT_EQ(Run({"sh", "-c", "echo out; exit 1"}), 1);
  EXPECT_EQ(out.Text(), Header("sh -c \"echo out; exit 1\"") + "out\n\r\n終了コード: 1\r\n"_sj);
  EXPECT_EQ(out.activations, 1);

  out = Recorder();
  // Recorder is reset by assignment, so activations starts again from 0.
  EXPECT_EQ(Run({"echo", "fine"}), 0);
  EXPECT_EQ(out.Text(), Header("echo fine") + "fine\n\r\n終了コード: 0\r\n"_sj);
  EXPECT_EQ(out.activations, 0);
  EXPECT_TRUE(boxes.requests.empty());
}

TEST_F(ExternalCommandTest, WhatCannotStartIsToldWithTheCommandLineAndWritesNothing) {
  // A program that cannot start gives std::nullopt and one box, with the failure heading as
  // caption and the quoted command line as text. It prints nothing, not even the frame.
  EXPECT_EQ(Run({"tovara-no-such-command", "a b"}), std::nullopt);
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].caption, "コマンド実行は失敗しました。"_sj);
  EXPECT_EQ(boxes.requests[0].text, "tovara-no-such-command \"a b\"");
  EXPECT_TRUE(out.pieces.empty());
  // A shell's built-in is no program: the same box, never a shell behind the user's back.
  boxes.requests.clear();
  // cd has no program file, so it fails the same way.
  EXPECT_EQ(Run({"cd", "/"}), std::nullopt);
  EXPECT_EQ(boxes.requests.size(), 1u);
}

// Each code printed by a real program arrives as the same Shift-JIS; a character and a CR LF lie
// across the 1022-byte reads.
TEST_F(ExternalCommandTest, ShiftJisEucAndUtf8OutputArriveAsTheSameShiftJis) {
  // "日本語です"
  const std::string sjis = "\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x82\xB7";
  // One encoding's bytes for the same text as sjis; each case must come out as the sjis bytes.
  struct Case {
    const char* name;
    std::string kanji;
  };
  const Case cases[] = {{"Shift-JIS", sjis}, {"EUC", "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xC7\xA4\xB9"},
                       {"UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 1021 bytes, then the first character across the first read's end; a CR LF across the second.
    std::string bytes(1021, 'a');
    std::string expected(1021, 'a');
    bytes += c.kanji;
    expected += sjis;
    while (bytes.size() < 2043) {
      bytes += 'b';
      expected += 'b';
    }
    bytes += "\r\n" + c.kanji + "\n";
    expected += "\r\n" + sjis + "\n";
    // cat is run on out.txt, so the program's output is exactly these bytes.
    dir.Write("out.txt", bytes);
    out = Recorder();
    EXPECT_EQ(Run({"cat", "out.txt"}), 0);
    EXPECT_EQ(out.Text(), Header("cat out.txt") + expected + "\r\n終了コード: 0\r\n"_sj);
    // Every piece but the last holds at most 1023 bytes and ends on a whole character by
    // WholeCharsPrefixLength. None leaves a CR for the next piece to close with its LF.
    for (size_t i = 0; i + 1 < out.pieces.size(); ++i) {
      const std::string& p = out.pieces[i];
      EXPECT_LE(p.size(), 1023u);
      EXPECT_EQ(WholeCharsPrefixLength(p.data(), static_cast<int>(p.size()), 1023), static_cast<int>(p.size()));
      EXPECT_FALSE(p.back() == '\r' && out.pieces[i + 1].front() == '\n') << "CR LF split at piece " << i;
    }
  }
}

TEST_F(ExternalCommandTest, CancelEndsTheWholeGroupAndSaysSo) {
  // The hook does nothing until the script has written the pids file, so both sleeps are running
  // when cancel is clicked; once cancelled is set, it clicks no more.
  const std::string pids = dir.File("pids");
  bool cancelled = false;
  programs = WatchedPrograms([&] {
    if (cancelled || !std::filesystem::exists(pids)) return;
    for (HWND d : dt::OpenDialogs()) {
      // The cancel button is clicked on the visible dialog built from template 191, and cancelled
      // records whether the click went through.
      if (dt::TemplateOf(d) == "191" && platform::IsWindowVisible(d)) cancelled = dt::Click(d, IDCANCEL);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  // The background sleep is the shell's child, a grandchild of the editor. Writing pids.tmp and
  // renaming it makes pids appear only once it is whole.
  const std::string script = "sleep 30 & echo $! $$ > pids.tmp; mv pids.tmp pids; sleep 30";
  const std::optional<int> code = Run({"sh", "-c", script});
  // Well short of the 30-second sleeps, so the run ended through the cancel.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_TRUE(cancelled);
  // 128 + 9 is the shell's code for a program ended by signal 9, SIGKILL: the 137 the output
  // prints.
  EXPECT_EQ(code, 128 + 9);
  EXPECT_NE(out.Text().find("\r\n中断しました。\r\n\r\n終了コード: 137\r\n"_sj), std::string::npos) << out.Text();
  std::ifstream in(pids);
  pid_t background = 0, shell = 0;
  ASSERT_TRUE(in >> background >> shell);
  // Both processes must be gone, so the kill reached the whole group and not only the shell it
  // started.
  EXPECT_TRUE(GoneWithin(background, 5s)) << "the grandchild, state " << ProcessState(background);
  EXPECT_TRUE(GoneWithin(shell, 5s)) << "the shell, state " << ProcessState(shell);
}

// A program that never pauses keeps its pipe full: the cancel button is still read.
TEST_F(ExternalCommandTest, CancelStopsAProgramThatNeverStopsPrinting) {
  bool cancelled = false;
  programs = WatchedPrograms([&] {
    // The hook waits for ten pieces, so cancel is clicked while yes is still printing without
    // pause.
    if (cancelled || out.pieces.size() < 10) return;
    for (HWND d : dt::OpenDialogs()) {
      if (dt::TemplateOf(d) == "191" && platform::IsWindowVisible(d)) cancelled = dt::Click(d, IDCANCEL);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run({"yes", "line"}), 128 + 9);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_TRUE(cancelled);
  const std::string text = out.Text();
  EXPECT_NE(text.find("\r\n中断しました。\r\n\r\n終了コード: 137\r\n"_sj), std::string::npos);
}

// The header is the editor's text: a Japanese argument shows as it is, and reaches the program.
TEST_F(ExternalCommandTest, AJapaneseArgumentShowsInTheHeaderAndComesBack) {
  // A Shift-JIS literal; it must appear in the header and come back from echo byte for byte.
  const std::string word = "日本語です"_sj;
  EXPECT_EQ(Run({"echo", word}), 0);
  EXPECT_EQ(out.Text(), Header("echo " + word) + word + "\n\r\n終了コード: 0\r\n"_sj);
}

TEST_F(ExternalCommandTest, StandardInputIsEmptySoAReaderEndsAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  // cat with no file reads standard input, which is empty, so it ends at once and prints nothing
  // inside the frame.
  EXPECT_EQ(Run({"cat"}), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(out.Text(), Header("cat") + "\r\n終了コード: 0\r\n"_sj);
}

TEST_F(ExternalCommandTest, WithoutCaptureTheTerminalProgramGetsDashEAndTheArguments) {
  // A fake terminal program in dir/bin writes each argument it gets on its own line of args. It
  // goes through a temporary file renamed into place, so args appears only when whole.
  dir.Write("bin/x-terminal-emulator", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                           dir.File("args") + ".tmp\"; mv \"" + dir.File("args") + ".tmp\" \"" +
                                           dir.File("args") + "\"\n");
  // owner_all makes the script executable for its owner.
  std::filesystem::permissions(dir.File("bin/x-terminal-emulator"), std::filesystem::perms::owner_all);
  // dir/bin comes first on PATH, so its script is the terminal program found.
  const EnvScope path("PATH", (dir.File("bin") + ":/usr/bin:/bin").c_str());
  // Without capture no code comes back. "$(touch x)" must reach the terminal as plain text that no
  // shell runs, so x is never made.
  EXPECT_EQ(Run({"echo", "a b", "$(touch x)"}, false), std::nullopt);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!dir.Exists("args") && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(dir.Read("args"), "-e\necho\na b\n$(touch x)\n");
  EXPECT_FALSE(dir.Exists("x"));
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_TRUE(out.pieces.empty());
}

TEST_F(ExternalCommandTest, WithoutATerminalTheOutputGoesToStandardErrorAndTheNoticeComesOnce) {
  // Resets the once-per-process notice so this test sees it.
  ResetDetachedCommandNotice();
  const ScopedTempDir emptyBin;
  // An empty PATH leaves no terminal program, so each run goes on without one; the script uses
  // absolute paths for the same reason.
  const EnvScope path("PATH", emptyBin.path().c_str());
  // Standard error into a file while the programs run.
  fflush(stderr);
  // saved keeps the real standard error so it can be put back after the runs.
  const int saved = ::dup(2);
  // O_CLOEXEC keeps this descriptor itself from the children; the copy dup2 puts on descriptor 2
  // does not carry the flag, so the programs write there.
  const int file = ::open(dir.File("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, 2);
  // Two runs, so the notice can be shown to come only once.
  for (int i = 0; i < 2; ++i) {
    const std::string done = dir.File("done" + std::to_string(i));
    // Each script prints said and its index, then records its own pid through a rename.
    EXPECT_EQ(Run({"/bin/sh", "-c", "echo said" + std::to_string(i) + "; echo $$ > " + done + ".tmp; /bin/mv " + done +
                                        ".tmp " + done},
                  false),
              std::nullopt);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(done) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    std::ifstream in(done);
    pid_t pid = 0;
    EXPECT_TRUE(in >> pid);
    // The finished program must not linger as a process; the message prints its state if it does.
    EXPECT_TRUE(GoneWithin(pid, 5s)) << "reaped, state " << ProcessState(pid);
  }
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  // Both runs' standard output ended up on standard error, in order.
  EXPECT_EQ(dir.Read("stderr"), "said0\nsaid1\n");
  // Two runs, one notice, with the information icon.
  ASSERT_EQ(boxes.requests.size(), 1u) << "once per process";
  EXPECT_EQ(boxes.requests[0].flags & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_TRUE(out.pieces.empty());
}

// The fields are filled in after the split: a file name and a selection each stay one argument,
// and nothing in them runs.
class CommandFieldsTest : public ViewFixture {};

TEST_F(CommandFieldsTest, FieldsFillArgumentsAndNothingTheyHoldIsParsed) {
  const ScopedTempDir dir;
  // The text holds a $( ) that a shell would run.
  SetText("hello big world $(touch y)");
  // A file name with a ; and a space, which a shell would split into two commands.
  const std::string path = dir.File("a;touch x");
  std::snprintf(doc->m_szFilePath, sizeof doc->m_szFilePath, "%s", path.c_str());
  // Selects the whole text, so $C is all of it.
  view->Command_SELECTALL();
  // The command text is split first and the fields are filled in afterwards, so $F and "$C" each
  // give one argument: printf, [%s]\n, the path and the selection.
  const std::vector<std::string> arguments = ExpandCommandArguments(*doc, "printf \"[%s]\\n\" $F \"$C\"");
  ASSERT_EQ(arguments.size(), 4u);
  EXPECT_EQ(arguments[2], path);

  MessageBoxCapture boxes;
  Recorder out;
  ExternalCommandRequest request;
  request.arguments = arguments;
  request.capture = true;
  request.folder = dir.path().string();
  const auto programs = platform::SystemOutsidePrograms();
  // The real printf prints each value in brackets, and neither x nor y may appear in dir.
  EXPECT_EQ(RunExternalCommandWith(request, *programs, out), 0);
  EXPECT_NE(out.Text().find("[" + path + "]\n[hello big world $(touch y)]\n"), std::string::npos) << out.Text();
  EXPECT_FALSE(dir.Exists("x"));
  EXPECT_FALSE(dir.Exists("y"));
  // In the header [%s]\n shows unquoted, having no space, while the path, which has one, is
  // quoted.
  EXPECT_NE(out.Text().find("#CmdLine  : printf [%s]\\n \"" + path + "\""), std::string::npos) << "the header shows the values";
}

TEST_F(CommandFieldsTest, AnExpandedArgumentIsCutOnAWholeCharacter) {
  SetText("text\r\n");
  // Five paths of 204 bytes after four bytes: the 1023rd byte is the lead byte of the last kanji.
  const std::string path = "/" + std::string(201, 'b') + "\x93\xFA";
  std::snprintf(doc->m_szFilePath, sizeof doc->m_szFilePath, "%s", path.c_str());
  const std::vector<std::string> arguments = ExpandCommandArguments(*doc, "xxxx$F$F$F$F$F next");
  ASSERT_EQ(arguments.size(), 2u);
  // The argument stops at 1022 bytes: four copies and 202 bytes of the fifth. The kanji is dropped
  // whole instead of keeping only its lead byte.
  EXPECT_EQ(arguments[0], "xxxx" + path + path + path + path + path.substr(0, 202));
  // The cut touches only that argument; the next one is whole.
  EXPECT_EQ(arguments[1], "next");
}

}  // namespace
