// The stdio wrapper and the safe replacement of a file.
#include "platform/fs/fs.h"

#include <aio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/fs/descriptor_io.h"
#include "platform/fs/own_files.h"
#include "platform/fs/regular_file.h"

namespace plat::fs {
namespace {

// Links followed one after another before a target counts as a loop.
constexpr int kMaxLinks = 40;
// Attempts at a temporary file that a sweep of another run removed before it was locked.
constexpr int kTempAttempts = 8;
// Longest stdio mode we pass on ("w+b" and the close-on-exec flag).
constexpr size_t kMaxModeLength = 8;

// The caller's mode without 't' (glibc has no text mode) and with 'e', so that started
// programs do not inherit the stream.
bool NativeMode(const char* mode, char (&out)[kMaxModeLength]) {
  if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
  size_t n = 0;
  for (const char* m = mode; *m; ++m) {
    if (*m == 't') continue;
    if (n + 2 >= kMaxModeLength) return false;
    out[n++] = *m;
  }
  out[n++] = 'e';
  out[n] = '\0';
  return true;
}

// The process's umask, read without changing it (umask(2) can only set it).
mode_t CurrentUmask() {
  File status = File(std::fopen("/proc/self/status", "re"));
  char line[256];
  while (status && std::fgets(line, sizeof line, status.get())) {
    if (std::strncmp(line, "Umask:", 6) == 0) {
      return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8) & 0777);
    }
  }
  return 022;
}

