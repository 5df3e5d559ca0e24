// Threads kept for work that one thread splits with helpers again and again: the undo of a large
// change cuts its lines chunk after chunk, and starting threads for every chunk cost about as
// much as a chunk's share of the cutting. The helpers sleep between runs and end with the object.
//
// Run hands job(0) ... job(count-1) to the helpers, does own() on the calling thread, and returns
// once every job has returned; the caller's data may be read and written by the jobs until then.
// Jobs must not throw. Fewer threads than asked (none, when the system has none to give) leave
// their jobs to the caller, which runs them after own().
//
// A sleeping thread takes far longer to wake than a share of a chunk takes to cut: Prepare wakes
// the helpers ahead of a run the caller knows is coming, and after a run they wait for the next
// one, both times awake, giving the processor to anything else that wants it, for at most a few
// milliseconds.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

class CHelperThreads {
 public:
  explicit CHelperThreads(size_t nThreads);
  ~CHelperThreads();
  CHelperThreads(const CHelperThreads&) = delete;
  CHelperThreads& operator=(const CHelperThreads&) = delete;

  // The helpers that run; jobs beyond them run on the caller.
  size_t Count() const { return m_threads.size(); }

  void Prepare();
  // No run comes soon: helpers waiting awake go to sleep now.
  void Rest();

  template <class Job, class Own>
  void Run(size_t nJobs, Job&& job, Own&& own) {
    // Erased to a plain pointer (Call casts it back, const where the job is).
    RunErased(nJobs, &Call<std::remove_reference_t<Job>>, const_cast<void*>(static_cast<const void*>(&job)));
    own();
    Wait();
    for (size_t k = m_threads.size(); k < nJobs; ++k) job(k);
  }

 private:
  using JobFunc = void (*)(void*, size_t);
  template <class Job>
  static void Call(void* job, size_t index) {
    (*static_cast<Job*>(job))(index);
  }
  void RunErased(size_t nJobs, JobFunc func, void* job);
  void Wait();
  void Work(size_t index);
  // Waits awake, for a few milliseconds at most, for a run after the one numbered seen.
  void AwaitRun(std::unique_lock<std::mutex>& lock, uint64_t seen);

  std::mutex m_mutex;
  std::condition_variable m_start;
  std::condition_variable m_done;
  JobFunc m_func = nullptr;
  void* m_job = nullptr;
  size_t m_jobs = 0;                 // the current run's jobs
  size_t m_pending = 0;              // helpers of the current run still at work
  std::atomic<uint64_t> m_run{0};    // counts runs, so that a helper takes each once
  std::atomic<uint64_t> m_rests{0};  // counts calls of Rest
  uint64_t m_prepared = 0;           // counts calls of Prepare
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_threads;
};
