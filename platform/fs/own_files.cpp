// Lock files, private folders of a run, and the removal of the program's own temporary
// files and folders whose run has ended.
#include "platform/fs/own_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/fs/fs.h"

namespace plat::fs {
namespace {

// Private folders: this prefix and six characters of mkdtemp; the lock file inside.
constexpr const char* kPrivateFolderPrefix = ".~ordavin-run-";
constexpr size_t kPrivateFolderRandomLength = 6;
constexpr const char* kPrivateLockName = "$QX_RUN$.LCK";
// Attempts at making a private folder or a temporary file that a sweep of another run
// removed between its creation and its lock.
constexpr int kMakeAttempts = 8;
// A private folder without a lock file is left alone this long after it was made: its run
// may be about to make the lock file.
constexpr time_t kNewFolderSeconds = 60;
// A folder swept of stale temporary files is swept again after this long at the earliest.
constexpr auto kSweepInterval = std::chrono::seconds(60);

bool HasOwnName(const char* name, const char* prefix, size_t random_length) {
  const size_t n = std::strlen(prefix);
  return std::strncmp(name, prefix, n) == 0 && std::strlen(name) == n + random_length;
}

// Opens the entry `name` of the folder `dir` without following a link and without waiting
// on a FIFO; -1 when it cannot.
int OpenEntry(int dir, const char* name, int flags) {
  return openat(dir, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Whether the open file `fd` is ours to remove: of this user, and its lock free (its run
// has ended); the lock stays taken until `fd` is closed.
bool EndedAndOurs(int fd, bool folder) {
  struct stat st;
  return fstat(fd, &st) == 0 && (folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) &&
         st.st_uid == geteuid() && LockDescriptor(fd);
}

// Removes everything inside the open folder `dir` (links as links, never what they lead
// to), then closes it.
void EmptyFolder(int dir) {
  DIR* d = fdopendir(dir);
  if (d == nullptr) {
    close(dir);
    return;
  }
  while (const dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (unlinkat(dirfd(d), e->d_name, 0) == 0) continue;
    if (errno != EISDIR && errno != EPERM) continue;
    const int sub = openat(dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    EmptyFolder(sub);
    unlinkat(dirfd(d), e->d_name, AT_REMOVEDIR);
  }
  closedir(d);
}

// The Linux form of a CP932 folder, ending in '/' unless empty (the current folder).
bool NativeFolder(std::string_view folder, std::string* native) {
  if (!ToNative(folder, native)) return false;
  if (!native->empty() && native->back() != '/') native->push_back('/');
  return true;
}

}  // namespace

bool LockDescriptor(int fd) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool DescriptorIsNamed(int fd, const std::string& native) {
  struct stat by_fd, by_name;
  return fstat(fd, &by_fd) == 0 && lstat(native.c_str(), &by_name) == 0 &&
         by_fd.st_dev == by_name.st_dev && by_fd.st_ino == by_name.st_ino;
}

void RemoveStaleTempFiles(const std::string& folder) {
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    if (!HasOwnName(e->d_name, kTempFilePrefix, kTempFileRandomLength)) continue;
    const int fd = OpenEntry(dirfd(d), e->d_name, O_RDONLY);
    if (fd < 0) continue;
    // Taking the lock and finding the name still on this file, it is the stale one.
    if (EndedAndOurs(fd, false) && DescriptorIsNamed(fd, folder + e->d_name)) {
      unlinkat(dirfd(d), e->d_name, 0);
    }
    close(fd);
  }
  closedir(d);
}

void RemoveStaleTempFilesNowAndThen(const std::string& folder) {
  static std::mutex mutex;
  static auto* swept = new std::unordered_map<std::string, std::chrono::steady_clock::time_point>();
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = swept->try_emplace(folder, now);
    if (!added && now - it->second < kSweepInterval) return;
    it->second = now;
  }
  RemoveStaleTempFiles(folder);
}

// --- LockFile

LockFile& LockFile::operator=(LockFile&& o) noexcept {
  if (this != &o) {
    Release();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

bool LockFile::TryLock(std::string_view path) {
  Release();
  std::string native;
  if (!ToNative(path, &native)) return false;
  const int fd = open(native.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (!LockDescriptor(fd)) {
    const int err = errno;
    close(fd);
    errno = err;
    return false;
  }
  fd_ = fd;
  return true;
}

void LockFile::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool LockFile::Covers(std::string_view path) const {
  std::string native;
  return fd_ >= 0 && ToNative(path, &native) && DescriptorIsNamed(fd_, native);
}

// --- PrivateFolder

bool PrivateFolder::Make(std::string_view parent) {
  Remove();
  std::string native_parent;
  if (!NativeFolder(parent, &native_parent)) return false;
  for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
    std::string native = native_parent + kPrivateFolderPrefix + "XXXXXX";
    if (mkdtemp(native.data()) == nullptr) return false;
    native.push_back('/');
    std::string cp932;
    if (!FromNative(native, &cp932)) {
      const int err = errno;
      rmdir(native.c_str());
      errno = err;
      return false;
    }
    const std::string lock_path = cp932 + kPrivateLockName;
    if (lock_.TryLock(lock_path)) {
      // Still in its place: no sweep of another run came between.
      if (lock_.Covers(lock_path)) {
        path_ = std::move(cp932);
        return true;
      }
      lock_.Release();
      continue;
    }
    // A sweep of another run holds the new folder (and removes it), or removed it already.
    if (errno == EWOULDBLOCK || errno == ENOENT) continue;
    // A file system without locks: the folder is the run's all the same (its name is
    // unique), without a lock file, so that no sweep takes it for stale.
    unlink((native + kPrivateLockName).c_str());
    path_ = std::move(cp932);
    return true;
  }
  errno = EAGAIN;
  return false;
}

void PrivateFolder::Remove() {
  if (path_.empty()) return;
  std::string native;
  if (ToNative(path_, &native)) {
    const int dir = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0) EmptyFolder(dir);
    rmdir(native.c_str());
  }
  lock_.Release();
  path_.clear();
}

void RemoveStalePrivateFolders(std::string_view parent) {
  std::string native;
  if (!NativeFolder(parent, &native)) return;
  DIR* d = opendir(native.empty() ? "." : native.c_str());
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    if (!HasOwnName(e->d_name, kPrivateFolderPrefix, kPrivateFolderRandomLength)) continue;
    const int dir = OpenEntry(dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY);
    if (dir < 0) continue;
    struct stat st;
    if (fstat(dir, &st) != 0 || st.st_uid != geteuid()) {
      close(dir);
      continue;
    }
    const int lock = OpenEntry(dir, kPrivateLockName, O_RDWR);
    if (lock < 0) {
      // No lock file: a folder being made this moment, one whose run ended before its lock
      // file existed, or one on a file system without locks. Only an empty one that is not
      // new goes.
      if (errno == ENOENT && st.st_mtime + kNewFolderSeconds < time(nullptr)) {
        unlinkat(dirfd(d), e->d_name, AT_REMOVEDIR);
      }
      close(dir);
      continue;
    }
    if (EndedAndOurs(lock, false)) {
      // Held by us now: emptied (the lock file last of all) and removed.
      unlinkat(dir, kPrivateLockName, 0);
      EmptyFolder(dir);
      unlinkat(dirfd(d), e->d_name, AT_REMOVEDIR);
    } else {
      close(dir);
    }
    close(lock);
  }
  closedir(d);
}

}  // namespace plat::fs