// Permission bits for the file that replaces `target`: those of the existing file, or
// those a newly created file would get.
mode_t ReplacementMode(const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

// Makes the rename itself durable; failures only weaken that and are ignored.
void SyncFolderOf(const std::string& native) {
  size_t slash = native.rfind('/');
  std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The folder part of a Linux path, ending in '/'; empty for a bare name.
std::string FolderPart(const std::string& native) {
  const size_t slash = native.rfind('/');
  return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

// Follows symbolic links from `native` to the name that is no link (a relative link counts
// from the folder of the link). A name that does not exist ends the walk: it is created.
bool FollowLinks(std::string* native) {
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st;
    if (lstat(native->c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return true;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(native->c_str(), link.data(), link.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= link.size()) continue;  // grew meanwhile: read again
    link.resize(static_cast<size_t>(n));
    *native = link.front() == '/' ? link : FolderPart(*native) + link;
  }
  errno = ELOOP;
  return false;
}

// Why an existing target may not be replaced (0 when it may): a folder, another kind of
// file than a regular one, a file protected from writing.
int RefusalOfTarget(const std::string& native) {
  struct stat st;
  if (stat(native.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return ENOTSUP;
  // The superuser passes every permission check: the owner's write bit tells what the
  // owner meant.
  if (geteuid() == 0 ? (st.st_mode & S_IWUSR) == 0
                     : faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0) {
    return errno == EROFS ? EROFS : EACCES;
  }
  return 0;
}

// Makes the locked temporary file of ReplacementFile in `folder`; its descriptor, or -1
// (errno set). Locks that the file system does not offer leave the file unlocked.
int MakeTempFile(const std::string& folder, std::string* templ) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    *templ = folder + kTempFilePrefix + "XXXXXX";
    const int fd = mkostemp(templ->data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (LockDescriptor(fd)) {
      if (DescriptorIsNamed(fd, *templ)) return fd;
    } else if (errno != EWOULDBLOCK) {
      return fd;  // no locks on this file system
    }
    // A sweep of another run that came between the creation and the lock holds the file or
    // removed it.
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}

bool RenameOver(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

// Puts `from` in the place of the file `to` without the write-out that a rename over a file
// starts: file systems that allocate late (ext4) write the new file out at once when it
// replaces another, for programs that skip the fsync, and that write-out would hold up the
// next fsync of a file the user asked for. The names are exchanged instead and the old
// file deleted; a name that is no file (or a file system without the exchange) gets a
// plain rename.
bool ExchangeAndDropOld(const std::string& from, const std::string& to) {
  struct stat st;
  if (lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    unlink(from.c_str());
    return true;
  }
  return RenameOver(from, to);
}

}  // namespace

bool PutWorkFileInPlace(std::string_view from, std::string_view to) {
  std::string from_native, to_native;
  if (!ToNative(from, &from_native) || !ToNative(to, &to_native)) return false;
  if (!FollowLinks(&to_native)) return false;
  if (chmod(from_native.c_str(), ReplacementMode(to_native)) != 0) return false;
  return ExchangeAndDropOld(from_native, to_native);
}

// --- File

File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    if (f_) std::fclose(f_);
    f_ = o.f_;
    o.f_ = nullptr;
  }
  return *this;
}

File::~File() {
  if (f_) std::fclose(f_);
}

File File::Open(std::string_view path, const char* mode) {
  char native_mode[kMaxModeLength];
  if (!NativeMode(mode, native_mode)) {
    errno = EINVAL;
    return File();
  }
  std::string native;
  if (!ToNative(path, &native)) return File();
  return File(std::fopen(native.c_str(), native_mode));
}

int File::Close() {
  if (!f_) return 0;
  int err = 0;
  if (std::fflush(f_) != 0) {
    err = errno;
  } else if (std::ferror(f_)) {
    err = EIO;  // an earlier write failed; its errno is gone
  }
  if (std::fclose(f_) != 0 && err == 0) err = errno;
  f_ = nullptr;
  if (err == 0) return 0;
  errno = err;
  return -1;
}

int WriteAll(int fd, const char* p, size_t n, int64_t offset) {
  while (n > 0) {
    const ssize_t done = offset < 0 ? write(fd, p, n) : pwrite(fd, p, n, offset);
    if (done < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (done == 0) return EIO;
    p += done;
    n -= static_cast<size_t>(done);
    if (offset >= 0) offset += done;
  }
  return 0;
}

namespace {

// The copy of CopyStreamBytes by read and write, where the system cannot copy between the
// two files itself.
bool CopyByReadAndWrite(int in, int out, int64_t* left) {
  constexpr size_t kChunk = 1 << 18;
  std::vector<char> buffer(kChunk);
  while (*left != 0) {
    const size_t want = *left < 0 ? kChunk : static_cast<size_t>(std::min<int64_t>(*left, kChunk));
    const ssize_t got = read(in, buffer.data(), want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) {
      if (*left < 0) return true;
      errno = EIO;  // `from` ended early
      return false;
    }
    if (const int err = WriteAll(out, buffer.data(), static_cast<size_t>(got), -1); err != 0) {
      errno = err;
      return false;
    }
    if (*left > 0) *left -= got;
  }
  return true;
}

}  // namespace

bool CopyStreamBytes(FILE* from, FILE* to, int64_t count) {
  if (std::fflush(to) != 0) return false;
  const int in = fileno(from), out = fileno(to);
  // The descriptors take over at the streams' positions (ftello counts what `from` has
  // read ahead).
  const off_t in_at = ftello(from), out_at = ftello(to);
  if (in_at < 0 || out_at < 0 || lseek(in, in_at, SEEK_SET) < 0 ||
      lseek(out, out_at, SEEK_SET) < 0) {
    return false;
  }
  int64_t left = count;
  bool ok = true;
  while (left != 0) {
    constexpr int64_t kMost = int64_t{1} << 30;
    const size_t want = static_cast<size_t>(left < 0 ? kMost : std::min(left, kMost));
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, want, 0);
    if (n > 0) {
      if (left > 0) left -= n;
    } else if (n == 0) {
      // The end of `from`.
      if (left > 0) {
        errno = EIO;
        ok = false;
      }
      break;
    } else if (errno != EINTR) {
      // Files the system cannot copy between go through read and write.
      const bool other_way =
          errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
      ok = other_way && CopyByReadAndWrite(in, out, &left);
      break;
    }
  }
  // Both streams take up behind what was copied.
  const int err = errno;
  const off_t in_end = lseek(in, 0, SEEK_CUR), out_end = lseek(out, 0, SEEK_CUR);
  if (in_end < 0 || out_end < 0 || fseeko(from, in_end, SEEK_SET) != 0 ||
      fseeko(to, out_end, SEEK_SET) != 0) {
    return false;
  }
  errno = err;
  return ok;
}

// --- ReplacementFile

struct ReplacementFile::PendingFlush {
  aiocb request = {};
  bool running = false;
};

ReplacementFile::ReplacementFile() = default;

ReplacementFile::ReplacementFile(ReplacementFile&& o) noexcept
    : file_(std::move(o.file_)),
      temp_native_(std::move(o.temp_native_)),
      target_native_(std::move(o.target_native_)),
      flush_(std::move(o.flush_)),
      flush_error_(o.flush_error_),
      write_error_(o.write_error_),
      writer_(std::move(o.writer_)) {
  o.temp_native_.clear();
  o.target_native_.clear();
  o.flush_error_ = 0;
  o.write_error_ = 0;
}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& o) noexcept {
  if (this != &o) {
    Discard();
    file_ = std::move(o.file_);
    temp_native_ = std::move(o.temp_native_);
    target_native_ = std::move(o.target_native_);
    flush_ = std::move(o.flush_);
    flush_error_ = o.flush_error_;
    write_error_ = o.write_error_;
    writer_ = std::move(o.writer_);
    o.temp_native_.clear();
    o.target_native_.clear();
    o.flush_error_ = 0;
    o.write_error_ = 0;
  }
  return *this;
}

ReplacementFile::~ReplacementFile() {
  Discard();
}

bool ReplacementFile::Open(std::string_view target, const char* mode) {
  Discard();
  if (!mode || mode[0] != 'w') {
    errno = EINVAL;
    return false;
  }
  std::string native;
  if (!ToNative(target, &native)) return false;
  if (native.empty() || native.back() == '/') {
    errno = EISDIR;
    return false;
  }
  // A link is written through: the file it leads to is replaced.
  if (!FollowLinks(&native)) return false;
  if (const int refusal = RefusalOfTarget(native); refusal != 0) {
    errno = refusal;
    return false;
  }
  const std::string folder = FolderPart(native);
  RemoveStaleTempFilesNowAndThen(folder);
  std::string templ;
  int fd = MakeTempFile(folder, &templ);
  if (fd < 0) return false;
  FILE* f = fdopen(fd, mode);
  if (!f) {
    int err = errno;
    close(fd);
    unlink(templ.c_str());
    errno = err;
    return false;
  }
  file_ = File(f);
  temp_native_ = std::move(templ);
  target_native_ = std::move(native);
  return true;
}

int ReplacementFile::Commit() {
  return Finish(true);
}

int ReplacementFile::CommitWorkFile() {
  return Finish(false);
}

int ReplacementFile::Finish(bool durable) {
  if (!file_) {
    errno = EBADF;
    return -1;
  }
  int fd = fileno(file_.get());
  int err = DrainWrites();
  // A flush behind that failed may have lost data that a later fsync no longer reports.
  if (const int flushed = AwaitFlushBehind(); err == 0) err = flushed;
  if (err == 0 && std::fflush(file_.get()) != 0) err = errno;
  if (err == 0 && durable && fsync(fd) != 0) err = errno;
  if (err == 0 && fchmod(fd, ReplacementMode(target_native_)) != 0) err = errno;
  // The lock stays on the file until it has its name: a second descriptor keeps it.
  const int held = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (file_.Close() != 0 && err == 0) err = errno;
  if (err == 0 && !(durable ? RenameOver(temp_native_, target_native_)
                            : ExchangeAndDropOld(temp_native_, target_native_))) {
    err = errno;
  }
  if (err != 0 && !temp_native_.empty()) unlink(temp_native_.c_str());
  if (held >= 0) close(held);
  if (err != 0) {
    Discard();
    errno = err;
    return -1;
  }
  temp_native_.clear();
  if (durable) SyncFolderOf(target_native_);
  return 0;
}

void ReplacementFile::FlushBehind() {
  if (!file_ || flush_error_ != 0) return;
  if (!flush_) flush_ = std::make_unique<PendingFlush>();
  PendingFlush& p = *flush_;
  if (p.running) {
    const int state = aio_error(&p.request);
    if (state == EINPROGRESS) return;
    p.running = false;
    if (aio_return(&p.request) != 0) {
      flush_error_ = state;
      return;
    }
  }
  if (std::fflush(file_.get()) != 0) return;  // Commit() meets the error again
  p.request = {};
  p.request.aio_fildes = fileno(file_.get());
  p.request.aio_sigevent.sigev_notify = SIGEV_NONE;
  // Without a flush behind, Commit() flushes everything itself.
  p.running = aio_fsync(O_DSYNC, &p.request) == 0;
}

int ReplacementFile::AwaitFlushBehind() {
  if (flush_ && flush_->running) {
    PendingFlush& p = *flush_;
    const aiocb* const list[] = {&p.request};
    int state;
    while ((state = aio_error(&p.request)) == EINPROGRESS) aio_suspend(list, 1, nullptr);
    p.running = false;
    if (aio_return(&p.request) != 0 && flush_error_ == 0) flush_error_ = state;
  }
  return flush_error_;
}

bool ReplacementFile::WriteBehind(std::string* block) {
  if (!file_) {
    errno = EBADF;
    return false;
  }
  if (write_error_ != 0) {
    errno = write_error_;
    return false;
  }
  if (!writer_) {
    // What the stream still buffers goes first.
    if (std::fflush(file_.get()) != 0) return false;
    writer_ = std::make_unique<BackgroundWriter>(fileno(file_.get()));
  }
  const int err = writer_->Queue(block, -1);
  if (err == 0) return true;
  errno = err;
  return false;
}

int ReplacementFile::DrainWrites() {
  if (writer_) {
    const int err = writer_->Drain();
    writer_.reset();
    // A failed write stays the file's fault: a later drain or the commit reports it too.
    if (err != 0 && write_error_ == 0) write_error_ = err;
    // The stream takes up at the descriptor's position, past the blocks written.
    const off_t end = lseek(fileno(file_.get()), 0, SEEK_CUR);
    if ((end < 0 || fseeko(file_.get(), end, SEEK_SET) != 0) && write_error_ == 0) {
      write_error_ = errno;
    }
  }
  return write_error_;
}

void ReplacementFile::Discard() {
  int saved = errno;  // keep the caller's reason for giving up
  writer_.reset();     // the writes and the flush must end before their descriptor closes
  AwaitFlushBehind();
  flush_error_ = 0;
  write_error_ = 0;
  // Removed while the file still holds its lock, so no sweep takes it meanwhile.
  if (!temp_native_.empty()) unlink(temp_native_.c_str());
  file_ = File();
  temp_native_.clear();
  target_native_.clear();
  errno = saved;
}

}  // namespace plat::fs

namespace plat::fs {

ReadStatus ReadRegularFile(std::string_view path, int64_t limit, std::vector<uint8_t>* out) {
  std::string native;
  if (!ToNative(path, &native)) return ReadStatus::kNotAFile;
  // Without blocking: a pipe named where a file is expected must not stop the program.
  // What was opened is then checked, so a name swapped between a check and the open
  // changes nothing.
  const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ReadStatus::kNotAFile;
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return ReadStatus::kNotAFile;
  if (st.st_size > limit) return ReadStatus::kTooLarge;

  // Read to the end, never beyond the limit (the file may grow while it is read).
  const size_t most = static_cast<size_t>(limit);
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() > most) return ReadStatus::kTooLarge;
      bytes.resize(std::min(bytes.size() * 2, most + 1));
    }
    const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadStatus::kNotAFile;
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  if (have > most) return ReadStatus::kTooLarge;
  bytes.resize(have);
  *out = std::move(bytes);
  return ReadStatus::kRead;
}

}  // namespace plat::fs
