/*
 * Maps one record from block to drawing coordinates, in place in the shared buffers of
 * QxRecordBuffers: scale, then turn about the origin, then shift to the insert's base point. The
 * caller loads the record first; PlaceBlockMember picks the mapping by record type and nudges
 * mirrored texts beforehand. For nested inserts, ComposeInsertTransform folds the inner scales and
 * angle into the outer ones, so that one such mapping serves the whole chain. Mirrored texts also
 * leave a mark in QxInsertTransform, which stays set until it is cleared.
 */
#include "store/insert_transform.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/text_utils.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

InsertTransformState QxInsertTransform;

void ResetInsertTransform() {
  QxInsertTransform = InsertTransformState{};
}

namespace {

// For other types x2 and y2 are no point: a circle keeps its axis ratio in x2, a text its height
// in y2, so they must not be scaled and shifted as coordinates.
bool HasSecondPoint(int32_t type) {
  return type == kEntLine || type == kEntLeader || type == kEntSolid || type == kEntSolid2;
}
bool IsSolid(int32_t type) {
  return type == kEntSolid || type == kEntSolid2;
}

// Whole turns added to `end` until it is not below `start`, and taken off until it is at
// most one turn after it. Done by arithmetic, so angles of any size read from a drawing
// cannot make a loop endless.
double EndNotBelowStart(double start, double end) {
  if (std::isfinite(start) && std::isfinite(end) && end < start) {
    // Start 350 and end 10 give ceil(340 / 360) = 1 turn, so the end becomes 370.
    end += std::ceil((start - end) / 360) * 360;
  }
  return end;
}
double EndWithinOneTurn(double start, double end) {
  if (std::isfinite(start) && std::isfinite(end) && end - start > 360) {
    // Start 0 and end 800 give ceil(440 / 360) = 2 turns off, so the end becomes 80; an end
    // exactly one turn after the start stays.
    end -= std::ceil((end - start - 360) / 360) * 360;
  }
  return end;
}

}  // namespace

void ComposeInsertTransform(double& sx, double& sy, double& angle, double own_sx, double own_sy,
                            double own_angle) {
  // The inputs are also the outputs, so everything derived from the outer values is computed
  // before any of them is overwritten.
  const double plain_sx = sx * own_sx;
  const double plain_sy = sy * own_sy;
  const double plain_angle = angle + own_angle;
  // The product R(angle) S(sx, sy) R(own_angle) S(own_sx, own_sy), column by column.
  const double c = std::cos(angle * kInsertDegToRad), s = std::sin(angle * kInsertDegToRad);
  const double oc = std::cos(own_angle * kInsertDegToRad);
  const double os = std::sin(own_angle * kInsertDegToRad);
  const double ux = sx * oc * own_sx, uy = sy * os * own_sx;     // first column, unturned
  const double vx = -sx * os * own_sy, vy = sy * oc * own_sy;    // second column, unturned
  const double m00 = c * ux - s * uy, m10 = s * ux + c * uy;
  const double m01 = c * vx - s * vy, m11 = s * vx + c * vy;
  // The multiplied scales and added angles, as a matrix.
  const double pc = std::cos(plain_angle * kInsertDegToRad);
  const double ps = std::sin(plain_angle * kInsertDegToRad);
  const double n00 = pc * plain_sx, n10 = ps * plain_sx, n01 = -ps * plain_sy, n11 = pc * plain_sy;
  // The largest entry makes the tolerance below relative, so very small and very large scales are
  // judged alike.
  const double size = std::max({std::fabs(n00), std::fabs(n10), std::fabs(n01), std::fabs(n11)});
  const double apart = std::max({std::fabs(m00 - n00), std::fabs(m10 - n10), std::fabs(m01 - n01),
                                 std::fabs(m11 - n11)});
  const double length = std::hypot(m00, m10);
  // The negated comparisons are also true for NaN, so unusable numbers take the plain result
  // instead of reaching atan2.
  if (!(apart > 1e-9 * size) || !(length > 0) || !std::isfinite(length)) {
    sx = plain_sx;
    sy = plain_sy;
    angle = plain_angle;
    return;
  }
  // A mirror in y (1, -1) around a quarter turn comes here: the plain result would be 90 degrees,
  // but the product gives -90 with scales 1 and -1.
  DecomposeLinearMap(m00, m01, m10, m11, plain_sx < 0, sx, sy, angle);
}

