#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dxf/reader_entities.h"
#include "dxf/reader_test_support.h"

namespace dxf_test {
namespace {

std::string Spline(int control, int fit, const std::vector<std::pair<int, int>>& points,
                   const std::vector<Pair>& more = {}) {
  std::vector<Pair> p = {{0, "SPLINE"},
                         {8, "0"},
                         {70, "8"},
                         {71, "3"},
                         {72, std::to_string(control + 4)},
                         {73, std::to_string(control)},
                         {74, std::to_string(fit)}};
  p.insert(p.end(), more.begin(), more.end());
  const int x_code = control != 0 ? 10 : 11;
  for (const auto& [x, y] : points) {
    p.push_back({x_code, std::to_string(x)});
    p.push_back({x_code + 10, std::to_string(y)});
  }
  return Pairs(p);
}

// Splines follow their own degree, knots and weights, or pass through their fit points,
// in eight lines per knot span.
TEST_F(ReaderTest, SplinesFollowTheirCurveInEightStepsPerSpan) {
  struct Case {
    const char* name;
    std::string entity;
    size_t records;
    double last_x, last_y;
    // Points the chain must meet at every eighth line's end.
    std::vector<std::pair<double, double>> through;
    double radius = 0;  // every vertex this far from the origin, when not 0
  };
  const Case cases[] = {
      // Clamped (the stated knot count does not fit: spread evenly): one span, from the first
      // control point to the last.
      {"control points", Spline(4, 0, {{0, 0}, {10, 10}, {20, 0}, {30, 10}}), 8, 30, 10, {{30, 10}}},
      {"fit points", Spline(0, 5, {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}}), 32, 40, 0,
       {{10, 10}, {20, 0}, {30, 10}, {40, 0}}},
      // Degree 1: the control polygon itself.
      {"degree 1",
       Spline(3, 0, {{0, 0}, {10, 20}, {20, 0}},
              {{71, "1"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "2"}, {40, "2"}}),
       16, 20, 0, {{10, 20}, {20, 0}}},
      // A quarter circle of radius 50: degree 2, its knots and the weight of the middle point.
      {"rational",
       Spline(3, 0, {{50, 0}, {50, 50}, {0, 50}},
              {{71, "2"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"},
               {41, "1"}, {41, "0.70710678118654757"}, {41, "1"}}),
       8, 0, 50, {{0, 50}}, 50},
      {"one point", Spline(1, 0, {{5, 5}}), 1, 5, 5, {{5, 5}}},
      {"no counts", Spline(0, 0, {{5, 5}}), 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string block = Pairs({{0, "BLOCK"}, {8, "0"}, {2, "S"}, {10, "0"}, {20, "0"}}) +
                              c.entity + Pairs({{0, "ENDBLK"}});
    const Central d = ReadOk(
        Drawing(c.entity + Pairs({{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}}), "", block));
    ASSERT_EQ(d.entities.size(), c.records + 1);
    // Count mode (the pre-scan) and write mode agree.
    EXPECT_EQ(d.blocks[0].count, static_cast<int32_t>(c.records));
    EXPECT_EQ(QxDxfReader.block_count_mismatches, 0);
    if (c.records == 0) continue;
    const QxEntityRecord& first = d.entities[0];
    const QxEntityRecord& last = d.entities[c.records - 1];
    EXPECT_EQ(first.type, kEntLine);
    EXPECT_EQ(first.align_v, d.entities[c.records - 1].align_v);
    EXPECT_NEAR(last.x2, c.last_x, 1e-9);
    EXPECT_NEAR(last.y2, c.last_y, 1e-9);
    for (size_t i = 1; i < c.records; ++i) {
      EXPECT_EQ(d.entities[i].x1, d.entities[i - 1].x2);  // a chain
    }
    for (size_t k = 0; k < c.through.size(); ++k) {
      const QxEntityRecord& e = d.entities[std::min(8 * k + 7, c.records - 1)];
      EXPECT_NEAR(e.x2, c.through[k].first, 1e-9) << k;
      EXPECT_NEAR(e.y2, c.through[k].second, 1e-9) << k;
    }
    if (c.radius != 0) {
      for (size_t i = 0; i < c.records; ++i) {
        EXPECT_NEAR(std::hypot(d.entities[i].x2, d.entities[i].y2), c.radius, 1e-9) << i;
      }
    }
  }
}

std::string Leader(const std::vector<std::pair<int, int>>& vertices, int arrow, int creation,
                   const char* handle = "1F", const char* annotation = "20") {
  std::vector<Pair> p = {{0, "LEADER"},
                         {5, handle},
                         {8, "0"},
                         {71, std::to_string(arrow)},
                         {73, std::to_string(creation)},
                         {41, "10"}};
  for (const auto& [x, y] : vertices) {
    p.push_back({10, std::to_string(x)});
    p.push_back({20, std::to_string(y)});
  }
  p.push_back({340, annotation});
  return Pairs(p);
}

std::string MText() {
  return Pairs(
      {{0, "MTEXT"}, {8, "0"}, {10, "500"}, {20, "500"}, {40, "2"}, {71, "1"}, {1, "NOTE"}});
}

TEST_F(ReaderTest, LeadersAndTheTextThatFollowsThem) {
  struct Case {
    const char* name;
    std::string leader;
    std::vector<int32_t> types;
    double end_x;           // of the last segment, moved by the text width 10
    double text_x, text_y;  // the MTEXT's own place: top-left 2 high, less a tenth
  };
  const Case cases[] = {
      {"pointing right", Leader({{0, 0}, {10, 0}, {20, 0}}, 1, 0), {4, 1}, 30, 30, 0},
      {"pointing left", Leader({{40, 0}, {30, 0}, {20, 0}}, 1, 0), {4, 1}, 10, -1, 0},
      {"without arrowhead", Leader({{0, 0}, {10, 0}, {20, 0}}, 0, 0), {1, 1}, 30, 30, 0},
      {"without annotation", Leader({{0, 0}, {10, 0}, {20, 0}}, 1, 3), {4, 1}, 30, 500, 497.8},
      {"annotation written first",
       Leader({{0, 0}, {10, 0}, {20, 0}}, 1, 0, "2A", "1F"),
       {4, 1},
       30,
       500,
       497.8},
      {"one vertex", Leader({{0, 0}}, 1, 0), {}, 0, 500, 497.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Central d = ReadOk(Drawing(c.leader + MText()));
    ASSERT_EQ(d.entities.size(), c.types.size() + 1);
    for (size_t i = 0; i < c.types.size(); ++i) EXPECT_EQ(d.entities[i].type, c.types[i]);
    if (!c.types.empty()) {
      EXPECT_EQ(d.entities[c.types.size() - 1].x2, c.end_x);
    }
    const QxEntityRecord& text = d.entities.back();
    EXPECT_EQ(text.type, kEntText);
    EXPECT_NEAR(text.x1, c.text_x, 1e-9);
    EXPECT_NEAR(text.y1, c.text_y, 1e-9);
  }
}

}  // namespace
}  // namespace dxf_test
