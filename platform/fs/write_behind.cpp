// Writing behind: blocks written by a thread of their own while the caller goes on.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/fs/descriptor_io.h"
#include "platform/fs/fs.h"

namespace plat::fs {

struct BackgroundWriter::Shared {
  // Blocks queued at most: the caller waits beyond this.
  static constexpr size_t kMaxQueued = 4;

  struct Block {
    std::string bytes;
    int64_t offset;  // -1: at the descriptor's position
  };

  explicit Shared(int descriptor) : fd(descriptor), thread([this] { Run(); }) {}

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      work.wait(lock, [this] { return stop || !queue.empty(); });
      if (stop) return;  // what is still queued is dropped
      Block block = std::move(queue.front());
      queue.pop_front();
      writing = true;
      const bool skip = error != 0;  // after a failure nothing more reaches the file
      lock.unlock();
      const int err =
          skip ? 0 : WriteAll(fd, block.bytes.data(), block.bytes.size(), block.offset);
      lock.lock();
      if (err != 0 && error == 0) error = err;
      writing = false;
      block.bytes.clear();
      if (spare.size() < kMaxQueued) spare.push_back(std::move(block.bytes));
      room.notify_all();
    }
  }

  const int fd;
  std::mutex mutex;
  std::condition_variable work;  // a block was queued, or the writer is to stop
  std::condition_variable room;  // a block was written
  std::deque<Block> queue;
  std::vector<std::string> spare;  // written blocks, handed back for their room
  bool writing = false;
  bool stop = false;
  int error = 0;
  std::thread thread;  // last: starts once the rest is ready
};

BackgroundWriter::BackgroundWriter(int fd) : shared_(std::make_unique<Shared>(fd)) {}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->work.notify_one();
  shared_->thread.join();
}

int BackgroundWriter::Queue(std::string* block, int64_t offset) {
  Shared& s = *shared_;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.room.wait(lock, [&s] { return s.queue.size() < Shared::kMaxQueued; });
  if (s.error != 0) return s.error;
  s.queue.push_back({std::move(*block), offset});
  block->clear();
  if (!s.spare.empty()) {
    block->swap(s.spare.back());
    s.spare.pop_back();
  }
  s.work.notify_one();
  return 0;
}

int BackgroundWriter::Drain() {
  Shared& s = *shared_;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.room.wait(lock, [&s] { return s.queue.empty() && !s.writing; });
  return s.error;
}

namespace {

// The stream of OpenWriteBehind: stdio gathers the writes in its buffer and hands each
// full buffer here, where it is copied into a block and queued at its offset.
struct BehindCookie {
  explicit BehindCookie(int descriptor) : fd(descriptor), writer(descriptor) {}
  ~BehindCookie() { close(fd); }

  int fd;
  BackgroundWriter writer;
  int64_t position = 0;
  int64_t size = 0;  // of the file with every write handed over (it starts empty)
  std::string block;
};

ssize_t CookieWrite(void* c, const char* buf, size_t size) {
  auto* cookie = static_cast<BehindCookie*>(c);
  cookie->block.assign(buf, size);
  const int err = cookie->writer.Queue(&cookie->block, cookie->position);
  if (err != 0) {
    errno = err;
    return -1;
  }
  cookie->position += static_cast<int64_t>(size);
  cookie->size = std::max(cookie->size, cookie->position);
  return static_cast<ssize_t>(size);
}

ssize_t CookieRead(void* c, char* buf, size_t size) {
  auto* cookie = static_cast<BehindCookie*>(c);
  if (const int err = cookie->writer.Drain(); err != 0) {
    errno = err;
    return -1;
  }
  ssize_t n;
  do {
    n = pread(cookie->fd, buf, size, cookie->position);
  } while (n < 0 && errno == EINTR);
  if (n > 0) cookie->position += n;
  return n;
}

int CookieSeek(void* c, off64_t* offset, int whence) {
  auto* cookie = static_cast<BehindCookie*>(c);
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = cookie->position;
  } else if (whence == SEEK_END) {
    base = cookie->size;  // every write handed over counts, written or not
  } else if (whence != SEEK_SET) {
    errno = EINVAL;
    return -1;
  }
  if (*offset < 0 && base < -*offset) {
    errno = EINVAL;
    return -1;
  }
  cookie->position = base + *offset;
  *offset = cookie->position;
  return 0;
}

int CookieClose(void* c) {
  auto* cookie = static_cast<BehindCookie*>(c);
  const int err = cookie->writer.Drain();
  delete cookie;
  if (err == 0) return 0;
  errno = err;
  return -1;
}

}  // namespace

File OpenWriteBehind(std::string_view path) {
  std::string native;
  if (!ToNative(path, &native)) return File();
  const int fd = open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return File();
  auto* cookie = new BehindCookie(fd);
  const cookie_io_functions_t io = {CookieRead, CookieWrite, CookieSeek, CookieClose};
  FILE* f = fopencookie(cookie, "w+", io);
  if (f == nullptr) {
    const int err = errno;
    delete cookie;
    errno = err;
  }
  return File(f);
}

}  // namespace plat::fs
