// Undo and redo: the document's undo buffer steps back or forward one command, and the pane
// replays that step's records (backwards for undo) with painting held until the end and the caret
// placed once, so a step of a hundred thousand records repaints once.
#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "editor/foundation/document/edit_doc.h"
#include "editor/foundation/text/doc_line_mgr.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/ope_blk.h"
#include "editor/foundation/text/undo_step_release.h"
#include "editor/foundation/text/wrap_line_mgr.h"
#include "editor/foundation/ui/hourglass_cursor.h"
#include "editor/view/commands/command_handler.h"
#include "editor/view/commands/command_ids.h"
#include "editor/view/pane/edit_view.h"
#include "platform/window/beep.h"

namespace {

// Holds the pane's painting and marks undo or redo running for the length of a replay.
class ReplayScope {
 public:
  explicit ReplayScope(CEditView& view) : m_view(view) {
    m_view.m_bDoing_UndoRedo = true;
    m_view.m_bDrawSWITCH = 0;
  }
  ~ReplayScope() {
    m_view.m_bDrawSWITCH = 1;
    m_view.m_bDoing_UndoRedo = false;
  }
  ReplayScope(const ReplayScope&) = delete;
  ReplayScope& operator=(const ReplayScope&) = delete;

 private:
  CEditView& m_view;
};

// The display position of a document position.
POINT WrapPos(CEditView& view, int nDocCol, int nDocLine) {
  int x = 0;
  int y = 0;
  view.Layout().DocToWrapPos(nDocCol, nDocLine, &x, &y);
  return POINT{x, y};
}

void PlaceAt(CEditView& view, int nDocCol, int nDocLine, bool bRepaint) {
  const POINT at = WrapPos(view, nDocCol, nDocLine);
  view.PlaceCursor(at.x, at.y, bRepaint, 20);
  view.m_nCaretPosX_Prev = view.m_nCaretPosX;
}

// A step of a replace-all holds hundreds of thousands of records, each with its text in a block
// of its own: read one after another they would wait on memory at every one. The records a few
// steps ahead in the direction of the replay are asked for early, then their texts, then the
// texts' bytes.
void PrefetchAhead(std::span<COpeRecord* const> records, int i, int direction) {
  const auto at = [&](int index) -> const COpeRecord* {
    return index >= 0 && static_cast<size_t>(index) < records.size() ? records[static_cast<size_t>(index)] : nullptr;
  };
  if (const COpeRecord* far = at(i + 64 * direction)) __builtin_prefetch(far);
  if (const COpeRecord* mid = at(i + 40 * direction); mid && mid->m_pText) __builtin_prefetch(mid->m_pText);
  if (const COpeRecord* near = at(i + 20 * direction); near && near->m_pText) {
    __builtin_prefetch(near->m_pText->GetPtr());
  }
}

// The records' positions are document positions of bytes, taken exactly: the bytes around a
// record's place may make other characters now than when it was made (a lead byte put before a
// byte that can trail it), and a position snapped to a character start would take or put back the
// wrong bytes. The edits go to the display lines in order, a chunk at a time, so that a run of
// them inside one line cuts that line once; the pane is brought up to date once at the end.
// The records of the next chunk are gathered while helpers still cut the lines of the one before:
// on two processors the helper would otherwise wait for this thread at every chunk.
class RecordReplay {
 public:
  // The step's records, replayed from the last to the first for an undo, in order for a redo.
  RecordReplay(CWrapLineMgr& layout, std::span<COpeRecord* const> records, bool bUndo)
      : m_layout(layout), m_records(records), m_bUndo(bUndo), m_next(bUndo ? records.size() : 0) {
    // A small step reserves little.
    for (Chunk& chunk : m_chunks) {
      chunk.args.reserve(std::min(kChunk, records.size()));
      chunk.pending.reserve(std::min(kChunk, records.size()));
    }
  }
  RecordReplay(const RecordReplay&) = delete;
  RecordReplay& operator=(const RecordReplay&) = delete;

