/*
 * Builds a Qt window from a dialog's template and keeps the two in step. The constructor converts
 * the template's units to pixels, makes the widgets and records them by control id and by widget.
 * User input goes from the widgets to the dialog through ui::DialogEvents, and only while
 * connected_ is set. Changes in the dialog come back through calls such as ControlChanged, where
 * Sync copies the control's state to its widget with signals blocked, so that they don't return as
 * gestures. The dialog, not Qt, decides what Enter, Esc and the close button do.
 */
#include "platform/qt/qt_ui_dialog_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <QToolTip>

#include "platform/gdi/face_table.h"
#include "platform/qt/qt_ui_dialog_widgets.h"
#include "platform/ui/dialog_events.h"

namespace plat::qt {
namespace {

using ui::ControlKind;
using ui::DialogEvents;

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Texts keep the system's CR LF inside the dialogs; widgets show plain line feeds.
QString Shown(const std::string& utf8) { return Q(utf8).replace("\r\n", "\n"); }
// The way back from Shown: "a\nb" becomes "a\r\nb". The input must hold bare line feeds, since a
// CR LF in it would gain a second CR.
std::string Typed(const QString& text) {
  QString t = text;
  return t.replace("\n", "\r\n").toStdString();
}

// True when a caption carries a mnemonic ("&N"; "&&" is a plain '&').
bool HasMnemonic(const std::string& utf8) {
  // In "R&&D (&N)" the pair is stepped over as a whole and "&N" gives true. A single '&' at the
  // very end has no letter to mark and doesn't count.
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    if (utf8[i] != '&') continue;
    if (utf8[i + 1] != '&') return true;
    ++i;
  }
  return false;
}

// A label's caption without its mnemonic marks ("&&" shows one '&').
QString LabelText(const std::string& utf8) {
  QString in = Shown(utf8), out;
  // Drops each '&' that has a character after it and copies that character unseen, so "(&N)" gives
  // "(N)" and "A&&B" gives "A&B". An '&' at the end stays.
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == '&' && i + 1 < in.size()) ++i;
    out += in[i];
  }
  return out;
}

// Horizontal part only; callers add the vertical one where they need it. kCenter wins when both
// flags are set.
Qt::Alignment TextAlignment(uint32_t style) {
  Qt::Alignment h = (style & ui::kCenter)  ? Qt::AlignHCenter
                    : (style & ui::kRight) ? Qt::AlignRight
                                           : Qt::AlignLeft;
  return h;
}

QFont FontFor(const ui::DialogFont& f, ui::BaseUnits base) {
  std::string_view stand_in = gdi::StandInFace(f.face);
  QFont font(stand_in.empty() ? Q(f.face) : QString::fromUtf8(stand_in.data(),
                                                               static_cast<qsizetype>(stand_in.size())));
  // The height in pixels comes from the same base units as the layout, so the text keeps its
  // proportion to the controls.
  font.setPixelSize(base.y);
  return font;
}

void SyncItems(QComboBox* combo, const std::vector<std::string>& items) {
  // The list is rebuilt only when it differs, because clearing it also loses the selection and the
  // scroll position. Counts are compared first, which keeps items[i] within range in the loop.
  // After a rebuild the caller has to set the selection again.
  bool same = combo->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i) == Q(items[i]);
  if (same) return;
  combo->clear();
  for (const std::string& s : items) combo->addItem(Q(s));
}

void SyncItems(QListWidget* list, const std::vector<std::string>& items) {
  bool same = list->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == Q(items[i]);
  if (same) return;
  list->clear();
  for (const std::string& s : items) list->addItem(Q(s));
}

}  // namespace

void SendMouse(QtDialogWindow& window, QMouseEvent* event, ui::MouseAction action, int control_id,
               QPoint offset) {
  // Events can still arrive after the window was disconnected; they are dropped here for all
  // callers.
  if (!window.connected()) return;
  // Qt names no button for a move, so moves are reported with kNone even during a drag.
  ui::MouseButton button = event->button() == Qt::LeftButton    ? ui::MouseButton::kLeft
                           : event->button() == Qt::RightButton ? ui::MouseButton::kRight
                           : event->button() == Qt::MiddleButton  ? ui::MouseButton::kMiddle
                                                                : ui::MouseButton::kNone;
  QPoint p = event->position().toPoint() + offset;
  DialogEvents::Mouse(window.dialog(), {action, button, p.x(), p.y(), control_id});
}

