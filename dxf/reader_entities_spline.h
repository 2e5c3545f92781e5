// The curve of the SPLINE reader.
#pragma once

#include <cstdint>

// Writes (write 1) the line records of the uniform cubic B-spline through the m points
// x[0..m-1], y[0..m-1] (the spline's points with the first and the last doubled), eight
// per span and one to the last point, with the entity buffer's attributes. Returns the
// record count, 8 (m - 3) + 1 for m >= 3.
int EvaluateBSpline(int write, int32_t m, const double* x, const double* y);
