/*
 * Runs a program's main window on Qt Widgets and passes mouse, key, wheel, command, timer, size
 * and close events to its ui::FrameClient. The client draws into a picture kept by the view area:
 * QtMainFrame::Dispatch attaches a device on that picture for the length of a client call, and the
 * view's paint event only copies the result to the screen. CreateFrame builds and shows the window
 * first and calls the client's OnCreate last; size changes before that are not passed on. Menus,
 * tool bar and shortcuts share command ids, and the client's update queries set their enabled and
 * checked states. The free functions at the end drive or inspect a frame from code, without a
 * user.
 */
#include "platform/qt/qt_main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platform/qt/qt_gdi_device.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/qt/qt_ui_dialog_widgets.h"
#include "platform/qt/qt_ui_dialogs.h"
#include "platform/ui/dialog_backend.h"

namespace plat::qt {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// The view area's background before the program paints it.
constexpr QRgb kBlankView = qRgb(192, 192, 192);

// Move events carry no button of their own, so they come out as kNone, as do extra buttons such as
// back and forward.
ui::MouseButton ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return ui::MouseButton::kLeft;
    case Qt::RightButton: return ui::MouseButton::kRight;
    case Qt::MiddleButton: return ui::MouseButton::kMiddle;
    default: return ui::MouseButton::kNone;
  }
}

// A tool bar picture of our own: the label on a rounded tile of the button's colour.
QIcon LabelIcon(const ui::ToolBarButton& b) {
  constexpr int kSide = 20;
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The colour has red in its lowest byte, as a GDI COLORREF does: 0x0000FF is pure red.
  const QColor tile(b.colour & 0xFF, (b.colour >> 8) & 0xFF, (b.colour >> 16) & 0xFF);
  p.setPen(tile.darker(140));
  p.setBrush(tile);
  // The half-pixel offset puts the one-pixel border on whole pixels: its centre runs from 1.5 to
  // 18.5, so it fills columns 1 and 18 instead of smearing over two.
  p.drawRoundedRect(QRectF(1.5, 1.5, kSide - 3, kSide - 3), 4, 4);
  QFont font = p.font();
  font.setBold(true);
  const QString label = Q(b.label);
  // The largest size at which the whole label fits inside the tile's border; a label still
  // too wide at the smallest size is narrowed, never cut.
  constexpr int kInside = kSide - 4;
  int size = 13;
  // Tries 13 down to 8. If none fits, the loop ends at 7, which is used untested and may need the
  // narrowing below.
  for (; size > 7; --size) {
    font.setPixelSize(size);
    const QFontMetrics m(font);
    if (m.horizontalAdvance(label) <= kInside && m.height() <= kSide) break;
  }
  font.setPixelSize(size);
  p.setFont(font);
  // Keeps the label readable on light and dark tiles alike.
  p.setPen(tile.lightness() > 150 ? Qt::black : Qt::white);
  const int width = QFontMetrics(font).horizontalAdvance(label);
  if (width > kInside) {
    // Scales about the tile's middle, so the label stays centred. A label 24 wide is shrunk by 16
    // / 24 to fill the 16 inside the border.
    p.translate(kSide / 2.0, 0);
    p.scale(double(kInside) / width, 1.0);
    p.translate(-kSide / 2.0, 0);
  }
  // drawText clips to its rectangle, so that must be as wide as the unscaled label: for 24 it runs
  // from -2 to 22, still centred on 10.
  const int wide = std::max(width, kSide);
  p.drawText(QRect((kSide - wide) / 2, 0, wide, kSide), Qt::AlignCenter, label);
  return QIcon(pixmap);
}

QIcon ButtonIcon(const ui::ToolBarButton& b) {
  if (!b.theme_icon.empty()) {
    QIcon themed = QIcon::fromTheme(Q(b.theme_icon));
    // A theme can yield an icon that is not null yet has no picture in any size; the button would
    // look empty, so the label tile is used instead.
    if (!themed.isNull() && !themed.availableSizes().isEmpty()) return themed;
  }
  return LabelIcon(b);
}

}  // namespace

class QtMainFrame;