  // Makes every edit; the records then hold the texts taken and have let go of the texts put
  // back. The display lines are told that no more come, and the texts let go of, which no take
  // will receive into now, are deleted off this command's path.
  void Run() {
    Chunk* now = &m_chunks[0];
    Chunk* next = &m_chunks[1];
    Gather(*now);
    while (!now->args.empty()) {
      // The edits are made when this runs: the texts put back are in the lines, the texts taken
      // in their receivers. Neither the chunk's args nor the document are touched here.
      const auto settleAndGather = [this, now, next] {
        Settle(*now, Left() == 0);
        Gather(*next);
      };
      m_layout.ReplaceDocTexts(now->args, settleAndGather);
      now->args.clear();
      std::swap(now, next);
    }
    m_layout.EndOfChange();
    ReleaseUndoTexts(std::move(m_receivers));
    m_receivers.clear();
  }

 private:
  // Large enough that the display lines cut a chunk's edited lines on several threads at once.
  static constexpr size_t kChunk = 8192;
  // A block that a taken text may keep whatever its own size: a record never holds much more than
  // its text.
  static constexpr int kReceiverBlock = 64;

  struct Pending {
    COpeRecord* ope;
    std::unique_ptr<CMemory> removed;  // the text taken, for the record
  };
  struct Chunk {
    std::vector<ReplaceDataArg> args;
    std::vector<Pending> pending;
  };

  size_t Left() const { return m_bUndo ? m_next : m_records.size() - m_next; }

  // The records from the next one on, until a chunk's edits are gathered or none is left. An
  // undo takes the text an insertion put in and puts back what a deletion took; a redo the other
  // way round.
  void Gather(Chunk& chunk) {
    const int direction = m_bUndo ? -1 : 1;
    while (Left() > 0) {
      const size_t index = m_bUndo ? m_next - 1 : m_next;
      PrefetchAhead(m_records, static_cast<int>(index), direction);
      COpeRecord& ope = *m_records[index];
      const bool takes = ope.m_nKind == (m_bUndo ? COpeRecord::OPE_INSERT : COpeRecord::OPE_DELETE);
      const bool putsBack = ope.m_nKind == (m_bUndo ? COpeRecord::OPE_DELETE : COpeRecord::OPE_INSERT);
      // A full chunk still takes a text put back where its last edit took one.
      if (chunk.args.size() >= kChunk && (takes || (putsBack && !ReplacesTakenText(chunk, ope)))) return;
      if (takes) {
        Take(chunk, ope);
      } else if (putsBack) {
        PutBack(chunk, ope);
      }
      m_next = m_bUndo ? m_next - 1 : m_next + 1;
    }
  }

  // Removes the text from the record's start to its range end; the record keeps it.
  void Take(Chunk& chunk, COpeRecord& ope) {
    std::unique_ptr<CMemory> removed = Receiver();
    ReplaceDataArg& arg = Add(chunk, ope);
    arg.nDelLineTo = ope.m_nRangeEndY_PHY;
    arg.nDelColTo = ope.m_nRangeEndX_PHY;
    arg.pDeletedText = removed.get();
    chunk.pending.push_back(Pending{&ope, std::move(removed)});
  }

  // Puts the record's text back at its start and lets it go.
  void PutBack(Chunk& chunk, COpeRecord& ope) {
    if (ope.m_pText && ope.m_pText->GetLength() > 0) {
      const char* text = ope.m_pText->GetPtr();
      const int length = ope.m_pText->GetLength();
      if (ReplacesTakenText(chunk, ope)) {
        // A replaced text: taken and put back where it stood, in one edit of the line.
        chunk.args.back().pInsText = text;
        chunk.args.back().nInsLen = length;
      } else {
        ReplaceDataArg& arg = Add(chunk, ope);
        arg.pInsText = text;
        arg.nInsLen = length;
      }
      chunk.pending.push_back(Pending{&ope, nullptr});
      return;
    }
    delete ope.m_pText;
    ope.m_pText = nullptr;
  }

