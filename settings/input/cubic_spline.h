// CCubicSpline: natural cubic spline interpolation over equally spaced nodes, and the
// console routine that tries it on 1 / (1 + 25x^2). Nothing in the program calls either;
// they are kept with their test.
#pragma once

#include <cstdio>
#include <vector>

class CCubicSpline {
 public:
  // The range; its start is the origin of Evaluate.
  void SetRange(double start, double end);
  // n intervals (nodes 0..n) of width h; the node arrays zeroed. False when they cannot be
  // allocated (also for n below 1).
  bool Allocate(int n, double h);
  // Node k (0..n); false outside.
  bool SetPoint(int k, double x, double f);
  // The second derivatives of the natural spline; false when the system cannot be set up
  // (fewer than two intervals) or solved.
  bool Compute();
  // The spline at x; 49714.0 when x lies outside the nodes' intervals.
  double Evaluate(double x) const;
  // The second derivative at node k (0 outside 0..n).
  double GetM(int k) const;

 private:
  int n_ = 0;
  double h_ = 0.0;
  double start_ = 0.0;
  double end_ = 0.0;
  std::vector<double> x_;
  std::vector<double> f_;
  std::vector<double> m_;
};

// Value Evaluate returns outside the nodes.
inline constexpr double kSplineOutside = 49714.0;

// The console routine: eleven intervals over -1..1, node values of 1 / (25x^2 + 1), the
// second derivatives and nine interpolated values against the exact ones, printed to
// `console` (UTF-8) and into the file `print_path` (CP932, CR LF; skipped with a notice
// when it cannot be opened). Waits for a key from `keys` before the results. Returns the
// exit code: 0, or 1 when the spline cannot be allocated or computed.
int RunCubicSplineConsoleTest(std::FILE* console, std::FILE* keys, const char* print_path);
