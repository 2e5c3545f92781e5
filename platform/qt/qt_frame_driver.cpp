// The frame driven through Qt's test module (synthetic input, waits): for tests and the
// picture tool only. Kept apart from the frame, so that a program that does not drive
// frames does not need the test module's library.
#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QWidget>

#include "platform/qt/qt_main_frame.h"

namespace plat::qt {

void SettleFrame(ui::FrameWindow* frame) {
  QWidget* view = ViewAreaOf(frame);
  if (view == nullptr) return;
  constexpr int kQuietRounds = 5;
  constexpr int kMostRounds = 100;
  QSize last = view->size();
  int quiet = 0;
  for (int i = 0; i < kMostRounds && quiet < kQuietRounds; ++i) {
    QTest::qWait(10);
    quiet = view->size() == last ? quiet + 1 : 0;
    last = view->size();
  }
}

void SendViewMousePress(ui::FrameWindow* frame, int button, int x, int y, int modifiers) {
  if (QWidget* view = ViewAreaOf(frame)) {
    QTest::mousePress(view, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), QPoint(x, y));
  }
}

void SendViewMouseRelease(ui::FrameWindow* frame, int button, int x, int y, int modifiers) {
  if (QWidget* view = ViewAreaOf(frame)) {
    QTest::mouseRelease(view, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), QPoint(x, y));
  }
}

void SendViewKey(ui::FrameWindow* frame, int qt_key, int modifiers) {
  if (QWidget* view = ViewAreaOf(frame)) {
    QTest::keyClick(view, Qt::Key(qt_key), Qt::KeyboardModifiers(modifiers));
  }
}

void SendViewKeyPress(ui::FrameWindow* frame, int qt_key) {
  if (QWidget* view = ViewAreaOf(frame)) QTest::keyPress(view, Qt::Key(qt_key));
}

void SendViewKeyRelease(ui::FrameWindow* frame, int qt_key) {
  if (QWidget* view = ViewAreaOf(frame)) QTest::keyRelease(view, Qt::Key(qt_key));
}

void ResizeFrame(ui::FrameWindow* frame, int width, int height) {
  if (QMainWindow* w = MainWindowOf(frame)) {
    w->resize(width, height);
    SettleFrame(frame);
  }
}

}  // namespace plat::qt
