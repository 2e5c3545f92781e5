// The frame platform without a window, for tests: the frame keeps what it was told (title,
// pane texts, timers, the context menu shown) and draws the view on a recording device;
// the test drives commands, timers and the view's input through it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/recording_device.h"
#include "platform/ui/frame.h"

namespace plat::headless {

class HeadlessFrame : public ui::FrameWindow {
 public:
  HeadlessFrame(const ui::FrameDescription& description, ui::FrameClient* client);

  // --- What the test does (each runs with the view's device attached).
  void Command(int id);
  void Timer(int id);
  void Mouse(ui::MouseAction action, ui::MouseButton button, int x, int y, bool ctrl = false,
             bool shift = false);
  void Wheel(int delta);
  void Key(int key);
  void Resize(int width, int height);
  // The update query's answer for `id` now.
  ui::CommandUpdate Query(int id);

  // --- What the frame was told.
  const ui::FrameDescription& description() const { return description_; }
  gdi::RecordingDevice& device() { return device_; }
  const std::map<int, int>& timers() const { return timers_; }
  const ui::MenuEntry* context_menu() const { return context_menu_.get(); }
  int context_x() const { return context_x_; }
  int context_y() const { return context_y_; }
  ui::ViewCursor cursor() const { return cursor_; }
  bool minimised() const { return minimised_; }
  bool closed() const { return closed_; }

  // --- ui::FrameWindow
  void SetTitle(std::string_view utf8) override { title_ = std::string(utf8); }
  std::string Title() const override { return title_; }
  void SetPaneText(int index, std::string_view utf8) override;
  std::string PaneText(int index) const override;
  std::vector<int> ToolBarIds() const override;
  ui::CommandUpdate ShownState(int id) const override;
  ui::WindowRect FrameRect() const override { return rect_; }
  void ViewSize(int* width, int* height) const override {
    *width = width_;
    *height = height_;
  }
  void SendCommand(int id) override { Command(id); }
  void SetTimer(int id, int milliseconds) override { timers_[id] = milliseconds; }
  void ShowContextMenu(const ui::MenuEntry& popup, int x, int y) override;
  void SetViewCursor(ui::ViewCursor cursor) override { cursor_ = cursor; }
  void Minimise() override { minimised_ = true; }
  void Close() override;

  // Runs `call` with the device attached (nested calls run inside the outer one).
  template <typename F>
  void Dispatch(F call) {
    if (depth_++ == 0) client_->AttachViewSurface(&device_, width_, height_);
    call();
    if (--depth_ == 0) client_->AttachViewSurface(nullptr, 0, 0);
  }
  ui::FrameClient* client() { return client_; }

 private:
  ui::FrameDescription description_;
  ui::FrameClient* client_;
  gdi::RecordingDevice device_;
  std::string title_;
  std::vector<std::string> panes_;
  std::map<int, int> timers_;
  std::unique_ptr<ui::MenuEntry> context_menu_;
  int context_x_ = 0;
  int context_y_ = 0;
  ui::ViewCursor cursor_ = ui::ViewCursor::kArrow;
  ui::WindowRect rect_;
  int width_ = 800;
  int height_ = 600;
  int depth_ = 0;
  bool minimised_ = false;
  bool closed_ = false;
};

class HeadlessFramePlatform : public ui::FramePlatform {
 public:
  // Frames fail to be made while `fail` is set (the framework's failure).
  void set_fail(bool fail) { fail_ = fail; }
  ui::FrameWindow* CreateFrame(const ui::FrameDescription& description,
                               ui::FrameClient* client) override;
  // There is no event loop: the user ends the program at once (the frame closes).
  int Run() override;
  void DestroyFrame() override { frame_.reset(); }
  HeadlessFrame* frame() { return frame_.get(); }

 private:
  std::unique_ptr<HeadlessFrame> frame_;
  bool fail_ = false;
};

}  // namespace plat::headless
