// The drawing's move onto the paper (the header's placement), taken back on the records as
// the DXF writer reads them, instead of rewriting the whole central file before the output
// and again after it. The records come out as MoveCentralFile would have left them.
#pragma once

#include <cstdint>
#include <vector>

#include "store/entity_record.h"

struct DxfPlacement {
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

// Takes the placement from the header buffer (the writer's streams open); a drawing that
// was never moved leaves the records alone. The state's reset ends it.
void BeginDxfPlacement();
// Moves ENT records read from the central file.
void PlaceEntRecords(QxEntityRecord* records, int64_t count);
// Moves DIM record `index` read from the central file.
void PlaceDimRecord(int64_t index, QxEntityRecord& record);
void PlaceDimRecord(int64_t index, QxDimRecord& record);
