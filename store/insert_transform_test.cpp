#include "store/insert_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "store/test_support.h"

namespace store_test {
namespace {

class InsertTransformTest : public StoreTest {
 protected:
  QxEntityRecord& e = QxRecordBuffers.entity;
  QxDimRecord& d = QxRecordBuffers.dim;
};

TEST_F(InsertTransformTest, LineScaledRotatedAndPlaced) {
  e = Entity(kEntLine, 0, 0, 10, 0);
  TransformEntityByInsert(100, 100, 2, 2, 90);
  EXPECT_NEAR(e.x1, 100, 1e-6);
  EXPECT_NEAR(e.y1, 100, 1e-6);
  EXPECT_NEAR(e.x2, 100, 1e-6);
  EXPECT_NEAR(e.y2, 120, 1e-6);
}

TEST_F(InsertTransformTest, RotationKeepsQuadrants) {
  struct Case {
    double x, y, angle, ex, ey;
  } cases[] = {
      {0, 5, 90, -5, 0},   {0, -5, 90, 5, 0}, {-3, 0, 90, 0, -3},
      {3, 4, 180, -3, -4}, {0, 0, 45, 0, 0},
  };
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    RotateAboutOrigin(x, y, c.angle);
    EXPECT_NEAR(x, c.ex, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(y, c.ey, 1e-6) << c.x << "," << c.y;
  }
}

// A nested reference was placed by multiplying scales and adding angles, and then by a
// "mirror normalisation": a mirrored reference around a turned one came out turned half
// round. Each case is held against the product of the two mappings applied to two points.
TEST_F(InsertTransformTest, NestedReferencesLandWhereTheProductOfTheirMappingsPutsThem) {
  struct Case {
    const char* what;
    double sx, sy, a, own_sx, own_sy, own_a;
    bool plain;  // the multiplied scales and added angles stand as they are
  } cases[] = {
      {"identity around a turned mirror", 1, 1, 0, 1, -1, 30, true},
      {"equal scales around a mirror", 2, 2, 20, 1, -1, 30, true},
      {"mirror in y around a quarter turn", 1, -1, 0, 1, 1, 90, false},
      {"mirror in x around a quarter turn", -1, 1, 0, 1, 1, 90, false},
      {"mirror around a turn of -30", 1, -1, 0, 1, 1, -30, false},
      {"mirror around a half turn", 1, -1, 0, 1, 1, 180, true},
      {"mirror around a turned mirror", 1, -1, 15, 1, -1, 40, false},
      {"unequal scales around a quarter turn", 2, 1, 0, 1, 1, 90, false},
      {"turned outer around an unturned mirror", 3, 3, 45, -1, 1, 0, true},
  };
  auto map = [](double sx, double sy, double a, double& x, double& y) {
    x *= sx;
    y *= sy;
    RotateAboutOrigin(x, y, a);
  };
  for (const Case& c : cases) {
    double sx = c.sx, sy = c.sy, a = c.a;
    ComposeInsertTransform(sx, sy, a, c.own_sx, c.own_sy, c.own_a);
    if (c.plain) {
      EXPECT_EQ(sx, c.sx * c.own_sx) << c.what;
      EXPECT_EQ(sy, c.sy * c.own_sy) << c.what;
      EXPECT_EQ(a, c.a + c.own_a) << c.what;
    }
    for (auto [px, py] : {std::pair{10.0, 0.0}, std::pair{3.0, 7.0}}) {
      double ex = px, ey = py;
      map(c.own_sx, c.own_sy, c.own_a, ex, ey);
      map(c.sx, c.sy, c.a, ex, ey);
      double x = px, y = py;
      map(sx, sy, a, x, y);
      EXPECT_NEAR(x, ex, 1e-6) << c.what;
      EXPECT_NEAR(y, ey, 1e-6) << c.what;
    }
  }
}

TEST_F(InsertTransformTest, ArcsUnderMirrorAndScale) {
  struct Case {
    const char* what;
    double sx, sy, angle;
    double start, end, ratio;
    double e_start, e_end, e_radius;
  } cases[] = {
      {"mirrored in x", -1, 1, 0, 0, 90, 1, 270, 360, -1},
      {"rotated circle arc", 1, 1, 30, 0, 90, 1, 30, 120, 1},
      {"ellipse mirrored in y", 2, -1, 0, 0, 90, 0.5, 270, 360, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e = Entity(kEntCircle, 0, 0, c.ratio);
    e.radius = 1;
    e.start_angle = c.start;
    e.end_angle = c.end;
    TransformEntityByInsert(0, 0, c.sx, c.sy, c.angle);
    EXPECT_NEAR(e.start_angle, c.e_start, 1e-9);
    EXPECT_NEAR(e.end_angle, c.e_end, 1e-9);
    EXPECT_EQ(e.radius, c.e_radius);
  }
}

// Angles come from drawings as read: a huge one used to be folded by repeated subtraction,
// which never ends once 360 is below the value's precision.
TEST_F(InsertTransformTest, HugeAnglesFromADrawingEndTheFolding) {
  for (double big : {1e300, -1e300, 1e20}) {
    SCOPED_TRACE(big);
    e = Entity(kEntCircle, 0, 0, 0.5);
    e.radius = 1;
    e.angle = big;
    e.start_angle = big;
    e.end_angle = -big;
    TransformEntityByInsert(0, 0, 1, 1, big);
    e = Entity(kEntCircle, 0, 0, 2);
    e.radius = 1;
    e.start_angle = big;
    e.end_angle = -big;
    TransformEntityByInsert(0, 0, 1, -1, 0);
    EXPECT_TRUE(std::isfinite(e.end_angle));
  }
}

TEST_F(InsertTransformTest, TextsScaleTheirHeightAndMarkMirroring) {
  e = Entity(kEntText, 10, 0, 1, 2.5);
  e.text_len = 4;
  e.angle = 30;
  TransformEntityByInsert(0, 0, -1, 2, 20);
  EXPECT_EQ(QxInsertTransform.QxMirroredTextSeen, 1);
  EXPECT_DOUBLE_EQ(e.y2, 5);
  EXPECT_DOUBLE_EQ(e.angle, 50);
  EXPECT_DOUBLE_EQ(e.x2, 1);  // the width factor stays

  QxInsertTransform.QxMirroredTextSeen = 0;
  e = Entity(kEntText, 10, 0, 1, 2.5);
  TransformEntityByInsert(0, 0, 0, 0, 0);  // scale 0 counts as 1
  EXPECT_EQ(QxInsertTransform.QxMirroredTextSeen, 0);
  EXPECT_DOUBLE_EQ(e.x1, 10);
  EXPECT_DOUBLE_EQ(e.y2, 2.5);
}

TEST_F(InsertTransformTest, DimensionTextRescaledOnce) {
  d = {};
  d.type = kEntDim;
  d.dim_x2 = 10;
  d.text_x = 5;
  d.text_height = 2;
  std::strcpy(d.text, "10");
  EXPECT_EQ(TransformDimensionByInsert(0, 100, 0, 2, 2, 0), 1);
  EXPECT_STREQ(d.text, "20");
  EXPECT_EQ(d.dim_x1, 100);
  EXPECT_EQ(d.dim_x2, 120);
  EXPECT_EQ(d.text_x, 110);
  EXPECT_EQ(d.text_height, 4);
  EXPECT_EQ(d.text_spacing, 1);
  EXPECT_EQ(TransformDimensionByInsert(0, 0, 0, 2, 2, 0), 0);  // already remeasured
  EXPECT_STREQ(d.text, "20");

  // Unequal scales: the width factor follows the text direction.
  d = {};
  d.dim_x2 = 10;
  d.text_height = 1;
  d.text_angle = 90;
  std::strcpy(d.text, "10");
  TransformDimensionByInsert(0, 0, 0, 2, 4, 0);
  EXPECT_EQ(d.text_height, 2);
  EXPECT_EQ(d.text_spacing, 2);

  // A dimension of no length keeps its text.
  d = {};
  std::strcpy(d.text, "0");
  EXPECT_EQ(TransformDimensionByInsert(0, 0, 0, 3, 3, 0), 0);
  EXPECT_STREQ(d.text, "0");
}

}  // namespace
}  // namespace store_test
