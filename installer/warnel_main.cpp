/*
 * Chooses between two ways of removing an installation and the set-up wizard, and for the wizard
 * first fills the shared QxInstaller with the installer's folder and name.
 */
#include "installer/warnel_main.h"

#include "installer/installer_state.h"
#include "installer/setup_info.h"
#include "installer/setup_wizard.h"
#include "installer/uninstaller.h"
#include "platform/fs/fs.h"

int WarnelWinMain(const std::vector<std::string>& args, const std::string& exe_path) {
  std::string first = args.empty() ? std::string() : args[0];
  if (!first.empty() && first[0] == '/') first.erase(0, 1);
  if (first == "r" || first == "R") return StartUninstall(exe_path);
  // Without a path behind it, "x" fails this test and the wizard starts.
  if ((first == "x" || first == "X") && args.size() >= 2) return RunUninstall(args[1]);
  plat::fs::PathParts parts = plat::fs::SplitPath(exe_path);
  QxInstaller.InstallerFolder = AddTrailingSeparator(parts.folder);
  QxInstaller.InstallerName = parts.name + parts.ext;
  if (!LoadSetupInfo()) return 0;
  plat::fs::ChangeFolder(QxInstaller.InstallerFolder);
  RunSetupWizard();
  return 1;
}
