/*
 * Checks the debug log at two levels: the label and line formatters on their own, and the file as
 * written through open, log and close. The file tests share a fixture that resets the global
 * state, fixes the clock and supplies a temporary folder, so the expected bytes can be spelled out
 * in full.
 */
#include "view/debug_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/folders.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"
#include "store/record_buffers.h"
#include "view/view_state.h"

namespace {

// Besides the known types, the table takes 12 from a gap in the numbering, 21 from above the
// highest known type and 0 as a one-digit number, which together cover the fallback label.
TEST(DebugLog, TypeLabelsAreNineCharacters) {
  const struct {
    int32_t type;
    const char* label;
  } cases[] = {{1, "01 LINE  "},  {2, "02 CIRCLE"},  {3, "03 POINT "},  {4, "04 LEADER"},
               {5, "05 TEXT  "},  {6, "06 BLOCK "},  {7, "07 DIM   "},  {8, "08 SOLID "},
               {9, "09 TXT LA"},  {10, "10 TXT FA"}, {11, "11 TXT BL"}, {13, "13 SPLINE"},
               {15, "15 JPG   "}, {16, "16 IMG   "}, {17, "17 SOLID2"}, {18, "18 XLINE "},
               {20, "20 DIM   "}, {12, "12 ???   "}, {21, "21 ???   "}, {0, "0  ???   "}};
  for (const auto& c : cases) EXPECT_EQ(DebugTypeLabel(c.type), c.label) << c.type;
}

TEST(DebugLog, RecordLinesShowFlagsPositionAndText) {
  QxEntityRecord e = {};
  e.type = kEntText;
  e.colour = 7;
  e.src_colour = 2;
  // The coordinates exercise the rounding to whole numbers: 10.4 prints as 10, -20.6 as -21, and
  // 2.5, an exact tie, as 2.
  e.x1 = 10.4;
  e.y1 = -20.6;
  e.x2 = 3;
  e.y2 = 2.5;
  e.radius = 0;
  struct Case {
    const char* what;
    uint8_t flags;
    int32_t type;
    const char* line;
  };
  const Case cases[] = {
      {"bits 0 and 2: the last set one wins", 0x05, kEntText,
       "HIDE 05 TEXT   add=2345   step=7     color(  7/  2)     10,   -21(xy1)      3,     2(xy2)"
       "     0(r) ab"},
      {"bit 1 only", 0x02, kEntText,
       "LOCK 05 TEXT   add=2345   step=7     color(  7/  2)     10,   -21(xy1)      3,     2(xy2)"
       "     0(r) ab"},
      {"no flags, no text for a line", 0x00, kEntLine,
       "     01 LINE   add=2345   step=7     color(  7/  2)     10,   -21(xy1)      3,     2(xy2)"
       "     0(r) "},
  };
  for (const Case& c : cases) {
    e.flags = c.flags;
    e.type = c.type;
    // The position has more than 16 bits on purpose: 0x12345 must come out as 2345. The text "ab"
    // is passed in each case, yet the line entity must not show it.
    EXPECT_EQ(FormatDebugLogLine(e, 0x12345, 7, "ab"), c.line) << c.what;
  }
}

class DebugLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFolderState();
    ResetDebugLogState();
    ResetRecordBuffers();
    ResetTextDrawState();
    // The clock is built from local time and the log formats local time, so the stamp reads 09:30
    // in whatever time zone the test runs. The -1 lets mktime work out daylight saving itself.
    plat::sys::SetClockForTests([] {
      std::tm t = {};
      t.tm_year = 2024 - 1900;
      t.tm_mon = 4;
      t.tm_mday = 1;
      t.tm_hour = 9;
      t.tm_min = 30;
      t.tm_isdst = -1;
      return std::mktime(&t);
    });
  }
  // The clock and the folder state are global, so they are put back for the tests that follow.
  void TearDown() override {
    ResetDebugLogState();
    plat::sys::SetClockForTests(nullptr);
    ResetFolderState();
  }
  plat::testing::TempFolder folder_;
};

TEST_F(DebugLogFileTest, WritesHeaderAndOneLinePerRecordIntoTheProgramFolder) {
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s", folder_.path().c_str());
  std::snprintf(QxRecordBuffers.header.source_path, 260, "/data/a.dxf");
  OpenDebugLog();
  QxRecordBuffers.entity.type = kEntText;
  QxTextDraw.text_buffer = "\x95\x5C";  // a text whose trail byte is a backslash stays as it is
  LogEntityRecord(0x10, 1);
  CloseDebugLog();
  LogEntityRecord(0x20, 2);  // after the close: nothing

  EXPECT_EQ(plat::testing::ReadFileOrEmpty(folder_ / kDebugLogFileName),
            "Debugging log file(2024/05/01 09:30)\r\n"
            "<< /data/a.dxf >>\r\n"
            "     05 TEXT   add=10     step=1     color(  0/  0)      0,     0(xy1)      0,     "
            "0(xy2)     0(r) \x95\x5C\r\n");
  EXPECT_EQ(std::string(QxFolders.ProgramFolder), folder_.path());
}

TEST_F(DebugLogFileTest, WithoutAProgramFolderNothingIsWrittenAndTheFolderStaysEmpty) {
  // No program folder and no install record: the log is refused, never created in the
  // current folder, and the folder global is not made up.
  const std::string before = plat::fs::CurrentFolder();
  // The temporary folder becomes the current one, so a log created by mistake under its bare name
  // would be found by the check below.
  ASSERT_TRUE(plat::fs::ChangeFolder(folder_.path()));
  OpenDebugLog();
  LogEntityRecord(0, 1);
  CloseDebugLog();
  // Goes back before the remaining checks, because the current folder belongs to the whole
  // process.
  EXPECT_TRUE(plat::fs::ChangeFolder(before));
  EXPECT_FALSE(plat::fs::Exists(folder_ / kDebugLogFileName));
  EXPECT_EQ(QxFolders.ProgramFolder[0], '\0');
  // One message is expected from the failed opening; the LogEntityRecord call without a log must
  // add none.
  ASSERT_EQ(plat::testing::Ui().shown().size(), 1u);
  EXPECT_NE(plat::testing::Ui().shown()[0].text.find("$QX_LOG$.TXT"), std::string::npos);
}

}  // namespace
