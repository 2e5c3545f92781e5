#include "app/start/main_window.h"

#include "app/commands/version_check.h"
#include "app/commands/view_commands.h"
#include "core/settings.h"
#include "platform/text/cp932.h"
#include "resources/main_menus.h"

namespace {

// The document of the window: its title goes to the frame's caption.
class WindowDocument : public CQxDoc {
 public:
  explicit WindowDocument(plat::ui::FrameWindow** window) : window_(window) {}
  void SetTitle(const std::string& title) override {
    if (title == GetTitle()) return;
    CQxDoc::SetTitle(title);
    if (*window_ != nullptr) {
      (*window_)->SetTitle(plat::text::DisplayText(title) + " - Ordavin");
    }
  }

 private:
  plat::ui::FrameWindow** window_;
};

// The window whose view the input hooks serve.
KelvoraWindow* g_window = nullptr;

void SetViewCursor(int32_t kind) {
  if (g_window == nullptr || g_window->window() == nullptr) return;
  g_window->window()->SetViewCursor(kind == 1   ? plat::ui::ViewCursor::kGesture
                                    : kind == 2 ? plat::ui::ViewCursor::kWait
                                                : plat::ui::ViewCursor::kArrow);
}

void ShowViewContextMenu(int32_t x, int32_t y) {
  if (g_window == nullptr || g_window->window() == nullptr) return;
  g_window->window()->ShowContextMenu(res::ContextMenu186(), x, y);
}

bool HomeKeyHeld() { return g_window != nullptr && g_window->home_held(); }

}  // namespace

KelvoraWindow::KelvoraWindow() = default;

KelvoraWindow::~KelvoraWindow() { Destroy(); }

bool KelvoraWindow::Create(plat::ui::FramePlatform& platform) {
  platform_ = &platform;
  document_ = std::make_unique<WindowDocument>(&window_);
  plat::ui::FrameDescription description;
  if (!frame_.PreCreateWindow(&description)) {
    document_.reset();
    return false;
  }
  window_ = platform.CreateFrame(description, this);
  if (window_ == nullptr) {
    // The framework's failure: no settings are written for it.
    destroyed_ = true;
    return false;
  }
  return true;
}

void KelvoraWindow::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // The view's destruction keeps the window placement for the settings file.
  if (window_ != nullptr) SaveWindowPlacement(window_->FrameRect());
  document_.reset();
  if (g_window == this) {
    g_window = nullptr;
    QxViewInputHooks.SetCursor = nullptr;
    QxViewInputHooks.ShowContextMenu = nullptr;
    QxViewInputHooks.HomeKeyHeld = nullptr;
  }
}

void KelvoraWindow::Minimise() {
  if (window_) window_->Minimise();
}

void KelvoraWindow::RedrawView() {
  if (window_ == nullptr) return;
  // Outside a call of the frame the view has no surface: the frame runs the redraw command
  // with one.
  window_->SendCommand(res::kCmdRedraw);
}

bool KelvoraWindow::OnCreate(plat::ui::FrameWindow& frame) {
  window_ = &frame;
  g_window = this;
  QxViewInputHooks.SetCursor = SetViewCursor;
  QxViewInputHooks.ShowContextMenu = ShowViewContextMenu;
  QxViewInputHooks.HomeKeyHeld = HomeKeyHeld;
  return frame_.OnCreate(frame) == 0;
}

bool KelvoraWindow::Route(int id) {
  if (RunViewCommand(view_, id)) return true;
  return frame_.OnCommand(id);
}

void KelvoraWindow::OnCommand(int id) {
  plat::ui::CommandUpdate update;
  OnUpdateCommand(id, &update);
  // A command that its update handler disables does nothing, from any place it comes.
  if (!update.enabled) return;
  Route(id);
}

void KelvoraWindow::OnUpdateCommand(int id, plat::ui::CommandUpdate* update) {
  if (UpdateViewCommand(id, update)) return;
  if (frame_.OnUpdateCommand(id, update)) return;
  update->enabled = false;
  update->checked = false;
}

void KelvoraWindow::OnTimer(int id) {
  if (id != kStatusTimerId) return;
  frame_.UpdateStatusPanes();
  // A version check whose transfers have ended shows what it found.
  PollVersionCheck();
}

void KelvoraWindow::AttachViewSurface(plat::gdi::Device* device, int width, int height) {
  if (device == nullptr) {
    // After each message, as the idle time does: the status panes and the title follow
    // the drawing.
    frame_.UpdateStatusPanes();
    if (document_) document_->UpdateTitleFromSource();
    view_.DetachWindow();
  } else {
    view_.AttachWindow({device, width, height});
  }
}

void KelvoraWindow::OnViewSize(int width, int height) {
  (void)width;
  (void)height;
  view_.OnSize();
  view_.OnDraw(nullptr);
}

void KelvoraWindow::OnViewMouse(const plat::ui::ViewMouseEvent& event) {
  home_held_ = event.home;
  ViewMouse(view_, *window_, event);
}

void KelvoraWindow::OnViewWheel(int delta) { view_.OnMouseWheel(delta); }

void KelvoraWindow::OnViewKey(int key) { view_.OnKeyDown(key); }

void KelvoraWindow::OnClose() { Destroy(); }