// The view area: shows the picture; hands the input to the frame.
class QtViewArea : public QWidget {
 public:
  explicit QtViewArea(QtMainFrame* frame) : frame_(frame) {
    // The view must be able to take the focus, by click or Tab, or key events would not reach it.
    setFocusPolicy(Qt::StrongFocus);
    // Moves are wanted with no button pressed too; Qt otherwise reports them only during a drag.
    setMouseTracking(true);
    // Qt does not clear the area before a paint event, so paintEvent has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
  }
  // Returned by reference, because the frame paints into this very image and replaces it when the
  // size changes.
  QImage& picture() { return picture_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (picture_.isNull()) {
      p.fillRect(rect(), QColor(kBlankView));
    } else {
      p.drawImage(0, 0, picture_);
    }
  }
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override { Mouse(e, ui::MouseAction::kDown); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, ui::MouseAction::kUp); }
  // Qt sends this in place of the second press, so a double click reaches the client as down, up,
  // double click, up.
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, ui::MouseAction::kDoubleClick); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, ui::MouseAction::kMove); }
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void Mouse(QMouseEvent* e, ui::MouseAction action);
  QtMainFrame* frame_;
  QImage picture_;
  // The Home key is down: the mouse events carry it (Qt's modifiers do not).
  bool home_held_ = false;
};

// The window is both the Qt main window and the ui::FrameWindow the client works with. It does not
// own the client, which must outlive it, since timers, actions and input events call it.
class QtMainFrame : public QMainWindow, public ui::FrameWindow {
 public:
  QtMainFrame(const ui::FrameDescription& d, ui::FrameClient* client) : client_(client) {
    setWindowTitle(Q(d.title));
    view_ = new QtViewArea(this);
    setCentralWidget(view_);
    BuildMenus(d.menu_bar);
    BuildToolBar(d.tool_bar);
    BuildStatusBar(d.panes);
    for (const ui::Accelerator& a : d.accelerators) {
      // Registered under the same id as the menu's and tool bar's actions, so the update queries
      // switch the shortcut off together with them. Adding it to the window makes the shortcut
      // work without a visible entry.
      QAction* action = Action(a.id, QString());
      action->setShortcut(QKeySequence(Q(a.keys)));
      addAction(action);
    }
    if (d.has_placement) {
      resize(d.placement.width, d.placement.height);
      move(d.placement.x, d.placement.y);
    } else {
      resize(1024, 720);
    }
    // The tool bar and the menus show their commands' states as the client's update
    // queries answer, asked while the program is idle.
    auto* idle = new QTimer(this);
    QObject::connect(idle, &QTimer::timeout, this, [this] { UpdateAll(); });
    idle->start(300);
  }

  // Runs `call` with the view's device attached, then shows the picture.
  void Dispatch(const std::function<void()>& call) {
    // A client call can lead back here, for example when it sends a command. The inner call then
    // uses the device already attached: Qt allows one active painter on an image, and detaching
    // after the inner call would leave the outer one with no surface.
    if (depth_ > 0) {
      call();
      return;
    }
    QImage& picture = view_->picture();
    if (picture.isNull()) EnsurePicture();
    ++depth_;
    {
      // The block ends the painter before the view is asked to repaint. The device is declared
      // after the painter it draws through, so it is destroyed first.
      QPainter painter(&picture);
      QtGdiDevice device(&painter);
      client_->AttachViewSurface(&device, picture.width(), picture.height());
      call();
      // The device dies at the end of the block, so the client must not keep its pointer.
      client_->AttachViewSurface(nullptr, 0, 0);
    }
    --depth_;
    // Only schedules a paint event; several calls in a row lead to one repaint.
    view_->update();
  }

  void EnsurePicture() {
    // An image with a zero side is null and cannot be painted on, so a view of 0 x 300 gets a
    // picture of 1 x 300.
    const QSize size = view_->size().expandedTo(QSize(1, 1));
    QImage& picture = view_->picture();
    // An unchanged size keeps what has been drawn. Any other size starts from a blank picture.
    if (picture.size() == size) return;
    picture = QImage(size, QImage::Format_RGB32);
    picture.fill(kBlankView);
  }

  void ViewResized() {
    // Showing the window already resizes the view; the client must not hear of sizes before its
    // OnCreate.
    if (!created_) return;
    EnsurePicture();
    const int w = view_->picture().width();
    const int h = view_->picture().height();
    Dispatch([&] { client_->OnViewSize(w, h); });
  }

  bool FinishCreate() {
    created_ = true;
    // Sizes were ignored until now, so the picture is fitted to the view before the client first
    // draws.
    EnsurePicture();
    bool ok = false;
    Dispatch([&] { ok = client_->OnCreate(*this); });
    return ok;
  }

