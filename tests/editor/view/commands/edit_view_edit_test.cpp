/*
 * Tests the view's undoable edit primitives (insert, delete a range, delete at the cursor,
 * replace) run through EditFixture's RunEdit. Each test checks the document bytes, the records of
 * the newest undo step, the caret and the layout rows, with the wrap width at 10 and tabs 4 wide.
 * Rec flattens a COpeRecord into comparable fields, and LastStep reads the newest step without
 * leaving it undone. ImageIsFresh checks that the pixels the pane already shows equal a full
 * repaint, which proves that the edit repainted every row it changed. Table-driven suites cover
 * insert, delete and replace, and single tests cover selections, box deletion, long ranges,
 * editing during undo and sibling-pane redraws.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "editor/foundation/document/fake_ports.h"
#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/ope_blk.h"
#include "editor/view/pane/display_row.h"
#include "platform/text/sjis_literal.h"

namespace {

// A record as the tests compare it: kind, caret before, range end, caret after, length, text.
struct Rec {
  // kind is compared as a plain int against m_nKind.
  int kind;
  int bx, by, ex, ey, ax, ay;
  int length;
  std::string text;
  bool operator==(const Rec&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rec& r) {
  return os << "{" << r.kind << " before(" << r.bx << "," << r.by << ") end(" << r.ex << "," << r.ey << ") after("
            << r.ax << "," << r.ay << ") len " << r.length << " '" << r.text << "'}";
}

Rec RecOf(const COpeRecord& r) {
  // Caret-move records carry no range or length, so those fields read as 0 whatever the record
  // holds, and the text is empty when m_pText is null.
  const bool ranged = r.m_nKind != COpeRecord::OPE_MOVECARET;
  return Rec{r.m_nKind,
             r.m_nCaretPosX_PHY_Before,
             r.m_nCaretPosY_PHY_Before,
             ranged ? r.m_nRangeEndX_PHY : 0,
             ranged ? r.m_nRangeEndY_PHY : 0,
             r.m_nCaretPosX_PHY_After,
             r.m_nCaretPosY_PHY_After,
             ranged ? r.m_nTextLen : 0,
             r.m_pText ? std::string(r.m_pText->View()) : std::string()};
}

// Kind 3 record from (x, y) to (x2, y2).
Rec Move(int x, int y, int x2, int y2) { return Rec{3, x, y, 0, 0, x2, y2, 0, ""}; }

class EditPrimitiveTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    // The tables depend on these values: ten bytes fill a row, and a tab widens to column 4.
    type().nWrapColumn = 10;
    type().nTabWidth = 4;
    // The caret-line underline and the bracket highlight are drawn over the painted text; they
    // are not what the repaint tests look at.
    type().Colors[2].bShow = 0;
    // Hidden so that the pixel comparison looks only at the painted text.
    type().Colors[42].bShow = 0;
  }

  // The records of the last undo step.
  std::vector<Rec> LastStep() {
    std::vector<Rec> records;
    CUndoBuffer& buffer = doc->m_cUndoBuffer;
    // An empty buffer gives an empty list rather than stepping back past nothing.
    if (buffer.GetCount() == 0) return records;
    bool modified = false;
    COpeBlk* block = buffer.StepBack(&modified);
    for (int i = 0; i < block->GetNum(); ++i) records.push_back(RecOf(*block->GetRecord(i)));
    // Stepping forward again restores the buffer, so a later Undo or LastStep sees the same state.
    buffer.StepForward(&modified);
    return records;
  }

  // The display lines, each its bytes.
  std::vector<std::string> Rows() {
    // Rows are layout lines as GetLineText gives them, with their line-end bytes, for example
    // "aXYbc\r" in the first insert case.
    std::vector<std::string> rows;
    for (int i = 0; i < doc->m_cLayoutMgr.GetLineCount(); ++i) {
      int length = 0;
      const char* text = doc->m_cLayoutMgr.GetLineText(i, &length);
      rows.emplace_back(text, static_cast<size_t>(length));
    }
    return rows;
  }

  // What the pane shows now, and what a paint of the whole pane shows.
  bool ImageIsFresh() {
    const platform::Bitmap* image = view->GetViewImage();
    // Copies the whole bitmap, padding included, before the repaint overwrites it.
    const size_t size = static_cast<size_t>(image->Pitch()) * image->Height();
    const std::vector<uint8_t> shown(image->Bits(), image->Bits() + size);
    view->RepaintClient();
    for (int y = 0; y < image->Height(); ++y) {
      const uint8_t* fresh = image->Row(y);
      // The offset of Row(y) from Bits() finds the same row in the copy, whatever the pitch or row
      // order.
      const uint8_t* before = shown.data() + (image->Row(y) - image->Bits());
      // Only Width*4 bytes are compared, four per pixel, so any padding past the pixels is never
      // compared.
      if (std::memcmp(fresh, before, static_cast<size_t>(image->Width()) * 4) != 0) {
        ADD_FAILURE() << "pixel row " << y << " differs from a fresh paint";
        return false;
      }
    }
    return true;
  }
};

// ---- Insert ---------------------------------------------------------------------------------------

struct InsertCase {
  const char* name;
  std::string text;
  int x, y;
  std::string data;
  bool freeCursor;
  std::string after;
  Rec record;
  // Caret position reported by the insert in layout terms, unlike the document positions in the
  // record.
  int newLine, newPos;
  std::vector<std::string> rows;
};

class InsertTable : public EditPrimitiveTest, public testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTable, FillsTheRecordAndShowsTheText) {
  const InsertCase& c = GetParam();
  // Free-cursor mode is what lets an insert past the text pad with blanks.
  common().bIsFreeCursorMode = c.freeCursor;
  SetText(c.text);
  int newLine = -1;
  int newPos = -1;
  RunEdit([&](CEditView& pane) {
    auto* ope = new COpeRecord;
    pane.InsertTextUndoable(c.x, c.y, c.data.data(), static_cast<int>(c.data.size()), &newLine, &newPos, ope, true);
    pane.m_pcOpeBlk->AppendOpe(ope);
  });
  EXPECT_EQ(DocBytes(), c.after);
  EXPECT_EQ(LastStep(), std::vector<Rec>{c.record});
  EXPECT_EQ(newLine, c.newLine);
  EXPECT_EQ(newPos, c.newPos);
  EXPECT_EQ(Rows(), c.rows);
  EXPECT_TRUE(doc->m_bIsModified);
  EXPECT_TRUE(ImageIsFresh()) << "the rows the insert changed were not all repainted";
}

// AsciiInsideALine: "XY" at (1,0) gives a record from (1,0) to (3,0) of length 2, and the caret
// ends at layout (0,3). In PastTheTextBlanksFirst, x=5 on "ab" pads three blanks, so the record
// starts at the old end 2 with length 4 and the caret goes to 6. AfterATab: layout column 4 is
// byte 1, so the record runs from 1 to 2 while newPos is layout column 5. In EndAtTheWrapWidth,
// ten bytes fill the row, so the record ends at (10,0) while the caret goes to layout (1,0).
const InsertCase kInsertCases[] = {
    {"AsciiInsideALine",
     "abc\r\ndef",
     1,
     0,
     "XY",
     false,
     "aXYbc\r\ndef",
     {1, 1, 0, 3, 0, 3, 0, 2, ""},
     0,
     3,
     {"aXYbc\r", "def"}},
    {"PastTheTextBlanksFirst",
     "ab\r\ncd",
     5,
     0,
     "x",
     true,
     "ab   x\r\ncd",
     {1, 2, 0, 6, 0, 6, 0, 4, ""},
     0,
     6,
     {"ab   x\r", "cd"}},
    {"BelowTheLastLine", "ab\r\n", 3, 1, "x", true, "ab\r\n   x", {1, 0, 1, 4, 1, 4, 1, 4, ""}, 1, 4, {"ab\r", "   x"}},
    {"LineEndSplitsTheLine",
     "ab\ncd",
     1,
     0,
     "\r\n",
     false,
     "a\r\nb\ncd",
     {1, 1, 0, 0, 1, 0, 1, 2, ""},
     1,
     0,
     {"a\r", "b\n", "cd"}},
    {"KanjiBetweenKanji",
     "漢字\r"_sj,
     2,
     0,
     "か"_sj,
     false,
     "漢か字\r"_sj,
     {1, 2, 0, 4, 0, 4, 0, 2, ""},
     0,
     4,
     {"漢か字\r"_sj}},
    {"AfterATab", "\tb", 4, 0, "x", false, "\txb", {1, 1, 0, 2, 0, 2, 0, 1, ""}, 0, 5, {"\txb"}},
    // The end reaches the wrap width: the caret goes to the start of the next row.
    {"EndAtTheWrapWidth",
     "012345678",
     9,
     0,
     "x",
     false,
     "012345678x",
     {1, 9, 0, 10, 0, 10, 0, 1, ""},
     1,
     0,
     {"012345678x"}},
    {"IntoAWrappedLine",
     "0123456789abc",
     0,
     1,
     "Z",
     false,
     "0123456789Zabc",
     {1, 10, 0, 11, 0, 11, 0, 1, ""},
     1,
     1,
     {"0123456789", "Zabc"}},
};

INSTANTIATE_TEST_SUITE_P(Edit, InsertTable, testing::ValuesIn(kInsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The selected "bcd" is removed first and "Q" lands where it began, not at the (0,0) passed in,
// and the selection is gone afterwards.
TEST_F(EditPrimitiveTest, InsertOverASelectionDeletesItFirst) {
  SetText("abcdef");
  view->PlaceCursor(1, 0, true, 20);
  view->BeginSelectionAtCaret();
  view->ChangeSelectionTo(4, 0);
  RunEdit([](CEditView& pane) { pane.InsertTextUndoable(0, 0, "Q", 1, nullptr, nullptr, nullptr, true); });
  EXPECT_EQ(DocBytes(), "aQef");
  EXPECT_FALSE(view->IsTextSelected());
}

// ---- Delete a range -----------------------------------------------------------------------------

struct EditDeleteCase {
  const char* name;
  std::string text;
  int x, y, count;
  std::string after;
  Rec record;
  std::vector<std::string> rows;
};

class DeleteTable : public EditPrimitiveTest, public testing::WithParamInterface<EditDeleteCase> {};

// The test sets the record's caret-after to its caret-before, and checks that the pane's caret
// ends at that same before position.
TEST_P(DeleteTable, FillsTheRecordAndMovesTheCaret) {
  const EditDeleteCase& c = GetParam();
  SetText(c.text);
  CMemory removed;
  RunEdit([&](CEditView& pane) {
    auto* ope = new COpeRecord;
    pane.DeleteRangeUndoable(c.x, c.y, c.count, &removed, ope);
    ope->m_nCaretPosX_PHY_After = ope->m_nCaretPosX_PHY_Before;
    ope->m_nCaretPosY_PHY_After = ope->m_nCaretPosY_PHY_Before;
    pane.m_pcOpeBlk->AppendOpe(ope);
  });
  EXPECT_EQ(DocBytes(), c.after);
  EXPECT_EQ(LastStep(), std::vector<Rec>{c.record});
  EXPECT_EQ(std::string(removed.View()), c.record.text);
  EXPECT_EQ(view->m_nCaretPosX_PHY, c.record.bx);
  EXPECT_EQ(view->m_nCaretPosY_PHY, c.record.by);
  EXPECT_EQ(Rows(), c.rows);
}

const EditDeleteCase kEditDeleteCases[] = {
    {"InsideARow", "abcdef", 1, 0, 2, "adef", {2, 1, 0, 3, 0, 1, 0, 2, "bc"}, {"adef"}},
    {"CrLfJoinsTheLines", "ab\r\ncd", 2, 0, 2, "abcd", {2, 2, 0, 0, 1, 2, 0, 2, "\r\n"}, {"abcd"}},
    {"AKanji", "a漢b"_sj, 1, 0, 2, "ab", {2, 1, 0, 3, 0, 1, 0, 2, "漢"_sj}, {"ab"}},
    // A row of a wrapped line: the offset counts from the row's start in the document line.
    {"OnAContinuationRow",
     "0123456789abc",
     1,
     1,
     2,
     "0123456789a",
     {2, 11, 0, 13, 0, 11, 0, 2, "bc"},
     {"0123456789", "a"}},
};

INSTANTIATE_TEST_SUITE_P(Edit, DeleteTable, testing::ValuesIn(kEditDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Delete at the cursor -------------------------------------------------------------------------

TEST_F(EditPrimitiveTest, DeleteAtCursorRemovesTheWholeLineEnd) {
  // At the end of "ab" the two-byte CRLF goes as one unit, giving a single record of length 2.
  SetText("ab\r\ncd\nef");
  view->PlaceCursor(2, 0, true, 20);
  RunEdit([](CEditView& pane) { pane.DeleteAtCursor(true); });
  EXPECT_EQ(DocBytes(), "abcd\nef");
  EXPECT_EQ(LastStep(), (std::vector<Rec>{{2, 2, 0, 0, 1, 2, 0, 2, "\r\n"}}));
  EXPECT_EQ(view->Caret().x, 2);
  EXPECT_EQ(view->Caret().y, 0);
  EXPECT_TRUE(ImageIsFresh());
}

TEST_F(EditPrimitiveTest, DeleteAtCursorTakesAWholeKanji) {
  SetText("a漢b"_sj);
  view->PlaceCursor(1, 0, true, 20);
  RunEdit([](CEditView& pane) { pane.DeleteAtCursor(true); });
  EXPECT_EQ(DocBytes(), "ab");
}

TEST_F(EditPrimitiveTest, DeleteAtTheEndOfTheLastRowChangesNothing) {
  SetText("ab\r\ncd");
  view->PlaceCursor(2, 1, true, 20);
  RunEdit([](CEditView& pane) { pane.DeleteAtCursor(true); });
  EXPECT_EQ(DocBytes(), "ab\r\ncd");
  // Nothing follows the caret, so no step is made and the document stays unmodified.
  EXPECT_EQ(StepCount(), 0);
  EXPECT_FALSE(doc->m_bIsModified);
}

// Removing the final line end joins nothing, and the caret stays at (2,0).
TEST_F(EditPrimitiveTest, DeleteOfTheLastLineEndPullsTheCaretBack) {
  SetText("ab\r\n");
  view->PlaceCursor(2, 0, true, 20);
  RunEdit([](CEditView& pane) { pane.DeleteAtCursor(true); });
  EXPECT_EQ(DocBytes(), "ab");
  EXPECT_EQ(view->Caret().x, 2);
  EXPECT_EQ(view->Caret().y, 0);
}

TEST_F(EditPrimitiveTest, BoxDeletionGoesBottomUpAndEndsAtTheTopLeft) {
  SetText("abcd\r\nefgh\r\nij\r\nk\r\n");
  view->PlaceCursor(3, 0, true, 20);
  view->m_bBeginBoxSelect = true;
  // The box runs from (0,1) to (3,3): rows are cut from the bottom up, and "ij" loses only "j"
  // because it ends before the box's right edge.
  view->m_sSelect = SelectRange{0, 1, 3, 3};
  RunEdit([](CEditView& pane) { pane.DeleteAtCursor(true); });
  EXPECT_EQ(DocBytes(), "ad\r\neh\r\ni\r\nk\r\n");
  // The deletes are framed by caret moves, and the last move takes the caret to the box's top-left
  // (1,0).
  EXPECT_EQ(LastStep(), (std::vector<Rec>{Move(3, 0, 3, 0),
                                          {2, 1, 2, 2, 2, 1, 2, 1, "j"},
                                          {2, 1, 1, 3, 1, 1, 1, 2, "fg"},
                                          {2, 1, 0, 3, 0, 1, 0, 2, "bc"},
                                          Move(3, 0, 1, 0)}));
  EXPECT_EQ(view->Caret().x, 1);
  EXPECT_EQ(view->Caret().y, 0);
  EXPECT_FALSE(view->IsTextSelected());
  // The box delete leaves the drawing switch on.
  EXPECT_TRUE(view->m_bDrawSWITCH);
  EXPECT_TRUE(ImageIsFresh());
}

TEST_F(EditPrimitiveTest, LineSelectionIsReplacedWithNothing) {
  SetText("abc\r\ndef\r\n");
  view->PlaceCursor(1, 0, true, 20);
  view->BeginSelectionAtCaret();
  view->ChangeSelectionTo(1, 1);
  RunEdit([](CEditView& pane) { pane.DeleteAtCursor(true); });
  EXPECT_EQ(DocBytes(), "aef\r\n");
  // A selection across lines becomes one delete of the 5 bytes "bc\r\nd", framed by caret moves
  // that leave the caret at (1,0).
  EXPECT_EQ(LastStep(), (std::vector<Rec>{Move(1, 0, 1, 0), {2, 1, 0, 1, 1, 1, 0, 5, "bc\r\nd"}, Move(1, 0, 1, 0)}));
}

// ---- Replace ---------------------------------------------------------------------------------------

struct ReplaceCase {
  const char* name;
  std::string text;
  int lineFrom, colFrom, lineTo, colTo;
  std::string data;
  std::string after;
  // Each case's records open and close with caret moves, and the closing move ends at the caret
  // after the new text.
  std::vector<Rec> records;  // with the caret at (0, 0) before
  int caretX, caretY;
};

class ReplaceTable : public EditPrimitiveTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceTable, AppendsItsRecordsAndPutsTheCaretAfterTheText) {
  const ReplaceCase& c = GetParam();
  SetText(c.text);
  CMemory removed;
  RunEdit([&](CEditView& pane) {
    pane.ReplaceRangeUndoable(c.lineFrom, c.colFrom, c.lineTo, c.colTo, &removed, c.data.data(),
                              static_cast<int>(c.data.size()), true);
  });
  EXPECT_EQ(DocBytes(), c.after);
  EXPECT_EQ(LastStep(), c.records);
  EXPECT_EQ(view->Caret().x, c.caretX);
  EXPECT_EQ(view->Caret().y, c.caretY);
  EXPECT_TRUE(ImageIsFresh());
}

// AcrossALineEnd deletes "bc\r\nd", inserts "XY" at (1,0), and moves the caret to (3,0).
// StartAtAWrapPoint shows that (0,10) and (1,0) are the same place: only "a" goes, and the caret
// is at layout (0,1) while the record says (10,0).
const ReplaceCase kReplaceCases[] = {
    {"AcrossALineEnd",
     "abc\r\ndef\r\n",
     0,
     1,
     1,
     1,
     "XY",
     "aXYef\r\n",
     {Move(0, 0, 0, 0), {2, 1, 0, 1, 1, 1, 0, 5, "bc\r\nd"}, {1, 1, 0, 3, 0, 3, 0, 2, ""}, Move(0, 0, 3, 0)},
     3,
     0},
    {"InsertOnly",
     "abc",
     0,
     1,
     0,
     1,
     "Z\n",
     "aZ\nbc",
     {Move(0, 0, 0, 0), {1, 1, 0, 0, 1, 0, 1, 2, ""}, Move(0, 0, 0, 1)},
     0,
     1},
    {"DeleteOnly",
     "abc",
     0,
     0,
     0,
     2,
     "",
     "c",
     {Move(0, 0, 0, 0), {2, 0, 0, 2, 0, 0, 0, 2, "ab"}, Move(0, 0, 0, 0)},
     0,
     0},
    // The end past everything its row holds takes the line end.
    {"EndPastTheLineEnd",
     "ab\ncd",
     0,
     1,
     0,
     7,
     "",
     "acd",
     {Move(0, 0, 0, 0), {2, 1, 0, 0, 1, 1, 0, 2, "b\n"}, Move(0, 0, 1, 0)},
     1,
     0},
    // A start at a wrap point is the next row's start: the same place in the document.
    {"StartAtAWrapPoint",
     "0123456789abc",
     0,
     10,
     1,
     1,
     "",
     "0123456789bc",
     {Move(0, 0, 0, 0), {2, 10, 0, 11, 0, 10, 0, 1, "a"}, Move(0, 0, 10, 0)},
     0,
     1},
};

INSTANTIATE_TEST_SUITE_P(Edit, ReplaceTable, testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 2100 lines of 6 bytes each. Replacing rows 0 to 2050 hands back 2050 * 6 = 12300 bytes and
// leaves 50 lines, and one Undo restores every byte.
TEST_F(EditPrimitiveTest, ReplaceOverMoreThan2000RowsHandsBackEveryByte) {
  std::string text;
  for (int i = 0; i < 2100; ++i) text += "line\r\n";
  SetText(text);
  CMemory removed;
  RunEdit([&](CEditView& pane) { pane.ReplaceRangeUndoable(0, 0, 2050, 0, &removed, nullptr, 0, true); });
  EXPECT_EQ(removed.GetLength(), 2050 * 6);
  EXPECT_EQ(doc->m_cDocLineMgr.GetLineCount(), 50);
  Undo();
  EXPECT_EQ(DocBytes(), text);
}

TEST_F(EditPrimitiveTest, AnEmptyRangeReplacedByNothingLeavesTheDocumentUnmodified) {
  SetText("abc");
  // An empty range with no data changes nothing, so the modified flag stays clear.
  RunEdit([](CEditView& pane) { pane.ReplaceRangeUndoable(0, 1, 0, 1, nullptr, nullptr, 0, true); });
  EXPECT_EQ(DocBytes(), "abc");
  EXPECT_FALSE(doc->m_bIsModified);
}

// ---- Outside the records -------------------------------------------------------------------------

TEST_F(EditPrimitiveTest, DuringUndoNoRecordIsMadeAndNothingIsMarked) {
  // The test opens the block itself and resets it at the end, because no RunEdit wraps these
  // calls.
  SetText("abc");
  view->m_pcOpeBlk = std::make_unique<COpeBlk>();
  view->m_bDoing_UndoRedo = true;
  COpeRecord ope;
  // Insert "x" at 1 gives "axbc", and replacing the "a" with "y" gives "yxbc". Neither call fills
  // a record, so the kind stays unknown.
  view->InsertTextUndoable(1, 0, "x", 1, nullptr, nullptr, &ope, false);
  view->ReplaceRangeUndoable(0, 0, 0, 1, nullptr, "y", 1, false);
  view->m_bDoing_UndoRedo = false;
  EXPECT_EQ(DocBytes(), "yxbc");
  EXPECT_EQ(ope.m_nKind, COpeRecord::OPE_UNKNOWN);
  EXPECT_EQ(view->m_pcOpeBlk->GetNum(), 0);
  EXPECT_FALSE(doc->m_bIsModified);
  view->m_pcOpeBlk.reset();
}

TEST_F(EditPrimitiveTest, AnEditAndItsUndoRepaintTheSiblingPanes) {
  SetText("abc\r\ndef");
  FakeSplitter splitter;
  splitter.rows = 2;
  FakePane below;
  DocPorts ports = doc->Ports();
  ports.splitter = &splitter;
  ports.panes[2] = &below;
  doc->SetPorts(ports);
  // A null record means nothing is recorded, so no step is made and the lower pane is not redrawn.
  RunEdit([](CEditView& pane) { pane.InsertTextUndoable(0, 0, "x", 1, nullptr, nullptr, nullptr, true); });
  EXPECT_EQ(below.redraws, 0) << "an edit that recorded nothing is no step";
  RunEdit([](CEditView& pane) { pane.ReplaceRangeUndoable(0, 0, 0, 1, nullptr, "y", 1, true); });
  EXPECT_EQ(below.redraws, 1);
  Undo();
  EXPECT_EQ(below.redraws, 2);
  // The ports are cleared before the local splitter and pane go out of scope, since the document
  // outlives them.
  ports.splitter = nullptr;
  ports.panes[2] = nullptr;
  doc->SetPorts(ports);
}

}  // namespace
