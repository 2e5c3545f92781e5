/*
 * Small widgets that the dialog window puts together with Qt's own, and the translation of Qt keys
 * to the dialogs' key codes. The owner-drawn area holds no picture: each paint and mouse event
 * goes on to the dialog, in the dialog's client pixels. The combo and the arrows only arrange
 * child widgets, whose signals the window connects and whose contents it fills.
 */
#include "platform/qt/qt_ui_dialog_widgets.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QFontMetrics>
#include <algorithm>
#include <QToolButton>

#include "platform/qt/qt_gdi_device.h"
#include "platform/qt/qt_ui_dialog_window.h"
#include "platform/ui/dialog_events.h"

namespace plat::qt {

OwnerDrawnArea::OwnerDrawnArea(QtDialogWindow& window, int id)
    : QWidget(&window), window_(window), id_(id) {
  // Without tracking, Qt reports moves only while a button is held down.
  setMouseTracking(true);
}

void OwnerDrawnArea::paintEvent(QPaintEvent*) {
  // Once the window is disconnected the dialog must not be called any more, so the area stays
  // unpainted.
  if (!window_.connected()) return;
  QPainter painter(this);
  // The dialog paints in its client pixels; this area shows its part of them.
  painter.translate(-pos());
  QtGdiDevice device(&painter);
  ui::DialogEvents::Paint(window_.dialog(), id_, device);
}

// pos() turns area pixels into client pixels: a press at (5, 5) in an area placed at (40, 60) is
// reported as (45, 65).
void OwnerDrawnArea::mousePressEvent(QMouseEvent* e) {
  SendMouse(window_, e, ui::MouseAction::kDown, id_, pos());
}
void OwnerDrawnArea::mouseReleaseEvent(QMouseEvent* e) {
  SendMouse(window_, e, ui::MouseAction::kUp, id_, pos());
}
void OwnerDrawnArea::mouseDoubleClickEvent(QMouseEvent* e) {
  SendMouse(window_, e, ui::MouseAction::kDoubleClick, id_, pos());
}
void OwnerDrawnArea::mouseMoveEvent(QMouseEvent* e) {
  SendMouse(window_, e, ui::MouseAction::kMove, id_, pos());
}

GroupFrame::GroupFrame(QWidget* parent) : QWidget(parent) {}

void GroupFrame::SetTitle(const QString& title) {
  // The window sets the title on every sync, so an unchanged one must not cause a repaint.
  if (title == title_) return;
  title_ = title;
  update();
}

void GroupFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const int line = metrics.height() / 2;
  const QColor dark = palette().color(QPalette::Mid);
  const QColor light = palette().color(QPalette::Light);
  // An etched frame, as the system draws it.
  painter.setPen(dark);
  // A one-pixel pen draws a rectangle one pixel wider and higher than its QRect, hence the 2 taken
  // off: the dark frame ends at column width() - 2 and the light one, shifted by one, at the last
  // column.
  painter.drawRect(QRect(0, line, width() - 2, height() - line - 2));
  painter.setPen(light);
  painter.drawRect(QRect(1, line + 1, width() - 2, height() - line - 2));
  if (title_.isEmpty()) return;
  constexpr int kIndent = 7;
  const int text_width = metrics.horizontalAdvance(title_);
  // The filled patch wipes the frame's line behind the text, so it comes after the frame and
  // before the text. Its width is capped to leave the frame's right edge standing when the title
  // is too long.
  const QRect caption(kIndent, 0, std::min(text_width + 4, width() - kIndent - 2), metrics.height());
  painter.fillRect(caption, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Window));
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(caption.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_);
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(size.height() + 3);
  return size;
}

SimpleCombo::SimpleCombo(QWidget* parent, int edit_height)
    : QWidget(parent), edit_(new QLineEdit(this)), list_(new QListWidget(this)) {
  list_->setItemDelegate(new ListRowDelegate(list_));
  edit_->move(0, 0);
  // The list gets only its place here; its size follows when the window syncs the control.
  list_->move(0, edit_height);
  edit_->setFixedHeight(edit_height);
}

SpinArrows::SpinArrows(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  // A held arrow repeats its clicked signal, and each one moves the position a further step.
  up_->setAutoRepeat(true);
  down_->setAutoRepeat(true);
}

void SpinArrows::resizeEvent(QResizeEvent*) {
  // With an odd height the lower arrow takes the spare pixel: 15 gives 7 and 8.
  int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

int KeyCode(int qt_key) {
  if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) || (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
    return qt_key;  // the same codes
  }
  // Relies on both sets numbering the function keys in sequence: F3 becomes kKeyF1 + 2.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return ui::kKeyF1 + (qt_key - Qt::Key_F1);
  switch (qt_key) {
    case Qt::Key_Backspace: return ui::kKeyBack;
    case Qt::Key_Tab: return ui::kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ui::kKeyReturn;
    case Qt::Key_Shift: return ui::kKeyShift;
    case Qt::Key_Control: return ui::kKeyControl;
    case Qt::Key_Escape: return ui::kKeyEscape;
    case Qt::Key_Space: return ui::kKeySpace;
    case Qt::Key_PageUp: return ui::kKeyPageUp;
    case Qt::Key_PageDown: return ui::kKeyPageDown;
    case Qt::Key_End: return ui::kKeyEnd;
    case Qt::Key_Home: return ui::kKeyHome;
    case Qt::Key_Left: return ui::kKeyLeft;
    case Qt::Key_Up: return ui::kKeyUp;
    case Qt::Key_Right: return ui::kKeyRight;
    case Qt::Key_Down: return ui::kKeyDown;
    case Qt::Key_Insert: return ui::kKeyInsert;
    case Qt::Key_Delete: return ui::kKeyDelete;
    default: return 0;
  }
}

}  // namespace plat::qt