  // After the chunk's edits: the records hold the text taken and let go of the text put back.
  // bLast: no record follows, so no take will receive into a text let go of.
  void Settle(Chunk& chunk, bool bLast) {
    for (size_t j = 0; j < chunk.pending.size(); ++j) {
      PrefetchPendingAhead(chunk, j);
      Pending& p = chunk.pending[j];
      // A small text put back receives a text the next chunk takes: a step of a replace-all
      // would otherwise free and allocate a block and an object for every record.
      if (p.ope->m_pText &&
          (bLast || (p.ope->m_pText->GetCapacity() <= kReceiverBlock && m_receivers.size() < kChunk))) {
        if (!bLast) p.ope->m_pText->UseWholeBlock();
        m_receivers.emplace_back(p.ope->m_pText);
      } else {
        delete p.ope->m_pText;
      }
      p.ope->m_pText = nullptr;
      if (p.removed) {
        p.ope->m_nTextLen = p.removed->GetLength();
        p.ope->m_pText = p.removed.release();
      }
    }
    chunk.pending.clear();
  }

  // Where a taken text goes: a block a text put back left, else a new one.
  std::unique_ptr<CMemory> Receiver() {
    if (m_receivers.empty()) return std::make_unique<CMemory>();
    std::unique_ptr<CMemory> receiver = std::move(m_receivers.back());
    m_receivers.pop_back();
    return receiver;
  }

  // The records' texts, and the allocator's word in front of their blocks (the size of a block
  // kept to receive is read there), asked for a few records early.
  static void PrefetchPendingAhead(const Chunk& chunk, size_t j) {
    const auto at = [&](size_t ahead) -> const COpeRecord* {
      return j + ahead < chunk.pending.size() ? chunk.pending[j + ahead].ope : nullptr;
    };
    if (const COpeRecord* far = at(24)) __builtin_prefetch(far);
    if (const COpeRecord* mid = at(12); mid && mid->m_pText) __builtin_prefetch(mid->m_pText);
    if (const COpeRecord* near = at(6); near && near->m_pText && near->m_pText->GetPtr()) {
      __builtin_prefetch(near->m_pText->GetPtr() - 16);
    }
  }

  // Whether the chunk's last edit is the taking of a range of one line that starts where this
  // text goes back: taking the range and putting the text there is then one replacement, which the
  // document lines make as one edit (inside the line when the text holds no line end). The text's
  // bytes are not read here: in a step of many records they are read first where they are asked
  // for ahead.
  static bool ReplacesTakenText(const Chunk& chunk, const COpeRecord& ope) {
    if (chunk.args.empty()) return false;
    const ReplaceDataArg& last = chunk.args.back();
    return !last.pInsText && last.pDeletedText && last.nDelLineTo == last.nDelLineFrom &&
           last.nDelLineFrom == ope.m_nCaretPosY_PHY_Before && last.nDelColFrom == ope.m_nCaretPosX_PHY_Before;
  }

  // An empty range at the record's start.
  static ReplaceDataArg& Add(Chunk& chunk, const COpeRecord& ope) {
    ReplaceDataArg& arg = chunk.args.emplace_back();
    arg.nDelLineFrom = arg.nDelLineTo = ope.m_nCaretPosY_PHY_Before;
    arg.nDelColFrom = arg.nDelColTo = ope.m_nCaretPosX_PHY_Before;
    arg.bExactColumns = true;
    return arg;
  }

