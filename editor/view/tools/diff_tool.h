// The outside diff program run over two files, its output made diff marks of the document, and
// the temporary files a comparison writes. Window-free: the view's commands show what came of it.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/outside_program.h"

class CDocLineMgr;

// Option bits of a comparison (nDiffFlgOpt).
inline constexpr int kDiffIgnoreCase = 1;
inline constexpr int kDiffIgnoreAllSpace = 2;
inline constexpr int kDiffIgnoreSpaceChange = 4;
inline constexpr int kDiffIgnoreBlankLines = 8;
inline constexpr int kDiffExpandTabs = 16;
inline constexpr int kDiffDocumentIsFirst = 32;
inline constexpr int kDiffReportNone = 64;

// "diff" in the executable's folder (ending with "/"), else the diff program on PATH; the exact
// path, or empty when neither is there.
std::string FindDiffProgram(const std::string& executableFolder);

// The program's arguments: "-" and the letters of bits 0-4 (i, w, b, B, t) when any is set, "--",
// then the two files, the document's side first when bit 5 is set.
std::vector<std::string> DiffArguments(int options, const std::string& thisSide, const std::string& otherSide);

enum class DiffOutcome {
  kMarked,       // the output was read and its commands marked (marks: how many)
  kStartFailed,  // the program could not be started
  kBinary,       // the program said the files are binary: nothing marked
  kFailed,       // the program failed (status 2): message holds its first line, nothing marked
};

struct DiffRunResult {
  DiffOutcome outcome = DiffOutcome::kStartFailed;
  int marks = 0;
  std::string message;      // kFailed: the program's first line, Shift-JIS
  std::string commandLine;  // the program and its arguments as a user would write them
};

// Runs the program (LC_ALL=C, so that its words are the ones read here and -i folds ASCII only)
// and marks the document's lines from its output. Existing marks are removed first. After the
// binary-files warning the program is ended and reaped; nothing of it outlives the call.
DiffRunResult RunDiffProgram(const std::string& program, const std::string& thisSide, const std::string& otherSide,
                             int options, platform::OutsidePrograms& programs, CDocLineMgr& lines);

// A temporary file "tovara_diff_XXXXXX" in $TMPDIR (else "/tmp"), removed when the object goes, on
// every path.
class CDiffTempFile {
 public:
  CDiffTempFile();
  ~CDiffTempFile();
  CDiffTempFile(const CDiffTempFile&) = delete;
  CDiffTempFile& operator=(const CDiffTempFile&) = delete;

  // False when no file could be made.
  bool Valid() const { return !m_hostPath.empty(); }
  // The exact path (Shift-JIS).
  const std::string& Path() const { return m_path; }
  // Appends bytes; false when they could not be written.
  bool Write(const char* data, size_t size);
  // Closes the file for writing; false when that failed.
  bool Close();

 private:
  std::string m_hostPath;
  std::string m_path;
  int m_fd = -1;
};