QtDialogWindow::QtDialogWindow(ui::Dialog& dialog, QWidget* parent, bool modal)
    : QDialog(parent), dialog_(dialog), modal_(modal) {
  const ui::DialogTemplate& t = dialog.dialog_template();
  // The font, the window size and every control rectangle are derived from these units, so they
  // are worked out first.
  base_ = ui::BaseUnitsOf(t.font);
  font_ = FontFor(t.font, base_);
  setFont(font_);
  setModal(modal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(ui::DuToPixelsX(t.width, base_), ui::DuToPixelsY(t.height, base_));
  setWindowTitle(Q(dialog.WindowText()));
  // A label whose caption has a mnemonic hands the focus to the control that follows it
  // in the table, as the system's dialogs do; its letter is shown underlined.
  QLabel* waiting_label = nullptr;
  std::vector<Entry> labels;
  // Qt's default Tab order is the order in which widgets are created, so the table's order is also
  // the order of the Tab key.
  for (const ui::Control& c : t.controls) {
    QWidget* w = MakeWidget(c);
    if (!w) continue;
    // Statics, group boxes and owner-drawn areas are passed over, and the label goes on waiting
    // for a later control.
    if (waiting_label != nullptr && c.kind != ControlKind::kStatic && c.kind != ControlKind::kGroupBox &&
        c.kind != ControlKind::kOwnerDrawn) {
      waiting_label->setBuddy(w);
      waiting_label = nullptr;
    }
    // A second label with a mnemonic replaces one that is still waiting, which then stays without
    // a buddy.
    if (c.kind == ControlKind::kStatic && HasMnemonic(c.caption)) {
      waiting_label = static_cast<QLabel*>(w);
      labels.push_back({&c, w});
    }
    ui::PixelRect r = ui::ToPixels(c.rect, base_);
    if (c.kind == ControlKind::kComboBox && !(c.style & ui::kSimpleCombo)) {
      // The table's height includes the dropped list; the box itself is one line.
      r.h = std::min(r.h, base_.y + 10);
    }
    // Placed before Sync, which lays out the parts of a simple combo from the widget's present
    // size.
    w->setGeometry(r.x, r.y, r.w, r.h);
    w->installEventFilter(this);
    ids_[w] = c.id;
    Entry entry{&c, w};
    // Controls with kStaticId share that id and can't be looked up, so they are left out and keep
    // what Sync gives them in this constructor. Entries point into the template's controls, which
    // must therefore stay in place as long as the window.
    if (c.id != ui::kStaticId) entries_[c.id] = entry;
    Sync(entry);
  }
  // The first Sync of these labels ran before they had a buddy and took the '&' out of the
  // caption. With a buddy set, this second one leaves the mark in for Qt to underline; a label
  // that found no control stays without it.
  for (const Entry& label : labels) Sync(label);
}

QtDialogWindow::~QtDialogWindow() = default;

void QtDialogWindow::Gesture(const std::function<void()>& gesture) {
  // Widget signals go through here so that none of them reaches the dialog once it is
  // disconnected.
  if (connected_) gesture();
}

// Makes the bare widget and connects its signals; texts, items, positions and the enabled and
// visible flags are left to Sync. Each widget is a child of this window, which deletes it. The
// lambdas take the id by value because they outlive this call. A kind that isn't handled gives
// null, and the constructor skips the control.
QWidget* QtDialogWindow::MakeWidget(const ui::Control& c) {
  const int id = c.id;
  switch (c.kind) {
    case ControlKind::kStatic: {
      auto* label = new QLabel(this);
      label->setAlignment(TextAlignment(c.style) | Qt::AlignTop);
      label->setWordWrap(true);
      if (c.style & ui::kSunken) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return label;
    }
    case ControlKind::kEdit: {
      if (c.style & ui::kMultiLine) {
        auto* edit = new QPlainTextEdit(this);
        edit->setReadOnly(c.style & ui::kReadOnly);
        edit->setLineWrapMode((c.style & ui::kAutoHScroll) ? QPlainTextEdit::NoWrap
                                                           : QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy((c.style & ui::kVScroll) ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAsNeeded);
        if (c.style & ui::kNoBorder) edit->setFrameStyle(QFrame::NoFrame);
        if (c.style & (ui::kCenter | ui::kRight)) {
          QTextOption option = edit->document()->defaultTextOption();
          option.setAlignment(TextAlignment(c.style));
          edit->document()->setDefaultTextOption(option);
        }
        // This signal also fires when the program sets the text. Only the signal blocker in Sync
        // keeps such changes from reaching the dialog as typing.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, id] {
          Gesture([&] { DialogEvents::Type(dialog_, id, Typed(edit->toPlainText())); });
        });
        return edit;
      }
      auto* edit = new QLineEdit(this);
      edit->setReadOnly(c.style & ui::kReadOnly);
      edit->setFrame(!(c.style & ui::kNoBorder));
      if (c.style & ui::kReadOnly) {
        // A read-only field sits on the dialog's own background, as the system draws it.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
      }
      if (c.style & ui::kPassword) edit->setEchoMode(QLineEdit::Password);
      edit->setAlignment(TextAlignment(c.style) | Qt::AlignVCenter);
      // Unlike textChanged, textEdited is sent for the user's edits only.
      connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
        Gesture([&] { DialogEvents::Type(dialog_, id, Typed(text)); });
      });
      return edit;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: {
      QAbstractButton* button = c.kind == ControlKind::kCheckBox
                                    ? static_cast<QAbstractButton*>(new QCheckBox(this))
                                    : new QRadioButton(this);
      button->setAutoExclusive(false);  // the dialog clears the group itself
      connect(button, &QAbstractButton::clicked, this,
              [this, id] { Gesture([&] { DialogEvents::Click(dialog_, id); }); });
      return button;
    }
    case ControlKind::kPushButton: {
      auto* button = new QPushButton(this);
      // Qt would otherwise make a button the default as soon as it got the focus, and the
      // template's default button would lose its mark.
      button->setAutoDefault(false);
      button->setDefault(c.style & ui::kDefaultButton);
      connect(button, &QPushButton::clicked, this,
              [this, id] { Gesture([&] { DialogEvents::Click(dialog_, id); }); });
      return button;
    }
    case ControlKind::kComboBox: {
      if (c.style & ui::kSimpleCombo) {
        auto* combo = new SimpleCombo(this, base_.y + 8);
        connect(combo->edit(), &QLineEdit::textEdited, this, [this, id](const QString& text) {
          Gesture([&] { DialogEvents::Type(dialog_, id, text.toStdString()); });
        });
        // Sent for any change of row, by the user or by the program, so Sync has to block the list
        // itself while it fills it.
        connect(combo->list(), &QListWidget::currentRowChanged, this, [this, id](int row) {
          Gesture([&] { DialogEvents::Select(dialog_, id, row); });
        });
        connect(combo->list(), &QListWidget::itemDoubleClicked, this, [this, combo, id] {
          Gesture([&] { DialogEvents::DoubleClick(dialog_, id, combo->list()->currentRow()); });
        });
        return combo;
      }
      auto* combo = new QComboBox(this);
      combo->setEditable(!(c.style & ui::kDropDownList));
      combo->setInsertPolicy(QComboBox::NoInsert);
      // Sent only when the user picks an entry, including the one already shown.
      connect(combo, &QComboBox::activated, this,
              [this, id](int index) { Gesture([&] { DialogEvents::Select(dialog_, id, index); }); });
      if (combo->lineEdit()) {
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, id](const QString& text) {
          Gesture([&] { DialogEvents::Type(dialog_, id, text.toStdString()); });
        });
      }
      return combo;
    }
    case ControlKind::kListBox: {
      auto* list = new QListWidget(this);
      list->setItemDelegate(new ListRowDelegate(list));
      list->setVerticalScrollBarPolicy((c.style & ui::kVScroll) ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAsNeeded);
      connect(list, &QListWidget::currentRowChanged, this,
              [this, id](int row) { Gesture([&] { DialogEvents::Select(dialog_, id, row); }); });
      connect(list, &QListWidget::itemDoubleClicked, this, [this, list, id] {
        Gesture([&] { DialogEvents::DoubleClick(dialog_, id, list->currentRow()); });
      });
      return list;
    }
    case ControlKind::kGroupBox: {
      auto* box = new GroupFrame(this);
      // Puts the frame beneath controls made before it, which it would otherwise cover and cut off
      // from the mouse.
      box->lower();
      return box;
    }
    case ControlKind::kProgressBar: {
      auto* bar = new QProgressBar(this);
      bar->setTextVisible(false);
      return bar;
    }
    case ControlKind::kSpin: {
      auto* spin = new SpinArrows(this);
      // The arrows hold no value of their own: each click asks the dialog for the present position
      // and sends the neighbouring one, so 5 becomes 6. The range isn't checked here.
      connect(spin->up(), &QToolButton::clicked, this, [this, id] {
        Gesture([&] { DialogEvents::Scroll(dialog_, id, dialog_.Pos(id) + 1); });
      });
      connect(spin->down(), &QToolButton::clicked, this, [this, id] {
        Gesture([&] { DialogEvents::Scroll(dialog_, id, dialog_.Pos(id) - 1); });
      });
      return spin;
    }
    case ControlKind::kSlider: {
      auto* slider =
          new QSlider((c.style & ui::kVertical) ? Qt::Vertical : Qt::Horizontal, this);
      // Also sent when Sync changes the range or the value, and held back there by the blocker.
      connect(slider, &QSlider::valueChanged, this,
              [this, id](int value) { Gesture([&] { DialogEvents::Scroll(dialog_, id, value); }); });
      return slider;
    }
    case ControlKind::kOwnerDrawn:
      // Needs no connections, since the area passes its paint and mouse events on itself.
      return new OwnerDrawnArea(*this, id);
  }
  return nullptr;
}

