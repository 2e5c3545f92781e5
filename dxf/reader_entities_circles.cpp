// CIRCLE, ARC and ELLIPSE: records of the circle family (type 2).
#include <cmath>
#include <utility>

#include "core/geometry.h"
#include "core/text_utils.h"
#include "dxf/reader_entities.h"
#include "dxf/reader_entities_common.h"
#include "dxf/reader_extrusion.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Angles of an ellipse closer than this make a full ellipse.
constexpr double kFullEllipseTolerance = 0.001;

// An arc angle seen from below (extrusion z < 0), already in 0 to 360; 360 stays. False
// when the angle was left as it was.
bool MirrorArcAngle(double* a) {
  if (*a >= 0 && *a < 180) {
    *a = 180 - *a;
  } else if (*a >= 180 && *a < 360) {
    *a = 540 - *a;
  } else {
    return false;
  }
  return true;
}

// Radians of an ellipse parameter in degrees; a parameter too large for degrees gives 0.
double ParameterDegrees(double radians) {
  const double degrees = radians / (kPi / 180);
  return std::isfinite(degrees) ? degrees : 0;
}

}  // namespace

void ReadCircleArc() {
  EntityFrame f = BeginEntity(kEntCircle);
  QxEntityRecord& e = Ent();
  e.x2 = e.y2 = 1.0;
  ForEachEntityValue([&](int32_t code) {
    if (TakePoint(f, 10, &e.x1, &e.y1)) return;
    switch (code) {
      case 40:
        e.radius = DxfReal();
        break;
      case 50:
        e.start_angle = RoundToDecimals(3, DxfReal());
        break;
      case 51:
        e.end_angle = RoundToDecimals(3, DxfReal());
        break;
      default:
        TakeCommonGroup(&f, kGroup67 | kGroup230 | kGroup6 | kGroup8 | kGroup62 | kGroup370);
        break;
    }
  });
  if (f.z < 0) {
    e.x1 = MirrorByExtrusion(f, e.x1);
    double start = FoldAngle(e.start_angle);
    double end = FoldAngle(e.end_angle);
    MirrorArcAngle(&start);
    if (MirrorArcAngle(&end)) std::swap(start, end);
    e.start_angle = start;
    e.end_angle = end;
  }
  ProjectTiltedEntity(f);
  const DxfReaderState& s = QxDxfReader;
  if (s.point_block_active) {
    e.x1 -= s.point_block_base_x;
    e.y1 -= s.point_block_base_y;
  }
  e.x1 = Decimals(e.x1);
  e.y1 = Decimals(e.y1);
  e.radius = Decimals(e.radius);
  WriteEntityRecord();
}

void ReadEllipse() {
  EntityFrame f = BeginEntity(kEntCircle);
  f.z = 1;
  QxEntityRecord& e = Ent();
  e.x2 = 1.0;
  double major_z = 0;  // the major axis leaves the XY plane in a tilted one
  ForEachEntityValue([&](int32_t code) {
    if (TakePoint(f, 10, &e.x1, &e.y1)) return;
    switch (code) {
      case 11:  // major axis end, relative to the centre
        e.x3 = DxfReal();
        break;
      case 21:
        e.y3 = DxfReal();
        break;
      case 31:
        major_z = DxfReal();
        break;
      case 40:
        e.x2 = DxfReal();
        break;
      case 41:
        e.start_angle = ParameterDegrees(DxfReal());
        break;
      case 42:
        e.end_angle = ParameterDegrees(DxfReal());
        break;
      default:
        TakeCommonGroup(&f, kGroup67 | kGroup230 | kGroup6 | kGroup8 | kGroup62 | kGroup370);
        break;
    }
  });
  e.radius = std::sqrt(e.x3 * e.x3 + e.y3 * e.y3);
  if (std::fabs(e.x3) > 0.01) {
    e.angle = std::atan(e.y3 / e.x3) / kDegreesToRadians;
    if (e.x3 < 0) e.angle += 180;
  } else if (e.y3 > 0) {
    e.angle = 90;
  } else if (e.y3 < 0) {
    e.angle = -90;
  } else {
    e.angle = 0;
  }
  // In a tilted plane: the ellipse of its projection.
  ProjectEllipseFromPlane(PlaneOfExtrusion(f.nx, f.ny, f.nz), major_z);
  if (f.z < 0) {
    // Seen from below the parameter runs the other way round the unmirrored centre and
    // axis: the part from s to e is the part from -e to -s (180 - a, turned half round).
    const double start = MirrorAngle180(e.end_angle) + 180;
    const double end = MirrorAngle180(e.start_angle) + 180;
    e.start_angle = start;
    e.end_angle = end;
  }
  e.start_angle = FoldAngle(e.start_angle);
  e.end_angle = FoldAngle(e.end_angle);
  e.end_angle = TurnEndPastStart(e.start_angle, e.end_angle);
  if (std::fabs(e.end_angle - e.start_angle) < kFullEllipseTolerance) {
    e.start_angle = 0;
    e.end_angle = 360;
  }
  WriteEntityRecord();
}
