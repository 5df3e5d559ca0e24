#include "editor/foundation/text/undo_step_release.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "editor/foundation/text/memory.h"
#include "editor/foundation/text/ope_blk.h"
#include "platform/core/sync.h"

namespace {

// Steps with fewer records than this together are deleted at once: typing drops a step or two of
// a record each, which costs less than waking the helper.
constexpr int64_t kRecordsForTheHelper = 2048;
// The helper deletes this many records, then pauses: records and texts go back to allocators that
// the editing thread takes too, and a helper that freed hundreds of thousands of them in one go
// would keep their locks from the very keystroke that handed it the step.
constexpr int kRecordsAtOnce = 256;
constexpr auto kPause = std::chrono::microseconds(50);

class StepReleaser {
 public:
  // Waits for the queue to empty, then ends the helper.
  ~StepReleaser() {
    {
      std::unique_lock lock(m_mutex);
      m_bStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    for (COpeBlk* step : m_queue) delete step;
    m_texts.clear();
  }

  void Release(std::span<COpeBlk* const> steps) {
    {
      std::lock_guard lock(m_mutex);
      m_queue.insert(m_queue.end(), steps.begin(), steps.end());
      Start();
    }
    m_wake.notify_all();
  }

  void Release(std::vector<std::unique_ptr<CMemory>> texts) {
    {
      std::lock_guard lock(m_mutex);
      m_texts.insert(m_texts.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
      Start();
    }
    m_wake.notify_all();
  }

  void Wait() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && m_texts.empty() && !m_bBusy; });
  }

 private:
  // Under the lock.
  void Start() {
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  }

  void Run() {
    // The keystroke that handed over a step must not wait for the processor while its records go.
    platform::LowerCurrentThreadPriority();
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_bStop || !m_queue.empty() || !m_texts.empty(); });
      if (m_queue.empty() && m_texts.empty()) return;
      std::vector<COpeBlk*> steps;
      steps.swap(m_queue);
      std::vector<std::unique_ptr<CMemory>> texts;
      texts.swap(m_texts);
      m_bBusy = true;
      lock.unlock();
      for (COpeBlk* step : steps) {
        while (step && step->FreeLast(kRecordsAtOnce) > 0) std::this_thread::sleep_for(kPause);
        delete step;
      }
      while (!texts.empty()) {
        const size_t keep = texts.size() - std::min<size_t>(texts.size(), kRecordsAtOnce);
        texts.resize(keep);
        if (keep > 0) std::this_thread::sleep_for(kPause);
      }
      lock.lock();
      m_bBusy = false;
      m_idle.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::vector<COpeBlk*> m_queue;
  std::vector<std::unique_ptr<CMemory>> m_texts;
  bool m_bBusy = false;
  bool m_bStop = false;
  std::thread m_thread;
};

StepReleaser& TheReleaser() {
  static StepReleaser releaser;
  return releaser;
}

}  // namespace

void ReleaseUndoSteps(std::span<COpeBlk* const> steps) {
  int64_t records = 0;
  for (const COpeBlk* step : steps) records += step ? step->GetNum() : 0;
  if (records < kRecordsForTheHelper) {
    for (COpeBlk* step : steps) delete step;
    return;
  }
  TheReleaser().Release(steps);
}

void ReleaseUndoTexts(std::vector<std::unique_ptr<CMemory>> texts) {
  if (texts.size() < static_cast<size_t>(kRecordsForTheHelper)) return;  // they go as the vector does
  TheReleaser().Release(std::move(texts));
}

void WaitForReleasedUndoSteps() { TheReleaser().Wait(); }
