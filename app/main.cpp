// Kelvora, the viewer and converter: the process entry.
#include "app/application.h"

int main(int argc, char** argv) {
  CQxApp app;
  return app.InitInstance(argc, argv);
}
