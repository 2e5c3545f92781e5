// Small shared pieces of the drawers.
#pragma once

// True while the drawers write the debug entity log (KDLG on, screen output).
bool LogsDrawing();
