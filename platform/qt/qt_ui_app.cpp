#include "platform/qt/qt_ui_app.h"

#include <QApplication>
#include <cstdlib>

namespace plat::qt {
namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

QApplication* EnsureApplication() {
  if (QCoreApplication::instance()) {
    return qobject_cast<QApplication*>(QCoreApplication::instance());
  }
  if (!HasDisplay()) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "ordavin";
  static char* argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}

}  // namespace plat::qt
