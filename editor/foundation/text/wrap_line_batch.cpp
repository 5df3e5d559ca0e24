// The lines of a large change cut together: a step of a replace-all edits a hundred thousand lines
// inside themselves, and cutting them is most of its undo. Their cuts depend on nothing but their
// own text and the state they start in, so they are worked out first, a share on helper threads
// kept from one chunk of a change to the next, then the pieces take them in order as each edit
// alone would have left them.
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/helper_threads.h"
#include "editor/foundation/text/wrap_line_mgr.h"

namespace {

// Below this many lines a helper costs more to wake than it saves (a line takes well under a
// microsecond to cut).
constexpr size_t kLinesPerHelper = 512;
// The lines of a job of cutting: whatever the helpers have not taken when this thread is free, it
// does itself, and a job a helper is in the middle of is soon done.
constexpr size_t kLinesPerJob = 64;
// More helpers than this only wait on memory with the others. Cutting the lines of a large undo
// waits on each line the editing thread has just written, and still gains from the seventh.
constexpr unsigned kMostHelpers = 7;

// Asked once: the count is a system call, and a large change asks for every chunk.
size_t MostHelpers() {
  static const size_t most = CHelperThreads::Beside(kMostHelpers);
  return most;
}

// Asks for the bytes of a line (those the cutting reads first, up to a few cache lines).
void PrefetchText(const CDocLine* pDocLine) {
  int length = 0;
  const char* text = pDocLine->GetText(&length);
  if (!text) return;
  constexpr int kStep = static_cast<int>(kCacheLine);
  for (int at = 0; at < std::min(length, 4 * kStep); at += kStep) __builtin_prefetch(text + at);
}

}  // namespace

size_t CWrapLineMgr::HelpersFor(size_t nLines) { return std::min(nLines / kLinesPerHelper, MostHelpers()); }

CHelperThreads& CWrapLineMgr::Cutters() {
  if (!m_pCutters) m_pCutters = std::make_unique<CHelperThreads>(MostHelpers());
  return *m_pCutters;
}

bool CWrapLineMgr::CutLinesWhile(std::span<CDocLine* const> lines, std::vector<LineCuts>& cuts,
                                 const std::function<void()>& own, const std::function<void()>& alongside) {
  if (MostHelpers() == 0 || lines.size() < kLinesPerJob * 2) {
    alongside();
    own();
    return false;
  }
  cuts.resize(lines.size());
  CutInJobs(
      lines.size(),
      [&](size_t from, size_t to) {
        int32_t state = COLOR_NORMAL;
        for (size_t k = from; k < to; ++k) {
          cuts[k] = CutLine(lines[k], state);
          state = cuts[k].endState;
        }
      },
      own, alongside);
  return true;
}

void CWrapLineMgr::CutInJobs(size_t nLines, const std::function<void(size_t, size_t)>& cutRange,
                             const std::function<void()>& own, const std::function<void()>& alongside) {
  const size_t first = alongside ? 1 : 0;
  const size_t jobs = first + (nLines + kLinesPerJob - 1) / kLinesPerJob;
  Cutters().Run(
      jobs,
      [&](size_t j) {
        if (j < first) {
          alongside();
          return;
        }
        const size_t from = (j - first) * kLinesPerJob;
        cutRange(from, std::min(nLines, from + kLinesPerJob));
      },
      own);
}

void CWrapLineMgr::EndOfChange() {
  if (m_pCutters) m_pCutters->Rest();
}

int CWrapLineMgr::EditedLinesOrder(std::span<const EditedLine> lines) {
  if (lines.size() < 2) return 1;
  const int order = lines[1].nLine > lines[0].nLine ? 1 : -1;
  for (size_t k = 1; k < lines.size(); ++k) {
    const int step = lines[k].nLine - lines[k - 1].nLine;
    if (step == 0 || (step > 0) != (order > 0)) return 0;
  }
  return order;
}

void CWrapLineMgr::CutAgainFromFirstPieces(std::span<const EditedLine> lines, size_t nFrom) {
  // A line inside a comment or string was cut from the normal state for nothing. Its first piece
  // records the state it starts in, which stays so unless an edit before it carries another on:
  // such lines are cut again from that state, in jobs as the others were, when there are enough.
  std::vector<LineCuts>& ahead = m_cutsAhead;
  std::vector<std::pair<size_t, int32_t>> again;
  for (size_t k = nFrom; k < lines.size(); ++k) {
    const CWrapLine* first = m_firstPieces[k].pLine;
    if (first && !ahead[k].StartIn(first->m_nColorState)) again.emplace_back(k, first->m_nColorState);
  }
  if (HelpersFor(again.size()) == 0) return;  // the few are cut in their turn
  CutInJobs(
      again.size(),
      [&](size_t from, size_t to) {
        for (size_t j = from; j < to; ++j) {
          const auto [k, state] = again[j];
          ahead[k] = CutLine(lines[k].pDocLine, state);
        }
      },
      [] {});
}

