#include "dxf/writer_entities.h"

#include <gtest/gtest.h>

#include <span>

#include "dxf/writer_output.h"
#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

class EntitiesTest : public WriterTest {
 protected:
  // The ENTITIES section, its handles masked.
  std::string Entities(const Drawing& d, int32_t dialect) {
    return MaskHandles(SectionText(WriteText(d, dialect), "ENTITIES"));
  }
  template <typename F>
  std::string Entities(const Drawing& d, int32_t dialect, F options) {
    UseDialect(dialect);
    options(Template());
    return MaskHandles(SectionText(WriteText(d), "ENTITIES"));
  }
  static Drawing With(std::vector<QxEntityRecord> entities) {
    Drawing d;
    d.entities = std::move(entities);
    return d;
  }
};

TEST_F(EntitiesTest, EachEmitterPrintsItsFormat) {
  QxEntityRecord ellipse = Arc(100, 100, 20, 0, 90, 0.5, 0);
  const std::string text = Entities(
      With({Line(1, 2, 3, 4), Arc(5, 6, 7, 0, 360), Arc(5, 6, 7, 30, 60), ellipse, Point(8, 9)}),
      kDxf2000);
  const std::string want =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n5\n#\n100\nAcDbEntity\n8\nLINES\n6\nCONTINUOUS\n62\n7\n100\nAcDbLine\n"
      "10\n1.000000000000\n20\n2.000000000000\n30\n0.0\n11\n3.000000000000\n21\n4.000000000000\n"
      "31\n0.0\n"
      "0\nCIRCLE\n5\n#\n100\nAcDbEntity\n8\nLINES\n6\nCONTINUOUS\n62\n7\n100\nAcDbCircle\n"
      "10\n5.000000000000\n20\n6.000000000000\n30\n0.0\n40\n7.000000000000\n"
      "0\nARC\n5\n#\n100\nAcDbEntity\n8\nLINES\n6\nCONTINUOUS\n62\n7\n100\nAcDbCircle\n"
      "10\n5.000000000000\n20\n6.000000000000\n30\n0.0\n40\n7.000000000000\n100\nAcDbArc\n"
      "50\n30.000000000000\n51\n60.000000000000\n"
      "0\nELLIPSE\n  5\n#\n100\nAcDbEntity\n8\nLINES\n6\nCONTINUOUS\n62\n7\n100\nAcDbEllipse\n"
      "10\n100.000000000000\n20\n100.000000000000\n30\n0.0\n11\n20.000000000000\n"
      "21\n0.000000000000\n31\n0.0\n210\n0.0\n220\n0.0\n230\n1.0\n40\n0.500000000000\n"
      "41\n0.000000000000\n42\n1.570796326795\n"
      "0\nPOINT\n5\n#\n100\nAcDbEntity\n8\nLINES\n62\n7\n100\nAcDbPoint\n10\n8.000000000000\n"
      "20\n9.000000000000\n30\n0.0\n"
      "0\nENDSEC\n";
  EXPECT_EQ(text, want);
}

