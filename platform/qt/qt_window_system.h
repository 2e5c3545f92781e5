// Everything a program with a main window needs of Qt, installed at once: the application
// object, message boxes, dialogs, the picture decoder and the frame platform.
#pragma once

#include "platform/ui/frame.h"

namespace plat::qt {

// Installs the Qt backends of platform/ui and platform/gdi for the process and returns
// the frame platform (also installed as the current one); null when no QApplication can
// be made.
ui::FramePlatform* InstallQtWindowSystem();

// The width of the primary screen in pixels; 0 when there is none (no application yet).
int PrimaryScreenWidth();

}  // namespace plat::qt
