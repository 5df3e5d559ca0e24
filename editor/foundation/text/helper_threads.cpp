#include "editor/foundation/text/helper_threads.h"

#include <chrono>
#include <exception>

namespace {

// How long a prepared helper waits awake: longer than the caller's work before a run (the edits of
// a chunk take a millisecond or two), short enough that a run that never comes costs little.
constexpr auto kAwake = std::chrono::milliseconds(5);

}  // namespace

CHelperThreads::CHelperThreads(size_t nThreads) {
  m_threads.reserve(nThreads);
  for (size_t k = 0; k < nThreads; ++k) {
    try {
      m_threads.emplace_back([this, k] { Work(k); });
    } catch (const std::exception&) {
      break;  // the caller runs the jobs of the threads it could not have
    }
  }
}

CHelperThreads::~CHelperThreads() {
  {
    std::lock_guard lock(m_mutex);
    m_stop.store(true, std::memory_order_relaxed);
  }
  m_start.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

void CHelperThreads::Prepare() {
  {
    std::lock_guard lock(m_mutex);
    ++m_prepared;
  }
  m_start.notify_all();
}

void CHelperThreads::Rest() { m_rests.fetch_add(1, std::memory_order_relaxed); }

void CHelperThreads::RunErased(size_t nJobs, JobFunc func, void* job) {
  {
    std::lock_guard lock(m_mutex);
    m_func = func;
    m_job = job;
    m_jobs = nJobs;
    m_pending = m_threads.size();
    m_run.fetch_add(1, std::memory_order_release);
  }
  m_start.notify_all();
}

void CHelperThreads::Wait() {
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return m_pending == 0; });
}

void CHelperThreads::AwaitRun(std::unique_lock<std::mutex>& lock, uint64_t seen) {
  const uint64_t rests = m_rests.load(std::memory_order_relaxed);
  lock.unlock();
  const auto until = std::chrono::steady_clock::now() + kAwake;
  while (m_run.load(std::memory_order_acquire) == seen && !m_stop.load(std::memory_order_relaxed) &&
         m_rests.load(std::memory_order_relaxed) == rests && std::chrono::steady_clock::now() < until) {
    std::this_thread::yield();
  }
  lock.lock();
}

void CHelperThreads::Work(size_t index) {
  uint64_t seen = 0;
  uint64_t prepared = 0;
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_start.wait(lock, [&] {
      return m_stop.load(std::memory_order_relaxed) || m_run.load(std::memory_order_relaxed) != seen ||
             m_prepared != prepared;
    });
    if (m_stop.load(std::memory_order_relaxed)) return;
    if (m_run.load(std::memory_order_relaxed) == seen) {
      prepared = m_prepared;
      AwaitRun(lock, seen);
      continue;
    }
    seen = m_run.load(std::memory_order_relaxed);
    const JobFunc func = m_func;
    void* const job = m_job;
    const bool mine = index < m_jobs;
    lock.unlock();
    if (mine) func(job, index);
    lock.lock();
    if (--m_pending == 0) m_done.notify_one();
    // Runs come in series (a chunk of a change after another): the next one finds the helper awake.
    prepared = m_prepared;
    AwaitRun(lock, seen);
  }
}
