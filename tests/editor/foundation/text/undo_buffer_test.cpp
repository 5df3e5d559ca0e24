#include "editor/foundation/text/undo_buffer.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/object_blocks_mode.h"
#include "editor/foundation/text/ope_blk.h"
#include "editor/foundation/text/undo_step_release.h"
#include "platform/text/sjis_literal.h"
#include "tests/editor/foundation/message_box_capture.h"
#include "tests/editor/foundation/text/failing_realloc.h"

namespace {

// A caret move with its positions set. Records and steps that a test drops without freeing are
// the leak checker's to find (the sanitizer build), with the text each record owns.
COpeRecord* Record() {
  auto* r = new COpeRecord;
  r->m_nKind = COpeRecord::OPE_MOVECARET;
  r->m_nCaretPosX_PHY_Before = r->m_nCaretPosY_PHY_Before = r->m_nCaretPosX_PHY_After = r->m_nCaretPosY_PHY_After = 0;
  r->m_pText = new CMemory("text", 4);
  return r;
}

COpeBlk* Step() {
  auto* step = new COpeBlk;
  step->AppendOpe(Record());
  return step;
}

// One command: a step appended and the document modified.
struct Doc {
  CUndoBuffer undo;
  bool modified = false;
  void Edit() {
    ASSERT_TRUE(undo.AppendBlock(Step()));
    modified = true;
  }
  bool Undo() { return undo.StepBack(&modified) != nullptr; }
  bool Redo() { return undo.StepForward(&modified) != nullptr; }
  void Save() {
    undo.MarkSavePoint();
    modified = false;
  }
};

TEST(UndoBuffer, UndoAndRedoAroundTheSavePoint) {
  Doc doc;
  doc.Edit();
  doc.Edit();
  doc.Save();
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.modified);
  ASSERT_TRUE(doc.Redo());
  EXPECT_FALSE(doc.modified);
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.modified);
  ASSERT_TRUE(doc.Redo());
  ASSERT_TRUE(doc.Redo());
  EXPECT_FALSE(doc.modified);
  EXPECT_FALSE(doc.Redo());
  EXPECT_FALSE(doc.modified);
}

// Saved at 2, two undone, two new edits: the text differs from the file at every position, though
// the counts meet the old save point again.
TEST(UndoBuffer, EditsAfterUndoingPastTheSavePointNeverReadAsSaved) {
  Doc doc;
  doc.Edit();
  doc.Edit();
  doc.Save();
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  doc.Edit();
  doc.Edit();
  EXPECT_EQ(doc.undo.GetSavePoint(), -1);
  EXPECT_FALSE(doc.undo.CanRedo());
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.modified);
  ASSERT_TRUE(doc.Redo());
  EXPECT_TRUE(doc.modified);  // position 2 again, but not the saved text
  while (doc.Undo()) EXPECT_TRUE(doc.modified);
  while (doc.Redo()) EXPECT_TRUE(doc.modified);
  doc.Save();  // a new save makes a new point to come back to
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Redo());
  EXPECT_FALSE(doc.modified);
}

// A history dropped above the save point keeps it: the save point is the state before the new edit.
TEST(UndoBuffer, DroppingRedoAboveTheSavePointKeepsIt) {
  Doc doc;
  doc.Edit();
  doc.Save();
  doc.Edit();
  doc.Edit();
  ASSERT_TRUE(doc.Undo());
  doc.Edit();
  EXPECT_EQ(doc.undo.GetSavePoint(), 1);
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.modified);
  // At the save point itself nothing that leads back to it is dropped either.
  doc.Edit();
  EXPECT_EQ(doc.undo.GetSavePoint(), 1);
  ASSERT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.modified);
}

TEST(UndoBuffer, NewEditDropsTheUndoneSteps) {
  Doc doc;
  doc.Edit();
  doc.Edit();
  doc.Edit();
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  doc.Edit();
  EXPECT_EQ(doc.undo.GetCount(), 2);
  EXPECT_EQ(doc.undo.GetCurrentPointer(), 2);
  EXPECT_FALSE(doc.undo.CanRedo());
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  doc.Edit();  // drops every step: the array starts again
  EXPECT_EQ(doc.undo.GetCount(), 1);
}

// A large step dropped and handed over, with the text of its records.
constexpr int kLargeRecords = 5000;
constexpr int kLargeTextBytes = 1000;
COpeBlk* LargeStep() {
  auto* large = new COpeBlk;
  for (int i = 0; i < kLargeRecords; ++i) {
    COpeRecord* r = Record();
    r->m_pText->Assign(std::string(kLargeTextBytes, 'x').data(), kLargeTextBytes);
    large->AppendOpe(r);
  }
  return large;
}

