// Pennrow, the launcher: the process entry.
#include <csignal>

#include "launcher/launcher.h"
#include "platform/qt/qt_window_system.h"

int main() {
  std::signal(SIGXFSZ, SIG_IGN);
  plat::qt::InstallQtWindowSystem();
  Launcher launcher(InstalledLauncherPlaces());
  return launcher.Run();
}