void CWrapLineMgr::FindFirstPieces(std::span<const EditedLine> lines) {
  std::vector<FirstPiece>& firsts = m_firstPieces;
  firsts.resize(std::max(firsts.size(), lines.size()));
  for (size_t k = 0; k < lines.size(); ++k) firsts[k].pLine = FindFirstPiece(lines[k].nLine, &firsts[k].nIndex);
}

size_t CWrapLineMgr::EditWhileCutting(std::span<ReplaceDataArg> args, bool* pbAll,
                                      const std::function<void()>& afterEdits, bool* pbRan) {
  std::vector<EditedLine>& edited = m_editedLines;
  edited.clear();
  m_nAppliedAhead = 0;
  if (args.empty() || !StaysInsideLine(args[0])) return 0;
  // The walk to the first pieces starts at the first line's, or where the lookup stopped.
  FindFirstPiece(args[0].nDelLineFrom, nullptr);
  if (!m_pCache) return 0;
  // The helpers read entries while more are added: the vectors must not move.
  edited.reserve(args.size());
  std::vector<LineCuts>& ahead = m_cutsAhead;
  ahead.resize(std::max(ahead.size(), args.size()));
  std::vector<FirstPiece>& firsts = m_firstPieces;
  firsts.resize(std::max(firsts.size(), args.size()));
  m_nPiecesBeforeCuts = m_nLines;
  // Lines are published, and cut, a share at a time: a helper that came for every line would take
  // the cache lines of the entries and lines next to the ones this thread writes.
  constexpr size_t kShare = kLinesPerJob;
  constexpr size_t kApplyAhead = 4;
  // What this thread writes for every line, apart from what the helpers write.
  struct Progress {
    alignas(kCacheLine) std::atomic<size_t> published{0};  // entries whose line has its last edit
    std::atomic<bool> done{false};                         // no entry comes any more
    alignas(kCacheLine) std::atomic<size_t> claimed{0};    // entries a thread has taken to cut
    alignas(kCacheLine) std::atomic<bool> finding{false};  // a thread walks to first pieces
    std::atomic<size_t> found{0};                          // entries whose first piece is found
    PieceAt walk{};                                        // where that walk stands
  } progress;
  progress.walk = PieceAt{m_pCache, m_nCacheIndex, m_nCacheDoc};
  // Which shares are cut, for the thread applying the cuts.
  std::vector<std::atomic<bool>> shareCut((args.size() + kShare - 1) / kShare);
  // The display line a line without pieces is given (only its absence is read).
  const int noPiece = m_nLines;
  // The edits use the document lines' cursor: the lines applied beside them leave it alone.
  struct QuietCursor {
    bool& quiet;
    explicit QuietCursor(bool& flag) : quiet(flag) { quiet = true; }
    ~QuietCursor() { quiet = false; }
  };
  std::optional<QuietCursor> quiet(std::in_place, m_bQuietCursor);
  // The cuts of the lines are applied in order, by one thread at a time, as soon as the lines are
  // found and cut, beside the edits of the lines after them (see ApplyWhileCutting).
  struct Applying {
    alignas(kCacheLine) std::atomic<bool> busy{false};  // a thread applies
    std::atomic<bool> stopped{false};                   // the rest is left to RecutEditedLines
    size_t applied = 0;                                 // entries applied, written under busy
  } applying;
  // One round of the work shared with the helpers: finds the first pieces of the lines published,
  // in order and one thread at a time; applies the cuts of the lines found and cut; cuts a share
  // of the lines published. A thread that has caught up waits for a share to gather. Returns
  // false when every entry is found and cut; *pbWorked tells whether this round did anything.
  const auto findOrCut = [&](bool* pbWorked) {
    const bool done = progress.done.load(std::memory_order_acquire);
    const size_t published = progress.published.load(std::memory_order_acquire);
    *pbWorked = false;
    if (progress.found.load(std::memory_order_relaxed) < published &&
        !progress.finding.exchange(true, std::memory_order_acquire)) {
      size_t k = progress.found.load(std::memory_order_relaxed);
      for (; k < published; ++k) {
        progress.walk = WalkToFirstPiece(progress.walk, edited[k].nLine);
        const bool has = progress.walk.nDoc == edited[k].nLine;
        firsts[k] = has ? FirstPiece{progress.walk.pLine, progress.walk.nIndex, progress.walk.pLine->m_nColorState}
                        : FirstPiece{nullptr, noPiece};
      }
      progress.found.store(k, std::memory_order_release);
      progress.finding.store(false, std::memory_order_release);
      *pbWorked = true;
    }
    if (!applying.stopped.load(std::memory_order_relaxed) &&
        !applying.busy.exchange(true, std::memory_order_acquire)) {
      const size_t found = progress.found.load(std::memory_order_acquire);
      // The lines run one way, which the first two tell; a single line runs forward.
      const int order = published >= 2 ? (edited[1].nLine > edited[0].nLine ? 1 : -1) : 1;
      size_t& k = applying.applied;
      for (; k < found && FoundPast(k, found, done ? published : SIZE_MAX) &&
             shareCut[k / kShare].load(std::memory_order_acquire);
           ++k) {
        // The pieces were found, and the lines' texts written, a while ago on other threads.
        if (k + kApplyAhead < found) {
          if (const CWrapLine* later = firsts[k + kApplyAhead].pLine) __builtin_prefetch(later, 1);
          __builtin_prefetch(edited[k + kApplyAhead].pDocLine);
        }
        if (!ApplyWhileCutting(edited, k, order)) {
          applying.stopped.store(true, std::memory_order_relaxed);
          break;
        }
        *pbWorked = true;
      }
      applying.busy.store(false, std::memory_order_release);
    }
    size_t from = progress.claimed.load(std::memory_order_relaxed);
    if (from < published && (published - from >= kShare || done)) {
      const size_t to = std::min(published, from + kShare);
      if (progress.claimed.compare_exchange_weak(from, to, std::memory_order_relaxed)) {
        // A line whose first piece is found is cut from the state that piece records (inside a
        // comment, say), as it is applied: no piece of it changes before its cuts are made.
        const size_t found = progress.found.load(std::memory_order_acquire);
        for (size_t k = from; k < to; ++k) {
          // The lines' texts were just written on the editing thread: those of the next lines are
          // asked for while this one is cut (their lines first, which say where the texts are).
          if (k + 2 < to) __builtin_prefetch(edited[k + 2].pDocLine);
          if (k + 1 < to) PrefetchText(edited[k + 1].pDocLine);
          const int32_t state = k < found ? LineCuts::AtLineStart(firsts[k].nState) : COLOR_NORMAL;
          ahead[k] = CutLine(edited[k].pDocLine, state);
        }
        shareCut[from / kShare].store(true, std::memory_order_release);
      }
      *pbWorked = true;
      return true;
    }
    return !(done && from >= published && !progress.finding.load(std::memory_order_acquire) &&
             progress.found.load(std::memory_order_acquire) >= published);
  };
  const auto findAndCut = [&] {
    bool worked = false;
    while (findOrCut(&worked)) {
      if (!worked) std::this_thread::yield();
    }
  };
  size_t i = 0;
  CHelperThreads& cutters = Cutters();
  cutters.Run(
      std::max<size_t>(cutters.Count(), 1), [&](size_t) { findAndCut(); },
      [&] {
        {
          // The helpers have every line and stop waiting whatever happens here.
          struct Done {
            Progress& progress;
            const std::vector<EditedLine>& edited;
            ~Done() {
              progress.published.store(edited.size(), std::memory_order_release);
              progress.done.store(true, std::memory_order_release);
            }
          } doneAtEnd{progress, edited};
          int direction = 0;
          while (i < args.size()) {
            PrefetchEditsAhead(args, i);
            if (!StaysInsideLine(args[i])) break;
            if (!edited.empty()) {
              const int step = args[i].nDelLineFrom - edited.back().nLine;
              if (step == 0 || (direction != 0 && (step > 0) != (direction > 0))) break;
              direction = step > 0 ? 1 : -1;
            }
            i = EditInsideLine(args, i, pbAll);
            if (edited.size() % kShare == 0) progress.published.store(edited.size(), std::memory_order_release);
          }
        }
        // The helpers have a share or more of lines left to cut when the edits end: the caller's
        // own work goes first, beside them, and this thread joins them after it.
        if (i == args.size() && afterEdits) {
          *pbRan = true;
          afterEdits();
        }
        findAndCut();
      });
  m_nAppliedAhead = applying.applied;
  quiet.reset();
  // Where the lookups were left, the document lines learn now (the helpers did not tell them).
  if (m_nAppliedAhead > 0) SetCache(m_pCache, m_nCacheIndex, m_nCacheDoc);
  return i;
}