int64_t HeapInUse() { return static_cast<int64_t>(mallinfo2().uordblks); }

// Whether the heap's count shows what this process holds: the sanitizers' allocators keep none
// (their leak check sees what is not freed), and the records' places stay with the process's
// blocks only where objects share blocks.
bool HeapCounted() {
  if (!ObjectsInBlocksAsBuilt()) return false;
  const int64_t before = HeapInUse();
  void* probe = CMemory::ReallocBlock(nullptr, 4000);
  const bool counted = HeapInUse() - before >= 4000;
  std::free(probe);
  return counted;
}

// A step of many records dropped by a new edit goes on the helper: the new edit's AppendBlock
// returns with the buffer as after any drop before the helper has freed any of the step (the
// helper is held until then), and once it is done the records and their texts are freed.
TEST(UndoBuffer, ALargeDroppedStepIsFreedByTheHelper) {
  CUndoBuffer undo;
  const int64_t before = HeapInUse();
  COpeBlk* large = LargeStep();
  ASSERT_EQ(large->GetNum(), kLargeRecords);
  ASSERT_TRUE(undo.AppendBlock(large));
  bool modified = true;
  ASSERT_NE(undo.StepBack(&modified), nullptr);
  const int64_t held = HeapInUse();

  std::promise<void> appended;
  const std::shared_future<void> appendedDone = appended.get_future().share();
  std::atomic<int> holds{0};
  std::atomic<bool> appendedFirst{false};
  std::atomic<bool> theLargeStepWhole{false};
  SetUndoReleaserHoldForTesting([&](std::span<COpeBlk* const> steps) {
    ++holds;
    // Long enough for any machine; an AppendBlock that waited for the helper ends it.
    appendedFirst = appendedDone.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    theLargeStepWhole = steps.size() == 1 && steps[0] == large && large->GetNum() == kLargeRecords;
  });
  ASSERT_TRUE(undo.AppendBlock(Step()));
  const int64_t afterAppend = HeapInUse();
  appended.set_value();
  EXPECT_EQ(undo.GetCount(), 1);
  EXPECT_FALSE(undo.CanRedo());
  WaitForReleasedUndoSteps();
  SetUndoReleaserHoldForTesting({});
  EXPECT_EQ(holds, 1) << "the step was not handed to the helper";
  EXPECT_TRUE(appendedFirst) << "AppendBlock waited for the helper";
  EXPECT_TRUE(theLargeStepWhole) << "the step was not whole when the helper took it";
  // The texts are freed only after AppendBlock returned.
  if (HeapCounted()) {
    EXPECT_GT(held - before, int64_t{kLargeRecords} * kLargeTextBytes);
    EXPECT_LT(held - afterAppend, int64_t{kLargeRecords} * kLargeTextBytes / 10);
    EXPECT_GT(held - HeapInUse(), int64_t{kLargeRecords} * kLargeTextBytes * 9 / 10);
  }
}

