#include "editor/foundation/text/helper_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct RunCase {
  const char* name;
  size_t threads;
  size_t jobs;
};

class HelperThreadsRun : public testing::TestWithParam<RunCase> {};

// Every job runs exactly once per run, beside the caller's own work, and all of it is done when Run
// returns: jobs beyond the helpers fall to the caller. Runs follow one another on the same threads,
// some ahead of a Prepare, some after a Rest.
TEST_P(HelperThreadsRun, EachJobRunsOnceAndIsDoneWhenRunReturns) {
  const RunCase& c = GetParam();
  CHelperThreads helpers(c.threads);
  EXPECT_LE(helpers.Count(), c.threads);
  for (int run = 0; run < 200; ++run) {
    if (run % 3 == 0) helpers.Prepare();
    if (run % 5 == 0) helpers.Rest();
    std::vector<int> done(c.jobs, 0);  // written by one job each, read after Run
    std::atomic<int> calls{0};
    bool own = false;
    helpers.Run(
        c.jobs,
        [&](size_t k) {
          ++done[k];
          calls.fetch_add(1, std::memory_order_relaxed);
        },
        [&] { own = true; });
    EXPECT_TRUE(own);
    EXPECT_EQ(calls.load(), static_cast<int>(c.jobs)) << "run " << run;
    for (size_t k = 0; k < c.jobs; ++k) ASSERT_EQ(done[k], 1) << "job " << k << ", run " << run;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HelperThreadsRun,
                         testing::Values(RunCase{"NoThreads", 0, 3}, RunCase{"AsManyJobsAsThreads", 4, 4},
                                         RunCase{"FewerJobsThanThreads", 4, 2}, RunCase{"MoreJobsThanThreads", 2, 5},
                                         RunCase{"NoJobs", 3, 0}),
                         [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// Helpers awake between runs take each run as it comes: one that comes late to a run, as the next
// begins, takes no job of either run that is not its own, however the runs' sizes differ.
TEST(HelperThreads, RunsOfChangingSizesEachRunOnlyTheirOwnJobs) {
  CHelperThreads helpers(4);
  helpers.Prepare();
  for (int run = 0; run < 2000; ++run) {
    const size_t jobs = run % 2 == 0 ? 1 : 37 + run % 5;
    std::vector<int> done(jobs, 0);
    helpers.Run(
        jobs, [&](size_t k) { ++done.at(k); }, [] {});
    for (size_t k = 0; k < jobs; ++k) ASSERT_EQ(done[k], 1) << "job " << k << ", run " << run;
  }
}

// The helpers run beside the caller: a job that waits for the caller's own work to start ends only
// because that work runs at the same time.
TEST(HelperThreads, JobsRunBesideTheCallersOwnWork) {
  CHelperThreads helpers(1);
  ASSERT_EQ(helpers.Count(), 1u);
  std::atomic<bool> ownStarted{false};
  std::atomic<bool> jobSawIt{false};
  helpers.Run(
      1,
      [&](size_t) {
        while (!ownStarted.load()) std::this_thread::yield();
        jobSawIt = true;
      },
      [&] {
        ownStarted = true;
      });
  EXPECT_TRUE(jobSawIt.load());
}

// A job no helper has taken when the caller's own work is done is the caller's: with one helper
// and two jobs that each wait for the other to start, the run ends only because the caller takes
// the job the helper did not, whichever that is. The caller never waits for a helper that has not
// come to a job.
TEST(HelperThreads, JobsNoHelperTookAreTheCallers) {
  CHelperThreads helpers(1);
  ASSERT_EQ(helpers.Count(), 1u);
  for (int run = 0; run < 50; ++run) {
    std::atomic<int> started{0};
    helpers.Run(
        2,
        [&](size_t) {
          started.fetch_add(1);
          while (started.load() < 2) std::this_thread::yield();
        },
        [] {});
    EXPECT_EQ(started.load(), 2);
  }
}

// The caller's own work may throw: every job is still done, with what it uses, before Run passes
// the exception on.
TEST(HelperThreads, AnExceptionOfTheCallersOwnWorkWaitsForTheJobs) {
  CHelperThreads helpers(2);
  for (int run = 0; run < 20; ++run) {
    auto done = std::make_unique<std::atomic<int>>(0);
    EXPECT_THROW(helpers.Run(
                     6,
                     [&](size_t) {
                       std::this_thread::sleep_for(std::chrono::microseconds(200));
                       done->fetch_add(1);
                     },
                     [] { throw std::runtime_error("own work failed"); }),
                 std::runtime_error);
    EXPECT_EQ(done->load(), 6);
  }
}

// Threads that were only woken ahead of a run that never came end with the object.
TEST(HelperThreads, PreparedHelpersEndWithTheObject) {
  for (int k = 0; k < 20; ++k) {
    CHelperThreads helpers(3);
    helpers.Prepare();
  }
  SUCCEED();
}

}  // namespace
