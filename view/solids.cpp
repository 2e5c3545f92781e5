// Solids: two filled triangles each, painted on the screen, handed to the PDF and JWW
// writers, or hatched with vertical lines for the JWC and JWW writers.
#include <cmath>

#include "core/geometry.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "settings/output/output_option_record.h"
#include "store/record_buffers.h"
#include "view/debug_log.h"
#include "view/drawer_support.h"
#include "view/qx_view.h"
#include "view/view_geometry.h"
#include "view/walk_output.h"

namespace {

// Most hatch lines of one triangle: a triangle far larger than its paper (a damaged record)
// would otherwise give lines without end.
constexpr int64_t kMaxHatchLines = 100000;

// The single entity record shared with the line drawer and the writers: what is stored here is
// what they work on.
QxEntityRecord& E() { return QxRecordBuffers.entity; }

struct Corner {
  double x;
  double y;
};

// The point of the edge p-q at x (linear interpolation).
double EdgeYAt(Corner p, Corner q, double x) {
  // An edge without width in x would divide by zero; its first end is taken.
  if (q.x == p.x) return p.y;
  return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
}

}  // namespace

// Splits the solid along its diagonal 1-3 into the triangles 2, 3, 1 and 4, 1, 3 and passes each
// to DrawSolidFill. Corners (0,0), (10,0), (10,5), (0,5) give (10,0), (10,5), (0,0) and then
// (0,5), (0,0), (10,5).
void CQxView::DrawSolid(int32_t step) {
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
  QxEntityRecord& e = E();
  // A copy is needed because filling and hatching overwrite the corners and type in the shared
  // record before the second triangle is read.
  const QxEntityRecord solid = e;
  const bool jwc = QxCulling.QxOutputMode == kOutputModeJwc;
  // For JWC a kEntSolid2 gets no fill at all, only the line from corner 1 to corner 2 drawn below.
  const bool fill = !(jwc && solid.type == kEntSolid2);
  if (fill) DrawSolidFill(step, solid.x2, solid.y2, solid.x3, solid.y3, solid.x1, solid.y1);
  if (jwc) {
    e.x1 = solid.x1;
    e.y1 = solid.y1;
    e.x2 = solid.x2;
    e.y2 = solid.y2;
    e.linetype = 1;
    e.colour = 1;
    DrawLine(step);
    e.type = solid.type;
  }
  // Equal third and fourth corners mark a plain triangle, which the first call has already
  // covered.
  if ((solid.x3 != solid.x4 || solid.y3 != solid.y4) && fill) {
    // The first triangle may have left another type in the record, and DrawSolidFill reads the
    // type on entry to decide about hatching.
    e.type = solid.type;
    DrawSolidFill(step, solid.x4, solid.y4, solid.x1, solid.y1, solid.x3, solid.y3);
  }
}

