// The files of every dialect, judged by an independent reader: ezdxf's strict loader and
// its audit must accept them, and the entities it finds must be those of the central file.
#include <gtest/gtest.h>

#include <cmath>

#include "dxf/writer_ezdxf_support.h"
#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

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

// Nothing for ezdxf's audit to repair. Its loader gives every POLYLINE of an R12 block a
// stray SEQEND without an owner, which the audit then deletes (ezdxf's own R12 files get the
// same); R12 has no owner group that could prevent it, so there that repair is no fault.
void ExpectNoRepair(const Report& r, int32_t dialect) {
  for (const std::string& f : r.fixes) {
    if (dialect <= kDxfR12 && f.find("Deleted SEQEND") != std::string::npos) continue;
    ADD_FAILURE() << "audit repair: " << f;
  }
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
  ExpectNoRepair(r, dialect);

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
                Arc(30, 30, 5, 0, 360),
                Insert(1, 100, 100)};
  // Polylines inside a block: the point's filled circle, and the ellipse arc as a chain
  // where the dialect has no ELLIPSE.
  d.contents = {Point(1, 1), Arc(0, 0, 10, 0, 90, 0.5, 0)};
  d.blocks = {Block("MARKS", 0, 2)};
  UseDialect(dialect);
  DxfTemplateRecord& t = Template();
  t.point_mode = 1;
  t.lines_as_polylines = 1;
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
  ExpectNoRepair(r, dialect);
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

// What Jw_cad drawings bring: dimensions with their blocks and end marks, texts with caret
// codes, spread texts, vertical texts, symbols, texts of blocks inserted mirrored, under
// the text options that turn them into MTEXT.
TEST_P(EzdxfTest, JwCadFiguresAndSpecialTextsAreAcceptedToo) {
  const int32_t dialect = GetParam();
  using plat::text::Cp932Literal;
  for (const bool mtext_options : {false, true}) {
    SCOPED_TRACE(mtext_options ? "MTEXT options" : "plain");
    SetUp();
    Drawing d;
    d.source_kind = kSourceJww;
    JwDimension(0, 0, 100, 0, "100").AddTo(&d);
    JwDimension(0, 50, 0, 150, "100", 2).AddTo(&d);
    d.entities.push_back(Text(&d.pool, "x^u2 H^d2O", 10, 200, 5, 0, 10));
    d.entities.push_back(Text(&d.pool, "A^oB", 10, 210, 5, 0, 10));
    d.entities.push_back(Text(&d.pool, Cp932Literal("均等") + "AB" + Cp932Literal("・") + "\xA5",
                              10, 220, 5, 0, 20));
    d.entities.push_back(Text(&d.pool, Cp932Literal("縦書きソ表"), 10, 230, 5, 0, 1));
    d.entities.push_back(Text(&d.pool, Cp932Literal("面積10㎡①"), 10, 240, 5, 30));
    d.entities.push_back(Text(&d.pool, "TRIMMED  ", 10, 250, 5, 0, 32));
    d.contents = {Text(&d.pool, "MIRROR", 0, 0, 3), Line(0, 0, 10, 0)};
    d.blocks = {Block("SIGN", 0, 2)};
    d.entities.push_back(Insert(1, 200, 200, -1, 1));
    UseDialect(dialect);
    Template().jww_dimensions = 1;
    if (mtext_options) {
      Template().correct_text_size = 1;
      Template().spread_texts_as_mtext = 1;
      Template().symbol_texts_as_mtext = 1;
    }
    QxDrawingMode.QxDimDisplayMode = 2;
    QxInsertTransform.QxMirroredTextSeen = 1;
    WriteText(d);
    const Report r = Check(Output(), work_ / "report.txt");
    ASSERT_EQ(r.load_error, "");
    for (const std::string& e : r.errors) ADD_FAILURE() << "audit: " << e;
    ExpectNoRepair(r, dialect);
    // Mirrored texts of a JWW drawing explode their inserts from R13 on.
    EXPECT_EQ(r.OfType("INSERT").size(), dialect > 12 ? 0u : 1u);
    EXPECT_EQ(r.OfType("DIMENSION").size(), dialect == kDxfGeneric ? 0u : 2u);
    // Each dimension names a block that holds its lines, its text and its two end marks,
    // which name arrow blocks of the file; the generic dialect has no dimension blocks.
    for (const char* name : {"*D1", "*D2"}) {
      ASSERT_EQ(r.blocks.count(name), dialect == kDxfGeneric ? 0u : 1u) << name;
      if (dialect == kDxfGeneric) continue;
      const auto& members = r.blocks.at(name);
      size_t marks = 0, texts = 0;
      for (const auto& m : members) {
        if (m.type == "INSERT") {
          ++marks;
          EXPECT_EQ(r.blocks.count(m.name), 1u) << m.name;
        }
        if ((m.type == "TEXT" || m.type == "MTEXT") && m.name == "100") ++texts;
      }
      EXPECT_EQ(marks, 2u);
      EXPECT_EQ(texts, 1u);
    }
    // R12 has no MTEXT.
    if (dialect <= 12) {
      EXPECT_TRUE(r.OfType("MTEXT").empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dialects, EzdxfTest,
                         ::testing::Values(kDxfGeneric, kDxfR12, kDxfR13, kDxf2000));

}  // namespace
}  // namespace dxf_writer_test
