#include "platform/qt/qt_ui_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>

namespace plat::qt {
namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The toolkit's own texts (the file dialogs' "Look in", "Open", "Cancel", ...) in
// Japanese, as the rest of the interface is, whatever the user's locale says.
void InstallJapaneseToolkitTexts(QApplication* app) {
  auto* translator = new QTranslator(app);
  if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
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
  auto* app = new QApplication(argc, argv);
  InstallJapaneseToolkitTexts(app);
  return app;
}

}  // namespace plat::qt