// Handles one triangle in the way the output mode asks for. The JWW and PDF branches leave the
// shared record changed, so a caller that needs its values must keep a copy.
void CQxView::DrawSolidFill(int32_t step, double ax, double ay, double bx, double by,
                            double cx, double cy) {
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
  QxEntityRecord& e = E();
  const int32_t original_type = e.type;
  const int32_t mode = QxCulling.QxOutputMode;
  // Counted once per triangle. The JWW side lines and all hatch lines carry this number in
  // align_v, so the lines of one triangle share it.
  ++QxWalk.QxSolidCounter;
  const bool jwc_hatch = QxJwOutputOptions.JwcFillsLeftOut == 0;
  const bool jww_hatch = QxJwOutputOptions.JwwFillsAsHatching != 0;

  if (mode == kOutputModeJwc) {
    if (jwc_hatch) HatchTriangle(original_type, ax, ay, bx, by, cx, cy);
    return;
  }
  if (mode == kOutputModeScreen) {
    FillTriangleOnScreen(ax, ay, bx, by, cx, cy);
    return;
  }
  // The third corner is stored twice, the same form of a triangle that DrawSolid recognises.
  auto set_corners = [&] {
    e.type = kEntSolid;
    e.x1 = ax, e.y1 = ay, e.x2 = bx, e.y2 = by;
    e.x3 = cx, e.y3 = cy, e.x4 = cx, e.y4 = cy;
  };
  if (mode == kOutputModeJww) {
    set_corners();
    JwwWalkOutput* out = QxWalkOutputs.jww;
    // With s7SHN at 0 and hatching off the triangle goes out as one solid. With s7SHN set its
    // three sides are written as lines, and hatching, when on, is added to them.
    if (ProgramSettings.s7SHN == 0 && !jww_hatch) {
      if (out) out->WriteJwwEntity(8, 0);
    } else if (ProgramSettings.s7SHN != 0) {
      e.align_v = QxWalk.QxSolidCounter;
      e.type = kEntLine;
      const double sides[3][4] = {{ax, ay, bx, by}, {ax, ay, cx, cy}, {bx, by, cx, cy}};
      for (const auto& s : sides) {
        e.x1 = s[0], e.y1 = s[1], e.x2 = s[2], e.y2 = s[3];
        if (out) out->WriteJwwEntity(1, 0);
      }
    }
    if (jww_hatch) HatchTriangle(original_type, ax, ay, bx, by, cx, cy);
    return;
  }
  // PDF.
  set_corners();
  // A nonzero align_v is the solid's own colour; 0 means the current pen colour. White is then
  // turned into black.
  ColorRef colour = e.align_v != 0 ? static_cast<ColorRef>(e.align_v) : QxPenState.pen_colour;
  if (colour == 0xFFFFFF) colour = 0;
  const uint32_t flags = static_cast<uint32_t>(QxRecordBuffers.layer.flags);
  if (!TestFlagBit(flags, kLayerHiddenBit) && QxWalkOutputs.pdf) {
    QxWalkOutputs.pdf->PdfSolid(colour);
  }
}

void CQxView::FillTriangleOnScreen(double ax, double ay, double bx, double by, double cx,
                                   double cy) {
  // World y grows upwards and device y downwards, hence the subtraction from flip_top.
  const double top = QxViewWindow.flip_top;
  // Cutting a triangle at the four sides of a box can add one corner per side: 3 + 4 = 7.
  double xs[7] = {DeviceX(ax), DeviceX(bx), DeviceX(cx)};
  double ys[7] = {DeviceY(top - ay), DeviceY(top - by), DeviceY(top - cy)};
  const ClipBox box = ClientGuardBox();
  const bool inside = box.Contains(xs[0], ys[0]) && box.Contains(xs[1], ys[1]) &&
                      box.Contains(xs[2], ys[2]);
  // A metafile gets the whole triangle, since the window's client area does not limit it.
  if (inside || QxMetafile.QxMetafileTarget == 1) {
    FillPolygonShape(DeviceCoordinate(xs[0]), DeviceCoordinate(ys[0]), DeviceCoordinate(xs[1]),
                     DeviceCoordinate(ys[1]), DeviceCoordinate(xs[2]), DeviceCoordinate(ys[2]),
                     QxPenState.pen_colour);
    return;
  }
  // Far beyond the client area: only the part near it is filled.
  const int n = ClipPolygon(box, xs, ys, 3);
  plat::gdi::Device* device = ScreenDevice();
  if (n == 0 || device == nullptr) return;
  plat::gdi::Point points[7];
  for (int i = 0; i < n; ++i) points[i] = {DeviceCoordinate(xs[i]), DeviceCoordinate(ys[i])};
  // The same colour choice as in FillPolygonShape, which this path does not go through.
  const int32_t fill = E().align_v;
  device->FillPolygon(std::span(points, static_cast<size_t>(n)),
                      fill != 0 ? static_cast<ColorRef>(fill) : QxPenState.pen_colour);
}

