// The workers of a pass: every task of every window runs once, on a worker of the pass,
// before Wait returns; a window started and not waited for is done before they end.
#include "store/parallel_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(BlockWorkersTest, EveryTaskOfEveryWindowRunsOnceBeforeWaitReturns) {
  for (const unsigned count : {0u, 1u, 2u, 4u}) {
    BlockWorkers workers(count);
    for (const int64_t tasks : {int64_t{0}, int64_t{1}, int64_t{3}, int64_t{1000}}) {
      for (int window = 0; window < 20; ++window) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(tasks));
        std::atomic<bool> worker_in_range{true};
        workers.Start(tasks, [&](int64_t task, unsigned worker) {
          if (worker >= std::max(count, 1u)) worker_in_range = false;
          runs[static_cast<size_t>(task)].fetch_add(1);
        });
        workers.Wait();
        for (const std::atomic<int>& r : runs) ASSERT_EQ(r.load(), 1) << count << " " << tasks;
        EXPECT_TRUE(worker_in_range) << count;
      }
    }
  }
}

TEST(BlockWorkersTest, AWindowStartedIsDoneBeforeTheWorkersEnd) {
  std::atomic<int> done{0};
  {
    BlockWorkers workers(3);
    workers.Start(64, [&](int64_t, unsigned) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      done.fetch_add(1);
    });
  }
  EXPECT_EQ(done.load(), 64);
}

}  // namespace
