// The main window on Qt: a QMainWindow with the menu bar, the tool bar docked at the left,
// the status bar and the view area, built from a FrameDescription (platform/ui/frame.h).
//
// The view area keeps its picture in a QImage. Every call into the FrameClient runs with a
// QtGdiDevice on that picture attached, and the area shows the picture when the call
// returns; a repaint of the window only shows the picture again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/frame.h"

class QMainWindow;
class QWidget;

namespace plat::qt {

class QtFramePlatform : public ui::FramePlatform {
 public:
  QtFramePlatform() = default;
  ~QtFramePlatform() override;
  ui::FrameWindow* CreateFrame(const ui::FrameDescription& description,
                               ui::FrameClient* client) override;
  int Run() override;
  void DestroyFrame() override;

 private:
  class QtMainFrame* frame_ = nullptr;
};

// For tests and the picture tool: the Qt widgets of a frame made by QtFramePlatform.
QMainWindow* MainWindowOf(ui::FrameWindow* frame);
QWidget* ViewAreaOf(ui::FrameWindow* frame);
// Runs the frame's pending events (resizes, timers due).
void ProcessFrameEvents();
// Runs events until the view's size has stayed the same for a while (the window system may
// still be laying the frame out after it was shown or resized).
void SettleFrame(ui::FrameWindow* frame);
// Writes the frame as it looks (with an open context menu drawn over it) to a PNG;
// false when the file cannot be written.
bool SaveFrameShot(ui::FrameWindow* frame, const std::string& png_path);
// The view's picture as it is on the screen (tests compare it with a fresh redraw).
std::vector<uint32_t> ViewPicturePixels(ui::FrameWindow* frame);
// Closes an open context menu without choosing.
void CloseContextMenu(ui::FrameWindow* frame);
// Chooses the item `id` of the open context menu; false when it has none.
bool ChooseContextMenuItem(ui::FrameWindow* frame, int id);
// Clicks the tool bar button of `id`; false when there is none or it is disabled.
bool ClickToolBarButton(ui::FrameWindow* frame, int id);
// Synthetic input on the view area through Qt's test module, as a user's would come:
// presses, releases and moves of `button` (Qt::MouseButton values: 1 left, 2 right) with
// `modifiers` (Qt::KeyboardModifiers), wheel turns, key presses (Qt::Key values).
void SendViewMousePress(ui::FrameWindow* frame, int button, int x, int y, int modifiers = 0);
void SendViewMouseRelease(ui::FrameWindow* frame, int button, int x, int y, int modifiers = 0);
void SendViewMouseMove(ui::FrameWindow* frame, int x, int y, int buttons = 0);
void SendViewWheel(ui::FrameWindow* frame, int delta, int x, int y);
void SendViewKey(ui::FrameWindow* frame, int qt_key, int modifiers = 0);
// A key pressed and held, and released again.
void SendViewKeyPress(ui::FrameWindow* frame, int qt_key);
void SendViewKeyRelease(ui::FrameWindow* frame, int qt_key);
// Resizes the frame and lets the view take its new size.
void ResizeFrame(ui::FrameWindow* frame, int width, int height);
// The menu bar's popup titles and the command ids of its items, in order (tests).
std::vector<int> MenuBarCommandIds(ui::FrameWindow* frame);

}  // namespace plat::qt
