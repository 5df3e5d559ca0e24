// Reading the change commands of a line-oriented diff's normal output into the document's diff
// marks. The output comes in pieces as the program writes it; the marks come out as the commands
// they belong to end, the same whatever the pieces.
//
// Grammar: a line that starts with a digit is a command, collected up to its line end (CR or LF);
// a command longer than kMostCommandBytes is dropped; every other line is skipped. The last command
// counts also without a line end. A command is p[,q]Xr[,s] with decimal numbers and X one of a, c,
// d, nothing else; a number that does not fit an int makes the command one to ignore.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDocLineMgr;

// A range of document lines (0-based, inclusive) and the diff state they get.
struct DiffMark {
  int state = 0;  // CDocLine::DIFF_ADDED, DIFF_CHANGED or DIFF_DELETED
  int first = 0;
  int last = 0;
  bool operator==(const DiffMark&) const = default;
};

class CDiffOutputParser {
 public:
  static constexpr size_t kMostCommandBytes = 98;

  // documentIsFirst: the document was the first (old) file given to the program.
  explicit CDiffOutputParser(bool documentIsFirst) : m_bDocumentIsFirst(documentIsFirst) {}

  // Appends the marks of the commands this piece completed.
  void Feed(std::string_view piece, std::vector<DiffMark>* marks);
  // The end of the output: a command still open counts.
  void Finish(std::vector<DiffMark>* marks);

  // One command's mark; none for a command that does not follow the grammar.
  static std::optional<DiffMark> ParseCommand(std::string_view command, bool documentIsFirst);

 private:
  enum class State { kLineStart, kCommand, kSkip };
  void EndCommand(std::vector<DiffMark>* marks);

  bool m_bDocumentIsFirst;
  State m_state = State::kLineStart;
  std::string m_command;
  bool m_bTooLong = false;
};

// Marks the lines (SetDiffStateRange, which gives a range past the end to the last line).
void ApplyDiffMarks(CDocLineMgr& lines, const std::vector<DiffMark>& marks);
