// The BLOCKS section: the marker block, the arrow blocks, block definitions and the blocks
// of Jw_cad dimensions, and the DIMENSION entities that name them.
#include <gtest/gtest.h>

#include "dxf/writer_test_support.h"
#include "platform/sys/sys.h"

namespace dxf_writer_test {
namespace {

// Fixes the clock for every test here, because the marker block prints the current date and time
// and is compared as text.
class BlocksTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    // 17 December 2025, 09:05 local time, for the marker's date.
    std::tm t = {};
    // std::tm counts years from 1900 and months from 0, so 125 and 11 stand for December 2025.
    t.tm_year = 125;
    t.tm_mon = 11;
    t.tm_mday = 17;
    t.tm_hour = 9;
    t.tm_min = 5;
    // A negative value lets mktime work out daylight saving itself. The writer turns the time back
    // into local time, so the marker shows 09:05 in whatever time zone the test runs.
    t.tm_isdst = -1;
    const std::time_t now = std::mktime(&t);
    plat::sys::SetClockForTests([now] { return now; });
  }
  // The clock outlives the fixture, so the lambda set above is not left installed for later tests.
  void TearDown() override { plat::sys::SetClockForTests(nullptr); }
};

// Pins the text of the marker and the three arrow blocks down to the odd leading spaces in the
// group codes. A change to a format string in the writer has to be matched here.
TEST_F(BlocksTest, MarkerAndArrowBlocksAreWrittenAsTheyStand) {
  Drawing d;
  // The arrow blocks are written only when the drawing has a dimension and the template's
  // jww_dimensions is on, so the test needs both.
  JwDimension(0, 0, 100, 0, "100").AddTo(&d);
  UseDialect(kDxf2000);
  Template().jww_dimensions = 1;
  // A diameter of 1.0 puts the vertices of the dot at -0.5 and 0.5 and makes both widths 1.0000.
  Template().leader_circle_diameter = 1.0;
  ProgramSettings.s6ALA = 30;
  // Masked handles keep the comparison independent of how many handles were given out earlier in
  // the file.
  const std::string blocks = MaskHandles(SectionText(WriteText(d), "BLOCKS"));
  // The File attribute holds the name and extension of the output path without its folder. The
  // attributes stand two units apart, at heights 0, 2, 4 and 6.
  const std::string marker =
      "0\nBLOCK\n5\n#\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n_ORDAVIN_\n70\n2\n10\n0.0\n"
      "20\n0.0\n30\n0.0\n3\n_ORDAVIN_\n1\n_ORDAVIN_\n"
      "0\nATTDEF\n5\n#\n100\nAcDbEntity\n8\n0\n62\n0\n100\nAcDbText\n10\n0.0\n20\n0.0\n30\n0.0\n"
      "40\n1.0\n1\nUser:UnSettingUp\n100\nAcDbAttributeDefinition\n3\n\n2\nUSER\n70\n8\n"
      "0\nATTDEF\n5\n#\n100\nAcDbEntity\n8\n0\n62\n0\n100\nAcDbText\n10\n0.0\n20\n2.0\n30\n0.0\n"
      "40\n1.0\n1\nDate:25/12/17 09:05\n100\nAcDbAttributeDefinition\n3\n\n2\nREVDATE\n70\n8\n"
      "0\nATTDEF\n5\n#\n100\nAcDbEntity\n8\n0\n62\n0\n100\nAcDbText\n10\n0.0\n20\n4.0\n30\n0.0\n"
      "40\n1.0\n1\nFile:out.dxf\n100\nAcDbAttributeDefinition\n3\n\n2\nFNAME\n70\n8\n"
      "0\nATTDEF\n5\n#\n100\nAcDbEntity\n8\n0\n62\n0\n100\nAcDbText\n10\n0.0\n20\n6.0\n30\n0.0\n"
      "40\n1.0\n1\nOrdavin Ver1.00\n100\nAcDbAttributeDefinition\n3\n\n2\nVER\n70\n8\n"
      "0\nENDBLK\n5\n#\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n";
  // The owner 400 in the polyline is not masked: it is the fixed handle of the "_DOT" block
  // record, printed in hexadecimal, and it is part of what is checked.
  const std::string dot =
      "0\nBLOCK\n5\n#\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n  2\n_DOT\n 70\n0\n10\n0.0\n"
      " 20\n0.0\n30\n0.0\n3\n_DOT\n1\n\n"
      "0\nPOLYLINE\n5\n#\n330\n400\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDb2dPolyline\n"
      " 66\n1\n"
      "10\n0.0\n20\n0.0\n30\n0.0\n70\n1\n40\n1.0000\n41\n1.0000\n"
      "0\nVERTEX\n5\n#\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDbVertex\n"
      "100\nAcDb2dVertex\n10\n-0.5000\n20\n0.0\n30\n0.0\n42\n1.0\n"
      "0\nVERTEX\n5\n#\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDbVertex\n"
      "100\nAcDb2dVertex\n10\n0.5000\n20\n0.0\n30\n0.0\n42\n1.0\n"
      "0\nSEQEND\n5\n#\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n"
      "0\nLINE\n5\n#\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDbLine\n10\n-0.5\n20\n0.0\n"
      "30\n0.0\n11\n-1.0\n21\n0.0\n31\n0.0\n"
      "0\nENDBLK\n5\n#\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n";
  // tan(15 degrees) = 0.267949.
  const std::string open =
      "0\nBLOCK\n  5\n#\n100\nAcDbEntity\n 8\n0\n100\nAcDbBlockBegin\n  2\n_OPEN\n 70\n0\n"
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n_OPEN\n  1\n\n"
      "0\nLINE\n  5\n#\n100\nAcDbEntity\n  8\n0\n6\nBYBLOCK\n 62\n0\n100\nAcDbLine\n 10\n-1.0\n"
      " 20\n0.267949\n30\n0.0\n11\n 0.0\n21\n  0.0\n31\n0.0\n"
      "0\nLINE\n  5\n#\n100\nAcDbEntity\n  8\n0\n6\nBYBLOCK\n 62\n0\n100\nAcDbLine\n 10\n 0.0\n"
      " 20\n0.0\n  30\n0.0\n11\n-1.0\n21\n-0.267949\n31\n0.0\n"
      "0\nLINE\n  5\n#\n100\nAcDbEntity\n  8\n0\n6\nBYBLOCK\n 62\n0\n100\nAcDbLine\n 10\n 0.0\n"
      " 20\n0.0\n  30\n0.0\n11\n-1.0\n21\n  0.0\n31\n0.0\n"
      "0\nENDBLK\n  5\n#\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n";
  // The radius stays 0.5 although the leader circle diameter is 1.0 here, since only the dot takes
  // its size from the template.
  const std::string circle =
      "0\nBLOCK\n5\n#\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n  2\n_CIRCLE\n 70\n0\n"
      "10\n0.0\n 20\n0.0\n30\n0.0\n3\n_CIRCLE\n1\n\n"
      "0\nCIRCLE\n5\n#\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDbCircle\n10\n0.0\n"
      "20\n0.0\n30\n0.0\n40\n0.5\n"
      "0\nLINE\n5\n#\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDbLine\n10\n-0.5\n20\n0.0\n"
      "30\n0.0\n11\n-1.0\n21\n0.0\n31\n0.0\n"
      "0\nENDBLK\n5\n#\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n";
  // In this order, the arrow blocks right after the marker.
  EXPECT_NE(blocks.find(marker + dot + open + circle), std::string::npos) << blocks;

  // A drawing read back from a file written here gets no second marker.
  d.dxf_origin = 2;
  // The search covers the whole file and not just BLOCKS, so no table entry or insert may name the
  // marker either.
  EXPECT_EQ(WriteText(d).find("_ORDAVIN_"), std::string::npos);
}

