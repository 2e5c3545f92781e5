// Warnel, the installer and uninstaller: the process entry. It shows its windows with Qt;
// without a display it says so and ends, since nobody could answer its pages.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "installer/installer_state.h"
#include "installer/warnel_main.h"
#include "platform/fs/fs.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/qt/qt_ui_backend.h"
#include "platform/qt/qt_ui_dialogs.h"
#include "platform/ui/dialog_backend.h"

namespace {

// The pause before work that a window asks for starts, so the window is shown first.
constexpr int kStartDelayMs = 300;

// A screen somebody looks at: an X or Wayland display, or a Qt platform that shows windows
// (the offscreen and minimal ones show nothing).
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform && *platform && std::strncmp(platform, "offscreen", 9) != 0 &&
         std::strncmp(platform, "minimal", 7) != 0;
}

std::string ExecutablePath() {
  std::string exe(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return {};
  exe.resize(static_cast<size_t>(n));
  std::string path;
  return plat::fs::FromNative(exe, &path) ? path : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "warnel: no display to show the installer on\n");
    return 2;
  }
  const std::string exe = ExecutablePath();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string arg;
    if (!plat::fs::FromNative(argv[i], &arg)) {
      std::fprintf(stderr, "warnel: the argument %s has no usable form\n", argv[i]);
      return 2;
    }
    args.push_back(arg);
  }
  if (exe.empty()) {
    std::fprintf(stderr, "warnel: cannot find its own program file\n");
    return 2;
  }
  if (!plat::qt::EnsureApplication()) return 2;
  plat::qt::QtUiBackend ui_backend;
  plat::ui::SetBackend(&ui_backend);
  plat::qt::QtDialogBackend dialogs;
  plat::ui::SetDialogBackend(&dialogs);
  QxInstaller.RunLater = [](std::function<void()> work) {
    QTimer::singleShot(kStartDelayMs, std::move(work));
  };
  int result = WarnelWinMain(args, exe);
  plat::ui::SetDialogBackend(nullptr);
  plat::ui::SetBackend(nullptr);
  return result ? 0 : 1;
}