// A construction line becomes the LINE across the paper (420 x 297 at scale 2) through its
// base point; one along an axis spans the paper's width or height, an oblique one the
// width or height by the axis it is closer to. The paper moves with the drawing when the
// output takes the drawing off its place on the paper.
TEST_F(EntitiesTest, ConstructionLinesCrossThePaper) {
  auto xline = [](double x, double y, double dx, double dy) {
    QxEntityRecord e = Record(kEntXline);
    e.x1 = x;
    e.y1 = y;
    e.x2 = dx;
    e.y2 = dy;
    return e;
  };
  struct Case {
    QxEntityRecord xline;
    double x1, y1, x2, y2;
  } cases[] = {
      {xline(50, 60, 1, 0), 0, 60, 840, 60},
      {xline(50, 60, -3, 0), 0, 60, 840, 60},
      {xline(50, 60, 0, 1), 50, 0, 50, 594},
      {xline(50, 60, 0, 0), 0, 60, 840, 60},  // no direction: horizontal
      {xline(100, 100, 1, 1), 0, 0, 840, 840},
      {xline(100, 100, 1, 2), 50, 0, 347, 594},
      {xline(100, 100, -1, 0.5), 0, 150, 840, -270},
  };
  // Placed at (30, 15) on the paper, the drawing is written at its own coordinates (the
  // records of the central file lie 30 and 15 further up): the paper starts at (-30, -15).
  const Case placed[] = {{xline(80, 75, 1, 0), -30, 60, 810, 60},
                         {xline(80, 75, 0, 1), 50, -15, 50, 579}};
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "placed" : "at the paper's corner");
    Drawing d;
    d.scale = 2;
    if (moved) {
      d.place_dx = 30;
      d.place_dy = 15;
    }
    const auto table = moved ? std::span<const Case>(placed) : std::span<const Case>(cases);
    for (const Case& c : table) d.entities.push_back(c.xline);
    const auto lines = OfType(dxf_writer_test::Entities(Entities(d, kDxf2000)), "LINE");
    ASSERT_EQ(lines.size(), table.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(lines[i].Number(10), table[i].x1, 1e-9);
      EXPECT_NEAR(lines[i].Number(20), table[i].y1, 1e-9);
      EXPECT_NEAR(lines[i].Number(11), table[i].x2, 1e-9);
      EXPECT_NEAR(lines[i].Number(21), table[i].y2, 1e-9);
    }
  }

  // In an exploded insert (at (10, 20), turned by 90 degrees) the base point moves and the
  // direction turns: a horizontal line of the block crosses the paper upright.
  Drawing exploded;
  exploded.contents = {xline(5, 0, 1, 0)};
  exploded.blocks = {Block("AXIS", 0, 1)};
  exploded.entities = {Insert(1, 10, 20, 1, 1, 90)};
  const auto turned = OfType(dxf_writer_test::Entities(Entities(exploded, kDxf2000, [](DxfTemplateRecord& t) {
                               t.explode_blocks = 1;
                             })),
                             "LINE");
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_NEAR(turned[0].Number(10), 10, 1e-6);
  EXPECT_NEAR(turned[0].Number(20), 0, 1e-6);
  EXPECT_NEAR(turned[0].Number(11), 10, 1e-6);
  EXPECT_NEAR(turned[0].Number(21), 297, 1e-6);
}

