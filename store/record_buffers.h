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

// The entity and dimension buffers, into which every record of a pass is copied, start a
// cache line: copied in blocks of 16 bytes, a record never splits a store across two lines
// (nor across two pages, which costs many times a plain store), wherever the linker puts
// the buffers.
struct RecordBufferState {
  QxDrawingHeader header = {};
  QxLayerRecord layer = {};
  QxBlockRecord block = {};
  alignas(64) QxEntityRecord entity = {};
  QxLinetypeRecord linetype = {};
  // Dimension records are read and written as 224 bytes; bytes 192-223 are reserved and
  // written as zero (WriteDimensionBuffer clears them).
  alignas(64) QxDimRecord dim = {};
  uint8_t scratch[16] = {};
};
extern RecordBufferState QxRecordBuffers;
void ResetRecordBuffers();
