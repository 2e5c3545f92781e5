// The debug entity log "$QX_LOG$.TXT" in the program folder: one line per record the walk
// draws on the screen while the setting KDLG is on.
#pragma once

#include <cstdint>

// Opens (replaces) the log and writes its two header lines; called by the walk at its
// start when KDLG is on and the output mode is 0.
void OpenDebugLog();
// One line for the current entity record; `position` is the walk's position in the
// central file (QxDrawFiles.dat_position or bro_position), `step` the drawer's step.
void LogEntityRecord(int64_t position, int32_t step);
// Closes the log; called by the walk at its end under the same condition.
void CloseDebugLog();
