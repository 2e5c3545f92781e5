/*
 * Keeps the system in members and eliminates on copies, so the coefficients survive and Solve can
 * run again after some of them change. Create comes first, then the setters, Solve and GetResult;
 * a Solve that fails leaves the earlier results in place.
 */
#include "core/linear_solver.h"

#include <cmath>
#include <new>
#include <utility>

bool CLinearSolver::Create(int n) {
  if (n < 1) return false;
  try {
    a_.assign(static_cast<size_t>(n) * n, 0.0);
    b_.assign(n, 0.0);
    x_.assign(n, 0.0);
  } catch (const std::bad_alloc&) {
    // With n_ at 0 the setters ignore every index and Solve refuses to run.
    n_ = 0;
    return false;
  }
  n_ = n;
  return true;
}

void CLinearSolver::SetCoef(int column, int row, double value) {
  if (column < 1 || column > n_ || row < 1 || row > n_) return;
  a_[static_cast<size_t>(row - 1) * n_ + (column - 1)] = value;
}

void CLinearSolver::SetRhs(int row, double value) {
  if (row < 1 || row > n_) return;
  b_[row - 1] = value;
}

bool CLinearSolver::Solve() {
  if (n_ < 1) return false;
  const size_t n = n_;
  std::vector<double> a = a_;
  std::vector<double> b = b_;
  for (size_t k = 0; k < n; ++k) {
    size_t pivot = k;
    for (size_t r = k + 1; r < n; ++r) {
      // Taking the largest magnitude as pivot keeps each factor f within -1 to 1, which limits the
      // growth of rounding errors.
      if (std::fabs(a[r * n + k]) > std::fabs(a[pivot * n + k])) pivot = r;
    }
    if (a[pivot * n + k] == 0.0) return false;
    if (pivot != k) {
      for (size_t c = 0; c < n; ++c) std::swap(a[k * n + c], a[pivot * n + c]);
      std::swap(b[k], b[pivot]);
    }
    for (size_t r = k + 1; r < n; ++r) {
      const double f = a[r * n + k] / a[k * n + k];
      if (f == 0.0) continue;
      for (size_t c = k; c < n; ++c) a[r * n + c] -= f * a[k * n + c];
      b[r] -= f * b[k];
    }
  }
  // Works from the last unknown upwards, since each row needs the unknowns behind it.
  for (size_t k = n; k-- > 0;) {
    double s = b[k];
    for (size_t c = k + 1; c < n; ++c) s -= a[k * n + c] * x_[c];
    x_[k] = s / a[k * n + k];
  }
  return true;
}

double CLinearSolver::GetResult(int index) const {
  if (index < 1 || index > n_) return 0.0;
  return x_[index - 1];
}
