/*
 * Checks the expansion of text variables against a drawing path, a file time and a clock fixed for
 * each test. The fixture writes a small source file, puts its path in the header buffer and sets
 * "now"; the tests then pass texts through a helper that converts UTF-8 to CP932 and back. The
 * scale test also assembles a central file, since the layer's scale is read from disk. Buffers,
 * hooks and clock are process-wide, so the fixture sets them up again before each test.
 */
#include "store/text_variables.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "store/test_support.h"

namespace store_test {
namespace {

using plat::text::Cp932Literal;

// A local time as the clock gives it.
std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
  std::tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // -1 lets mktime work out daylight saving, so the hour given stays the local wall-clock hour in
  // whatever time zone the tests run.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class TextVariablesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetTextVariableHooks();
    // The drawing "north wing 2.jwc" in work_/site, last written on Saturday 4 March 2023.
    const std::string folder = work_ / "site";
    plat::fs::MakeFolder(folder);
    source_ = folder + "/north wing 2.jwc";
    ASSERT_TRUE(plat::testing::WriteFile(source_, "x"));
    const utimbuf times = {Local(2023, 3, 4, 14, 5, 9), Local(2023, 3, 4, 14, 5, 9)};
    ASSERT_EQ(utime(source_.c_str(), &times), 0);
    // Must follow the base SetUp, which resets the record buffers.
    std::strcpy(QxRecordBuffers.header.source_path, source_.c_str());
    // Differs from the file's time in year, month, day and weekday, so a form that takes the wrong
    // one of the two gives a different value.
    SetNow(Local(2024, 1, 5, 9, 7, 3));  // a Friday
  }
  void TearDown() override { plat::sys::SetClockForTests(nullptr); }
  static void SetNow(std::time_t t) {
    plat::sys::SetClockForTests([t] { return t; });
  }
  // The expansion of a UTF-8 text, as UTF-8.
  static std::string Expand(const std::string& utf8) {
    std::string text = Cp932Literal(utf8);
    const int n = ExpandTextVariables(&text);
    // The length is counted in CP932 bytes, before the way back to UTF-8. A result of -1 fails
    // here, so the failing case calls ExpandTextVariables directly.
    EXPECT_EQ(n, static_cast<int>(text.size())) << utf8;
    return plat::text::Cp932ToUtf8(text).text;
  }
  std::string source_;
};

