#include "editor/foundation/text/undo_step_release.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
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

std::thread StartThread(std::function<void()> body) { return std::thread(std::move(body)); }

class StepReleaser {
 public:
  // Waits for the queue to empty, then ends the helper.
  ~StepReleaser() {
    Stop();
    for (COpeBlk* step : m_queue) delete step;
    m_texts.clear();
  }

  // The helper takes the steps; false, with nothing taken, when it neither runs nor can be started
  // (or its queue cannot grow): the caller deletes them. Ownership passes only with the helper
  // there, or a step would be both the queue's and its buffer's.
  bool Release(std::span<COpeBlk* const> steps) {
    {
      std::lock_guard lock(m_mutex);
      if (!Started()) return false;
      try {
        m_queue.insert(m_queue.end(), steps.begin(), steps.end());
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    m_wake.notify_all();
    return true;
  }

  // The same for texts: they stay with the caller's vector unless the helper took them all.
  bool Release(std::vector<std::unique_ptr<CMemory>>& texts) {
    {
      std::lock_guard lock(m_mutex);
      if (!Started()) return false;
      try {
        m_texts.reserve(m_texts.size() + texts.size());
      } catch (const std::bad_alloc&) {
        return false;
      }
      m_texts.insert(m_texts.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    }
    texts.clear();
    m_wake.notify_all();
    return true;
  }

  void Wait() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && m_texts.empty() && !m_bBusy; });
  }

  UndoReleaserStarter SetStarter(UndoReleaserStarter starter) {
    Stop();
    std::lock_guard lock(m_mutex);
    m_bStop = false;
    return std::exchange(m_starter, starter ? starter : &StartThread);
  }

  void SetHold(std::function<void(std::span<COpeBlk* const>)> hold) {
    std::lock_guard lock(m_mutex);
    m_hold = std::move(hold);
  }

 private:
  // Under the lock: whether the helper runs, started now if it did not.
  bool Started() {
    if (m_thread.joinable()) return true;
    try {
      m_thread = m_starter([this] { Run(); });
    } catch (const std::exception&) {
      return false;  // no thread to be had: the caller frees, as every other helper's caller does
    }
    return m_thread.joinable();
  }

  // Ends the helper once what it was handed is deleted.
  void Stop() {
    {
      std::lock_guard lock(m_mutex);
      m_bStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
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
      const auto hold = m_hold;
      m_bBusy = true;
      lock.unlock();
      if (hold && !steps.empty()) hold(steps);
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
  UndoReleaserStarter m_starter = &StartThread;
  std::function<void(std::span<COpeBlk* const>)> m_hold;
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
  if (records >= kRecordsForTheHelper && TheReleaser().Release(steps)) return;
  for (COpeBlk* step : steps) delete step;
}

void ReleaseUndoTexts(std::vector<std::unique_ptr<CMemory>> texts) {
  // A few, or all of them when the helper cannot take them, go as the vector does.
  if (texts.size() >= static_cast<size_t>(kRecordsForTheHelper)) TheReleaser().Release(texts);
}

void WaitForReleasedUndoSteps() { TheReleaser().Wait(); }

UndoReleaserStarter SetUndoReleaserStarterForTesting(UndoReleaserStarter starter) {
  return TheReleaser().SetStarter(starter);
}

void SetUndoReleaserHoldForTesting(std::function<void(std::span<COpeBlk* const>)> hold) {
  TheReleaser().SetHold(std::move(hold));
}
