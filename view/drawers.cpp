// Entity drawers of points, lines, circles, arcs and ellipses, splines, leaders and
// arrowheads. Each works on the record in the entity buffer: on the screen it paints
// with the pen the walk selected; while the metafile target is on it calls its metafile
// primitive (splines draw into the metafile device themselves); in output modes 1-3 it
// hands the record to the mode's writer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geometry.h"
#include "core/settings.h"
#include "store/insert_transform.h"
#include "store/record_buffers.h"
#include "view/debug_log.h"
#include "view/drawer_support.h"
#include "view/qx_view.h"
#include "view/view_geometry.h"
#include "view/walk_files.h"
#include "view/walk_output.h"

namespace {

// Most points of a spline that the screen curve takes.
constexpr int kMaxSplinePoints = 4095;
// Arcs whose box reaches beyond this many pixels are drawn as a clipped polyline of their
// visible part: the device's arc takes only 32-bit boxes.
constexpr double kLargeArcPixels = 1 << 16;
// Segments of the visible part of such an arc.
constexpr int kLargeArcSegments = 512;

// Returns a reference, so a drawer's changes to the record are seen by the writers and drawers it
// calls next.
QxEntityRecord& E() { return QxRecordBuffers.entity; }

}  // namespace

// With KEBU 10 the least step is 0.1: a radius of half the paper width gives 0.05 and is raised to
// 0.1, while three times the width gives 0.3. The negated comparisons also catch a NaN, as from 0
// / 0. The lower limit is applied last, so a KEBU above 50 yields steps larger than 0.5.
double EllipseStep(double radius, double paper_width) {
  int kebu = ProgramSettings.sKEBU;
  if (kebu < 1) kebu = 1;
  if (kebu > 1000) kebu = 1000;
  const double least = kebu / 100.0;
  double d = least * radius / paper_width;
  if (!(d <= 0.5)) d = 0.5;
  if (!(d >= least)) d = least;
  return d;
}

// The two outer strokes are shorter than the three inner ones, which rounds the mark.
void DrawPointMark(plat::gdi::Device& device, int32_t px, int32_t py) {
  const int32_t strokes[5][3] = {{px - 2, py - 1, py + 1}, {px - 1, py - 2, py + 2},
                                 {px, py - 2, py + 2},     {px + 1, py - 2, py + 2},
                                 {px + 2, py - 1, py + 1}};
  for (const auto& s : strokes) {
    device.MoveTo(s[0], s[1]);
    device.LineTo(s[0], s[2]);
  }
}

bool LogsDrawing() {
  return ProgramSettings.sKDLG != 0 && QxCulling.QxOutputMode == kOutputModeScreen;
}

// The box reaches beyond the client area on all sides, so the cut ends of clipped lines fall
// outside the visible part.
ClipBox CQxView::ClientGuardBox() const {
  return {-kClipGuard, -kClipGuard, QxWalk.client_width + kClipGuard,
          QxWalk.client_height + kClipGuard};
}

// The metafile has its own scale but shares the window's origin. DeviceY expects a y already
// flipped, flip_top - y, because world y grows upwards and device y downwards.
double CQxView::DeviceX(double x) const {
  const double s =
      QxMetafile.QxMetafileTarget == 1 ? QxMetafile.metafile_scale : QxViewWindow.scale;
  return (x - QxViewWindow.origin_x) * s + 0.5;
}

double CQxView::DeviceY(double y_flipped) const {
  const double s =
      QxMetafile.QxMetafileTarget == 1 ? QxMetafile.metafile_scale : QxViewWindow.scale;
  return (y_flipped - QxViewWindow.origin_y) * s + 0.5;
}

// Clips while the coordinates are still floating point, before they become 32-bit values, so ends
// far away at high zoom keep the line's direction. A segment with both ends inside the guard box
// skips the clipping; one that misses the box draws nothing.
void CQxView::ScreenSegment(double x1, double y1, double x2, double y2) {
  plat::gdi::Device* device = ScreenDevice();
  if (device == nullptr) return;
  const double top = QxViewWindow.flip_top;
  double ax = DeviceX(x1);
  double ay = DeviceY(top - y1);
  double bx = DeviceX(x2);
  double by = DeviceY(top - y2);
  const ClipBox box = ClientGuardBox();
  if (!box.Contains(ax, ay) || !box.Contains(bx, by)) {
    if (!ClipSegment(box, ax, ay, bx, by)) return;
  }
  device->MoveTo(DeviceCoordinate(ax), DeviceCoordinate(ay));
  device->LineTo(DeviceCoordinate(bx), DeviceCoordinate(by));
}

