// The debug entity log: for maintenance, the drawing walk writes one line per drawn record
// into "$QX_LOG$.TXT" in the program folder, while setting KDLG is on and the walk draws on
// the screen (output mode 0).
//
//   Debugging log file(2024/05/01 09:30)
//   << /home/user/drawing.dxf >>
//   READ 05 TEXT   add=12E0   step=3     color(  7/  0)     10,    20(xy1)      0,     0(xy2) 0(r)
//   text
//
// Lines end in CR LF, as the log has always been read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/fs/fs.h"
#include "store/entity_record.h"

inline constexpr char kDebugLogFileName[] = "$QX_LOG$.TXT";

struct DebugLogState {
  plat::fs::File DebugLogFile;  // the open log; empty while none is open
};
extern DebugLogState QxDebugLog;
void ResetDebugLogState();

// Creates the log anew (an old one is replaced) and writes its two header lines: the
// local time and the header buffer's source path. When it cannot be created the error is
// shown and the walk draws on without a log.
void OpenDebugLog();
// Appends the line of the record in the entity buffer (with the text drawer's text for text
// kinds): `file_position` is the walk's read
// position in the central file, `step` the drawer's step. Nothing while no log is open.
void LogEntityRecord(int64_t file_position, int32_t step);
void CloseDebugLog();

// The nine-character label of an entity type ("05 TEXT  ", "12 ???   " for unknown ones).
std::string DebugTypeLabel(int32_t type);
// The line of a record (without its line end); `text` is shown for text types only.
std::string FormatDebugLogLine(const QxEntityRecord& record, int64_t file_position, int32_t step,
                               const char* text);
