/*
 * Finds the diff program, builds its argument list from the option bits and runs it through
 * platform::OutsidePrograms, polling and reading its output in a loop. Each piece goes to a
 * CDiffOutputParser, while the first line is kept aside to catch the binary-files warning and to
 * serve as the failure message. Marks reach the document only after an exit status of 0 or 1.
 * CDiffTempFile owns a mkstemp file from creation to removal.
 */
#include "editor/view/tools/diff_tool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "editor/foundation/text/command_arguments.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/program_output.h"
#include "editor/foundation/text/sjis_char.h"
#include "editor/view/tools/diff_output_parser.h"
#include "platform/system/path.h"

namespace {

// The longest a single Poll waits before the loop reads again.
constexpr auto kPollPeriod = std::chrono::milliseconds(20);
constexpr std::string_view kBinaryWarning = "Binary files ";
// What a failure message shows of the program's first line.
constexpr int kMostMessageBytes = 1022;

}  // namespace

// The folder is joined to "diff" with no separator added; FindProgram's empty result means not
// found, so the PATH search is the fallback.
std::string FindDiffProgram(const std::string& executableFolder) {
  if (!executableFolder.empty()) {
    std::string beside = platform::FindProgram(executableFolder + "diff");
    if (!beside.empty()) return beside;
  }
  return platform::FindProgram("diff");
}

// Example: options 1|4|32 give "-ib", "--", thisSide, otherSide; options 0 give "--", otherSide,
// thisSide.
std::vector<std::string> DiffArguments(int options, const std::string& thisSide, const std::string& otherSide) {
  std::vector<std::string> arguments;
  std::string letters;
  constexpr std::pair<int, char> kLetters[] = {{kDiffIgnoreCase, 'i'},
                                               {kDiffIgnoreAllSpace, 'w'},
                                               {kDiffIgnoreSpaceChange, 'b'},
                                               {kDiffIgnoreBlankLines, 'B'},
                                               {kDiffExpandTabs, 't'}};
  for (const auto& [bit, letter] : kLetters) {
    if (options & bit) letters += letter;
  }
  if (!letters.empty()) arguments.push_back("-" + letters);
  // A file whose name starts with "-" is a file, not an option.
  arguments.push_back("--");
  const bool documentFirst = (options & kDiffDocumentIsFirst) != 0;
  arguments.push_back(documentFirst ? thisSide : otherSide);
  arguments.push_back(documentFirst ? otherSide : thisSide);
  return arguments;
}

