#include "app/application.h"

#include "app/command_line_mode.h"
#include "app/window_startup.h"

int CQxApp::InitInstance(int argc, const char* const* argv) {
  const CommandLineArguments args = ArgumentsFromArgv(argc, argv);
  // A fifth token would ask for the launcher's PDF hand-off run, which no program of the
  // suite starts: it is ignored, and five tokens convert like four.
  if (args.count >= 3) return RunCommandLineConversion(args);
  // Two tokens cannot come from a path with a blank here (arguments arrive whole): they
  // open the window like one token, the first naming the drawing.
  return RunWindowMode(args);
}
