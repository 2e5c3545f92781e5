// The JWW writer: the drawing of the central file as a JWW file (version 230, 300, 351 or
// 420) at QxOutputPath. It does not read the entity records itself: it runs the drawing
// walk in output mode 2, whose drawers hand every line, arc, point, text, solid and
// collected dimension to WriteJwwEntity.
//
// Each class is introduced once, in the output, by its first object, so that the output
// holds for each class in order of first use two archive indexes (the class, its object);
// every later object goes to the class's work file, and the work files are joined behind
// the introductions in the order line, arc, point, text, solid, dimension. No object is
// written that the drawing does not hold. The output is a replacement file: it takes the
// user's name only when it is complete.
//
// The lines, whose work file comes first, go straight into the output once their first
// buffer is full: behind the introductions written so far, where their work file would be
// joined, and flushed to the disk while the walk goes on. A class introduced after that
// moves the lines written there to their work file, and the output goes on as above.
#pragma once

#include <cstdint>
#include <string>

#include "jwcad/jww_archive.h"
#include "platform/fs/fs.h"

// The writer's classes, in the order their work files are joined.
enum JwwWriterClass : int {
  kJwwWriteLine = 0,   // CDataSen, "$J_LINE$.TMP"
  kJwwWriteArc,        // CDataEnko, "$J_ARC$.TMP"
  kJwwWritePoint,      // CDataTen, "$J_POIN$.TMP"
  kJwwWriteText,       // CDataMoji, "$J_STR$.TMP"
  kJwwWriteSolid,      // CDataSolid, "$J_SOLI$.TMP"
  kJwwWriteDimension,  // CDataSunpou, "$J_DIME$.TMP"
  kJwwWriteClassCount,
};
const char* JwwClassWorkFileName(int cls);

// The schema number of every class introduction.
inline constexpr uint16_t kJwwWriterSchema = 230;
// Texts of this many bytes or more are cut to kJwwTextCut bytes (on a character boundary).
inline constexpr size_t kJwwLongText = 256;
inline constexpr size_t kJwwTextCut = 254;

struct JwwWriterState {
  int choice = 3;        // version choice 0-5
  int32_t version = 420;
  double scale = 1;      // S: drawing units per paper millimetre
  double w2 = 0, h2 = 0;  // half the paper, mm
  int32_t running_index = -1;  // the archive index of the last class introduction
  int32_t class_objects[kJwwWriteClassCount] = {};
  uint8_t class_tag[kJwwWriteClassCount] = {};
  int64_t object_count = 0;
  int64_t count_position = 0;  // where the object count goes in the output
  // Lines written straight into the output from `lines_start` on (the end of the
  // introductions); given up for the rest of the write once a class came after them.
  bool lines_in_output = false;
  bool lines_given_up = false;
  int64_t lines_start = 0;
  int64_t flushed_behind = 0;  // output bytes when its last flush to the disk began
  bool write_failed = false;
  int write_errno = 0;            // the system's reason of the first failed write
  bool work_file_failed = false;  // it failed on a class work file, not on the output
  std::string dimension_tail;  // jww_dim236.dat
  plat::fs::ReplacementFile output;
  plat::fs::File class_files[kJwwWriteClassCount];
  jww::ArchiveSink out_buffer;  // bytes for the output not yet written
  jww::ArchiveSink class_buffers[kJwwWriteClassCount];
};
extern JwwWriterState QxJwwWriter;
void ResetJwwWriter();

// Writes the drawing as JWW of the version choice QxJwOutputOptions.JwwVersion, then the
// companion JWF (lay_jwf). report not 0 shows "%sの名前で保存しました". 0, or -1 after the
// message; on -1 no file is left under the output's name and an existing one is as it was.
int SaveAsJww(int report);

// Opens the output (a replacement file), checks the central file and opens the class work
// files. 0, or -1 after "%s をオープンできない" (output), "%s をオープンできない(dat_fp jww)"
// (central file) or "ファイルオープンに失敗しました(WriteJww)" (a work file).
int WriteJww();

// The header up to the object count: signature, version, memo, paper, the group blocks,
// the settings, printer and grid values, the layer and group names, the patched template.
// Takes jww_dim236.dat along for the dimensions. 0, or -1 after "%s をオープンできない" with
// the path of a template that cannot be read whole.
int WriteJwwHeader();

// The walk's primitive of output mode 2: the current record as the JWW object of `type`
// (1 line, 2 arc, 3 point, 5, 9 and 20 text, 7 dimension, 8 solid; others write nothing).
void WriteJwwEntity(int type, int flag);
