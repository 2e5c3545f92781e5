// CLinearSolver: a dense system of n linear equations, rows and unknowns numbered from 1,
// solved by Gaussian elimination with partial pivoting.
#pragma once

#include <vector>

class CLinearSolver {
 public:
  // Makes room for n unknowns, every coefficient and right side 0. False when n is below 1
  // or the memory runs out.
  bool Create(int n);
  // Coefficient of unknown `column` in equation `row`; indexes outside 1..n are ignored.
  void SetCoef(int column, int row, double value);
  void SetRhs(int row, double value);
  // False when the system is singular (a pivot of 0) or was not created.
  bool Solve();
  // Unknown `index` (1..n) after Solve; 0 outside 1..n.
  double GetResult(int index) const;

 private:
  int n_ = 0;
  std::vector<double> a_;  // row-major n x n
  std::vector<double> b_;
  std::vector<double> x_;
};
