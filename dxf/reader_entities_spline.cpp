// SPLINE (a chain of lines along the spline's curve: its own degree, knots and weights, or
// the cubic through its fit points) and LEADER (lines, the first with an arrowhead, and a
// text point for the MTEXT that follows).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "dxf/reader_entities.h"
#include "dxf/reader_entities_common.h"
#include "dxf/reader_entities_spline.h"
#include "dxf/reader_frame.h"
#include "dxf/reader_names.h"
#include "dxf/reader_records.h"

namespace {

// Curve steps per knot span.
constexpr int kStepsPerSpan = 8;
// Degrees a spline may have; another stated degree counts as cubic.
constexpr int kMaxDegree = 11;
// Handles compared by the leader: longer ones are cut.
constexpr size_t kHandleSize = 32;
// The MTEXT read within this many entity starts after a LEADER takes its text point.
constexpr int32_t kLeaderTextCountdown = 2;
// A leader's text point moves left by this many text widths when it points left.
constexpr double kLeaderTextBack = 1.1;

// The points the declared counts of a SPLINE call for: n (control points, or fit points
// without them). A count the rest of the file cannot hold marks the file damaged.
int32_t SplinePointCount(int32_t control, int32_t fit) {
  const int32_t n = control != 0 ? control : fit;
  if (n <= 0) return n;
  const int64_t room = DxfBytesLeft() / kMinBytesPerSplinePoint + 1;
  if (n > room) {
    MarkDxfDamaged("declared point count larger than what follows");
    return 0;
  }
  return std::min(n, kMaxSplinePoints);
}

bool AllFiniteValues(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

// The knots of a clamped spline of `count` control points and degree p, evenly spread.
std::vector<double> ClampedUniformKnots(int32_t count, int p) {
  std::vector<double> u(static_cast<size_t>(count + p + 1));
  const int32_t inner = count - p;  // spans
  for (size_t i = 0; i < u.size(); ++i) {
    const auto k = static_cast<int32_t>(i);
    u[i] = k <= p ? 0.0 : k >= count ? 1.0 : static_cast<double>(k - p) / inner;
  }
  return u;
}

// The knot span of u: the i with U[i] <= u < U[i + 1], p <= i <= last (the last span also
// for u at the end).
int32_t FindSpan(const std::vector<double>& U, int p, int32_t last, double u) {
  if (u >= U[static_cast<size_t>(last + 1)]) return last;
  const auto begin = U.begin() + p + 1;
  const auto end = U.begin() + last + 1;
  return static_cast<int32_t>(std::upper_bound(begin, end, u) - U.begin()) - 1;
}

// The p + 1 basis functions that are not zero at u in span i (Cox-de Boor).
void BasisFunctions(const std::vector<double>& U, int p, int32_t i, double u, double* N) {
  double left[kMaxDegree + 1], right[kMaxDegree + 1];
  N[0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[static_cast<size_t>(i + 1 - j)];
    right[j] = U[static_cast<size_t>(i + j)] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double d = right[r + 1] + left[j - r];
      const double t = d != 0 ? N[r] / d : 0.0;
      N[r] = saved + right[r + 1] * t;
      saved = left[j - r] * t;
    }
    N[j] = saved;
  }
}

// A curve ready to be evaluated: control points, weights (empty: all 1), degree, knots.
struct Curve {
  std::vector<double> x, y, w;
  int p = 3;
  std::vector<double> U;