TEST_F(EntitiesTest, ConsecutiveLinesBecomeOnePolyline) {
  auto polylines = [](DxfTemplateRecord& t) { t.lines_as_polylines = 1; };
  const Drawing square =
      With({Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10), Line(0, 10, 0, 0)});
  const std::string r13 = Entities(square, kDxfR13, polylines);
  EXPECT_EQ(Count(r13, "0\nPOLYLINE\n"), 1u);
  EXPECT_EQ(Count(r13, "0\nVERTEX\n"), 5u);
  EXPECT_EQ(Count(r13, "0\nLINE\n"), 0u);
  EXPECT_NE(r13.find("0\nPOLYLINE\n5\n#\n100\nAcDbEntity\n8\nLINES\n6\nCONTINUOUS\n62\n  7\n"
                     "100\nAcDb2dPolyline\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n0\n"
                     "0\nVERTEX\n5\n#\n100\nAcDbEntity\n8\nLINES\n6\nCONTINUOUS\n62\n  7\n"
                     "100\nAcDbVertex\n100\nAcDb2dVertex\n10\n0.000000000000\n20\n0.000000000000\n"
                     "30\n0.0\n"),
            std::string::npos);
  EXPECT_NE(r13.find("0\nSEQEND\n5\n#\n100\nAcDbEntity\n8\nLINES\n0\nENDSEC\n"), std::string::npos);

  const std::string generic = Entities(square, kDxfGeneric, polylines);
  EXPECT_NE(generic.find("0\nPOLYLINE\n5\n#\n8\nLINES\n6\nCONTINUOUS\n62\n  7\n66\n1\n10\n0.0\n"
                         "20\n0.0\n30\n0.0\n70\n0\n0\nVERTEX\n5\n#\n8\nLINES\n6\nCONTINUOUS\n"
                         "62\n  7\n10\n0.000000000000\n20\n0.000000000000\n30\n0.0\n"),
            std::string::npos);
  EXPECT_NE(generic.find("0\nSEQEND\n5\n#\n8\nLINES\n"), std::string::npos);

  // A gap of 1e-9 breaks the chain in two; another colour breaks it as well.
  const std::string gap = Entities(
      With({Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10 + 1e-9, 0, 10), Line(0, 10, 0, 0)}),
      kDxf2000, polylines);
  EXPECT_EQ(Count(gap, "0\nPOLYLINE\n"), 2u);
  EXPECT_EQ(Count(gap, "0\nVERTEX\n"), 6u);
  const std::string colours =
      Entities(With({Line(0, 0, 10, 0), Line(10, 0, 10, 10, 1, 3)}), kDxf2000, polylines);
  EXPECT_EQ(Count(colours, "0\nPOLYLINE\n"), 0u);
  EXPECT_EQ(Count(colours, "0\nLINE\n"), 2u);
  // Without the option every line is a LINE.
  EXPECT_EQ(Count(Entities(square, kDxf2000), "0\nLINE\n"), 4u);
}

// Regression: the chain test of the last record read the record behind the ENT section
// (here the first record of DIM), and chained the last line to whatever lay there.
TEST_F(EntitiesTest, TheLastLineIsNeverChainedToWhatFollowsTheSection) {
  Drawing d = With({Line(0, 0, 10, 0)});
  const QxEntityRecord behind = Line(10, 0, 20, 0);
  d.dims = std::string(reinterpret_cast<const char*>(&behind), sizeof behind);
  d.dim_count = 1;
  const std::string text =
      Entities(d, kDxf2000, [](DxfTemplateRecord& t) { t.lines_as_polylines = 1; });
  EXPECT_EQ(Count(text, "0\nPOLYLINE\n"), 0u);
  EXPECT_EQ(Count(text, "0\nLINE\n"), 1u);
  EXPECT_EQ(text.find("20.000000000000"), std::string::npos);
}

TEST_F(EntitiesTest, CirclesArcsAndEllipsesByTheirAngles) {
  struct Case {
    const char* what;
    QxEntityRecord record;
    int32_t dialect;
    const char* present;
  };
  QxEntityRecord negative = Arc(0, 0, -5, 10, 20);
  QxEntityRecord below_zero = Arc(0, 0, 5, -30, 20);
  QxEntityRecord tall = Arc(50, 50, 10, 0, 360, 2.0, 0);
  const Case cases[] = {
      {"an arc of 359.9 degrees is a circle", Arc(1, 1, 5, 0, 359.9), kDxf2000, "0\nCIRCLE\n"},
      {"equal ends are a circle", Arc(1, 1, 5, 45, 45), kDxfR12, "0\nCIRCLE\n"},
      {"a negative radius turns the arc", negative, kDxfGeneric,
       "40\n5.000000000000\n100\nAcDbArc\n50\n190.000000000000\n51\n200.000000000000\n"},
      {"a negative start is raised", below_zero, kDxfGeneric,
       "50\n330.000000000000\n51\n380.000000000000\n"},
      {"R12 has no ellipses", Arc(50, 50, 10, 0, 360, 0.5, 0), kDxfR12, "0\nLINE\n"},
      {"a ratio above 1 is drawn with lines", tall, kDxf2000, "0\nLINE\n"},
  };
  for (const Case& c : cases) {
    const std::string text = Entities(With({c.record}), c.dialect);
    EXPECT_NE(text.find(c.present), std::string::npos) << c.what << "\n" << text;
    EXPECT_EQ(text.find("ELLIPSE"), std::string::npos) << c.what;
  }
  // An ellipse whose major axis trims to nothing is not written.
  QxEntityRecord flat = Arc(50, 50, 10, 0, 360, 0.5, 0);
  flat.x3 = -0.00005;
  flat.y3 = 0;
  EXPECT_EQ(Count(Entities(With({flat}), kDxf2000), "\n100\nAcDbEntity\n"), 0u);
}