  ui::FrameClient* client() { return client_; }
  QtViewArea* view() { return view_; }
  QMenu* context_menu() { return context_menu_; }
  const std::vector<int>& tool_bar_ids() const { return tool_bar_ids_; }
  const std::vector<int>& menu_ids() const { return menu_ids_; }
  QAction* FindAction(int id) {
    // The first action registered for an id stands for all of them, since UpdateAction gives them
    // the same state. Menus are built before the tool bar and the shortcuts.
    auto it = actions_.find(id);
    return it == actions_.end() || it->second.empty() ? nullptr : it->second.front();
  }

  // --- ui::FrameWindow
  void SetTitle(std::string_view utf8) override { setWindowTitle(Q(utf8)); }
  std::string Title() const override { return windowTitle().toStdString(); }
  void SetPaneText(int index, std::string_view utf8) override {
    // An index outside the panes is ignored.
    if (index < 0 || index >= int(panes_.size())) return;
    QLabel* label = panes_[size_t(index)];
    label->setText(Q(utf8));
    // The pane follows its text, growing and shrinking with it. Pane 0 takes the spare room and
    // needs no minimum.
    if (index > 0) label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 12);
  }
  std::string PaneText(int index) const override {
    if (index < 0 || index >= int(panes_.size())) return {};
    return panes_[size_t(index)]->text().toStdString();
  }
  std::vector<int> ToolBarIds() const override { return tool_bar_ids_; }
  ui::CommandUpdate ShownState(int id) const override {
    // Asks the client now, so the answer does not lag behind by up to one idle interval. The
    // method is const for callers, though the query changes the actions.
    const_cast<QtMainFrame*>(this)->UpdateAll();
    auto it = actions_.find(id);
    // An id without an action counts as disabled and unchecked.
    if (it == actions_.end() || it->second.empty()) return {false, false};
    return {it->second.front()->isEnabled(), it->second.front()->isChecked()};
  }
  ui::WindowRect FrameRect() const override {
    // Includes the window's title bar and borders, unlike geometry().
    const QRect r = frameGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  void ViewSize(int* width, int* height) const override {
    *width = view_->width();
    *height = view_->height();
  }
  void SendCommand(int id) override {
    Dispatch([&] { client_->OnCommand(id); });
  }
  void SetTimer(int id, int milliseconds) override {
    // The timer repeats and is a child of the frame, so it stops at the latest when the frame is
    // destroyed.
    auto* timer = new QTimer(this);
    QObject::connect(timer, &QTimer::timeout, this, [this, id] {
      Dispatch([&] { client_->OnTimer(id); });
    });
    timer->start(milliseconds);
  }
  void ShowContextMenu(const ui::MenuEntry& popup, int x, int y) override {
    // One context menu exists at a time. The previous one takes its actions with it, which is why
    // they are not entered in actions_, where their pointers would be left dangling.
    delete context_menu_;
    context_menu_ = new QMenu(this);
    FillMenu(context_menu_, popup.items, nullptr, context_menu_);
    // Sets the top level's states before it shows; submenus are updated when they open.
    UpdateMenu(context_menu_);
    // Shown without waiting: the chosen command arrives through its action.
    context_menu_->popup(view_->mapToGlobal(QPoint(x, y)));
  }
  void SetViewCursor(ui::ViewCursor cursor) override {
    switch (cursor) {
      case ui::ViewCursor::kArrow: view_->unsetCursor(); break;
      case ui::ViewCursor::kGesture: view_->setCursor(Qt::CrossCursor); break;
      case ui::ViewCursor::kWait: view_->setCursor(Qt::WaitCursor); break;
    }
  }
  void Minimise() override { showMinimized(); }
  void Close() override { close(); }

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (!closing_) {
      // Set before the call, so a further close event does not run OnClose again, and the idle
      // timer stops querying a client that is shutting down.
      closing_ = true;
      Dispatch([&] { client_->OnClose(); });
    }
    // The client is told of the close but cannot refuse it.
    e->accept();
  }

 private:
  // A command's action. The frame's own actions are kept for the update queries; those of
  // a context menu live with that menu.
  QAction* Action(int id, const QString& text, QObject* owner = nullptr) {
    auto* action = new QAction(text, owner ? owner : this);
    // UpdateMenu and ChooseContextMenuItem read the id back from here.
    action->setData(id);
    if (owner == nullptr) actions_[id].push_back(action);
    QObject::connect(action, &QAction::triggered, this, [this, id] {
      Dispatch([&] { client_->OnCommand(id); });
    });
    return action;
  }

  void FillMenu(QMenu* menu, const std::vector<ui::MenuEntry>& items, std::vector<int>* ids,
                QObject* owner = nullptr) {
    for (const ui::MenuEntry& e : items) {
      // An entry with items of its own is a submenu whatever its id; of the rest, id 0 means a
      // separator.
      if (!e.items.empty()) {
        QMenu* sub = menu->addMenu(Q(e.text));
        FillMenu(sub, e.items, ids, owner);
        QObject::connect(sub, &QMenu::aboutToShow, this, [this, sub] { UpdateMenu(sub); });
      } else if (e.id == 0) {
        menu->addSeparator();
      } else {
        QAction* action = Action(e.id, Q(e.text), owner);
        menu->addAction(action);
        // Ids are collected depth first, in the order the menus show them, without separators.
        if (ids) ids->push_back(e.id);
      }
    }
  }

  void BuildMenus(const std::vector<ui::MenuEntry>& popups) {
    for (const ui::MenuEntry& p : popups) {
      QMenu* menu = menuBar()->addMenu(Q(p.text));
      FillMenu(menu, p.items, &menu_ids_);
      QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    }
  }

  void BuildToolBar(const std::vector<ui::ToolBarButton>& buttons) {
    tool_bar_ = new QToolBar(this);
    tool_bar_->setObjectName("toolbar128");
    tool_bar_->setIconSize(QSize(20, 20));
    tool_bar_->setMovable(true);
    // 41 entries in one column: the buttons sit close together.
    tool_bar_->setStyleSheet("QToolBar { spacing: 0px; } QToolButton { padding: 1px; margin: 0px; }");
    for (const ui::ToolBarButton& b : buttons) {
      // Separators are recorded too, as 0, so the list mirrors the described bar entry by entry.
      tool_bar_ids_.push_back(b.id);
      if (b.id == 0) {
        tool_bar_->addSeparator();
        continue;
      }
      QAction* action = Action(b.id, Q(b.tip));
      action->setIcon(ButtonIcon(b));
      action->setToolTip(Q(b.tip));
      action->setStatusTip(Q(b.tip));
      tool_bar_->addAction(action);
    }
    addToolBar(Qt::LeftToolBarArea, tool_bar_);
  }

  void BuildStatusBar(const std::vector<ui::StatusPane>& panes) {
    QStatusBar* bar = statusBar();
    for (size_t i = 0; i < panes.size(); ++i) {
      auto* label = new QLabel(this);
      label->setContentsMargins(4, 0, 4, 0);
      if (i == 0) {
        // Takes all the spare width. Temporary messages, such as the tool bar's status tips, cover
        // widgets added this way but not the permanent ones.
        bar->addWidget(label, 1);
      } else {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Wide enough for the sample text from the start; SetPaneText later fits the pane to its
        // real text.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(Q(panes[i].width_text)) + 12);
        bar->addPermanentWidget(label);
      }
      panes_.push_back(label);
    }
  }

  void UpdateAction(int id, const std::vector<QAction*>& actions) {
    ui::CommandUpdate u;
    client_->OnUpdateCommand(id, &u);
    for (QAction* a : actions) {
      a->setEnabled(u.enabled);
      // Only a checkable action can show a check, so it becomes checkable when its state first has
      // to change. Commands that are never checked stay plain entries.
      if (u.checked != a->isChecked()) a->setCheckable(true);
      // Changing the check from code emits toggled, not triggered, so no command is sent back to
      // the client.
      a->setChecked(u.checked);
    }
  }

  void UpdateMenu(QMenu* menu) {
    for (QAction* a : menu->actions()) {
      // Separators and submenu titles carry no command id to ask about.
      if (!a->isSeparator() && a->menu() == nullptr) UpdateAction(a->data().toInt(), {a});
    }
  }

  void UpdateAll() {
    // The client has had its OnClose; the actions keep their last states.
    if (closing_) return;
    for (const auto& [id, list] : actions_) UpdateAction(id, list);
  }

  ui::FrameClient* client_;
  QtViewArea* view_ = nullptr;
  QToolBar* tool_bar_ = nullptr;
  std::vector<QLabel*> panes_;
  // One id can have several actions, from the menus, the tool bar and the shortcuts. The frame
  // owns them.
  std::map<int, std::vector<QAction*>> actions_;
  std::vector<int> tool_bar_ids_;
  std::vector<int> menu_ids_;
  // Becomes null by itself if the menu is deleted elsewhere.
  QPointer<QMenu> context_menu_;
  // 1 while a client call runs with the device attached, otherwise 0; nested calls do not count
  // further.
  int depth_ = 0;
  bool created_ = false;
  bool closing_ = false;
};

