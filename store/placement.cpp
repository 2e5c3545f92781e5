/*
 * Takes the header's placement back on records in memory. BeginRecordPlacement must come first: it
 * negates the offset and walks the ENT section once to list the moves of each DIM record. The
 * Place functions then apply those moves to records as they are read, and do nothing when the
 * placement is inactive.
 */
#include "store/placement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "store/record_blocks.h"
#include "store/transforms.h"

namespace {

// The move of a record in its space: paper-space records by the offset in paper units.
void OffsetOf(const RecordPlacement& p, const QxEntityRecord& e, double& ox, double& oy) {
  // With dx = 100 and scale 50, a paper-space record moves by 2 and a model-space record by 100.
  ox = p.dx;
  oy = p.dy;
  if (e.paper_space == 1) {
    ox = p.dx / p.scale;
    oy = p.dy / p.scale;
  }
}

// Which DIM records move, and by what: each ENT dimension moves its group's head and
// members, as MoveCentralFile does.
void CollectDimensionSteps(RecordPlacement& p, DrawingFile& file) {
  const int64_t dims = file.records(QxSection::kDim);
  if (dims <= 0) return;
  p.dim_steps.assign(static_cast<size_t>(dims), {});
  auto collect = [&](QxEntityRecord& e, int64_t) {
    if (!IsDimensionType(e.type)) return true;
    QxDimRecord d;
    // A dimension in ENT has the DIM layout in the same bytes, so it is copied over to reach its
    // group fields.
    std::memcpy(&d, &e, sizeof d);
    const int64_t head = d.group_start;
    if (head < 0 || head >= dims) return true;
    double ox, oy;
    OffsetOf(p, e, ox, oy);
    p.dim_steps[static_cast<size_t>(head)].push_back({ox, oy, true});
    // The group is cut at the section's end: head 5 with count 3 moves 6 and 7, but only 6 when
    // there are 7 DIM records. A count of 0 or 1 moves the head alone.
    const int64_t members = std::min<int64_t>(d.group_count - 1, dims - head - 1);
    for (int64_t m = 1; m <= members; ++m) {
      p.dim_steps[static_cast<size_t>(head + m)].push_back({ox, oy, false});
    }
    return true;
  };
  WalkRecordBlocks<QxEntityRecord>(file, QxSection::kEnt, 0, file.records(QxSection::kEnt),
                                   false, collect);
}

}  // namespace

RecordPlacement BeginRecordPlacement(const QxDrawingHeader& h, DrawingFile& file) {
  RecordPlacement p;
  if (h.place_dx != 0.0 || h.place_dy != 0.0) {
    p.active = true;
    p.dx = -h.place_dx;
    p.dy = -h.place_dy;
    // Falls back to 1 so that the division in OffsetOf never meets zero, a negative scale, NaN or
    // infinity.
    p.scale = h.scale > 0 && std::isfinite(h.scale) ? h.scale : 1.0;
    CollectDimensionSteps(p, file);
  }
  return p;
}

void PlaceEntRecords(const RecordPlacement& p, QxEntityRecord* records, int64_t count) {
  if (!p.active) return;
  for (int64_t i = 0; i < count; ++i) {
    double ox, oy;
    OffsetOf(p, records[i], ox, oy);
    MoveEntRecord(records[i], ox, oy);
  }
}

void PlaceDimRecord(const RecordPlacement& p, int64_t index, QxEntityRecord& record) {
  if (!p.active || index < 0 || index >= static_cast<int64_t>(p.dim_steps.size())) return;
  // A record named by several dimensions moves once for each, in ENT order; adding up the steps
  // first could round differently.
  for (const RecordPlacement::Step& s : p.dim_steps[static_cast<size_t>(index)]) {
    if (s.head) {
      QxDimRecord d;
      std::memcpy(&d, &record, sizeof d);
      MoveDimensionHead(d, s.dx, s.dy);
      std::memcpy(&record, &d, sizeof record);
    } else {
      MoveDimensionMember(record, s.dx, s.dy);
    }
  }
}

void PlaceDimRecord(const RecordPlacement& p, int64_t index, QxDimRecord& record) {
  QxEntityRecord e;
  std::memcpy(&e, &record, sizeof e);
  PlaceDimRecord(p, index, e);
  std::memcpy(&record, &e, sizeof record);
}
