/*
 * Interpolates equally spaced nodes with a natural cubic spline and prints a trial run on a known
 * function. Callers go through Allocate, SetPoint for the nodes and Compute, which solves for the
 * second derivatives; Evaluate then combines these with the node values. The trial run sends its
 * lines through a small report class that feeds the console and an optional print file.
 */
#include "settings/input/cubic_spline.h"

#include <cmath>
#include <cstdarg>
#include <new>
#include <string>

#include "core/linear_solver.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

void CCubicSpline::SetRange(double start, double end) {
  start_ = start;
  end_ = end;
}

bool CCubicSpline::Allocate(int n, double h) {
  // A count of 0 marks the object as empty until all three arrays exist, so after a failure the
  // other methods refuse to work.
  n_ = 0;
  h_ = h;
  if (n < 1) return false;
  try {
    x_.assign(static_cast<size_t>(n) + 2, 0.0);
    f_.assign(static_cast<size_t>(n) + 2, 0.0);
    m_.assign(static_cast<size_t>(n) + 2, 0.0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  n_ = n;
  return true;
}

// Changing a node leaves the second derivatives as they were; Compute has to run again before
// Evaluate.
bool CCubicSpline::SetPoint(int k, double x, double f) {
  if (n_ < 1 || k < 0 || k > n_) return false;
  x_[k] = x;
  f_[k] = f;
  return true;
}

bool CCubicSpline::Compute() {
  if (n_ < 2 || h_ == 0.0) return false;
  // Only the inner nodes are unknown: n = 5 gives four equations for M1 to M4.
  const int size = n_ - 1;
  CLinearSolver solver;
  if (!solver.Create(size)) return false;
  const double c = 6.0 / (h_ * h_);
  for (int row = 1; row <= size; ++row) {
    solver.SetCoef(row, row, 4.0);
    // SetCoef takes column, then row. The first and last rows lack a neighbour term because M at
    // both end nodes is 0.
    if (row > 1) solver.SetCoef(row - 1, row, 1.0);
    if (row < size) solver.SetCoef(row + 1, row, 1.0);
    const int k = row;
    solver.SetRhs(row, c * (f_[k + 1] - 2.0 * f_[k] + f_[k - 1]));
  }
  if (!solver.Solve()) return false;
  for (int k = 1; k <= size; ++k) m_[k] = solver.GetResult(k);
  m_[0] = 0.0;
  m_[n_] = 0.0;
  return true;
}

double CCubicSpline::Evaluate(double x) const {
  if (n_ < 1 || h_ == 0.0) return kSplineOutside;
  // The added 1 makes intervals count from 1: start -1, h 0.2 and x -0.5 give 3.5, so k = 3,
  // between nodes 2 and 3. The tiny extra keeps a quotient rounded just below a whole number from
  // falling into the interval before.
  const double position = std::fabs(x - start_) / h_ + 1.0000001;
  // Must precede the cast, as converting a double outside int's range is undefined.
  if (!(position < n_ + 1)) return kSplineOutside;  // also NaN
  const int k = static_cast<int>(position);
  if (k < 1 || k > n_) return kSplineOutside;
  const double h = h_;
  const double t0 = x - x_[k - 1];
  const double t1 = x_[k] - x;
  // At a node the cubic terms vanish and its f remains: with t1 = 0 and t0 = h, t0^3 - h^2 t0 is
  // 0.
  return m_[k - 1] * (t1 * t1 * t1 - h * h * t1) / (6.0 * h) +
         m_[k] * (t0 * t0 * t0 - h * h * t0) / (6.0 * h) + f_[k - 1] * t1 / h +
         f_[k] * t0 / h;
}

double CCubicSpline::GetM(int k) const {
  if (n_ < 1 || k < 0 || k > n_) return 0.0;
  return m_[k];
}

namespace {

// Every line goes to the console as it stands and into the print file in CP932 with
// CR LF line ends.
class SplineReport {
 public:
  SplineReport(std::FILE* console, std::FILE* file) : console_(console), file_(file) {}
  // The format is argument 2 because the hidden this counts as 1. Lines are cut at 511 bytes.
  __attribute__((format(printf, 2, 3))) void Print(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fputs(buffer, console_);
    if (file_ == nullptr) return;
    std::string text;
    for (char c : plat::text::Cp932Literal(buffer)) {
      // The file is opened in binary mode, so the CR has to be added by hand.
      if (c == '\n') text += '\r';
      text += c;
    }
    std::fwrite(text.data(), 1, text.size(), file_);
  }

 private:
  std::FILE* console_;
  std::FILE* file_;
};

double Runge(double x) { return 1.0 / (25.0 * x * x + 1.0); }

}  // namespace

int RunCubicSplineConsoleTest(std::FILE* console, std::FILE* keys, const char* print_path) {
  constexpr int n = 11;
  const double h = 2.0 / (n - 1);
  plat::fs::File file = plat::fs::File::Open(print_path, "wb");
  if (!file) std::fputs("ファイルオープンを失敗しました\n", console);
  SplineReport out(console, file.get());
  CCubicSpline spline;
  spline.SetRange(-1.0, 1.0);
  out.Print("入力パラメータは次の通りです:\n");
  out.Print("n=%d h=%f\n\n", n, h);
  if (!spline.Allocate(n, h)) {
    out.Print("failed to allocate memory.\n");
    return 1;
  }
  for (int k = 0; k <= n; ++k) {
    // Nodes run from -1.1 to 1.1, so the points evaluated below, such as 0, lie midway between two
    // nodes.
    const double x = (k - 1) * h - 0.9;
    const double f = Runge(x);
    spline.SetPoint(k, x, f);
    out.Print("k=%2d xk=%5.2f fk=%f\n", k, x, f);
  }
  // Bypasses the report to keep the prompt out of the print file; the flush shows it although no
  // line end follows.
  std::fputs("\n計算結果を表示します。何かキーを押してください:", console);
  std::fflush(console);
  if (keys != nullptr) std::fgetc(keys);
  if (!spline.Compute()) {
    out.Print("failed to calc spline.\n");
    return 1;
  }
  out.Print(" Mk の計算結果\n");
  out.Print("----------------------------------------\n");
  for (int k = 0; k <= n; ++k) out.Print("M%-2d = %f\n", k, spline.GetM(k));
  out.Print("m   Xm   f(Xm)  Ck(Xm)  δm  \n");
  out.Print("----------------------------------------\n");
  for (int m = 1; m <= 9; ++m) {
    const double x = m * h - 1.0;
    const double exact = Runge(x);
    const double value = spline.Evaluate(x);
    out.Print("%1d %5.2f %6.3f %6.3f %6.3f\n", m, x, exact, value, exact - value);
  }
  file.Close();
  return 0;
}
