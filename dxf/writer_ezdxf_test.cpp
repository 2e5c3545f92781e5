// The files of every dialect, judged by an independent reader: ezdxf's strict loader and
// its audit must accept them, and the entities it finds must be those of the central file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "dxf/writer_test_support.h"
#include "platform/sys/sys.h"

namespace dxf_writer_test {
namespace {

struct Report {
  std::string version;
  std::string load_error;
  std::vector<std::string> errors;
  std::vector<std::string> layers;
  std::vector<std::string> linetypes;
  struct Entity {
    std::string type, layer, linetype;
    int colour = 0;
    std::vector<double> n;
  };
  std::vector<Entity> entities;

  std::vector<Entity> OfType(const std::string& type) const {
    std::vector<Entity> out;
    for (const Entity& e : entities) {
      if (e.type == type) out.push_back(e);
    }
    return out;
  }
  bool HasLayer(const std::string& name) const {
    return std::find(layers.begin(), layers.end(), name) != layers.end();
  }
};

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream s(line);
  std::string field;
  while (std::getline(s, field, '\t')) fields.push_back(field);
  return fields;
}

// Runs the checker (Debian's python3 with python3-ezdxf) on a written file.
Report Check(const std::string& dxf, const std::string& report_path) {
  int exit_code = -1;
  const std::vector<std::string> argv = {
      "/usr/bin/python3", plat::testing::SourcePath("dxf/testdata/writer/check_dxf.py"), dxf,
      report_path};
  EXPECT_EQ(plat::sys::RunAndWait(argv, {}, &exit_code), 0);
  EXPECT_EQ(exit_code, 0);
  Report r;
  std::stringstream in(plat::testing::ReadFileOrEmpty(report_path));
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = SplitTabs(line);
    if (f.empty()) continue;
    const std::string rest = f.size() > 1 ? line.substr(f[0].size() + 1) : "";
    if (f[0] == "version") r.version = rest;
    if (f[0] == "load_error") r.load_error = rest;
    if (f[0] == "error") r.errors.push_back(rest);
    if (f[0] == "layer") r.layers.push_back(rest);
    if (f[0] == "linetype") r.linetypes.push_back(rest);
    if (f[0] == "entity" && f.size() >= 5) {
      Report::Entity e{f[1], f[2], f[3], std::atoi(f[4].c_str()), {}};
      for (size_t i = 5; i < f.size(); ++i) e.n.push_back(std::strtod(f[i].c_str(), nullptr));
      r.entities.push_back(e);
    }
  }
  return r;
}

void ExpectNumbers(const Report::Entity& e, const std::vector<double>& expected) {
  ASSERT_EQ(e.n.size(), expected.size()) << e.type;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(e.n[i], expected[i], 1e-9) << e.type << " number " << i;
  }
}

// A drawing with every kind of part one's emitters write, on three layers (one unused).
Drawing Sample() {
  Drawing d;
  d.layers = {Layer("WALL", 1, kLtContinuous), Layer("AXES", 3, kLtCenter),
              Layer("UNUSED", 2, kLtContinuous, 0)};
  QxEntityRecord dashed = Line(10, 20, 110, 20, 2, 3);
  dashed.linetype = kLtDashed;
  d.entities = {
      Line(1, 2, 3, 4), dashed,
      // A closed chain of four lines: one polyline of five vertices.
      Line(200, 10, 210, 10), Line(210, 10, 210, 20), Line(210, 20, 200, 20),
      Line(200, 20, 200, 10), Arc(50, 60, 10, 0, 360), Arc(70, 60, 5, 30, 120),
      Arc(100, 100, 20, 0, 360, 0.5, 30), Arc(100, 150, 20, 10, 200, 0.5, 0), Point(5, 6),
      Solid(0, 0, 10, 0, 10, 10, 0, 10),
      Solid(20, 0, 30, 0, 25, 8, 25, 8),  // a triangle: its fourth corner is its third
  };
  return d;
}

