// app/commands: the main window's commands (open, save, edit, view, settings, catalogue,
// picture, property report, batch conversion, about box, maintenance, version check).
//
// The commands the view answers (menu 128, the context menu 186, the tool bar and Ctrl+P),
// with their update handlers: the display toggles, the view modes, the text dialogs, the
// redraw. Commands whose work another part of the program does and that is not built yet
// are in the table as well and are disabled by their update handler.
#pragma once

#include <vector>

#include "platform/ui/frame.h"
#include "view/qx_view.h"

// Runs a command of the view; false when `id` is not one of the view's.
bool RunViewCommand(CQxView& view, int id);
// The update query of a view command; false when `id` is not one of the view's.
bool UpdateViewCommand(int id, plat::ui::CommandUpdate* update);
// The view's commands that are disabled until the part that does their work is built.
const std::vector<int>& PendingViewCommands();

// A mouse event of the frame to the view's handlers.
void ViewMouse(CQxView& view, plat::ui::FrameWindow& frame, const plat::ui::ViewMouseEvent& event);

// The window placement into KDWX.. KDWH as KDWM asks (1 size and position, 2 size,
// 3 position; 4 nothing), from the frame's rectangle.
void SaveWindowPlacement(const plat::ui::WindowRect& frame);
