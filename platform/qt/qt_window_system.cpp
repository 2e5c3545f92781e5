/*
 * Makes the application object first and gives up with null if that fails, before any backend
 * exists. The backends are function-local statics passed on by address, so they last until the
 * process ends and a repeated call installs the same objects.
 */
#include "platform/qt/qt_window_system.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/qt_main_frame.h"
#include "platform/qt/qt_picture_decoder.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/qt/qt_ui_backend.h"
#include "platform/qt/qt_ui_dialogs.h"
#include "platform/ui/dialog_backend.h"

namespace plat::qt {

ui::FramePlatform* InstallQtWindowSystem() {
  if (EnsureApplication() == nullptr) return nullptr;
  static QtUiBackend boxes;
  static QtDialogBackend dialogs;
  static QtFramePlatform frames;
  ui::SetBackend(&boxes);
  ui::SetDialogBackend(&dialogs);
  InstallQtPictureDecoder();
  ui::SetFramePlatform(&frames);
  return &frames;
}

int PrimaryScreenWidth() {
  if (QGuiApplication::instance() == nullptr) return 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Qt gives a null primary screen when no display is attached.
  return screen != nullptr ? screen->geometry().width() : 0;
}

}  // namespace plat::qt
