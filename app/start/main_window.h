// The main window of the main program: the document, the main frame (CMainF) and the view
// (CQxView) on a frame of the frame platform, and the routing of the window's commands:
// the view's first, then the frame's.
#pragma once

#include <memory>

#include "app/start/main_frame.h"
#include "platform/ui/frame.h"
#include "store/document.h"
#include "view/qx_view.h"

class KelvoraWindow : public plat::ui::FrameClient {
 public:
  KelvoraWindow();
  ~KelvoraWindow() override;

  // Builds the document, the frame (PreCreateWindow, then the platform's frame and
  // OnCreate) and the view. False when the frame could not be made (the document is gone
  // again then).
  bool Create(plat::ui::FramePlatform& platform);
  // Ends the window as the user's exit does: the view saves the window placement, the
  // document writes the settings (CPOS 0) and deletes the work files. Once.
  void Destroy();

  void Minimise();
  // Redraws the view now (the walk over the central file).
  void RedrawView();

  CMainF& frame() { return frame_; }
  CQxView& view() { return view_; }
  plat::ui::FrameWindow* window() { return window_; }
  CQxDoc* document() { return document_.get(); }
  // The Home key was held at the last mouse event of the view.
  bool home_held() const { return home_held_; }

  // --- plat::ui::FrameClient
  bool OnCreate(plat::ui::FrameWindow& frame) override;
  void OnCommand(int id) override;
  void OnUpdateCommand(int id, plat::ui::CommandUpdate* update) override;
  void OnTimer(int id) override;
  void AttachViewSurface(plat::gdi::Device* device, int width, int height) override;
  void OnViewSize(int width, int height) override;
  void OnViewMouse(const plat::ui::ViewMouseEvent& event) override;
  void OnViewWheel(int delta) override;
  void OnViewKey(int key) override;
  void OnClose() override;

 private:
  // Runs `id` through the view's commands, then the frame's; false when neither has it.
  bool Route(int id);

  std::unique_ptr<CQxDoc> document_;
  CMainF frame_;
  CQxView view_;
  plat::ui::FrameWindow* window_ = nullptr;
  plat::ui::FramePlatform* platform_ = nullptr;
  bool destroyed_ = false;
  bool home_held_ = false;
};
