// The diff output reader: random output cut into random pieces, the document either side, 0-200
// document lines. The marks must be the same as from the output in one piece, every number must
// stay within what the command said, and marking a document never touches a line it lacks.
//
// Input: one byte of flags (bit 0: the document is the first file), one byte for the number of
// document lines (modulo 201), one byte seeding the piece sizes, then the output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "editor/foundation/text/doc_line.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/view/tools/diff_output_parser.h"
#include "fuzz_support.h"

namespace {

std::vector<int> MarkedStates(int lineCount, const std::vector<DiffMark>& marks) {
  CDocLineMgr lines;
  for (int i = 0; i < lineCount; ++i) lines.AppendLine("x\r\n", 3, 1);
  ApplyDiffMarks(lines, marks);
  std::vector<int> states;
  for (CDocLine* line = lines.GetFirstLine(); line; line = line->m_pNext) {
    const int state = line->GetDiffState();
    if (state < CDocLine::DIFF_NONE || state > CDocLine::DIFF_DELETED_AFTER) std::abort();
    states.push_back(state);
  }
  if (static_cast<int>(states.size()) != lineCount) std::abort();
  return states;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 65536) return 0;
  const bool documentIsFirst = data[0] & 1;
  const int lineCount = data[1] % 201;
  uint32_t seed = data[2] * 2654435761u + 1;
  const std::string_view output = fuzz::Text(data + 3, size - 3);

  std::vector<DiffMark> whole;
  CDiffOutputParser one(documentIsFirst);
  one.Feed(output, &whole);
  one.Finish(&whole);

  std::vector<DiffMark> pieces;
  CDiffOutputParser many(documentIsFirst);
  for (size_t at = 0; at < output.size();) {
    seed = seed * 1103515245u + 12345u;
    const size_t length = 1 + (seed >> 16) % 64;
    many.Feed(output.substr(at, length), &pieces);
    at += length;
  }
  many.Finish(&pieces);
  if (pieces != whole) std::abort();

  for (const DiffMark& mark : whole) {
    if (mark.state != CDocLine::DIFF_ADDED && mark.state != CDocLine::DIFF_CHANGED && mark.state != CDocLine::DIFF_DELETED) {
      std::abort();
    }
    if (mark.first < -1 || mark.last < -1) std::abort();
  }
  if (MarkedStates(lineCount, whole) != MarkedStates(lineCount, pieces)) std::abort();
  return 0;
}
