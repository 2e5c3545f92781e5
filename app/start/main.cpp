// Kelvora, the viewer and converter: the process entry.
#include <csignal>

#include "app/start/application.h"
#include "app/commands/batch_conversion.h"
#include "app/start/launcher_link.h"
#include "app/start/shell_dialogs.h"
#include "app/commands/maintenance.h"
#include "app/commands/output_dialog_hooks.h"
#include "app/commands/settings_commands.h"
#include "app/commands/version_check.h"
#include "app/start/window_startup.h"
#include "export/metafile_output.h"
#include "platform/qt/qt_window_system.h"
#include "settings/input/basic_settings_dialog.h"
#include "store/store_state.h"
#include "view/view_state.h"

int main(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) fails with EFBIG and is reported like any
  // failed write, instead of the signal ending the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  QxWindowStartupHooks.InstallWindowSystem = plat::qt::InstallQtWindowSystem;
  QxShellHooks.ReadLauncherHandoff = ReadLauncherHandoff;
  QxShellHooks.SaveFolderNotice = ShowSaveFolderNotice;
  QxWindowStartupHooks.CheckForNewVersionAtStart = CheckForNewVersionAtStart;
  QxWindowStartupHooks.CheckForNewVersionNow = CheckForNewVersionNow;
  QxViewInputHooks.OpenMaintenanceMode = OpenMaintenanceMode;
  InstallSettingsDialogHooks();
  QxBasicSettings.ScreenWidth = plat::qt::PrimaryScreenWidth;
  InstallOutputDialogHooks();
  QxBatch.SaveEmf = SaveEmfForBatch;
  CQxApp app;
  return app.InitInstance(argc, argv);
}
