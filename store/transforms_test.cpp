#include "store/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/fs/fs.h"
#include "store/drawing_extents.h"
#include "store/record_blocks.h"
#include "store/test_support.h"

namespace store_test {
namespace {

class TransformsTest : public StoreTest {};

QxEntityRecord PaperSpace(QxEntityRecord e) {
  e.paper_space = 1;
  return e;
}

QxDimRecord Dimension(int32_t type, uint16_t group_start, int16_t group_count) {
  QxDimRecord d = {};
  d.type = type;
  d.dim_x1 = d.ext_x1 = 1;
  d.dim_x2 = d.ext_x2 = 2;
  d.text_x = 3;
  d.group_start = group_start;
  d.group_count = group_count;
  return d;
}

QxEntityRecord AsEntity(const QxDimRecord& d) {
  QxEntityRecord e;
  std::memcpy(&e, &d, sizeof e);
  return e;
}

TEST_F(TransformsTest, MoveByModeAndPaperSpace) {
  struct Case {
    const char* what;
    int mode;
    double dx;
    double model_x, paper_x;
  } cases[] = {
      {"mode 0 at scale 100", 0, 100, 100, 1},
      {"mode 1 keeps paper space", 1, 10, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d;
    d.scale = 100;
    d.entities = {Entity(kEntLine), PaperSpace(Entity(kEntLine))};
    ASSERT_EQ(d.Assemble(), 0);
    ASSERT_EQ(MoveCentralFile(c.mode, c.dx, 0), 0);
    QxEntityRecord model = ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
    QxEntityRecord paper = ReadBack<QxEntityRecord>(QxSection::kEnt, 1);
    EXPECT_EQ(model.x1, c.model_x);
    EXPECT_EQ(model.x2, c.model_x);
    EXPECT_EQ(paper.x1, c.paper_x);
    EXPECT_EQ(paper.x2, c.paper_x);
  }
}

TEST_F(TransformsTest, MoveFieldsByType) {
  Drawing d;
  QxEntityRecord solid = Entity(kEntSolid, 1, 1, 1, 1);
  solid.x3 = solid.y3 = solid.x4 = solid.y4 = 1;
  QxEntityRecord circle = Entity(kEntCircle, 1, 1, 1, 1);  // x2 is the axis ratio
  d.entities = {solid, circle, Entity(kEntJpeg, 1, 1, 1, 1), Entity(kEntDropped, 1, 1)};
  ASSERT_EQ(d.Assemble(), 0);
  ASSERT_EQ(MoveCentralFile(0, 5, 7), 0);
  QxEntityRecord s = ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
  EXPECT_EQ(s.x1 + s.x2 + s.x3 + s.x4, 24);
  EXPECT_EQ(s.y1 + s.y2 + s.y3 + s.y4, 32);
  QxEntityRecord c = ReadBack<QxEntityRecord>(QxSection::kEnt, 1);
  EXPECT_EQ(c.x1, 6);
  EXPECT_EQ(c.x2, 1);
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, 2).x1, 1);
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, 3).x1, 1);
}

// Types 20 and 21 are both dimensions: both move with their groups (21 used to stay).
TEST_F(TransformsTest, MoveDimensionsWithTheirGroups) {
  Drawing d;
  d.entities = {AsEntity(Dimension(kEntDim, 0, 3)), AsEntity(Dimension(kEntDim2, 3, 2))};
  d.dims = Bytes(Dimension(kEntDim, 0, 3)) + Bytes(Entity(kEntLine, 1, 1, 2, 2)) +
           Bytes(Entity(kEntText, 1, 1, 2, 2)) + Bytes(Dimension(kEntDim2, 3, 2)) +
           Bytes(Entity(kEntPoint, 1, 1));
  d.dim_count = 2;
  ASSERT_EQ(d.Assemble(), 0);
  ASSERT_EQ(MoveCentralFile(0, 10, 20), 0);
  for (int i = 0; i < 2; ++i) {
    QxDimRecord ent = ReadBack<QxDimRecord>(QxSection::kEnt, i);
    EXPECT_EQ(ent.dim_x1, 11);
    EXPECT_EQ(ent.ext_x2, 12);
    EXPECT_EQ(ent.text_x, 13);
    EXPECT_EQ(ent.dim_y1, 20);
  }
  EXPECT_EQ(ReadBack<QxDimRecord>(QxSection::kDim, 0).dim_x2, 12);
  QxEntityRecord line = ReadBack<QxEntityRecord>(QxSection::kDim, 1);
  EXPECT_EQ(line.x2, 12);
  EXPECT_EQ(line.y2, 22);
  QxEntityRecord text = ReadBack<QxEntityRecord>(QxSection::kDim, 2);
  EXPECT_EQ(text.x1, 11);
  EXPECT_EQ(text.x2, 2);  // texts move their insertion point only
  EXPECT_EQ(ReadBack<QxDimRecord>(QxSection::kDim, 3).text_x, 13);
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kDim, 4).x1, 11);
}

