// Writing behind: blocks written by a thread of their own while the caller goes on.
#include <fcntl.h>
#include <sys/stat.h>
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

// A seek of a cookie stream at `*position` in a file of `end` bytes (lseek's rules); the new
// position in both, or -1 with errno.
int SeekCookie(int64_t* position, int64_t end, off64_t* offset, int whence) {
  int64_t from = 0;
  if (whence == SEEK_CUR) {
    from = *position;
  } else if (whence == SEEK_END) {
    from = end;
  } else if (whence != SEEK_SET) {
    errno = EINVAL;
    return -1;
  }
  if (*offset < 0 && from < -*offset) {
    errno = EINVAL;
    return -1;
  }
  *position = from + *offset;
  *offset = *position;
  return 0;
}

// A read of a cookie stream at byte `base` + `*position` of `fd`, the position moved past it.
ssize_t ReadCookie(int fd, int64_t base, int64_t* position, char* buf, size_t size) {
  ssize_t n;
  do {
    n = pread(fd, buf, size, base + *position);
  } while (n < 0 && errno == EINTR);
  if (n > 0) *position += n;
  return n;
}

// The stream of OpenWriteBehind: stdio gathers the writes in its buffer and hands each
// full buffer here, where it is copied into a block and queued at its offset.
struct BehindCookie {
  BehindCookie(int descriptor, int64_t start) : fd(descriptor), base(start), writer(descriptor) {}
  ~BehindCookie() { close(fd); }

  int fd;
  int64_t base;  // the byte of the file at position 0
  BackgroundWriter writer;
  int64_t position = 0;
  int64_t size = 0;  // of the file with every write handed over (it starts empty)
  std::string block;
};

ssize_t CookieWrite(void* c, const char* buf, size_t size) {
  auto* cookie = static_cast<BehindCookie*>(c);
  cookie->block.assign(buf, size);
  const int err = cookie->writer.Queue(&cookie->block, cookie->base + cookie->position);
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
  return ReadCookie(cookie->fd, cookie->base, &cookie->position, buf, size);
}

int CookieSeek(void* c, off64_t* offset, int whence) {
  auto* cookie = static_cast<BehindCookie*>(c);
  // Every write handed over counts, written or not, and so do bytes that another writer
  // put into the file beyond them.
  int64_t end = cookie->size;
  struct stat st;
  if (whence == SEEK_END && fstat(cookie->fd, &st) == 0) {
    end = std::max<int64_t>(end, st.st_size - cookie->base);
  }
  return SeekCookie(&cookie->position, end, offset, whence);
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

File OpenWriteBehind(std::string_view path, int64_t base) {
  std::string native;
  if (!ToNative(path, &native)) return File();
  const int fd = open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return File();
  auto* cookie = new BehindCookie(fd, base);
  const cookie_io_functions_t io = {CookieRead, CookieWrite, CookieSeek, CookieClose};
  FILE* f = fopencookie(cookie, "w+", io);
  if (f == nullptr) {
    const int err = errno;
    delete cookie;
    errno = err;
  }
  return File(f);
}

namespace {

// The stream of OpenFromOffset: every read and write at the offset past `base`.
struct OffsetCookie {
  ~OffsetCookie() { close(fd); }
  int fd = -1;
  int64_t base = 0;
  int64_t position = 0;
};

ssize_t OffsetRead(void* c, char* buf, size_t size) {
  auto* cookie = static_cast<OffsetCookie*>(c);
  return ReadCookie(cookie->fd, cookie->base, &cookie->position, buf, size);
}

ssize_t OffsetWrite(void* c, const char* buf, size_t size) {
  auto* cookie = static_cast<OffsetCookie*>(c);
  if (const int err = WriteAll(cookie->fd, buf, size, cookie->base + cookie->position); err != 0) {
    errno = err;
    return -1;
  }
  cookie->position += static_cast<int64_t>(size);
  return static_cast<ssize_t>(size);
}

int OffsetSeek(void* c, off64_t* offset, int whence) {
  auto* cookie = static_cast<OffsetCookie*>(c);
  int64_t end = 0;
  if (whence == SEEK_END) {
    struct stat st;
    if (fstat(cookie->fd, &st) != 0) return -1;
    end = std::max<int64_t>(st.st_size - cookie->base, 0);
  }
  return SeekCookie(&cookie->position, end, offset, whence);
}

int OffsetClose(void* c) {
  delete static_cast<OffsetCookie*>(c);
  return 0;
}

}  // namespace

File OpenFromOffset(std::string_view path, const char* mode, int64_t base) {
  const std::string_view m = mode != nullptr ? mode : "";
  int flags;
  const char* stdio_mode;
  if (m == "rb") {
    flags = O_RDONLY;
    stdio_mode = "r";
  } else if (m == "r+b") {
    flags = O_RDWR;
    stdio_mode = "r+";
  } else if (m == "wb" || m == "w+b") {
    flags = O_RDWR | O_CREAT | O_TRUNC;
    stdio_mode = "w+";
  } else {
    errno = EINVAL;
    return File();
  }
  std::string native;
  if (!ToNative(path, &native)) return File();
  const int fd = open(native.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return File();
  auto* cookie = new OffsetCookie;
  cookie->fd = fd;
  cookie->base = base;
  const cookie_io_functions_t io = {OffsetRead, OffsetWrite, OffsetSeek, OffsetClose};
  FILE* f = fopencookie(cookie, stdio_mode, io);
  if (f == nullptr) {
    const int err = errno;
    delete cookie;
    errno = err;
  }
  return File(f);
}

}  // namespace plat::fs
