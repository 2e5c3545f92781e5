// Queries and changes of files and folders by CP932 path.
#include "platform/fs/fs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fs/name_match.h"

namespace plat::fs {
namespace {

// Goes through stat, which follows links, so a link counts as what it leads to and a dangling one
// as absent. A path that ToNative cannot convert gives the same false.
bool StatNative(std::string_view path, struct stat* st) {
  std::string native;
  return ToNative(path, &native) && stat(native.c_str(), st) == 0;
}

// Leaves the name alone: Stat and List each set it themselves.
void FillEntry(const struct stat& st, Entry* entry) {
  entry->is_folder = S_ISDIR(st.st_mode);
  entry->size = entry->is_folder ? 0 : static_cast<uint64_t>(st.st_size);
  entry->write_time = st.st_mtime;
}

// Runs a one-path system call on the Linux form of `path`.
template <typename Call>
bool OnNative(std::string_view path, Call call) {
  std::string native;
  return ToNative(path, &native) && call(native.c_str()) == 0;
}

}  // namespace

bool Exists(std::string_view path) {
  struct stat st;
  return StatNative(path, &st);
}

bool IsFile(std::string_view path) {
  struct stat st;
  return StatNative(path, &st) && S_ISREG(st.st_mode);
}

bool IsFolder(std::string_view path) {
  struct stat st;
  return StatNative(path, &st) && S_ISDIR(st.st_mode);
}

// Takes a path already in Linux form, so ToNative is skipped. The copy supplies the terminating
// zero that a string_view need not have.
bool NativeExists(std::string_view native) {
  struct stat st;
  return stat(std::string(native).c_str(), &st) == 0;
}

bool IsLink(std::string_view path) {
  std::string native;
  struct stat st;
  // lstat looks at the link itself, so a dangling link gives true here while Exists gives false.
  return ToNative(path, &native) && lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Stat(std::string_view path, Entry* entry) {
  struct stat st;
  if (!StatNative(path, &st)) return false;
  std::string_view name = path;
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  // With trailing slashes gone, "a/b//" is now "a/b" and yields "b". The root stays "/", since the
  // size check keeps its only character.
  if (size_t slash = name.rfind('/'); slash != std::string_view::npos && name.size() > 1) {
    name.remove_prefix(slash + 1);
  }
  entry->name = std::string(name);
  FillEntry(st, entry);
  return true;
}

std::vector<Entry> List(std::string_view folder, std::string_view pattern) {
  std::vector<Entry> entries;
  std::string native;
  if (!ToNative(folder, &native)) return entries;
  DIR* dir = opendir(native.empty() ? "." : native.c_str());
  if (!dir) return entries;
  const int fd = dirfd(dir);
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    Entry entry;
    // A name without a converted form is left out of the list, with no error to the caller.
    if (!FromNative(e->d_name, &entry.name)) continue;
    if (!MatchesPattern(entry.name, pattern)) continue;
    struct stat st;
    if (fstatat(fd, e->d_name, &st, 0) == 0) FillEntry(st, &entry);  // else a dangling link
    entries.push_back(std::move(entry));
  }
  closedir(dir);
  // readdir promises no order. Names compare byte by byte, so "B" comes before "a".
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

bool Remove(std::string_view path) {
  return OnNative(path, unlink);
}

bool RemoveFolder(std::string_view path) {
  // rmdir takes only an empty folder; one with entries gives false.
  return OnNative(path, rmdir);
}

bool Rename(std::string_view from, std::string_view to) {
  std::string native_from, native_to;
  // rename replaces an existing file at the target without asking.
  return ToNative(from, &native_from) && ToNative(to, &native_to) &&
         rename(native_from.c_str(), native_to.c_str()) == 0;
}

bool MakeFolder(std::string_view path) {
  return OnNative(path, [](const char* p) { return mkdir(p, 0777); });
}

std::string CurrentFolder() {
  std::string native(256, '\0');
  // The buffer doubles (256, 512, ...) as long as getcwd reports ERANGE; any other error ends in
  // an empty result.
  while (!getcwd(native.data(), native.size())) {
    if (errno != ERANGE) return {};
    native.resize(native.size() * 2);
  }
  native.resize(std::strlen(native.c_str()));
  std::string path;
  if (!FromNative(native, &path)) return {};
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

bool ChangeFolder(std::string_view path) {
  return OnNative(path, chdir);
}

uint64_t FreeSpace(std::string_view path) {
  std::string native;
  struct statvfs vfs;
  if (!ToNative(path, &native) || statvfs(native.empty() ? "." : native.c_str(), &vfs) != 0) {
    return 0;
  }
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
  // 4096 give 4096000 bytes. A full disk and a failed query both return 0.
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

std::string ErrorText(int err) {
  // The untranslated text, whatever the user's locale says.
  if (const char* text = strerrordesc_np(err)) return text;
  return "Unknown error " + std::to_string(err);
}

}  // namespace plat::fs
