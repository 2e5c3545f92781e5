// POLYLINE (with its VERTEX entities and SEQEND) and LWPOLYLINE: one record per segment.
// Count mode (write 0) runs the same segment logic without writing, so that both modes
// give the same number.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "core/geometry.h"
#include "core/settings.h"
#include "dxf/reader_entities.h"
#include "dxf/reader_entities_common.h"
#include "dxf/reader_entities_polyline.h"
#include "dxf/reader_frame.h"
#include "dxf/reader_records.h"
#include "dxf/reader_tables.h"

namespace {

// Bulges this small are straight segments.
constexpr double kStraightBulge = 0.0001;
// Half widths below this are not wide.
constexpr double kThinHalfWidth = 0.001;
// The donut step unit is this part of the drawing's width.
constexpr double kDonutUnitDivisor = 1000;

struct Point {
  double x = 0, y = 0;
};

// What one polyline's segments share.
struct Polyline {
  bool write = false;
  QxEntityRecord base = {};  // layer, colour, linetype, paper space, pen, polyline number
  bool wide = false;
  double h = 0;  // half width of wide straight segments
  double d = 0;  // half start width used by donuts
  int32_t count = 0;
  bool donut = false;  // a donut half was met
  // The last segment written as a single record, for the closing segment of spline-fit
  // polylines that replaces it.
  bool have_last = false;
  Point last_start;
  int32_t last_index = 0;
  bool last_was_solid = false;
  // The polyline's frame, whose tilted plane its records are mapped from; 3D polylines and
  // meshes lie in world coordinates.
  EntityFrame frame;
  bool in_plane = false;
};

// A record of the polyline built in the entity buffer, mapped from a tilted plane.
void MapFromPlane(const Polyline& p) {
  if (p.in_plane) ProjectTiltedEntity(p.frame);
}

// Outer radius of a donut half from its segment (the two ends of a diameter).
double DonutRadius(const Point& a, const Point& b, double d) {
  const double hx = std::fabs(b.x - a.x) / 2;
  const double hy = std::fabs(b.y - a.y) / 2;
  double r = hx;
  if (d > 0 && d < hx) r += d;
  if (hy > r) r = hy;
  return r;
}

double DonutUnit() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  return std::fabs(h.ext_max_x - h.ext_min_x) / kDonutUnitDivisor;
}

// A record of the polyline; colour and linetype by layer are the layer's from the start,
// so that a solid's fill colour is the one it is drawn in.
void StartRecord(const Polyline& p) {
  QxEntityRecord& e = Ent();
  e = p.base;
  if (e.colour == 0) e.colour = QxRecordBuffers.layer.colour;
  if (e.linetype == 0) e.linetype = QxRecordBuffers.layer.linetype;
}

// A point record at (x, y).
int WritePoint(const Polyline& p, double x, double y) {
  if (!p.write) return 1;
  StartRecord(p);
  QxEntityRecord& e = Ent();
  e.type = kEntPoint;
  e.x1 = x;
  e.y1 = y;
  MapFromPlane(p);
  WriteEntityRecord();
  return 1;
}

int WriteCircle(const Polyline& p, double x, double y, double radius) {
  if (!p.write) return 1;
  StartRecord(p);
  QxEntityRecord& e = Ent();
  e.type = kEntCircle;
  e.x1 = x;
  e.y1 = y;
  e.x2 = e.y2 = 1.0;
  e.radius = radius;
  MapFromPlane(p);
  WriteEntityRecord();
  return 1;
}

// A POLYLINE donut half: concentric circles filling the ring of width 2d, or one point
// when it is smaller than the step unit. Returns the records it gives.
int WriteDonutHalf(const Polyline& p, const Point& a, const Point& b) {
  const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
  const double r = DonutRadius(a, b, p.d);
  const double u = DonutUnit();
  if (r < u) return WritePoint(p, cx, cy);
  const double step = u / 3;
  if (!(step > 0) || !std::isfinite(r / step)) {
    // No usable step (degenerate drawing extents): the outline alone.
    return r > 0 ? WriteCircle(p, cx, cy, r) : WritePoint(p, cx, cy);
  }
  // Rings k x step for k = 1 .. R / step, those above R - 2d; the outermost
  // kMaxDonutRings of them.
  const double k_max = std::floor(r / step);
  const double k_low = std::fmax(1, k_max - (kMaxDonutRings - 1));
  int written = 0;
  for (int32_t i = 0; k_low + i <= k_max; ++i) {
    const double radius = (k_low + i) * step;
    if (radius > r - 2 * p.d) written += WriteCircle(p, cx, cy, radius);
  }
  return written;
}

