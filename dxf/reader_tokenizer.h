// The DXF reader's tokenizer: group-code pairs read line by line (a code line, then a value
// line), out of a large buffer of the reader's own, with the line ends, long lines and line
// buffer of ReadTextLine. It keeps the parity (at_code) and the current group code in
// QxDxfReader; the line itself stays in QxTextLines.TextLineBuffer.
//
// Every sub-reader follows one convention: it is called on the value line that names its
// item, consumes pairs, and returns right after the code line of the next group 0 (or the
// value it needs), so that the caller goes on with the following line.
//
// Damage: a code line that is not a whole number, or a value that must be a number and is
// not, marks the file damaged; from then on NextDxfLine gives false, so every loop ends and
// the read is refused. Lines after the group-0 value "EOF" are not read.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "core/text_lines.h"
#include "dxf/reader_state.h"

// Starts the reading of the input (QxDxfReader.input, in QxTextLines.LineEndMode) at a
// byte offset.
void StartDxfInput(int64_t offset);

// Reads the next line and toggles the parity; a code line sets the group code. False at
// the end of the input, after the end marker and once the file is damaged.
bool NextDxfLine();

// The current (value) line.
inline const char* DxfValue() {
  return QxTextLines.TextLineBuffer;
}
inline bool DxfValueIs(const char* text) {
  return std::strcmp(DxfValue(), text) == 0;
}

// The value as a number. A value without a leading number (or one out of range) marks
// the file damaged and gives 0.
double DxfReal();
int32_t DxfInt();

// Consumes pairs up to and including the code line of the next group 0.
void SkipToNextGroup0();

// Marks the file damaged at the current line; the first fault is kept.
void MarkDxfDamaged(const char* what);

// An input position to come back to (the BLOCKS pre-scan and the LWPOLYLINE look-ahead).
struct DxfInputMark {
  int64_t offset = 0;
  int32_t at_code = 0;
  int32_t group_code = 0;
  int64_t line_number = 0;
  int32_t end_marker_seen = 0;
};
DxfInputMark MarkDxfInput();
void RewindDxfInput(const DxfInputMark& mark);

// Looks through the lines already in the input buffer, without taking them, for a group
// of one of `codes` before the next group 0, passing over the groups after an
// `embedded_group` code as ForEachEntityValue does. Called after a value line. 1 when one
// is there, 0 when the next group 0 comes first; -1 when the buffer ends first or a code
// line is not plain digits, and the caller must read ahead the usual way.
int ScanBufferedGroups(std::span<const int32_t> codes, int32_t embedded_group);

// Bytes of the input not read yet.
int64_t DxfBytesLeft();

// True when the file's last line is the value "EOF" after a group-0 code line: a last
// line without a line end never reaches the pair loop (the reading reports the end of the
// file in its place, as ReadTextLine does).
bool DxfEndsWithEndMarker();
