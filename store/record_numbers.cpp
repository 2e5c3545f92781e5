/*
 * Tells whether every number checked in a record is within kRecordNumberLimit; a single one beyond
 * it refuses the record.
 */
#include "store/record_numbers.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

bool UsableRecordNumber(double v) {
  // The limit itself passes, on either side of zero. NaN compares false and is refused.
  return std::fabs(v) <= kRecordNumberLimit;
}

bool DimNumbersUsable(const QxDimRecord& d) {
  for (double v : {d.dim_x1, d.dim_x2, d.dim_y1, d.dim_y2, d.ext_x1, d.ext_y1, d.ext_x2, d.ext_y2,
                   d.text_x, d.text_y, d.text_angle, d.text_height, d.text_spacing}) {
    if (!UsableRecordNumber(v)) return false;
  }
  return true;
}

bool EntityNumbersUsable(const QxEntityRecord& e) {
  // A dimension keeps other fields in these bytes, so it is checked through the DIM layout.
  if (IsDimensionType(e.type)) {
    QxDimRecord d;
    std::memcpy(&d, &e, sizeof d);
    return DimNumbersUsable(d);
  }
  for (double v : {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4, e.radius, e.angle, e.start_angle,
                   e.end_angle, e.width_factor}) {
    if (!UsableRecordNumber(v)) return false;
  }
  return true;
}
