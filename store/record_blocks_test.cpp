/*
 * Runs record walks against a real central file of 2051 ENT records. Each record carries its own
 * index in x1, so a record handed over at the wrong place shows up, and the edits mark y1, so what
 * reached the file can be told from what did not. The file is closed before records are read back
 * to check the edits.
 */
#include "store/record_blocks.h"

#include <gtest/gtest.h>

#include "store/test_support.h"

namespace store_test {
namespace {

// Two whole blocks and a partial one, so that a walk crosses block ends and stops at the
// section's last record, not at the end of a block.
constexpr int64_t kRecords = 2 * kRecordBlockSize + 3;

class RecordBlocksTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Drawing d;
    d.layers = {Layer("0")};
    for (int64_t i = 0; i < kRecords; ++i) {
      d.entities.push_back(Entity(kEntLine, static_cast<double>(i)));
    }
    d.dims = Bytes(Entity(kEntPoint, -1));  // a section after ENT that no walk may touch
    d.dim_count = 1;
    ASSERT_EQ(d.Assemble(), 0);
  }
};

// The DIM record after ENT keeps its -1, which shows that the last, partial block was written with
// its own length of 3.
TEST_F(RecordBlocksTest, EveryRecordIsHandedOnceInOrderAndWrittenBack) {
  DrawingFile f;
  QxDrawingHeader h;
  ASSERT_EQ(f.Open(CentralPath(), "r+b", &h), DrawingFile::kOk);
  int64_t expected = 0;
  auto edit = [&](QxEntityRecord& e, int64_t index) {
    EXPECT_EQ(index, expected);
    EXPECT_EQ(e.x1, static_cast<double>(index));
    ++expected;
    e.y1 = 1;
    return true;
  };
  ASSERT_EQ(WalkRecordBlocks<QxEntityRecord>(f, QxSection::kEnt, 0, kRecords, true, edit), 0);
  EXPECT_EQ(expected, kRecords);
  ASSERT_EQ(f.Close(), 0);
  // Indices 0, 1023, 1024 and 2050: the two ends of the run and both sides of the first block
  // boundary.
  for (int64_t i : {int64_t{0}, kRecordBlockSize - 1, kRecordBlockSize, kRecords - 1}) {
    EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, i).y1, 1) << i;
  }
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kDim, 0).x1, -1);
}

TEST_F(RecordBlocksTest, ARefusalStopsTheWalkAndKeepsWhatWasHandedOver) {
  DrawingFile f;
  QxDrawingHeader h;
  ASSERT_EQ(f.Open(CentralPath(), "r+b", &h), DrawingFile::kOk);
  // Index 1029 is the sixth record of the second block, so that block is written back only in
  // part.
  const int64_t refused = kRecordBlockSize + 5;
  auto edit = [&](QxEntityRecord& e, int64_t index) {
    e.y1 = 1;
    return index != refused;
  };
  EXPECT_EQ(WalkRecordBlocks<QxEntityRecord>(f, QxSection::kEnt, 0, kRecords, true, edit), -1);
  ASSERT_EQ(f.Close(), 0);
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, refused).y1, 1);
  // This record was read with the same block but never handed over, so its place in the file is
  // untouched.
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, refused + 1).y1, 0);
}

TEST_F(RecordBlocksTest, RangesBeyondTheSectionAreRefused) {
  DrawingFile f;
  QxDrawingHeader h;
  ASSERT_EQ(f.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
  std::vector<QxEntityRecord> block(4);
  EXPECT_EQ(f.ReadRecords(QxSection::kEnt, kRecords - 2, 2, block.data()), 0);
  EXPECT_EQ(block[1].x1, static_cast<double>(kRecords - 1));
  // Starts at 2049 and asks for one record more than the section has; the whole read is refused,
  // not shortened.
  EXPECT_EQ(f.ReadRecords(QxSection::kEnt, kRecords - 2, 3, block.data()), -1);
  EXPECT_EQ(f.ReadRecords(QxSection::kEnt, -1, 2, block.data()), -1);
  // ReadRecords refuses a count of zero, whereas a walk over zero records reads nothing and
  // returns 0.
  EXPECT_EQ(f.ReadRecords(QxSection::kEnt, 0, 0, block.data()), -1);
  EXPECT_EQ(f.ReadRecords(QxSection::kBro, 0, 1, block.data()), -1);  // absent section
  auto never = [](const QxEntityRecord&, int64_t) { return true; };
  // The first two blocks, 1 to 2048, are read and handed over; the third asks for 2049 to 2051,
  // and 2051 does not exist.
  EXPECT_EQ(WalkRecordBlocks<QxEntityRecord>(f, QxSection::kEnt, 1, kRecords, false, never), -1);
  EXPECT_EQ(WalkRecordBlocks<QxLayerRecord>(f, QxSection::kEnt, 0, 1, false,
                                            [](const QxLayerRecord&, int64_t) { return true; }),
            -1);  // a record type of another size
}

}  // namespace
}  // namespace store_test
