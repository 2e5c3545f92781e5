// Line, point, solid and leader emitters with their arrow heads and hatching.
#include "dxf/writer_emitters.h"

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

// Hatch lines of one triangle at the most: a damaged record with far-away corners must
// not make the writer print without end.
constexpr long kMaxHatchLines = 100000;
// Counts divisions of the edge, not lines: 4 gives the first side plus three inner lines.
constexpr int kMinHatchLines = 4;
// Degrees to either side of the shaft, so the whole head opens by 15.
constexpr double kArrowHalfAngle = 7.5;

constexpr const char* kLine =
    "0\nLINE\n5\n%lx\n100\nAcDbEntity\n8\n%s\n6\n%s\n62\n%d\n%s100\nAcDbLine\n10\n%0.12f\n"
    "20\n%0.12f\n30\n0.0\n11\n%0.12f\n21\n%0.12f\n31\n0.0\n";
constexpr const char* kCircle =
    "0\nCIRCLE\n5\n%lx\n100\nAcDbEntity\n8\n%s\n6\n%s\n62\n%d\n100\nAcDbCircle\n10\n%0.12f\n"
    "20\n%0.12f\n30\n0.0\n40\n%0.12f\n";
constexpr const char* kPoint =
    "0\nPOINT\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n100\nAcDbPoint\n10\n%0.12f\n20\n%0.12f\n"
    "30\n0.0\n";
// Used for points inside a dimension block, which carry no layer group of their own.
constexpr const char* kPointWithoutLayer =
    "0\nPOINT\n5\n%lx\n100\nAcDbEntity\n62\n%d\n100\nAcDbPoint\n10\n%0.12f\n20\n%0.12f\n30\n0.0\n";

enum PointMode { kPointPlain = 0, kPointFilledCircle = 1, kPointCircle = 2 };

// The filled circle of a point: a closed polyline of two half circles of width d.
void WriteFilledCirclePoint(const char* layer, double x, double y, double d) {
  const bool in_dimension = QxDxfWriter.InDimensionBlock != 0;
  // Empty inside a dimension block, which drops the layer from the polyline, its vertices and
  // SEQEND alike.
  const std::string layer_line = in_dimension ? std::string() : FormatDxf("  8\n%s\n", layer);
  DxfPrint("0\nPOLYLINE\n5\n%lx\n%s100\nAcDbEntity\n%s", NextDxfHandle(),
           QxDxfWriter.BlockOwnerGroup, layer_line);
  // Width equals the distance between the two vertices, so the stroke reaches inward to the centre
  // and leaves no hole. With d = 2 the vertices lie 1 left and 1 right of the centre.
  DxfPrint(
      "  6\nCONTINUOUS\n62\n%d\n100\nAcDb2dPolyline\n66\n1\n10\n0\n20\n0\n70\n1\n40\n%0.3f\n"
      "41\n%0.3f\n",
      QxDxfWriter.DxfCurrentColour, d, d);
  for (const double vx : {x - d / 2, x + d / 2}) {
    DxfPrint("0\nVERTEX\n5\n%lx\n100\nAcDbEntity\n%s", NextDxfHandle(), layer_line);
    // Bulge 1 makes each segment a half circle, and the closed flag in the header supplies the
    // second one back to the first vertex.
    DxfPrint(
        "  6\nCONTINUOUS\n62\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n%0.3f\n20\n%0.3f\n"
        "30\n0.0\n42\n%0.3f\n",
        TrimDxfDecimals(vx), y, 1.0);
  }
  DxfPrint("0\nSEQEND\n5\n%lx\n100\nAcDbEntity\n%s", NextDxfHandle(), layer_line);
}

void WriteCircleAt(const char* layer, double x, double y, double radius) {
  DxfPrint(kCircle, NextDxfHandle(), layer, "CONTINUOUS", QxDxfWriter.DxfCurrentColour, x, y,
           TrimDxfDecimals(radius));
}

double Distance(double ax, double ay, double bx, double by) {
  return std::hypot(bx - ax, by - ay);
}

}  // namespace

// Shared outlet for plain lines, arc segments, hatch lines and arrow strokes, so its layer and
// culling tests apply to each single piece.
void WriteDxfLineBetween(double x1, double y1, double x2, double y2) {
  EmitterTarget target;
  if (!PrepareEmitter(&target, /*dimension_line=*/true)) return;
  // One rejected end drops the whole line; nothing is clipped.
  if (CullTestPoint(x1, y1) != 0 || CullTestPoint(x2, y2) != 0) return;
  DxfPrint(kLine, NextDxfHandle(), target.layer, target.linetype, QxDxfWriter.DxfCurrentColour,
           QxDxfWriter.DxfLineweightGroup, TrimDxfDecimals(x1), TrimDxfDecimals(y1),
           TrimDxfDecimals(x2), TrimDxfDecimals(y2));
}

