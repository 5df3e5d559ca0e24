/*
 * Runs a user's command in one of two ways. Without capture, the program is started detached,
 * inside a terminal found on PATH or else on its own, with a notice the first time no terminal is
 * found. With capture, it starts the program and shows a modeless cancel dialog. It then writes a
 * header and loops: poll, pump messages, read the output and feed it to a CCommandOutputStream,
 * until the program ends or is cancelled. Last comes the exit code. The one process-wide piece of
 * state is the notice flag, which ResetDetachedCommandNotice clears.
 */
#include "editor/view/tools/external_command.h"

#include <atomic>
#include <cstdio>

#include "editor/foundation/text/char_codes.h"
#include "editor/foundation/text/command_arguments.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/ui/cancel_dialog.h"
#include "editor/foundation/ui/system_utils.h"
#include "editor/view/tools/command_output_stream.h"
#include "platform/text/sjis_literal.h"

namespace {

// The dialog template given to CCancelDialog::DoModeless.
constexpr int kCancelTemplate = 191;

// exchange(true) returns the old value, so only the first caller that finds it false shows the
// box.
std::atomic<bool> g_detachedNoticeGiven{false};

void RunWithoutCapture(const ExternalCommandRequest& request, platform::OutsidePrograms& programs,
                       const std::string& commandLine) {
  platform::ProgramRequest run;
  run.folder = request.folder;
  // An empty result means PATH has no terminal program.
  const std::string terminal = platform::FindProgram(kTerminalProgram);
  if (!terminal.empty()) {
    // The terminal keeps the output in front of the user, as a console window would.
    run.program = terminal;
    // The arguments {"make", "all"} become x-terminal-emulator -e make all.
    run.arguments.push_back("-e");
    run.arguments.insert(run.arguments.end(), request.arguments.begin(), request.arguments.end());
  } else {
    // front() is safe because RunExternalCommandWith returns early when there are no arguments.
    run.program = request.arguments.front();
    run.arguments.assign(request.arguments.begin() + 1, request.arguments.end());
  }
  std::string error;
  if (!programs.StartDetached(run, &error)) {
    ShowMessageBox(request.owner, MB_OK | MB_ICONEXCLAMATION, "コマンド実行は失敗しました。"_sj, "%s",
                   commandLine.c_str());
    return;
  }
  // The notice is shown only after a start without a terminal succeeded, never for a failed start.
  if (terminal.empty() && !g_detachedNoticeGiven.exchange(true)) {
    ShowMessageBox(request.owner, MB_OK | MB_ICONINFORMATION, kEditorCaption, "%s",
                   "端末 (x-terminal-emulator) が見つからないため、コマンドは端末なしで実行しました。\n"
                   "コマンドの出力はエディタの標準エラー出力に出ます。"_sj);
  }
}

}  // namespace

std::string ExternalCommandHeader(std::string_view date, std::string_view time, std::string_view commandLine) {
  // The leading line break keeps the header apart from whatever the output window already holds.
  std::string header = "\r\n#============================================================\r\n";
  header += "#DateTime : ";
  header += date;
  header += ' ';
  header += time;
  header += "\r\n#CmdLine  : ";
  header += commandLine;
  header += "\r\n#==============================\r\n";
  return header;
}

std::optional<int> RunExternalCommandWith(const ExternalCommandRequest& request, platform::OutsidePrograms& programs,
                                          ICommandOutput& output) {
  if (request.arguments.empty()) return std::nullopt;
  // The joined line is only for display, in the failure box and the header. The program receives
  // the arguments unjoined.
  const std::string commandLine = JoinCommandArguments(request.arguments);
  if (!request.capture) {
    RunWithoutCapture(request, programs, commandLine);
    return std::nullopt;
  }

  platform::ProgramRequest run;
  run.program = request.arguments.front();
  run.arguments.assign(request.arguments.begin() + 1, request.arguments.end());
  run.folder = request.folder;
  std::string error;
  std::unique_ptr<platform::RunningProgram> child = programs.Start(run, &error);
  if (!child) {
    ShowMessageBox(request.owner, MB_OK | MB_ICONEXCLAMATION, "コマンド実行は失敗しました。"_sj, "%s",
                   commandLine.c_str());
    return std::nullopt;
  }

  CCancelDialog cancel;
  const HWND hwndCancel = cancel.DoModeless(nullptr, request.owner, kCancelTemplate);
  const auto print = [&output](std::string_view text) { output.Print(text); };
  // The header is the editor's own text (a long command line goes in pieces as any text does).
  CCommandOutputStream header(print, kCodeSjis);
  header.Feed(ExternalCommandHeader(request.date, request.time, commandLine));
  header.Finish();

  CCommandOutputStream stream(print);
  auto lastOutput = std::chrono::steady_clock::now();
  bool paused = false;
  std::string got;
  for (;;) {
    const platform::RunningProgram::PollResult polled = child->Poll(kCommandPollPeriod);
    // A quit request ends the run as a cancel does.
    const bool quit = !PumpPendingMessages(hwndCancel);
    if (quit || cancel.m_bCanceled) {
      child->Terminate();
      // Terminate first, then Finish flushes any partial character held back, before the cancel
      // notice is printed.
      stream.Finish();
      output.Print("\r\n中断しました。\r\n"_sj);
      break;
    }
    got.clear();
    child->Read(&got);
    if (!got.empty()) {
      // In reads of the size the output window was always fed; the stream keeps characters whole.
      for (size_t at = 0; at < got.size(); at += kCommandReadBytes) {
        stream.Feed(std::string_view(got).substr(at, kCommandReadBytes));
      }
      lastOutput = std::chrono::steady_clock::now();
      paused = false;
      // Skipping the end check means a program that has ended is read again on the next round. The
      // loop stops only once a read returns nothing.
      continue;
    }
    if (polled == platform::RunningProgram::PollResult::kEnded) {
      stream.Finish();
      break;
    }
    // A pause is sent once per silence; new output clears paused so the next silence pauses again.
    if (!paused && std::chrono::steady_clock::now() - lastOutput >= kCommandOutputPause) {
      stream.Pause();
      paused = true;
    }
  }
  // A run with no exit status, such as a cancelled one, reports -1, which also counts as non-zero
  // below.
  const int code = child->ExitStatus().value_or(-1);
  char text[64];
  std::snprintf(text, sizeof text, "\r\n終了コード: %d\r\n"_sj, code);
  output.Print(text);
  if (code != 0) output.ActivateOutput();
  return code;
}

void ResetDetachedCommandNotice() { g_detachedNoticeGiven = false; }