DiffRunResult RunDiffProgram(const std::string& program, const std::string& thisSide, const std::string& otherSide,
                             int options, platform::OutsidePrograms& programs, CDocLineMgr& lines) {
  DiffRunResult result;
  platform::ProgramRequest run;
  run.program = program;
  run.arguments = DiffArguments(options, thisSide, otherSide);
  run.environment = {"LC_ALL=C"};
  // The command line is built before the start so that a kStartFailed result can still show what
  // was run.
  std::vector<std::string> all{program};
  all.insert(all.end(), run.arguments.begin(), run.arguments.end());
  result.commandLine = JoinCommandArguments(all);

  // Old marks go first, so every outcome, a failed start included, leaves the document without
  // them.
  lines.ClearAllDiffMarks();
  std::string error;
  std::unique_ptr<platform::RunningProgram> child = programs.Start(run, &error);
  // outcome is still its default, kStartFailed.
  if (!child) return result;

  CDiffOutputParser parser((options & kDiffDocumentIsFirst) != 0);
  std::vector<DiffMark> marks;
  std::string head;       // the output's start, for the binary-files warning and a failure's message
  bool headDone = false;  // the first line is complete (or long enough)
  std::string piece;
  for (;;) {
    // The loop breaks only when a read comes back empty after Poll has reported the end, so output
    // still buffered when the program exits is drained first.
    const platform::RunningProgram::PollResult polled = child->Poll(kPollPeriod);
    piece.clear();
    child->Read(&piece);
    if (!piece.empty()) {
      if (!headDone) {
        // head grows to at most 1023 bytes: with 1000 held and a 100-byte piece, 23 are taken, the
        // size passes 1022 and headDone is set.
        head.append(piece, 0, std::min(piece.size(), static_cast<size_t>(kMostMessageBytes) + 1 - head.size()));
        headDone = head.find_first_of("\r\n") != std::string::npos || head.size() > kMostMessageBytes;
      }
      // Checked on every piece, since the head may still be short: a warning split as "Binary" and
      // " files " matches once the second piece lands. Marks parsed so far are thrown away with
      // the return.
      if (head.size() >= kBinaryWarning.size() && head.compare(0, kBinaryWarning.size(), kBinaryWarning) == 0) {
        // The rest is of no use: the program is ended and reaped here.
        child->Terminate();
        result.outcome = DiffOutcome::kBinary;
        return result;
      }
      parser.Feed(piece, &marks);
      continue;
    }
    if (polled == platform::RunningProgram::PollResult::kEnded) break;
  }
  parser.Finish(&marks);
  // A missing exit status counts as 2; diff uses 0 for same, 1 for different and 2 for trouble, so
  // only 0 and 1 reach the marks.
  if (child->ExitStatus().value_or(2) >= 2) {
    // A missing or unreadable file: its message is all the output, and no mark may stand.
    result.outcome = DiffOutcome::kFailed;
    // find_first_of gives npos when there is no line end, and min turns that into the whole head.
    const size_t end = std::min(head.find_first_of("\r\n"), head.size());
    std::string message = ProgramOutputToSjis(head.substr(0, end));
    // The converted message is cut to the prefix length that WholeCharsPrefixLength reports for
    // kMostMessageBytes.
    message.resize(static_cast<size_t>(
        WholeCharsPrefixLength(message.data(), static_cast<int>(message.size()), kMostMessageBytes)));
    result.message = std::move(message);
    return result;
  }
  ApplyDiffMarks(lines, marks);
  result.outcome = DiffOutcome::kMarked;
  // The count is of diff commands, each one a range, not of marked lines.
  result.marks = static_cast<int>(marks.size());
  return result;
}

CDiffTempFile::CDiffTempFile() {
  // An unset or empty TMPDIR falls back to /tmp, and a slash is added when missing so the name
  // joins cleanly.
  const char* env = std::getenv("TMPDIR");
  std::string folder = env && *env ? env : "/tmp";
  if (folder.back() != '/') folder += '/';
  std::string name = folder + "tovara_diff_XXXXXX";
  // mkstemp replaces the X's in place and creates the file exclusively, so name holds the real
  // path afterwards.
  const int fd = ::mkstemp(name.data());
  // Nothing is stored on failure, so m_hostPath stays empty and Valid is false.
  if (fd < 0) return;
  std::string exact;
  if (!platform::ExactPathFromHost(name, exact)) {
    // A folder Shift-JIS cannot name: the file could not be handed on.
    ::close(fd);
    ::unlink(name.c_str());
    return;
  }
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  m_fd = fd;
  m_hostPath = std::move(name);
  m_path = std::move(exact);
}

// The file is removed whether or not Close ran; Close sets m_fd to -1, so no descriptor is closed
// twice.
CDiffTempFile::~CDiffTempFile() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_hostPath.empty()) ::unlink(m_hostPath.c_str());
}

// Loops over partial writes and retries on EINTR; a size of zero returns true even with no file
// open, while any other size fails once Close has run.
bool CDiffTempFile::Write(const char* data, size_t size) {
  while (size > 0) {
    if (m_fd < 0) return false;
    const ssize_t n = ::write(m_fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Repeated calls return true; m_fd is cleared even when close fails, so the destructor never
// closes it again.
bool CDiffTempFile::Close() {
  if (m_fd < 0) return true;
  const int rc = ::close(m_fd);
  m_fd = -1;
  return rc == 0;
}
