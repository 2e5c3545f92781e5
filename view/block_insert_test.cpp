/*
 * Checks what inserting a block draws by reading the lines the walk hands to the JWC output
 * instead of looking at pixels. A test fills a WalkDrawing with layers, blocks, block contents and
 * top-level entities and writes it out, then RedrawAll walks it with the output mode switched to
 * JWC. The output pointer and the mode are globals, so both must be set before the redraw, and the
 * mode goes back to the screen afterwards.
 */
#include <cmath>
#include <cstdio>

#include "view/view_test_support.h"

namespace view_test {
namespace {

class BlockInsertTest : public ViewTest {
 protected:
  // The JWC lines the walk writes for the drawing.
  std::vector<std::string> JwcLines(const WalkDrawing& d) {
    EXPECT_EQ(d.Write(), 0);
    RecordingOutputs out;
    QxWalkOutputs.jwc = &out;
    QxCulling.QxOutputMode = kOutputModeJwc;
    view_.RedrawAll(0);
    QxCulling.QxOutputMode = kOutputModeScreen;
    // The output pointer refers to the local out, so it has to be cleared before this function
    // returns.
    ResetWalkOutputs();
    return out.calls;
  }
  // The scales travel in x2 and y2. Block and layer numbers count from 1: Insert(2, ...) places
  // the second entry of d.blocks, and layer 1 is the first of d.layers.
  static QxEntityRecord Insert(int16_t block, double x, double y, double sx, double sy,
                               double angle) {
    QxEntityRecord e = Entity(kEntBlock, x, y, sx, sy);
    e.block = block;
    e.angle = angle;
    e.layer = 1;
    return e;
  }
};

// A mirrored reference around a turned one was drawn turned half round (the scales were
// multiplied, the angles added and the signs "normalised"); it must land where the DXF
// output, which nests the references, puts it.
TEST_F(BlockInsertTest, NestedReferencesLandWhereTheOutputNestsThem) {
  // The inner insert acts first, then the outer. In the first case the quarter turn takes (10, 0)
  // to (0, 10) and the outer mirror takes that to (0, -10). In the third the inner mirror leaves
  // the point on the x axis, and turns of 30 and 20 bring it to 50 degrees: (6.427876, 7.660444).
  struct Case {
    const char* what;
    double outer_sx, outer_sy, outer_a, inner_sx, inner_sy, inner_a;
    double x, y;  // where the block's line (0, 0)-(10, 0) ends
  } cases[] = {
      {"mirror in y around a quarter turn", 1, -1, 0, 1, 1, 90, 0, -10},
      {"mirror in x around a quarter turn", -1, 1, 0, 1, 1, 90, 0, 10},
      {"turned mirror inside a turned insert", 1, 1, 20, 1, -1, 30, 6.427876, 7.660444},
      {"mirror around a turn of -30", 1, -1, 0, 1, 1, -30, 8.660254, 5},
  };
  for (const Case& c : cases) {
    WalkDrawing d;
    d.layers = {Layer("0")};
    d.blocks = {Block("OUTER", 0, 1), Block("INNER", 1, 1)};
    d.contents = {Insert(2, 0, 0, c.inner_sx, c.inner_sy, c.inner_a),
                  Entity(kEntLine, 0, 0, 10, 0)};
    d.entities = {Insert(1, 0, 0, c.outer_sx, c.outer_sy, c.outer_a)};
    const std::vector<std::string> lines = JwcLines(d);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "WriteJwcLine %lf,%lf %lf,%lf", &x1, &y1, &x2, &y2), 4)
        << lines[0];
    EXPECT_NEAR(x1, 0, 1e-6) << c.what;
    EXPECT_NEAR(y1, 0, 1e-6) << c.what;
    EXPECT_NEAR(x2, c.x, 1e-5) << c.what;
    EXPECT_NEAR(y2, c.y, 1e-5) << c.what;
  }
}