// Builds the record of one segment that is not a donut half into the entity buffer:
// an arc for a bulge, else a line or (wide) a solid.
void BuildSegment(const Polyline& p, const Point& a, const Point& b, double bulge, bool arc) {
  StartRecord(p);
  QxEntityRecord& e = Ent();
  if (arc) {
    BuildBulgeArc(a.x, a.y, b.x, b.y, bulge);
    return;
  }
  e.type = kEntLine;
  e.x1 = a.x;
  e.y1 = a.y;
  e.x2 = b.x;
  e.y2 = b.y;
  if (p.wide) WideSegmentToSolid(p.h);
}

// Writes a single-record segment and remembers it.
int WriteSingle(Polyline* p, const Point& a, const Point& b, double bulge, bool arc) {
  if (!p->write) return 1;
  BuildSegment(*p, a, b, bulge, arc);
  MapFromPlane(*p);
  FinishEntityRecord();
  p->have_last = true;
  p->last_start = a;
  p->last_index = CurrentEntityRecords();
  p->last_was_solid = Ent().type == kEntSolid;
  AppendEntityBuffer();
  WidenExtents(0, a.x, a.y, b.x, b.y);
  return 1;
}

// A POLYLINE segment with the bulge of its start vertex.
int PolylineSegment(Polyline* p, const Point& a, const Point& b, double bulge) {
  if (bulge == 1.0) {
    p->donut = true;
    if (p->write) WidenExtents(0, a.x, a.y, b.x, b.y);
    return WriteDonutHalf(*p, a, b);
  }
  return WriteSingle(p, a, b, bulge, bulge != 0);
}

// An LWPOLYLINE segment: a donut half too small for the step unit is a point; any other
// segment an arc when its start vertex has a bulge, else straight. `bulge` is the file's;
// seen from below (x mirrored) the arc bulges to the other side.
int LwPolylineSegment(Polyline* p, const Point& a, const Point& b, double bulge, bool has_bulge,
                      bool from_below) {
  if (bulge == 1.0 && DonutRadius(a, b, p->d) < DonutUnit()) {
    return WritePoint(*p, (a.x + b.x) / 2, (a.y + b.y) / 2);
  }
  return WriteSingle(p, a, b, from_below ? -bulge : bulge, has_bulge);
}

// Groups 10 and 20 of a vertex (x mirrored by the extrusion); true at the y value, which
// completes the vertex.
bool TakeVertex(const EntityFrame& f, int32_t code, Point* v) {
  if (code == 10) {
    v->x = ReadEntityX(f);
    if (f.z != 0) v->x = MirrorByExtrusion(f, v->x);
  } else if (code == 20) {
    v->y = ReadEntityY(f);
    return true;
  }
  return false;
}

// Takes a width group: the first non-zero one makes the polyline wide (unless 6RPL).
void TakeWidth(Polyline* p, double value) {
  if (ProgramSettings.s6RPL != 0 || p->wide) return;
  const double h = std::fabs(value) / 2;
  if (h == 0) return;
  p->h = h;
  p->wide = true;
}

// Reads the pairs of a POLYLINE's VERTEX entities and its SEQEND up to the code line of the
// group 0 after SEQEND, calling take() on each value line (group 0 with the VERTEX and
// SEQEND names too).
template <typename Take>
void ForEachVertexValue(Take take) {
  const DxfReaderState& s = QxDxfReader;
  bool seqend = false;
  while (NextDxfLine()) {
    if (s.at_code) {
      if (s.group_code == 0 && seqend) return;
      continue;
    }
    if (s.group_code == 0 && DxfValueIs("SEQEND")) seqend = true;
    take(s.group_code);
  }
}

