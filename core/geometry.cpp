#include "core/geometry.h"

#include <cmath>

CullingState QxCulling;

void ResetCullingState() { QxCulling = CullingState(); }

double FoldAngle(double angle) {
  // fmod rather than repeated steps of 360, so a huge or infinite angle cannot hang.
  if (angle > 360.0) {
    const double r = std::fmod(angle, 360.0);
    return r == 0.0 ? 360.0 : r;
  }
  if (angle < 0.0) {
    const double r = std::fmod(angle, 360.0);
    return r < 0.0 ? r + 360.0 : 0.0;
  }
  return angle;
}

void SetVectorAngle(double& x, double& y, double angle) {
  const double a = FoldAngle(angle) * kDegreesToRadians;
  const double r = std::sqrt(x * x + y * y);
  x = r * std::cos(a);
  y = r * std::sin(a);
}

int ScaleGlyphMetrics(double scale, double /*ignored*/, double width_factor, double& a,
                      double& b, double& c, double& d) {
  a = a * scale * width_factor;
  b = b * scale;
  c = c * scale * width_factor;
  d = d * scale;
  return 0;
}

void OffsetAlongAngle(int percent_along, int percent_across, double& x, double& y,
                      double length, double angle) {
  const double f = percent_along * length / 100.0;
  const double g = percent_across * length / 100.0;
  const double a = angle * kDegreesToRadians;
  x = x + f * std::cos(a) - g * std::sin(a);
  y = y + f * std::sin(a) + g * std::cos(a);
}

double MirrorAngle360(double angle) { return FoldAngle(360.0 - angle); }

double MirrorAngle180(double angle) { return FoldAngle(180.0 - angle); }

double TriangleArea(double x1, double y1, double x2, double y2, double x3, double y3) {
  const double a = std::hypot(x2 - x1, y2 - y1);
  const double b = std::hypot(x3 - x2, y3 - y2);
  const double c = std::hypot(x1 - x3, y1 - y3);
  const double s = (a + b + c) / 2.0;
  const double product = s * (s - a) * (s - b) * (s - c);
  // Rounding can make the product of collinear points slightly negative; their area is 0.
  return product > 0.0 ? std::sqrt(product) : 0.0;
}

int CullTestPoint(double x, double y) {
  const CullingState& c = QxCulling;
  if (c.CullingEnabled == 0) return 0;
  // PDF keeps what lies within a hundredth of the paper beyond its edge: the scale is
  // chosen for a drawing up to half a percent larger than the paper, and a text starting
  // just left of the page lost all its characters.
  const double k = c.QxOutputMode == kOutputModePdf ? 0.01 : 10.0;
  const double mx = k * (c.X2 - c.X1);
  const double my = k * (c.Y2 - c.Y1);
  if (x > c.X2 + mx || y > c.Y2 + my || x < c.X1 - mx || y < c.Y1 - my) return -1;
  return 0;
}