TEST_F(EntitiesTest, ApproximatedArcsEndWhereTheyShouldAndAlwaysEnd) {
  auto lines = [](DxfTemplateRecord& t) { t.circles_as_lines = 1; };
  const std::string quarter = Entities(With({Arc(0, 0, 10, 0, 90)}), kDxf2000, lines);
  // The last step ends at 90 degrees (x is a rounding error below zero there).
  EXPECT_NE(quarter.find("11\n-0.000000000000\n21\n10.000000000000\n31\n0.0\n0\nENDSEC\n"),
            std::string::npos);
  EXPECT_EQ(Count(quarter, "0\nLINE\n"), 24u);  // step KEBU / 300 = 1/15 radian

  // Regression: KEBU 0 made the step 0 and the approximation never ended.
  ProgramSettings.sKEBU = 0;
  const size_t fine = Count(Entities(With({Arc(0, 0, 10, 0, 360)}), kDxf2000, lines), "0\nLINE\n");
  EXPECT_GT(fine, 24u);
  EXPECT_LE(fine, 1900u);
  // A damaged span of a billion degrees is drawn as one turn.
  ProgramSettings.sKEBU = 20;
  EXPECT_EQ(Count(Entities(With({Arc(0, 0, 10, 0, 1e9)}), kDxf2000, lines), "0\nLINE\n"), 95u);
}

TEST_F(EntitiesTest, PointModes) {
  QxEntityRecord marked = Point(1, 2);
  marked.text_offset = 5;  // a point that carries a value stays a POINT
  struct Case {
    int mode;
    int32_t dialect;
    QxEntityRecord record;
    std::string want;
  };
  const Case cases[] = {
      {1, kDxf2000, Point(1, 2),
       "0\nPOLYLINE\n5\n#\n100\nAcDbEntity\n  8\nLINES\n  6\nCONTINUOUS\n62\n7\n"
       "100\nAcDb2dPolyline\n66\n1\n10\n0\n20\n0\n70\n1\n40\n0.400\n41\n0.400\n"
       "0\nVERTEX\n5\n#\n100\nAcDbEntity\n  8\nLINES\n  6\nCONTINUOUS\n62\n0\n100\nAcDbVertex\n"
       "100\nAcDb2dVertex\n10\n0.800\n20\n2.000\n30\n0.0\n42\n1.000\n"
       "0\nVERTEX\n5\n#\n100\nAcDbEntity\n  8\nLINES\n  6\nCONTINUOUS\n62\n0\n100\nAcDbVertex\n"
       "100\nAcDb2dVertex\n10\n1.200\n20\n2.000\n30\n0.0\n42\n1.000\n"
       "0\nSEQEND\n5\n#\n100\nAcDbEntity\n  8\nLINES\n"},
      {2, kDxfR13, Point(1, 2),
       "0\nCIRCLE\n5\n#\n100\nAcDbEntity\n8\nLINES\n6\nCONTINUOUS\n62\n7\n100\nAcDbCircle\n"
       "10\n1.000000000000\n20\n2.000000000000\n30\n0.0\n40\n0.200000000000\n"},
      {2, kDxfR13, marked, "0\nPOINT\n5\n#\n100\nAcDbEntity\n8\nLINES\n62\n7\n100\nAcDbPoint\n"},
  };
  for (const Case& c : cases) {
    UseDialect(c.dialect);
    Template().point_mode = static_cast<uint8_t>(c.mode);
    const std::string text = MaskHandles(SectionText(WriteText(With({c.record})), "ENTITIES"));
    EXPECT_NE(text.find(c.want), std::string::npos) << c.mode << " " << c.dialect << "\n" << text;
  }
  // The generic dialect fills the point's circle with four circles inside it.
  UseDialect(kDxfGeneric);
  Template().point_mode = 1;
  const std::string generic = SectionText(WriteText(With({Point(1, 2)})), "ENTITIES");
  EXPECT_EQ(Count(generic, "0\nCIRCLE\n"), 4u);
  for (const char* r : {"40\n0.200000000000\n", "40\n0.150000000000\n", "40\n0.100000000000\n",
                        "40\n0.050000000000\n"}) {
    EXPECT_NE(generic.find(r), std::string::npos) << r;
  }
}

