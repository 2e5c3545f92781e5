#include "app/start/application.h"

#include "app/convert/command_line_mode.h"
#include "app/start/window_startup.h"
#include "core/startup_state.h"

int CQxApp::InitInstance(int argc, const char* const* argv) {
  const CommandLineArguments args = ArgumentsFromArgv(argc, argv);
  // Exactly five tokens ask for the PDF hand-off after the conversion.
  if (args.count == 5) QxStartup.QxCmdBatchFlag = 1;
  if (args.count >= 3) return RunCommandLineConversion(args);
  // Two tokens cannot come from a path with a blank here (arguments arrive whole): they
  // open the window like one token, the first naming the drawing.
  return RunWindowMode(args);
}
