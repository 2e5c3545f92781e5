/*
 * Stands in for a main window by passing commands, timers and view input to a FrameClient and
 * keeping what the client sets. Input goes through Dispatch, which attaches the recording device
 * for the outermost call and detaches it afterwards, so handlers can draw while they run. The
 * platform class owns one frame at a time and takes it through creation, a first resize and
 * closing.
 */
#include "platform/headless/headless_frame.h"

namespace plat::headless {

HeadlessFrame::HeadlessFrame(const ui::FrameDescription& description, ui::FrameClient* client)
    : description_(description), client_(client), title_(description.title) {
  // The number of panes is fixed here; later writes to an index outside it are ignored and reads
  // give an empty text.
  panes_.resize(description.panes.size());
  if (description.has_placement) {
    rect_ = description.placement;
  } else {
    rect_ = {0, 0, 1024, 720};
  }
}

void HeadlessFrame::Command(int id) {
  Dispatch([&] { client_->OnCommand(id); });
}

void HeadlessFrame::Timer(int id) {
  Dispatch([&] { client_->OnTimer(id); });
}

void HeadlessFrame::Mouse(ui::MouseAction action, ui::MouseButton button, int x, int y, bool ctrl,
                          bool shift) {
  ui::ViewMouseEvent e{action, button, x, y, ctrl, shift};
  Dispatch([&] { client_->OnViewMouse(e); });
}

void HeadlessFrame::Wheel(int delta) {
  Dispatch([&] { client_->OnViewWheel(delta); });
}

void HeadlessFrame::Key(int key) {
  Dispatch([&] { client_->OnViewKey(key); });
}

// The size is stored first because an outermost Dispatch attaches the surface with it. A resize
// made inside another handler keeps the surface already attached.
void HeadlessFrame::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  Dispatch([&] { client_->OnViewSize(width, height); });
}

ui::CommandUpdate HeadlessFrame::Query(int id) {
  ui::CommandUpdate u;
  client_->OnUpdateCommand(id, &u);
  return u;
}

void HeadlessFrame::SetPaneText(int index, std::string_view utf8) {
  if (index >= 0 && size_t(index) < panes_.size()) panes_[size_t(index)] = std::string(utf8);
}

std::string HeadlessFrame::PaneText(int index) const {
  if (index >= 0 && size_t(index) < panes_.size()) return panes_[size_t(index)];
  return {};
}

std::vector<int> HeadlessFrame::ToolBarIds() const {
  std::vector<int> ids;
  for (const ui::ToolBarButton& b : description_.tool_bar) ids.push_back(b.id);
  return ids;
}

ui::CommandUpdate HeadlessFrame::ShownState(int id) const {
  ui::CommandUpdate u;
  client_->OnUpdateCommand(id, &u);
  return u;
}

void HeadlessFrame::ShowContextMenu(const ui::MenuEntry& popup, int x, int y) {
  context_menu_ = std::make_unique<ui::MenuEntry>(popup);
  context_x_ = x;
  context_y_ = y;
}

void HeadlessFrame::Close() {
  if (closed_) return;
  // Set before the client is told, so a Close called from OnClose returns at once and OnClose runs
  // only once.
  closed_ = true;
  Dispatch([&] { client_->OnClose(); });
}

ui::FrameWindow* HeadlessFramePlatform::CreateFrame(const ui::FrameDescription& description,
                                                    ui::FrameClient* client) {
  // The earlier frame is destroyed even when making the new one then fails.
  frame_.reset();
  if (fail_) return nullptr;
  frame_ = std::make_unique<HeadlessFrame>(description, client);
  bool ok = false;
  frame_->Dispatch([&] { ok = client->OnCreate(*frame_); });
  if (!ok) {
    frame_.reset();
    return nullptr;
  }
  // The first size is sent only after OnCreate has succeeded, so the client is set up when
  // OnViewSize arrives.
  frame_->Resize(800, 600);
  return frame_.get();
}

int HeadlessFramePlatform::Run() {
  if (frame_) frame_->Close();
  return 0;
}

}  // namespace plat::headless