TEST_F(EntitiesTest, SolidsComeFirstAndCanBeHatched) {
  const QxEntityRecord triangle = Solid(0, 0, 10, 0, 10, 10, 10, 10);
  const std::string text = Entities(With({Line(1, 1, 2, 2), triangle}), kDxf2000);
  ASSERT_NE(text.find("0\nSOLID\n"), std::string::npos);
  EXPECT_LT(text.find("0\nSOLID\n"), text.find("0\nLINE\n"));
  EXPECT_NE(text.find("0\nSOLID\n5\n#\n100\nAcDbEntity\n8\nLINES\n62\n7\n100\nAcDbTrace\n"
                      "10\n10.000000000000\n20\n0.000000000000\n30\n0.0\n11\n10.000000000000\n"
                      "21\n10.000000000000\n31\n0.0\n 12\n0.000000000000\n22\n0.000000000000\n"
                      "32\n0.0\n13\n0.000000000000\n23\n0.000000000000\n33\n0.0\n"),
            std::string::npos);

  auto hatch = [](DxfTemplateRecord& t) { t.fills_as_hatching = 1; };
  ProgramSettings.s6ALL = 3;
  // The edge a-b, 13 hatch lines (|b-e| = 14.1 per 1 mm), the three edges.
  EXPECT_EQ(Count(Entities(With({triangle}), kDxf2000, hatch), "0\nLINE\n"), 17u);
  QxEntityRecord second_kind = triangle;
  second_kind.type = kEntSolid2;
  EXPECT_EQ(Count(Entities(With({second_kind}), kDxf2000, hatch), "0\nLINE\n"), 1u);
  // A damaged solid far out cannot make the hatching endless.
  ProgramSettings.s6ALL = 30000;
  EXPECT_LE(
      Count(Entities(With({Solid(0, 0, 10, 0, 1e9, 1e9, 1e9, 1e9)}), kDxf2000, hatch), "0\nLINE\n"),
      100010u);
}

TEST_F(EntitiesTest, LeadersGetArrowsOrPoints) {
  QxEntityRecord leader = Line(0, 0, 100, 0);
  leader.type = kEntLeader;
  ProgramSettings.s6ALH = 3;
  struct Case {
    int mode;
    size_t lines, solids, points;
  };
  for (const Case& c : {Case{0, 3, 0, 0}, Case{1, 3, 1, 0}, Case{2, 1, 0, 1}}) {
    ProgramSettings.sVDRM = c.mode;
    const std::string text = Entities(With({leader}), kDxf2000);
    EXPECT_EQ(Count(text, "0\nLINE\n"), c.lines) << c.mode;
    EXPECT_EQ(Count(text, "0\nSOLID\n"), c.solids) << c.mode;
    EXPECT_EQ(Count(text, "0\nPOINT\n"), c.points) << c.mode;
  }
  // The arrow lines leave the tip at 7.5 degrees to each side.
  ProgramSettings.sVDRM = 0;
  const double y = 3 * std::sin(7.5 * kDegreesToRadians);
  EXPECT_NE(Entities(With({leader}), kDxf2000).find(FormatDxf("21\n%0.12f\n", y)),
            std::string::npos);
}