void WriteDxfLine() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  WriteDxfLineBetween(e.x1, e.y1, e.x2, e.y2);
}

void WriteDxfPoint() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  EmitterTarget target;
  if (!PrepareEmitter(&target)) return;
  if (CullTestPoint(e.x1, e.y1) != 0) return;
  const double x = TrimDxfDecimals(e.x1);
  const double y = TrimDxfDecimals(e.y1);
  const int colour = QxDxfWriter.DxfCurrentColour;
  const bool in_dimension = QxDxfWriter.InDimensionBlock != 0;
  const double d = t.point_circle_diameter * QxRecordBuffers.header.scale;
  // Template values other than the two circle modes count as plain.
  const int mode = t.point_mode == kPointFilledCircle || t.point_mode == kPointCircle
                       ? static_cast<int>(t.point_mode)
                       : static_cast<int>(kPointPlain);
  // A record with a text offset is always a plain point. Inside a dimension block the open circle
  // turns plain too, while the filled circle stays.
  if (mode == kPointPlain || e.text_offset != 0 || (mode == kPointCircle && in_dimension)) {
    if (in_dimension) {
      DxfPrint(kPointWithoutLayer, NextDxfHandle(), colour, x, y);
    } else {
      DxfPrint(kPoint, NextDxfHandle(), target.layer, colour, x, y);
    }
  } else if (mode == kPointFilledCircle && DxfIsAutoCad()) {
    WriteFilledCirclePoint(target.layer, x, y, d);
  } else if (mode == kPointFilledCircle) {
    // The generic dialect fills the circle with four concentric circles.
    for (const double f : {1.0, 0.75, 0.5, 0.25}) WriteCircleAt(target.layer, x, y, f * d / 2);
  } else {
    WriteCircleAt(target.layer, x, y, d / 2);
  }
}

// A SOLID has four corners, so the third is written twice to make a triangle. Layer and colour are
// taken from QxDxfWriter as they stand, without PrepareEmitter or a culling test.
void WriteDxfArrowSolid(double ax, double ay, double bx, double by, double cx, double cy) {
  const double x[3] = {TrimDxfDecimals(ax), TrimDxfDecimals(bx), TrimDxfDecimals(cx)};
  const double y[3] = {TrimDxfDecimals(ay), TrimDxfDecimals(by), TrimDxfDecimals(cy)};
  DxfPrint(
      "0\nSOLID\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n100\nAcDbTrace\n10\n%0.12f\n20\n%0.12f\n"
      "30\n0.0\n11\n%0.12f\n21\n%0.12f\n31\n0.0\n 12\n%0.12f\n22\n%0.12f\n32\n0.0\n13\n%0.12f\n"
      "23\n%0.12f\n33\n0.0\n",
      NextDxfHandle(), QxDxfWriter.DxfLayerName, QxDxfWriter.DxfCurrentColour, x[0], y[0], x[1],
      y[1], x[2], y[2], x[2], y[2]);
}

// Fills the triangle with lines parallel to side a-b, moving towards corner e. Side a-b is drawn
// first; the sides b-e and e-a are left to the caller.
void HatchTriangle(double ax, double ay, double bx, double by, double ex, double ey) {
  if (QxRecordBuffers.entity.type == kEntSolid2) return;
  WriteDxfLineBetween(ax, ay, bx, by);
  const double scale = QxRecordBuffers.header.scale;
  // The count follows the length of side b-e: length 60 with scale 2 and s6ALL 1 gives 60 / 2 * 1
  // / 3 = 10.
  const double lines = std::round(Distance(bx, by, ex, ey) / scale * ProgramSettings.s6ALL / 3.0);
  long n = kMinHatchLines;
  // Tested before the conversion to long, which is undefined for values out of range. A scale of 0
  // gives no finite count and leaves the minimum.
  if (std::isfinite(lines) && lines > kMinHatchLines) {
    n = lines < kMaxHatchLines ? static_cast<long>(lines) : kMaxHatchLines;
  }
  for (long i = 1; i < n; ++i) {
    const double f = static_cast<double>(i) / n;
    const double px = bx - f * (bx - ex);
    const double py = by - f * (by - ey);
    // The second end lies on side a-e at the same fraction f. For a (0,0), b (4,0), e (0,4) and f
    // 0.25 the line runs from (3,1) to (0,1).
    WriteDxfLineBetween(px, py, px - (bx - ax) + f * (bx - ax), py - (by - ay) + f * (by - ay));
  }
}

