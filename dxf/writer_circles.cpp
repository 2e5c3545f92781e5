// Circles, arcs and ellipses, and their approximation by straight segments.
#include "dxf/writer_emitters.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/settings.h"
#include "dxf/writer.h"
#include "dxf/writer_output.h"
#include "dxf/writer_prologue.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

// An arc whose ends lie this close (degrees) is a whole circle.
constexpr double kFullCircleSpan = 359.88;
// The circle smoothness KEBU, kept within the range the setting allows; 0 would make the
// approximation step 0.
constexpr int kMinSmoothness = 1;
constexpr int kMaxSmoothness = 1000;
constexpr double kMaxStep = 0.1;  // radians
// Axis components from just above -0.0001 up to 0 become plain 0; small positive ones are kept.
constexpr double kAxisZero = 0.0001;
constexpr double kPi = 3.14159265358979323846;

// `end` raised by whole turns until it exceeds `start`.
double RaiseAbove(double end, double start, double turn) {
  if (end > start) return end;
  // Start 350 and end 10 give floor(340 / 360) + 1 = 1 turn, so end becomes 370. Equal angles also
  // gain one turn, which makes them a full circle.
  const double turns = std::floor((start - end) / turn) + 1.0;
  double raised = end + turns * turn;
  if (raised <= start) raised += turn;  // rounding of a large difference
  return raised;
}

bool AllFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void WriteCircleOrArc() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  double start = e.start_angle;
  double end = e.end_angle;
  // A negative radius points the opposite way, so half a turn is added and the absolute radius is
  // printed: -5 over 0 to 90 becomes 5 over 180 to 270.
  if (e.radius < 0) {
    start += 180.0;
    end += 180.0;
  }
  // Both angles move together to keep the span: -90 to 90 becomes 270 to 450.
  if (start < 0) {
    start += 360.0;
    end += 360.0;
  }
  EmitterTarget target;
  if (!PrepareEmitter(&target)) return;
  const double radius = TrimDxfDecimals(std::fabs(e.radius));
  // An end below the start needs no raising here, because a DXF ARC runs counter-clockwise from
  // start to end: 350 to 10 is an arc of 20 degrees.
  if (start == end || std::fabs(end - start) >= kFullCircleSpan) {
    DxfPrint(
        "0\nCIRCLE\n5\n%lx\n100\nAcDbEntity\n8\n%s\n6\n%s\n62\n%d\n%s100\nAcDbCircle\n"
        "10\n%0.12f\n20\n%0.12f\n30\n0.0\n40\n%0.12f\n",
        NextDxfHandle(), target.layer, target.linetype, QxDxfWriter.DxfCurrentColour,
        QxDxfWriter.DxfLineweightGroup, TrimDxfDecimals(e.x1), TrimDxfDecimals(e.y1), radius);
  } else {
    DxfPrint(
        "0\nARC\n5\n%lx\n100\nAcDbEntity\n8\n%s\n6\n%s\n62\n%d\n%s100\nAcDbCircle\n10\n%0.12f\n"
        "20\n%0.12f\n30\n0.0\n40\n%0.12f\n100\nAcDbArc\n50\n%0.12f\n51\n%0.12f\n",
        NextDxfHandle(), target.layer, target.linetype, QxDxfWriter.DxfCurrentColour,
        QxDxfWriter.DxfLineweightGroup, TrimDxfDecimals(e.x1), TrimDxfDecimals(e.y1), radius,
        TrimDxfDecimals(start), TrimDxfDecimals(end));
  }
}

void WriteEllipse() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  // Folded and raised in the shared record itself, so ApproximateArcByLines reads the same values
  // when it takes over below.
  e.angle = FoldAngle(e.angle);
  e.end_angle = RaiseAbove(e.end_angle, e.start_angle, 360.0);
  // R12 has no ELLIPSE entity, so the curve goes out as straight segments there.
  if (QxTemplateStore.CurrentDxfTemplate.ellipses_as_lines != 0 ||
      QxDxfWriter.DxfOutputVersion <= 12) {
    ApproximateArcByLines();
    return;
  }
  double ax = e.x3 > -kAxisZero && e.x3 <= 0 ? 0.0 : e.x3;
  double ay = e.y3 > -kAxisZero && e.y3 <= 0 ? 0.0 : e.y3;
  double start = e.start_angle;
  double end = e.end_angle;
  if (start == end) {
    start = 0;
    end = 360;
  }
  if (start < 0) start += 360;
  ax = TrimDxfDecimals(ax);
  ay = TrimDxfDecimals(ay);
  // Without a major axis there is no direction or size to write.
  if (ax == 0 && ay == 0) return;
  // Group 40 is the ratio of minor to major axis and may not exceed 1. PrepareEmitter comes only
  // after this branch, since the line and chain writers call it themselves.
  if (e.x2 > 1) {
    ApproximateArcByLines();
    return;
  }
  EmitterTarget target;
  if (!PrepareEmitter(&target)) return;
  DxfPrint(
      "0\nELLIPSE\n  5\n%lx\n100\nAcDbEntity\n8\n%s\n6\n%s\n62\n%d\n%s100\nAcDbEllipse\n"
      "10\n%0.12f\n20\n%0.12f\n30\n0.0\n11\n%0.12f\n21\n%0.12f\n31\n0.0\n210\n0.0\n220\n0.0\n"
      "230\n1.0\n40\n%0.12f\n41\n%0.12f\n42\n%0.12f\n",
      NextDxfHandle(), target.layer, target.linetype, QxDxfWriter.DxfCurrentColour,
      QxDxfWriter.DxfLineweightGroup, TrimDxfDecimals(e.x1), TrimDxfDecimals(e.y1), ax, ay,
      TrimDxfDecimals(e.x2), TrimDxfDecimals(start * kDegreesToRadians),
      TrimDxfDecimals(end * kDegreesToRadians));
}

}  // namespace