bool CWrapLineMgr::FoundPast(size_t k, size_t nFound, size_t nLines) {
  // The walk stands on the first piece of the last line found and goes on from there: the lines
  // two entries before it are well behind it.
  return nFound >= nLines || nFound >= k + 3;
}

bool CWrapLineMgr::ApplyWhileCutting(std::span<const EditedLine> lines, size_t k, int order) {
  const EditedLine& edited = lines[k];
  FirstPiece first = m_firstPieces[k];
  // A line without pieces, or cut the long way, may cut lines after it that the walk still reads.
  if (!first.pLine) return false;
  if (order > 0) first.nIndex += m_nLines - m_nPiecesBeforeCuts;
  const EditAnchor anchor = AnchorBefore(first.pLine, first.nIndex, edited.nLine);
  LineCuts& cuts = m_cutsAhead[k];
  if (!cuts.StartIn(anchor.nState)) cuts = CutLine(edited.pDocLine, anchor.nState);
  if (cuts.count > kMostPieces) return false;
  // A colour state carried on past the line cuts the lines after it, which may be the walk's or
  // the edits' (their texts are read): the line waits for both to end.
  const CWrapLine* next = first.pLine;
  while (next && next->m_pDocLine == edited.pDocLine) next = next->m_pNext;
  if (next && edited.pDocLine->m_pNext && next->m_nColorState != LineCuts::AtLineStart(cuts.endState)) return false;
  SetCache(first.pLine, first.nIndex, edited.nLine);
  int removedAfter = 0;
  int createdAfter = 0;
  return ApplyCuts(anchor, edited.pDocLine, edited.nCol, cuts, &removedAfter, &createdAfter);
}

