/*
 * Feeds small DXF drawings to the reader and checks the entity records and header counts that come
 * back. A test spells its entities as pairs of group code and value, Pairs and Drawing turn them
 * into the text of a drawing, ReadOk reads it, and the returned Central holds the records in file
 * order. Settings and reader state are globals (ProgramSettings, QxDxfReader), so a setting has to
 * be in place before the read it is meant for. Exact comparisons stand where a value is copied or
 * rounded on reading, tolerances where trigonometry is involved.
 */
#include "dxf/reader_entities.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "dxf/reader_entities_common.h"
#include "dxf/reader_test_support.h"

namespace dxf_test {
namespace {

// Layer "L": colour 3, CONTINUOUS.
std::string Layers() {
  // The order matters: the tests expect "L" as layer number 2, because "0" stands before it. Layer
  // number 0 is what an entity without group 8 gets.
  return LayerTable({{"0", 7}, {"L", 3}});
}

// Adds the one-entity read to the fixture; tests that need several records, blocks or the header
// call ReadOk themselves.
class EntityTest : public ReaderTest {
 protected:
  // Reads one entity (with the layer table) and gives its record.
  QxEntityRecord ReadOne(const std::vector<Pair>& entity) {
    // The size check does not stop the test, so an empty result falls back to a default record
    // instead of indexing an empty vector.
    const Central d = ReadOk(Drawing(Pairs(entity), Layers()));
    EXPECT_EQ(d.entities.size(), 1u);
    return d.entities.empty() ? QxEntityRecord{} : d.entities[0];
  }
};

TEST_F(EntityTest, Lines) {
  // The line's coordinates are the same in every case; a case varies only what the common groups
  // make of colour, linetype, layer and flags.
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    int32_t colour, linetype, layer;
    uint8_t flags;
  };
  // With no group 8 nothing replaces the starting marks, so colour and linetype stay 54321. A
  // colour given before the layer survives it (62 = 5, then layer L with colour 3, gives 5). A
  // negative colour keeps its absolute value and sets flag bit 0: -3 gives colour 3 and flags 1.
  // The decimals case passes the exact checks below only if 1.0000004 is rounded to 1 on reading.
  const std::vector<Case> cases = {
      {"by layer", {{0, "LINE"}, {8, "L"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}, 3, 1, 2, 0},
      {"without layer keeps the marks",
       {{0, "LINE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}},
       54321,
       54321,
       0,
       0},
      {"colour before the layer",
       {{0, "LINE"},
        {62, "5"},
        {8, "L"},
        {6, "DASHED"},
        {10, "1"},
        {20, "2"},
        {11, "3"},
        {21, "4"}},
       5,
       1,
       2,
       0},
      {"negative colour hides",
       {{0, "LINE"}, {8, "L"}, {62, "-3"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}},
       3,
       1,
       2,
       1},
      {"decimals",
       {{0, "LINE"}, {8, "L"}, {10, "1.0000004"}, {20, "2"}, {11, "3"}, {21, "4"}},
       3,
       1,
       2,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QxEntityRecord e = ReadOne(c.pairs);
    EXPECT_EQ(e.type, kEntLine);
    EXPECT_EQ(e.x1, 1);
    EXPECT_EQ(e.y1, 2);
    EXPECT_EQ(e.x2, 3);
    EXPECT_EQ(e.y2, 4);
    EXPECT_EQ(e.colour, c.colour);
    EXPECT_EQ(e.linetype, c.linetype);
    EXPECT_EQ(e.layer, c.layer);
    EXPECT_EQ(e.flags, c.flags);
  }
}

TEST_F(EntityTest, ZeroLengthLinesBy6Ddo) {
  // The ends differ by 0.0000001 in x, so the line counts as having no length only after its
  // coordinates are rounded.
  const std::vector<Pair> zero = {{0, "LINE"}, {8, "L"},          {10, "5"},
                                  {20, "5"},   {11, "5.0000001"}, {21, "5"}};
  struct Case {
    int32_t ddo;
    int32_t type;
  };
  for (const Case& c :
       {Case{0, kEntDropped}, Case{1, kEntPoint}, Case{2, kEntCircle}, Case{3, kEntLine}}) {
    SCOPED_TRACE(c.ddo);
    // Has to be set before ReadOk, since the setting decides the record type while the entity is
    // read.
    ProgramSettings.s6DDO = c.ddo;
    // The line is given twice so that the second record can show that the radius found for the
    // first is used again.
    const Central d = ReadOk(Drawing(Pairs(zero) + Pairs(zero), Layers()));
    ASSERT_EQ(d.entities.size(), 2u);  // dropped records are written and counted
    EXPECT_EQ(d.header.entity_count, 2);
    EXPECT_EQ(d.entities[0].type, c.type);
    EXPECT_EQ(d.entities[0].x1, 5);
    if (c.type == kEntCircle) {
      // Paper width / 6DOS, fixed by the first line for all later ones.
      EXPECT_GT(d.entities[0].radius, 0);
      EXPECT_EQ(d.entities[0].radius, QxDxfReader.small_circle_radius);
      EXPECT_EQ(d.entities[1].radius, d.entities[0].radius);
      // For circle records x2 is the ratio of the axes, so 1.0 means a true circle.
      EXPECT_EQ(d.entities[0].x2, 1.0);
    }
  }
}

TEST_F(EntityTest, PaperSpaceEntitiesAreNotShifted) {
  // The lower corner (10, 10) becomes the origin of model space: a model x of 20 is expected as
  // 10.
  const std::string header = Section(
      "HEADER",
      Pairs({{9, "$EXTMIN"}, {10, "10"}, {20, "10"}, {9, "$EXTMAX"}, {10, "1000"}, {20, "1000"}}));
  const std::string line = Pairs({{8, "0"}, {10, "20"}, {20, "20"}, {11, "30"}, {21, "30"}});
  // Both lines have the same coordinates and differ only in group 67, which stands ahead of them;
  // any difference between the records comes from the paper-space mark.
  const Central d = ReadOk(
      header + EntitiesFile(Pairs({{0, "LINE"}}) + line + Pairs({{0, "LINE"}, {67, "1"}}) + line));
  EXPECT_EQ(d.entities[0].x1, 10);  // minus the $EXTMIN point
  EXPECT_EQ(d.entities[1].x1, 20);
  EXPECT_EQ(d.entities[1].paper_space, 1);
  EXPECT_EQ(d.header.has_paper_space, 1);
}

TEST_F(EntityTest, XlinesPointsAndSolids) {
  // Groups 11 and 21 of an XLINE are a direction, not a second point, so x2 is expected to be 0.6
  // as given.
  const QxEntityRecord x =
      ReadOne({{0, "XLINE"}, {8, "L"}, {10, "1"}, {20, "2"}, {11, "0.6"}, {21, "0.8"}});
  EXPECT_EQ(x.type, kEntXline);
  EXPECT_EQ(x.x1, 1);
  EXPECT_EQ(x.x2, 0.6);
  EXPECT_EQ(x.colour, 3);

  struct PointCase {
    const char* z;
    double x;
  };
  // Group 230 comes after the coordinates here, so x cannot be final when group 10 is read. An
  // extrusion z of -1 turns x from 7 to -7 and leaves y at 8.
  for (const PointCase& c : {PointCase{"1", 7}, PointCase{"-1", -7}}) {
    SCOPED_TRACE(c.z);
    const QxEntityRecord p = ReadOne({{0, "POINT"}, {8, "L"}, {10, "7"}, {20, "8"}, {230, c.z}});
    EXPECT_EQ(p.type, kEntPoint);
    EXPECT_EQ(p.x1, c.x);
    EXPECT_EQ(p.y1, 8);
    EXPECT_EQ(p.colour, 3);
  }

  struct SolidCase {
    const char* name;
    std::vector<Pair> colour_pairs;
    int32_t colour;
  };
  // For a SOLID the later of groups 8 and 62 wins: 62 = 5 followed by layer L gives 3. This
  // differs from LINE, where a colour given before the layer is kept.
  for (const SolidCase& c : {SolidCase{"layer colour", {{8, "L"}}, 3},
                             SolidCase{"own colour after the layer", {{8, "L"}, {62, "5"}}, 5},
                             SolidCase{"layer after the colour", {{62, "5"}, {8, "L"}}, 3}}) {
    SCOPED_TRACE(c.name);
    std::vector<Pair> solid = {{0, "SOLID"}};
    solid.insert(solid.end(), c.colour_pairs.begin(), c.colour_pairs.end());
    solid.insert(
        solid.end(),
        {{10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {12, "5"}, {22, "6"}, {13, "7"}, {23, "8"}});
    const Central d = ReadOk(Drawing(Pairs(solid), Layers()));
    const QxEntityRecord& s = d.entities[0];
    EXPECT_EQ(s.type, kEntSolid);
    // The first two corners change places: DXF corner 1 is (1, 2) and corner 2 is (3, 4), so x1 is
    // 3 and x2 is 1. Corners 3 and 4 keep theirs.
    EXPECT_EQ(s.x1, 3);  // DXF corner 2 first
    EXPECT_EQ(s.x2, 1);
    EXPECT_EQ(s.x3, 5);
    EXPECT_EQ(s.y4, 8);
    EXPECT_EQ(s.colour, c.colour);
    // In a solid's record align_v is no alignment: it carries the screen colour worked out from
    // the record's colour.
    EXPECT_EQ(s.align_v, ScreenColour(c.colour));
    EXPECT_EQ(d.header.solid_count, 1);
  }
}

TEST_F(EntityTest, CirclesAndArcs) {
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    double x, radius, start, end;
  };
  // Circles and arcs share one record type, and a full circle has 0 for both angles. Arc angles
  // are rounded to three decimals: 45.12345 gives 45.123 and 90.98765 gives 90.988. Seen from
  // below, an angle a becomes 180 - a and the ends change places, so 0 to 90 becomes 90 to 180 and
  // the centre's x turns from 10 to -10.
  const std::vector<Case> cases = {
      {"circle", {{0, "CIRCLE"}, {8, "L"}, {10, "10"}, {20, "0"}, {40, "2"}}, 10, 2, 0, 0},
      {"radius 0 turned round",
       {{0, "CIRCLE"}, {8, "L"}, {10, "10"}, {20, "0"}, {40, "0"}},
       10,
       0,
       180,
       180},
      {"three decimals",
       {{0, "ARC"}, {8, "L"}, {10, "10"}, {20, "0"}, {40, "2"}, {50, "45.12345"}, {51, "90.98765"}},
       10,
       2,
       45.123,
       90.988},
      {"seen from below",
       {{0, "ARC"}, {8, "L"}, {10, "10"}, {20, "0"}, {40, "2"}, {50, "0"}, {51, "90"}, {230, "-1"}},
       -10,
       2,
       90,
       180},
      {"from below to 360",
       {{0, "ARC"},
        {8, "L"},
        {10, "10"},
        {20, "0"},
        {40, "2"},
        {50, "270"},
        {51, "360"},
        {230, "-1"}},
       -10,
       2,
       270,
       360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QxEntityRecord e = ReadOne(c.pairs);
    EXPECT_EQ(e.type, kEntCircle);
    EXPECT_EQ(e.x1, c.x);
    EXPECT_EQ(e.radius, c.radius);
    EXPECT_DOUBLE_EQ(e.start_angle, c.start);
    EXPECT_DOUBLE_EQ(e.end_angle, c.end);
    EXPECT_EQ(e.x2, 1.0);
    EXPECT_EQ(e.colour, 3);
  }
}

TEST_F(EntityTest, Ellipses) {
  const std::string pi = "3.141592653589793";
  const std::string half_pi = "1.5707963267948966";
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    double radius, angle, start, end;
  };
  // The axis vector (groups 11, 21) gives radius and angle: (0, -5) is radius 5 at -90. Parameters
  // 41 and 42 are radians and come out as degrees counted from that axis. Equal parameters mean a
  // whole turn, so 90 to 90 becomes 90 to 450. From below they change sign and places, so 0 to 90
  // becomes -90 to 0, stored as 270 to 360.
  const std::vector<Case> cases = {
      {"axis up", {{11, "0"}, {21, "5"}, {41, "0"}, {42, "6.283185307179586"}}, 5, 90, 0, 360},
      {"axis down", {{11, "0"}, {21, "-5"}, {41, "0"}, {42, "6.283185307179586"}}, 5, -90, 0, 360},
      {"axis left", {{11, "-3"}, {21, "0"}, {41, "0"}, {42, pi}}, 3, 180, 0, 180},
      {"equal parameters", {{11, "4"}, {21, "0"}, {41, half_pi}, {42, half_pi}}, 4, 0, 90, 450},
      {"from below", {{11, "4"}, {21, "0"}, {41, "0"}, {42, half_pi}, {230, "-1"}}, 4, 0, 270, 360},
      // Seen from below, 30 to 60 degrees is the part from -60 to -30; it was taken as 120
      // to 150, the same part turned half round the centre.
      {"from below, a part",
       {{11, "4"}, {21, "0"}, {41, "0.5235987755982988"}, {42, "1.0471975511965976"}, {230, "-1"}},
       4, 0, 300, 330},
      {"from below, axis left",
       {{11, "-4"}, {21, "0"}, {41, "0.5235987755982988"}, {42, "1.0471975511965976"}, {230, "-1"}},
       4, 180, 300, 330},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Pair> pairs = {{0, "ELLIPSE"}, {8, "L"}, {10, "20"}, {20, "30"}, {40, "0.5"}};
    pairs.insert(pairs.end(), c.pairs.begin(), c.pairs.end());
    const QxEntityRecord e = ReadOne(pairs);
    EXPECT_EQ(e.type, kEntCircle);
    EXPECT_EQ(e.x1, 20);  // the centre is not mirrored
    EXPECT_EQ(e.x2, 0.5);
    EXPECT_DOUBLE_EQ(e.radius, c.radius);
    EXPECT_NEAR(e.angle, c.angle, 1e-9);
    EXPECT_NEAR(e.start_angle, c.start, 1e-6);
    EXPECT_NEAR(e.end_angle, c.end, 1e-6);
  }
}

// Entities of a tilted extrusion were taken in their object coordinates as if they lay
// flat (and their x scaled by the extrusion's z). Each becomes the projection of its world
// coordinates by the arbitrary-axis rule. With the extrusion (1, 0, 0) the object x axis
// is the world y axis and the object y axis the world z axis; with (0, 0.6, 0.8) the
// object x axis is world -x and the object y axis (0, -0.8, 0.6).
TEST_F(EntityTest, TiltedExtrusionsAreProjectedFromTheirPlane) {
  const std::vector<Pair> side = {{210, "1"}, {220, "0"}, {230, "0"}};
  const std::vector<Pair> slope = {{210, "0"}, {220, "0.6"}, {230, "0.8"}};
  // Takes the pairs by value, so the extrusion goes onto a copy and lands after the coordinates it
  // affects.
  auto with = [](std::vector<Pair> pairs, const std::vector<Pair>& extrusion) {
    pairs.insert(pairs.end(), extrusion.begin(), extrusion.end());
    return pairs;
  };
  {
    SCOPED_TRACE("a circle seen edge-on is a flat ellipse along y");
    const QxEntityRecord e =
        ReadOne(with({{0, "CIRCLE"}, {8, "L"}, {10, "10"}, {20, "0"}, {40, "5"}}, side));
    EXPECT_NEAR(e.x1, 0, 1e-9);
    EXPECT_NEAR(e.y1, 10, 1e-9);
    EXPECT_NEAR(e.radius, 5, 1e-9);
    EXPECT_NEAR(e.angle, 90, 1e-9);
    // The ratio is only bounded, not compared with 0, so a tiny ratio standing in for the flat
    // ellipse also passes.
    EXPECT_LT(e.x2, 1e-5);
    EXPECT_NEAR(e.end_angle - e.start_angle, 360, 1e-9);
  }
  {
    SCOPED_TRACE("an arc on a slope: axis along x, 0.8 across, running from the far side");
    // The object centre (30, 10) goes to x = -30 and y = -0.8 * 10 = -8.
    const QxEntityRecord e = ReadOne(with(
        {{0, "ARC"}, {8, "L"}, {10, "30"}, {20, "10"}, {40, "5"}, {50, "0"}, {51, "90"}}, slope));
    EXPECT_NEAR(e.x1, -30, 1e-9);
    EXPECT_NEAR(e.y1, -8, 1e-9);
    EXPECT_NEAR(e.radius, 5, 1e-9);
    EXPECT_NEAR(e.x2, 0.8, 1e-9);
    // Object angle 0 lies at world (-5, 0) from the centre, 90 at (0, -4): in the
    // ellipse's own parameter (its axis along -x or +x) that is the quarter of 180-270.
    const double a = std::fmod(e.angle + 360, 180);
    EXPECT_NEAR(a, 0, 1e-9);
    // The axis may point either way along x, and the parameter counts from it. The arc starts at
    // world (-5, 0) from the centre, which is parameter 180 on an axis along +x and 0 on one along
    // -x.
    const double start = std::cos(e.angle * 0.017453292519943295) > 0 ? 180 : 0;
    EXPECT_NEAR(std::fmod(e.start_angle + 360, 360), start, 1e-6);
    EXPECT_NEAR(e.end_angle - e.start_angle, 90, 1e-6);
  }
  {
    SCOPED_TRACE("a polyline's segments on a slope");
    // Two vertices make one line record; its second end (10, 10) projects to (-10, -8).
    const Central d = ReadOk(Drawing(
        Pairs(with({{0, "LWPOLYLINE"}, {8, "L"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "10"},
                    {20, "10"}},
                   slope)),
        Layers()));
    ASSERT_EQ(d.entities.size(), 1u);
    EXPECT_NEAR(d.entities[0].x2, -10, 1e-9);
    EXPECT_NEAR(d.entities[0].y2, -8, 1e-9);
  }
  {
    SCOPED_TRACE("an insert on a slope: turned half round, shrunk across");
    // The object x axis runs along world -x, so the turn is 180 with either sign and the x scale
    // stays 2. The y scale shrinks with the slope: 3 * 0.8 = 2.4.
    const QxEntityRecord e = ReadOne(with({{0, "INSERT"}, {8, "L"}, {2, "B"}, {10, "10"},
                                           {20, "20"}, {41, "2"}, {42, "3"}},
                                          slope));
    EXPECT_NEAR(e.x1, -10, 1e-9);
    EXPECT_NEAR(e.y1, -16, 1e-9);
    EXPECT_NEAR(std::fabs(std::fmod(e.angle, 360)), 180, 1e-9);
    EXPECT_NEAR(e.x2, 2, 1e-9);
    EXPECT_NEAR(e.y2, 3 * 0.8, 1e-9);
  }
  {
    SCOPED_TRACE("flat extrusions keep their own rule");
    const QxEntityRecord e = ReadOne(
        {{0, "CIRCLE"}, {8, "L"}, {10, "10"}, {20, "0"}, {40, "2"}, {210, "0"}, {220, "0"},
         {230, "-1"}});
    EXPECT_EQ(e.x1, -10);
    EXPECT_EQ(e.x2, 1.0);
  }
}

// The text of a block based at the origin that holds a single POINT; only the name differs between
// blocks.
std::string Block(const char* name) {
  return Pairs({{0, "BLOCK"},
                {8, "0"},
                {2, name},
                {10, "0"},
                {20, "0"},
                {0, "POINT"},
                {8, "0"},
                {10, "1"},
                {20, "1"},
                {0, "ENDBLK"}});
}

TEST_F(EntityTest, InsertsAndDimensions) {
  // The inserts come before the definitions in the file's order of reading: the pre-scan
  // wrote every block record first.
  const std::string blocks = Block("B") + Block("*D5");
  // The second insert has no group 42, so its y scale is 1; its extrusion of -1 negates x, x scale
  // and angle. "NONE" is not defined and gives block number 0. The last DIMENSION names the
  // ordinary block "B" and is expected as a plain block record.
  const std::string entities = Pairs({
      {0, "INSERT"},    {8, "L"},   {2, "B"},         {10, "10"},    {20, "20"},    {41, "2"},
      {42, "3"},        {50, "30"}, {0, "INSERT"},    {8, "L"},      {2, "B"},      {10, "10"},
      {20, "20"},       {41, "2"},  {50, "30"},       {230, "-1"},   {0, "INSERT"}, {8, "L"},
      {2, "NONE"},      {10, "1"},  {20, "1"},        {0, "INSERT"}, {8, "L"},      {2, "B"},
      {10, "1"},        {20, "1"},  {0, "DIMENSION"}, {8, "L"},      {2, "*D5"},    {12, "7"},
      {22, "8"},        {70, "33"}, {0, "DIMENSION"}, {8, "L"},      {2, "*D5"},    {70, "128"},
      {0, "DIMENSION"}, {8, "L"},   {2, "B"},         {70, "3"},     {370, "50"},
  });
  const Central d = ReadOk(Drawing(entities, Layers(), blocks));
  ASSERT_EQ(d.entities.size(), 7u);
  struct Case {
    int32_t type;
    int16_t block;
    double x1, y1, x2, y2, angle;
    int32_t align_h;
  };
  // One row per entity, in file order. Block numbers count from 1: "B" is 1 and "*D5" is 2. For
  // the three dimensions align_h depends on group 70: 33, 128 and 3 give 0, 1 and 2. Without
  // groups 12 and 22 a dimension's point stays at 0, 0.
  const Case cases[] = {
      {kEntBlock, 1, 10, 20, 2, 3, 30, 0}, {kEntBlock, 1, -10, 20, -2, 1, -30, 0},
      {kEntBlock, 0, 1, 1, 1, 1, 0, 0},    {kEntBlock, 1, 1, 1, 1, 1, 0, 0},
      {kEntDimBlock, 2, 7, 8, 1, 1, 0, 0}, {kEntDimBlock, 2, 0, 0, 1, 1, 0, 1},
      {kEntBlock, 1, 0, 0, 1, 1, 0, 2},
  };
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const QxEntityRecord& e = d.entities[i];
    EXPECT_EQ(e.type, cases[i].type);
    EXPECT_EQ(e.block, cases[i].block);
    EXPECT_EQ(e.x1, cases[i].x1);
    EXPECT_EQ(e.y1, cases[i].y1);
    EXPECT_EQ(e.x2, cases[i].x2);
    EXPECT_EQ(e.y2, cases[i].y2);
    EXPECT_EQ(e.angle, cases[i].angle);
    EXPECT_EQ(e.align_h, cases[i].align_h);
    EXPECT_EQ(e.colour, 3);
  }
  // Group 370 is stored in tenths of its value: 50 gives 5.
  EXPECT_EQ(d.entities[6].pen_width, 5);
  EXPECT_EQ(d.blocks[1].out_index, -1);  // *D5 is not output
}

}  // namespace
}  // namespace dxf_test
