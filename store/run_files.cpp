#include "store/run_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/folders.h"
#include "core/messages.h"

RunFilesState QxRunFiles;

namespace {

std::string LockPathIn(const char* folder) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + kRunLockFileName;
}

// Both locks, or none.
bool ClaimShared() {
  RunFilesState& r = QxRunFiles;
  const std::string program = LockPathIn(DrawingFolder());
  const std::string work = LockPathIn(QxFolders.WorkFolder);
  if (!r.program_lock.TryLock(program)) return false;
  // The same folder under another name holds one lock file only (a second lock on it by
  // this run would fail).
  if (r.program_lock.Covers(work) || r.work_lock.TryLock(work)) return true;
  r.program_lock.Release();
  return false;
}

}  // namespace

int ClaimRunFiles() {
  ReleaseRunFiles();
  plat::fs::RemoveStalePrivateFolders(QxFolders.WorkFolder);
  if (ClaimShared()) return 0;
  RunFilesState& r = QxRunFiles;
  if (r.private_folder.Make(QxFolders.WorkFolder)) {
    // Room for the longest work file name behind the folder.
    if (r.private_folder.path().size() + 16 < kMaxPath) {
      std::snprintf(QxFolders.RunFolder, kMaxPath, "%s", r.private_folder.path().c_str());
      return 0;
    }
    errno = ENAMETOOLONG;
  }
  const int err = errno;
  r.private_folder.Remove();
  ShowErrorBox("作業フォルダに作業ファイルを作成できません\n(%s: %s)", QxFolders.WorkFolder,
               std::strerror(err));
  return -1;
}

void ReleaseRunFiles() {
  RunFilesState& r = QxRunFiles;
  r.private_folder.Remove();
  QxFolders.RunFolder[0] = '\0';
  r.work_lock.Release();
  r.program_lock.Release();
}
