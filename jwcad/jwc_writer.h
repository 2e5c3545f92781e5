// The JWC writer: the drawing of the central file as a JWC drawing file at QxOutputPath.
// It does not read the entity records itself: it runs the drawing walk in output mode 1,
// whose drawers hand every line, point, arc and text to the four primitives below; they
// append records to work files, which WriteJwc joins behind the header and before the name
// table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"
#include "store/placement.h"

// The work files of a write, in the order they are joined (work folder).
enum JwcWorkFile : int {
  kJwcHeaderFile = 0,  // "$J_HED$.TMP"
  kJwcLineFile,        // "$J_LINE$.TMP"
  kJwcArcFile,         // "$J_ARC$.TMP"
  kJwcTextFile,        // "$J_STR$.TMP"
  kJwcCharsFile,       // "$J_STR2$.TMP"
  kJwcPointFile,       // "$J_POIN$.TMP"
  kJwcNameFile,        // "$J_LAY$.TMP"
  kJwcWorkFileCount,
};
const char* JwcWorkFileName(int file);

// The text area of a JWC file is described by "%04X:%04X" pointers: it holds at most this
// many bytes.
inline constexpr int64_t kJwcMaxTextArea = 0xFFFF;

struct JwcWriterState {
  double unit = 1;          // U: drawing units per record unit (scale x paper width / 678)
  double scale = 1;         // the drawing scale of the file
  int32_t paper_code = 2;   // Jw_cad paper code of block 1
  std::string paper_name;   // CP932, for the memo line
  int32_t lines = 0, arcs = 0, texts = 0, points = 0;
  int64_t text_offset = 0;  // running offset in the text area
  bool text_area_full = false;  // a text would pass kJwcMaxTextArea
  bool write_failed = false;    // a work file could not be written
  int write_errno = 0;          // the system's reason of the first failed write
  plat::fs::File files[kJwcWorkFileCount];
  // The drawing's placement, taken back on the records as the write reads them.
  RecordPlacement placement;
};
extern JwcWriterState QxJwcWriter;
void ResetJwcWriter();
// Marks a work-file write failed (write_failed), keeping the reason of the first failure.
void NoteJwcWorkFileFailure();

// Writes the JWC file. flag not 0 reports "%sの名前で保存しました". 0, or -1 after one
// message; a failed write leaves an existing output file as it was and names the output
// and the reason. The records are written in the drawing's own coordinates (its placement
// on the paper taken back as they are read; the central file is left as it is); the
// header's half size set for the output is put back on every way out, and the work files
// are removed.
int WriteJwc(int flag);

// The walk's primitives of output mode 1, on the current record (QxRecordBuffers.entity,
// its layer in QxRecordBuffers.layer). Each returns the running count of its kind; the text
// primitive the next offset in the text area.
int WriteJwcLine();
int WriteJwcPoint();
int WriteJwcArc();
int WriteJwcText(int code, double height, double angle, double x, double y,
                 std::string_view text);

// The pen a record is written with: its own Jw_cad pen when it carries one (1-9), else the
// pen of its colour (by layer where the layer decides), mapped by MapJwcPen. Also left in
// QxJwPen.QxJwPenColour.
int JwcRecordPen();

// The line type of the current record (1-9): by layer where the layer or the drawing asks
// for it, the auxiliary line of a JWW source for pen 9. Shared by the JWC and JWW writers.
uint8_t JwRecordLinetype();
// The current record's colour as an AutoCAD colour number, by layer where the layer decides.
int JwRecordAci();

// The ten text types from the text heights of the drawing (JwcTextSizeMode 0).
void make_str();
// The text type (1-10) of a text of `height` drawing units: with the drawing's own text types
// (JwcTextSizeMode 0) the type of the nearest height, else by the thresholds 75M2-75MA.
int JwcTextTypeOf(double height);

// The header (2389 or 2421 bytes) into its work file, and the name table into its own.
// False when a work file cannot be written.
bool WriteJwcHeader();
bool WriteJwcLayerNames();
// Joins the work files into QxOutputPath, put in place only when complete. 0, or -1 after
// the message of the failed write.
int JoinJwcFiles();
