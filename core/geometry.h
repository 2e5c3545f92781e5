// Plane-geometry helpers shared by the DXF reader and writer, the stroke font and the
// drawers, and the culling test that keeps the drawing walk and the DXF writer from
// emitting entities far outside the paper. Angles are in degrees; coordinates and lengths
// are doubles in drawing units.
#pragma once

#include <cstdint>

inline constexpr double kDegreesToRadians = 0.0174532925199433;

// What CullTestPoint tests against. Core sits below the store and the view, so they set it:
// - CullingEnabled: the DXF writer sets 1 when it starts, 0 while it writes the BLOCKS
//   section and 1 afterwards; the drawing walk sets 1 when it starts, 0 while it draws a
//   block insert with its contents or a dimension and 1 after each. So block contents and
//   dimensions are never culled.
// - X1, Y1, X2, Y2: the paper window (lower-left and upper-right corners in drawing units),
//   set by the store whenever it sets or loads the paper window of the header.
// - QxOutputMode: the drawing walk's mode (0 screen, 1 JWC, 2 JWW, 3 PDF), set by the view
//   and by the writers that run the walk; 3 culls a hundredth of the paper beyond its edge.
struct CullingState {
  int32_t CullingEnabled = 1;
  double X1 = 0.0;
  double Y1 = 0.0;
  double X2 = 0.0;
  double Y2 = 0.0;
  int32_t QxOutputMode = 0;
};
extern CullingState QxCulling;
void ResetCullingState();

// The walk's output modes (QxOutputMode).
inline constexpr int32_t kOutputModeScreen = 0;
inline constexpr int32_t kOutputModeJwc = 1;
inline constexpr int32_t kOutputModeJww = 2;
inline constexpr int32_t kOutputModePdf = 3;

// The angle folded into 0 ... 360: 360 stays 360 and 720 becomes 360, -360 becomes 0.
double FoldAngle(double angle);
// Turns the vector (x, y) to the angle, keeping its length.
void SetVectorAngle(double& x, double& y, double angle);
// a *= scale * width_factor, b *= scale, c *= scale * width_factor, d *= scale; returns 0.
int ScaleGlyphMetrics(double scale, double ignored, double width_factor, double& a, double& b,
                      double& c, double& d);
// Moves the point by percent_along % of `length` along the angle and percent_across %
// across it.
void OffsetAlongAngle(int percent_along, int percent_across, double& x, double& y,
                      double length, double angle);
// 360 - angle and 180 - angle, folded into 0 ... 360.
double MirrorAngle360(double angle);
double MirrorAngle180(double angle);
// The triangle's area (Heron's formula); 0 for collinear points.
double TriangleArea(double x1, double y1, double x2, double y2, double x3, double y3);
// 0 when the point passes, -1 when it lies outside the paper window enlarged by ten times
// its size on every side (in PDF output by a hundredth of it). Every point passes while
// culling is off.
int CullTestPoint(double x, double y);