// The order of the tests matters: the metafile primitive takes the record first, before culling
// and logging, then culled points are dropped, then the output modes hand over to their writer.
// What remains is painted and logged.
void CQxView::DrawPoint(int32_t step) {
  QxEntityRecord& e = E();
  const int32_t mode = QxCulling.QxOutputMode;
  if (mode == kOutputModeScreen && QxMetafile.QxMetafileTarget == 1) {
    MetaDrawPoint();
    return;
  }
  if (CullTestPoint(e.x1, e.y1) != 0) return;
  if (mode != kOutputModeScreen) {
    // The type is set here because callers reuse the buffer and may have left another type in it,
    // as the arrow loops do.
    e.type = kEntPoint;
    if (mode == kOutputModeJwc && QxWalkOutputs.jwc) QxWalkOutputs.jwc->WriteJwcPoint();
    if (mode == kOutputModeJww && QxWalkOutputs.jww) QxWalkOutputs.jww->WriteJwwEntity(3, 0);
    if (mode == kOutputModePdf && QxWalkOutputs.pdf) QxWalkOutputs.pdf->PdfFilledCircle();
    return;
  }
  plat::gdi::Device* device = ScreenDevice();
  // A point_marks of 0 turns the marks off, but the record is still logged.
  if (device != nullptr && QxViewWindow.point_marks != 0.0) {
    const int32_t px = WorldToScreen(1, e.x1);
    const int32_t py = WorldToScreen(2, QxViewWindow.flip_top - e.y1);
    if (px >= 0 && px <= QxWalk.client_width && py >= 0 && py <= QxWalk.client_height) {
      // A non-zero text_offset selects the diamond. Its first point is repeated to close the
      // outline.
      if (e.text_offset != 0) {
        const plat::gdi::Point diamond[5] = {
            {px - 2, py}, {px, py + 2}, {px + 2, py}, {px, py - 2}, {px - 2, py}};
        device->Polyline(diamond);
      } else {
        DrawPointMark(*device, px, py);
      }
    }
  }
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
}

void CQxView::DrawLine(int32_t step) {
  QxEntityRecord& e = E();
  const int32_t mode = QxCulling.QxOutputMode;
  if (mode == kOutputModeScreen && QxMetafile.QxMetafileTarget == 1) {
    MetaDrawLine();
    return;
  }
  // The line is dropped only if both ends fail the test; one end that passes keeps it.
  if (CullTestPoint(e.x1, e.y1) != 0 && CullTestPoint(e.x2, e.y2) != 0) return;
  if (mode != kOutputModeScreen) {
    e.type = kEntLine;
    if (mode == kOutputModeJwc && QxWalkOutputs.jwc) QxWalkOutputs.jwc->WriteJwcLine();
    if (mode == kOutputModeJww && QxWalkOutputs.jww) QxWalkOutputs.jww->WriteJwwEntity(1, 0);
    if (mode == kOutputModePdf && QxWalkOutputs.pdf) QxWalkOutputs.pdf->PdfLine();
    return;
  }
  ScreenSegment(e.x1, e.y1, e.x2, e.y2);
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
}

// Unlike points and lines, arcs are not tested by their coordinates with CullTestPoint, since a
// centre far outside can belong to a visible arc. For PDF the box of the full circle is compared
// with the drawing's extents: centre x 0 and radius 10 are skipped when the extents start at x 20.
void CQxView::DrawArc(int32_t step) {
  QxEntityRecord& e = E();
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const int32_t mode = QxCulling.QxOutputMode;
  if (mode == kOutputModeScreen && QxMetafile.QxMetafileTarget == 1) {
    MetaDrawArc();
    return;
  }
  const double r = std::fabs(e.radius);
  if (mode == kOutputModePdf &&
      (e.x1 + r < h.ext_min_x || e.x1 - r > h.ext_max_x || e.y1 + r < h.ext_min_y ||
       e.y1 - r > h.ext_max_y)) {
    return;
  }
  if (mode != kOutputModeScreen) {
    e.type = kEntCircle;
    if (mode == kOutputModeJwc && QxWalkOutputs.jwc) QxWalkOutputs.jwc->WriteJwcArc();
    if (mode == kOutputModeJww && QxWalkOutputs.jww) QxWalkOutputs.jww->WriteJwwEntity(2, 0);
    if (mode == kOutputModePdf && QxWalkOutputs.pdf) QxWalkOutputs.pdf->PdfArc();
    return;
  }
  DrawArcOnScreen();
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
}