// The mark at the second end takes the direction of the dimension line and the one at the first
// end the opposite. Downward, for example, atan2 gives -90, which becomes 270 for the second mark,
// and (270 + 180) % 360 = 90 for the first.
TEST_F(BlocksTest, DimensionBlocksMarkBothEndsOverTheFullCircle) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    double first, second;  // rotations of the end marks at (x1, y1) and (x2, y2)
  } cases[] = {
      {"to the right", 0, 0, 100, 0, 180, 0},
      {"to the left", 100, 0, 0, 0, 0, 180},
      {"up", 0, 0, 0, 100, 270, 90},
      {"down", 0, 100, 0, 0, 90, 270},
      {"up and to the left", 100, 0, 0, 100, 315, 135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Run again for each case, because the loop stays within one test and the fixture would
    // otherwise prepare only the first direction.
    SetUp();
    Drawing d;
    JwDimension(c.x1, c.y1, c.x2, c.y2, "100").AddTo(&d);
    UseDialect(kDxf2000);
    Template().jww_dimensions = 1;
    Template().dimension_line_colour = 2;
    const std::string text = WriteText(d);
    const auto blocks = Entities(SectionText(text, "BLOCKS"));
    size_t at = 0;
    // The layout, marker and arrow blocks come before "*D1", so it has to be searched for by name.
    // The bound is tested before the element is read, and the assertion below ends the test if the
    // block is missing.
    while (at < blocks.size() && !(blocks[at].type == "BLOCK" && blocks[at].Value(2) == "*D1"))
      ++at;
    ASSERT_LT(at, blocks.size());
    std::vector<WrittenEntity> members;
    for (size_t i = at + 1; i < blocks.size() && blocks[i].type != "ENDBLK"; ++i) {
      members.push_back(blocks[i]);
    }
    // The extension lines in the dimension line colour on layer "0", the dimension line,
    // the text as an MTEXT at the middle of its box, the two end marks and three
    // definition points.
    const auto lines = OfType(members, "LINE");
    // The extension lines come first, in the order of their records, and the dimension line last,
    // which is why lines[2] is compared with the ends of the case.
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& l : lines) {
      EXPECT_EQ(l.Value(8), "0");
      EXPECT_EQ(l.Value(62), "2");
    }
    EXPECT_NEAR(lines[2].Number(10), c.x1, 1e-9);
    EXPECT_NEAR(lines[2].Number(21), c.y2, 1e-9);
    const auto mtexts = OfType(members, "MTEXT");
    ASSERT_EQ(mtexts.size(), 1u);
    EXPECT_EQ(mtexts[0].Value(8), "0");
    EXPECT_EQ(mtexts[0].Value(71), "5");
    EXPECT_EQ(mtexts[0].Value(1), "100");
    const auto marks = OfType(members, "INSERT");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].Value(2), "_DOT");
    // The marks follow the order of the ends, (x1, y1) and then (x2, y2), so each rotation can be
    // checked against its own end.
    EXPECT_NEAR(marks[0].Number(10), c.x1, 1e-9);
    EXPECT_NEAR(marks[0].Number(50), c.first, 1e-9);
    EXPECT_NEAR(marks[1].Number(10), c.x2, 1e-9);
    EXPECT_NEAR(marks[1].Number(50), c.second, 1e-9);
    EXPECT_NEAR(marks[0].Number(41), 0.8, 1e-9);  // twice the leader end circle of 0.4
    const auto points = OfType(members, "POINT");
    // Two points stand at the ends of the extension lines and the third at the second end of the
    // dimension line.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].Value(8), "DEFPOINTS");

    // The ENTITIES name the block in a DIMENSION.
    const auto dims = OfType(Entities(SectionText(text, "ENTITIES")), "DIMENSION");
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].Value(2), "*D1");
    EXPECT_EQ(dims[0].Value(70), "32");
    EXPECT_EQ(dims[0].Value(1005), "400");  // the "_DOT" block
    EXPECT_NEAR(dims[0].Number(13), c.x1, 1e-9);
    // The extension lines of the test dimension start 10 below its ends, whatever the direction,
    // so the second origin lies at y2 - 10.
    EXPECT_NEAR(dims[0].Number(24), c.y2 - 10, 1e-9);
  }
}

