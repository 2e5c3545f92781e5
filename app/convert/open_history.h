// The open history: the last 500 drawings opened. While the program runs it lives in the
// record file "$IND_B$.TMP" of the work folder, between runs in the text file
// "MirkInd.QOV" there.
//
// An entry is the time of the open ("%m/%d %H:%M ", 12 bytes) followed by the display form
// of the file that PadFileName makes: "name.ext<blanks to 16> (folder/)".
//
// "$IND_B$.TMP": 500 records of kHistoryRecordSize bytes, record i at i x 284, each the
// entry text NUL-terminated and zero-filled (an empty record is all zero). Record 0 is the
// oldest entry, record HistoryCount - 1 the newest.
//
// "MirkInd.QOV" (CP932 text, CR LF line ends): the count ("%d"), then the entries newest
// first, one a line. Lines of up to 128 bytes are what they always were; a longer entry (a
// deep folder) is written whole, since a cut one names no file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr const char* kHistoryRecordFileName = "$IND_B$.TMP";
inline constexpr const char* kHistoryTextFileName = "MirkInd.QOV";
inline constexpr int32_t kHistoryEntries = 500;
inline constexpr size_t kHistoryRecordSize = 284;

struct HistoryState {
  // Entries in the record file, 0-500; read from the text file's first line at load.
  int32_t HistoryCount = 0;
  // The entry that HistoryLineToPath turns into a path (NUL-terminated).
  char HistoryRecord[kHistoryRecordSize] = {};
};
extern HistoryState QxHistory;
void ResetHistoryState();

// Text file to record file (the record file made anew); sets HistoryCount. A missing text
// file is created with the count 0 first.
void LoadFileHistory();
// Record file to text file. A missing text file is only created with the count 0; a
// missing record file leaves the count line alone in the text file.
void SaveFileHistory();
// Appends the entry for QxShell.QxSourcePath (the display form) as the newest record,
// dropping the oldest when 500 are held; afterwards QxSourcePath holds the plain path.
void AddToOpenHistory();
// QxShell.QxSourcePath := the path of the entry in HistoryRecord (empty when the entry
// is not whole).
void HistoryLineToPath();
// Whether `entry` is a whole entry: the time, a name, " (", a folder ending in '/' (or
// none) and ")". An entry cut short (by an older text file's line limit, or a display
// form longer than a path) names no file: it is neither kept nor offered.
bool IsWholeHistoryEntry(std::string_view entry);