// A file of many blocks of records is moved a window of blocks at a time on several
// threads: every record moves once, paper space by the mode, and the groups of dimensions
// on both sides of a block's and a window's edge move with them.
TEST_F(TransformsTest, MoveOfManyBlocksMovesEveryRecordOnce) {
  const int64_t window = 32 * kRecordBlockSize;
  const int64_t count = window + 3 * kRecordBlockSize + 17;
  const std::vector<int64_t> dimensions = {
      5, kRecordBlockSize - 1, kRecordBlockSize, window - 1, window, count - 1};
  struct Case {
    const char* what;
    int mode;
    double paper_dx;  // what a paper-space record moves, at scale 4
  } cases[] = {{"mode 0", 0, 100 / 4.0}, {"mode 1 keeps paper space", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d;
    d.scale = 4;
    for (int64_t i = 0; i < count; ++i) {
      QxEntityRecord e = Entity(kEntLine, static_cast<double>(i), 1, static_cast<double>(i), 2);
      if (i % 997 == 3) e.paper_space = 1;
      d.entities.push_back(e);
    }
    for (size_t k = 0; k < dimensions.size(); ++k) {
      const auto group = static_cast<uint16_t>(2 * k);
      d.entities[static_cast<size_t>(dimensions[k])] = AsEntity(Dimension(kEntDim, group, 2));
      d.dims += Bytes(Dimension(kEntDim, group, 2)) + Bytes(Entity(kEntPoint, 7, 7));
    }
    d.dim_count = static_cast<int32_t>(dimensions.size());
    ASSERT_EQ(d.Assemble(), 0);
    ASSERT_EQ(MoveCentralFile(c.mode, 100, 50), 0);
    std::vector<QxEntityRecord> moved(static_cast<size_t>(count));
    DrawingFile file;
    QxDrawingHeader h;
    ASSERT_EQ(file.Open(DrawingFilePath(), "rb", &h), DrawingFile::kOk);
    ASSERT_EQ(file.ReadRecords(QxSection::kEnt, 0, count, moved.data()), 0);
    int wrong = 0;
    for (int64_t i = 0; i < count; ++i) {
      const QxEntityRecord& e = moved[static_cast<size_t>(i)];
      const auto x = static_cast<double>(i);
      if (IsDimensionType(e.type)) {
        QxDimRecord dim;
        std::memcpy(&dim, &e, sizeof dim);
        wrong += dim.dim_x1 != 101 || dim.text_y != 50;
      } else if (e.paper_space == 1) {
        wrong += e.x1 != x + c.paper_dx || e.x2 != x + c.paper_dx;
      } else {
        wrong += e.x1 != x + 100 || e.x2 != x + 100 || e.y1 != 51 || e.y2 != 52;
      }
    }
    EXPECT_EQ(wrong, 0);
    for (size_t k = 0; k < dimensions.size(); ++k) {
      EXPECT_EQ(ReadBack<QxDimRecord>(QxSection::kDim, static_cast<int64_t>(2 * k)).dim_x1, 101);
      EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kDim, static_cast<int64_t>(2 * k + 1)).x1, 107);
    }
  }
}

// A failed move used to report success.
TEST_F(TransformsTest, FailedMoveReportsFailure) {
  EXPECT_EQ(MoveCentralFile(0, 1, 1), -1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "移動失敗");
}

