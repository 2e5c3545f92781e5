#include "core/folders.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/settings_file.h"
#include "core/stroke_font.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

FolderState QxFolders;

void ResetFolderState() { QxFolders = FolderState(); }

namespace {

// Folder texts longer than this are cleared before use (they could not leave room for a
// file name in a 260-byte path).
constexpr size_t kMaxFolderText = 256;

// The uninstall entry that records where the suite was installed.
constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ordavin";

void CopyBounded(char* dst, const std::string& text) {
  size_t n = plat::text::SafeCutLength(text, kMaxPath - 1);
  std::memcpy(dst, text.data(), n);
  dst[n] = '\0';
}

void JoinFolder(char* folder, char* dst, const char* name) {
  if (std::strlen(folder) > kMaxFolderText) folder[0] = '\0';
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  CopyBounded(dst, path);
}

}  // namespace

void WorkFolderPath(char* dst, const char* name) { JoinFolder(QxFolders.WorkFolder, dst, name); }

void RunFilePath(char* dst, const char* name) {
  JoinFolder(QxFolders.RunFolder[0] != '\0' ? QxFolders.RunFolder : QxFolders.WorkFolder, dst,
             name);
}

char* ProgramFolderPath(char* dst, const char* name) {
  if (QxFolders.ProgramFolder[0] == '\0') ReadInstallFolder();
  JoinFolder(QxFolders.ProgramFolder, dst, name);
  return dst;
}

const char* DrawingFolder() {
  return QxFolders.UserWorkFolder[0] != '\0' ? QxFolders.UserWorkFolder : QxFolders.ProgramFolder;
}

char* DrawingFolderPath(char* dst, const char* name) {
  if (QxFolders.UserWorkFolder[0] == '\0') return ProgramFolderPath(dst, name);
  JoinFolder(QxFolders.UserWorkFolder, dst, name);
  return dst;
}

void ReadInstallFolder() {
  if (QxFolders.ProgramFolder[0] != '\0') return;
  std::string value;
  if (!plat::sys::RegistryRead(plat::sys::Hive::kLocalMachine, kUninstallKey, "UninstallString",
                               &value)) {
    return;
  }
  if (value.size() > kMaxPath) value.resize(plat::text::SafeCutLength(value, kMaxPath));
  if (!value.empty() && value[0] == '"') {
    value.erase(0, 1);
    size_t q = value.find('"');
    if (q != std::string::npos) value.resize(q);
  }
  plat::fs::PathParts parts = plat::fs::SplitPath(value);
  CopyBounded(QxFolders.ProgramFolder, parts.drive + parts.folder);
}

namespace {

// Creates the missing levels of `folder` one by one (the parents may not exist on a new
// account); whether it is a folder afterwards.
bool MakeFolderLevels(const std::string& folder) {
  std::string partial;
  for (size_t i = 0; i < folder.size(); ++i) {
    partial += folder[i];
    if (folder[i] == '/' && partial.size() > 1 && !plat::fs::IsFolder(partial)) {
      plat::fs::MakeFolder(partial);
    }
  }
  return plat::fs::IsFolder(folder);
}

}  // namespace

int EnsureProgramDataFolder() {
  std::string previous = plat::fs::CurrentFolder();
  // The shared data folder of the suite (per user on this system), where the outside
  // converters get their input and output folders.
  std::string data = plat::sys::DataFolder();
  bool usable = !data.empty() && plat::fs::ChangeFolder(data);
  if (!usable && !data.empty()) usable = MakeFolderLevels(data) && plat::fs::ChangeFolder(data);
  CopyBounded(QxFolders.ConverterFolder, usable ? data : std::string(QxFolders.WorkFolder));
  if (previous.empty()) return -1;
  return plat::fs::ChangeFolder(previous) ? 0 : -1;
}

bool IsStagedSuiteFolder(std::string_view folder) {
  const std::string f(folder);
  return !f.empty() && f.back() == '/' && plat::fs::IsFile(f + kMainProgramName) &&
         plat::fs::IsFolder(f + kStagedDataFolder);
}

bool IsStagedDataFolder(std::string_view folder) {
  const std::string_view data(kStagedDataFolder);
  if (folder.size() <= data.size() || folder.substr(folder.size() - data.size()) != data ||
      folder[folder.size() - data.size() - 1] != '/') {
    return false;
  }
  return IsStagedSuiteFolder(folder.substr(0, folder.size() - data.size()));
}

void SetUserWorkFolder() {
  QxFolders.UserWorkFolder[0] = '\0';
  if (!IsStagedDataFolder(QxFolders.ProgramFolder)) return;
  const std::string user = plat::sys::DataFolder();
  if (user.empty() || user.size() > kMaxFolderText || !MakeFolderLevels(user)) {
    CopyBounded(QxFolders.UserWorkFolder, QxFolders.ProgramFolder);
    return;
  }
  // The shipped files a work folder holds, taken once: the user's own copies are theirs
  // to change (the JWC reference header is edited in place).
  static constexpr const char* kShipped[] = {kWorkFolderTemplates[0], kWorkFolderTemplates[1],
                                             kWorkFolderTemplates[2], kStrokeFontFileName};
  for (const char* name : kShipped) {
    const std::string from = std::string(QxFolders.ProgramFolder) + name;
    const std::string to = user + name;
    if (!plat::fs::IsFile(to) && plat::fs::IsFile(from)) CopyFileBytes(1, from.c_str(), to.c_str());
  }
  CopyBounded(QxFolders.UserWorkFolder, user);
}

void PadFileName(char* path) {
  plat::fs::PathParts parts = plat::fs::SplitPath(path);
  std::string file = parts.name + parts.ext;
  std::string pad = file.size() < 16 ? std::string(16 - file.size(), ' ') : std::string();
  std::string out = file + pad + " (" + parts.drive + parts.folder + ")";
  CopyBounded(path, out);
}

// The callers ask whether the system is a 64-bit one (on the drawings' home platform a
// 32-bit program learns it this way): the converter detection then passes over the old
// 32-bit converters and offers the current ones. The answer is platform/sys's.
int IsWow64() { return plat::sys::Is64BitSystem() ? 1 : 0; }

// The window-placement code asks for the system version only to take the path of current
// systems; this system counts as version 10.0 for it.
int GetOsVersionNumber() { return 100; }
