// The menus, the tool bar and the status bar of the main program's window, as tables of
// command identifiers and their texts: menu 128 (the menu bar), the context menu 186,
// tool bar 128 and the status panes.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/frame.h"

namespace res {

// Commands of the framework the window carries.
inline constexpr int kCmdAbout = 57664;
inline constexpr int kCmdExit = 57665;
inline constexpr int kCmdHelpIndex = 57667;
inline constexpr int kCmdHelpF1 = 57670;
inline constexpr int kCmdPrint = 57607;
inline constexpr int kCmdRedraw = 61447;

// Menu 128: the popups of the menu bar.
const std::vector<plat::ui::MenuEntry>& MainMenu128();
// Menu 186: its first popup, the view's context menu.
const plat::ui::MenuEntry& ContextMenu186();
// Tool bar 128: 41 entries, 0 a separator.
const std::vector<int>& ToolBar128();
// The buttons of tool bar 128 with their tips and pictures.
std::vector<plat::ui::ToolBarButton> ToolBarButtons128();
// The status panes: the message pane, 104, 102, 103.
std::vector<plat::ui::StatusPane> StatusPanes();
// Ctrl+P prints.
std::vector<plat::ui::Accelerator> Accelerators128();
// The text of a command in menu 128 or 186 without its mnemonic ("(&C)") and without "..."
// (empty when neither menu holds it).
std::string CommandText(int id);
// Every command identifier of menu 128 and menu 186, each once, in menu order.
std::vector<int> MenuCommandIds();

}  // namespace res
