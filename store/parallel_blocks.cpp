#include "store/parallel_blocks.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

unsigned BlockWorkersFor(int64_t tasks) {
  if (tasks < 2) return 1;
  const unsigned processors = std::max(std::thread::hardware_concurrency(), 1u);
  return static_cast<unsigned>(
      std::min<int64_t>({tasks, int64_t{processors}, int64_t{kMostBlockWorkers}}));
}

void ForEachBlockInParallel(int64_t tasks, const std::function<void(int64_t, unsigned)>& work) {
  const unsigned workers = BlockWorkersFor(tasks);
  std::atomic<int64_t> next{0};
  auto run = [&](unsigned worker) {
    for (int64_t task; (task = next.fetch_add(1, std::memory_order_relaxed)) < tasks;) {
      work(task, worker);
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(workers - 1);
  for (unsigned w = 1; w < workers; ++w) helpers.emplace_back(run, w);
  run(0);
  for (std::thread& t : helpers) t.join();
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