TEST_F(TransformsTest, ScaleGeometryButNotInsertScalesOrDimensions) {
  Drawing d;
  QxEntityRecord circle = Entity(kEntCircle, 1, 2, 1);
  circle.radius = 5;
  QxEntityRecord text = Entity(kEntText, 1, 1, 1, 2.5);
  QxEntityRecord insert = Entity(kEntBlock, 3, 4, 1.5, 1.5);
  d.entities = {circle, text, insert, AsEntity(Dimension(kEntDim, 0, 1))};
  d.dims = Bytes(Dimension(kEntDim, 0, 1));
  d.dim_count = 1;
  d.blocks = {Block("A", 0, 1), Block("B", 1, 0)};
  d.contents = {Entity(kEntLine, 1, 1, 2, 2), Entity(kEntLine, 1, 1, 2, 2)};
  ASSERT_EQ(d.Assemble(), 0);
  ASSERT_EQ(ScaleCentralFile(2), 0);
  QxEntityRecord c = ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
  EXPECT_EQ(c.radius, 10);
  EXPECT_EQ(c.x1, 2);
  EXPECT_EQ(c.x2, 1);  // the axis ratio stays
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, 1).y2, 5);
  QxEntityRecord i = ReadBack<QxEntityRecord>(QxSection::kEnt, 2);
  EXPECT_EQ(i.x1, 6);
  EXPECT_EQ(i.x2, 1.5);
  EXPECT_EQ(ReadBack<QxDimRecord>(QxSection::kEnt, 3).dim_x2, 2);
  // Only the records the blocks own are scaled.
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kBda, 0).x2, 4);
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kBda, 1).x2, 2);

  std::strcpy(QxFolders.ProgramFolder, "/nonexistent/");
  EXPECT_EQ(ScaleCentralFile(2), -1);
}

class ZoomAllTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ProgramSettings.s6DDS = 4;  // A4
  }
};

TEST_F(ZoomAllTest, MovesToOriginFitsAndCentres) {
  Drawing d;
  // A paper-space record is placed by the paper: it does not widen the model's extents.
  QxEntityRecord paper = Entity(kEntPoint, 500, 500);
  paper.paper_space = 1;
  // A dimension moves with its group in the dimension section.
  QxDimRecord dim = Dimension(kEntDim, 0, 2);
  dim.dim_x1 = dim.ext_x1 = 11;
  dim.dim_x2 = dim.ext_x2 = 12;
  dim.text_x = 13;
  dim.dim_y1 = dim.ext_y1 = dim.dim_y2 = dim.ext_y2 = dim.text_y = 10;
  d.entities = {Entity(kEntLine, 5, 5, 105, 55), paper, AsEntity(dim)};
  d.dims = Bytes(dim) + Bytes(Entity(kEntLine, 10, 10, 20, 10));
  d.dim_count = 1;
  d.scale = 2;
  ASSERT_EQ(d.Assemble(), 0);
  zoom_all();
  EXPECT_EQ(QxReadingExtents.QxDrawnExtents.max_x, 100);
  EXPECT_EQ(QxReadingExtents.QxDrawnExtents.max_y, 50);
  const QxDrawingHeader h = HeaderOnDisk();
  EXPECT_STREQ(h.paper_name, "A4");
  EXPECT_DOUBLE_EQ(h.scale, 0.5);  // 100 x 50 on 297 x 210 mm
  EXPECT_DOUBLE_EQ(h.ext_max_x, 148.5);
  QxEntityRecord line = ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
  // At the origin, then centred: ((297 x 0.5 - 100) / 2, (210 x 0.5 - 50) / 2).
  EXPECT_DOUBLE_EQ(line.x1, 24.25);
  EXPECT_DOUBLE_EQ(line.y1, 27.5);
  EXPECT_DOUBLE_EQ(line.x2, 124.25);
  // The paper-space point moves in paper millimetres: to the origin at the drawing's scale
  // then, and to the centre at the one chosen.
  QxEntityRecord point = ReadBack<QxEntityRecord>(QxSection::kEnt, 1);
  EXPECT_DOUBLE_EQ(point.x1, 500 - 5 / 2.0 + 24.25 / 0.5);
  EXPECT_DOUBLE_EQ(point.y1, 500 - 5 / 2.0 + 27.5 / 0.5);
  EXPECT_DOUBLE_EQ(ReadBack<QxDimRecord>(QxSection::kEnt, 2).dim_x1, 11 - 5 + 24.25);
  EXPECT_DOUBLE_EQ(ReadBack<QxDimRecord>(QxSection::kDim, 0).dim_x1, 11 - 5 + 24.25);
  EXPECT_DOUBLE_EQ(ReadBack<QxEntityRecord>(QxSection::kDim, 1).x2, 20 - 5 + 24.25);
  // The whole move is kept as the placement, so that writers can take it back: it was
  // left out, and DXF and JWC outputs came out moved by it.
  EXPECT_DOUBLE_EQ(h.place_dx, 24.25 - 5);
  EXPECT_DOUBLE_EQ(h.place_dy, 27.5 - 5);
}

