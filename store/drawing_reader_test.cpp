#include "store/drawing_reader.h"

#include <gtest/gtest.h>

#include "store/test_support.h"

namespace store_test {
namespace {

class DrawingReaderTest : public StoreTest {
 protected:
  // A central file of a header with 2 layers, 3 entities and a 4-byte pool.
  void SetUp() override {
    StoreTest::SetUp();
    Drawing d;
    d.pool = "abcd";
    d.text_count = 1;
    d.layers = {Layer("0"), Layer("1")};
    d.entities = {Entity(kEntLine), Entity(kEntPoint), Entity(kEntText)};
    ASSERT_EQ(d.Assemble(), 0);
    bytes_ = CentralBytes();
  }
  // Writes the file with a changed header field (int32 at `offset`) or cut to `size`.
  void Spoil(size_t offset, int32_t value, size_t size = std::string::npos) {
    std::string b = bytes_.substr(0, size);
    if (offset + 4 <= b.size()) std::memcpy(&b[offset], &value, 4);
    ASSERT_TRUE(plat::testing::WriteFile(CentralPath(), b));
  }
  std::string bytes_;
};

TEST_F(DrawingReaderTest, DamagedFilesAreRefusedWithTheFault) {
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
    size_t size;
    const char* fault;
  } cases[] = {
      {"short header", 0, 0, 1000, "shorter than its header"},
      // The entities follow the header, the pool and the layers follow them.
      {"entity count beyond the next section", 1512, 4, std::string::npos, "STR starts before"},
      {"negative layer count", 1468, -1, std::string::npos, "negative count of LAY"},
      {"layers inside the header", 1444, 100, std::string::npos, "LAY starts before"},
      {"layers running into the entities", 1444, 1848, std::string::npos, "LAY starts before"},
      {"file cut inside the entities", 0, 0, 2000, "ENT ends beyond"},
      {"file cut inside the layers", 0, 0, bytes_.size() - 1, "LAY ends beyond"},
      {"offset beyond the file", 1460, 0x7fffff00, std::string::npos, "ENT ends beyond"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Spoil(c.offset, c.value, c.size);
    DrawingFile f;
    QxDrawingHeader h;
    ASSERT_EQ(f.Open(CentralPath(), "rb", &h), DrawingFile::kDamaged);
    EXPECT_NE(f.fault().what.find(c.fault), std::string::npos) << f.fault().what;
  }
}

TEST_F(DrawingReaderTest, RecordsAndTextsOutsideTheirSectionAreNotRead) {
  DrawingFile f;
  QxDrawingHeader h;
  ASSERT_EQ(f.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
  QxEntityRecord e;
  EXPECT_EQ(f.Read(QxSection::kEnt, 2, &e), 0);
  EXPECT_EQ(e.type, kEntText);
  EXPECT_EQ(f.Read(QxSection::kEnt, 3, &e), -1);
  EXPECT_EQ(f.Read(QxSection::kEnt, -1, &e), -1);
  EXPECT_EQ(f.Read(QxSection::kBro, 0, &e), -1);  // absent section
  EXPECT_EQ(f.RecordOffset(QxSection::kLay, 1), 1744 + 3 * 224 + 4 + 192);
  std::string text;
  EXPECT_EQ(f.ReadText(1, 3, &text), 0);
  EXPECT_EQ(text, "bcd");
  EXPECT_EQ(f.ReadText(2, 3, &text), -1);
  EXPECT_EQ(f.ReadText(-1, 1, &text), -1);
  EXPECT_EQ(f.ReadText(99, 0, &text), 0);  // length 0: the offset means nothing
  EXPECT_EQ(text, "");
}

// Read-only files are read through pages of the file kept in memory: records and texts
// that straddle a page end, the file's short last page and reads in any order must give
// the bytes of the file, and nothing beyond it.
TEST_F(StoreTest, ReadOnlyFilesReadRecordsAndTextsAcrossPageEndsAsTheFileHoldsThem) {
  Drawing d;
  for (int i = 0; i < 3000; ++i) d.pool += static_cast<char>('a' + i % 26);
  d.text_count = 1;
  d.layers = {Layer("0")};
  // Three times what the pages hold, so that every slot is taken over and over.
  const int64_t count =
      3 * static_cast<int64_t>(kReadPageSlots * kReadPageBytes / kEntityRecordSize);
  for (int64_t i = 0; i < count; ++i)
    d.entities.push_back(Entity(kEntLine, static_cast<double>(i)));
  ASSERT_EQ(d.Assemble(), 0);
  DrawingFile f;
  QxDrawingHeader h;
  ASSERT_EQ(f.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
  std::vector<int64_t> order;
  for (int64_t i = 0; i < count; ++i) order.push_back(i);               // forward
  for (int64_t i = count - 1; i >= 0; --i) order.push_back(i);          // backward
  for (int64_t k = 0; k < count; ++k) order.push_back(k * 97 % count);  // scattered
  for (int64_t i : order) {
    QxEntityRecord e;
    ASSERT_EQ(f.Read(QxSection::kEnt, i, &e), 0) << i;
    ASSERT_EQ(e.x1, static_cast<double>(i));
  }
  std::vector<QxEntityRecord> last(2);
  EXPECT_EQ(f.ReadRecords(QxSection::kEnt, count - 2, 2, last.data()), 0);
  EXPECT_EQ(last[1].x1, static_cast<double>(count - 1));
  EXPECT_EQ(f.ReadRecords(QxSection::kEnt, count - 1, 2, last.data()), -1);
  std::string text;
  EXPECT_EQ(f.ReadText(2990, 10, &text), 0);
  EXPECT_EQ(text, d.pool.substr(2990, 10));
  EXPECT_EQ(f.ReadText(0, 3000, &text), 0);
  EXPECT_EQ(text, d.pool);
}

// Files of the assembly by copying (and of earlier runs) hold the sections in the order
// STR, LAY, ..., ENT: they are read by their offsets as well.
TEST_F(DrawingReaderTest, SectionsAreFoundInWhateverOrderTheyLie) {
  QxDrawingHeader h;
  std::memcpy(&h, bytes_.data(), sizeof h);
  const std::string entities = bytes_.substr(h.ent_offset, 3 * 224);
  const std::string pool = bytes_.substr(h.pool_offset, 4);
  const std::string layers = bytes_.substr(h.lay_offset, 2 * 192);
  h.pool_offset = 1744;
  h.lay_offset = 1744 + 4;
  h.ent_offset = 1744 + 4 + 2 * 192;
  ASSERT_TRUE(plat::testing::WriteFile(CentralPath(), Bytes(h) + pool + layers + entities));
  DrawingFile f;
  ASSERT_EQ(f.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
  QxEntityRecord e;
  EXPECT_EQ(f.Read(QxSection::kEnt, 2, &e), 0);
  EXPECT_EQ(e.type, kEntText);
  QxLayerRecord layer;
  EXPECT_EQ(f.Read(QxSection::kLay, 1, &layer), 0);
  EXPECT_STREQ(layer.name, "1");
  std::string text;
  EXPECT_EQ(f.ReadText(0, 4, &text), 0);
  EXPECT_EQ(text, "abcd");
}

TEST_F(DrawingReaderTest, OpenErrorsAreReportedWithTheirTag) {
  DrawingFile f;
  QxDrawingHeader h;
  DrawingFile::Result r = f.Open(program_ / "none.QOV", "rb", &h);
  ASSERT_EQ(r, DrawingFile::kCannotOpen);
  ReportDrawingFileOpenError("X.QOV", "dat_fp", f, r);
  Spoil(1512, 4);
  r = f.Open(CentralPath(), "rb", &h);
  ReportDrawingFileOpenError("X.QOV", "dat_fp", f, r);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0], "X.QOV をオープンできない(dat_fp)");
  EXPECT_NE(Shown()[1].find("X.QOV は壊れています"), std::string::npos);
}

}  // namespace
}  // namespace store_test