// POLYLINE flags of the meshes, and the vertex flags of a polyface mesh.
constexpr int32_t k3dPolylineFlag = 8;
constexpr int32_t kPolygonMeshFlag = 16;
constexpr int32_t kPolyfaceMeshFlag = 64;
constexpr int32_t kFaceRecordFlag = 128;    // a polyface's face record (with 71-74)...
constexpr int32_t kMeshVertexFlag = 64;     // ...unless it also has this: a vertex
constexpr int32_t kMeshClosedInMFlag = 1;   // polygon mesh closed in its M direction
constexpr int32_t kMeshClosedInNFlag = 32;  // ... and in its N direction

// One VERTEX of a mesh: its point, flags and (face records) its vertex indices.
struct MeshVertex {
  Point p;
  int32_t flags = 0;
  int32_t index[4] = {0, 0, 0, 0};
};

// The edges of a mesh as pairs of vertex numbers (0-based): the visible edges of every
// face of a polyface mesh (an edge that two faces share once), the grid lines of an M x N
// polygon mesh.
std::vector<std::pair<int32_t, int32_t>> MeshEdges(const std::vector<MeshVertex>& records,
                                                   std::vector<Point>* points, int32_t flags,
                                                   int32_t m, int32_t n) {
  std::vector<std::pair<int32_t, int32_t>> edges;
  if ((flags & kPolyfaceMeshFlag) != 0) {
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const MeshVertex& v : records) {
      if ((v.flags & kFaceRecordFlag) != 0 && (v.flags & kMeshVertexFlag) != 0) {
        points->push_back(v.p);
      }
    }
    const auto count = static_cast<int32_t>(points->size());
    for (const MeshVertex& v : records) {
      if ((v.flags & kFaceRecordFlag) == 0 || (v.flags & kMeshVertexFlag) != 0) continue;
      int32_t corners[4];
      int k = 0;
      for (const int32_t i : v.index) {
        if (i != 0) corners[k++] = i;
      }
      for (int c = 0; c < k && k >= 2; ++c) {
        // A negative number hides the edge that starts at that corner.
        if (corners[c] < 0) continue;
        const int32_t a = std::abs(corners[c]) - 1;
        const int32_t b = std::abs(corners[(c + 1) % k]) - 1;
        if (a == b || a >= count || b >= count) continue;
        if (k == 2 && c == 1) break;  // a two-corner face is one edge
        if (seen.insert({std::min(a, b), std::max(a, b)}).second) edges.push_back({a, b});
      }
    }
    return edges;
  }
  for (const MeshVertex& v : records) points->push_back(v.p);
  if (m < 1 || n < 1 || int64_t{m} * n > static_cast<int64_t>(points->size())) return edges;
  const auto at = [n](int32_t i, int32_t j) { return i * n + j; };
  for (int32_t i = 0; i < m; ++i) {
    for (int32_t j = 0; j + 1 < n; ++j) edges.push_back({at(i, j), at(i, j + 1)});
    if ((flags & kMeshClosedInNFlag) != 0 && n > 2) edges.push_back({at(i, n - 1), at(i, 0)});
  }
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i + 1 < m; ++i) edges.push_back({at(i, j), at(i + 1, j)});
    if ((flags & kMeshClosedInMFlag) != 0 && m > 2) edges.push_back({at(m - 1, j), at(0, j)});
  }
  return edges;
}

// The VERTEX entities of a mesh up to the group-0 code line after SEQEND, then a line
// record for each edge of its faces (a mesh is no chain of segments). Returns the count.
int ReadMeshPolyline(const EntityFrame& f, Polyline* p, int32_t flags, int32_t m, int32_t n) {
  std::vector<MeshVertex> records;
  ForEachVertexValue([&](int32_t code) {
    if (code == 0) {
      if (DxfValueIs("VERTEX") && records.size() < kMaxMeshVertices) records.emplace_back();
      return;
    }
    if (records.empty()) return;
    MeshVertex& v = records.back();
    if (code == 10 || code == 20) TakeVertex(f, code, &v.p);
    if (code == 70) v.flags = DxfInt();
    if (code >= 71 && code <= 74) v.index[code - 71] = DxfInt();
  });
  std::vector<Point> points;
  for (const auto& [a, b] : MeshEdges(records, &points, flags, m, n)) {
    const Point& u = points[static_cast<size_t>(a)];
    const Point& v = points[static_cast<size_t>(b)];
    if (u.x == v.x && u.y == v.y) continue;  // seen end-on: nothing to draw
    p->count += WriteSingle(p, u, v, 0, false);
  }
  return p->count;
}

}  // namespace