  void Point(double u, double* px, double* py) const {
    const auto last = static_cast<int32_t>(x.size()) - 1;
    const int32_t span = FindSpan(U, p, last, u);
    double N[kMaxDegree + 1];
    BasisFunctions(U, p, span, u, N);
    double sx = 0, sy = 0, sw = 0;
    for (int j = 0; j <= p; ++j) {
      const auto k = static_cast<size_t>(span - p + j);
      const double f = N[j] * (w.empty() ? 1.0 : w[k]);
      sx += f * x[k];
      sy += f * y[k];
      sw += f;
    }
    *px = sw != 0 ? sx / sw : x[static_cast<size_t>(span)];
    *py = sw != 0 ? sy / sw : y[static_cast<size_t>(span)];
  }
};

// Solves the banded system of the interpolation (bandwidth 3 on either side, rows without
// pivoting, as the interpolation matrix allows) for both coordinates. `band` holds row r's
// entries for the columns r - 3 .. r + 3. false when a pivot vanishes.
bool SolveBanded(std::vector<std::array<double, 7>>& band, std::vector<double>& bx,
                 std::vector<double>& by) {
  const auto n = static_cast<int32_t>(band.size());
  auto at = [&](int32_t r, int32_t c) -> double& { return band[static_cast<size_t>(r)][c - r + 3]; };
  for (int32_t c = 0; c < n; ++c) {
    const double pivot = at(c, c);
    if (!(std::fabs(pivot) > 1e-300)) return false;
    for (int32_t r = c + 1; r <= std::min(c + 3, n - 1); ++r) {
      const double f = at(r, c) / pivot;
      if (f == 0) continue;
      for (int32_t k = c; k <= std::min(c + 3, n - 1); ++k) at(r, k) -= f * at(c, k);
      bx[static_cast<size_t>(r)] -= f * bx[static_cast<size_t>(c)];
      by[static_cast<size_t>(r)] -= f * by[static_cast<size_t>(c)];
    }
  }
  for (int32_t r = n - 1; r >= 0; --r) {
    double sx = bx[static_cast<size_t>(r)], sy = by[static_cast<size_t>(r)];
    for (int32_t k = r + 1; k <= std::min(r + 3, n - 1); ++k) {
      sx -= at(r, k) * bx[static_cast<size_t>(k)];
      sy -= at(r, k) * by[static_cast<size_t>(k)];
    }
    bx[static_cast<size_t>(r)] = sx / at(r, r);
    by[static_cast<size_t>(r)] = sy / at(r, r);
  }
  return true;
}

// The direction of the curve through the fit points at its start (from = 0) or end: the
// stated tangent when there is one, else that of the parabola through the first (last)
// three points at their chord parameters, or of the chord between two points.
void EndTangent(const std::vector<double>& qx, const std::vector<double>& qy,
                const std::vector<double>& t, bool at_start, const double* stated,
                double* dx, double* dy) {
  double x = 0, y = 0;
  if (stated != nullptr) {
    x = stated[0];
    y = stated[1];
  }
  if (!(std::hypot(x, y) > 0) || !std::isfinite(x) || !std::isfinite(y)) {
    const size_t n = qx.size();
    const size_t a = at_start ? 0 : n - 1;
    const size_t b = at_start ? 1 : n - 2;
    x = qx[at_start ? b : a] - qx[at_start ? a : b];
    y = qy[at_start ? b : a] - qy[at_start ? a : b];
    if (n >= 3) {
      // Derivative of the quadratic through three points at the end point.
      const size_t i0 = at_start ? 0 : n - 3;
      const double h1 = t[i0 + 1] - t[i0], h2 = t[i0 + 2] - t[i0 + 1];
      if (h1 > 0 && h2 > 0) {
        const double d1x = (qx[i0 + 1] - qx[i0]) / h1, d1y = (qy[i0 + 1] - qy[i0]) / h1;
        const double d2x = (qx[i0 + 2] - qx[i0 + 1]) / h2, d2y = (qy[i0 + 2] - qy[i0 + 1]) / h2;
        if (at_start) {
          x = d1x + (d1x - d2x) * h1 / (h1 + h2);
          y = d1y + (d1y - d2y) * h1 / (h1 + h2);
        } else {
          x = d2x + (d2x - d1x) * h2 / (h1 + h2);
          y = d2y + (d2y - d1y) * h2 / (h1 + h2);
        }
      }
    }
  }
  const double length = std::hypot(x, y);
  *dx = length > 0 ? x / length : 0;
  *dy = length > 0 ? y / length : 0;
}

// The cubic through the fit points (two or more): chord-length parameters, knots averaged
// from them, and the end tangents (stated or estimated) as long as the fit points' chain.
// false when the points give no curve (all in one place, a singular system).
bool InterpolateFitPoints(const std::vector<double>& qx, const std::vector<double>& qy,
                          const double* start_tangent, const double* end_tangent, Curve* c) {
  const auto n = static_cast<int32_t>(qx.size()) - 1;  // last fit point
  std::vector<double> t(qx.size(), 0.0);
  double total = 0;
  for (int32_t k = 1; k <= n; ++k) {
    total += std::hypot(qx[static_cast<size_t>(k)] - qx[static_cast<size_t>(k - 1)],
                        qy[static_cast<size_t>(k)] - qy[static_cast<size_t>(k - 1)]);
    t[static_cast<size_t>(k)] = total;
  }
  if (!(total > 0) || !std::isfinite(total)) return false;
  for (double& v : t) v /= total;
  t.back() = 1.0;
  double d0x, d0y, d1x, d1y;
  EndTangent(qx, qy, t, true, start_tangent, &d0x, &d0y);
  EndTangent(qx, qy, t, false, end_tangent, &d1x, &d1y);
  const int32_t count = n + 3;  // control points
  c->p = 3;
  c->U.assign(static_cast<size_t>(count + 4), 0.0);
  for (int32_t k = 1; k <= n - 1; ++k) c->U[static_cast<size_t>(k + 3)] = t[static_cast<size_t>(k)];
  for (int32_t k = count; k < count + 4; ++k) c->U[static_cast<size_t>(k)] = 1.0;
  // Rows: the first point, the start derivative, the inner points, the end derivative,
  // the last point.
  std::vector<std::array<double, 7>> band(static_cast<size_t>(count), std::array<double, 7>{});
  std::vector<double> bx(static_cast<size_t>(count)), by(static_cast<size_t>(count));
  auto set = [&](int32_t r, int32_t col, double v) {
    band[static_cast<size_t>(r)][static_cast<size_t>(col - r + 3)] = v;
  };
  set(0, 0, 1);
  bx[0] = qx[0];
  by[0] = qy[0];
  const double a = c->U[4] / 3 * total;
  set(1, 0, -1);
  set(1, 1, 1);
  bx[1] = a * d0x;
  by[1] = a * d0y;
  for (int32_t k = 1; k <= n - 1; ++k) {
    const int32_t r = k + 1;
    const double u = t[static_cast<size_t>(k)];
    const int32_t span = FindSpan(c->U, 3, count - 1, u);
    double N[kMaxDegree + 1];
    BasisFunctions(c->U, 3, span, u, N);
    for (int j = 0; j <= 3; ++j) {
      const int32_t col = span - 3 + j;
      if (N[j] == 0) continue;
      if (col < r - 3 || col > r + 3) return false;
      set(r, col, N[j]);
    }
    bx[static_cast<size_t>(r)] = qx[static_cast<size_t>(k)];
    by[static_cast<size_t>(r)] = qy[static_cast<size_t>(k)];
  }
  const double b = (1 - c->U[static_cast<size_t>(count - 1)]) / 3 * total;
  set(count - 2, count - 2, -1);
  set(count - 2, count - 1, 1);
  bx[static_cast<size_t>(count - 2)] = b * d1x;
  by[static_cast<size_t>(count - 2)] = b * d1y;
  set(count - 1, count - 1, 1);
  bx[static_cast<size_t>(count - 1)] = qx[static_cast<size_t>(n)];
  by[static_cast<size_t>(count - 1)] = qy[static_cast<size_t>(n)];
  if (!SolveBanded(band, bx, by) || !AllFiniteValues(bx) || !AllFiniteValues(by)) return false;
  c->x = std::move(bx);
  c->y = std::move(by);
  c->w.clear();
  return true;
}

// Appends the line record from (x1, y1) to (x2, y2) with the entity buffer's attributes.
void AppendSplineLine(double x1, double y1, double x2, double y2) {
  QxEntityRecord& e = Ent();
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  AppendEntityBuffer();
  WidenExtents(0, x1, y1, x2, y2);
}

// Writes (write 1) the curve's lines, eight per knot span that has a length, in the entity
// buffer's attributes; returns their count.
int WriteCurve(int write, const Curve& c) {
  const auto last = static_cast<int32_t>(c.x.size()) - 1;
  double cx, cy;
  c.Point(c.U[static_cast<size_t>(c.p)], &cx, &cy);
  int count = 0;
  for (int32_t i = c.p; i <= last; ++i) {
    const double u0 = c.U[static_cast<size_t>(i)], u1 = c.U[static_cast<size_t>(i + 1)];
    if (!(u1 > u0)) continue;
    for (int k = 1; k <= kStepsPerSpan; ++k) {
      const double u = k == kStepsPerSpan ? u1 : u0 + (u1 - u0) * k / kStepsPerSpan;
      double px, py;
      c.Point(u, &px, &py);
      if (write == 1) AppendSplineLine(cx, cy, px, py);
      cx = px;
      cy = py;
      ++count;
    }
  }
  return count;
}

// Writes (write 1) the lines straight through the points; returns their count.
int WriteChain(int write, const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() == 1) {
    if (write == 1) AppendSplineLine(x[0], y[0], x[0], y[0]);
    return 1;
  }
  if (write == 1) {
    for (size_t i = 1; i < x.size(); ++i) AppendSplineLine(x[i - 1], y[i - 1], x[i], y[i]);
  }
  return static_cast<int>(x.size()) - 1;
}

}  // namespace

