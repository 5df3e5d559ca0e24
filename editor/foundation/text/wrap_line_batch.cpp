// The lines of a large change cut together: a step of a replace-all edits a hundred thousand lines
// inside themselves, and cutting them is most of its undo. Their cuts depend on nothing but their
// own text and the state they start in, so they are worked out first, a share on helper threads,
// then the pieces take them in order as each edit alone would have left them.
#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/wrap_line_mgr.h"

namespace {

// Below this many lines a helper costs more to start than it saves (a line takes well under a
// microsecond to cut).
constexpr size_t kLinesPerHelper = 2048;
constexpr unsigned kMostHelpers = 5;

}  // namespace

void CWrapLineMgr::RecutEditedLines(std::span<const EditedLine> lines) {
  if (lines.empty()) return;
  // Most lines start in the normal state: their cuts from it are made ahead, in parallel; a line
  // whose pieces record another state is cut in its turn.
  std::vector<LineCuts>& ahead = m_cutsAhead;
  ahead.resize(std::max(ahead.size(), lines.size()));
  const auto cutRange = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) ahead[k] = CutLine(lines[k].pDocLine, COLOR_NORMAL);
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t helpers = std::min<size_t>({lines.size() / kLinesPerHelper, cores - 1, kMostHelpers});
  const size_t share = lines.size() / (helpers + 1);
  std::vector<std::thread> threads;
  size_t from = 0;
  for (size_t h = 0; h < helpers; ++h, from += share) {
    try {
      threads.emplace_back(cutRange, from, from + share);
    } catch (const std::exception&) {
      break;  // no thread to be had: this one does the rest
    }
  }
  cutRange(from, lines.size());
  for (std::thread& thread : threads) thread.join();

  for (size_t k = 0; k < lines.size(); ++k) {
    const EditedLine& edited = lines[k];
    const EditAnchor anchor = FindEditAnchor(edited.nLine);
    const bool fresh = anchor.nState != COLOR_NORMAL;
    const LineCuts cuts = fresh ? CutLine(edited.pDocLine, anchor.nState) : ahead[k];
    int removedAfter = 0;
    int createdAfter = 0;
    if (!ApplyCuts(anchor, edited.pDocLine, edited.nCol, cuts, &removedAfter, &createdAfter)) {
      int updated = 0;
      CutDocLinesAgain(anchor, edited.nLine, 1, 1, edited.nCol, &removedAfter, &updated);
    }
  }
}