QWidget* QtDialogWindow::ControlWidget(int id) const {
  // Gives null for an unknown id and for kStaticId, which is never entered in the map.
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second.widget;
}

// Shows the control's state; the widget's own signals stay quiet meanwhile, so only the
// user's gestures reach the dialog.
void QtDialogWindow::Sync(const Entry& entry) {
  const ui::Control& c = *entry.control;
  QWidget* w = entry.widget;
  ui::ControlState fixed;  // for the controls that are never addressed
  fixed.text = c.caption;
  fixed.visible = (c.style & ui::kHidden) == 0;
  fixed.enabled = (c.style & ui::kDisabled) == 0;
  // The dialog must have a state for every id in the template other than kStaticId. For that one,
  // the template's caption and style flags stand in.
  const ui::ControlState& s = c.id == ui::kStaticId ? fixed : *dialog_.State(c.id);
  QSignalBlocker block(w);
  switch (c.kind) {
    case ControlKind::kStatic: {
      auto* label = static_cast<QLabel*>(w);
      label->setText(label->buddy() != nullptr ? Shown(s.text) : LabelText(s.text));
      break;
    }
    case ControlKind::kEdit:
      if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        // Written only when different: setPlainText moves the cursor to the start and clears the
        // undo history, which would disturb the user if typing led back to this sync.
        if (Typed(edit->toPlainText()) != s.text) edit->setPlainText(Shown(s.text));
      } else {
        auto* line = static_cast<QLineEdit*>(w);
        // The limit is set ahead of the text, so it also cuts a text that is too long. A limit of
        // 0 means none was given.
        line->setMaxLength(s.limit ? static_cast<int>(s.limit) : 32767);
        if (line->text() != Q(s.text)) line->setText(Q(s.text));
      }
      break;
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: {
      auto* button = static_cast<QAbstractButton*>(w);
      button->setText(Shown(s.text));
      if (auto* check = qobject_cast<QCheckBox*>(w)) {
        // A check box has three states, with 2 as the undecided one; for a radio button anything
        // but 0 is on.
        check->setCheckState(s.check == 2 ? Qt::PartiallyChecked
                                          : s.check ? Qt::Checked : Qt::Unchecked);
      } else {
        button->setChecked(s.check != 0);
      }
      break;
    }
    case ControlKind::kPushButton:
      static_cast<QPushButton*>(w)->setText(Shown(s.text));
      break;
    case ControlKind::kComboBox:
      if (auto* simple = dynamic_cast<SimpleCombo*>(w)) {
        // Blocking the outer widget doesn't silence its children, and it is the children's signals
        // that are connected.
        QSignalBlocker b1(simple->edit()), b2(simple->list());
        SyncItems(simple->list(), s.items);
        simple->list()->setCurrentRow(s.selection);
        if (simple->edit()->text() != Q(s.text)) simple->edit()->setText(Q(s.text));
        // The list takes what the edit field leaves: in a control 100 high with a field of 24 it
        // starts at 24 and is 76 high.
        simple->list()->setGeometry(0, simple->edit()->height(), w->width(),
                                    w->height() - simple->edit()->height());
        simple->edit()->setFixedWidth(w->width());
        if (s.limit) simple->edit()->setMaxLength(static_cast<int>(s.limit));
      } else {
        auto* combo = static_cast<QComboBox*>(w);
        SyncItems(combo, s.items);
        // Selecting an entry in an editable combo also puts that entry's text in the field, so the
        // dialog's own text has to be set after it.
        combo->setCurrentIndex(s.selection);
        if (combo->isEditable() && combo->currentText() != Q(s.text)) {
          combo->setEditText(Q(s.text));
        }
        if (combo->lineEdit() && s.limit) {
          combo->lineEdit()->setMaxLength(static_cast<int>(s.limit));
        }
      }
      break;
    case ControlKind::kListBox: {
      auto* list = static_cast<QListWidget*>(w);
      SyncItems(list, s.items);
      list->setCurrentRow(s.selection);
      // Whole rows only, as the system's list boxes size themselves: the last row showed
      // cut in half.
      if (list->count() > 0) {
        const int row = list->sizeHintForRow(0);
        const int frame = 2 * list->frameWidth();
        // Measured from the template and not from the widget, which may already have been
        // shortened; this way the list can grow again when its row height changes. With a height
        // of 100, a frame of 2 and rows of 18, five rows fit and the list becomes 92 high.
        const int height = ui::ToPixels(c.rect, base_).h;
        if (row > 0 && height > frame + row) list->resize(list->width(), frame + (height - frame) / row * row);
      }
      break;
    }
    case ControlKind::kGroupBox:
      static_cast<GroupFrame*>(w)->SetTitle(LabelText(s.text));
      break;
    case ControlKind::kProgressBar: {
      auto* bar = static_cast<QProgressBar*>(w);
      // The limits may come in falling order; 100 to 0 is shown as 0 to 100.
      bar->setRange(std::min(s.lower, s.upper), std::max(s.lower, s.upper));
      // QProgressBar ignores a value outside its range, so the position is clamped to move the bar
      // to the nearer end instead.
      bar->setValue(std::clamp(s.pos, bar->minimum(), bar->maximum()));
      break;
    }
    case ControlKind::kSlider: {
      auto* slider = static_cast<QSlider*>(w);
      slider->setRange(std::min(s.lower, s.upper), std::max(s.lower, s.upper));
      slider->setValue(s.pos);
      break;
    }
    // These have no content to copy; only the enabled and visible flags below apply to them.
    case ControlKind::kSpin:
    case ControlKind::kOwnerDrawn:
      break;
  }
  w->setEnabled(s.enabled);
  w->setVisible(s.visible);
}

