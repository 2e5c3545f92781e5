// SPLINE (a chain of lines along a uniform cubic B-spline) and LEADER (lines, the first
// with an arrowhead, and a text point for the MTEXT that follows).
#include <algorithm>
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

// Curve steps per span.
constexpr int kStepsPerSpan = 8;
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

}  // namespace

int EvaluateBSpline(int write, int32_t m, const double* x, const double* y) {
  if (m < 3) return 0;
  QxEntityRecord& e = Ent();
  e.type = kEntLine;
  if (e.linetype == 0) e.linetype = QxRecordBuffers.layer.linetype;
  if (e.colour == 0) e.colour = QxRecordBuffers.layer.colour;
  double cx = x[0], cy = y[0];
  int count = 0;
  for (int32_t r = 1; r <= m - 3; ++r) {
    for (int k = 0; k < kStepsPerSpan; ++k) {
      const double t = static_cast<double>(k) / kStepsPerSpan;
      const double t2 = t * t, t3 = t2 * t;
      const double b0 = (1 - t) * (1 - t) * (1 - t) / 6;
      const double b1 = (3 * t3 - 6 * t2 + 4) / 6;
      const double b2 = (-3 * t3 + 3 * t2 + 3 * t + 1) / 6;
      const double b3 = t3 / 6;
      const double px = b0 * x[r - 1] + b1 * x[r] + b2 * x[r + 1] + b3 * x[r + 2];
      const double py = b0 * y[r - 1] + b1 * y[r] + b2 * y[r + 1] + b3 * y[r + 2];
      if (write == 1) {
        e.x1 = cx;
        e.y1 = cy;
        e.x2 = px;
        e.y2 = py;
        AppendEntityBuffer();
        WidenExtents(0, cx, cy, px, py);
      }
      cx = px;
      cy = py;
      ++count;
    }
  }
  if (write == 1) {
    e.x1 = cx;
    e.y1 = cy;
    e.x2 = x[m - 2];
    e.y2 = y[m - 2];
    AppendEntityBuffer();
    WidenExtents(0, cx, cy, e.x2, e.y2);
  }
  ++count;
  e.align_v = 0;
  return count;
}

int ReadSpline(int write) {
  DxfReaderState& s = QxDxfReader;
  EntityFrame f = BeginEntity(kEntLine);
  Ent().align_v = ++s.polyline_number;
  int32_t control = 0, fit = 0;
  int32_t n = 0;  // points room is made for (n + 2 places)
  int32_t stored = 0;
  bool have_x = false;
  double px = 0;
  std::vector<double>& xs = s.spline_x;
  std::vector<double>& ys = s.spline_y;
  xs.clear();
  ys.clear();
  // Stores a complete point: the first twice, the others after it.
  const auto store = [&](double x, double y) {
    if (n <= 0) return;
    const int32_t place = stored == 0 ? 0 : stored + 1;
    if (place > n) return;  // beyond the room: ignored
    xs[place] = x;
    ys[place] = y;
    if (stored == 0) {
      xs[1] = x;
      ys[1] = y;
    }
    ++stored;
  };
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 73:
      case 74: {
        const int32_t v = DxfInt();
        if (v == 0) break;
        (code == 73 ? control : fit) = v;
        if (n == 0 && stored == 0) {
          n = SplinePointCount(control, fit);
          if (n > 0) {
            // Places not read stay 0.
            xs.assign(static_cast<size_t>(n) + 2, 0.0);
            ys.assign(static_cast<size_t>(n) + 2, 0.0);
          }
        }
        break;
      }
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
          store(px, ReadEntityY(f));
          have_x = false;
        }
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
  if (stored < std::min(n, kMaxSplinePoints)) {
    MarkDxfDamaged("declared point count larger than what follows");
  }
  // The last point once more.
  const int32_t last = std::min(stored, n);
  xs[last + 1] = xs[last];
  ys[last + 1] = ys[last];
  return EvaluateBSpline(write, n + 2, xs.data(), ys.data());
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