// Checks the order of the members as well as their text: extension lines, dimension line, text,
// end marks, definition points. The test above picks members out by type and would miss a change
// of order between types.
TEST_F(BlocksTest, ADimensionBlockAsItStands) {
  Drawing d;
  JwDimension(0, 0, 100, 0, "100").AddTo(&d);
  UseDialect(kDxf2000);
  Template().jww_dimensions = 1;
  Template().dimension_line_colour = 2;
  const std::string blocks = MaskHandles(SectionText(WriteText(d), "BLOCKS"));
  // The coordinates come in as finished text, so the number of decimals is compared too: twelve
  // for lines and inserts, three for definition points.
  auto line = [](const char* x1, const char* y1, const char* x2, const char* y2) {
    return std::string(
               "0\nLINE\n5\n#\n100\nAcDbEntity\n8\n0\n6\nCONTINUOUS\n62\n2\n100\nAcDbLine\n") +
           "10\n" + x1 + "\n20\n" + y1 + "\n30\n0.0\n11\n" + x2 + "\n21\n" + y2 + "\n31\n0.0\n";
  };
  // The y is fixed at zero because the dimension is horizontal. The scale 0.8 is 2 x 0.4 x 1, from
  // the leader circle diameter and the drawing scale.
  auto mark = [](const char* x, const char* rotation) {
    return std::string(
               "0\nINSERT\n5\n#\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n 62\n0\n100\n"
               "AcDbBlockReference\n2\n_DOT\n10\n") +
           x + "\n 20\n0.000000000000\n 30\n0.0\n 41\n0.800000\n42\n0.800000\n43\n0.800000\n 50\n" +
           rotation + "\n";
  };
  // Definition points keep their own layer and colour 0 instead of the dimension line colour.
  auto point = [](const char* x) {
    return std::string(
               "0\nPOINT\n5\n#\n100\nAcDbEntity\n8\nDEFPOINTS\n62\n0\n100\nAcDbPoint\n10\n") +
           x + "\n20\n0.000\n30\n0.0\n";
  };
  const std::string zero = "0.000000000000", hundred = "100.000000000000";
  // The text of height 2.5 at (50, 1): an MTEXT of 2.5 x 0.85 at the middle of its box,
  // (50 + 2.5 x 3 / 4, 1 + 2.5 / 2), in the dimension text style.
  const std::string expected =
      "0\nBLOCK\n5\n#\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*D1\n70\n0\n10\n0.0\n"
      "20\n0.0\n30\n0.0\n3\n*D1\n1\n\n" +
      line(zero.c_str(), "-10.000000000000", zero.c_str(), zero.c_str()) +
      line(hundred.c_str(), "-10.000000000000", hundred.c_str(), zero.c_str()) +
      line(zero.c_str(), zero.c_str(), hundred.c_str(), zero.c_str()) +
      "0\nMTEXT\n5\n#\n100\nAcDbEntity\n8\n0\n62\n0\n100\nAcDbMText\n10\n51.875\n20\n2.250\n"
      "30\n0.0\n40\n2.125\n41\n0.000\n71\n5\n72\n1\n1\n100\n7\nDIM\n11\n1.00000\n21\n0.00000\n"
      "31\n0.0\n" +
      mark(zero.c_str(), "180.000000000000") + mark(hundred.c_str(), zero.c_str()) +
      point("0.000") + point("100.000") + point("100.000") +
      "0\nENDBLK\n5\n#\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n";
  // The extension lines run from y = -10 up to the dimension line, and the writer takes their
  // upper ends as definition points. The second of these, (100, 0), is also the end of the
  // dimension line, so the same point is expected twice.
  EXPECT_NE(blocks.find(expected), std::string::npos) << blocks;
}

