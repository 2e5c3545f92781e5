#include "app/window_mode.h"

#include <cstdio>

// The main frame, its document and its view come with the window subsystem. Until then the
// window mode only says how to convert from the command line.
int RunWindowMode(const CommandLineArguments& /*args*/) {
  std::fputs(
      "kelvora: the main window is not available yet.\n"
      "Convert from the command line: kelvora SOURCE D|J|P OUTPUT [P|C|M|D]\n",
      stderr);
  return 1;
}
