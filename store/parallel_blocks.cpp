#include "store/parallel_blocks.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

unsigned BlockWorkersFor(int64_t tasks) {
  if (tasks < 2) return 1;
  const unsigned processors = std::max(std::thread::hardware_concurrency(), 1u);
  return static_cast<unsigned>(
      std::min<int64_t>({tasks, int64_t{processors}, int64_t{kMostBlockWorkers}}));
}

BlockWorkers::BlockWorkers(unsigned count) {
  if (count < 2) return;  // one worker: the caller
  threads_.reserve(count);
  try {
    for (unsigned w = 0; w < count; ++w) threads_.emplace_back([this, w] { Loop(w); });
  } catch (const std::system_error&) {
    // Fewer threads (or none: the caller works) when no more are to be had.
  }
}

BlockWorkers::~BlockWorkers() {
  Wait();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    end_ = true;
  }
  started_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BlockWorkers::Start(int64_t tasks, std::function<void(int64_t, unsigned)> work) {
  {
    // A thread that woke only after the last window was done may still be looking at it.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    work_ = std::move(work);
    tasks_ = tasks;
    next_.store(0, std::memory_order_relaxed);
    ++window_;
  }
  started_.notify_all();
}

void BlockWorkers::Wait() {
  if (threads_.empty()) {
    for (int64_t task; (task = next_.fetch_add(1, std::memory_order_relaxed)) < tasks_;) {
      work_(task, 0);
    }
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] {
    return running_ == 0 && next_.load(std::memory_order_relaxed) >= tasks_;
  });
}

void BlockWorkers::Loop(unsigned worker) {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      started_.wait(lock, [&] { return end_ || window_ != seen; });
      if (end_) return;
      seen = window_;
      ++running_;
    }
    for (int64_t task; (task = next_.fetch_add(1, std::memory_order_relaxed)) < tasks_;) {
      work_(task, worker);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --running_;
    }
    done_.notify_all();
  }
}

namespace {

// The whole of `bytes` moved at `offset` by `transfer` (pread or pwrite): a short transfer
// goes on, an interrupted one is retried.
template <typename Byte, typename Transfer>
bool TransferAllAt(Transfer transfer, int fd, Byte* at, size_t bytes, int64_t offset) {
  while (bytes > 0) {
    if (offset < 0) return false;
    const ssize_t moved = transfer(fd, at, bytes, offset);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    at += moved;
    bytes -= static_cast<size_t>(moved);
    offset += moved;
  }
  return true;
}

}  // namespace

bool ReadBytesAt(int fd, void* out, size_t bytes, int64_t offset) {
  return TransferAllAt(pread, fd, static_cast<char*>(out), bytes, offset);
}

bool WriteBytesAt(int fd, const void* data, size_t bytes, int64_t offset) {
  return TransferAllAt(pwrite, fd, static_cast<const char*>(data), bytes, offset);
}
