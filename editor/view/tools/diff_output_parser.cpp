/*
 * Turns diff's normal output into DiffMark ranges with a three-state line scanner. Its state,
 * partial command and too-long flag persist across Feed calls, so a command split between pieces
 * is parsed once, when whole. Each completed command line goes through EndCommand to ParseCommand,
 * which maps its numbers and letter to a 0-based range on the document's side. Finish flushes a
 * command left without a line end, and ApplyDiffMarks then hands the marks to the line manager.
 */
#include "editor/view/tools/diff_output_parser.h"

#include <algorithm>
#include <climits>

#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/doc_line_mgr.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// A decimal number at *pos; false when there is none or it does not fit an int.
bool ReadNumber(std::string_view text, size_t* pos, int* value) {
  const size_t start = *pos;
  long long n = 0;
  while (*pos < text.size() && IsDigit(text[*pos])) {
    n = n * 10 + (text[*pos] - '0');
    // The limit is checked after each digit while n is still at most INT_MAX, so n * 10 + 9 never
    // overflows long long; "2147483648" fails at its last digit.
    if (n > INT_MAX) return false;
    ++*pos;
  }
  *value = static_cast<int>(n);
  // No digits at all reads as 0 but returns false, so "3,c4" is rejected at the empty number after
  // the comma.
  return *pos > start;
}

// n[,m]: a missing second number equals the first.
bool ReadPair(std::string_view text, size_t* pos, int* first, int* second) {
  if (!ReadNumber(text, pos, first)) return false;
  *second = *first;
  if (*pos < text.size() && text[*pos] == ',') {
    ++*pos;
    return ReadNumber(text, pos, second);
  }
  return true;
}

}  // namespace

std::optional<DiffMark> CDiffOutputParser::ParseCommand(std::string_view command, bool documentIsFirst) {
  size_t pos = 0;
  int p = 0, q = 0, r = 0, s = 0;
  if (!ReadPair(command, &pos, &p, &q) || pos >= command.size()) return std::nullopt;
  const char kind = command[pos++];
  if (!ReadPair(command, &pos, &r, &s) || pos != command.size()) return std::nullopt;
  // The numbers are at most INT_MAX, so one less never overflows.
  switch (kind) {
    case 'a':
      // 'a' keeps p and q unshifted when the document is first: "3a4,5" marks index 3, the line
      // after which the other file has its extra lines.
      return documentIsFirst ? DiffMark{CDocLine::DIFF_DELETED, p, q} : DiffMark{CDocLine::DIFF_ADDED, r - 1, s - 1};
    case 'c':
      return documentIsFirst ? DiffMark{CDocLine::DIFF_CHANGED, p - 1, q - 1}
                             : DiffMark{CDocLine::DIFF_CHANGED, r - 1, s - 1};
    case 'd':
      // Lines only the document has are DIFF_ADDED; when the document is second, the other file's
      // extra lines show as DIFF_DELETED on the unshifted index r..s, as with 'a'.
      return documentIsFirst ? DiffMark{CDocLine::DIFF_ADDED, p - 1, q - 1} : DiffMark{CDocLine::DIFF_DELETED, r, s};
    default:
      return std::nullopt;
  }
}

// A too-long command is dropped, yet the buffer and flag are reset either way for the next line.
void CDiffOutputParser::EndCommand(std::vector<DiffMark>* marks) {
  if (!m_bTooLong) {
    if (const std::optional<DiffMark> mark = ParseCommand(m_command, m_bDocumentIsFirst)) marks->push_back(*mark);
  }
  m_command.clear();
  m_bTooLong = false;
}

void CDiffOutputParser::Feed(std::string_view piece, std::vector<DiffMark>* marks) {
  size_t i = 0;
  const size_t n = piece.size();
  while (i < n) {
    switch (m_state) {
      case State::kLineStart:
        // The digit is not consumed here: kCommand reads it as the command's first byte.
        if (IsDigit(piece[i])) {
          m_state = State::kCommand;
        } else if (!IsLineEnd(piece[i])) {
          m_state = State::kSkip;
        } else {
          // Only this state consumes line ends, so CR LF is two line starts in a row, and kCommand
          // and kSkip leave their line end here.
          ++i;
        }
        break;
      case State::kCommand: {
        size_t end = i;
        while (end < n && !IsLineEnd(piece[end])) ++end;
        // Only a command's first bytes are kept: one longer than the limit is dropped anyway.
        const size_t room = kMostCommandBytes + 1 - std::min(m_command.size(), kMostCommandBytes + 1);
        m_command.append(piece.substr(i, std::min(end - i, room)));
        if (m_command.size() > kMostCommandBytes) m_bTooLong = true;
        i = end;
        // Without a line end in this piece the command stays open, and the next Feed appends to
        // it.
        if (end < n) {
          EndCommand(marks);
          m_state = State::kLineStart;
        }
        break;
      }
      case State::kSkip: {
        while (i < n && !IsLineEnd(piece[i])) ++i;
        if (i < n) m_state = State::kLineStart;
        break;
      }
    }
  }
}

void CDiffOutputParser::Finish(std::vector<DiffMark>* marks) {
  // A skipped line needs no flush; the state is reset so the parser starts the next output at a
  // line start.
  if (m_state == State::kCommand) EndCommand(marks);
  m_state = State::kLineStart;
}

void ApplyDiffMarks(CDocLineMgr& lines, const std::vector<DiffMark>& marks) {
  // One SetDiffStateRange call per mark, in the order diff wrote its commands.
  for (const DiffMark& mark : marks) lines.SetDiffStateRange(mark.state, mark.first, mark.last);
}
