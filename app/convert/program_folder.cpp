/*
 * Settles ProgramFolder from the first source that gives one: the value already set, the install
 * record, or the staged folder beside the executable. A suite's own folder is then swapped for its
 * data folder.
 */
#include "app/convert/program_folder.h"

#include <cstdio>
#include <string>

#include "core/folders.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"

namespace {

void FindProgramFolder() {
  if (QxFolders.ProgramFolder[0] != '\0') return;
  ReadInstallFolder();
  if (QxFolders.ProgramFolder[0] != '\0') return;
  const std::string exe = plat::sys::ExecutableFolder();
  if (exe.empty()) return;
  const std::string staged = exe + kStagedDataFolder;
  // A path too long for the buffer leaves ProgramFolder empty rather than cut.
  if (staged.size() >= kMaxPath) return;
  if (!plat::fs::IsFolder(staged)) plat::fs::MakeFolder(staged);
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s", staged.c_str());
}

}  // namespace

void LocateProgramFolder() {
  FindProgramFolder();
  const std::string data = std::string(QxFolders.ProgramFolder) + kStagedDataFolder;
  if (IsStagedSuiteFolder(QxFolders.ProgramFolder) && data.size() < kMaxPath) {
    std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s", data.c_str());
  }
  SetUserWorkFolder();
}