TEST_F(ZoomAllTest, MeasuresThroughNestedInserts) {
  Drawing d;
  // Block 1 holds a line and an insert of block 2 at (10, 0); block 2 holds a line.
  d.blocks = {Block("OUTER", 0, 2), Block("INNER", 2, 1)};
  QxEntityRecord nested = Entity(kEntBlock, 10, 0, 1, 1);
  nested.block = 2;
  d.contents = {Entity(kEntLine, 0, 0, 1, 1), nested, Entity(kEntLine, 0, 0, 0, 30)};
  QxEntityRecord insert = Entity(kEntBlock, 100, 100, 2, 2);
  insert.block = 1;
  d.entities = {Entity(kEntLine, 100, 100, 101, 101), insert};
  ASSERT_EQ(d.Assemble(), 0);
  zoom_all();
  // The inner line reaches (100 + 20, 100 + 60).
  EXPECT_DOUBLE_EQ(QxReadingExtents.QxDrawnExtents.max_x, 20);
  EXPECT_DOUBLE_EQ(QxReadingExtents.QxDrawnExtents.max_y, 60);
}

TEST_F(ZoomAllTest, SelfInsertingBlockEnds) {
  Drawing d;
  QxEntityRecord self = Entity(kEntBlock, 1, 0, 1, 1);
  self.block = 1;
  d.blocks = {Block("LOOP", 0, 2)};
  d.contents = {Entity(kEntLine, 0, 0, 1, 0), self};
  QxEntityRecord insert = Entity(kEntBlock, 0, 0, 1, 1);
  insert.block = 1;
  d.entities = {insert};
  ASSERT_EQ(d.Assemble(), 0);
  zoom_all();
  // The assembly leaves the reference that closes the circle out: one level is drawn.
  EXPECT_DOUBLE_EQ(QxReadingExtents.QxDrawnExtents.max_x, 1);
}

TEST_F(ZoomAllTest, LeavesOtherKindsAndDrawingsWithNothingDrawn) {
  Drawing jww;
  jww.source_kind = kSourceJww;
  jww.entities = {Entity(kEntLine, 5, 5, 6, 6)};
  ASSERT_EQ(jww.Assemble(), 0);
  std::string before = CentralBytes();
  zoom_all();
  EXPECT_EQ(CentralBytes(), before);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "zoom_allはDWG･DXF読込時のみ利用できます");

  // Construction lines and texts marked invisible draw nothing to measure.
  Drawing nothing;
  QxEntityRecord hidden = Entity(kEntText, 5, 5, 1, 10);
  hidden.flags = 1;
  hidden.text_len = 3;
  nothing.entities = {Entity(kEntXline, 5, 5), hidden};
  ASSERT_EQ(nothing.Assemble(), 0);
  before = CentralBytes();
  zoom_all();
  EXPECT_EQ(CentralBytes(), before);
}

