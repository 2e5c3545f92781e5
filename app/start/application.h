// app/start: the program's start, its main window and frame, the shell dialogs and the
// links to the launcher and the analysis editor.
//
// CQxApp: the one application object of the main program. Its start-up decides by the
// number of command-line tokens whether the process converts one drawing without a window
// (three or more tokens) or opens the main window (none, one or two).
#pragma once

class CQxApp {
 public:
  // Runs the start-up for the program's arguments and returns the process's exit code:
  // that of the command-line conversion, or of the window's run.
  int InitInstance(int argc, const char* const* argv);
};