void CQxView::FillPolygonShape(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                               int32_t y3, ColorRef colour) {
  // The record's own colour, when it has one, replaces the colour passed in, for the metafile as
  // well as the screen.
  if (E().align_v != 0) colour = static_cast<ColorRef>(E().align_v);
  if (QxMetafile.QxMetafileTarget == 1) {
    MetaDrawPolygon(x1, y1, x2, y2, x3, y3, colour);
    return;
  }
  plat::gdi::Device* device = ScreenDevice();
  if (device == nullptr) return;
  const plat::gdi::Point points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  device->FillPolygon(points, colour);
}

// Vertical hatch lines on multiples of the pitch across the triangle, through the line
// drawer. The multiples are found in doubles: the integer steps of thousandths would
// overflow on large coordinates.
void CQxView::HatchTriangle(int32_t original_type, double ax, double ay, double bx, double by,
                            double cx, double cy) {
  if (original_type == kEntSolid2) return;
  QxEntityRecord& e = E();
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const bool jwc = QxCulling.QxOutputMode == kOutputModeJwc;
  int p = jwc ? ProgramSettings.s6HPI : 100;
  if (p < 1) p = 1;
  // The pitch is a five-hundredth of the paper width in world units, divided by p percent. Width
  // 420 at scale 100 gives 84 for p = 100 and 168 for p = 50.
  double t = h.paper_width * h.scale / 500 * (100.0 / p);
  // Written as a negation so that NaN is caught too. The lower limit keeps pitch_units at 1 or
  // more, so the divisions below never meet zero.
  if (!(t >= 0.001)) t = 0.001;

  const Corner c[3] = {{ax, ay}, {bx, by}, {cx, cy}};
  for (const Corner& k : c) {
    if (!std::isfinite(k.x) || !std::isfinite(k.y)) return;
  }
  int li = 0;
  int ri = 0;
  for (int i = 1; i < 3; ++i) {
    if (c[i].x < c[li].x) li = i;
    if (c[i].x > c[ri].x) ri = i;
  }
  // A triangle without width has no room for vertical lines. Past this point li and ri differ.
  if (c[li].x == c[ri].x) return;
  // The indices 0, 1 and 2 add up to 3, so the remainder is the middle corner: li = 2 and ri = 0
  // give 1.
  const int mi = 3 - li - ri;
  const Corner L = c[li];
  const Corner R = c[ri];
  const Corner M = c[mi];

  e.align_v = QxWalk.QxSolidCounter;
  e.linetype = 1;
  // A negative s6HCO leaves the colour of the record as it is.
  if (jwc && ProgramSettings.s6HCO >= 0) {
    e.colour = ProgramSettings.s6HCO;
    SelectEntityPen();
  }
  const double pitch_units = std::trunc(t * 1000);
  auto line = [&](double x, double y1, double y2) {
    e.type = kEntLine;
    e.x1 = x, e.y1 = y1, e.x2 = x, e.y2 = y2;
    DrawLine(0);
  };
  int64_t drawn = 0;
  // The left part runs from L to M. With t = 84 and L.x = 100, trunc(100000 / 84000) + 1 = 2, so
  // the first line is at x = 168.
  double k = std::trunc(std::trunc(L.x * 1000) / pitch_units) + 1;
  for (double x = k * t; x < M.x && drawn < kMaxHatchLines; x += t, ++drawn) {
    line(x, EdgeYAt(L, M, x), EdgeYAt(L, R, x));
  }
  // The right part runs back from R to M. With R.x = 400 the factor is 4 and the first line is at
  // 336. The count in drawn carries on from the left part, so the limit holds for the whole
  // triangle.
  k = std::trunc(std::trunc(R.x * 1000) / pitch_units);
  for (double x = k * t; x > M.x && drawn < kMaxHatchLines; x -= t, ++drawn) {
    line(x, EdgeYAt(R, M, x), EdgeYAt(R, L, x));
  }
}