// zoom_all measured lines alone: a drawing of circles, texts or solids kept its old window
// (or, without any line, start values) and came out off its page.
TEST_F(ZoomAllTest, MeasuresEveryKindTheWalkDraws) {
  struct Case {
    const char* what;
    QxEntityRecord record;
    QxExtents expected;  // before the move to the origin
  };
  QxEntityRecord circle = Entity(kEntCircle, 100, 50, 1.0);
  circle.radius = 10;
  QxEntityRecord arc = circle;  // 0 to 90 degrees: the quarter up and right
  arc.end_angle = 90;
  QxEntityRecord ellipse = Entity(kEntCircle, 100, 50, 0.5);
  ellipse.radius = 20;
  ellipse.angle = 90;  // major axis upright
  ellipse.end_angle = 360;
  QxEntityRecord text = Entity(kEntText, 10, 20, 1, 8);
  text.text_len = 5;  // five bytes of half the height
  text.width_factor = 1;
  QxEntityRecord solid = Entity(kEntSolid, 1, 2, 30, 2);
  solid.x3 = 1;
  solid.y3 = 40;
  solid.x4 = 30;
  solid.y4 = 40;
  const Case cases[] = {
      {"circle", circle, {90, 40, 110, 60}},   {"arc", arc, {100, 50, 110, 60}},
      {"ellipse", ellipse, {90, 30, 110, 70}}, {"text", text, {10, 20, 30, 28}},
      {"solid", solid, {1, 2, 30, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d;
    d.entities = {c.record};
    ASSERT_EQ(d.Assemble(), 0);
    zoom_all();
    const QxExtents& e = QxReadingExtents.QxDrawnExtents;
    EXPECT_NEAR(e.max_x, c.expected.max_x - c.expected.min_x, 1e-9);
    EXPECT_NEAR(e.max_y, c.expected.max_y - c.expected.min_y, 1e-9);
    EXPECT_NEAR(HeaderOnDisk().place_dx - ReadBack<QxEntityRecord>(QxSection::kEnt, 0).x1,
                -c.record.x1, 1e-9);
  }
}

// A file of many blocks is measured a window of blocks at a time on several threads, the
// references expanded afterwards: the box is the one of the records in their order. A
// spline whose points run over a block's edge measures them as points (they are lines
// here, reaching far if measured as lines); of 0 and -0 reached by a reference and by
// another record, the first in the file stays.
TEST_F(ZoomAllTest, MeasureOfManyBlocksIsTheOneInOrder) {
  const int64_t window = 32 * kRecordBlockSize;
  const int64_t count = window + 2 * kRecordBlockSize + 5;
  struct Case {
    const char* what;
    int64_t spline;         // the spline's head, its points after it
    int64_t reference;      // an insert of block 1, whose line starts at x 0 (+0)
    int64_t negative_zero;  // a point at x -0
    QxExtents expected;
    bool min_x_negative;
  } cases[] = {
      {"spline over a block's edge, -0 first",
       kRecordBlockSize - 1,
       3000,
       2000,
       {-0.0, 1, 5000, 9000},
       true},
      {"spline over a window's edge, +0 first",
       window - 2,
       2000,
       3000,
       {0.0, 1, 5000, 9000},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d;
    d.blocks = {Block("TALL", 0, 1)};
    d.contents = {Entity(kEntLine, 0, 0, 0, 8990)};
    for (int64_t i = 0; i < count; ++i) {
      const double x = 1 + static_cast<double>(i % 100);
      d.entities.push_back(Entity(kEntLine, x, 1, x, 2));
    }
    QxEntityRecord spline = Entity(kEntSpline, 10, 10);
    spline.text_len = 4;  // the head and three points
    d.entities[static_cast<size_t>(c.spline)] = spline;
    for (int64_t k = 1; k <= 3; ++k) {
      d.entities[static_cast<size_t>(c.spline + k)] = Entity(kEntLine, 5000, 10, 1e9, 1e9);
    }
    QxEntityRecord insert = Entity(kEntBlock, 0, 10, 1, 1);
    insert.block = 1;
    d.entities[static_cast<size_t>(c.reference)] = insert;
    d.entities[static_cast<size_t>(c.negative_zero)] = Entity(kEntPoint, -0.0, 3);
    ASSERT_EQ(d.Assemble(), 0);
    DrawingFile file;
    QxDrawingHeader h;
    ASSERT_EQ(file.Open(DrawingFilePath(), "rb", &h), DrawingFile::kOk);
    QxExtents box;
    ASSERT_TRUE(MeasureDrawnExtents(fileno(file.get()), file.map(), 1, &box));
    EXPECT_EQ(box.min_x, c.expected.min_x);
    EXPECT_EQ(std::signbit(box.min_x), c.min_x_negative);
    EXPECT_EQ(box.min_y, c.expected.min_y);
    EXPECT_EQ(box.max_x, c.expected.max_x);
    EXPECT_EQ(box.max_y, c.expected.max_y);
  }
}

}  // namespace
}  // namespace store_test
