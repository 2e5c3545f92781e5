// The curve of the SPLINE reader.
#pragma once

#include <cstdint>
#include <vector>

// What a SPLINE gives for its curve: its control points (already shifted) with degree,
// knots and weights, or its fit points with the end tangents it states.
struct SplineSource {
  std::vector<double> x, y;
  bool fit_points = false;  // x, y are fit points (the SPLINE has no control points)
  int32_t degree = 3;
  std::vector<double> knots, weights;
  double start_tangent[2] = {0, 0};
  double end_tangent[2] = {0, 0};
  bool start_tangent_given = false;
  bool end_tangent_given = false;
};

// Writes (write 1) the line records along the spline, with the entity buffer's attributes,
// and returns their count (the same with write 0). Control points follow the spline's own
// degree, knots and weights (knots that do not fit the points and the degree are spread
// evenly, weights that are not all positive count as 1); fit points give the cubic that
// passes through them, its end tangents as stated or estimated. Eight lines per knot span;
// a single point gives one line of no length; fit points that give no curve are joined by
// straight lines.
int EvaluateSpline(int write, const SplineSource& spline);
