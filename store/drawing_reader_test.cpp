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
      {"entity count beyond the file", 1512, 4, std::string::npos, "ENT ends beyond"},
      {"negative layer count", 1468, -1, std::string::npos, "negative count of LAY"},
      {"layers inside the header", 1444, 100, std::string::npos, "LAY starts before"},
      {"layers running into the entities", 1444, 1848, std::string::npos, "ENT starts before"},
      {"file cut inside the entities", 0, 0, bytes_.size() - 1, "ENT ends beyond"},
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
  EXPECT_EQ(f.RecordOffset(QxSection::kLay, 1), 1744 + 4 + 192);
  std::string text;
  EXPECT_EQ(f.ReadText(1, 3, &text), 0);
  EXPECT_EQ(text, "bcd");
  EXPECT_EQ(f.ReadText(2, 3, &text), -1);
  EXPECT_EQ(f.ReadText(-1, 1, &text), -1);
  EXPECT_EQ(f.ReadText(99, 0, &text), 0);  // length 0: the offset means nothing
  EXPECT_EQ(text, "");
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