// The template's wish for lines wins over the shape. Otherwise a ratio x2 of exactly 1 gives a
// CIRCLE or ARC, and any other ratio goes to WriteEllipse.
void WriteDxfCircle() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  // A damaged record (not a number, infinite) is not written: no step could walk it.
  if (!AllFinite({e.x1, e.y1, e.x2, e.radius, e.angle, e.start_angle, e.end_angle})) return;
  if (QxTemplateStore.CurrentDxfTemplate.circles_as_lines != 0) {
    ApproximateArcByLines();
  } else if (e.x2 == 1.0) {
    WriteCircleOrArc();
  } else {
    WriteEllipse();
  }
}

void ApproximateArcByLines() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  if (!AllFinite({e.x1, e.y1, e.x2, e.radius, e.angle, e.start_angle, e.end_angle})) return;
  const double smoothness = std::clamp(ProgramSettings.sKEBU, kMinSmoothness, kMaxSmoothness);
  const double least = smoothness / 300.0;
  double step =
      smoothness / 300.0 / std::fabs(e.radius) / std::fabs(QxRecordBuffers.header.paper_width);
  // Written as a negation so that a step that is not a number, as from a damaged paper width, also
  // falls back to the cap.
  if (!(step <= kMaxStep)) step = kMaxStep;  // also for a radius or paper width of 0
  // The floor comes last and stops large radii from getting ever finer steps. With smoothness 15
  // it is 0.05: a radius times paper width of 4 gives 0.0125, raised to 0.05, or 126 segments for
  // a full turn. Above smoothness 30 the floor exceeds kMaxStep and wins.
  step = std::max(step, least);
  const double start = e.start_angle * kDegreesToRadians;
  // More than one turn draws nothing more; a damaged span must not mean endless steps.
  const double end =
      std::min(RaiseAbove(e.end_angle, e.start_angle, 360.0) * kDegreesToRadians, start + 2 * kPi);
  // Every point is computed from the start, so the steps stay exact on any angle.
  const long steps = std::max(1L, static_cast<long>(std::ceil((end - start) / step)));
  const double r = e.radius;
  const double ratio = e.x2;
  const double c = std::cos(e.angle * kDegreesToRadians);
  const double s = std::sin(e.angle * kDegreesToRadians);
  const double cx = e.x1;
  const double cy = e.y1;
  // Takes the point on the unrotated ellipse, turns it by the record's angle and moves it to the
  // centre. With r 10, ratio 0.5 and angle 90, t = 0 lands 10 above the centre.
  auto point = [&](long k, double* x, double* y) {
    // The step count is rounded up, so the last step is cut to land exactly on the end angle.
    const double t = k == steps ? end : start + static_cast<double>(k) * step;
    const double u = r * std::cos(t);
    const double v = r * ratio * std::sin(t);
    *x = cx + u * c - v * s;
    *y = cy + u * s + v * c;
  };
  double x0, y0;
  point(0, &x0, &y0);
  const bool chain = QxTemplateStore.CurrentDxfTemplate.lines_as_polylines != 0;
  if (chain) {
    // The polyline stays open even for a full turn, because its last vertex already returns to the
    // first. It gets steps + 1 vertices, where the other branch writes one line per step.
    BeginChainPolyline(0);
    WriteChainVertex(x0, y0);
  }
  for (long k = 1; k <= steps; ++k) {
    double x1, y1;
    point(k, &x1, &y1);
    if (chain) {
      WriteChainVertex(x1, y1);
    } else {
      WriteDxfLineBetween(x0, y0, x1, y1);
    }
    x0 = x1;
    y0 = y1;
  }
  if (chain) EndChainPolyline();
}