int EvaluateSpline(int write, const SplineSource& s) {
  if (s.x.empty()) return 0;
  QxEntityRecord& e = Ent();
  e.type = kEntLine;
  if (e.linetype == 0) e.linetype = QxRecordBuffers.layer.linetype;
  if (e.colour == 0) e.colour = QxRecordBuffers.layer.colour;
  int count = 0;
  Curve c;
  const auto points = static_cast<int32_t>(s.x.size());
  if (s.fit_points) {
    if (points >= 2 && InterpolateFitPoints(s.x, s.y, s.start_tangent_given ? s.start_tangent : nullptr,
                                            s.end_tangent_given ? s.end_tangent : nullptr, &c)) {
      count = WriteCurve(write, c);
    } else {
      count = WriteChain(write, s.x, s.y);
    }
  } else if (points < 2) {
    count = WriteChain(write, s.x, s.y);
  } else {
    c.x = s.x;
    c.y = s.y;
    c.p = s.degree >= 1 && s.degree <= kMaxDegree ? s.degree : 3;
    c.p = std::min(c.p, points - 1);
    // The knots as stated when they fit the points and the degree and never decrease;
    // else spread evenly.
    const size_t knots = static_cast<size_t>(points + c.p + 1);
    const bool knots_fit =
        s.knots.size() == knots && AllFiniteValues(s.knots) &&
        std::is_sorted(s.knots.begin(), s.knots.end()) &&
        s.knots[static_cast<size_t>(c.p)] < s.knots[static_cast<size_t>(points)];
    c.U = knots_fit ? s.knots : ClampedUniformKnots(points, c.p);
    // Weights only when every point has a positive one.
    const bool weights_fit =
        s.weights.size() == s.x.size() && AllFiniteValues(s.weights) &&
        std::all_of(s.weights.begin(), s.weights.end(), [](double w) { return w > 0; });
    if (weights_fit) c.w = s.weights;
    count = WriteCurve(write, c);
  }
  e.align_v = 0;
  return count;
}

