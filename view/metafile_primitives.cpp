// The metafile primitives: while the metafile target is on, the drawers hand the current
// record (or a text or a triangle) to these, which draw it into the metafile device in the
// metafile's scale. Records in line type 9 and, in drawings from JWW files, records in the
// display colour of Jw_cad pen 9 are left out; a black-and-white metafile draws everything
// in the walk's foreground (black on the white background the metafile walk uses).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/geometry.h"
#include "core/settings.h"
#include "store/record_buffers.h"
#include "view/drawer_support.h"
#include "view/qx_view.h"
#include "view/text_layout.h"
#include "view/view_geometry.h"

namespace {

constexpr double kDegToRad = 0.0174532925199433;

QxEntityRecord& E() { return QxRecordBuffers.entity; }

bool InPen9Colour(int32_t colour) {
  return QxRecordBuffers.header.source_kind == kSourceJww &&
         colour == ProgramSettings.ColorMapJwwToDxf[9];
}

}  // namespace

plat::gdi::Device* CQxView::MetafileDeviceFor(const QxEntityRecord& e) {
  if (QxMetafile.device == nullptr || e.linetype == 9 || InPen9Colour(e.colour)) return nullptr;
  if (QxMetafile.QxMetafileColor == 0) SetPenColor(QxWalk.QxViewColors.foreground);
  return QxMetafile.device;
}

void CQxView::MetaDrawLine() {
  const QxEntityRecord& e = E();
  if (QxMetafile.device == nullptr) return;
  if (CullTestPoint(e.x1, e.y1) != 0 || CullTestPoint(e.x2, e.y2) != 0) return;
  plat::gdi::Device* device = MetafileDeviceFor(e);
  if (device == nullptr) return;
  const double top = QxViewWindow.flip_top;
  device->MoveTo(WorldToScreen(1, e.x1), WorldToScreen(2, top - e.y1));
  device->LineTo(WorldToScreen(1, e.x2), WorldToScreen(2, top - e.y2));
}

void CQxView::MetaDrawPoint() {
  const QxEntityRecord& e = E();
  if (e.text_offset != 0) return;
  plat::gdi::Device* device = MetafileDeviceFor(e);
  if (device == nullptr) return;
  const int32_t px = WorldToScreen(1, e.x1);
  const int32_t py = WorldToScreen(2, QxViewWindow.flip_top - e.y1);
  if (px < 0 || py < 0) return;
  DrawPointMark(*device, px, py);
}

void CQxView::MetaDrawArc() {
  QxEntityRecord& e = E();
  if (QxMetafile.device == nullptr) return;
  const double r = std::fabs(e.radius);
  if (!std::isfinite(e.x1) || !std::isfinite(e.y1) || !std::isfinite(r) ||
      !std::isfinite(e.start_angle) || !std::isfinite(e.end_angle) || !std::isfinite(e.x2) ||
      !std::isfinite(e.angle)) {
    return;
  }
  plat::gdi::Device* device = MetafileDeviceFor(e);
  if (device == nullptr) return;
  const double top = QxViewWindow.flip_top;
  const double y1f = top - e.y1;
  const int32_t left = WorldToScreen(1, e.x1 - r);
  const int32_t box_top = WorldToScreen(2, top - (e.y1 + r));
  const int32_t right = WorldToScreen(1, e.x1 + r);
  const int32_t bottom = WorldToScreen(2, top - (e.y1 - r));
  const int64_t span = std::llabs(int64_t{left} - right) + std::llabs(int64_t{box_top} - bottom);
  if (span <= 3) e.x2 = 1.0;

  if (e.x2 != 1.0) {
    // An ellipse or elliptic arc as a polyline in (x, y').
    const double step = EllipseStep(r, QxRecordBuffers.header.paper_width);
    const double a0 = std::fmod(e.start_angle, 360.0);
    const double a1 = EndAbove(a0, std::fmod(e.end_angle, 360.0));
    const double c = std::cos(e.angle * kDegToRad);
    const double s = std::sin(e.angle * kDegToRad);
    auto at = [&](double t) {
      const double u = std::cos(t) * r;
      const double v = std::sin(t) * r * e.x2;
      return plat::gdi::Point{WorldToScreen(1, e.x1 + u * c - v * s),
                              WorldToScreen(2, y1f - c * v - u * s)};
    };
    double t = a0 * kDegToRad;
    const double end = a1 * kDegToRad;
    const plat::gdi::Point first = at(t);
    device->MoveTo(first.x, first.y);
    while (t < end) {
      t = std::min(t + step, end);
      const plat::gdi::Point p = at(t);
      device->LineTo(p.x, p.y);
    }
    return;
  }

  if (span < 4) {
    const bool full = e.start_angle == e.end_angle;
    if (span >= 2 && full) {
      device->MoveTo(left - 1, box_top);
      device->LineTo(left + 1, box_top);
      device->MoveTo(left, box_top - 1);
      device->LineTo(left, box_top + 1);
    } else if (span < 2) {
      device->MoveTo(left, box_top);
    }
    return;
  }
  const plat::gdi::Rect box = {left, box_top, right, bottom};
  auto radial = [&](double a) {
    const double b = (a - 180.0) * kDegToRad;
    return plat::gdi::Point{WorldToScreen(1, e.x1 - std::cos(b) * r),
                            WorldToScreen(2, y1f + std::sin(b) * r)};
  };
  const bool full = e.start_angle == e.end_angle;
  const double a0 = full ? 0.0 : e.start_angle;
  const double a1 = full ? 360.0 : EndAbove(a0, e.end_angle);
  const plat::gdi::Point start = radial(a0);
  const plat::gdi::Point finish = radial(a1);
  // A very short arc must not become a whole circle: its box collapses, and nothing is
  // drawn.
  if (!full && start == finish) return;
  // A circle, and an arc of more than half a turn, go into the metafile as two arcs that
  // meet half-way: the same picture, and readers that take every arc the short way round
  // or drop an arc from a point back to itself still draw it whole.
  if (a1 - a0 > 180.0) {
    const plat::gdi::Point middle = radial((a0 + a1) / 2);
    device->Arc(box, start, middle);
    device->Arc(box, middle, finish);
    return;
  }
  device->Arc(box, start, finish);
}

void CQxView::MetaDrawText(int32_t kind, int32_t opaque, ColorRef colour, double height,
                           double angle, double x, double y, std::string_view text,
                           double width_factor) {
  if (QxMetafile.device == nullptr || InPen9Colour(E().colour)) return;
  if (QxMetafile.QxMetafileColor == 0) colour = QxWalk.QxViewColors.foreground;
  TextOnDevice(QxMetafile.device, kind, opaque, colour, height, angle, x, y, text,
               width_factor);
}

void CQxView::MetaDrawPolygon(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                              int32_t y3, ColorRef colour) {
  if (QxMetafile.device == nullptr) return;
  if (ProgramSettings.sVMEC != 0 || QxMetafile.QxMetafileColor != 0) {
    if (colour == 0xFFFFFF) colour = 0x000000;
  } else {
    colour = QxWalk.QxViewColors.foreground;
  }
  const plat::gdi::Point corners[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  QxMetafile.device->FillPolygon(corners, colour);
}
