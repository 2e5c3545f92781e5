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
// first, each cut to its first 128 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr const char* kHistoryRecordFileName = "$IND_B$.TMP";
inline constexpr const char* kHistoryTextFileName = "MirkInd.QOV";
inline constexpr int32_t kHistoryEntries = 500;
inline constexpr size_t kHistoryRecordSize = 284;
inline constexpr size_t kHistoryTextLineMax = 128;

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
// has no " (" after its time).
void HistoryLineToPath();
