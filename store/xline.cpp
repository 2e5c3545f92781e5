/*
 * Both end points are worked out in locals and the record is written after the finite check, so a
 * refused line keeps its type and coordinates.
 */
#include "store/xline.h"

#include <cmath>

bool XlineAcrossPaper(QxEntityRecord* e, double left, double bottom, double width, double height) {
  const double dx = e->x2, dy = e->y2;
  double x1, y1, x2, y2;
  // Dividing by the larger component keeps the slope within -1 to 1; direction (2, 1) gives 0.5.
  if (std::fabs(dx) >= std::fabs(dy)) {
    const double slope = dx != 0 ? dy / dx : 0;
    x1 = left;
    x2 = left + width;
    y1 = e->y1 + (x1 - e->x1) * slope;
    y2 = e->y1 + (x2 - e->x1) * slope;
  } else {
    const double slope = dx / dy;
    y1 = bottom;
    y2 = bottom + height;
    x1 = e->x1 + (y1 - e->y1) * slope;
    x2 = e->x1 + (y2 - e->y1) * slope;
  }
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
    return false;
  }
  e->type = kEntLine;
  e->x1 = x1;
  e->y1 = y1;
  e->x2 = x2;
  e->y2 = y2;
  return true;
}