void WideSegmentToSolid(double h) {
  if (h < kThinHalfWidth) return;
  QxEntityRecord& e = Ent();
  // atan2 gives the direction of the segment; for a zero-length one it gives 0.
  const double a = std::atan2(e.y2 - e.y1, e.x2 - e.x1);
  const double s = std::sin(a), c = std::cos(a);
  const double x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
  e.x1 = x1 - h * s;
  e.y1 = y1 + h * c;
  e.x2 = x1 + h * s;
  e.y2 = y1 - h * c;
  e.x3 = x2 + h * s;
  e.y3 = y2 - h * c;
  e.x4 = x2 - h * s;
  e.y4 = y2 + h * c;
  e.type = kEntSolid;
  ++QxRecordBuffers.header.solid_count;
  e.align_v = ScreenColour(e.colour);
}

void BuildBulgeArc(double x1, double y1, double x2, double y2, double bulge) {
  if (x1 == x2) x1 += 0.001;
  if (y1 == y2) y1 += 0.001;
  QxEntityRecord& e = Ent();
  const double dx = x2 - x1, dy = y2 - y1;
  const double chord = std::sqrt(dx * dx + dy * dy);
  // Centre on the perpendicular bisector; the arc runs counter-clockwise from the first
  // point to the second for a positive bulge.
  const double toward = (1 - bulge * bulge) / (4 * bulge);
  const double cx = (x1 + x2) / 2 - dy * toward;
  const double cy = (y1 + y2) / 2 + dx * toward;
  const double radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  const double included = 4 * std::atan(std::fabs(bulge)) / kDegreesToRadians;
  // Counter-clockwise from start to end: from the first point for a positive bulge,
  // from the second for a negative one.
  const double sx = bulge > 0 ? x1 : x2, sy = bulge > 0 ? y1 : y2;
  const double start = std::atan2(sy - cy, sx - cx) / kDegreesToRadians;
  e.type = kEntCircle;
  e.x1 = Decimals(cx);
  e.y1 = Decimals(cy);
  e.radius = Decimals(radius);
  e.x2 = e.y2 = 1.0;
  e.start_angle = start;
  e.end_angle = start + included;
}

int BulgeSegmentToArc(double x1, double y1, double x2, double y2, double bulge) {
  BuildBulgeArc(x1, y1, x2, y2, bulge);
  WriteEntityRecord();
  return 1;
}