// Chooses how to paint the record from its box in pixels: very small ones as a cross or not at
// all, ellipses as a polyline, boxes too large for the device as a clipped part, the rest with the
// device's arc.
void CQxView::DrawArcOnScreen() {
  QxEntityRecord& e = E();
  plat::gdi::Device* device = ScreenDevice();
  if (device == nullptr) return;
  const double top = QxViewWindow.flip_top;
  const double r = std::fabs(e.radius);
  // Values that are not finite are turned away first, as they would spoil the integer conversions
  // and the step calculations further on.
  if (!std::isfinite(e.x1) || !std::isfinite(e.y1) || !std::isfinite(r) ||
      !std::isfinite(e.start_angle) || !std::isfinite(e.end_angle) || !std::isfinite(e.x2)) {
    return;
  }
  const double fl = DeviceX(e.x1 - r);
  // With y flipped, subtracting the radius gives the upper edge and adding it the lower one.
  const double ft = DeviceY(top - e.y1 - r);
  const double fr = DeviceX(e.x1 + r);
  const double fb = DeviceY(top - e.y1 + r);
  const int32_t left = DeviceCoordinate(fl);
  const int32_t top_px = DeviceCoordinate(ft);
  const int32_t right = DeviceCoordinate(fr);
  const int32_t bottom = DeviceCoordinate(fb);
  // s is the width plus the height of the box in pixels. At 3 or less an ellipse cannot be told
  // from a circle, so its axis ratio in the buffer becomes 1 and the simple path is taken.
  const int64_t s = std::llabs(int64_t{left} - right) + std::llabs(int64_t{top_px} - bottom);
  if (s <= 3) e.x2 = 1.0;

  if (e.x2 != 1.0) {
    DrawEllipseOnScreen();
    return;
  }
  // Equal angles stand for a full circle, not for an empty arc.
  const bool full = e.start_angle == e.end_angle;
  const double limit = kLargeArcPixels;
  if (std::fabs(fl) > limit || std::fabs(ft) > limit || std::fabs(fr) > limit ||
      std::fabs(fb) > limit) {
    DrawLargeArcOnScreen(full);
    return;
  }
  plat::gdi::Point start;
  plat::gdi::Point end;
  plat::gdi::Rect box = {left, top_px, right, bottom};
  if (!full) {
    const double a0 = e.start_angle;
    // Lifts the end above the start: from 350 to 10 degrees becomes 350 to 370. The lifted value
    // is also stored in the record.
    const double a1 = EndAbove(a0, e.end_angle);
    e.end_angle = a1;
    // The sine is subtracted because device y grows downwards while the angles run
    // counter-clockwise.
    start = {WorldToScreen(1, e.x1 + r * std::cos(a0 * kDegreesToRadians)),
             WorldToScreen(2, top - e.y1 - r * std::sin(a0 * kDegreesToRadians))};
    end = {WorldToScreen(1, e.x1 + r * std::cos(a1 * kDegreesToRadians)),
           WorldToScreen(2, top - e.y1 - r * std::sin(a1 * kDegreesToRadians))};
    // A very short arc must not become a full circle: its box collapses.
    if (start == end) box.right = box.left, box.bottom = box.top;
  } else {
    start = end = {right, (top_px + bottom) / 2};
  }
  // A full circle with s of 2 or 3 becomes a small cross; anything smaller, and a short arc of
  // that size, leaves no mark.
  if (s > 3) {
    if (box.right != box.left || box.bottom != box.top) device->Arc(box, start, end);
  } else if (s >= 2 && full) {
    device->MoveTo(left - 1, top_px);
    device->LineTo(left + 1, top_px);
    device->MoveTo(left, top_px - 1);
    device->LineTo(left, top_px + 1);
  }
}