void QtDialogWindow::ControlChanged(int id) {
  // An id that has no entry is ignored.
  auto it = entries_.find(id);
  if (it != entries_.end()) Sync(it->second);
}

void QtDialogWindow::CaptionChanged() { setWindowTitle(Q(dialog_.WindowText())); }

void QtDialogWindow::Repaint(int id) {
  // An id of 0 stands for all owner-drawn areas. update() only queues the paint, so several calls
  // in a row can end in a single one.
  for (const auto& [control_id, entry] : entries_) {
    if (entry.control->kind == ControlKind::kOwnerDrawn && (id == 0 || id == control_id)) {
      entry.widget->update();
    }
  }
}

void QtDialogWindow::Focus(int id) {
  if (QWidget* w = ControlWidget(id)) w->setFocus();
}

void QtDialogWindow::EndModal(int result) {
  // done() ends the modal loop and hands it the result. A modeless window has no loop to end, so
  // it is only hidden and the result isn't used.
  if (modal_) {
    done(result);
  } else {
    hide();
  }
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
  // Gets the keys that the focused widget left unhandled. None is passed on to QDialog, whose own
  // handling would click the default button on Enter and close the window on Esc.
  if (!connected_) return;
  switch (event->key()) {
    case Qt::Key_Escape:
      DialogEvents::Escape(dialog_);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      DialogEvents::Enter(dialog_);
      return;
    default:
      // Keys without a code give 0 and are dropped.
      if (int key = KeyCode(event->key())) DialogEvents::Key(dialog_, key);
  }
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
  // ended() is asked before the call, so that a dialog already finished isn't told to close twice,
  // and again below, because handling Close may have ended it.
  if (connected_ && !dialog_.ended()) DialogEvents::Close(dialog_);
  // The window goes only when the dialog ended (or is being taken down); a modeless one
  // goes only by DestroyWindow.
  if (connected_ && (!dialog_.ended() || !modal_)) {
    event->ignore();
  } else {
    event->accept();
  }
}

