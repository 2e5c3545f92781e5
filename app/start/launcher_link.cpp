/*
 * Takes over what the launcher left in its record, and writes the desktop entries that start the
 * launcher. Taking a record is a chain of checks on folder, lock, size, signature and texts, and
 * each failure returns 0 before the program and work folders are touched. A sound record moves
 * those folders first; only then does its status decide whether a drawing is opened as well.
 */
#include "app/start/launcher_link.h"

#include <cstring>

#include "core/folders.h"
#include "core/launch_record.h"
#include "core/startup_state.h"
#include "platform/fs/fs.h"
#include "platform/sys/desktop_entry.h"
#include "platform/sys/sys.h"

namespace {

// `dst` must hold kMaxPath bytes and `src` be shorter than that, so that the zeros laid down first
// end the copy.
void CopyPath(char* dst, const std::string& src) {
  std::memset(dst, 0, kMaxPath);
  std::memcpy(dst, src.data(), src.size());
}

}  // namespace

int TakeLauncherHandoff(const std::string& folder, const std::string& launcher_folder) {
  // Cleared before any check, so a refused record cannot leave the drawing of an earlier call
  // behind.
  QxStartup.LaunchDrawingPath[0] = '\0';
  if (folder.empty() || folder.size() >= kMaxPath || folder.back() != '/') return 0;
  const std::string path = folder + kLaunchRecordName;
  if (!plat::fs::IsFile(path)) return 0;
  // Only the launcher's own folder: a record copied along with other files into some
  // folder must not move the settings and work files there.
  if (!plat::fs::EqualsCaseBlind(folder, launcher_folder)) return 0;

  // Held until the function returns, so no other holder of the lock can change the record between
  // reading it and marking it taken.
  plat::fs::LockFile lock;
  if (!LockLaunchRecord(folder, &lock)) return 0;
  LaunchRecord record;
  size_t size = 0;
  if (ReadLaunchRecordFile(path, &record, &size) != 0) return 0;
  if (size != kLaunchRecordSize || !HasLaunchSignature(record) ||
      !LaunchTextsTerminated(record)) {
    return 0;
  }
  // The record names its folder without the trailing slash, hence the one added for the
  // comparison.
  std::string start;
  LaunchText(record.start_folder, &start);
  if (!plat::fs::EqualsCaseBlind(start + "/", folder)) return 0;

  CopyPath(QxStartup.LaunchTimeFolder, folder);
  CopyPath(QxFolders.ProgramFolder, folder);
  CopyPath(QxFolders.WorkFolder, folder);
  if (record.status != static_cast<int32_t>(LaunchStatus::OpenRequested)) return 0;

  std::string drawing;
  LaunchText(record.drawing_path, &drawing);
  record.status = static_cast<int32_t>(LaunchStatus::Taken);
  // A request that cannot be marked taken is not taken, so it is never acted on twice.
  if (WriteLaunchRecordFile(path, record) != 0) return 0;
  CopyPath(QxStartup.LaunchDrawingPath, drawing);
  QxStartup.LaunchMonochrome = record.monochrome;
  QxStartup.LaunchPdf = record.save_pdf;
  return 1;
}

int ReadLauncherHandoff() {
  return TakeLauncherHandoff(plat::fs::CurrentFolder(), plat::sys::ExecutableFolder());
}

namespace {

constexpr const char* kShortcutFile = "ordavin-pennrow.desktop";

}  // namespace

std::string LauncherShortcutEntry(const std::string& program_folder) {
  return "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Pennrow\n"
         "Comment=AutoCADとJw_cadのCADデータ閲覧ランチャー\nExec=" +
         plat::sys::DesktopExecValue(program_folder + "pennrow", "") +
         "\nPath=" + plat::sys::DesktopEntryText(program_folder) + "\nTerminal=false\n";
}

void CreateLauncherShortcut(const std::string& program_folder) {
  const std::string folder =
      program_folder.empty() ? plat::sys::ExecutableFolder() : program_folder;
  const std::string entry = LauncherShortcutEntry(folder);
  plat::sys::WriteDesktopEntry(plat::sys::DesktopFolder() + kShortcutFile, entry);
  plat::sys::WriteDesktopEntry(plat::sys::ApplicationsFolder() + kShortcutFile, entry);
}
