// app/reports: the reports of a loaded drawing (block and solid-area tallies, text CSV).
//
// Small pieces shared by the reports that end as CSV files a spreadsheet reads: quoted
// fields, printf-style formatting into a text of any length, and the end of a report run
// (the question whether to show the file).
#pragma once

#include <string>
#include <string_view>

#include "core/messages.h"

// `text` (CP932) as one quoted CSV field: double quotes doubled, commas and line ends kept
// inside the quotes. A text that a spreadsheet would take for a formula (first byte '=',
// '+', '-' or '@', also after leading tabs or line ends) gets a leading apostrophe, so it
// shows as the text it is.
std::string CsvField(std::string_view text);

// printf-style formatting into a text of any length (CP932 arguments, C locale).
std::string FormatText(const char* format, ...) ORDAVIN_PRINTF(1, 2);

// Writes `text` whole to `path` (CP932): a file standing there is replaced only when the
// new one is complete. 0, or -1 when it cannot be written (nothing is changed then).
int WriteReportFile(const std::string& path, std::string_view text);

// Shows the text file `path` to the user (the desktop's handler for it, started without a
// shell and without waiting).
void ShowReportFile(const std::string& path);
