// Small shared pieces of the drawers.
#pragma once

#include <cmath>
#include <cstdint>

namespace plat::gdi {
class Device;
}

// True while the drawers write the debug entity log (KDLG on, screen output).
bool LogsDrawing();

// The angle from `start` on to `end` that is above `start` by at most one turn: end + k x
// 360 for the smallest k that makes it so (any size of angle, without a loop).
inline double EndAbove(double start, double end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return start;
  if (end <= start) end += std::floor((start - end) / 360 + 1) * 360;
  return end;
}

// The angular step of an ellipse drawn as a polyline, in radians: it grows with the radius
// relative to the paper, within 0.5 and at least KEBU / 100, KEBU taken within its range
// 1-1000 (a step of 0 would never end).
double EllipseStep(double radius, double paper_width);

// The mark of a point: five vertical strokes, 5 pixels wide, centred on (px, py).
void DrawPointMark(plat::gdi::Device& device, int32_t px, int32_t py);
