// Widgets the dialog window needs beyond Qt's own: the owner-drawn area, the simple combo
// box (edit field with its list always shown) and the up-down arrows.
#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QToolButton;

namespace plat::qt {

class QtDialogWindow;

// Paints through the graphics device in dialog client pixels and reports the mouse.
class OwnerDrawnArea : public QWidget {
 public:
  OwnerDrawnArea(QtDialogWindow& window, int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QtDialogWindow& window_;
  int id_;
};

// A group box drawn as the dialog tables expect it: the caption's text starts at the box's
// top and the frame's top line runs through the middle of the caption, so the first row of
// the box (placed a caption's height below the top) stays clear of both. (The toolkit's
// own group box starts its frame below the caption, across that row.)
class GroupFrame : public QWidget {
 public:
  explicit GroupFrame(QWidget* parent);
  void SetTitle(const QString& title);
  const QString& title() const { return title_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
};

// Rows of the dialogs' lists a little taller than the face's line: the Japanese faces draw
// the underscore below their line, where a row of the line's height cut it off.
class ListRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class SimpleCombo : public QWidget {
 public:
  SimpleCombo(QWidget* parent, int edit_height);
  QLineEdit* edit() const { return edit_; }
  QListWidget* list() const { return list_; }

 private:
  QLineEdit* edit_;
  QListWidget* list_;
};

class SpinArrows : public QWidget {
 public:
  explicit SpinArrows(QWidget* parent);
  QToolButton* up() const { return up_; }
  QToolButton* down() const { return down_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

// The key code the dialogs compare for a Qt key; 0 when it has none.
int KeyCode(int qt_key);

}  // namespace plat::qt