TEST_F(EntitiesTest, ColoursFollowTheSourceTheLayerAndTheMaps) {
  ProgramSettings.ColorMapJwwToDxf[2] = 5;
  ProgramSettings.ColorMapJwwToDxf[11] = 1;
  QxEntityRecord pen2 = Line(0, 0, 1, 1, 1, 7);
  pen2.src_colour = 2;
  QxEntityRecord sxf = Line(0, 0, 1, 1, 1, 7);
  sxf.src_colour = 101;
  QxEntityRecord no_colour_solid = Solid(0, 0, 1, 0, 1, 1, 1, 1);
  no_colour_solid.colour = 4;
  no_colour_solid.src_colour = 10;
  Drawing d = With({pen2, sxf, Line(0, 0, 1, 1, 1, 3), no_colour_solid});
  d.source_kind = kSourceJww;
  d.layers[0].jw_slot = 2 * 16;
  d.jw_group_state[2] = 2;
  d.Assemble();
  ASSERT_EQ(WriteDxfFile(0), 0);
  const std::string text = MaskHandles(SectionText(ReadOutput(), "ENTITIES"));
  const size_t solid = text.find("0\nSOLID\n");
  ASSERT_NE(solid, std::string::npos);
  EXPECT_NE(text.find("62\n4\n", solid), std::string::npos);
  std::vector<std::string> colours;
  for (size_t pos = text.find("0\nLINE\n"); pos != std::string::npos;
       pos = text.find("0\nLINE\n", pos + 1)) {
    const size_t at = text.find("\n62\n", pos) + 4;
    colours.push_back(text.substr(at, text.find('\n', at) - at));
  }
  // Pen 2 through the map, SXF colour 1 (code 101) through entry 11, a DXF-like record
  // without a Jw colour code keeps its colour.
  EXPECT_EQ(colours, (std::vector<std::string>{"5", "1", "3"}));

  // By-layer colours of the drawing.
  Drawing by_layer = With({Line(0, 0, 1, 1, 1, 3)});
  by_layer.bylayer_colour = 1;
  by_layer.Assemble();
  ASSERT_EQ(WriteDxfFile(0), 0);
  EXPECT_NE(ReadOutput().find("62\n256\n100\nAcDbLine\n"), std::string::npos);
}

TEST_F(EntitiesTest, ConstructionLinesAreGatheredOrLeftOut) {
  Drawing d;
  d.source_kind = kSourceJww;
  d.layers = {Layer("WALL"), Layer("AUX")};
  for (QxLayerRecord& l : d.layers) l.jw_slot = 2 * 16;
  QxEntityRecord aux = Line(0, 0, 5, 5);
  aux.jw_pen = 9;
  aux.linetype = kLtDashed;
  d.entities = {aux, Line(1, 1, 2, 2)};
  d.jw_add_layer = 1;
  d.jw_group_state[2] = 2;
  UseDialect(kDxf2000);
  Template().aux_lines_on_one_layer = 1;
  d.Assemble();
  ASSERT_EQ(WriteDxfFile(0), 0);
  std::string text = SectionText(ReadOutput(), "ENTITIES");
  EXPECT_NE(text.find("8\nAUX\n6\nDASHED\n62\n7\n100\nAcDbLine\n10\n0.000000000000\n"),
            std::string::npos);
  EXPECT_NE(text.find("8\nWALL\n6\nCONTINUOUS\n"), std::string::npos);

  Template().aux_lines_left_out = 1;
  ASSERT_EQ(WriteDxfFile(0), 0);
  text = SectionText(ReadOutput(), "ENTITIES");
  EXPECT_EQ(Count(text, "0\nLINE\n"), 1u);
  EXPECT_EQ(text.find("5.000000000000"), std::string::npos);
}