int ReadPolyline(int write) {
  DxfReaderState& s = QxDxfReader;
  EntityFrame f = BeginEntity(0);
  Polyline p;
  p.write = write == 1;
  QxEntityRecord& e = Ent();
  e.align_v = ++s.polyline_number;
  bool closed = false, spline_fit = false;
  int32_t flags = 0, mesh_m = 0, mesh_n = 0;
  // The POLYLINE's own pairs, up to the first VERTEX.
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 40:
        p.d = std::fabs(DxfReal()) / 2;
        TakeWidth(&p, p.d * 2);
        break;
      case 41:
        TakeWidth(&p, DxfReal());
        break;
      case 70:
        flags = DxfInt();
        closed = (flags & 1) != 0;
        spline_fit = (flags & 4) != 0;
        break;
      case 71:
        mesh_m = DxfInt();
        break;
      case 72:
        mesh_n = DxfInt();
        break;
      default:
        TakeCommonGroup(&f, kGroup67 | kGroup230 | kGroup6 | kGroup8 | kGroup62 | kGroup370);
        break;
    }
  });
  p.base = e;
  p.base.type = 0;
  p.frame = f;
  p.in_plane = (flags & (k3dPolylineFlag | kPolygonMeshFlag | kPolyfaceMeshFlag)) == 0;
  if ((flags & (kPolygonMeshFlag | kPolyfaceMeshFlag)) != 0) {
    // Meshes have no widths: their faces' edges are lines.
    p.wide = false;
    ReadMeshPolyline(f, &p, flags, mesh_m, mesh_n);
    Ent().align_v = 0;
    return p.count;
  }

  // The vertices, up to the group-0 code line after SEQEND.
  bool have_first = false, skip_next = false, written_any = false;
  Point previous, first, vertex;
  double bulge = 0;
  ForEachVertexValue([&](int32_t code) {
    switch (code) {
      case 42: {
        double b = DxfReal();
        // Seen from below, x is mirrored, and with it the side each arc bulges to.
        if (f.z < 0) b = -b;
        if (std::fabs(b) < kStraightBulge) b = 0;
        if (std::fabs(b) > 0.99999 && std::fabs(b) < 1.0001) b = 1.0;
        if (b == 1.0) closed = false;
        bulge = b;
        break;
      }
      case 10:
      case 20:
        if (!TakeVertex(f, code, &vertex)) break;
        if (!have_first) {
          have_first = true;
          first = vertex;
        } else if (skip_next) {
          skip_next = false;
        } else {
          if (spline_fit && !written_any) first = previous;
          written_any = true;
          p.count += PolylineSegment(&p, previous, vertex, bulge);
        }
        bulge = 0;
        previous = vertex;
        break;
      // A vertex's own start and end widths, which current CAD releases write when the
      // POLYLINE states none: the first non-zero one serves, as for LWPOLYLINE.
      case 40:
      case 41:
        TakeWidth(&p, DxfReal());
        break;
      case 70:
        if (spline_fit && DxfInt() == 16) skip_next = true;
        break;
      case 370:
        p.base.pen_width = LineweightToPenClass(DxfInt());
        break;
      default:
        break;
    }
  });

  if (closed && !p.donut && have_first) {
    if (spline_fit && written_any) {
      // The closing segment takes the place of the last one.
      if (p.write && p.have_last) {
        if (p.last_was_solid) --QxRecordBuffers.header.solid_count;
        BuildSegment(p, p.last_start, first, bulge, bulge != 0);
        MapFromPlane(p);
        FinishEntityRecord();
        RewriteEntityBuffer(p.last_index);
      }
    } else {
      p.count += PolylineSegment(&p, previous, first, bulge);
    }
  }
  Ent().align_v = 0;
  return p.count;
}

int ReadLwPolyline(int write) {
  DxfReaderState& s = QxDxfReader;
  EntityFrame f = BeginEntity(0);
  Polyline p;
  p.write = write == 1;
  QxEntityRecord& e = Ent();
  e.align_v = ++s.polyline_number;

  // The extrusion comes after the vertices in the file; look ahead for it, unless the
  // lines already read show that it is not there (as in nearly every drawing).
  static constexpr int32_t kExtrusionGroups[] = {210, 220, 230};
  if (ScanBufferedGroups(kExtrusionGroups, kEmbeddedObjectGroup) != 0) {
    const DxfInputMark mark = MarkDxfInput();
    ForEachEntityValue([&](int32_t code) {
      if (code == 210 || code == 220 || code == 230) TakeExtrusion(&f);
    });
    RewindDxfInput(mark);
  }

  bool closed = false, have_first = false, has_bulge = false;
  Point previous, first, vertex;
  double bulge = 0;
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 43: {
        const double w = DxfReal();
        p.d = std::fabs(w) / 2;
        TakeWidth(&p, w);
        break;
      }
      case 40:
      case 41:
        TakeWidth(&p, DxfReal());
        break;
      case 70:
        if ((DxfInt() & 1) != 0) closed = true;
        break;
      case 42:
        bulge = DxfReal();
        has_bulge = std::fabs(bulge) >= kStraightBulge;
        if (bulge == 0.999) closed = false;
        break;
      case 10:
      case 20:
        if (!TakeVertex(f, code, &vertex)) break;
        if (!have_first) {
          have_first = true;
          first = vertex;
          p.base = Ent();
          p.frame = f;
          p.in_plane = true;
        } else {
          p.count += LwPolylineSegment(&p, previous, vertex, bulge, has_bulge, f.z < 0);
        }
        bulge = 0;
        has_bulge = false;
        previous = vertex;
        break;
      default:
        TakeCommonGroup(&f, kGroup67 | kGroup6 | kGroup8 | kGroup62 | kGroup370);
        break;
    }
  });
  if (closed && have_first) {
    p.count += LwPolylineSegment(&p, previous, first, bulge, has_bulge, f.z < 0);
  }
  Ent().align_v = 0;
  return p.count;
}
