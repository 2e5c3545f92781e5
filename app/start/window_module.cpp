// The window module of kelvora: the Qt window system, loaded only when the program opens a
// window. A command-line conversion never loads it, and with it none of the GUI libraries,
// whose loading would otherwise cost every start. The module takes the platform layer's
// state from the program (which exports its symbols), so both share one set of backends.
#include "platform/qt/qt_window_system.h"

extern "C" {

__attribute__((visibility("default"))) plat::ui::FramePlatform* KelvoraInstallWindowSystem() {
  return plat::qt::InstallQtWindowSystem();
}

__attribute__((visibility("default"))) int KelvoraPrimaryScreenWidth() {
  return plat::qt::PrimaryScreenWidth();
}

}  // extern "C"
