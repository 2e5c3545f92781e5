// Kelvora, the viewer and converter: the process entry.
#include <csignal>
#include <cstdio>
#include <string>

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
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "settings/input/basic_settings_dialog.h"
#include "store/store_state.h"
#include "view/view_state.h"

namespace {

// The window module beside the program (see kelvora_window in the build): its functions are
// looked up when a window first needs them; null when the module cannot be loaded.
void* WindowModuleFunction(const char* name) {
  std::string module;
  std::string error = "the program's folder has no Linux name";
  void* function = nullptr;
  if (plat::fs::ToNative(plat::sys::ExecutableFolder() + "kelvora_window.so", &module)) {
    function = plat::sys::SharedLibraryFunction(module.c_str(), name, &error);
  }
  if (function == nullptr) std::fprintf(stderr, "kelvora: %s\n", error.c_str());
  return function;
}

plat::ui::FramePlatform* InstallWindowSystem() {
  auto install = reinterpret_cast<plat::ui::FramePlatform* (*)()>(
      WindowModuleFunction("KelvoraInstallWindowSystem"));
  return install != nullptr ? install() : nullptr;
}

int PrimaryScreenWidth() {
  auto width = reinterpret_cast<int (*)()>(WindowModuleFunction("KelvoraPrimaryScreenWidth"));
  return width != nullptr ? width() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) fails with EFBIG and is reported like any
  // failed write, instead of the signal ending the program in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  QxWindowStartupHooks.InstallWindowSystem = InstallWindowSystem;
  QxShellHooks.ReadLauncherHandoff = ReadLauncherHandoff;
  QxShellHooks.SaveFolderNotice = ShowSaveFolderNotice;
  QxWindowStartupHooks.CheckForNewVersionAtStart = CheckForNewVersionAtStart;
  QxWindowStartupHooks.CheckForNewVersionNow = CheckForNewVersionNow;
  QxViewInputHooks.OpenMaintenanceMode = OpenMaintenanceMode;
  InstallSettingsDialogHooks();
  QxBasicSettings.ScreenWidth = PrimaryScreenWidth;
  InstallOutputDialogHooks();
  QxBatch.SaveEmf = SaveEmfForBatch;
  CQxApp app;
  return app.InitInstance(argc, argv);
}
