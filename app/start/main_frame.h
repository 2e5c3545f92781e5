// CMainF: the main frame of the main program. Its preparation sets the folders, reads the
// settings file and applies the saved window placement; its creation builds the tool bar,
// the status bar with its panes and the one-second timer; it handles the commands that
// are not the view's (settings file, help and read-me texts, web pages and the
// shell's dialogs).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/frame.h"

// Status pane indexes of the panes 104, 102 and 103 (after the message pane).
inline constexpr int kPaneProgress = 1;  // 104
inline constexpr int kPanePaper = 2;     // 102
inline constexpr int kPaneScale = 3;     // 103
inline constexpr int kStatusTimerId = 4096;
inline constexpr int kStatusTimerMs = 1000;

class CMainF {
 public:
  CMainF() = default;
  CMainF(const CMainF&) = delete;
  CMainF& operator=(const CMainF&) = delete;

  // Folders, settings (without the run-state keys), the saved placement when KDWM is above
  // 0, the title "Ordavin", menus, tool bar and panes.
  bool PreCreateWindow(plat::ui::FrameDescription* description);
  // Panes and the status timer on the frame made; 0, or -1 when that fails.
  int OnCreate(plat::ui::FrameWindow& window);
  plat::ui::FrameWindow* window() const { return window_; }

  // Pane 102 the paper name of the header (set from the extents when empty), pane 103 the
  // scale "S=1/%0.0f" or "S=%0.0f/1".
  void UpdateStatusPanes();
  // The frame's own commands: true when `id` is one (it then ran).
  bool OnCommand(int id);
  // The update query of a frame command: true when `id` is one.
  bool OnUpdateCommand(int id, plat::ui::CommandUpdate* update);

  // The lines of the usage text (32969), each ending with "\r\n" (CP932).
  static std::string UsageText();

 private:
  void OpenSettingsFile();
  void RereadSettingsFile();
  void ResetSettingsFile();
  void ShowHelp();
  void ShowReadMe();
  void ShowUsage();

  plat::ui::FrameWindow* window_ = nullptr;
};
