/*
 * Keeps the file and folder sets of an installation as newline-separated text values under one
 * registry key, and reads them back only when the location stored beside them is the current
 * installation folder. Join and Split are the two halves of that text form, so a change to one
 * needs the other. IsPlainPathInside is separate from the registry: it tests a recorded or
 * configured relative path against the disk before a caller acts on it.
 */
#include "installer/install_record.h"

#include <sys/stat.h>

#include "installer/installer_state.h"
#include "installer/setup_info.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"

namespace {

namespace fs = plat::fs;
namespace sys = plat::sys;

constexpr const char* kLocationValue = "InstallLocation";
constexpr const char* kFilesValue = "InstalledFiles";
constexpr const char* kFoldersValue = "InstalledFolders";

std::string UninstallKey() { return kUninstallRoot + QxInstaller.Folder; }

std::string Join(const std::set<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out.push_back('\n');
    out += item;
  }
  return out;
}

// Empty pieces are dropped: "a\n\nb\n" gives {a, b}, and an empty text gives an empty set.
std::set<std::string> Split(const std::string& text) {
  std::set<std::string> items;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) items.insert(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

}  // namespace

InstallRecord ReadInstallRecord() {
  InstallRecord record;
  std::string location;
  if (!sys::RegistryRead(sys::Hive::kLocalMachine, UninstallKey(), kLocationValue, &location) ||
      AddTrailingSeparator(location) != QxInstaller.InstallFolder) {
    return record;
  }
  // Each value is read on its own, so a missing one leaves just its set empty.
  std::string text;
  if (sys::RegistryRead(sys::Hive::kLocalMachine, UninstallKey(), kFilesValue, &text)) {
    record.files = Split(text);
  }
  if (sys::RegistryRead(sys::Hive::kLocalMachine, UninstallKey(), kFoldersValue, &text)) {
    record.folders = Split(text);
  }
  return record;
}

void RegisterUninstall(const InstallRecord& record) {
  const std::string key = UninstallKey();
  sys::RegistryWrite(sys::Hive::kLocalMachine, key, "DisplayName", QxInstaller.Title);
  sys::RegistryWrite(sys::Hive::kLocalMachine, key, "UninstallString",
                     "\"" + QxInstaller.InstallFolder + QxInstaller.InstallerName + "\" /r");
  sys::RegistryWrite(sys::Hive::kLocalMachine, key, kLocationValue, QxInstaller.InstallFolder);
  sys::RegistryWrite(sys::Hive::kLocalMachine, key, kFilesValue, Join(record.files));
  sys::RegistryWrite(sys::Hive::kLocalMachine, key, kFoldersValue, Join(record.folders));
}

// `folder` must end with '/', as the first level is appended to it directly. For "sub/x" the
// folder "sub" is checked with lstat, but the last level is not, so it may be missing or itself a
// link.
bool IsPlainPathInside(const std::string& folder, std::string_view relative) {
  if (relative.empty() || relative[0] == '/') return false;
  std::string path = folder;
  size_t start = 0;
  while (start < relative.size()) {
    size_t end = relative.find('/', start);
    const bool last = end == std::string_view::npos || end + 1 == relative.size();
    if (end == std::string_view::npos) end = relative.size();
    std::string_view level = relative.substr(start, end - start);
    // "." passes just as the whole path, which lets "./" through; "a/./b", "a//b" and "../x" fail.
    if (level.empty() || level == "." || level == "..") return level == "." && last && start == 0;
    path.append(level);
    if (!last) {
      std::string native;
      struct stat st;
      if (!fs::ToNative(path, &native) || lstat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return false;
      }
      path.push_back('/');
    }
    start = end + 1;
  }
  return true;
}
