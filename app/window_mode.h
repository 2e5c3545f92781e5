// The window mode of the main program: the main frame, its document and view, and the
// drawing named on the command line. Only this mode creates the Qt application.
#pragma once

#include "app/command_line_mode.h"

// Runs the window until the user ends the program; returns the exit code.
int RunWindowMode(const CommandLineArguments& args);