TEST_F(EntitiesTest, LinetypesAndLineweights) {
  QxEntityRecord dashed = Line(0, 0, 1, 1);
  dashed.linetype = kLtDashed;
  dashed.align_h = 35;
  QxEntityRecord odd = Line(0, 0, 1, 1);
  odd.linetype = 12;  // not a linetype code: by layer
  odd.align_h = 20000;
  Drawing d = With({dashed, odd});
  d.source_kind = kSourceJwc;
  d.layers[0].jw_slot = 2 * 16;
  d.jw_group_state[2] = 2;
  UseDialect(kDxf2000);
  Template().lineweights_by_pen = 1;
  d.Assemble();
  ASSERT_EQ(WriteDxfFile(0), 0);
  std::string text = SectionText(ReadOutput(), "ENTITIES");
  EXPECT_NE(text.find("6\nDASHED\n62\n7\n370\n35\n100\nAcDbLine\n"), std::string::npos);
  EXPECT_NE(text.find("6\nBYLAYER\n62\n7\n370\n-3\n100\nAcDbLine\n"), std::string::npos);
  // R13 has no lineweights.
  UseDialect(kDxfR13);
  ASSERT_EQ(WriteDxfFile(0), 0);
  EXPECT_EQ(ReadOutput().find("370\n"), std::string::npos);
}

TEST_F(EntitiesTest, HiddenLayersMarksAndFarAwayEntitiesAreLeftOut) {
  QxEntityRecord mark = Line(0, 0, 1, 1);
  mark.jw_mark = 2;
  const Drawing d = With({mark, Line(0, 0, 1e6, 1), Point(-1e6, 0), Line(1, 1, 2, 2)});
  std::string text = Entities(d, kDxf2000, [](DxfTemplateRecord& t) { t.jww_dimensions = 1; });
  EXPECT_EQ(Count(text, "0\nLINE\n"), 1u);
  EXPECT_EQ(Count(text, "0\nPOINT\n"), 0u);
  // Without the Jw_cad dimension option the mark is an ordinary line.
  EXPECT_EQ(Count(Entities(d, kDxf2000), "0\nLINE\n"), 2u);

  // Nothing of a hidden layer, whatever form its shapes take: circles, arcs and ellipses
  // as such, as lines or as polylines, construction lines.
  QxEntityRecord xline = Record(kEntXline);
  xline.x1 = xline.y1 = 10;
  xline.x2 = 1;
  Drawing hidden = With({Line(1, 1, 2, 2), Arc(5, 6, 7, 0, 360), Arc(5, 6, 7, 30, 60),
                         Arc(100, 100, 20, 0, 90, 0.5, 0), xline});
  hidden.source_kind = kSourceJww;  // layer group 0, state 0: hidden
  for (const int32_t dialect : {kDxf2000, kDxfR12}) {
    for (const int as_lines : {0, 1}) {
      for (const int chains : {0, 1}) {
        SCOPED_TRACE(testing::Message() << dialect << " " << as_lines << chains);
        text = Entities(hidden, dialect, [&](DxfTemplateRecord& t) {
          t.hidden_layers_left_out = 1;
          t.circles_as_lines = static_cast<uint8_t>(as_lines);
          t.lines_as_polylines = static_cast<uint8_t>(chains);
        });
        EXPECT_EQ(text, "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n");
      }
    }
  }
  text = Entities(hidden, kDxf2000);
  EXPECT_EQ(Count(text, "0\nLINE\n"), 2u);
  EXPECT_EQ(Count(text, "0\nCIRCLE\n") + Count(text, "0\nARC\n") + Count(text, "0\nELLIPSE\n"),
            3u);
}

}  // namespace
}  // namespace dxf_writer_test
