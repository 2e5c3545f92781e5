/*
 * Shows toolkit-neutral dialogs in Qt windows and can paint one into an image. Opening builds a
 * window, enters it in windows_ and only then attaches it, so a dialog opened during the attach
 * can find its parent there; closing detaches the dialog before the window is disconnected.
 * RenderDialog does the same attach and detach around a window it keeps off the screen and out of
 * windows_.
 */
#include "platform/qt/qt_ui_dialogs.h"

#include <QApplication>
#include <QImage>

#include "platform/qt/qt_ui_dialog_window.h"
#include "platform/ui/dialog_events.h"

namespace plat::qt {

using ui::DialogEvents;

QtDialogBackend::~QtDialogBackend() {
  for (auto& [dialog, window] : windows_) {
    window->Disconnect();
    // A modal window lives on the stack of RunModal, so only the modeless ones, made with new, are
    // deleted.
    if (!window->isModal()) delete window;
  }
}

QWidget* QtDialogBackend::ParentFor(const ui::Dialog* dialog) const {
  auto it = windows_.find(dialog->parent());
  if (dialog->parent() && it != windows_.end()) return it->second;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return main_window_.data();
}

int QtDialogBackend::RunModal(ui::Dialog& dialog) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return ui::kIdCancel;
  QtDialogWindow window(dialog, ParentFor(&dialog), /*modal=*/true);
  windows_[&dialog] = &window;
  DialogEvents::Attach(dialog, &window);
  // The dialog may have ended while it was attached; exec would then wait for an end that has
  // already come.
  if (!dialog.ended()) window.exec();
  // Closed from outside (its parent went away): a cancel.
  if (!dialog.ended()) dialog.EndDialog(ui::kIdCancel);
  DialogEvents::Detach(dialog);
  window.Disconnect();
  windows_.erase(&dialog);
  return dialog.result();
}

bool QtDialogBackend::CreateModeless(ui::Dialog& dialog) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  auto* window = new QtDialogWindow(dialog, ParentFor(&dialog), /*modal=*/false);
  windows_[&dialog] = window;
  DialogEvents::Attach(dialog, window);
  window->show();
  return true;
}

void QtDialogBackend::DestroyModeless(ui::Dialog& dialog) {
  auto it = windows_.find(&dialog);
  if (it == windows_.end()) return;
  QtDialogWindow* window = it->second;
  // Leaves the map before Detach runs OnDestroy, so a second destroy call from there finds no
  // entry and returns.
  windows_.erase(it);
  DialogEvents::Detach(dialog);
  window->Disconnect();
  window->hide();
  // It may be inside one of its own handlers now.
  window->deleteLater();
}

void QtDialogBackend::PumpMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

bool QtDialogBackend::MainWindowEnabled() {
  return main_window_ ? main_window_->isEnabled() : main_window_enabled_;
}

void QtDialogBackend::EnableMainWindow(bool enable) {
  if (main_window_) {
    main_window_->setEnabled(enable);
  } else {
    main_window_enabled_ = enable;
  }
}

QImage RenderDialog(ui::Dialog& dialog, const std::function<void()>& prepare) {
  QtDialogWindow window(dialog, nullptr, /*modal=*/false);
  window.setAttribute(Qt::WA_DontShowOnScreen);
  DialogEvents::Attach(dialog, &window);
  if (prepare) prepare();
  window.show();
  // Lets pending layout and paint events run before the grab.
  QCoreApplication::processEvents();
  QImage image = window.grab().toImage();
  DialogEvents::Detach(dialog);
  window.Disconnect();
  return image;
}

}  // namespace plat::qt
