// Reads of the walk's work files (QxDrawFiles) for the walk and the drawers. A record or
// text that cannot be read means a damaged file: the first failure of a walk shows the
// damaged-file message, and the walk stops (QxWalk.read_failed) instead of drawing what
// the buffers held before.
#pragma once

#include <cstdint>
#include <string>

#include "store/drawing_reader.h"
#include "store/entity_record.h"

// Record `index` (0-based) of `section` through `file` into `record`; false after the
// failure was reported (or when an earlier read of this walk failed). ENT and DIM records
// read through QxDrawFiles.dat_fp come out placed by the output's placement
// (QxWalkOutputs.placement).
bool ReadWalkRecord(DrawingFile& file, QxSection section, int64_t index, void* record);
// ENT records the walk read from dat_fp itself, placed by the output's placement.
void PlaceWalkRecords(QxEntityRecord* records, int64_t count);
// `len` bytes of the string pool at `offset` through QxDrawFiles.str_fp; false as above.
bool ReadWalkText(int64_t offset, int64_t len, std::string* text);
// Reports a damaged central file at `offset` ("... は壊れています") once per walk and stops
// the walk.
void ReportWalkDamage(const char* what, int64_t offset);
