#include <cmath>

#include "view/view_test_support.h"

namespace view_test {
namespace {

// The drawers on a window of 400 x 300 showing world (0, 0)-(400, 300) at scale 1, y' =
// 300 - y; culling off.
class DrawersTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Attach(400, 300);
    QxWalk.device = &device_;
    QxWalk.client_width = 401;
    QxWalk.client_height = 301;
    QxViewWindow.scale = 1;
    QxViewWindow.flip_top = 300;
    QxViewWindow.point_marks = 1.0;
    QxCulling.CullingEnabled = 0;
    QxRecordBuffers.header.paper_width = 420;
    QxRecordBuffers.header.scale = 1;
    device_.Clear();
  }
  QxEntityRecord& e = QxRecordBuffers.entity;
  RecordingOutputs out_;
};

TEST_F(DrawersTest, PointMarks) {
  e = Entity(kEntPoint, 10, 280);
  view_.DrawPoint(0);
  EXPECT_EQ(device_.Text(),
            "MoveTo 8 19\nLineTo 8 21\nMoveTo 9 18\nLineTo 9 22\nMoveTo 10 18\nLineTo 10 22\n"
            "MoveTo 11 18\nLineTo 11 22\nMoveTo 12 19\nLineTo 12 21\n");
  device_.Clear();
  e.text_offset = 1;  // a temporary point of Jw_cad: a diamond
  view_.DrawPoint(0);
  EXPECT_EQ(device_.Text(), "Polyline 8 20 10 22 12 20 10 18 8 20\n");
  device_.Clear();
  e = Entity(kEntPoint, -5, 280);  // outside the client area
  view_.DrawPoint(0);
  QxViewWindow.point_marks = 0.0;
  e = Entity(kEntPoint, 10, 280);
  view_.DrawPoint(0);
  EXPECT_EQ(device_.Text(), "");
}

TEST_F(DrawersTest, CirclesAndArcsBySize) {
  struct Case {
    const char* what;
    double radius;
    double start, end;
    const char* expected;
  } cases[] = {
      {"full circle", 50, 0, 0, "Arc 50 200 150 300 150 250 150 250\n"},
      {"arc 0-90: radial points right and top", 50, 0, 90, "Arc 50 200 150 300 150 250 100 200\n"},
      {"arc across 0: end taken a turn on", 50, 270, 90, "Arc 50 200 150 300 100 300 100 200\n"},
      {"one pixel circle (s = 2): a plus", 0.5, 0, 0,
       "MoveTo 99 250\nLineTo 101 250\nMoveTo 100 249\nLineTo 100 251\n"},
      {"one pixel arc: nothing", 0.5, 0, 90, ""},
      {"s = 4: the device's arc", 1, 0, 0, "Arc 99 249 101 251 101 250 101 250\n"},
      {"very short arc on one pixel: nothing", 50, 10, 10.001, ""},
  };
  for (const Case& c : cases) {
    device_.Clear();
    e = Entity(kEntCircle, 100, 50, 1.0);
    e.radius = c.radius;
    e.start_angle = c.start;
    e.end_angle = c.end;
    view_.DrawArc(0);
    EXPECT_EQ(device_.Text(), c.expected) << c.what;
  }
}

TEST_F(DrawersTest, EllipseStepsEndWhateverTheSetting) {
  for (int kebu : {0, 1, 20, 5000}) {
    ProgramSettings.sKEBU = kebu;
    device_.Clear();
    e = Entity(kEntCircle, 200, 150, 0.5);
    e.radius = 100;
    e.start_angle = 0;
    e.end_angle = 1e300;  // damaged: folded, not stepped through
    view_.DrawArc(0);
    EXPECT_GT(Calls("LineTo").size(), 0u) << kebu;
    EXPECT_LT(Calls("LineTo").size(), 700u) << kebu;
  }
}

TEST_F(DrawersTest, FarCoordinatesAreClippedNearTheClientArea) {
  QxViewWindow.scale = 1e6;  // high zoom: y' = -y, 1e-6 world units a pixel
  QxViewWindow.flip_top = 0;
  e = Entity(kEntLine, -1e6, -0.0001, 1e6, -0.0001);
  view_.DrawLine(0);
  ASSERT_EQ(Calls("MoveTo").size(), 1u) << device_.Text();
  for (const std::string& c : device_.calls()) {
    int x = 0;
    int y = 0;
    ASSERT_EQ(std::sscanf(c.c_str(), "%*s %d %d", &x, &y), 2);
    EXPECT_LE(std::abs(x), 5000) << c;
  }
  // A huge circle passing through the window is drawn as its visible part.
  device_.Clear();
  e = Entity(kEntCircle, 0.0002, -1e3, 1.0);
  e.radius = 1e3 - 0.0001;
  view_.DrawArc(0);
  EXPECT_GT(Calls("LineTo").size(), 10u);
  EXPECT_TRUE(Calls("Arc").empty());
}

