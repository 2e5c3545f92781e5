/*
 * Runs the geometry helpers over small tables of inputs and expected results, then the culling
 * test against a paper of 420 by 297. The helper tests need no set-up, while the culling tests
 * read and write the process-wide QxCulling, so their fixture resets it before and after each of
 * them. Results that pass through trigonometric functions or square roots are mostly compared
 * within a tolerance.
 */
#include "core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(GeometryTest, FoldsAnglesIntoZeroTo360) {
  struct Case {
    double angle, folded;
  } cases[] = {{0, 0}, {360, 360}, {720, 360}, {1080, 360}, {725, 5}, {-90, 270},
               {-360, 0}, {-720, 0}, {-370, 350}, {359.5, 359.5}};
  // Streaming the angle names the failing row, since all rows share this one assertion.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(FoldAngle(c.angle), c.folded) << c.angle;
}

// Stepping by 360 never ends for a huge or infinite angle; folding must still return.
TEST(GeometryTest, FoldingEndsForHugeAngles) {
  const double huge = FoldAngle(1e300);
  EXPECT_GE(huge, 0.0);
  EXPECT_LE(huge, 360.0);
  // An infinite angle has no direction, so NaN is expected instead of some angle in range. NaN
  // equals nothing, not even itself, hence isnan and no equality check.
  EXPECT_TRUE(std::isnan(FoldAngle(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(FoldAngle(std::numeric_limits<double>::quiet_NaN())));
}

TEST(GeometryTest, MirrorsAngles) {
  EXPECT_DOUBLE_EQ(MirrorAngle180(270), 270);  // -90 folded
  EXPECT_DOUBLE_EQ(MirrorAngle180(0), 180);
  EXPECT_DOUBLE_EQ(MirrorAngle180(-900), 360);  // 1080 folded
  EXPECT_DOUBLE_EQ(MirrorAngle360(0), 360);
  EXPECT_DOUBLE_EQ(MirrorAngle360(30), 330);
  EXPECT_DOUBLE_EQ(MirrorAngle360(400), 320);  // -40 folded
}

TEST(GeometryTest, SetVectorAngleKeepsTheLength) {
  // The vector (3, 4) has length 5, so at 90 degrees it becomes (0, 5), and 450 degrees points the
  // same way as 90. The zero vector has no direction of its own and must stay zero.
  struct Case {
    double x, y, angle, want_x, want_y;
  } cases[] = {{3, 4, 90, 0, 5}, {3, 4, -90, 0, -5}, {1, 0, 450, 0, 1},
               {0, 0, 45, 0, 0}, {-2, 0, 180, -2, 0}};
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    SetVectorAngle(x, y, c.angle);
    // The cosine of 90 degrees computed in doubles is not exactly 0, so the results are compared
    // within a small absolute tolerance.
    EXPECT_NEAR(x, c.want_x, 1e-12) << c.angle;
    EXPECT_NEAR(y, c.want_y, 1e-12) << c.angle;
  }
}

TEST(GeometryTest, ScaleGlyphMetricsAppliesTheWidthToFirstAndThird) {
  double a = 1, b = 1, c = 3, d = -2;
  // The 99 goes to the ignored parameter and must leave no trace: a = 1 * 2 * 0.5 = 1 and c = 3 *
  // 2 * 0.5 = 3, while b and d are only doubled.
  EXPECT_EQ(ScaleGlyphMetrics(2.0, 99.0, 0.5, a, b, c, d), 0);
  EXPECT_DOUBLE_EQ(a, 1.0);
  EXPECT_DOUBLE_EQ(b, 2.0);
  EXPECT_DOUBLE_EQ(c, 3.0);
  EXPECT_DOUBLE_EQ(d, -4.0);
}

TEST(GeometryTest, OffsetAlongAngleMovesAlongAndAcross) {
  // In the third row 10 % of 10 moves the point 1 along x and 20 % moves it 2 along y, from (1, 1)
  // to (2, 3). Positive across points 90 degrees counterclockwise from the angle.
  struct Case {
    int along, across;
    double x, y, length, angle, want_x, want_y;
  } cases[] = {{50, 0, 0, 0, 10, 90, 0, 5},
               {0, 100, 0, 0, 10, 0, 0, 10},
               {10, 20, 1, 1, 10, 0, 2, 3},
               {-100, 0, 5, 5, 2, 180, 7, 5}};
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    OffsetAlongAngle(c.along, c.across, x, y, c.length, c.angle);
    EXPECT_NEAR(x, c.want_x, 1e-12) << c.along << " " << c.across;
    EXPECT_NEAR(y, c.want_y, 1e-12) << c.along << " " << c.across;
  }
}

TEST(GeometryTest, TriangleAreaIsZeroNotNanForCollinearPoints) {
  EXPECT_NEAR(TriangleArea(0, 0, 4, 0, 0, 3), 6.0, 1e-12);
  EXPECT_NEAR(TriangleArea(1, 1, 1, 5, 4, 1), 6.0, 1e-12);
  // Rounding can push the product under Heron's square root slightly below 0, which would give
  // NaN. The tolerance grows with t * t because an area does.
  for (double t : {0.1, 0.3, 1.7, 1e6 + 0.1}) {
    const double area = TriangleArea(0, 0, t, t, 3 * t, 3 * t);
    EXPECT_FALSE(std::isnan(area)) << t;
    EXPECT_NEAR(area, 0.0, 1e-6 * t * t) << t;
  }
  EXPECT_EQ(TriangleArea(2, 2, 2, 2, 2, 2), 0.0);
}

class GeometryCullTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCullingState();
    QxCulling.X2 = 420;
    QxCulling.Y2 = 297;
  }
  void TearDown() override { ResetCullingState(); }
};

TEST_F(GeometryCullTest, TestsAgainstTheEnlargedPaperWindow) {
  // The screen limits are 420 + 10 * 420 = 4620 and 297 + 10 * 297 = 3267; in PDF mode they are
  // 424.2 and 299.97.
  struct Case {
    int32_t mode;
    double x, y;
    int want;
  } cases[] = {
      // On screen the window reaches ten paper sizes beyond every edge; the edge passes.
      {0, 4620, 3267, 0},   {0, 4621, 0, -1},     {0, 0, 3267.5, -1},
      {0, -4200, -2970, 0}, {0, -4200.5, 0, -1},  {0, 0, -2971, -1},
      {1, 4621, 0, -1},     {2, -4200, 3267, 0},
      // PDF output culls a hundredth of the paper beyond its edge (the scale is chosen for
      // drawings up to half a percent larger than the paper).
      {3, 424.3, 0, -1},    {3, 424.2, 297, 0},   {3, 0, 0, 0},
      {3, -4.2, 0, 0},      {3, -4.3, 0, -1},     {3, 0, 300, -1},
      {3, 0, -2.97, 0},
  };
  for (const Case& c : cases) {
    QxCulling.QxOutputMode = c.mode;
    EXPECT_EQ(CullTestPoint(c.x, c.y), c.want) << c.mode << ": " << c.x << ", " << c.y;
  }
}

TEST_F(GeometryCullTest, EveryPointPassesWhileCullingIsOff) {
  QxCulling.CullingEnabled = 0;
  for (int32_t mode : {0, 3}) {
    QxCulling.QxOutputMode = mode;
    // This point is far outside the window in both modes, so only the switch can let it pass.
    EXPECT_EQ(CullTestPoint(1e9, -1e9), 0);
    EXPECT_EQ(CullTestPoint(421, 0), 0);
  }
}

}  // namespace
