// The stdio wrapper and the safe replacement of a file.
#include "platform/fs/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat::fs {
namespace {

// Prefix of the temporary files of ReplacementFile; mkostemp adds six random characters.
constexpr const char* kTempPrefix = ".~ordavin-";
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

}  // namespace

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

// --- ReplacementFile

ReplacementFile::ReplacementFile(ReplacementFile&& o) noexcept
    : file_(std::move(o.file_)),
      temp_native_(std::move(o.temp_native_)),
      target_native_(std::move(o.target_native_)) {
  o.temp_native_.clear();
  o.target_native_.clear();
}

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& o) noexcept {
  if (this != &o) {
    Discard();
    file_ = std::move(o.file_);
    temp_native_ = std::move(o.temp_native_);
    target_native_ = std::move(o.target_native_);
    o.temp_native_.clear();
    o.target_native_.clear();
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
  size_t slash = native.rfind('/');
  std::string templ = native.substr(0, slash == std::string::npos ? 0 : slash + 1);
  templ.append(kTempPrefix).append("XXXXXX");
  int fd = mkostemp(templ.data(), O_CLOEXEC);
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
  if (!file_) {
    errno = EBADF;
    return -1;
  }
  int fd = fileno(file_.get());
  int err = 0;
  if (std::fflush(file_.get()) != 0) {
    err = errno;
  } else if (fsync(fd) != 0) {
    err = errno;
  } else if (fchmod(fd, ReplacementMode(target_native_)) != 0) {
    err = errno;
  }
  if (file_.Close() != 0 && err == 0) err = errno;
  if (err == 0 && rename(temp_native_.c_str(), target_native_.c_str()) != 0) err = errno;
  if (err != 0) {
    Discard();
    errno = err;
    return -1;
  }
  temp_native_.clear();
  SyncFolderOf(target_native_);
  return 0;
}

void ReplacementFile::Discard() {
  int saved = errno;  // keep the caller's reason for giving up
  file_ = File();
  if (!temp_native_.empty()) unlink(temp_native_.c_str());
  temp_native_.clear();
  target_native_.clear();
  errno = saved;
}

}  // namespace plat::fs
