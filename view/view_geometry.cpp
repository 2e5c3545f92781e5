/*
 * Cuts lines and fills down to a ClipBox before their coordinates are converted for a device.
 * Segments narrow a parameter range along the line, while polygons pass through ClipEdge once for
 * each side of the box. Both work in place on the caller's values and give up on coordinates that
 * are not finite.
 */
#include "view/view_geometry.h"

#include <algorithm>

bool ClipSegment(const ClipBox& box, double& x1, double& y1, double& x2, double& y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
    return false;
  }
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // t0 and t1 bound the visible part of the line, 0 being its start and 1 its end. For x from -50
  // to 150 in a box from 0 to 100, the left edge gives t0 = 50/200 = 0.25 and the right edge t1 =
  // 150/200 = 0.75, so x runs from 0 to 100.
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - box.left, box.right - x1, y1 - box.top, box.bottom - y1};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this edge, so dividing is impossible; a negative q means it lies
    // wholly outside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double ox = x1;
  const double oy = y1;
  // An end that was not cut keeps its exact value instead of a recomputed one.
  if (t1 < 1.0) {
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
  }
  if (t0 > 0.0) {
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
  }
  return true;
}

namespace {

// One edge of the box: keeps the points on its inner side.
template <typename Inside, typename Cross>
int ClipEdge(const double* xs, const double* ys, int n, double* ox, double* oy, Inside inside,
             Cross cross) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    // The last point is joined to the first, which closes the outline.
    const int j = (i + 1) % n;
    const bool a = inside(xs[i], ys[i]);
    const bool b = inside(xs[j], ys[j]);
    if (a) {
      ox[m] = xs[i];
      oy[m] = ys[i];
      ++m;
    }
    if (a != b) {
      // Called only when the ends lie on different sides, so the divisor in at_x or at_y is not
      // zero. Writing the crossing after the kept point preserves the order of the outline.
      cross(xs[i], ys[i], xs[j], ys[j], &ox[m], &oy[m]);
      ++m;
    }
  }
  return m;
}

}  // namespace

int ClipPolygon(const ClipBox& box, double* xs, double* ys, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return 0;
  }
  // Each edge adds at most one point; the caller's arrays hold count + 4.
  double tx[16];
  double ty[16];
  if (count > 12) return 0;
  auto at_x = [](double x, double ax, double ay, double bx, double by, double* rx, double* ry) {
    const double t = (x - ax) / (bx - ax);
    *rx = x;
    *ry = ay + t * (by - ay);
  };
  auto at_y = [](double y, double ax, double ay, double bx, double by, double* rx, double* ry) {
    const double t = (y - ay) / (by - ay);
    *rx = ax + t * (bx - ax);
    *ry = y;
  };
  int n = count;
  // The four passes alternate between the caller's arrays and the temporary ones; the even number
  // leaves the result in xs and ys.
  n = ClipEdge(xs, ys, n, tx, ty, [&](double x, double) { return x >= box.left; },
               [&](double ax, double ay, double bx, double by, double* rx, double* ry) {
                 at_x(box.left, ax, ay, bx, by, rx, ry);
               });
  n = ClipEdge(tx, ty, n, xs, ys, [&](double x, double) { return x <= box.right; },
               [&](double ax, double ay, double bx, double by, double* rx, double* ry) {
                 at_x(box.right, ax, ay, bx, by, rx, ry);
               });
  n = ClipEdge(xs, ys, n, tx, ty, [&](double, double y) { return y >= box.top; },
               [&](double ax, double ay, double bx, double by, double* rx, double* ry) {
                 at_y(box.top, ax, ay, bx, by, rx, ry);
               });
  n = ClipEdge(tx, ty, n, xs, ys, [&](double, double y) { return y <= box.bottom; },
               [&](double ax, double ay, double bx, double by, double* rx, double* ry) {
                 at_y(box.bottom, ax, ay, bx, by, rx, ry);
               });
  // Fewer than three points enclose no area.
  return n < 3 ? 0 : n;
}