void QtViewArea::resizeEvent(QResizeEvent*) { frame_->ViewResized(); }

void QtViewArea::Mouse(QMouseEvent* e, ui::MouseAction action) {
  ui::ViewMouseEvent m;
  m.action = action;
  // The button that caused the event, not those held down.
  m.button = ButtonOf(e->button());
  const QPoint at = e->position().toPoint();
  // View coordinates are picture pixels, as the picture is drawn at (0, 0) unscaled. During a drag
  // they can be negative or beyond the view's size.
  m.x = at.x();
  m.y = at.y();
  m.ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
  m.shift = (e->modifiers() & Qt::ShiftModifier) != 0;
  m.home = home_held_;
  frame_->Dispatch([&] { frame_->client()->OnViewMouse(m); });
}

void QtViewArea::wheelEvent(QWheelEvent* e) {
  // In eighths of a degree: a usual mouse notch is 120, positive away from the user. Purely
  // sideways scrolling gives 0 and is not passed on.
  const int delta = e->angleDelta().y();
  if (delta != 0) frame_->Dispatch([&] { frame_->client()->OnViewWheel(delta); });
  e->accept();
}

void QtViewArea::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Home) home_held_ = true;
  const int key = KeyCode(e->key());
  // Keys without a code for the client go Qt's usual way, on to the parent widgets.
  if (key == 0) {
    QWidget::keyPressEvent(e);
    return;
  }
  frame_->Dispatch([&] { frame_->client()->OnViewKey(key); });
}