  CWrapLineMgr& m_layout;
  const std::span<COpeRecord* const> m_records;
  const bool m_bUndo;
  size_t m_next;  // for an undo, one past the next record; for a redo, the next record
  // The chunk whose edits are made and the one gathered meanwhile.
  Chunk m_chunks[2];
  std::vector<std::unique_ptr<CMemory>> m_receivers;
};

// What every replay ends with: the modified flag of the step, the bracket pair, the pane and its
// siblings painted once.
void FinishReplay(CEditView& view, bool bModified) {
  view.m_pcEditDoc->SetModified(bModified, true);
  view.m_pcEditDoc->UpdatePanesTextAreaLeft(false);
  view.UpdateBracketPair(true);
  view.m_bRedrawRuler = true;
  view.RepaintAll();
  view.m_pcEditDoc->RedrawSiblingPanes();
}

// Whether the pane may replay now: not during a drag-selection (it beeps) and only with a step.
bool MayReplay(CEditView& view, bool bCan) {
  if (view.m_bBeginSelect) {
    platform::MessageBeep(MB_ICONHAND);
    return false;
  }
  return bCan;
}

// Selection and its modes off, as the cancel command leaves them.
void CancelSelection(CEditView& view) {
  if (view.IsTextSelected()) view.ClearSelection(true);
  view.m_bSelectingLock = false;
  view.m_bBeginBoxSelect = false;
}

}  // namespace

void CEditView::Command_UNDO() {
  if (!m_pcEditDoc || !MayReplay(*this, m_pcEditDoc->m_cUndoBuffer.CanUndo())) return;
  CHourglassCursor hourglass(m_hWnd);
  CancelSelection(*this);
  bool bModified = true;
  {
    ReplayScope replay(*this);
    COpeBlk* block = m_pcEditDoc->m_cUndoBuffer.StepBack(&bModified);
    const std::span<COpeRecord* const> records = block ? block->Records() : std::span<COpeRecord* const>{};
    const int count = static_cast<int>(records.size());
    RecordReplay(Layout(), records, true).Run();
    // Every record carries its own positions, so the caret is placed once, where the step's first
    // record found it: its stops between the records would never be seen, and cost as much as
    // the edits in a step of many records.
    if (count > 0) {
      const COpeRecord& first = *records.front();
      PlaceAt(*this, first.m_nCaretPosX_PHY_Before, first.m_nCaretPosY_PHY_Before, true);
    }
  }
  FinishReplay(*this, bModified);
}

void CEditView::Command_REDO() {
  if (!m_pcEditDoc || !MayReplay(*this, m_pcEditDoc->m_cUndoBuffer.CanRedo())) return;
  CHourglassCursor hourglass(m_hWnd);
  CancelSelection(*this);
  bool bModified = true;
  {
    ReplayScope replay(*this);
    COpeBlk* block = m_pcEditDoc->m_cUndoBuffer.StepForward(&bModified);
    const std::span<COpeRecord* const> records = block ? block->Records() : std::span<COpeRecord* const>{};
    const int count = static_cast<int>(records.size());
    // The view goes to where the step begins, then the caret to where its last record leaves it
    // (as in the undo, no stops between).
    if (count > 0) {
      const COpeRecord& first = *records.front();
      PlaceAt(*this, first.m_nCaretPosX_PHY_Before, first.m_nCaretPosY_PHY_Before, true);
    }
    RecordReplay(Layout(), records, false).Run();
    if (count > 0) {
      const COpeRecord& last = *records.back();
      PlaceAt(*this, last.m_nCaretPosX_PHY_After, last.m_nCaretPosY_PHY_After, true);
    }
  }
  FinishReplay(*this, bModified);
}

// The family's registration table.
namespace {

LRESULT Undo(CEditView& view, const CommandCall&) {
  view.Command_UNDO();
  return 1;
}

LRESULT Redo(CEditView& view, const CommandCall&) {
  view.Command_REDO();
  return 1;
}

constexpr CommandHandlerEntry kUndoCommands[] = {
    {cmd::kUndo, cmd::kUndo, &Undo},
    {cmd::kRedo, cmd::kRedo, &Redo},
};

}  // namespace

std::span<const CommandHandlerEntry> UndoCommandFamily() { return kUndoCommands; }