void WriteDxfSolid() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  // The corners are kept: the hatching writes lines through the same record.
  const double x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
  const double x3 = e.x3, y3 = e.y3, x4 = e.x4, y4 = e.y4;
  // A triangle is stored with its fourth corner equal to the third.
  const bool fourth = x4 != x3 || y4 != y3;
  if (QxTemplateStore.CurrentDxfTemplate.fills_as_hatching == 0) {
    WriteDxfArrowSolid(x2, y2, x3, y3, x1, y1);
    // A four-cornered fill is split along the diagonal from corner 1 to corner 3, and both halves
    // share it.
    if (fourth) WriteDxfArrowSolid(x4, y4, x1, y1, x3, y3);
    return;
  }
  HatchTriangle(x2, y2, x3, y3, x1, y1);
  WriteDxfLineBetween(x1, y1, x2, y2);
  // For this type HatchTriangle returned at once, so the side between corners 1 and 2 is all that
  // is drawn.
  if (e.type == kEntSolid2) return;
  WriteDxfLineBetween(x3, y3, x2, y2);
  // With four corners the diagonal 1-3 lies inside the shape and gets no outline; in a triangle it
  // is the closing side.
  if (fourth) {
    HatchTriangle(x4, y4, x1, y1, x3, y3);
    WriteDxfLineBetween(x3, y3, x4, y4);
    WriteDxfLineBetween(x4, y4, x1, y1);
  } else {
    WriteDxfLineBetween(x3, y3, x1, y1);
  }
}

// Draws two strokes from the tip back towards the other point; mode 1 also fills the space between
// them. The size is settled first because shortening can cancel the filling.
void DrawArrowHead(int mode, double tip_x, double tip_y, double other_x, double other_y,
                   double length, int leader) {
  if (length == 0) return;
  const double g = Distance(tip_x, tip_y, other_x, other_y);
  if (leader != 0) {
    // A leader's head may take up to 1/1.2 of the line: length 10 on a line of 6 shrinks to 5 and
    // loses its filling.
    if (length * 1.2 > g) {
      mode = 0;
      length = g / 1.2;
    }
  } else if (g < 4 * length) {
    // Other lines must be four times as long as the head: length 10 on a line of 20 shrinks to 5.
    mode = 0;
    length = g / 4;
  }
  const double dx = other_x - tip_x;
  const double dy = other_y - tip_y;
  double h;
  // A nearly vertical line is treated as exactly vertical, which avoids dividing by a dx close to
  // 0.
  if (std::fabs(dx) < 0.01) {
    h = dy > 0 ? 90.0 : 270.0;
  } else {
    h = std::atan(dy / dx) / kDegreesToRadians;
    // The arc tangent covers only the right half plane: dx -1 and dy 1 give -45, corrected to 135.
    if (dx < 0) h += 180.0;
  }
  double end_x[2], end_y[2];
  for (int k = 0; k < 2; ++k) {
    const double a = (k == 0 ? h + kArrowHalfAngle : h - kArrowHalfAngle) * kDegreesToRadians;
    end_x[k] = tip_x + length * std::cos(a);
    end_y[k] = tip_y + length * std::sin(a);
    WriteDxfLineBetween(tip_x, tip_y, end_x[k], end_y[k]);
  }
  if (mode != 1) return;
  if (QxTemplateStore.CurrentDxfTemplate.fills_as_hatching != 0) {
    HatchTriangle(tip_x, tip_y, end_x[0], end_y[0], end_x[1], end_y[1]);
  } else {
    WriteDxfArrowSolid(tip_x, tip_y, end_x[0], end_y[0], end_x[1], end_y[1]);
  }
}

void WriteDxfLeader() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const double length = ProgramSettings.s6ALH * QxRecordBuffers.header.scale;
  WriteDxfLine();
  // The value 2 puts a point at the leader's first end, since WriteDxfPoint reads x1 and y1 of the
  // same record. Other values pass on as the arrow mode, with the tip at that end.
  if (ProgramSettings.sVDRM == 2) {
    WriteDxfPoint();
  } else {
    DrawArrowHead(ProgramSettings.sVDRM, e.x1, e.y1, e.x2, e.y2, length, 1);
  }
}