void QtViewArea::keyReleaseEvent(QKeyEvent* e) {
  // A held key repeats as releases and presses; only the last release lets it go.
  if (e->key() == Qt::Key_Home && !e->isAutoRepeat()) home_held_ = false;
  QWidget::keyReleaseEvent(e);
}

void QtViewArea::focusOutEvent(QFocusEvent* e) {
  // The release goes elsewhere once the focus has left.
  home_held_ = false;
  QWidget::focusOutEvent(e);
}

QtFramePlatform::~QtFramePlatform() { DestroyFrame(); }

ui::FrameWindow* QtFramePlatform::CreateFrame(const ui::FrameDescription& description,
                                              ui::FrameClient* client) {
  if (EnsureApplication() == nullptr) return nullptr;
  // The platform holds one frame; a pointer from an earlier CreateFrame is invalid from here on.
  DestroyFrame();
  frame_ = new QtMainFrame(description, client);
  // Dialogs without a parent belong to the frame, and the commands they send reach it.
  if (auto* dialogs = dynamic_cast<QtDialogBackend*>(&ui::CurrentDialogBackend())) {
    dialogs->SetMainWindow(frame_);
    // The handler captures the frame itself, so it must be removed before the frame is deleted;
    // DestroyFrame does that.
    QtMainFrame* frame = frame_;
    dialogs->SetCommandHandler([frame](int id) {
      frame->Dispatch([&] { frame->client()->OnCommand(id); });
    });
  }
  frame_->show();
  // A program just started (by the launcher, whose dialog stays open) comes to the front.
  frame_->raise();
  frame_->activateWindow();
  // Lets the window take its real size, so that FinishCreate makes a picture of the right size for
  // OnCreate.
  QApplication::processEvents();
  // A client that refuses in OnCreate ends the frame, and the caller gets null.
  if (!frame_->FinishCreate()) {
    DestroyFrame();
    return nullptr;
  }
  return frame_;
}

int QtFramePlatform::Run() {
  // Without a frame no window could close and end the event loop, so it is not started.
  if (frame_ == nullptr) return 1;
  QApplication::setQuitOnLastWindowClosed(true);
  const int code = QApplication::exec();
  return code;
}

void QtFramePlatform::DestroyFrame() {
  if (frame_ == nullptr) return;
  if (auto* dialogs = dynamic_cast<QtDialogBackend*>(&ui::CurrentDialogBackend())) {
    // Dialogs let go of the frame before it is deleted, or they would keep a dangling parent and
    // command handler.
    dialogs->SetMainWindow(nullptr);
    dialogs->SetCommandHandler({});
  }
  // Takes the view, actions and timers with it. Deleting a widget sends no close event, so OnClose
  // is not called here.
  delete frame_;
  frame_ = nullptr;
}

