/*
 * Runs the copy phase as a state machine over the shared QxInstaller, where each InstallStep call
 * does the work of the current Step and moves it on. Step 0 makes the folder and registers a
 * planned record, the middle steps handle one file entry each, and the last one adds shortcuts and
 * registers the record again as it then stands. A failed entry sets Error without stopping the
 * later ones, and FinishInstall checks that flag.
 */
#include "installer/install_steps.h"

#include <sys/stat.h>

#include <cerrno>

#include "installer/install_record.h"
#include "installer/installer_state.h"
#include "installer/shortcuts.h"
#include "installer/uninstaller.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"

namespace {

namespace fs = plat::fs;
namespace sys = plat::sys;

bool IsLink(const std::string& path) {
  std::string native;
  struct stat st;
  return fs::ToNative(path, &native) && lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The permission bits a copy takes: the source's, readable and writable by the user.
mode_t CopyMode(const std::string& source) {
  std::string native;
  struct stat st;
  if (!fs::ToNative(source, &native) || stat(native.c_str(), &st) != 0) return 0644;
  // Group and other never get write permission, and set-id bits are dropped: 0777 becomes 0755,
  // 0444 becomes 0644.
  return (st.st_mode & 0755) | 0600;
}

void Failed(const std::string& path) {
  QxInstaller.FailedFiles.push_back(path);
}

// Copies `source` over `destination` through a replacement file; errno on failure.
int CopyReplacing(const std::string& source, const std::string& destination) {
  fs::File in = fs::File::Open(source, "rb");
  if (!in) return errno ? errno : EIO;
  fs::ReplacementFile out;
  if (!out.Open(destination)) return errno ? errno : EIO;
  if (!fs::CopyStreamBytes(in.get(), out.get(), -1)) return errno ? errno : EIO;
  if (out.Commit() != 0) return errno ? errno : EIO;
  std::string native;
  if (fs::ToNative(destination, &native)) chmod(native.c_str(), CopyMode(source));
  return 0;
}

// Starts from the record of an earlier installation in the same folder, so files it copied stay
// recorded although they exist now.
void PlanRecord() {
  QxInstaller.Record = ReadInstallRecord();
  for (int n = -1; n <= QxInstaller.FileEntryCount; ++n) {
    InfFileEntry e;
    if (ReadInfFileEntry(n, &e) != InfEntryKind::kFile || e.source.empty() ||
        e.destination.empty()) {
      continue;
    }
    // A file that is there already is the user's until this installation writes it.
    if (!fs::Exists(e.destination)) QxInstaller.Record.files.insert(e.relative);
  }
}

}  // namespace

// With 5 entries there are 9 steps: 0 for the folder, 1 to 7 for entries -1 to 5, and 8 for the
// shortcuts.
int InstallStepCount() { return QxInstaller.FileEntryCount + 4; }

int CopyInstallFile(int n, InfEntryKind kind, const InfFileEntry& e) {
  if (kind == InfEntryKind::kSystemPlace) {
    InstallerError("設定ファイルの項目 %d「%s」はWindowsフォルダかシステムフォルダを指しています。"
                   "このシステムには該当するフォルダが無いため、この項目は処理しません。",
                   n, e.text.c_str());
    Failed(e.text);
    return 0;
  }
  if (kind == InfEntryKind::kOutside) {
    InstallerError("設定ファイルの項目 %d「%s」はフォルダの外を指しているため、処理しません。", n,
                   e.text.c_str());
    Failed(e.text);
    return 0;
  }
  if (e.destination.empty()) return 1;
  if (e.source.empty()) {
    // A path that is not plain counts as success here, since there is nothing of the installation
    // to delete.
    if (!IsPlainPathInside(QxInstaller.InstallFolder, e.relative)) return 1;  // nothing there
    int r = DeleteInstalledFile(e.destination);
    if (r) QxInstaller.Record.files.erase(e.relative);
    return r;
  }
  // The sub-folders of the destination, each recorded when this installation makes it.
  std::vector<std::string> created;
  // Folders are recorded before the copy is tried, so those made for a copy that then fails can
  // still be removed. The length test leaves out the installation folder and its parents; below
  // "/h/App/", "/h/App/sub/" is recorded as "sub/".
  const std::string folder = fs::SplitPath(e.destination).folder;
  bool made = CreateFolderPath(folder, &created);
  for (const std::string& f : created) {
    if (f.size() > QxInstaller.InstallFolder.size()) {
      QxInstaller.Record.folders.insert(f.substr(QxInstaller.InstallFolder.size()));
    }
  }
  const std::string source = QxInstaller.InstallerFolder + e.source;
  int err = 0;
  // This check has to follow the folder creation, because IsPlainPathInside fails on a missing
  // parent. IsLink covers the last level, which that function does not examine.
  if (!made || !IsPlainPathInside(QxInstaller.InstallFolder, e.relative) ||
      IsLink(e.destination)) {
    err = EPERM;  // a link on the way could lead the copy out of the folder
  } else {
    err = CopyReplacing(source, e.destination);
  }
  if (err == 0) {
    QxInstaller.Record.files.insert(e.relative);
    return 1;
  }
  Failed(e.destination);
  if (err == ETXTBSY || err == EBUSY) {
    InstallerError("%s は他で使用中のため上書きできません。", e.destination.c_str());
  } else {
    InstallerError("%s のコピーに失敗しました。", source.c_str());
  }
  return 0;
}

void InstallStep() {
  const int n = QxInstaller.FileEntryCount;
  const int s = QxInstaller.Step;
  if (s == 0) {
    std::vector<std::string> created;
    CreateFolderPath(QxInstaller.InstallFolder, &created);
    PlanRecord();
    // This must come after PlanRecord, which replaces the whole record. A folder that existed
    // before is not added, so it is not claimed as the installation's own.
    if (!created.empty() && created.back() == QxInstaller.InstallFolder) {
      QxInstaller.Record.folders.insert("./");
    }
    RegisterUninstall(QxInstaller.Record);
  } else if (s <= n + 2) {
    // Step 1 is entry -1 and step n + 2 is entry n, hence s - 2.
    InfFileEntry e;
    InfEntryKind kind = ReadInfFileEntry(s - 2, &e);
    if (!CopyInstallFile(s - 2, kind, e)) QxInstaller.Error = true;
  } else if (s == n + 3) {
    if (QxInstaller.Tsr) {
      UpdateShortcuts(kShortcutStartup, false);
    } else {
      if (QxInstaller.StartMenu) UpdateShortcuts(kShortcutPrograms, false);
      if (QxInstaller.Desktop) UpdateShortcuts(kShortcutDesktop, false);
    }
    // The second write brings in the sub-folders made while copying and drops the files that
    // delete entries removed.
    RegisterUninstall(QxInstaller.Record);
  }
  QxInstaller.Step = s + 1;
}

void FinishInstall() {
  if (QxInstaller.Error) return;
  sys::RegistryWrite(sys::Hive::kCurrentUser, kProfileKey, "WorkDir", QxInstaller.InstallFolder);
  sys::RegistryWrite(sys::Hive::kLocalMachine, kProfileKey, "WorkDir", QxInstaller.InstallFolder);
}