class EzdxfTest : public WriterTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EzdxfTest, SampleDrawingIsAcceptedAndHoldsTheCentralFilesEntities) {
  const int32_t dialect = GetParam();
  UseDialect(dialect);
  Template().lines_as_polylines = 1;
  const std::string text = WriteText(Sample());
  const Report r = Check(Output(), work_ / "report.txt");
  ASSERT_EQ(r.load_error, "");
  // ezdxf keeps R12 files as R12 and loads R13 files as 2000.
  EXPECT_EQ(r.version, dialect > 12 ? "AC1015" : "AC1009");
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();

  EXPECT_TRUE(r.HasLayer("WALL"));
  EXPECT_TRUE(r.HasLayer("AXES"));
  EXPECT_FALSE(r.HasLayer("UNUSED"));
  for (const char* lt : {"CONTINUOUS", "DOT", "DASHED", "DASHED2", "CENTER", "CENTER2", "PHANTOM",
                         "PHANTOM2", "HIDDEN"}) {
    EXPECT_NE(std::find(r.linetypes.begin(), r.linetypes.end(), lt), r.linetypes.end()) << lt;
  }

  // Solids first, then the records in file order.
  ASSERT_FALSE(r.entities.empty());
  EXPECT_EQ(r.entities[0].type, "SOLID");
  const auto solids = r.OfType("SOLID");
  ASSERT_EQ(solids.size(), 3u);
  ExpectNumbers(solids[0], {10, 0, 10, 10, 0, 0, 0, 0});    // p2, p3, p1, p1
  ExpectNumbers(solids[1], {0, 10, 0, 0, 10, 10, 10, 10});  // p4, p1, p3, p3
  ExpectNumbers(solids[2], {30, 0, 25, 8, 20, 0, 20, 0});
  EXPECT_EQ(solids[0].layer, "WALL");

  const auto lines = r.OfType("LINE");
  ASSERT_EQ(lines.size(), 2u);
  ExpectNumbers(lines[0], {1, 2, 3, 4});
  EXPECT_EQ(lines[0].layer, "WALL");
  EXPECT_EQ(lines[0].linetype, "CONTINUOUS");
  EXPECT_EQ(lines[0].colour, 7);
  ExpectNumbers(lines[1], {10, 20, 110, 20});
  EXPECT_EQ(lines[1].layer, "AXES");
  EXPECT_EQ(lines[1].linetype, "DASHED");
  EXPECT_EQ(lines[1].colour, 3);

  const auto circles = r.OfType("CIRCLE");
  ASSERT_EQ(circles.size(), 1u);
  ExpectNumbers(circles[0], {50, 60, 10});
  const auto arcs = r.OfType("ARC");
  ASSERT_EQ(arcs.size(), 1u);
  ExpectNumbers(arcs[0], {70, 60, 5, 30, 120});
  const auto points = r.OfType("POINT");
  ASSERT_EQ(points.size(), 1u);
  ExpectNumbers(points[0], {5, 6});

