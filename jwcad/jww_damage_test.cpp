// Damaged JWW files: refused with the reader's message, or read up to the damage (and the
// damage reported), never a crash, a hang or a read past the file.
#include <gtest/gtest.h>

#include <cstring>

#include "jwcad/jww_reader_test_support.h"

namespace jwcad_test {
namespace {

using jww_test::Head;
using jww_test::JwwFile;
using jww_test::Texted;

constexpr const char* kDamaged = "データが壊れているため、壊れた位置";
constexpr const char* kUnreadable = "このファイルの読み込みすることができません";
constexpr const char* kResyncQuestion = "読込みを途中で中断した可能性があります。";

bool ShownHas(const std::vector<std::string>& shown, const char* part) {
  for (const std::string& s : shown) {
    if (s.find(part) != std::string::npos) return true;
  }
  return false;
}

// A file cut at any byte is refused (in its header, or before its object list can be
// found) or read up to the cut, which is reported when it took objects away.
TEST_F(JwwReaderTest, AFileCutAnywhereIsRefusedOrReadUpToTheCut) {
  for (int version : {351, 700}) {
    JwwFile f = jww_test::EveryClassDrawing(version);
    const std::string whole = f.Bytes();
    // Every byte of the object list and after it; the header at a stride.
    for (size_t cut = 0; cut < whole.size(); cut += cut < f.list_offset ? 211 : 13) {
      SCOPED_TRACE(std::to_string(version) + " cut at " + std::to_string(cut));
      plat::testing::Ui().Reset();
      const int result = ReadBytes(whole.substr(0, cut));
      const std::vector<std::string> shown = Shown();
      ASSERT_TRUE(result == 0 || result == -1);
      if (result == -1) {
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(cut < f.list_offset + 13) << shown[0];
      } else if (cut < f.objects_end) {
        EXPECT_TRUE(ShownHas(shown, kDamaged));
      }
      EXPECT_EQ(QxJwwReader.head_size, 13);
    }
  }
}

TEST_F(JwwReaderTest, DamageInTheObjectListEndsTheReadingThere) {
  struct Case {
    const char* what;
    std::function<void(JwwFile&)> damage;
    size_t lines_read;
  };
  const Case cases[] = {
      {"a count beyond the file", [](JwwFile& f) { f.count_delta = 40; }, 6},
      {"a count in the long form", [](JwwFile& f) { f.long_count = true; }, 6},
      {"a tag that names no class",
       [](JwwFile& f) { f.RawObject(std::string("\x0A\x80", 2) + std::string(60, '\0')); }, 3},
      {"a string longer than what is left",
       [](JwwFile& f) {
         f.RawObject(std::string("\x03\x80", 2) + std::string(15, '\0') + std::string(68, '\0') +
                     "\xFF\xFF\xFF\xFF\xFF\x7F");
       },
       3},
      {"a class introduction of a name that is no class",
       [](JwwFile& f) { f.RawObject(std::string("\xFF\xFF\x58\x02\x08\x00" "CDataXyz", 14)); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::testing::Ui().Reset();
    JwwFile f(600);
    f.Line(Head(), 0, 0, 1, 0);
    f.Text(Head(), Texted("t", 0, 0));
    f.Line(Head(), 0, 0, 2, 0);
    f.Line(Head(), 0, 0, 3, 0);
    const bool after_three = std::string(c.what) != "a count beyond the file" &&
                             std::string(c.what) != "a count in the long form";
    if (after_three) c.damage(f);
    for (int i = 4; i <= 6; ++i) f.Line(Head(), 0, 0, i, 0);
    if (!after_three) c.damage(f);
    ASSERT_EQ(Read(f), 0);
    Central central;
    Load(&central);
    EXPECT_EQ(central.OfType(kEntLine).size(), c.lines_read);
    EXPECT_EQ(ShownHas(Shown(), kDamaged), c.lines_read != 6 || f.count_delta != 0);
  }
}

// The question comes once per read, and not within the last ten objects; with yes the
// reading goes on at the object found after the damage, which may lie some bytes on (the
// reading went on two bytes after the damaged tag, inside the bytes before the object).
TEST_F(JwwReaderTest, ResynchronisationGoesOnAtTheObjectFound) {
  for (int answer : {plat::ui::kIdYes, plat::ui::kIdNo}) {
    SCOPED_TRACE(answer);
    plat::testing::Ui().Reset();
    JwwFile f(600);
    for (int i = 1; i <= 30; ++i) {
      f.Line(Head(), 0, 0, i, 0);
      // Three stray bytes before the 6th and the 9th line.
      if (i == 5 || i == 8) f.RawObject("\x33\x91\x55");
    }
    plat::testing::Ui().PushAnswer(answer);
    ASSERT_EQ(Read(f), 0);
    Central c;
    Load(&c);
    const std::vector<std::string> shown = Shown();
    int questions = 0;
    for (const std::string& s : shown) questions += s.find(kResyncQuestion) != std::string::npos;
    EXPECT_EQ(questions, 1);
    const auto lines = c.OfType(kEntLine);
    if (answer == plat::ui::kIdNo) {
      EXPECT_EQ(lines.size(), 5u);
      EXPECT_TRUE(ShownHas(shown, kDamaged));
      continue;
    }
    ASSERT_EQ(lines.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(lines[static_cast<size_t>(i)]->x2, 21000 + 100 * (i + 1));
  }
}

TEST_F(JwwReaderTest, NoQuestionWithinTheLastTenObjects) {
  JwwFile f(600);
  for (int i = 1; i <= 12; ++i) f.Line(Head(), 0, 0, i, 0);
  f.RawObject("\x33\x91\x55");
  for (int i = 13; i <= 15; ++i) f.Line(Head(), 0, 0, i, 0);
  ASSERT_EQ(Read(f), 0);
  EXPECT_FALSE(ShownHas(Shown(), kResyncQuestion));
  EXPECT_TRUE(ShownHas(Shown(), kDamaged));
}

TEST_F(JwwReaderTest, HeadersThatCannotBeReadAreRefused) {
  JwwFile good(600);
  good.Line(Head(), 0, 0, 1, 1);
  const std::string whole = good.Bytes();
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  std::string bad_version = whole;
  const int32_t v = 250;
  std::memcpy(bad_version.data() + 8, &v, 4);
  std::string long_memo = whole;
  long_memo[12] = '\xFF';  // a memo of a 16-bit length
  long_memo[13] = '\xF0';
  long_memo[14] = '\xFF';
  const Case cases[] = {
      {"empty", "", kUnreadable},
      {"a version not read", bad_version, "このファイル形式を読み込みできません\n( Ver250 )"},
      {"a memo longer than the file", long_memo.substr(0, 3000), kUnreadable},
      {"no object list", whole.substr(0, good.list_offset) + std::string(4, '\x01'), kUnreadable},
  };
  Central before;
  ASSERT_EQ(Read(good), 0);
  const std::string central = plat::testing::ReadFileOrEmpty(DrawingFilePath());
  const QxDrawingHeader header = QxRecordBuffers.header;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::testing::Ui().Reset();
    EXPECT_EQ(ReadBytes(c.bytes), -1);
    EXPECT_TRUE(ShownHas(Shown(), c.message)) << (Shown().empty() ? "" : Shown()[0]);
    // The drawing read before stays, in the file and in the header buffer.
    EXPECT_EQ(plat::testing::ReadFileOrEmpty(DrawingFilePath()), central);
    EXPECT_EQ(std::memcmp(&QxRecordBuffers.header, &header, sizeof header), 0);
  }
  // A JWS file without its signature.
  plat::testing::Ui().Reset();
  EXPECT_EQ(ReadBytes("JwcData." + std::string(300, '\0'), "x.jws"), -1);
  EXPECT_TRUE(ShownHas(Shown(), kUnreadable));
}

// A drawing without objects: its count word right after the header is 0.
TEST_F(JwwReaderTest, AnEmptyDrawingReads) {
  JwwFile f(420);
  ASSERT_EQ(Read(f), 0);
  Central c;
  Load(&c);
  EXPECT_EQ(c.entities.size(), 0u);
  ASSERT_EQ(c.layers.size(), 1u);  // only the added layer
  EXPECT_STREQ(c.layers[0].name, "F-F_J_ADD");
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace jwcad_test