// An ellipse or elliptic arc as a polyline: the angular step grows with the radius
// relative to the paper, within 0.5 radians and at least KEBU / 100.
void CQxView::DrawEllipseOnScreen() {
  QxEntityRecord& e = E();
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const double r = std::fabs(e.radius);
  const double d = EllipseStep(r, h.paper_width);
  // Reducing the angles to one turn keeps very large values from losing precision. Equal angles
  // are lifted by EndAbove to a whole turn, 0 and 0 to 0 and 360, so a full ellipse needs no case
  // of its own.
  const double a0 = std::fmod(e.start_angle, 360.0);
  const double a1 = EndAbove(a0, std::fmod(e.end_angle, 360.0));
  const double c = std::cos(e.angle * kDegreesToRadians);
  const double n = std::sin(e.angle * kDegreesToRadians);
  // x2 is the ratio of the second axis to the first. The point is found on the unrotated ellipse,
  // then turned by the record's angle and moved to the centre.
  auto point = [&](double a, double* x, double* y) {
    const double u = r * std::cos(a);
    const double v = r * std::sin(a) * e.x2;
    *x = e.x1 + u * c - v * n;
    *y = e.y1 + v * c + u * n;
  };
  double a = a0 * kDegreesToRadians;
  const double end = a1 * kDegreesToRadians;
  double px;
  double py;
  point(a, &px, &py);
  while (a < end) {
    // The last step is cut to end exactly at the final angle, so a full ellipse closes. With the
    // smallest step of 0.01 a whole turn takes at most 629 segments.
    a = std::min(a + d, end);
    double qx;
    double qy;
    point(a, &qx, &qy);
    ScreenSegment(px, py, qx, qy);
    px = qx;
    py = qy;
  }
}

// A circle or arc whose box lies far beyond the client area (high zoom): only the part
// near the client area is drawn, as short segments clipped like lines.
void CQxView::DrawLargeArcOnScreen(bool full) {
  const QxEntityRecord& e = E();
  const double top = QxViewWindow.flip_top;
  const double r = std::fabs(e.radius);
  const ClipBox box = ClientGuardBox();
  const double bx = (box.left + box.right) / 2;
  const double by = (box.top + box.bottom) / 2;
  // Half the diagonal of the guard box: no point of the box is farther than this from its centre.
  const double reach = std::hypot(box.right - box.left, box.bottom - box.top) / 2;
  const double cx = DeviceX(e.x1);
  const double cy = DeviceY(top - e.y1);
  const double rp = std::fabs(DeviceX(e.x1 + r) - cx);
  const double dist = std::hypot(bx - cx, by - cy);
  // The circle's line comes no nearer to the box centre than the difference between the distance
  // and the radius. With a reach of 1000, a distance of 100000 and a radius of 98000 that is 2000,
  // so it cannot touch the box. The negated test also stops a NaN radius.
  if (!(rp > 0) || std::fabs(dist - rp) > reach) return;
  // World angle of the circle's point nearest to the box centre, and how far from it the
  // circle stays within reach of the centre.
  const double centre_angle = std::atan2(-(by - cy), bx - cx);
  // The law of cosines in the triangle of circle centre, box centre and a circle point at the
  // reach. Radius and distance of 100000 with a reach of 1000 give a cosine of 0.99995, a span of
  // about 0.01 radians. Centres that coincide give -1, the whole circle, and the clamp does the
  // same when the circle lies wholly within reach.
  double cos_span = dist > 0 ? (rp * rp + dist * dist - reach * reach) / (2 * rp * dist) : -1;
  cos_span = std::clamp(cos_span, -1.0, 1.0);
  const double span = std::acos(cos_span);
  const double a0 = std::fmod(e.start_angle, 360.0) * kDegreesToRadians;
  const double a1 = EndAbove(std::fmod(e.start_angle, 360.0), std::fmod(e.end_angle, 360.0)) *
                    kDegreesToRadians;
  // The angle is measured from the arc's start and folded into one turn before it is compared with
  // the sweep. For an arc from 350 to 370 degrees, 5 becomes 15 and is on it, while 340 becomes
  // 350 and is not.
  auto on_arc = [&](double a) {
    if (full) return true;
    double t = std::fmod(a - a0, 2 * M_PI);
    if (t < 0) t += 2 * M_PI;
    return t <= a1 - a0;
  };
  const double w0 = centre_angle - span;
  // In the example above 0.02 radians are split into 512 parts, about 4 pixels each at that
  // radius, so the chords look like a curve.
  const double step = 2 * span / kLargeArcSegments;
  // Needs no null test, because DrawArcOnScreen returns early without a device.
  plat::gdi::Device* device = ScreenDevice();
  for (int i = 0; i < kLargeArcSegments; ++i) {
    const double s0 = w0 + i * step;
    const double s1 = s0 + step;
    // Both ends must lie on the arc, so nothing is drawn past its start or end.
    if (!on_arc(s0) || !on_arc(s1)) continue;
    double ax = cx + rp * std::cos(s0);
    double ay = cy - rp * std::sin(s0);
    double qx = cx + rp * std::cos(s1);
    double qy = cy - rp * std::sin(s1);
    if (!ClipSegment(box, ax, ay, qx, qy)) continue;
    device->MoveTo(DeviceCoordinate(ax), DeviceCoordinate(ay));
    device->LineTo(DeviceCoordinate(qx), DeviceCoordinate(qy));
  }
}