// QDialog's own Esc handling: the dialog decides instead.
void QtDialogWindow::reject() {
  // The base class isn't called, so the window stays up unless the dialog ends itself.
  if (connected_) DialogEvents::Escape(dialog_);
}

void QtDialogWindow::mousePressEvent(QMouseEvent* e) {
  // Positions are already client pixels here, so there is no offset, and 0 is passed as the
  // control id.
  SendMouse(*this, e, ui::MouseAction::kDown, 0, {});
}
void QtDialogWindow::mouseReleaseEvent(QMouseEvent* e) {
  SendMouse(*this, e, ui::MouseAction::kUp, 0, {});
}
void QtDialogWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  SendMouse(*this, e, ui::MouseAction::kDoubleClick, 0, {});
}
void QtDialogWindow::mouseMoveEvent(QMouseEvent* e) {
  SendMouse(*this, e, ui::MouseAction::kMove, 0, {});
}
void QtDialogWindow::wheelEvent(QWheelEvent* e) {
  // Purely sideways scrolling has no vertical delta and is left out. The delta goes on in Qt's
  // unit, where one notch of a common wheel is 120.
  if (!connected_ || e->angleDelta().y() == 0) return;
  const QPoint p = e->position().toPoint();
  ui::MouseEvent m{ui::MouseAction::kWheel, ui::MouseButton::kNone, p.x(), p.y(), 0};
  m.wheel_delta = e->angleDelta().y();
  DialogEvents::Mouse(dialog_, m);
  e->accept();
}

// Watches the control widgets for focus and tooltip events before they see them. Focus events are
// reported to the dialog and still go on to the widget, which needs them for its cursor and focus
// mark.
bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && connected_) {
    // Only moves within the dialog count; the window losing or regaining the activation
    // (a message box shown from a handler) is not the user leaving a control.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    auto it = ids_.find(watched);
    if (it != ids_.end() && it->second != ui::kStaticId &&
        reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      DialogEvents::FocusChange(dialog_, it->second, event->type() == QEvent::FocusIn);
    }
  }
  if (event->type() == QEvent::ToolTip && connected_) {
    auto it = ids_.find(watched);
    if (it != ids_.end() && it->second != ui::kStaticId) {
      std::string tip = DialogEvents::Hover(dialog_, it->second);
      auto* help = static_cast<QHelpEvent*>(event);
      // An empty tip also takes down one still showing from another control.
      if (tip.empty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), Q(tip), static_cast<QWidget*>(watched));
      }
      // Handled here, so the widget doesn't show a tooltip of its own as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace plat::qt