// A starter that finds no thread to give, as std::thread does on a system out of threads.
std::atomic<int> g_refusedStarts{0};
std::thread RefuseThread(std::function<void()>) {
  ++g_refusedStarts;
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// When the helper's thread cannot start, the step dropped is deleted on the calling thread, once:
// the buffer no longer lists it and no queue keeps it (the sanitizer build sees a second free).
// Texts let go of stay with their vector. A thread that can start again takes the next ones.
TEST(UndoBuffer, WithoutAThreadForTheHelperADroppedStepIsFreedOnceAtOnce) {
  WaitForReleasedUndoSteps();
  const UndoReleaserStarter usual = SetUndoReleaserStarterForTesting(&RefuseThread);
  g_refusedStarts = 0;
  {
    CUndoBuffer undo;
    const int64_t before = HeapInUse();
    ASSERT_TRUE(undo.AppendBlock(LargeStep()));
    ASSERT_NE(undo.StepBack(nullptr), nullptr);
    const int64_t held = HeapInUse();
    bool appended = false;
    EXPECT_NO_THROW(appended = undo.AppendBlock(Step()));
    EXPECT_TRUE(appended);
    EXPECT_GE(g_refusedStarts, 1) << "the helper was not asked for";
    EXPECT_EQ(undo.GetCount(), 1);
    EXPECT_EQ(undo.GetCurrentPointer(), 1);
    if (HeapCounted()) {
      EXPECT_GT(held - before, int64_t{kLargeRecords} * kLargeTextBytes);
      EXPECT_GT(held - HeapInUse(), int64_t{kLargeRecords} * kLargeTextBytes * 9 / 10) << "not freed at once";
    }
    std::vector<std::unique_ptr<CMemory>> texts;
    for (int i = 0; i < kLargeRecords; ++i) texts.push_back(std::make_unique<CMemory>("text", 4));
    EXPECT_NO_THROW(ReleaseUndoTexts(std::move(texts)));
    // Again with the step on the list: Clear deletes it here too.
    ASSERT_TRUE(undo.AppendBlock(LargeStep()));
    EXPECT_NO_THROW(undo.Clear());
    EXPECT_EQ(undo.GetCount(), 0);
  }
  EXPECT_EQ(SetUndoReleaserStarterForTesting(usual), &RefuseThread);
  g_refusedStarts = 0;
  std::atomic<int> holds{0};
  SetUndoReleaserHoldForTesting([&](std::span<COpeBlk* const>) { ++holds; });
  CUndoBuffer undo;
  ASSERT_TRUE(undo.AppendBlock(LargeStep()));
  undo.Clear();
  WaitForReleasedUndoSteps();
  SetUndoReleaserHoldForTesting({});
  EXPECT_EQ(g_refusedStarts, 0);
  EXPECT_EQ(holds, 1) << "the helper did not take the step";
}

// The texts a replay put back and no take received go on the same helper, many or few, and are
// freed once it is done.
TEST(UndoBuffer, TextsLetGoOfAreFreedByTheHelper) {
  // Beyond the sizes the allocator keeps per thread, which its count shows as still in use.
  constexpr int kTextBytes = 2000;
  for (const int count : {10, 5000}) {
    const int64_t before = HeapInUse();
    std::vector<std::unique_ptr<CMemory>> texts;
    for (int i = 0; i < count; ++i) texts.push_back(std::make_unique<CMemory>(std::string(kTextBytes, 'y').data(), kTextBytes));
    const int64_t held = HeapInUse();
    ReleaseUndoTexts(std::move(texts));
    WaitForReleasedUndoSteps();
    if (HeapCounted()) {
      EXPECT_GT(held - before, int64_t{count} * kTextBytes) << count;
      EXPECT_GT(held - HeapInUse(), int64_t{count} * kTextBytes * 9 / 10) << count;
    }
  }
}

TEST(UndoBuffer, EmptyBufferHasNothingToStep) {
  CUndoBuffer undo;
  bool modified = true;
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_FALSE(undo.CanRedo());
  EXPECT_EQ(undo.StepBack(&modified), nullptr);
  EXPECT_EQ(undo.StepForward(&modified), nullptr);
  EXPECT_TRUE(modified);
  EXPECT_EQ(undo.GetCount(), 0);
  EXPECT_EQ(undo.GetCurrentPointer(), 0);
  EXPECT_EQ(undo.GetSavePoint(), 0);
}

TEST(UndoBuffer, ClearForgetsStepsAndSavePoint) {
  Doc doc;
  doc.Edit();
  doc.Edit();
  doc.Save();
  ASSERT_TRUE(doc.Undo());
  doc.Edit();
  doc.undo.Clear();
  EXPECT_EQ(doc.undo.GetCount(), 0);
  EXPECT_EQ(doc.undo.GetCurrentPointer(), 0);
  EXPECT_EQ(doc.undo.GetSavePoint(), 0);
  doc.Edit();
  ASSERT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.modified);  // back at the state Clear took as the file's
}

TEST(UndoBuffer, StepsComeBackInOrder) {
  CUndoBuffer undo;
  std::vector<COpeBlk*> steps;
  for (int i = 0; i < 100; ++i) {
    steps.push_back(Step());
    ASSERT_TRUE(undo.AppendBlock(steps.back()));
  }
  for (int i = 99; i >= 0; --i) ASSERT_EQ(undo.StepBack(nullptr), steps[i]);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(undo.StepForward(nullptr), steps[i]);
}

// ---- COpeBlk ----------------------------------------------------------------------------------

TEST(OpeBlk, RecordStartsUnset) {
  COpeRecord r;
  EXPECT_EQ(r.m_nKind, COpeRecord::OPE_UNKNOWN);
  EXPECT_EQ(r.m_nCaretPosX_PHY_Before, -1);
  EXPECT_EQ(r.m_nCaretPosY_PHY_Before, -1);
  EXPECT_EQ(r.m_nRangeEndX_PHY, 0);
  EXPECT_EQ(r.m_nRangeEndY_PHY, 0);
  EXPECT_EQ(r.m_nCaretPosX_PHY_After, -1);
  EXPECT_EQ(r.m_nCaretPosY_PHY_After, -1);
  EXPECT_EQ(r.m_nTextLen, 0);
  EXPECT_EQ(r.m_pText, nullptr);
}

