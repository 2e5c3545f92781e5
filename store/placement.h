// The drawing's move onto the paper (the header's placement), taken back on the records as
// a writer reads them, instead of rewriting the whole central file before the output and
// again after it. The records come out as MoveCentralFile(0, -place_dx, -place_dy) would
// have left them, to the bit; block contents (BDA) are never moved.
#pragma once

#include <cstdint>
#include <vector>

#include "store/drawing_reader.h"
#include "store/entity_record.h"

struct RecordPlacement {
  bool active = false;
  double dx = 0, dy = 0;  // the move taken back, in model units
  double scale = 1;       // paper-space records move by (dx, dy) over the drawing's scale
  // The moves of each DIM record, in the order of the ENT dimensions naming its group.
  struct Step {
    double dx, dy;
    bool head;
  };
  std::vector<std::vector<Step>> dim_steps;
};

// The placement of `header` (as read from the central file): a drawing that was never
// moved gives an inactive one, which leaves the records alone. `file` is the central file,
// open; its ENT dimensions tell which DIM records move.
RecordPlacement BeginRecordPlacement(const QxDrawingHeader& header, DrawingFile& file);
// Moves ENT records read from the central file.
void PlaceEntRecords(const RecordPlacement& p, QxEntityRecord* records, int64_t count);
// Moves DIM record `index` read from the central file.
void PlaceDimRecord(const RecordPlacement& p, int64_t index, QxEntityRecord& record);
void PlaceDimRecord(const RecordPlacement& p, int64_t index, QxDimRecord& record);
