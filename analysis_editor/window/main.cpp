// Taldrin, the DXF analysis editor: the process entry.
#include <csignal>

#include "analysis_editor/window/taldrin_frame.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);
  return RunTaldrin(argc, argv);
}