int ReadSpline(int write) {
  DxfReaderState& s = QxDxfReader;
  EntityFrame f = BeginEntity(kEntLine);
  Ent().align_v = ++s.polyline_number;
  int32_t control = 0, fit = 0;
  int32_t n = 0;  // points room is made for
  bool have_x = false;
  double px = 0;
  SplineSource& spline = s.spline;
  spline = SplineSource();
  double tangent_x = 0;
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 71:
        spline.degree = DxfInt();
        break;
      case 73:
      case 74: {
        const int32_t v = DxfInt();
        if (v == 0) break;
        (code == 73 ? control : fit) = v;
        if (n == 0 && spline.x.empty()) {
          n = SplinePointCount(control, fit);
          spline.fit_points = control == 0;
          if (n > 0) {
            spline.x.reserve(static_cast<size_t>(n));
            spline.y.reserve(static_cast<size_t>(n));
          }
        }
        break;
      }
      case 40:
        if (spline.knots.size() < static_cast<size_t>(kMaxSplinePoints) + kMaxDegree + 1) {
          spline.knots.push_back(DxfReal());
        }
        break;
      case 41:
        if (spline.weights.size() < static_cast<size_t>(kMaxSplinePoints)) {
          spline.weights.push_back(DxfReal());
        }
        break;
      case 10:
      case 11:
        if ((code == 10) == (control != 0)) {
          px = ReadEntityX(f);
          have_x = true;
        }
        break;
      case 20:
      case 21:
        if ((code == 20) == (control != 0) && have_x) {
          if (n > 0 && static_cast<int32_t>(spline.x.size()) < n) {
            spline.x.push_back(px);
            spline.y.push_back(ReadEntityY(f));
          }
          have_x = false;
        }
        break;
      // End tangents of a fit-point spline: directions, not shifted.
      case 12:
      case 13:
        tangent_x = DxfReal();
        break;
      case 22:
        spline.start_tangent[0] = tangent_x;
        spline.start_tangent[1] = DxfReal();
        spline.start_tangent_given = true;
        break;
      case 23:
        spline.end_tangent[0] = tangent_x;
        spline.end_tangent[1] = DxfReal();
        spline.end_tangent_given = true;
        break;
      default:
        TakeCommonGroup(&f, kGroup67 | kGroup6 | kGroup8 | kGroup62 | kGroup370);
        break;
    }
  });
  if (n <= 0) {
    Ent().align_v = 0;
    return 0;
  }
  if (static_cast<int32_t>(spline.x.size()) < std::min(n, kMaxSplinePoints)) {
    MarkDxfDamaged("declared point count larger than what follows");
  }
  if (spline.x.empty()) {
    // The counts were declared, the points never came: one point at the origin.
    spline.x.push_back(0);
    spline.y.push_back(0);
    spline.fit_points = false;
  }
  return EvaluateSpline(write, spline);
}