TEST_F(DrawersTest, HatchingOnMultiplesOfThePitch) {
  // Pitch paper_width x scale / 500 x 100 / 6HPI = 1 with a paper of 500 at scale 1.
  QxRecordBuffers.header.paper_width = 500;
  QxCulling.QxOutputMode = kOutputModeJwc;
  QxWalkOutputs.jwc = &out_;
  e = Entity(kEntSolid);
  view_.DrawSolidFill(0, 0, 0, 10, 0, 0, 10);
  ASSERT_EQ(out_.calls.size(), 10u);
  EXPECT_EQ(out_.calls.front(), "WriteJwcLine 10,0 10,0 FFFFFF");  // zero length at 10
  EXPECT_EQ(out_.calls.back(), "WriteJwcLine 1,9 1,0 FFFFFF");     // none at 0
  // Far coordinates: no overflow, and a bounded number of lines.
  out_.calls.clear();
  view_.DrawSolidFill(0, -1e15, 0, 1e15, 0, 0, 1);
  EXPECT_LE(out_.calls.size(), 100000u);
  EXPECT_GT(out_.calls.size(), 0u);
  QxCulling.QxOutputMode = kOutputModeScreen;
}

TEST_F(DrawersTest, SolidsInJwcAndJwwOutput) {
  QxRecordBuffers.header.paper_width = 500;
  e = Entity(kEntSolid, 0, 0, 10, 0);
  e.x3 = 0, e.y3 = 10, e.x4 = 0, e.y4 = 10;
  // JWC with fills left out: only the edge P1-P2 as a line of type 1 and colour 1.
  QxJwOutputOptions.JwcFillsLeftOut = 1;
  QxCulling.QxOutputMode = kOutputModeJwc;
  QxWalkOutputs.jwc = &out_;
  view_.DrawSolid(0);
  ASSERT_EQ(out_.calls.size(), 1u);
  EXPECT_EQ(out_.calls[0].substr(0, 22), "WriteJwcLine 0,0 10,0 ");
  EXPECT_EQ(e.type, kEntSolid);
  // JWW with 7SHN: three lines a-b, a-c, b-c.
  out_.calls.clear();
  ProgramSettings.s7SHN = 1;
  QxCulling.QxOutputMode = kOutputModeJww;
  QxWalkOutputs.jww = &out_;
  e = Entity(kEntSolid, 0, 0, 10, 0);
  e.x3 = 0, e.y3 = 10, e.x4 = 0, e.y4 = 10;
  view_.DrawSolid(0);
  EXPECT_EQ(out_.calls, (std::vector<std::string>{"WriteJwwEntity 1 0 type1 10,0 0,10",
                                                  "WriteJwwEntity 1 0 type1 10,0 0,0",
                                                  "WriteJwwEntity 1 0 type1 0,10 0,0"}));
  QxCulling.QxOutputMode = kOutputModeScreen;
}

TEST_F(DrawersTest, ArrowHeadLengthLimits) {
  ProgramSettings.s6ALA = 90;  // wings at +-45 degrees
  struct Case {
    int limit;
    double length;
    double tip_to_other;
    double expected_wing;
  } cases[] = {
      {1, 10, 100, 10},      // leader, long enough
      {1, 10, 6, 5},         // leader shorter than 1.2 heads: 6 / 1.2
      {0, 10, 100, 10},      // dimension, long enough
      {0, 10, 20, 5},        // dimension: at most a quarter of the distance
  };
  for (const Case& c : cases) {
    device_.Clear();
    e = Entity(kEntLeader);
    view_.DrawArrowHead(0, 0, 100, 100, 100 + c.tip_to_other, 100, c.length, c.limit);
    const auto lines = Calls("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    int x = 0;
    int y = 0;
    std::sscanf(lines[0].c_str(), "LineTo %d %d", &x, &y);
    EXPECT_NEAR(std::hypot(x - 100, y - 200), c.expected_wing, 1.0) << c.tip_to_other;
  }
  device_.Clear();
  view_.DrawArrowHead(0, 0, 100, 100, 200, 100, 0, 1);  // length 0: nothing
  EXPECT_EQ(device_.Text(), "");
}

TEST_F(DrawersTest, FilledArrowHeadAndLeaderEnds) {
  ProgramSettings.sVDRM = 1;
  ProgramSettings.s6ALH = 10;
  e = Entity(kEntLeader, 100, 100, 300, 100);
  view_.DrawLeader(0);
  EXPECT_EQ(Calls("LineTo").size(), 1u);
  EXPECT_EQ(Calls("FillPolygon").size(), 1u) << device_.Text();
  device_.Clear();
  ProgramSettings.sVDRM = 2;  // a point at the start
  e = Entity(kEntLeader, 100, 100, 300, 100);
  view_.DrawLeader(0);
  EXPECT_EQ(Calls("LineTo").size(), 6u);  // the line and the five strokes of the mark
}

}  // namespace
}  // namespace view_test
