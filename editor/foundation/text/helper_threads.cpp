#include "editor/foundation/text/helper_threads.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "platform/core/sync.h"

namespace {

// How long a prepared helper waits awake: longer than the caller's work before a run (the edits of
// a chunk take a millisecond or two), short enough that a run that never comes costs little.
constexpr auto kAwake = std::chrono::milliseconds(5);

}  // namespace

size_t CHelperThreads::Beside(size_t nMost) { return std::min<size_t>(platform::UsableProcessorCount() - 1, nMost); }

CHelperThreads::CHelperThreads(size_t nThreads) {
  m_threads.reserve(nThreads);
  for (size_t k = 0; k < nThreads; ++k) {
    try {
      m_threads.emplace_back([this] { Work(); });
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

uint32_t CHelperThreads::RunErased(size_t nJobs, JobFunc func, void* job) {
  uint32_t run;
  {
    std::lock_guard lock(m_mutex);
    run = static_cast<uint32_t>(m_run.load(std::memory_order_relaxed) + 1);
    // The claim first: a helper late to the run before, which may read any of this run's fields
    // below, then finds the claim of this run and takes nothing with them (the fields are written
    // releasing it, and read acquiring).
    m_claim.store(uint64_t{run} << 32, std::memory_order_relaxed);
    m_finished.store(0, std::memory_order_relaxed);
    m_func.store(func, std::memory_order_release);
    m_job.store(job, std::memory_order_release);
    m_jobs.store(nJobs, std::memory_order_release);
    m_run.fetch_add(1, std::memory_order_release);
  }
  m_start.notify_all();
  return run;
}

void CHelperThreads::RunClaimedJobs(uint32_t run, size_t nJobs, JobFunc func, void* job) {
  uint64_t claim = m_claim.load(std::memory_order_acquire);
  for (;;) {
    if (static_cast<uint32_t>(claim >> 32) != run || (claim & 0xFFFFFFFFu) >= nJobs) return;
    if (!m_claim.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel, std::memory_order_acquire))
      continue;
    func(job, static_cast<size_t>(claim & 0xFFFFFFFFu));
    if (m_finished.fetch_add(1, std::memory_order_acq_rel) + 1 == nJobs) {
      // Through the lock, so that a caller about to sleep in Wait sees the count or the call.
      { std::lock_guard lock(m_mutex); }
      m_done.notify_one();
    }
    claim = m_claim.load(std::memory_order_acquire);
  }
}

void CHelperThreads::Wait(size_t nJobs) {
  // Only jobs a helper is in the middle of are left: they end within a share's time.
  const auto until = std::chrono::steady_clock::now() + kAwake;
  while (m_finished.load(std::memory_order_acquire) != nJobs && std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [&] { return m_finished.load(std::memory_order_acquire) == nJobs; });
}

bool CHelperThreads::AwaitRun(uint64_t seen, uint64_t rests) const {
  const auto until = std::chrono::steady_clock::now() + kAwake;
  for (;;) {
    if (m_run.load(std::memory_order_acquire) != seen) return true;
    if (m_stop.load(std::memory_order_relaxed) || m_rests.load(std::memory_order_relaxed) != rests ||
        std::chrono::steady_clock::now() >= until) {
      return false;
    }
    std::this_thread::yield();
  }
}

void CHelperThreads::Work() {
  uint64_t seen = 0;
  uint64_t prepared = 0;
  // When this thread last ended a run; long ago at first.
  auto lastRunEnd = std::chrono::steady_clock::time_point{};
  for (;;) {
    bool series;
    {
      std::unique_lock lock(m_mutex);
      m_start.wait(lock, [&] {
        return m_stop.load(std::memory_order_relaxed) || m_run.load(std::memory_order_relaxed) != seen ||
               m_prepared != prepared;
      });
      if (m_stop.load(std::memory_order_relaxed)) return;
      // Runs come in series (a chunk of a change after another): the caller says one is coming, or
      // this run follows closely on the last. A lone run (a file's lines cut once) is followed by
      // nothing: waiting awake after it would only take the processor from others, every helper
      // for the whole wait.
      series = m_prepared != prepared || std::chrono::steady_clock::now() - lastRunEnd < kAwake;
      prepared = m_prepared;
    }
    uint64_t rests = m_rests.load(std::memory_order_relaxed);
    for (;;) {
      const uint64_t run = m_run.load(std::memory_order_acquire);
      if (run != seen) {
        seen = run;
        rests = m_rests.load(std::memory_order_relaxed);
        // Should a newer run have begun meanwhile, the claim, which holds the run's number, refuses
        // whatever of it was read here.
        RunClaimedJobs(static_cast<uint32_t>(seen), m_jobs.load(std::memory_order_acquire),
                       m_func.load(std::memory_order_acquire), m_job.load(std::memory_order_acquire));
        lastRunEnd = std::chrono::steady_clock::now();
        if (!series) break;
      } else if (!AwaitRun(seen, rests)) {
        break;
      }
    }
  }
}