// Gives null for a null frame or one of another platform; the functions below rely on the same
// cast.
QMainWindow* MainWindowOf(ui::FrameWindow* frame) { return dynamic_cast<QtMainFrame*>(frame); }

QWidget* ViewAreaOf(ui::FrameWindow* frame) {
  auto* f = dynamic_cast<QtMainFrame*>(frame);
  return f ? f->view() : nullptr;
}

void ProcessFrameEvents() { QApplication::processEvents(); }

bool SaveFrameShot(ui::FrameWindow* frame, const std::string& png_path) {
  auto* f = dynamic_cast<QtMainFrame*>(frame);
  if (f == nullptr) return false;
  // Lets pending repaints and layout happen first, so the shot shows the current state.
  QApplication::processEvents();
  QImage shot = f->grab().toImage();
  QMenu* menu = f->context_menu();
  // A popup is a window of its own and missing from the frame's grab, so it is painted in at its
  // place. Its position is in screen coordinates and has to be mapped to the frame.
  if (menu != nullptr && menu->isVisible()) {
    QPainter p(&shot);
    const QPoint at = f->mapFromGlobal(menu->pos());
    p.drawImage(at, menu->grab().toImage());
  }
  return shot.save(QString::fromStdString(png_path), "PNG");
}

std::vector<uint32_t> ViewPicturePixels(ui::FrameWindow* frame) {
  auto* f = dynamic_cast<QtMainFrame*>(frame);
  if (f == nullptr) return {};
  QApplication::processEvents();
  // Each pixel becomes one 32-bit value, 0xFFRRGGBB, whatever format the picture has.
  const QImage picture = f->view()->picture().convertToFormat(QImage::Format_RGB32);
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()));
  for (int y = 0; y < picture.height(); ++y) {
    // Rows are fetched one by one, top row first, so the result is width * height values without
    // any padding between lines.
    const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
    pixels.insert(pixels.end(), row, row + picture.width());
  }
  return pixels;
}

void CloseContextMenu(ui::FrameWindow* frame) {
  auto* f = dynamic_cast<QtMainFrame*>(frame);
  if (f && f->context_menu()) f->context_menu()->close();
}

bool ChooseContextMenuItem(ui::FrameWindow* frame, int id) {
  auto* f = dynamic_cast<QtMainFrame*>(frame);
  if (f == nullptr || f->context_menu() == nullptr) return false;
  std::vector<QAction*> all;
  // A std::function, because the lambda calls itself to walk into submenus.
  std::function<void(QMenu*)> collect = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->menu()) {
        collect(a->menu());
      } else {
        all.push_back(a);
      }
    }
  };
  QMenu* menu = f->context_menu();
  collect(menu);
  for (QAction* a : all) {
    if (!a->isSeparator() && a->data().toInt() == id && a->isEnabled()) {
      // Closed first, as when a user picks an entry. Closing only hides the menu, so the action is
      // still there to trigger.
      menu->close();
      a->trigger();
      return true;
    }
  }
  return false;
}

bool ClickToolBarButton(ui::FrameWindow* frame, int id) {
  auto* f = dynamic_cast<QtMainFrame*>(frame);
  if (f == nullptr) return false;
  f->ShownState(id);  // the update query first, as the idle time would run it
  QAction* a = f->FindAction(id);
  // A disabled button does nothing when clicked, so that is reported as false.
  if (a == nullptr || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

void SendViewMouseMove(ui::FrameWindow* frame, int x, int y, int buttons) {
  QWidget* view = ViewAreaOf(frame);
  if (view == nullptr) return;
  // QTest::mouseMove moves the cursor, which the offscreen platform does not follow; the
  // event is sent as the window system would.
  const QPointF at(x, y);
  // The held buttons go in as Qt's button bits, while the event's own button is none, as in a real
  // move.
  QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton,
                   Qt::MouseButtons(buttons), Qt::NoModifier);
  // Delivered at once, so the client has handled the move when this returns.
  QApplication::sendEvent(view, &move);
}

void SendViewWheel(ui::FrameWindow* frame, int delta, int x, int y) {
  QWidget* view = ViewAreaOf(frame);
  if (view == nullptr) return;
  const QPointF at(x, y);
  // The turn goes in as the vertical angle, which is what wheelEvent reads; a delta of 0 does not
  // reach the client.
  QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
}

std::vector<int> MenuBarCommandIds(ui::FrameWindow* frame) {
  auto* f = dynamic_cast<QtMainFrame*>(frame);
  return f ? f->menu_ids() : std::vector<int>();
}

}  // namespace plat::qt
