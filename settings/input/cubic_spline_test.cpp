/*
 * Checks the linear solver and the natural spline built on it, then the console trial run. Splines
 * come from MakeSpline, which samples a function at the nodes and computes the second derivatives.
 * The results are held against straight lines, the spline's own equations and symmetry, and the
 * refusals for bad counts, indexes and positions. The console run is captured in memory and its
 * print file read back byte by byte.
 */
#include "settings/input/cubic_spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/linear_solver.h"

namespace {

TEST(LinearSolverTest, SolvesWithRowExchanges) {
  // The first pivot is 0: without the row exchange the elimination divides by it.
  CLinearSolver s;
  ASSERT_TRUE(s.Create(3));
  const double a[3][3] = {{0, 2, 1}, {1, 1, 1}, {2, 1, 3}};
  const double x[3] = {1, -2, 3};
  for (int r = 0; r < 3; ++r) {
    double rhs = 0;
    for (int c = 0; c < 3; ++c) {
      // The solver counts from 1 and takes the column before the row. The right side is built from
      // the known x, here -1, 2 and 9, so Solve has to return 1, -2, 3.
      s.SetCoef(c + 1, r + 1, a[r][c]);
      rhs += a[r][c] * x[c];
    }
    s.SetRhs(r + 1, rhs);
  }
  ASSERT_TRUE(s.Solve());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.GetResult(i + 1), x[i], 1e-12);
  // Indexes just outside 1-3 answer 0.
  EXPECT_EQ(s.GetResult(0), 0.0);
  EXPECT_EQ(s.GetResult(4), 0.0);

  // The second row (2, 4) is twice the first (1, 2), so there is no unique solution.
  CLinearSolver singular;
  ASSERT_TRUE(singular.Create(2));
  singular.SetCoef(1, 1, 1);
  singular.SetCoef(2, 1, 2);
  singular.SetCoef(1, 2, 2);
  singular.SetCoef(2, 2, 4);
  EXPECT_FALSE(singular.Solve());
  EXPECT_FALSE(CLinearSolver().Create(0));
}

// Nodes x_k = start + k h of f over [start, start + n h].
template <typename F>
CCubicSpline MakeSpline(int n, double start, double h, F f) {
  CCubicSpline s;
  s.SetRange(start, start + n * h);
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(s.Allocate(n, h));
  for (int k = 0; k <= n; ++k) EXPECT_TRUE(s.SetPoint(k, start + k * h, f(start + k * h)));
  EXPECT_TRUE(s.Compute());
  return s;
}

TEST(CubicSplineTest, ReproducesLinesAndPassesThroughItsNodes) {
  CCubicSpline line = MakeSpline(5, 0.0, 0.5, [](double x) { return 2 * x + 1; });
  // A line has no curvature, so the second derivatives vanish and Evaluate reduces to linear
  // interpolation.
  for (int k = 0; k <= 5; ++k) EXPECT_NEAR(line.GetM(k), 0.0, 1e-12);
  for (double x : {0.1, 0.77, 1.3, 2.4}) EXPECT_NEAR(line.Evaluate(x), 2 * x + 1, 1e-9);

  auto runge = [](double x) { return 1.0 / (1.0 + 25.0 * x * x); };
  CCubicSpline s = MakeSpline(10, -1.0, 0.2, runge);
  EXPECT_EQ(s.GetM(0), 0.0);
  EXPECT_EQ(s.GetM(10), 0.0);
  for (int k = 1; k <= 9; ++k) {
    // The natural spline's equations: M[k-1] + 4 M[k] + M[k+1] = 6/h^2 (f[k+1] - 2f[k] + f[k-1]).
    const double x = -1.0 + k * 0.2;
    const double rhs = 6.0 / 0.04 * (runge(x + 0.2) - 2 * runge(x) + runge(x - 0.2));
    EXPECT_NEAR(s.GetM(k - 1) + 4 * s.GetM(k) + s.GetM(k + 1), rhs, 1e-9) << k;
    // Just right of node k the value comes from interval k + 1, whose left end must still meet the
    // node.
    EXPECT_NEAR(s.Evaluate(x + 1e-9), runge(x), 1e-6) << k;
    EXPECT_NEAR(s.GetM(k), s.GetM(10 - k), 1e-9) << k;  // the function is even
  }
}

TEST(CubicSplineTest, RefusesWhatItCannotHold) {
  CCubicSpline s;
  EXPECT_EQ(s.Evaluate(0.0), kSplineOutside);  // nothing allocated
  EXPECT_FALSE(s.Allocate(0, 1.0));
  EXPECT_FALSE(s.SetPoint(0, 0, 0));
  // One interval has nodes 0 and 1 only, so 2 and -1 are the first indexes outside.
  ASSERT_TRUE(s.Allocate(1, 1.0));
  EXPECT_FALSE(s.SetPoint(2, 0, 0));
  EXPECT_FALSE(s.SetPoint(-1, 0, 0));
  EXPECT_FALSE(s.Compute());  // one interval gives no equation
  CCubicSpline t = MakeSpline(4, 0.0, 1.0, [](double x) { return x * x; });
  // With four intervals a position of 5 or more is outside: here 5 / 1 + 1 gives 6.
  EXPECT_EQ(t.Evaluate(-5.0), kSplineOutside);  // the distance from the start counts
  EXPECT_EQ(t.Evaluate(4.5), kSplineOutside);
  EXPECT_EQ(t.Evaluate(NAN), kSplineOutside);
  EXPECT_EQ(t.GetM(5), 0.0);
}

TEST(CubicSplineTest, ConsoleRoutinePrintsItsTable) {
  const std::string path = ::testing::TempDir() + "spline_print.txt";
  std::remove(path.c_str());
  char* text = nullptr;
  size_t size = 0;
  std::FILE* console = open_memstream(&text, &size);
  std::FILE* keys = std::tmpfile();
  std::fputs("\n", keys);
  // The key was just written, so the stream has to go back to its start before it can be read.
  std::rewind(keys);
  EXPECT_EQ(RunCubicSplineConsoleTest(console, keys, path.c_str()), 0);
  std::fclose(keys);
  // open_memstream sets the text pointer and size on a flush or close, so they are read only after
  // this; the buffer is then ours to free.
  std::fclose(console);
  const std::string out(text, size);
  free(text);
  EXPECT_NE(out.find("n=11 h=0.200000\n\n"), std::string::npos);
  // Node 0 lies at -1.1: 1 / (25 * 1.21 + 1) = 1 / 31.25 = 0.032.
  EXPECT_NE(out.find("k= 0 xk=-1.10 fk=0.032000\n"), std::string::npos);
  EXPECT_NE(out.find("何かキーを押してください:"), std::string::npos);
  EXPECT_NE(out.find("M0  = 0.000000\n"), std::string::npos);
  // x = 0 (m = 5) lies between nodes -0.1 and 0.1.
  EXPECT_NE(out.find("5  0.00  1.000 "), std::string::npos) << out;

  std::ifstream in(path, std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  const std::string printed = file.str();
  EXPECT_NE(printed.find("n=11 h=0.200000\r\n\r\n"), std::string::npos);
  EXPECT_EQ(printed.find("何かキー"), std::string::npos);  // the prompt is the console's
  EXPECT_NE(printed.find("\x93\xFC\x97\xCD"), std::string::npos);  // "入力" in CP932
  // In order: parameters, 12 nodes, a heading, 12 second derivatives, a heading and nine results,
  // 40 line ends in all.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3 + 12 + 2 + 12 + 2 + 9);
}

}  // namespace
