// Running a user's command: the arguments as they are (no shell ever parses them), its output
// captured into the output window, or left to a terminal of its own.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/outside_program.h"
#include "platform/core/win_types.h"

// Where a captured run's text goes: the output window in the editor, a recorder in tests.
class ICommandOutput {
 public:
  virtual ~ICommandOutput() = default;
  // One piece of Shift-JIS text (at most 1023 bytes of whole characters).
  virtual void Print(std::string_view text) = 0;
  // Brings the output window to the front (a run that ended with a non-zero code).
  virtual void ActivateOutput() = 0;
};

struct ExternalCommandRequest {
  std::vector<std::string> arguments;  // Shift-JIS; the first names the program (path or on PATH)
  bool capture = false;                // bGetStdout
  std::string folder;                  // exact path it starts in; empty: the caller's
  std::string date;                    // the header's date and time, formatted by the caller
  std::string time;
  HWND owner = nullptr;                // owner of the cancel dialog and the message boxes
};

// The terminal program that a command without capture runs in, looked for on PATH.
inline constexpr const char* kTerminalProgram = "x-terminal-emulator";

inline constexpr auto kCommandPollPeriod = std::chrono::milliseconds(20);
// A run that printed nothing for this long lets held output decide its code.
inline constexpr auto kCommandOutputPause = std::chrono::milliseconds(200);
inline constexpr size_t kCommandReadBytes = 1022;

// The header a captured run writes first.
std::string ExternalCommandHeader(std::string_view date, std::string_view time, std::string_view commandLine);

// Runs the request:
// - no argument: nothing happens;
// - the program cannot start: a warning box with the command line, titled
//   "コマンド実行は失敗しました。", and nothing else;
// - without capture: in the terminal program ("-e" and the arguments) when PATH has one, else on
//   its own with its output on the editor's standard error, which a box says once per process;
// - with capture: the header, the output through CCommandOutputStream in reads of at most
//   kCommandReadBytes, polled every kCommandPollPeriod behind the cancel dialog (template 191);
//   a cancel ends the program's whole group and writes "\r\n中断しました。\r\n"; then
//   "\r\n終了コード: %d\r\n", and a code other than 0 activates the output window.
// The exit code of a captured run that started; none otherwise.
std::optional<int> RunExternalCommandWith(const ExternalCommandRequest& request, platform::OutsidePrograms& programs,
                                          ICommandOutput& output);

// Lets the next run without a terminal say again that its output goes to standard error (tests).
void ResetDetachedCommandNotice();