int ReadLeader(int write) {
  DxfReaderState& s = QxDxfReader;
  s.leader_text_x = s.leader_text_y = 0;
  EntityFrame f = BeginEntity(kEntLine);
  bool arrowhead = true;
  int32_t creation = 3;  // the file's default: no annotation
  char handle[kHandleSize] = {};
  char annotation[kHandleSize] = {};
  double width = 0;
  double vx[kMaxLeaderVertices] = {}, vy[kMaxLeaderVertices] = {};
  int32_t vertices = 0;
  double px = 0;
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 71:
        if (DxfInt() == 0) arrowhead = false;
        break;
      case 73:
        creation = DxfInt();
        break;
      case 5:
        CopyNameCut(handle, sizeof handle, DxfValue());
        break;
      case 340:
        CopyNameCut(annotation, sizeof annotation, DxfValue());
        break;
      case 41:
        width = DxfReal();
        break;
      case 10:
        px = ReadEntityX(f);
        break;
      case 20: {
        // A vertex beyond the last place overwrites it without being counted.
        const int32_t place = std::min(vertices, kMaxLeaderVertices - 1);
        vx[place] = px;
        vy[place] = ReadEntityY(f);
        if (vertices < kMaxLeaderVertices) ++vertices;
        break;
      }
      default:
        TakeCommonGroup(&f, kGroup67 | kGroup6 | kGroup8 | kGroup62 | kGroup370);
        break;
    }
  });
  // Without two vertices there is no segment and nothing for a text to follow.
  if (vertices < 2) return 0;
  if (write == 1) {
    s.leader_text_countdown = kLeaderTextCountdown;
    const int32_t last = vertices - 1;
    const double dx = vx[last] - vx[last - 1], dy = vy[last] - vy[last - 1];
    double direction;
    if (std::fabs(dx) >= 0.01) {
      direction = std::atan(dy / dx) / kDegreesToRadians;
      if (dx < 0) direction += 180;
    } else {
      direction = dy > 0 ? 90 : 270;
    }
    vx[last] += width * std::cos(direction * kDegreesToRadians);
    vy[last] += width * std::sin(direction * kDegreesToRadians);
    QxEntityRecord& e = Ent();
    for (int32_t k = 0; k < last; ++k) {
      e.type = k == 0 && arrowhead ? kEntLeader : kEntLine;
      e.x1 = Decimals(vx[k]);
      e.y1 = Decimals(vy[k]);
      e.x2 = Decimals(vx[k + 1]);
      e.y2 = Decimals(vy[k + 1]);
      WriteEntityRecord();
      WidenExtents(0, e.x1, e.y1, e.x2, e.y2);
    }
    if (creation != 0) {
      s.leader_text_countdown = 0;
    } else {
      s.leader_text_x = e.x2;
      s.leader_text_y = e.y2;
      if (!(e.x1 < e.x2)) s.leader_text_x -= kLeaderTextBack * width;
    }
    // An annotation written before its LEADER is placed already.
    if (CompareNoCase(handle, annotation) > 0) s.leader_text_countdown = 0;
  }
  return vertices - 1;
}