TEST_F(TextVariablesTest, TheFileAndItsFolders) {
  // The last character, the closing '/', is cut off first; otherwise the split would find no name
  // after it.
  const plat::fs::PathParts work =
      plat::fs::SplitPath(work_.path().substr(0, work_.path().size() - 1));
  struct Case {
    const char* text;
    std::string value;
  } cases[] = {
      {"&F1", "site"},
      {"&F2", work.name + work.ext},
      {"&F9", ""},  // above the top folder: the part before the first '/'
      {"&fs1", "north"},
      {"&fs2", "wing"},
      {"&fs3", "2"},
      {"&fs5", "2"},  // fewer words: the last
      {"%f", "north wing 2.jwc"},
      {"$f", "north wing 2"},
      {"&f", "north wing 2"},
      {"$F", source_},
      {"%f5", "north"},
      {"xfa", "north wing"},  // any first byte; a-f give 10-15 bytes
      {"%mm", " "},
      {"%m1", ""},
      {" ^m", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.value) << c.text;
  std::strcpy(QxRecordBuffers.header.jw_memo1, "A1");
  std::strcpy(QxRecordBuffers.header.jw_memo2, "B2");
  EXPECT_EQ(Expand("%mm"), "A1 B2");
  EXPECT_EQ(Expand("%m2"), "B2");
  // A one-word name: "plan.jwc" is cut at the dot, and word 2 falls back to the last word.
  std::strcpy(QxRecordBuffers.header.source_path, "/plan.jwc");
  EXPECT_EQ(Expand("&fs2"), "plan");
}

TEST_F(TextVariablesTest, DatesAndTimes) {
  // For 2024 the era year is 24 + 12 = 36, above 31, so 30 comes off: 6, written "06" and cut to
  // "6" by "$". "&wa" gives SAT because "&" takes names from the file's time, though its figures
  // come from now.
  struct Case {
    const char* text;
    const char* value;
  } cases[] = {
      // Now: Friday 5 January 2024, 09:07:03.
      {"%m", "01"},
      {"$m", "1"},
      {"&m", " 1"},
      {"%d", "05"},
      {"%y", "24"},
      {"%Y", "06"},
      {"$Y", "6"},
      {"%H", "09"},
      {"$H", "9"},
      {"%h", "09"},
      {"%M", "07"},
      {"%S", "03"},
      {"%n", "AM"},
      {"%N", "前"},
      {"%wa", "FRI"},
      {"%ma", "JAN"},
      {"%w", "金"},
      {"%j", "2024/ 1/ 5"},
      {"$j", "2024/ 1/ 5"},
      {"%J", "令和6年 1月 5日"},
      // The file: Saturday 4 March 2023, 14:05:09.
      {"=f", "2023/03/ 4"},
      {"_f", "2023/ 3/ 4"},
      {"=F", "2023/03/ 4 14:05:09"},
      {"=m", "03"},
      {"_m", " 3"},
      {"=d", "04"},
      {"&wa", "SAT"},
      {"=w", "土"},
      // Not variables.
      {"$w", "$w"},
      {"%x", "%x"},
      {"%xa", "%xa"},
      {"today %y", "today %y"},
      {"A", "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.value) << c.text;
}

TEST_F(TextVariablesTest, EraYearsAndNoon) {
  // 2019 gives 19 + 12 = 31 up to April; from May the year is 1, which "%J" writes as 元. Hour 0 is
  // shown as 12 by "%h".
  struct Case {
    std::time_t now;
    const char* text;
    const char* value;
  } cases[] = {
      {Local(2019, 4, 30, 10, 0, 0), "%J", "平成31年 4月30日"},
      {Local(2019, 4, 30, 10, 0, 0), "%Y", "31"},
      {Local(2019, 5, 1, 10, 0, 0), "%J", "令和元年 5月 1日"},
      {Local(2019, 5, 1, 10, 0, 0), "%Y", "01"},
      {Local(2018, 6, 1, 10, 0, 0), "%Y", "30"},
      {Local(2024, 6, 1, 12, 30, 0), "%n", "AM"},
      {Local(2024, 6, 1, 13, 0, 0), "%n", "PM"},
      {Local(2024, 6, 1, 0, 10, 0), "%h", "12"},
  };
  for (const Case& c : cases) {
    SetNow(c.now);
    EXPECT_EQ(Expand(c.text), c.value) << c.text;
  }
}

TEST_F(TextVariablesTest, TheScaleOfTheTextsLayer) {
  QxLayerRecord layer = {};
  layer.scale = 50;
  Drawing d;
  d.layers = {layer};
  ASSERT_EQ(d.Assemble(), 0);
  // Layer numbers start at 1, so this reads record 0 of the layer section.
  QxRecordBuffers.entity.layer = 1;
  // Assemble clears the whole header buffer, the source path with it.
  std::strcpy(QxRecordBuffers.header.source_path, source_.c_str());
  EXPECT_EQ(Expand("%SS"), "1/50");
  EXPECT_EQ(Expand("%sp"), "50");
  // Mixed case enters the scale branch and reads the layer, but matches neither way of writing it,
  // so the text stays.
  EXPECT_EQ(Expand("%Ss"), "%Ss");
  QxRecordBuffers.entity.layer = 7;  // no such layer
  EXPECT_EQ(Expand("%SS"), "%SS");

  ASSERT_TRUE(plat::fs::Remove(CentralPath()));
  QxRecordBuffers.entity.layer = 1;
  std::string text = "%SS";
  EXPECT_EQ(ExpandTextVariables(&text), -1);
  EXPECT_EQ(text, "%SS");
  // Exactly one box: the unreadable layer 7 above left its text alone without a message.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("をオープンできない(LAY_fp)"), std::string::npos);
}

TEST_F(TextVariablesTest, ReferenceVariablesThroughTheJwCadLayer) {
  // With no hook set, the text falls through to the rule that leaves anything longer than 3 bytes
  // unchanged.
  EXPECT_EQ(Expand("%%firm"), "%%firm");
  // The lambda captures nothing, as it must to convert to the hook's plain function pointer.
  QxTextVariableHooks.LookupRefVariable = [](std::string* text) {
    if (*text != "%%firm") return 0;
    *text = "Halvet";
    return 1;
  };
  EXPECT_EQ(Expand("%%firm"), "Halvet");
  EXPECT_EQ(Expand("%%other"), "%%other");
}

}  // namespace
}  // namespace store_test
