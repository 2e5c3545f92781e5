#include "app/convert/work_folders.h"

#include <cstdio>
#include <string>

#include "core/folders.h"
#include "platform/sys/sys.h"

namespace {
constexpr const char* kProfileKey = "Software\\Halvet\\Ordavin";
}  // namespace

void SetWorkAndConverterFolders() {
  std::string work;
  // Without WorkDir: the program folder, or the user's own folder of a run without
  // installation.
  const char* stand_in =
      QxFolders.UserWorkFolder[0] != '\0' ? QxFolders.UserWorkFolder : QxFolders.ProgramFolder;
  if (!plat::sys::RegistryRead(plat::sys::Hive::kCurrentUser, kProfileKey, "WorkDir", &work) ||
      work.empty()) {
    work = stand_in;
  }
  if (!work.empty() && work.back() != '/') work += '/';
  if (work.size() >= kMaxPath) work = stand_in;
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work.c_str());
  EnsureProgramDataFolder();
}