// BYBLOCK members and BYLAYER members (which a DXF block keeps for layer 0) were drawn
// white: they take the insert's colour and the colour of the insert's layer.
TEST_F(BlockInsertTest, MembersTakeTheColoursOfTheInsert) {
  // The insert's layer has colour 1. Colour 0 takes the insert's colour, or the layer's 1 where
  // the insert itself has 256; a member with 256 takes 1 even when the insert has 5.
  struct Case {
    const char* what;
    int32_t insert_colour;
    int32_t member_colour;
    int32_t drawn;
  } cases[] = {
      {"BYBLOCK member of an insert in colour 5", 5, 0, 5},
      {"BYLAYER member of an insert in colour 5", 5, 256, 1},
      {"BYBLOCK member of a BYLAYER insert", 256, 0, 1},
      {"member in its own colour", 5, 3, 3},
  };
  for (const Case& c : cases) {
    WalkDrawing d;
    QxLayerRecord red = Layer("RED");
    red.colour = 1;
    d.layers = {red};
    d.blocks = {Block("B", 0, 1)};
    QxEntityRecord member = Entity(kEntLine, 0, 0, 10, 0);
    member.colour = c.member_colour;
    member.layer = 1;
    d.contents = {member};
    QxEntityRecord insert = Insert(1, 0, 0, 1, 1, 0);
    insert.colour = c.insert_colour;
    d.entities = {insert};
    const std::vector<std::string> lines = JwcLines(d);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    char colour[16];
    std::snprintf(colour, sizeof colour, "%06X", AciToRgb(c.drawn));
    EXPECT_EQ(lines[0].substr(lines[0].size() - 6), colour) << c.what;
  }
}

TEST_F(BlockInsertTest, ScalesAndBlocksThatDrawNothing) {
  // The check is strict on both sides, so a scale of 0.00001 still draws. The one block has number
  // 1, which leaves 0 and 2 without a block, and an empty name makes the member count 0.
  struct Case {
    const char* what;
    int16_t block;
    double sx;
    const char* name;
    size_t lines;
  } cases[] = {
      {"plain", 1, 1, "B", 1},
      {"scale within 0.00001 of zero", 1, 0.000009, "B", 0},
      {"scale of exactly 0.00001 is drawn", 1, 0.00001, "B", 1},
      {"block number beyond the blocks", 2, 1, "B", 0},
      {"block number 0", 0, 1, "B", 0},
      {"block without a name", 1, 1, "", 0},
  };
  for (const Case& c : cases) {
    WalkDrawing d;
    d.layers = {Layer("0")};
    d.blocks = {Block(c.name, 0, 1)};
    d.contents = {Entity(kEntLine, 0, 0, 10, 0)};
    d.entities = {Insert(c.block, 0, 0, c.sx, 1, 0)};
    EXPECT_EQ(JwcLines(d).size(), c.lines) << c.what;
  }
}

TEST_F(BlockInsertTest, ByBlockLineTypeComesFromTheOutermostInsert) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  d.blocks = {Block("B", 0, 1)};
  QxEntityRecord member = Entity(kEntLine, 0, 0, 10, 0);
  member.linetype = 256;
  d.contents = {member};
  QxEntityRecord insert = Insert(1, 0, 0, 1, 1, 0);
  insert.linetype = 4;
  d.entities = {insert};
  ASSERT_EQ(d.Write(), 0);
  // WriteJwcLine has no arguments, so the override reads the line type from the shared entity
  // record while the walk still holds the member there.
  struct LinetypeOutput : JwcWalkOutput {
    std::vector<int32_t> linetypes;
    int WriteJwcLine() override {
      linetypes.push_back(QxRecordBuffers.entity.linetype);
      return 0;
    }
    int WriteJwcPoint() override { return 0; }
    int WriteJwcArc() override { return 0; }
    int WriteJwcText(int, plat::gdi::ColorRef, double, double, double, double,
                     std::string_view) override {
      return 0;
    }
  } out;
  QxWalkOutputs.jwc = &out;
  QxCulling.QxOutputMode = kOutputModeJwc;
  view_.RedrawAll(0);
  QxCulling.QxOutputMode = kOutputModeScreen;
  EXPECT_EQ(out.linetypes, std::vector<int32_t>{4});
}

TEST_F(BlockInsertTest, MirroredArcTurnsAround) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  d.blocks = {Block("B", 0, 1)};
  QxEntityRecord arc = Entity(kEntCircle, 10, 0, 1.0);
  arc.radius = 5;
  arc.start_angle = 0;
  arc.end_angle = 90;
  d.contents = {arc};
  d.entities = {Insert(1, 100, 100, -1, 1, 0)};
  const std::vector<std::string> calls = JwcLines(d);
  ASSERT_EQ(calls.size(), 1u);
  // The centre moves from (10, 0) to (100 - 10, 100). Mirrored, the quarter from 0 to 90 covers 90
  // to 180; radius -5 with 270 to 360 is that same arc, since a negative radius points half a turn
  // the other way.
  EXPECT_EQ(calls[0], "WriteJwcArc 90,100 r-5 270-360");
}

}  // namespace
}  // namespace view_test