  const auto polylines = r.OfType("POLYLINE");
  ASSERT_FALSE(polylines.empty());
  ExpectNumbers(polylines[0],
                {0, 0, 0, 200, 10, 0, 210, 10, 0, 210, 20, 0, 200, 20, 0, 200, 10, 0});
  if (dialect > 12) {
    EXPECT_EQ(polylines.size(), 1u);
    const auto ellipses = r.OfType("ELLIPSE");
    ASSERT_EQ(ellipses.size(), 2u);
    const double c30 = 20 * std::cos(30 * kDegreesToRadians);
    const double s30 = 20 * std::sin(30 * kDegreesToRadians);
    ExpectNumbers(ellipses[0], {100, 100, c30, s30, 0.5, 0, 360 * kDegreesToRadians});
    ExpectNumbers(ellipses[1],
                  {100, 150, 20, 0, 0.5, 10 * kDegreesToRadians, 200 * kDegreesToRadians});
  } else {
    // R12 has no ELLIPSE: both ellipses are polylines whose vertices lie on them.
    EXPECT_TRUE(r.OfType("ELLIPSE").empty());
    ASSERT_EQ(polylines.size(), 3u);
    for (int k = 1; k <= 2; ++k) {
      const auto& p = polylines[k];
      const double cy = k == 1 ? 100 : 150;
      const double axis = k == 1 ? 30 * kDegreesToRadians : 0;
      ASSERT_GT(p.n.size(), 3u + 3 * 10);
      for (size_t v = 3; v + 2 < p.n.size(); v += 3) {
        const double dx = p.n[v] - 100, dy = p.n[v + 1] - cy;
        const double u = dx * std::cos(axis) + dy * std::sin(axis);
        const double w = -dx * std::sin(axis) + dy * std::cos(axis);
        EXPECT_NEAR(u * u / 400 + w * w / 100, 1.0, 1e-9) << "vertex " << v / 3;
      }
    }
    // The arc of the second ellipse ends at 200 degrees.
    const auto& arc = polylines[2].n;
    EXPECT_NEAR(arc[arc.size() - 3], 100 + 20 * std::cos(200 * kDegreesToRadians), 1e-9);
  }
}

// The formats the template options choose: filled-circle points, hatched solids, leaders,
// lineweights, layers hidden or locked in Jw_cad.
TEST_P(EzdxfTest, OptionFormatsAreAcceptedToo) {
  const int32_t dialect = GetParam();
  Drawing d;
  d.source_kind = kSourceJww;
  d.layers = {Layer("SHOWN", 1), Layer("HIDDEN", 2), Layer("LOCKED", 3)};
  d.layers[0].jw_slot = 2 * 16;
  d.layers[1].jw_slot = 0;
  d.layers[2].jw_slot = 1 * 16;
  d.layers[2].pen_width = 4;
  d.jw_group_state[1] = 1;
  d.jw_group_state[2] = 2;
  QxEntityRecord leader = Line(0, 0, 50, 20);
  leader.type = kEntLeader;
  QxEntityRecord weighted = Line(0, 0, 10, 10, 3);
  weighted.align_h = 35;
  d.entities = {Point(5, 5),
                Solid(0, 0, 10, 0, 10, 10, 0, 10),
                leader,
                weighted,
                Line(1, 1, 2, 2, 2),
                Arc(30, 30, 5, 0, 360)};
  UseDialect(dialect);
  DxfTemplateRecord& t = Template();
  t.point_mode = 1;
  t.fills_as_hatching = 1;
  t.lineweights_by_pen = 1;
  t.lineweights_by_layer = 1;
  t.show_lineweights = 1;
  ProgramSettings.sVDRM = 1;
  ProgramSettings.s6ALH = 3;
  WriteText(d);
  const Report r = Check(Output(), work_ / "report.txt");
  ASSERT_EQ(r.load_error, "");
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  EXPECT_TRUE(r.HasLayer("HIDDEN"));
  // The point is a closed polyline of width 0.4 in the AutoCAD dialects, four circles in
  // the generic one.
  if (dialect == kDxfGeneric) {
    EXPECT_EQ(r.OfType("CIRCLE").size(), 5u);
  } else {
    const auto polylines = r.OfType("POLYLINE");
    ASSERT_EQ(polylines.size(), 1u);
    ExpectNumbers(polylines[0], {1, 0.4, 0.4, 4.8, 5, 1, 5.2, 5, 1});
  }
  // Hatching draws the solid and the leader's filled arrow head with lines.
  EXPECT_TRUE(r.OfType("SOLID").empty());
  EXPECT_GT(r.OfType("LINE").size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, EzdxfTest,
                         ::testing::Values(kDxfGeneric, kDxfR12, kDxfR13, kDxf2000));

}  // namespace
}  // namespace dxf_writer_test