// Gathers the points of a spline from consecutive entity records and draws them as one Bezier
// curve. In the output modes 1-3 it does nothing.
void CQxView::DrawSpline(int32_t step) {
  const QxEntityRecord spline = E();
  if (QxCulling.QxOutputMode != kOutputModeScreen) return;
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
  if (CullTestPoint(spline.x1, spline.y1) != 0) return;
  const int64_t n = spline.text_len > 1 ? spline.text_len : 1;
  // text_len holds the number of points, and step is the index of the last one, not the first:
  // with step 10 and 4 points the first is record 7, and the loop reads 8, 9 and 10. The first
  // point itself comes from the entity buffer.
  const int64_t first = step - (n - 1);
  const double top = QxViewWindow.flip_top;
  std::vector<plat::gdi::Point> points;
  points.push_back({WorldToScreen(1, spline.x1), WorldToScreen(2, top - spline.y1)});
  QxEntityRecord point;
  for (int64_t k = 1; k < n; ++k) {
    // A point that cannot be read abandons the whole curve. Points beyond the limit are still read
    // but not kept.
    if (!ReadWalkRecord(QxDrawFiles.dat_fp, QxSection::kEnt, first + k, &point)) return;
    if (points.size() < kMaxSplinePoints) {
      points.push_back({WorldToScreen(1, point.x1), WorldToScreen(2, top - point.y1)});
    }
  }
  // Reading the points moved through the file, so the position is set to just after the spline's
  // last record.
  QxDrawFiles.dat_position = QxDrawFiles.dat_fp.RecordOffset(QxSection::kEnt, step) +
                             static_cast<int64_t>(kEntityRecordSize);
  // While the metafile target is on the curve goes into the metafile (in its scale, which
  // WorldToScreen took), like every other drawn record.
  plat::gdi::Device* device =
      QxMetafile.QxMetafileTarget == 1 ? MetafileDeviceFor(spline) : ScreenDevice();
  if (device != nullptr) device->PolyBezier(points);
}

// The counterpart for a spline inside a block: its further points follow it among the block
// members, counted from member_index, and are joined by straight segments as they are read.
// Segments already drawn therefore remain when a later point cannot be read.
void CQxView::DrawBlockSpline(int32_t step) {
  const QxEntityRecord spline = E();
  if (QxCulling.QxOutputMode != kOutputModeScreen) return;
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.bro_position, step);
  if (CullTestPoint(spline.x1, spline.y1) != 0) return;
  const int64_t n = spline.text_len > 1 ? spline.text_len : 1;
  double px = spline.x1;
  double py = spline.y1;
  const InsertPlacement& place = QxCurrentInsert;
  for (int64_t k = 1; k < n; ++k) {
    QxEntityRecord point;
    if (!ReadWalkRecord(QxDrawFiles.bro_fp, QxSection::kBda, place.member_index + k, &point)) {
      return;
    }
    // The following points are mapped by the insert like the spline's first one.
    const QxEntityRecord saved = E();
    // TransformEntityByInsert works on the shared buffer, so the point is placed there for mapping
    // and the spline's record is put back afterwards. The point type makes it map as a plain
    // position.
    QxEntityRecord& e = E();
    e = point;
    e.type = kEntPoint;
    TransformEntityByInsert(place.bx, place.by, place.sx, place.sy, place.angle);
    const double qx = e.x1;
    const double qy = e.y1;
    e = saved;
    if (QxMetafile.QxMetafileTarget == 1) {
      // Into the metafile as a line of the spline's layer, colour and line type.
      e.type = kEntLine;
      e.x1 = px;
      e.y1 = py;
      e.x2 = qx;
      e.y2 = qy;
      MetaDrawLine();
      e = saved;
    } else {
      ScreenSegment(px, py, qx, qy);
    }
    px = qx;
    py = qy;
  }
}

