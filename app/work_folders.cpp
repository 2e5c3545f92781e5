/*
 * Takes the work folder from the user's registry value, or else from the program folder, which
 * must be set beforehand.
 */
#include "app/work_folders.h"

#include <cstdio>
#include <string>

#include "core/folders.h"
#include "platform/sys/sys.h"

namespace {
constexpr const char* kProfileKey = "Software\\Halvet\\Ordavin";
}  // namespace

void SetWorkAndConverterFolders() {
  std::string work;
  if (!plat::sys::RegistryRead(plat::sys::Hive::kCurrentUser, kProfileKey, "WorkDir", &work) ||
      work.empty()) {
    work = QxFolders.ProgramFolder;
  }
  if (!work.empty() && work.back() != '/') work += '/';
  // Tested after the slash is added, so an overlong registry path is replaced, not cut short.
  if (work.size() >= kMaxPath) work = QxFolders.ProgramFolder;
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work.c_str());
  EnsureProgramDataFolder();
}