void CWrapLineMgr::RecutEditedLines(std::span<const EditedLine> lines, bool bPrepared) {
  if (lines.empty()) return;
  // Most lines start in the normal state: their cuts from it are made ahead, in parallel. Lines
  // whose first pieces record another state are cut again from it, in parallel too when there are
  // many; a line that starts in another state still is cut in its turn.
  std::vector<LineCuts>& ahead = m_cutsAhead;
  ahead.resize(std::max(ahead.size(), lines.size()));
  const auto cutRange = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) ahead[k] = CutLine(lines[k].pDocLine, COLOR_NORMAL);
  };
  const size_t helpers = HelpersFor(lines.size());
  // The walk to each line's first piece costs about as much as a share of the cutting. When the
  // lines run one way, the cut of one line moves no piece of a line still to come, only the
  // display line numbers after it, so this thread finds every first piece while the helpers cut.
  // Lines that run forward lose that when the colour state carried on from a line cuts the lines
  // after it again: those still to come are then looked up in their turn.
  const int order = helpers > 0 || bPrepared ? EditedLinesOrder(lines) : 0;
  bool findAhead = order != 0;
  std::vector<FirstPiece>& firsts = m_firstPieces;
  // With bPrepared, the lines before m_nAppliedAhead have their cuts already.
  const size_t from = bPrepared ? std::min(m_nAppliedAhead, lines.size()) : 0;
  if (bPrepared) {
    if (findAhead) CutAgainFromFirstPieces(lines, from);
  } else if (helpers == 0) {
    cutRange(0, lines.size());
  } else {
    // This thread takes the jobs left once it has walked (or at once, when it does not walk).
    CutInJobs(lines.size(), cutRange, [&] {
      if (findAhead) FindFirstPieces(lines);
    });
    if (findAhead) CutAgainFromFirstPieces(lines, 0);
  }

  // The display line numbers the first pieces were found at: before any line was cut again.
  const int piecesBefore = bPrepared ? m_nPiecesBeforeCuts : m_nLines;
  const uint64_t recutsBefore = m_nCarryRecuts;
  for (size_t k = from; k < lines.size(); ++k) {
    const EditedLine& edited = lines[k];
    if (order > 0 && m_nCarryRecuts != recutsBefore) findAhead = false;
    // The first pieces were found a while ago, and the lines' texts written by the edits before:
    // those of a few lines on are asked for while this one is cut.
    if (findAhead && k + 4 < lines.size()) {
      if (const CWrapLine* later = firsts[k + 4].pLine) __builtin_prefetch(later);
      __builtin_prefetch(lines[k + 4].pDocLine);
    }
    EditAnchor anchor;
    if (findAhead) {
      FirstPiece first = firsts[k];
      // Lines cut before this one stood before it when the lines run forward.
      if (order > 0) first.nIndex += m_nLines - piecesBefore;
      // Where the lookup would have left the cursor: never on a piece the cut may remove.
      if (first.pLine) SetCache(first.pLine, first.nIndex, edited.nLine);
      anchor = AnchorBefore(first.pLine, first.nIndex, edited.nLine);
    } else {
      anchor = FindEditAnchor(edited.nLine);
    }
    const bool fresh = !ahead[k].StartIn(anchor.nState);
    const LineCuts cuts = fresh ? CutLine(edited.pDocLine, anchor.nState) : ahead[k];
    int removedAfter = 0;
    int createdAfter = 0;
    if (!ApplyCuts(anchor, edited.pDocLine, edited.nCol, cuts, &removedAfter, &createdAfter)) {
      int updated = 0;
      CutDocLinesAgain(anchor, edited.nLine, 1, 1, edited.nCol, &removedAfter, &updated);
    }
  }
}