void DecomposeLinearMap(double m00, double m01, double m10, double m11, bool negative_x,
                        double& sx, double& sy, double& angle) {
  // The x axis goes where the first column points (turned half round for a negative x
  // scale); the y scale is what the second column gives across it.
  const double k = negative_x ? -1.0 : 1.0;
  const double a = std::atan2(k * m10, k * m00);
  sx = k * std::hypot(m00, m10);
  sy = -m01 * std::sin(a) + m11 * std::cos(a);
  angle = a / kInsertDegToRad;
}

int PlaceBlockMember(int64_t position, double bx, double by, double sx, double sy,
                     double angle) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  if (IsDimensionType(e.type)) return TransformDimensionByInsert(position, bx, by, sx, sy, angle);
  if (e.type == kEntText) {
    // Must precede the mapping, which scales y2: the shift is in block units, half the drawn
    // height for each byte of the text.
    if (sx < 0) e.x1 += e.y2 * QxDrawingMode.QxTextSizeFactor * e.text_len / 2;
    if (sy < 0) e.y1 += e.y2;
  }
  TransformEntityByInsert(bx, by, sx, sy, angle);
  return 0;
}

void RotateAboutOrigin(double& x, double& y, double angle) {
  if (x == 0 && y == 0) return;
  double r = std::sqrt(x * x + y * y);
  double t;
  if (x == 0 && y > 0) {
    t = 90 + angle;
  } else if (x == 0 && y < 0) {
    t = 270 + angle;
  } else {
    // atan covers only the right half plane; for negative x the factor k turns the result half
    // round. (-3, 0) by 90 gives t = 90 and k = -1, hence (0, -3).
    t = std::atan(y / x) / kInsertDegToRad + angle;
  }
  double k = x < 0 ? -1 : 1;
  x = std::cos(t * kInsertDegToRad) * r * k;
  y = std::sin(t * kInsertDegToRad) * r * k;
}

void TransformEntityByInsert(double bx, double by, double sx, double sy, double a) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  // A zero scale counts as 1, which also keeps the division by sx below defined.
  if (sx == 0) sx = 1;
  if (sy == 0) sy = 1;
  if (!std::isfinite(a)) a = 0;
  a = FoldAngle(a);
  // A negligible turn becomes exactly 0, so the rotation is skipped and the coordinates pick up no
  // trigonometric rounding.
  if (a < 0.000001) a = 0;
  const double text_angle = e.angle;

  double* points[4][2] = {{&e.x1, &e.y1}, {&e.x2, &e.y2}, {&e.x3, &e.y3}, {&e.x4, &e.y4}};
  int n = IsSolid(e.type) ? 4 : HasSecondPoint(e.type) ? 2 : 1;
  for (int i = 0; i < n; ++i) {
    *points[i][0] *= sx;
    *points[i][1] *= sy;
    if (a != 0) RotateAboutOrigin(*points[i][0], *points[i][1], a);
    *points[i][0] += bx;
    *points[i][1] += by;
  }

  if (e.type == kEntText) {
    double h = e.y2 * QxDrawingMode.QxTextSizeFactor;
    // Uses the text's own angle, without the insert's turn. The correction grows with its sine, so
    // a level text is not moved here.
    double s = std::sin(text_angle * kInsertDegToRad);
    double dx = s * h * e.text_len / 2;
    double dy = s * h;
    if (sx < 0) {
      e.x1 -= std::fabs(sx) * dx;
      QxInsertTransform.QxMirroredTextSeen = 1;
    }
    if (sy < 0) {
      e.y1 -= std::fabs(sy) * dy;
      QxInsertTransform.QxMirroredTextSeen = 1;
    }
    e.y2 *= std::fabs(sy);
    e.angle += a;
  } else if (e.type == kEntCircle) {
    // Ellipses with a positive x scale keep their axis ratio; circles, and anything mirrored in x,
    // go through the other branch, where the ratio is recomputed.
    if (e.x2 != 1.0 && sx > 0) {
      e.angle += a;
      e.radius = std::fabs(e.radius) * sx;
      if (sy < 0) {
        // A mirror reverses the sweep, so start and end trade places: 0 to 90 becomes 270 to 360.
        // The old start is saved because it is overwritten first.
        double old_start = e.start_angle;
        e.start_angle = MirrorAngle180(e.end_angle) + 180;
        e.end_angle = MirrorAngle180(old_start) + 180;
        e.end_angle = EndNotBelowStart(e.start_angle, e.end_angle);
      }
      e.end_angle = EndWithinOneTurn(e.start_angle, e.end_angle);
    } else {
      e.angle = FoldAngle(e.angle + a);
      e.start_angle = FoldAngle(e.start_angle);
      e.end_angle = FoldAngle(e.end_angle);
      // The radius keeps the sign of sx, so a mirror in x leaves it negative.
      e.radius *= sx;
      // A circle scaled by 2 and 1 gets ratio 0.5, with its radius following x.
      e.x2 = std::fabs(sy) * e.x2 / std::fabs(sx);
      e.x3 *= sx;
      e.y3 *= sy;
      // Mirrors in both axes amount to a half turn and keep the sweep's direction, so only a
      // single mirror swaps the ends.
      if ((sx < 0) != (sy < 0)) {
        double old_start = e.start_angle;
        e.start_angle = 360 - e.end_angle;
        e.end_angle = 360 - old_start;
      }
      // An arc that is still circular takes the turn into its end angles: 0 to 90 turned by 30
      // becomes 30 to 120. Equal ends are left as they are.
      if (e.start_angle != e.end_angle && e.x2 == 1.0) {
        e.start_angle += e.angle;
        e.end_angle += e.angle;
      }
    }
  }
}

