/*
 * Checks the shift on a small central file: Build writes the drawing and its header to disk and
 * clears the header buffer, then each test calls ShiftDrawingForOutput and reads records and
 * header back from the file.
 */
#include "store/output_shift.h"

#include <gtest/gtest.h>

#include "store/test_support.h"

namespace store_test {
namespace {

class OutputShiftTest : public StoreTest {
 protected:
  // A line, a dimension head and a paper-space point, placed on an A2 sheet at scale 1.
  void Build(double place_dx, double place_dy) {
    Drawing d;
    d.layers = {Layer("0")};
    QxEntityRecord paper = Entity(kEntPoint, 5, 6);
    paper.paper_space = 1;
    d.entities = {Entity(kEntLine, 110, 60, 210, 160), paper};
    ASSERT_EQ(d.Assemble(), 0);
    QxDrawingHeader& h = QxRecordBuffers.header;
    // 594 x 420 at scale 2 covers 1188 x 840, the same as the maximum extents, so both flags lead
    // to the half sizes 594 and 420.
    h.paper_width = 594;
    h.paper_height = 420;
    h.scale = 2;
    h.ext_max_x = 1188;
    h.ext_max_y = 840;
    h.place_dx = place_dx;
    h.place_dy = place_dy;
    DrawingFile f;
    // Open fills on_disk, so the values just set in h survive until WriteHeader stores them.
    QxDrawingHeader on_disk;
    ASSERT_EQ(f.Open(CentralPath(), "r+b", &on_disk), DrawingFile::kOk);
    ASSERT_EQ(f.WriteHeader(h), 0);
    ASSERT_EQ(f.Close(), 0);
    QxRecordBuffers.header = {};  // the shift reads the header from the file
  }
};

TEST_F(OutputShiftTest, TakesThePlacementBackAndAppliesItAgain) {
  Build(100, 50);
  EXPECT_EQ(ShiftDrawingForOutput(1), 0);
  QxEntityRecord line = ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
  EXPECT_EQ(line.x1, 10);
  EXPECT_EQ(line.y1, 10);
  EXPECT_EQ(line.x2, 110);
  EXPECT_EQ(line.y2, 110);
  // Paper-space records move by the offset in paper millimetres.
  QxEntityRecord paper = ReadBack<QxEntityRecord>(QxSection::kEnt, 1);
  // The scale is 2, so the offset 100, 50 is 50, 25 on paper.
  EXPECT_EQ(paper.x1, 5 - 50);
  EXPECT_EQ(paper.y1, 6 - 25);
  QxDrawingHeader h = HeaderOnDisk();
  EXPECT_EQ(h.half_width, 594);
  EXPECT_EQ(h.half_height, 420);
  EXPECT_EQ(QxRecordBuffers.header.half_width, 594);

  EXPECT_EQ(ShiftDrawingForOutput(0), 0);
  line = ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
  EXPECT_EQ(line.x1, 110);
  EXPECT_EQ(line.y2, 160);
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, 1).x1, 5);
  h = HeaderOnDisk();
  EXPECT_EQ(h.half_width, 594);  // half of ext_max_x
  EXPECT_EQ(h.half_height, 420);
  EXPECT_EQ(h.place_dx, 100);  // the placement itself stays
  EXPECT_TRUE(Shown().empty());
}

TEST_F(OutputShiftTest, WithoutPlacementOnlyTheHeaderChanges) {
  Build(0, 0);
  // The bytes after the header hold the records; they must stay identical while the header is
  // rewritten.
  const std::string before = CentralBytes().substr(kHeaderSize);
  EXPECT_EQ(ShiftDrawingForOutput(1), 0);
  EXPECT_EQ(CentralBytes().substr(kHeaderSize), before);
  EXPECT_EQ(HeaderOnDisk().half_width, 594);
  EXPECT_EQ(ShiftDrawingForOutput(0), 0);
  EXPECT_EQ(CentralBytes().substr(kHeaderSize), before);
}

// Build is not called here, so there is no central file to open.
TEST_F(OutputShiftTest, MissingCentralFileIsLeftToTheCaller) {
  EXPECT_EQ(ShiftDrawingForOutput(1), -1);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace store_test
