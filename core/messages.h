// Every message the main program shows goes through these helpers: they format a
// printf-style text, show it in a modal box with the application title and, except for
// questions, append it to the run's message log.
//
// Formats are the program's own literals (UTF-8 in the sources, converted to CP932 before
// formatting); arguments are CP932 texts and numbers. A text that comes from outside (a
// file name, a line of a downloaded file) is always an argument, never the format.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/ui.h"

#define ORDAVIN_PRINTF(f, a) __attribute__((format(printf, f, a)))

// Process-wide state of the message log.
struct MessageLogState {
  std::string MessageLog;       // CP932; entries joined by CR LF
  int32_t MessageLogCount = 0;  // messages logged since start
};
extern MessageLogState QxMessages;
void ResetMessageLog();

// Information box (OK); logged. Empty or over-1000-byte texts show "Eroor in MessageBox".
void ShowInfoBox(const char* format, ...) ORDAVIN_PRINTF(1, 2);
// Error box with the exclamation sound; logged.
void ShowErrorBox(const char* format, ...) ORDAVIN_PRINTF(1, 2);
// Yes/No question, No the default; not logged. Returns plat::ui::kIdYes or kIdNo.
int AskYesNo(const char* format, ...) ORDAVIN_PRINTF(1, 2);
// A box by type (0 information, 1 warning, 2 question, 3 error), text cut to 255 bytes;
// logged before it is shown. Returns the box's result.
int ShowMessageByType(int type, const char* format, ...) ORDAVIN_PRINTF(2, 3);

// A note on what a run left out of its input or changed in it, where a box would stop a
// conversion for something it has already mended: one line on standard error; logged.
void NoteOnStandardError(const char* format, ...) ORDAVIN_PRINTF(1, 2);

// Puts a CP932 text on the clipboard as text; failures are ignored.
void CopyStringToClipboard(std::string_view text);
// The same with CR LF appended.
void CopyLineToClipboard(std::string_view text);

// Formats a CP932 text from a UTF-8 literal format and CP932 arguments into at most
// `limit` - 1 bytes (never splitting a double-byte character at the cut). Returns false
// when formatting failed.
bool FormatCp932(std::string* out, size_t limit, const char* format, va_list args);
