#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "dxf/reader_entities.h"
#include "dxf/reader_test_support.h"

namespace dxf_test {
namespace {

struct V {
  double x, y;
  double bulge = 0;
  int flags = -1;  // VERTEX group 70
};

std::string Polyline(std::vector<Pair> head, const std::vector<V>& vertices) {
  std::vector<Pair> p = {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}};
  p.insert(p.end(), head.begin(), head.end());
  for (const V& v : vertices) {
    p.insert(
        p.end(),
        {{0, "VERTEX"}, {8, "0"}, {10, std::to_string(v.x)}, {20, std::to_string(v.y)}, {40, "3"}});
    if (v.bulge != 0) p.push_back({42, std::to_string(v.bulge)});
    if (v.flags >= 0) p.push_back({70, std::to_string(v.flags)});
  }
  p.insert(p.end(), {{0, "SEQEND"}, {8, "0"}});
  return Pairs(p);
}

std::string LwPolyline(std::vector<Pair> head, const std::vector<V>& vertices) {
  std::vector<Pair> p = {{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(vertices.size())}};
  p.insert(p.end(), head.begin(), head.end());
  for (const V& v : vertices) {
    p.insert(p.end(), {{10, std::to_string(v.x)}, {20, std::to_string(v.y)}});
    if (v.bulge != 0) p.push_back({42, std::to_string(v.bulge)});
  }
  return Pairs(p);
}

// Reads an entity in ENTITIES and, once more, as the only content of a block: the block's
// count from the pre-scan (count mode) must be the records the content pass wrote.
class PolylineTest : public ReaderTest {
 protected:
  Central ReadBoth(const std::string& entity, const std::string& header = "") {
    const std::string block = Pairs({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"}}) +
                              entity + Pairs({{0, "ENDBLK"}});
    const std::string h = header.empty() ? FixedHeader() : header;
    const Central d = ReadOk(h + Section("BLOCKS", block) + EntitiesFile(entity));
    EXPECT_EQ(QxDxfReader.block_count_mismatches, 0);
    EXPECT_EQ(d.blocks.size(), 1u);
    if (!d.blocks.empty()) {
      EXPECT_EQ(d.blocks[0].count, static_cast<int32_t>(d.entities.size()));
      EXPECT_EQ(d.blocks[0].count, static_cast<int32_t>(d.contents.size()));
      EXPECT_EQ(d.blocks[0].last, d.blocks[0].count - 1);
    }
    EXPECT_EQ(d.header.entity_count, static_cast<int32_t>(d.entities.size()));
    return d;
  }
};

TEST_F(PolylineTest, SegmentsOfPlainPolylines) {
  const std::vector<V> tri = {{0, 0}, {10, 0}, {10, 10}};
  struct Case {
    const char* name;
    std::string entity;
    size_t records;
  };
  const Case cases[] = {
      {"open LWPOLYLINE", LwPolyline({{70, "0"}}, tri), 2},
      {"closed LWPOLYLINE", LwPolyline({{70, "1"}}, tri), 3},
      {"open POLYLINE", Polyline({{70, "0"}}, tri), 2},
      {"closed POLYLINE", Polyline({{70, "1"}}, tri), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Central d = ReadBoth(c.entity);
    ASSERT_EQ(d.entities.size(), c.records);
    const QxEntityRecord& last = d.entities.back();
    EXPECT_EQ(last.type, kEntLine);
    if (c.records == 3) {
      EXPECT_EQ(last.x1, 10);
      EXPECT_EQ(last.y1, 10);
      EXPECT_EQ(last.x2, 0);
      EXPECT_EQ(last.y2, 0);
    }
    // One polyline number for all its records, the next one for the next polyline.
    EXPECT_EQ(d.entities[0].align_v, d.entities[1].align_v);
    EXPECT_GT(d.entities[0].align_v, 100);
  }
}

TEST_F(PolylineTest, WidePolylinesBecomeSolidsUnless6RplIsOn) {
  const std::string entity = Polyline({{40, "0.5"}, {41, "0.5"}}, {{0, 0}, {10, 0}, {10, 10}});
  for (int32_t rpl : {0, 1}) {
    SCOPED_TRACE(rpl);
    ProgramSettings.s6RPL = rpl;
    const Central d = ReadBoth(entity);
    ASSERT_EQ(d.entities.size(), 2u);
    const QxEntityRecord& e = d.entities[0];
    if (rpl == 1) {
      EXPECT_EQ(e.type, kEntLine);
      EXPECT_EQ(d.header.solid_count, 0);
      continue;
    }
    EXPECT_EQ(e.type, kEntSolid);
    // Half width 0.25 on both sides of (0, 0)-(10, 0).
    EXPECT_NEAR(e.x1, 0, 1e-12);
    EXPECT_NEAR(e.y1, 0.25, 1e-12);
    EXPECT_NEAR(e.y2, -0.25, 1e-12);
    EXPECT_NEAR(e.x3, 10, 1e-12);
    EXPECT_NEAR(e.y3, -0.25, 1e-12);
    EXPECT_NEAR(e.y4, 0.25, 1e-12);
    EXPECT_EQ(d.header.solid_count, 4);  // two in the block, two in the drawing
  }
  // Widths of the vertices alone (each vertex: start width 3).
  ProgramSettings.s6RPL = 0;
  const Central d = ReadBoth(Polyline({}, {{0, 0}, {10, 0}, {10, 10}}));
  ASSERT_EQ(d.entities.size(), 2u);
  EXPECT_EQ(d.entities[0].type, kEntSolid);
  EXPECT_NEAR(d.entities[0].y1, 1.5, 1e-12);
  EXPECT_EQ(d.entities[1].type, kEntSolid);
  EXPECT_NEAR(std::fabs(d.entities[1].x1 - 10), 1.5, 1e-12);
}

TEST_F(PolylineTest, BulgesBecomeArcs) {
  struct Case {
    const char* name;
    double bulge;
    double cx, cy, radius, start, end;
  };
  const double a = std::atan2(0.75, 1) * 180 / M_PI;  // 36.87 degrees
  const Case cases[] = {
      {"counter-clockwise", 0.5, 1, 0.75, 1.25, -180 + a, -a},
      {"clockwise", -0.5, 1, -0.75, 1.25, a, 180 - a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Central d = ReadBoth(LwPolyline({{70, "0"}}, {{0, 0, c.bulge}, {2, 0}}));
    ASSERT_EQ(d.entities.size(), 1u);
    const QxEntityRecord& e = d.entities[0];
    EXPECT_EQ(e.type, kEntCircle);
    // The ends are 0.001 apart in y (a segment parallel to an axis is nudged).
    EXPECT_NEAR(e.x1, c.cx, 1e-3);
    EXPECT_NEAR(e.y1, c.cy, 1e-3);
    EXPECT_NEAR(e.radius, c.radius, 1e-3);
    EXPECT_NEAR(e.start_angle, c.start, 0.1);
    EXPECT_NEAR(e.end_angle, c.end, 0.1);
    EXPECT_EQ(e.x2, 1.0);
  }
}

TEST_F(PolylineTest, Donuts) {
  // A donut of outer diameter 11 and width 1; the step unit is a thousandth of the
  // drawing's width.
  const std::vector<V> halves = {{-5, 0, 1}, {5, 0, 1}};
  const std::string polyline = Polyline({{70, "1"}, {40, "1"}, {41, "1"}}, halves);
  const std::string lw = LwPolyline({{70, "1"}, {43, "1"}}, halves);
  const std::string wide_drawing = Section("HEADER", Pairs({{9, "$EXTMIN"},
                                                            {10, "-10000"},
                                                            {20, "0"},
                                                            {9, "$EXTMAX"},
                                                            {10, "10000"},
                                                            {20, "1000"}}));
  struct Case {
    const char* name;
    std::string entity, header;
    std::vector<int32_t> types;
  };
  const Case cases[] = {
      // Full rings k/3 for k = 14..16 (radii above 5.5 - 2 x 0.5) from the first half; the
      // bulge of 1 opens the polyline, so no closing segment.
      {"POLYLINE", polyline, "", {2, 2, 2}},
      {"POLYLINE smaller than the unit", polyline, wide_drawing, {3}},
      {"LWPOLYLINE", lw, "", {2, 2}},
      {"LWPOLYLINE smaller than the unit", lw, wide_drawing, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Central d = ReadBoth(c.entity, c.header);
    ASSERT_EQ(d.entities.size(), c.types.size());
    for (size_t i = 0; i < c.types.size(); ++i) EXPECT_EQ(d.entities[i].type, c.types[i]);
    if (c.types.size() == 3) {
      EXPECT_NEAR(d.entities[0].radius, 14.0 / 3, 1e-9);
      EXPECT_NEAR(d.entities[2].radius, 16.0 / 3, 1e-9);
      EXPECT_EQ(d.entities[0].x1, 0);
    }
  }
}

TEST_F(PolylineTest, DonutInADrawingWithoutExtentsEnds) {
  // Regression: equal $EXTMIN and $EXTMAX gave a step of 0 and the rings never ended.
  const std::string header =
      Section("HEADER",
              Pairs({{9, "$EXTMIN"}, {10, "0"}, {20, "0"}, {9, "$EXTMAX"}, {10, "0"}, {20, "0"}}));
  const std::string polyline = Polyline({{70, "1"}, {40, "1"}, {41, "1"}}, {{-5, 0, 1}, {5, 0, 1}});
  const std::string block = Pairs({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "0"}}) +
                            polyline + Pairs({{0, "ENDBLK"}});
  const Central d = ReadOk(header + Section("BLOCKS", block) +
                           EntitiesFile(Pairs({{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}})));
  ASSERT_EQ(d.contents.size(), 1u);  // the outline
  EXPECT_EQ(d.contents[0].radius, 5.5);
  EXPECT_EQ(d.blocks[0].count, 1);
  EXPECT_EQ(QxDxfReader.block_count_mismatches, 0);
}

TEST_F(PolylineTest, SplineFitPolylinesCloseInPlaceOfTheirLastSegment) {
  // 70 = 16 marks a frame point: the segment that starts there is skipped.
  const std::string entity =
      Polyline({{70, "5"}}, {{0, 0, 0, 16}, {10, 0, 0, 8}, {10, 10, 0, 8}, {0, 10, 0, 8}});
  const Central d = ReadBoth(entity);
  ASSERT_EQ(d.entities.size(), 2u);
  EXPECT_EQ(d.entities[0].x1, 10);
  EXPECT_EQ(d.entities[0].y2, 10);
  // The closing segment runs from the last segment's start to the first written vertex.
  EXPECT_EQ(d.entities[1].x1, 10);
  EXPECT_EQ(d.entities[1].y1, 10);
  EXPECT_EQ(d.entities[1].x2, 10);
  EXPECT_EQ(d.entities[1].y2, 0);
}

TEST_F(PolylineTest, VerticesSeenFromBelowAreMirrored) {
  const Central d = ReadBoth(LwPolyline({{70, "0"}, {230, "-1"}}, {{1, 2}, {3, 4}}));
  EXPECT_EQ(d.entities[0].x1, -1);
  EXPECT_EQ(d.entities[0].x2, -3);
  const Central p = ReadBoth(Polyline({{70, "0"}, {230, "-1"}}, {{1, 2}, {3, 4}}));
  EXPECT_EQ(p.entities[0].x1, -1);
}

// Seen from below, a bulge from (0, 0) to (-50, 0) is the arc above the mirrored chord from
// (0, 0) to (50, 0); the arcs were drawn below it, the bulge kept as it was.
TEST_F(PolylineTest, BulgesSeenFromBelowBulgeToTheMirroredSide) {
  const std::vector<V> vertices = {{0, 0, 0.5}, {-50, 0}};
  const struct {
    const char* name;
    std::string entity;
  } cases[] = {
      {"LWPOLYLINE", LwPolyline({{70, "0"}, {230, "-1"}}, vertices)},
      {"POLYLINE", Polyline({{70, "0"}, {230, "-1"}}, vertices)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Central d = ReadBoth(c.entity);
    ASSERT_EQ(d.entities.size(), 1u);
    const QxEntityRecord& arc = d.entities[0];
    EXPECT_EQ(arc.type, kEntCircle);
    // The arc's points are found to the reader's decimals.
    EXPECT_NEAR(arc.x1, 25, 0.01);
    EXPECT_NEAR(arc.y1, -18.75, 0.01);
    EXPECT_NEAR(arc.radius, 31.25, 0.01);
    EXPECT_NEAR(arc.start_angle, 36.87, 0.01);
    EXPECT_NEAR(arc.end_angle, 143.13, 0.01);
  }
}

// Meshes used to be read as 2D polylines: their vertices an open zig-zag, their face
// records a line to the origin. They give the edges of their faces.
TEST_F(PolylineTest, MeshesGiveTheEdgesOfTheirFaces) {
  auto vertex = [](double x, double y, int flags, std::vector<Pair> more = {}) {
    std::vector<Pair> v = {{0, "VERTEX"},           {8, "0"},  {10, std::to_string(x)},
                           {20, std::to_string(y)}, {30, "0"}, {70, std::to_string(flags)}};
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  auto mesh = [](std::vector<Pair> head, const std::vector<std::vector<Pair>>& vertices) {
    std::vector<Pair> p = {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}};
    p.insert(p.end(), head.begin(), head.end());
    for (const auto& v : vertices) p.insert(p.end(), v.begin(), v.end());
    p.insert(p.end(), {{0, "SEQEND"}, {8, "0"}});
    return Pairs(p);
  };
  // A square and a triangle that share the edge 2-3; the triangle's edge from corner 5
  // is hidden (a negative number).
  const std::string polyface =
      mesh({{70, "64"}, {71, "5"}, {72, "2"}},
           {vertex(0, 0, 192), vertex(10, 0, 192), vertex(10, 10, 192), vertex(0, 10, 192),
            vertex(20, 0, 192), vertex(0, 0, 128, {{71, "1"}, {72, "2"}, {73, "3"}, {74, "4"}}),
            vertex(0, 0, 128, {{71, "2"}, {72, "-5"}, {73, "3"}})});
  // A 2 x 3 polygon mesh closed in its N direction: 2 x 3 edges along N, 3 along M.
  std::vector<std::vector<Pair>> grid;
  for (int m = 0; m < 2; ++m) {
    for (int n = 0; n < 3; ++n) grid.push_back(vertex(100 + 10 * m, 10 * n, 64));
  }
  const std::string polygon = mesh({{70, "48"}, {71, "2"}, {72, "3"}}, grid);
  struct Case {
    const char* name;
    std::string entity;
    std::vector<std::array<double, 4>> lines;
  };
  const Case cases[] = {
      {"polyface mesh",
       polyface,
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {10, 0, 20, 0}}},
      {"polygon mesh",
       polygon,
       {{100, 0, 100, 10},
        {100, 10, 100, 20},
        {100, 20, 100, 0},
        {110, 0, 110, 10},
        {110, 10, 110, 20},
        {110, 20, 110, 0},
        {100, 0, 110, 0},
        {100, 10, 110, 10},
        {100, 20, 110, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Central d = ReadBoth(c.entity);
    ASSERT_EQ(d.entities.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const QxEntityRecord& e = d.entities[i];
      EXPECT_EQ(e.type, kEntLine);
      EXPECT_EQ((std::array<double, 4>{e.x1, e.y1, e.x2, e.y2}), c.lines[i]) << i;
    }
  }
}

}  // namespace
}  // namespace dxf_test