int TransformDimensionByInsert(int64_t /*position*/, double bx, double by, double sx, double sy,
                               double a) {
  QxDimRecord& d = QxRecordBuffers.dim;
  int result = 0;
  if (sx == 0) sx = 1;
  if (sy == 0) sy = 1;
  const double vx = d.dim_x2 - d.dim_x1;
  const double vy = d.dim_y2 - d.dim_y1;
  const double l0 = std::sqrt(vx * vx + vy * vy);
  // Length after scaling but before turning, which would not change it. A line of 10 scaled by 2
  // gives 20, and the text "10" becomes "20".
  const double l1 = std::sqrt(vx * sx * vx * sx + vy * sy * vy * sy);
  // A dimension of no length has no ratio to rescale its text by.
  if ((sx != 1 || sy != 1) && d.text_remeasured == 0 && l0 > 0) {
    // Ensures a terminator even when the text fills the whole array.
    d.text[sizeof d.text - 1] = '\0';
    ScaleNumberInText(d.text, sizeof d.text, l1, l0);
    // Keeps a second mapping of the same buffered record from rescaling the number again.
    d.text_remeasured = 1;
    result = 1;
  }
  d.dim_x1 *= sx;
  d.dim_y1 *= sy;
  d.text_x *= sx;
  d.text_y *= sy;
  if (sx == sy) {
    d.text_height *= sy;
    d.text_spacing = 1.0;
  } else {
    // With unequal scales the text's final direction, cut to whole degrees, decides which scale
    // stretches its height. For scales 2 and 4 at 90 degrees the height doubles and the spacing
    // becomes 4 / 2 = 2.
    double t = std::trunc(d.text_angle + a);
    if (!std::isfinite(t)) t = 0;
    t = FoldAngle(t);
    if (t == 90 || t == 270) {
      d.text_height *= sx;
      d.text_spacing = sy / sx;
    } else {
      d.text_height *= sy;
      d.text_spacing = sx / sy;
    }
  }
  d.dim_x2 *= sx;
  d.dim_y2 *= sy;
  // The turn is about the block's origin, so it has to come before the base point is added.
  if (a != 0) {
    RotateAboutOrigin(d.dim_x1, d.dim_y1, a);
    RotateAboutOrigin(d.dim_x2, d.dim_y2, a);
    RotateAboutOrigin(d.text_x, d.text_y, a);
  }
  d.dim_x1 += bx;
  d.dim_y1 += by;
  d.dim_x2 += bx;
  d.dim_y2 += by;
  d.text_x += bx;
  d.text_y += by;
  d.text_angle += a;
  return result;
}
