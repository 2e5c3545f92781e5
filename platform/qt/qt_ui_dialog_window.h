// The Qt window of a running dialog: widgets laid out from the control table (dialog units
// scaled by the dialog font's base units), showing the dialog's control state and passing
// the user's gestures back through DialogEvents.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_units.h"

class QWidget;

namespace plat::qt {

class QtDialogWindow : public QDialog, public ui::DialogWindow {
  Q_OBJECT

 public:
  QtDialogWindow(ui::Dialog& dialog, QWidget* parent, bool modal);
  ~QtDialogWindow() override;

  ui::Dialog& dialog() { return dialog_; }
  // After this the window passes nothing more to the dialog (it is detached or going).
  void Disconnect() { connected_ = false; }
  bool connected() const { return connected_; }

  // The widget that shows control `id` (nullptr when there is none).
  QWidget* ControlWidget(int id) const;
  // The layout's font and base units.
  const QFont& DialogFont() const { return font_; }
  ui::BaseUnits base() const { return base_; }

  void ControlChanged(int id) override;
  void CaptionChanged() override;
  void Repaint(int id) override;
  void Focus(int id) override;
  void EndModal(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    const ui::Control* control;
    QWidget* widget;
  };
  QWidget* MakeWidget(const ui::Control& c);
  void Sync(const Entry& entry);
  // Runs a gesture unless the window is disconnected.
  void Gesture(const std::function<void()>& gesture);

  ui::Dialog& dialog_;
  bool modal_;
  bool connected_ = true;
  QFont font_;
  ui::BaseUnits base_;
  std::map<int, Entry> entries_;  // by control id
  std::map<QObject*, int> ids_;   // widget -> control id, for tool tips
};

// Forwards a Qt mouse event to the dialog as a gesture at dialog client pixels.
void SendMouse(QtDialogWindow& window, QMouseEvent* event, ui::MouseAction action,
               int control_id, QPoint offset);

}  // namespace plat::qt
