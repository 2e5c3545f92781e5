// Passes over a large central file spread over a few threads. Moving or measuring the
// records of one block does not depend on another block, so several blocks are read,
// worked and written at once; the system's copies between the file's pages and the
// blocks, which are most of such a pass, then run side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Threads one parallel pass uses at most (the calling thread among them).
inline constexpr unsigned kMostBlockWorkers = 4;

// The threads a pass of `tasks` tasks uses: 1 for fewer than two tasks or one processor.
unsigned BlockWorkersFor(int64_t tasks);

// Runs work(task, worker) for every task in [0, tasks), spread over BlockWorkersFor(tasks)
// threads, `worker` (below that count) naming the thread, so that each can keep buffers
// of its own. Returns once every task is done. The tasks run in no set order: whatever
// depends on their order is done by the caller afterwards.
void ForEachBlockInParallel(int64_t tasks, const std::function<void(int64_t, unsigned)>& work);

// The `bytes` bytes at file offset `offset` of `fd`, read or written whole (a short
// transfer goes on, an interrupted one is retried); false when they could not be.
bool ReadBytesAt(int fd, void* out, size_t bytes, int64_t offset);
bool WriteBytesAt(int fd, const void* data, size_t bytes, int64_t offset);
