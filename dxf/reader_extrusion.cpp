#include "dxf/reader_extrusion.h"

#include <algorithm>
#include <cmath>

#include "store/insert_transform.h"
#include "store/record_buffers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180;
// The arbitrary-axis rule's bound: a direction this close to z takes the world y axis.
constexpr double kArbitraryAxisBound = 1.0 / 64;
// A direction whose x and y parts are this small against its length runs along z.
constexpr double kFlatTolerance = 1e-10;
// The smallest axis ratio kept (a circle seen edge-on still has one).
constexpr double kSmallestRatio = 1e-6;

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

bool Normalise(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 0) || !std::isfinite(length)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= length;
  return true;
}

// A point stored less (off_x, off_y), mapped and stored again.
void MapPoint(const ObjectPlane& p, double off_x, double off_y, double& x, double& y) {
  const double ox = x + off_x, oy = y + off_y;
  x = ox * p.ax[0] + oy * p.ay[0] - off_x;
  y = ox * p.ax[1] + oy * p.ay[1] - off_y;
}

double FoldDegrees(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

}  // namespace

ObjectPlane PlaneOfExtrusion(double nx, double ny, double nz) {
  ObjectPlane p;
  // Along the Z axis (nearly every entity) or no direction at all: the world's plane.
  if (nx == 0 && ny == 0) return p;
  double n[3] = {nx, ny, nz};
  if (!Normalise(n)) return p;
  if (std::fabs(n[0]) <= kFlatTolerance && std::fabs(n[1]) <= kFlatTolerance) return p;
  static constexpr double kWorldY[3] = {0, 1, 0};
  static constexpr double kWorldZ[3] = {0, 0, 1};
  const bool near_z =
      std::fabs(n[0]) < kArbitraryAxisBound && std::fabs(n[1]) < kArbitraryAxisBound;
  Cross(near_z ? kWorldY : kWorldZ, n, p.ax);
  Normalise(p.ax);
  Cross(n, p.ax, p.ay);
  Normalise(p.ay);
  for (int i = 0; i < 3; ++i) p.n[i] = n[i];
  p.tilted = true;
  return p;
}

bool EllipseFromConjugateAxes(double ux, double uy, double vx, double vy, double t0, double t1,
                              QxEntityRecord* e) {
  const double uu = ux * ux + uy * uy, vv = vx * vx + vy * vy, uv = ux * vx + uy * vy;
  // The parameter of the major axis: where |u cos t + v sin t| is largest.
  const double t_major = 0.5 * std::atan2(2 * uv, uu - vv);
  const double c = std::cos(t_major), s = std::sin(t_major);
  const double px = ux * c + vx * s, py = uy * c + vy * s;
  const double qx = -ux * s + vx * c, qy = -uy * s + vy * c;
  const double a = std::hypot(px, py);
  if (!(a > 0) || !std::isfinite(a)) return false;
  const double b = std::hypot(qx, qy);
  const double major = t_major / kDegToRad;
  // Seen from the other side the parameter runs the other way round.
  const bool turned = ux * vy - uy * vx < 0;
  e->radius = a;
  e->x2 = std::clamp(b / a, kSmallestRatio, 1.0);
  e->angle = std::atan2(py, px) / kDegToRad;
  e->x3 = px;
  e->y3 = py;
  e->start_angle = turned ? major - t1 : t0 - major;
  e->end_angle = turned ? major - t0 : t1 - major;
  return true;
}

void ProjectRecordFromPlane(const ObjectPlane& p, double off_x, double off_y) {
  if (!p.tilted) return;
  QxEntityRecord& e = QxRecordBuffers.entity;
  switch (e.type) {
    case kEntLine:
    case kEntLeader:
      MapPoint(p, off_x, off_y, e.x1, e.y1);
      MapPoint(p, off_x, off_y, e.x2, e.y2);
      break;
    case kEntPoint:
      MapPoint(p, off_x, off_y, e.x1, e.y1);
      break;
    case kEntSolid:
    case kEntSolid2:
      MapPoint(p, off_x, off_y, e.x1, e.y1);
      MapPoint(p, off_x, off_y, e.x2, e.y2);
      MapPoint(p, off_x, off_y, e.x3, e.y3);
      MapPoint(p, off_x, off_y, e.x4, e.y4);
      break;
    case kEntCircle: {
      if (e.x2 != 1.0) break;  // ellipses are read in world coordinates
      MapPoint(p, off_x, off_y, e.x1, e.y1);
      const double r = std::fabs(e.radius);
      const bool full = e.start_angle == e.end_angle;
      const double t0 = full ? 0 : e.start_angle;
      const double t1 = TurnEndPastStart(t0, full ? 360 : e.end_angle);
      if (!EllipseFromConjugateAxes(r * p.ax[0], r * p.ax[1], r * p.ay[0], r * p.ay[1], t0, t1,
                                    &e)) {
        break;
      }
      e.start_angle = FoldDegrees(e.start_angle);
      e.end_angle = e.start_angle + (full ? 360 : t1 - t0);
      break;
    }
    case kEntText:
    case kEntBlock: {
      MapPoint(p, off_x, off_y, e.x1, e.y1);
      // The object x and y axes, turned by the entity's angle and scaled (an insert) or
      // not (a text), as they project.
      const double c = std::cos(e.angle * kDegToRad), s = std::sin(e.angle * kDegToRad);
      const double kx = e.type == kEntBlock ? e.x2 : 1.0;
      const double ky = e.type == kEntBlock ? e.y2 : 1.0;
      const double m00 = (c * p.ax[0] + s * p.ay[0]) * kx, m10 = (c * p.ax[1] + s * p.ay[1]) * kx;
      const double m01 = (-s * p.ax[0] + c * p.ay[0]) * ky;
      const double m11 = (-s * p.ax[1] + c * p.ay[1]) * ky;
      double sx = 1, sy = 1, angle = 0;
      DecomposeLinearMap(m00, m01, m10, m11, kx < 0, sx, sy, angle);
      e.angle = angle;
      if (e.type == kEntBlock) {
        e.x2 = sx;
        e.y2 = sy;
      } else {
        // The height shrinks across the text, the width factor along it.
        const double across = std::max(std::fabs(sy), kSmallestRatio);
        e.y2 *= across;
        e.x2 *= sx / across;
        e.width_factor *= sx / across;
      }
      break;
    }
    default:
      break;
  }
}

double TurnEndPastStart(double start, double end) {
  constexpr double kManyTurns = 1024 * 360.0;
  constexpr int kMostTurns = 2048;
  if (!std::isfinite(start) || !std::isfinite(end)) return end;
  if (start - end > kManyTurns) end += (std::floor((start - end) / 360) - 2) * 360;
  for (int turns = 0; !(end > start) && turns < kMostTurns; ++turns) end += 360;
  return end;
}

void ProjectEllipseFromPlane(const ObjectPlane& p, double mz) {
  if (!p.tilted) return;
  QxEntityRecord& e = QxRecordBuffers.entity;
  double major[3] = {e.x3, e.y3, mz};
  const double length = std::sqrt(major[0] * major[0] + major[1] * major[1] + mz * mz);
  if (!Normalise(major)) return;
  double minor[3];
  Cross(p.n, major, minor);
  const double b = e.x2 * length;
  const double t0 = e.start_angle, t1 = TurnEndPastStart(t0, e.end_angle);
  EllipseFromConjugateAxes(major[0] * length, major[1] * length, minor[0] * b, minor[1] * b, t0, t1,
                           &e);
}
