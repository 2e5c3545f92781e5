// The window branch of the main program's start-up (none, one or two command-line tokens):
// the document, the main frame and its view, the folders and the settings, the outside
// DWG converters and the open history, the drawing named on the command line and the first
// redraw; or, with the launch application set up, the drawing converted and handed to
// that program without a window. Then the event loop until the user ends the program.
#pragma once

#include <string>
#include <vector>

#include "app/convert/command_line_mode.h"
#include "app/commands/window_startup_hooks.h"
#include "core/folders.h"

namespace plat::ui {
class FramePlatform;
}

// Start-up state shared with the view and the writers.
struct WindowStartupState {
  // The drawing named on the command line, shown by the splash while it loads (CP932).
  char QxStartScreenPath[kMaxPath] = {};
  // The start-up steps in the order they ran (tests read it).
  std::vector<std::string> steps;
};
extern WindowStartupState QxWindowStartup;
void ResetWindowStartup();

// Runs the window branch on `platform` (the current frame platform when null) and returns
// the process's exit code: that of the event loop, 0 after the launch-application mode, 1
// when the window could not be made (nothing more runs then) or no platform is installed.
// `run_loop` false returns as soon as the window is up (tests), leaving it open; the
// window then ends with EndWindowMode.
int RunWindowMode(const CommandLineArguments& args, plat::ui::FramePlatform* platform = nullptr,
                  bool run_loop = true);

class KelvoraWindow;
// The open main window of the last RunWindowMode that returned without its loop (null
// when none).
KelvoraWindow* OpenMainWindow();
// Ends that window as the user's exit would (tests).
void EndWindowMode();