// Draws one head with its tip at tx, ty, opening towards ox, oy. It overwrites the entity buffer
// with its lines and does not restore it, so callers must keep the values they need later.
void CQxView::DrawArrowHead(int32_t step, int32_t style, double tx, double ty, double ox,
                            double oy, double length, int32_t limit) {
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
  if (length == 0) return;
  // Raised after the exit for a zero length, so the flag is lowered again at the end on each path
  // that raised it.
  QxWalk.arrowhead_active = 1;
  const double m = std::hypot(ox - tx, oy - ty);
  // Keeps the head in proportion to its line. For a length of 3 on a line of 10, limit 1 leaves it
  // at 3, since 3.6 fits; otherwise 4 times 3 exceeds 10 and the head shrinks to 2.5.
  if (limit == 1) {
    if (length * 1.2 > m) length = m / 1.2;
  } else if (m < 4 * length) {
    length = m / 4;
  }
  double theta;
  // atan covers only the right half plane, so 180 is added when the line runs to the left of the
  // tip. A nearly vertical line is set to 90 or 270 directly, which avoids dividing by almost
  // zero.
  if (std::fabs(ox - tx) >= 0.01) {
    theta = std::atan((oy - ty) / (ox - tx)) / kDegreesToRadians;
    if (ox - tx < 0) theta += 180;
  } else {
    theta = oy - ty > 0 ? 90 : 270;
  }
  // The halving is in whole degrees: an s6ALA of 15 gives 7 to one side and -7 to the other, so
  // the head stays symmetrical.
  const int half = ProgramSettings.s6ALA / 2;
  const double w1 = (theta + half) * kInsertDegToRad;
  const double w2 = (theta + ProgramSettings.s6ALA / -2) * kInsertDegToRad;
  const double x1 = tx + length * std::cos(w1);
  const double y1 = ty + length * std::sin(w1);
  const double x2 = tx + length * std::cos(w2);
  const double y2 = ty + length * std::sin(w2);
  // Style 1 fills the triangle of both barb ends and the tip; the other styles draw two separate
  // lines from the tip.
  if (style == 1) {
    DrawSolidFill(step, x1, y1, x2, y2, tx, ty);
  } else {
    QxEntityRecord& e = E();
    e.type = kEntLine;
    e.x1 = tx;
    e.y1 = ty;
    e.x2 = x1;
    e.y2 = y1;
    DrawLine(step);
    e.x1 = tx;
    e.y1 = ty;
    e.x2 = x2;
    e.y2 = y2;
    DrawLine(step);
  }
  QxWalk.arrowhead_active = 0;
}

void CQxView::DrawLeader(int32_t step) {
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
  QxEntityRecord& e = E();
  // The ends are kept because DrawLine works on the shared buffer and may hand it to a writer
  // before the mark is drawn.
  const double x1 = e.x1;
  const double y1 = e.y1;
  const double x2 = e.x2;
  const double y2 = e.y2;
  DrawLine(step);
  // The value 2 marks the first end with a point. Other values pass on as the arrowhead's style,
  // so 1 gives a filled head. Limit 1 lets the head take up to five sixths of the leader's length,
  // where a dimension's arrow may take a quarter.
  if (ProgramSettings.sVDRM == 2) {
    e.x1 = x1;
    e.y1 = y1;
    DrawPoint(step);
  } else {
    DrawArrowHead(step, ProgramSettings.sVDRM, x1, y1, x2, y2,
                  ProgramSettings.s6ALH * QxRecordBuffers.header.scale, 1);
  }
}