// The option for Jw_cad dimensions is switched on, so the missing DIMENSION is due to the dialect
// alone. The single LINE shows that the extension lines are left out as well.
TEST_F(BlocksTest, JwDimensionsOfTheGenericDialectAreALineAndAText) {
  Drawing d;
  JwDimension(0, 0, 100, 0, "100").AddTo(&d);
  UseDialect(kDxfGeneric);
  Template().jww_dimensions = 1;
  const std::string text = WriteText(d);
  const auto entities = Entities(SectionText(text, "ENTITIES"));
  EXPECT_TRUE(OfType(entities, "DIMENSION").empty());
  ASSERT_EQ(OfType(entities, "LINE").size(), 1u);
  const auto texts = OfType(entities, "TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Value(1), "100");
}

TEST_F(BlocksTest, BlockDefinitionsByName) {
  Drawing d;
  d.layers = {Layer("LINES"), Layer("OTHER", 4)};
  // Each block owns one entry, given by its first index and count. The lines differ in length and
  // the last entry is a point, so the four blocks have distinct contents.
  d.contents = {Line(0, 0, 1, 0, 2, 5), Line(0, 0, 2, 0, 2, 5), Line(0, 0, 3, 0, 2, 5),
                Point(1, 1)};
  // One block for each way a name is handled: empty, a layout name that is dropped, one of the
  // program's own, and an anonymous one.
  d.blocks = {Block("", 0, 1), Block("*MODEL_SPACE", 1, 1), Block("_DOT", 2, 1),
              Block("*U7", 3, 1)};
  UseDialect(kDxfGeneric);
  // The colour differs from the members' 5, so a 3 in the output can only come from the template.
  Template().dimension_line_colour = 3;
  const auto blocks = Entities(SectionText(WriteText(d), "BLOCKS"));
  std::vector<std::string> names;
  for (const auto& b : OfType(blocks, "BLOCK")) names.push_back(b.Value(2));
  // The generic dialect adds no layout, marker or arrow blocks, so the list holds the drawing's
  // own blocks alone. "QxBlo_0" carries the index of the nameless block.
  EXPECT_EQ(names, (std::vector<std::string>{"QxBlo_0", "_DOT", "*U7"}));
  const auto lines = OfType(blocks, "LINE");
  // Two of the three lines remain, since the one in "*MODEL_SPACE" goes with its block.
  ASSERT_EQ(lines.size(), 2u);
  // An ordinary block keeps its members' layers and colours; the program's own blocks put
  // theirs on layer "0" in the dimension line colour.
  EXPECT_EQ(lines[0].Value(8), "OTHER");
  EXPECT_EQ(lines[0].Value(62), "5");
  EXPECT_EQ(lines[1].Value(8), "0");
  EXPECT_EQ(lines[1].Value(62), "3");
  // The generic dialect writes no definition points.
  EXPECT_TRUE(OfType(blocks, "POINT").empty());

  // The explode option leaves the generic dialect without BLOCKS; the others keep the
  // layout and marker blocks.
  Template().explode_blocks = 1;
  // The writer returns before it prints the section header, so there is no BLOCKS section at all,
  // not even an empty one.
  EXPECT_EQ(SectionText(WriteText(d), "BLOCKS"), "");
  UseDialect(kDxfR12);
  // Set again after the change of dialect, so the check does not depend on what UseDialect does to
  // the template.
  Template().explode_blocks = 1;
  const std::string r12 = SectionText(WriteText(d), "BLOCKS");
  EXPECT_NE(r12.find("*MODEL_SPACE"), std::string::npos);
  EXPECT_NE(r12.find("_ORDAVIN_"), std::string::npos);
}

}  // namespace
}  // namespace dxf_writer_test
