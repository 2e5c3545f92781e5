#include <cmath>

#include "view/view_test_support.h"

namespace view_test {
namespace {

class TransformTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    QxViewWindow.home_pending = 0;
    QxViewWindow.zoom_notices = 0;
  }
};

TEST_F(TransformTest, WorldToScreenTruncatesTowardZeroAfterAddingAHalf) {
  QxViewWindow.origin_x = 10;
  QxViewWindow.origin_y = 20;
  QxViewWindow.scale = 2;
  struct Case {
    int axis;
    double value;
    int32_t pixels;
  } cases[] = {
      {1, 10, 0},      // the origin
      {1, 9.5, 0},     // one pixel left: -1 + 0.5 truncates to 0
      {1, 8.65, -2},   // -2.7 + 0.5 = -2.2 gives -2, not the nearest -3
      {1, 11.3, 3},    // 2.6 + 0.5
      {2, 20.24, 0},   // 0.48 + 0.5
      {0, 4.25, 9},    // a length: 8.5 + 0.5
      {1, 1e300, 1 << 28},  // far beyond: clamped, not undefined
      {1, -1e300, -(1 << 28)},
      {1, NAN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view_.WorldToScreen(c.axis, c.value), c.pixels) << c.axis << " " << c.value;
  }
}

TEST_F(TransformTest, SetViewWindowScaleLimitsAndHistory) {
  Attach(400, 400);
  // 100 x 50 in a client of right = bottom = 400: W = H = 401, sx = 4.01, sy = 8.02.
  view_.SetViewWindow(0, 0, 100, 50);
  EXPECT_DOUBLE_EQ(QxViewWindow.scale, 4.01);
  EXPECT_DOUBLE_EQ(QxViewWindow.zoom_in_limit, 200.5);  // fixed by the first window
  // Corners in any order: the same scale and history entry, the origin at the first corner.
  view_.SetViewWindow(100, 50, 0, 0);
  EXPECT_DOUBLE_EQ(QxViewWindow.scale, 4.01);
  EXPECT_EQ(QxViewWindow.origin_x, 100);
  EXPECT_EQ(QxViewWindow.history[0].x_min, 0);
  EXPECT_EQ(QxViewWindow.history[0].x_max, 100);
  EXPECT_EQ(QxViewWindow.history[0].y_max, 50);
  // Beyond the zoom-in limit: 0.98 of it; below 1/2000 of it: the limit / 1900.98.
  view_.SetViewWindow(0, 0, 1, 1);
  EXPECT_DOUBLE_EQ(QxViewWindow.scale, 200.5 * 0.98);
  view_.SetViewWindow(0, 0, 1e6, 1e6);
  EXPECT_DOUBLE_EQ(QxViewWindow.scale, 200.5 / 1900.98);
  // Four windows: the history keeps the last three.
  view_.SetViewWindow(0, 0, 7, 7);
  EXPECT_EQ(QxViewWindow.history[0].x_max, 7);
  EXPECT_EQ(QxViewWindow.history[1].x_max, 1e6);
  EXPECT_EQ(QxViewWindow.history[2].x_max, 1);
}

TEST_F(TransformTest, ZoomNoticesOnlyWhereAsked) {
  Attach(400, 400);
  QxViewWindow.zoom_notices = 1;
  view_.SetViewWindow(0, 0, 100, 100);
  view_.SetViewWindow(0, 0, 0.01, 0.01);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "これ以上拡大できません");
  QxStartup.QxRunContext = 2;  // the command-line conversion applies no limits
  view_.SetViewWindow(0, 0, 0.001, 0.001);
  EXPECT_DOUBLE_EQ(QxViewWindow.scale, 401 / 0.001);
  QxStartup.QxRunContext = 0;
}

TEST_F(TransformTest, PointMarksOffInPdfOutput) {
  Attach(400, 400);
  view_.SetViewWindow(0, 0, 100, 100);
  EXPECT_EQ(QxViewWindow.point_marks, 1.0);
  QxCulling.QxOutputMode = kOutputModePdf;
  view_.SetViewWindow(0, 0, 100, 100);
  EXPECT_EQ(QxViewWindow.point_marks, 0.0);
  QxCulling.QxOutputMode = kOutputModeScreen;
}

TEST_F(TransformTest, PaperSpaceRecordsMoveByTheOffsetAndScale) {
  QxRecordBuffers.header.scale = 10;
  QxRecordBuffers.header.plim_min_x = 1;
  QxRecordBuffers.header.plim_min_y = 2;
  QxEntityRecord& e = QxRecordBuffers.entity;
  e = Entity(kEntSolid, 1, 1, 2, 2);
  e.x3 = 3, e.y3 = 3, e.x4 = 4, e.y4 = 4;
  e.radius = 5;
  view_.ApplyPaperSpaceScale();
  EXPECT_EQ(e.x1, 20);
  EXPECT_EQ(e.y1, 30);
  EXPECT_EQ(e.x2, 30);
  EXPECT_EQ(e.y4, 60);
  EXPECT_EQ(e.radius, 50);
  e = Entity(kEntText, 0, 0, 1, 2.5);
  view_.ApplyPaperSpaceScale();
  EXPECT_EQ(e.y2, 25);  // the height
  EXPECT_EQ(e.x2, 1);   // the width factor stays
}

}  // namespace
}  // namespace view_test
