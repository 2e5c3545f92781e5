#include <cmath>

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
    ResetWalkOutputs();
    return out.calls;
  }
  static QxEntityRecord Insert(int16_t block, double x, double y, double sx, double sy,
                               double angle) {
    QxEntityRecord e = Entity(kEntBlock, x, y, sx, sy);
    e.block = block;
    e.angle = angle;
    e.layer = 1;
    return e;
  }
};

TEST_F(BlockInsertTest, NestedMirrorIsNormalised) {
  // Inner insert (1, -1) at 30 degrees inside an outer one at 20: Sx 1 > Sy -1 and A 50
  // give Sx -1, Sy 1; then Sx < Sy with A > 0 gives Sx 1, Sy -1 again.
  WalkDrawing d;
  d.layers = {Layer("0")};
  d.blocks = {Block("OUTER", 0, 1), Block("INNER", 1, 1)};
  d.contents = {Insert(2, 0, 0, 1, -1, 30), Entity(kEntLine, 0, 0, 10, 0)};
  d.entities = {Insert(1, 0, 0, 1, 1, 20)};
  const std::vector<std::string> lines = JwcLines(d);
  ASSERT_EQ(lines.size(), 1u);
  // (10, 0) with sy -1 and 50 degrees: (cos 50, sin 50) x 10.
  EXPECT_EQ(lines[0].substr(0, 30), "WriteJwcLine 0,0 6.42788,7.660");
}

TEST_F(BlockInsertTest, ScalesAndBlocksThatDrawNothing) {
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
  EXPECT_EQ(calls[0], "WriteJwcArc 90,100 r-5 270-360");
}

}  // namespace
}  // namespace view_test
