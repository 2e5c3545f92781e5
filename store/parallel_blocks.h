// Passes over a large central file spread over a few threads. Moving or measuring the
// records of one block does not depend on another block, so several blocks are read,
// worked and written at once; the system's copies between the file's pages and the
// blocks, which are most of such a pass, then run side by side.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads one parallel pass uses at most.
inline constexpr unsigned kMostBlockWorkers = 4;

// The threads a pass of `tasks` tasks uses: 1 for fewer than two tasks or one processor.
unsigned BlockWorkersFor(int64_t tasks);

// Threads for one pass over a file, started once and given one window of tasks after
// another: work(task, worker) for every task in [0, tasks), `worker` (below the count they
// were made for) naming the thread, so that each can keep buffers of its own. The tasks run
// in no set order: whatever depends on their order is done by the caller afterwards.
// For one worker, or without threads (none to be had), the caller runs the tasks itself, in
// Wait.
class BlockWorkers {
 public:
  explicit BlockWorkers(unsigned count);
  // Waits for the window still running, then ends the threads.
  ~BlockWorkers();
  BlockWorkers(const BlockWorkers&) = delete;
  BlockWorkers& operator=(const BlockWorkers&) = delete;

  // Starts a window of `tasks` tasks and returns at once; the window before must be done
  // (Wait).
  void Start(int64_t tasks, std::function<void(int64_t, unsigned)> work);
  // Returns once every task of the window started last is done.
  void Wait();
  void Run(int64_t tasks, std::function<void(int64_t, unsigned)> work) {
    Start(tasks, std::move(work));
    Wait();
  }

 private:
  void Loop(unsigned worker);

  std::mutex mutex_;
  std::condition_variable started_;  // a window was started, or the threads are to end
  std::condition_variable done_;     // a thread left a window
  std::function<void(int64_t, unsigned)> work_;
  int64_t tasks_ = 0;
  std::atomic<int64_t> next_{0};  // the next task to take
  uint64_t window_ = 0;           // windows started
  unsigned running_ = 0;          // threads in the window
  bool end_ = false;
  std::vector<std::thread> threads_;  // last: they end before the rest goes
};

// The `bytes` bytes at file offset `offset` of `fd`, read or written whole (a short
// transfer goes on, an interrupted one is retried); false when they could not be.
bool ReadBytesAt(int fd, void* out, size_t bytes, int64_t offset);
bool WriteBytesAt(int fd, const void* data, size_t bytes, int64_t offset);
