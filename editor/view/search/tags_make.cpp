/*
 * Finds the tags program, builds its arguments from the request and the folder's listing, starts
 * it through the outside-program runner and reports what came of it. FindTagsProgram gives the
 * exact path RunTagsMake runs, TagsProgramArguments gives the arguments and collects the names it
 * refused for a warning before the start, and TagsCommandLineText builds the text the failure
 * messages show. While the child runs, a modeless cancel dialog is pumped between polls. The loop
 * ends at the first output, at the program's end, or at a cancel or quit. The output, the cancel
 * flag and the exit status then choose the message.
 */
#include "editor/view/search/tags_make.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "editor/foundation/text/command_arguments.h"
#include "editor/foundation/text/program_output.h"
#include "editor/foundation/text/show_message_box.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/foundation/ui/cancel_dialog.h"
#include "editor/foundation/ui/system_utils.h"
#include "platform/system/folder_listing.h"
#include "platform/system/path.h"
#include "platform/text/sjis.h"
#include "platform/text/sjis_literal.h"

namespace {

// The cancel dialog's template and the control in it that shows the waiting message.
constexpr int kCancelTemplate = 191;
constexpr int kCancelMessage = 1330;
// How long each turn of the wait loop polls the child before pumping messages again.
constexpr auto kPollPeriod = std::chrono::milliseconds(200);
// What the failure message shows of the program's output.
constexpr int kShownOutput = 1022;

// True only for a path stat finds that is a regular file with any execute bit (owner, group or
// other); a folder fails S_ISREG.
bool IsExecutableFile(const std::string& hostPath) {
  struct stat st;
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

}  // namespace

std::string FindTagsProgram(const TagsProgramLookup& lookup) {
  if (lookup.name.empty()) return {};
  // A name holding "/" skips the search; it must itself be an executable regular file, and it is
  // returned as given.
  if (lookup.name.find('/') != std::string::npos) {
    std::string host;
    return platform::ExactHostPath(lookup.name, host) && IsExecutableFile(host) ? lookup.name : std::string();
  }
  std::string host;
  if (!platform::ExactHostPath(lookup.name, host)) return {};
  std::string search = lookup.searchPath;
  if (search.empty()) {
    const char* env = std::getenv("PATH");
    search = env ? env : "";
  }
  size_t start = 0;
  // "<=" lets the last entry be read. For "/usr/bin:" the loop sees "/usr/bin", then an empty
  // entry, which is skipped.
  while (start <= search.size()) {
    size_t end = search.find(':', start);
    if (end == std::string::npos) end = search.size();
    const std::string folder = search.substr(start, end - start);
    start = end + 1;
    // An empty entry would mean the current folder, which is not where a system program lives.
    if (folder.empty() || folder[0] != '/') continue;
    // A relative entry is skipped by the same check. The "/" is added only when missing, so "/bin"
    // and "/bin/" give the same candidate.
    const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + host;
    std::string exact;
    // The first folder with an executable file whose path has an exact Shift-JIS form wins; a
    // failed conversion lets the search go on.
    if (IsExecutableFile(candidate) && platform::ExactPathFromHost(candidate, exact)) return exact;
  }
  return {};
}

std::vector<std::string> TagsProgramArguments(const TagsMakeRequest& request, std::string* refused) {
  std::vector<std::string> arguments = {"--excmd=n"};
  // Only bit 0 of options is read.
  if (request.options & 1) arguments.emplace_back("-R");
  for (std::string& option : SplitCommandArguments(request.extraOptions)) arguments.push_back(std::move(option));

  std::string hostFolder;
  std::vector<platform::FolderEntry> entries;
  // An unlisted folder gives only the options, with no file arguments and nothing refused.
  if (!platform::ExactHostPath(request.folder, hostFolder) || !platform::ListFolder(hostFolder, entries)) return arguments;
  // The listing is in byte order of the names, so the run does not depend on the file system.
  for (const platform::FolderEntry& entry : entries) {
    if (entry.name.empty() || entry.name[0] == '.') continue;
    std::string exact;
    // Names go in relative; RunTagsMake runs the program in request.folder, so they resolve there.
    if (platform::ExactPathFromHost(entry.name, exact)) {
      arguments.push_back(std::move(exact));
    } else if (refused) {
      // A lossy spelling would hand the program another file's name.
      *refused += "\r\n\"" + platform::Utf8ToSjis(entry.name) + "\"";
    }
  }
  return arguments;
}

std::string TagsCommandLineText(std::string_view program, const std::vector<std::string>& arguments) {
  std::vector<std::string> all{std::string(program)};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return JoinCommandArguments(all);
}

void RunTagsMake(HWND owner, const TagsMakeRequest& request, platform::OutsidePrograms& programs,
                 const TagsProgramLookup& lookup) {
  const std::string program = FindTagsProgram(lookup);
  if (program.empty()) {
    ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION, kEditorCaption, "%s",
                   "タグ作成コマンド実行は失敗しました。\n\nCTAGS.EXE が見つかりません。"_sj);
    return;
  }
  platform::ProgramRequest run;
  run.program = program;
  std::string refused;
  run.arguments = TagsProgramArguments(request, &refused);
  // Refused names are only reported; the run goes on with the files that could be passed.
  if (!refused.empty()) {
    ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION, kEditorCaption,
                   "次のファイル名はShift-JISで表せない文字を含むため、タグ作成に渡しません。%s"_sj, refused.c_str());
  }
  run.folder = request.folder;
  const std::string commandLine = TagsCommandLineText(program, run.arguments);

  std::string errorText;
  std::unique_ptr<platform::RunningProgram> child = programs.Start(run, &errorText);
  if (!child) {
    ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION, kEditorCaption, "タグ作成コマンド実行は失敗しました。\n\n%s"_sj,
                   commandLine.c_str());
    return;
  }

  std::string output;
  bool cancelled = false;
  {
    // The dialog lives only in this block, so it is gone before any result message.
    CCancelDialog cancel;
    const HWND hwndCancel = cancel.DoModeless(nullptr, owner, kCancelTemplate);
    SetDlgItemText(hwndCancel, kCancelMessage, "タグファイルを作成中です。"_sj);
    for (;;) {
      child->Poll(kPollPeriod);
      // A quit request ends the run as a cancel does; the loop outside then ends the program.
      const bool quit = !PumpPendingMessages(hwndCancel);
      if (quit || cancel.m_bCanceled) {
        child->Terminate();
        cancelled = true;
        break;
      }
      // Ended is read before Read, so output that came just before the end is still collected; any
      // output at all ends the wait at once.
      const bool ended = child->Ended();
      child->Read(&output);
      if (!output.empty() || ended) break;
    }
  }

  if (!output.empty()) {
    std::string shown = ProgramOutputToSjis(output);
    // Cut to at most kShownOutput bytes of whole characters, so no double-byte character is split
    // in the message.
    shown.resize(static_cast<size_t>(WholeCharsPrefixLength(shown.data(), static_cast<int>(shown.size()), kShownOutput)));
    ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION, kEditorCaption,
                   "\"tags\" はタグファイルではないため上書き出来ません。\nタグ作成コマンド実行は失敗しました。\n\n%s"_sj,
                   shown.c_str());
    // Whatever it was doing, it has been told of: it neither outlives the command nor stays a zombie.
    child->Terminate();
    return;
  }
  // With no status the run is reported finished, and a cancel never reports failure, whatever the
  // status.
  const std::optional<int> status = child->ExitStatus();
  if (!cancelled && status && *status != 0) {
    ShowMessageBox(owner, MB_OK | MB_ICONEXCLAMATION, kEditorCaption, "タグ作成コマンド実行は失敗しました。\n\n%s"_sj,
                   commandLine.c_str());
    return;
  }
  ShowMessageBox(owner, MB_OK | MB_ICONINFORMATION, kEditorCaption, "%s", "タグファイルの作成が終了しました。"_sj);
}
