// The main window of a program: a frame with a menu bar, a tool bar, a status bar of panes
// and one view area, built from tables, and the calls between it and the program.
//
// The frame hands every command (menu, tool bar, context menu, accelerator), its update
// query, its timers and the view's input to one FrameClient. The view area keeps a picture
// of the view: while the frame runs a client call it attaches a drawing device on that
// picture (FrameClient::AttachViewSurface), so that a program can draw at any time, also
// outside a repaint; what was drawn is shown when the call returns.
//
// Texts are UTF-8. Backends: Qt (platform/qt) and a headless one for tests
// (platform/headless).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"

namespace plat::gdi {
class Device;
}

namespace plat::ui {

// A menu: a command (id > 0, text), a separator (id 0, no text, no items) or a popup
// (text and items).
struct MenuEntry {
  int id = 0;
  std::string text;
  std::vector<MenuEntry> items;
};

// A tool bar button (id 0: a separator). `theme_icon` names a standard icon of the
// desktop's icon theme; where the theme has none, the button shows a small picture of
// `label` (a few characters) in `colour` (0x00BBGGRR).
struct ToolBarButton {
  int id = 0;
  std::string tip;
  std::string theme_icon;
  std::string label;
  uint32_t colour = 0;
};

// A status bar pane: its identifier and the text whose width it starts with. The first
// pane is the message pane, which takes the room left.
struct StatusPane {
  int id = 0;
  std::string width_text;
};

struct Accelerator {
  int id = 0;
  std::string keys;  // "Ctrl+P", "F1"
};

// A window rectangle in screen pixels (frame included).
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

struct FrameDescription {
  std::string title;
  std::vector<MenuEntry> menu_bar;  // its popups
  std::vector<ToolBarButton> tool_bar;
  std::vector<StatusPane> panes;
  std::vector<Accelerator> accelerators;
  bool has_placement = false;  // else the desktop places the window
  WindowRect placement;
};

// What an update query answers for a command.
struct CommandUpdate {
  bool enabled = true;
  bool checked = false;
};

// Cursors of the view.
enum class ViewCursor { kArrow, kGesture, kWait };

// A mouse event of the view area, in its client pixels, with the modifier keys held and
// whether the Home key is held (it opens the maintenance entry with a left click).
struct ViewMouseEvent {
  MouseAction action = MouseAction::kDown;
  MouseButton button = MouseButton::kLeft;
  int x = 0;
  int y = 0;
  bool ctrl = false;
  bool shift = false;
  bool home = false;
};

class FrameWindow;

class FrameClient {
 public:
  virtual ~FrameClient() = default;
  // The frame and its bars exist (the view area has its size); false fails the creation.
  virtual bool OnCreate(FrameWindow& frame) = 0;
  virtual void OnCommand(int id) = 0;
  virtual void OnUpdateCommand(int id, CommandUpdate* update) = 0;
  virtual void OnTimer(int id) = 0;
  // The device on the view's picture and its size, before each call of the client; a null
  // device after it.
  virtual void AttachViewSurface(gdi::Device* device, int width, int height) = 0;
  // The view area was shown the first time or got a new size (its picture is new and
  // blank): the client paints it.
  virtual void OnViewSize(int width, int height) = 0;
  virtual void OnViewMouse(const ViewMouseEvent& event) = 0;
  // Wheel turns: positive away from the user, 120 a notch.
  virtual void OnViewWheel(int delta) = 0;
  // Keys as numbered in dialog.h (kKeyLeft...).
  virtual void OnViewKey(int key) = 0;
  // The user ends the program (close box or the exit command through Close()); the frame
  // closes after this returns.
  virtual void OnClose() = 0;
};

class FrameWindow {
 public:
  virtual ~FrameWindow() = default;
  virtual void SetTitle(std::string_view utf8) = 0;
  virtual std::string Title() const = 0;
  // A pane's text by its index; the pane takes the width of its text.
  virtual void SetPaneText(int index, std::string_view utf8) = 0;
  virtual std::string PaneText(int index) const = 0;
  // The tool bar's buttons as shown (separators id 0), and whether a command's tool bar
  // button or menu item is enabled and checked as the last update query left it.
  virtual std::vector<int> ToolBarIds() const = 0;
  virtual CommandUpdate ShownState(int id) const = 0;
  // The frame's rectangle and the view area's size.
  virtual WindowRect FrameRect() const = 0;
  virtual void ViewSize(int* width, int* height) const = 0;
  // Runs a command as the menu would (with the view's device attached).
  virtual void SendCommand(int id) = 0;
  // Starts a repeating timer that calls FrameClient::OnTimer(id).
  virtual void SetTimer(int id, int milliseconds) = 0;
  // Shows `popup`'s items at a point of the view area; a chosen command reaches OnCommand.
  virtual void ShowContextMenu(const MenuEntry& popup, int x, int y) = 0;
  virtual void SetViewCursor(ViewCursor cursor) = 0;
  virtual void Minimise() = 0;
  // Ends the program as the close box does (FrameClient::OnClose, then the frame closes).
  virtual void Close() = 0;
};

// Makes frames and runs their event loop.
class FramePlatform {
 public:
  virtual ~FramePlatform() = default;
  // Builds and shows the frame (FrameClient::OnCreate runs inside); nullptr when it cannot
  // be made or OnCreate refused. The frame lives until it closes or the platform ends.
  virtual FrameWindow* CreateFrame(const FrameDescription& description, FrameClient* client) = 0;
  // Runs the event loop until the frame closes; returns the exit code.
  virtual int Run() = 0;
  // Deletes the frame without asking its client (after it closed, or at the end).
  virtual void DestroyFrame() = 0;
};

// The platform in use; nullptr until a program installs one (not owned).
FramePlatform* CurrentFramePlatform();
void SetFramePlatform(FramePlatform* platform);

}  // namespace plat::ui