TEST(OpeBlk, KeepsRecordsInOrderAndOwnsThem) {
  COpeBlk blk;
  std::vector<COpeRecord*> records;
  for (int i = 0; i < 1000; ++i) {
    records.push_back(Record());
    ASSERT_TRUE(blk.AppendOpe(records.back()));
  }
  EXPECT_EQ(blk.GetNum(), 1000);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(blk.GetRecord(i), records[i]);
  EXPECT_EQ(blk.GetRecord(1000), nullptr);
  EXPECT_EQ(blk.GetRecord(-1), nullptr);
}

TEST(OpeBlk, UnsetCaretIsReportedAndKept) {
  struct Case {
    const char* name;
    int xb, yb, xa, ya;
  };
  for (const Case& c : {Case{"before x", -1, 2, 3, 4}, Case{"before y", 1, -1, 3, 4}, Case{"after x", 1, 2, -1, 4},
                        Case{"after y", 1, 2, 3, -1}}) {
    SCOPED_TRACE(c.name);
    MessageBoxCapture boxes;
    COpeBlk blk;
    auto* r = new COpeRecord;
    r->m_nKind = COpeRecord::OPE_INSERT;
    r->m_nCaretPosX_PHY_Before = c.xb;
    r->m_nCaretPosY_PHY_Before = c.yb;
    r->m_nCaretPosX_PHY_After = c.xa;
    r->m_nCaretPosY_PHY_After = c.ya;
    EXPECT_TRUE(blk.AppendOpe(r));
    EXPECT_EQ(blk.GetRecord(0), r);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].owner, nullptr);
    EXPECT_EQ(boxes.requests[0].caption, "tovara");
    EXPECT_EQ(boxes.requests[0].flags, static_cast<UINT>(MB_ICONERROR | MB_TOPMOST));
    EXPECT_EQ(boxes.requests[0].text, std::string("COpeBlk::AppendOpe() error.\n") + " バグ"_sj +
                                          "\npcOpe->m_nCaretPosX_PHY_Before = " + std::to_string(c.xb) +
                                          "\npcOpe->m_nCaretPosY_PHY_Before = " + std::to_string(c.yb) +
                                          "\npcOpe->m_nCaretPosX_PHY_After = " + std::to_string(c.xa) +
                                          "\npcOpe->m_nCaretPosY_PHY_After = " + std::to_string(c.ya));
  }
  MessageBoxCapture boxes;
  COpeBlk blk;
  EXPECT_TRUE(blk.AppendOpe(Record()));
  EXPECT_TRUE(boxes.requests.empty());
}

// ---- Running out of memory ---------------------------------------------------------------------

void ExpectAllocFailureBox(const MessageBoxCapture& boxes) {
  ASSERT_EQ(boxes.requests.size(), 1u);
  EXPECT_EQ(boxes.requests[0].owner, nullptr);
  EXPECT_EQ(boxes.requests[0].flags, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes.requests[0].text, "COpeBlk::AppendOpe() error");
  EXPECT_EQ(boxes.requests[0].caption, "メモリ確保に失敗しました。\n非常に危険な状態です。"_sj);
}

TEST(OpeBlk, FailedGrowthKeepsTheStepAsItWas) {
  COpeBlk blk;
  COpeRecord* first = Record();
  ASSERT_TRUE(blk.AppendOpe(first));
  COpeRecord* second = Record();
  MessageBoxCapture boxes;
  const auto previous = CMemory::SetReallocForTesting(&FailingRealloc);
  const bool ok = blk.AppendOpe(second);  // refused and freed, not leaked
  CMemory::SetReallocForTesting(previous);
  EXPECT_FALSE(ok);
  ExpectAllocFailureBox(boxes);
  EXPECT_EQ(blk.GetNum(), 1);
  EXPECT_EQ(blk.GetRecord(0), first);
}

TEST(UndoBuffer, FailedGrowthKeepsTheBufferApartFromTheDroppedRedo) {
  Doc doc;
  doc.Edit();
  doc.Edit();
  doc.Edit();
  doc.Save();
  ASSERT_TRUE(doc.Undo());
  COpeBlk* step = Step();
  MessageBoxCapture boxes;
  const auto previous = CMemory::SetReallocForTesting(&FailingRealloc);
  const bool ok = doc.undo.AppendBlock(step);
  CMemory::SetReallocForTesting(previous);
  EXPECT_FALSE(ok);
  ExpectAllocFailureBox(boxes);
  EXPECT_EQ(doc.undo.GetCount(), 2);
  EXPECT_EQ(doc.undo.GetCurrentPointer(), 2);
  EXPECT_EQ(doc.undo.GetSavePoint(), -1);
  EXPECT_FALSE(doc.undo.CanRedo());
  EXPECT_TRUE(doc.Undo());
}

}  // namespace
