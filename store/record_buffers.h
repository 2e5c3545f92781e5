// QxRecordBuffers: the one current record per kind that every reader, writer and editor
// works on. Whole records move between a file position and their kind's buffer with one
// read or one write of the record size; fields are read and set in the buffer. Code that
// needs two records of one kind at once saves the fields it needs before the next read.
#pragma once

#include <cstdint>

#include "store/block_record.h"
#include "store/drawing_file.h"
#include "store/entity_record.h"
#include "store/layer_record.h"
#include "store/linetype_record.h"

struct RecordBufferState {
  QxDrawingHeader header = {};
  QxLayerRecord layer = {};
  QxBlockRecord block = {};
  QxEntityRecord entity = {};
  QxLinetypeRecord linetype = {};
  // Dimension records are read and written as 224 bytes; bytes 192-223 are reserved and
  // written as zero (WriteDimensionBuffer clears them).
  QxDimRecord dim = {};
  uint8_t scratch[16] = {};
};
extern RecordBufferState QxRecordBuffers;
void ResetRecordBuffers();
