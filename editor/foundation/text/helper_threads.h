// Threads kept for work that one thread splits with helpers again and again: the undo of a large
// change cuts its lines chunk after chunk, and starting threads for every chunk cost about as
// much as a chunk's share of the cutting. The helpers sleep between runs and end with the object.
//
// Run hands job(0) ... job(count-1) to the helpers, does own() on the calling thread, and returns
// once every job has returned; the caller's data may be read and written by the jobs until then.
// Jobs must not throw; own() may (Run then waits for the jobs before it passes the exception on).
// The jobs go to whichever thread takes them first: those that no helper has taken when own()
// returns are the caller's, so fewer threads than asked (none, when the system has none to give),
// or helpers that a busy machine keeps from a processor, only leave it more to do.
//
// A sleeping thread takes far longer to wake than a share of a chunk takes to cut: Prepare wakes
// the helpers ahead of a run the caller knows is coming, and after a run of a series (one that was
// prepared, or that followed closely on the last) they wait for the next one, both times awake,
// giving the processor to anything else that wants it, for at most a few milliseconds. After a
// lone run they sleep at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "editor/foundation/text/cache_line.h"

class CHelperThreads {
 public:
  explicit CHelperThreads(size_t nThreads);
  ~CHelperThreads();
  CHelperThreads(const CHelperThreads&) = delete;
  CHelperThreads& operator=(const CHelperThreads&) = delete;

  // The helpers that run; jobs beyond them run on the caller.
  size_t Count() const { return m_threads.size(); }
  // How many helpers are worth having beside the calling thread, at most nMost: one fewer than the
  // processors the editor may use (more would only take turns with it).
  static size_t Beside(size_t nMost);

  void Prepare();
  // No run comes soon: helpers waiting awake go to sleep now.
  void Rest();

  template <class Job, class Own>
  void Run(size_t nJobs, Job&& job, Own&& own) {
    // Erased to a plain pointer (Call casts it back, const where the job is).
    const JobFunc func = &Call<std::remove_reference_t<Job>>;
    void* const erased = const_cast<void*>(static_cast<const void*>(&job));
    const uint32_t run = RunErased(nJobs, func, erased);
    try {
      own();
    } catch (...) {
      // The jobs use what the caller holds: they end before it goes.
      RunClaimedJobs(run, nJobs, func, erased);
      Wait(nJobs);
      throw;
    }
    // Jobs no helper has taken yet are this thread's: on a busy machine a woken helper may wait
    // long for a processor, and nothing then waits for it.
    RunClaimedJobs(run, nJobs, func, erased);
    Wait(nJobs);
  }

 private:
  using JobFunc = void (*)(void*, size_t);
  template <class Job>
  static void Call(void* job, size_t index) {
    (*static_cast<Job*>(job))(index);
  }
  // Starts run number (the result) of nJobs jobs.
  uint32_t RunErased(size_t nJobs, JobFunc func, void* job);
  // Takes the jobs of the run that are still to be taken, one at a time, and does them.
  void RunClaimedJobs(uint32_t run, size_t nJobs, JobFunc func, void* job);
  // Until every job of the run is done, by whichever thread took it.
  void Wait(size_t nJobs);
  void Work();
  // Waits awake, for a few milliseconds at most, for a run after the one numbered seen; false when
  // none came, Rest was called after the count rests, or the helpers stop.
  bool AwaitRun(uint64_t seen, uint64_t rests) const;

  // A helper awake between runs takes the next one without the lock: were it to queue on the lock
  // with the others, each would wait in turn for the system to wake it, longer than its jobs take.
  // What the helpers spin on lies apart from what their jobs' takes write.
  alignas(kCacheLine) std::atomic<uint64_t> m_run{0};  // counts runs, so that a helper takes each once
  std::atomic<uint64_t> m_rests{0};                    // counts calls of Rest
  std::atomic<bool> m_stop{false};
  // The current run, written after its claim and before m_run counts it.
  std::atomic<JobFunc> m_func{nullptr};
  std::atomic<void*> m_job{nullptr};
  std::atomic<size_t> m_jobs{0};
  // The current run's number (high half) and its next job to take (low half): a helper that comes
  // late to a run cannot take a job of the next one.
  alignas(kCacheLine) std::atomic<uint64_t> m_claim{0};
  std::atomic<size_t> m_finished{0};  // jobs of the current run done

  // Helpers sleep on the lock while no run is near.
  alignas(kCacheLine) std::mutex m_mutex;
  std::condition_variable m_start;
  std::condition_variable m_done;
  uint64_t m_prepared = 0;  // counts calls of Prepare
  std::vector<std::thread> m_threads;
};
