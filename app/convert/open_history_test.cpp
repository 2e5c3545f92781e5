#include "app/convert/open_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "app/convert/history_work_dialogs.h"
#include "app/convert/shell_state.h"
#include "core/folders.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;

class OpenHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFolderState();
    ResetShellState();
    ResetHistoryState();
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    // 05/12 14:03 local time, whatever the year.
    plat::sys::SetClockForTests([] {
      std::tm t = {};
      t.tm_year = 124;
      t.tm_mon = 4;
      t.tm_mday = 12;
      t.tm_hour = 14;
      t.tm_min = 3;
      t.tm_isdst = -1;
      return std::mktime(&t);
    });
  }
  void TearDown() override { plat::sys::SetClockForTests(nullptr); }

  // Opens `path` as the dispatcher does: the display form, then the addition.
  void Open(const std::string& path) {
    std::snprintf(QxShell.QxSourcePath, kMaxPath, "%s", path.c_str());
    PadFileName(QxShell.QxSourcePath);
    AddToOpenHistory();
  }
  std::string Records() const { return ReadFileOrEmpty(work_ / kHistoryRecordFileName); }
  std::string Record(int i) const {
    return Records().substr(i * kHistoryRecordSize, kHistoryRecordSize);
  }
  std::string Text() const { return ReadFileOrEmpty(work_ / kHistoryTextFileName); }

  TempFolder work_;
};

TEST_F(OpenHistoryTest, FirstStartCreatesBothFiles) {
  LoadFileHistory();
  EXPECT_EQ(Text(), "0\r\n");
  EXPECT_EQ(Records(), std::string(kHistoryEntries * kHistoryRecordSize, '\0'));
  EXPECT_EQ(QxHistory.HistoryCount, 0);
}

TEST_F(OpenHistoryTest, EntriesRoundTripNewestFirst) {
  LoadFileHistory();
  Open("/data/plan.jww");
  EXPECT_STREQ(QxShell.QxSourcePath, "/data/plan.jww") << "the plain path again";
  Open("/data/a-very-long-file-name.dxf");
  SaveFileHistory();
  EXPECT_EQ(Text(),
            "2\r\n"
            "05/12 14:03 a-very-long-file-name.dxf (/data/)\r\n"
            "05/12 14:03 plan.jww         (/data/)\r\n");

  // The next start reads the text file back into the records, oldest first.
  ResetHistoryState();
  LoadFileHistory();
  EXPECT_EQ(QxHistory.HistoryCount, 2);
  EXPECT_EQ(Record(0).c_str(), std::string("05/12 14:03 plan.jww         (/data/)"));
  EXPECT_EQ(Record(1).c_str(), std::string("05/12 14:03 a-very-long-file-name.dxf (/data/)"));
}

TEST_F(OpenHistoryTest, The501stOpenDropsTheOldest) {
  LoadFileHistory();
  for (int i = 0; i < kHistoryEntries + 1; ++i) Open("/d/f" + std::to_string(i) + ".dxf");
  EXPECT_EQ(QxHistory.HistoryCount, kHistoryEntries);
  EXPECT_EQ(Records().size(), kHistoryEntries * kHistoryRecordSize);
  EXPECT_EQ(Record(0).c_str(), std::string("05/12 14:03 f1.dxf           (/d/)"));
  EXPECT_EQ(Record(499).c_str(), std::string("05/12 14:03 f500.dxf         (/d/)"));
  SaveFileHistory();
  const std::string text = Text();
  EXPECT_EQ(text.substr(0, 5), "500\r\n");
  EXPECT_NE(text.find("f500.dxf"), std::string::npos);
  EXPECT_EQ(text.find("f0.dxf"), std::string::npos);
}

TEST_F(OpenHistoryTest, DamagedTextFileIsReadWithinItsLimits) {
  // A count far beyond 500 and fewer lines than it claims.
  ASSERT_TRUE(plat::testing::WriteFile(work_ / kHistoryTextFileName,
                                       "99999\r\n05/12 14:03 b.dxf (/x/)\r\n"));
  LoadFileHistory();
  EXPECT_EQ(QxHistory.HistoryCount, 1);
  EXPECT_EQ(Record(0).c_str(), std::string("05/12 14:03 b.dxf (/x/)"));
}

TEST_F(OpenHistoryTest, EntryTextsBecomePaths) {
  struct Case {
    const char* entry;
    const char* path;
  } const cases[] = {
      {"05/12 14:03 plan.jww         (/data/)", "/data/plan.jww"},
      {"05/12 14:03 a-very-long-file-name.dxf (/d/)", "/d/a-very-long-file-name.dxf"},
      // Cut short (in an older text file, before its closing parenthesis, or within the
      // folder): no path, since a cut one names no file.
      {"05/12 14:03 x.dxf (/cut/fold", ""},
      {"05/12 14:03 x.dxf (/cut/f)o", ""},
      {"05/12 14:03 x.dxf (/cut/fo)", ""},
      {"05/12 14:03 bare.dxf ()", "bare.dxf"},
      {"05/12 14:03 no-folder-mark.dxf", ""},
      {"short", ""},
  };
  for (const Case& c : cases) {
    std::snprintf(QxHistory.HistoryRecord, kHistoryRecordSize, "%s", c.entry);
    HistoryLineToPath();
    EXPECT_STREQ(QxShell.QxSourcePath, c.path) << c.entry;
  }
}

TEST_F(OpenHistoryTest, SaveWithoutRecordsKeepsTheCountLineOnly) {
  ASSERT_TRUE(plat::testing::WriteFile(work_ / kHistoryTextFileName, "1\r\nold\r\n"));
  QxHistory.HistoryCount = 3;
  SaveFileHistory();
  EXPECT_EQ(Text(), "3\r\n");
}

// Deep folders are common here: an entry longer than the text file's old 128-byte lines
// came back cut after a restart, as a path that names nothing. Lines that fit keep their
// layout; a longer entry is kept whole; a cut line of an older file is neither loaded nor
// offered; a path whose display form does not fit an entry is not entered at all.
TEST_F(OpenHistoryTest, DeepPathsComeBackWholeAndCutOnesAreNeverOffered) {
  const std::string deep = "/home/user/projects/" + std::string(90, 'd') + "/drawings/";
  const std::string too_long = "/" + std::string(250, 'x') + "/plan.jww";
  LoadFileHistory();
  Open(deep + "plan.jww");
  Open("/data/short.dxf");
  Open(too_long);
  EXPECT_EQ(QxShell.QxSourcePath[0], '\0') << "no path from an entry that was not made";
  EXPECT_EQ(QxHistory.HistoryCount, 2);
  SaveFileHistory();
  const std::string deep_line = "05/12 14:03 plan.jww         (" + deep + ")";
  ASSERT_GT(deep_line.size(), 128u);
  EXPECT_EQ(Text(), "2\r\n05/12 14:03 short.dxf        (/data/)\r\n" + deep_line + "\r\n");

  // After a restart the deep entry is a path again.
  ResetHistoryState();
  LoadFileHistory();
  ASSERT_EQ(QxHistory.HistoryCount, 2);
  std::snprintf(QxHistory.HistoryRecord, kHistoryRecordSize, "%s", Record(0).c_str());
  HistoryLineToPath();
  EXPECT_EQ(std::string(QxShell.QxSourcePath), deep + "plan.jww");

  // A text file of an older run, its deep line cut at 128 bytes: the whole entries only.
  const std::string cut = deep_line.substr(0, 128);
  ASSERT_TRUE(plat::testing::WriteFile(
      work_ / kHistoryTextFileName,
      "3\r\n" + cut + "\r\n05/12 14:03 short.dxf        (/data/)\r\n05/12 14:03 b.jww (/x/)\r\n"));
  ResetHistoryState();
  LoadFileHistory();
  EXPECT_EQ(QxHistory.HistoryCount, 2);
  EXPECT_EQ(Record(1).c_str(), std::string("05/12 14:03 short.dxf        (/data/)"));
  EXPECT_EQ(Record(0).c_str(), std::string("05/12 14:03 b.jww (/x/)"));
  // The history dialog lists the file as it stands, without the cut line.
  plat::headless::HeadlessDialogs dialogs;
  std::vector<std::string> listed;
  dialogs.Expect(130, [&](plat::headless::DialogDriver& d) {
    for (int i = 0; i < d.dialog().ItemCount(1000); ++i)
      listed.push_back(d.dialog().ItemString(1000, i));
    d.Click(plat::ui::kIdCancel);
  });
  CHistoryOpenDlg dialog;
  dialog.DoModal();
  EXPECT_EQ(listed, (std::vector<std::string>{"05/12 14:03 short.dxf        (/data/)",
                                              "05/12 14:03 b.jww (/x/)"}));
  EXPECT_TRUE(dialogs.problems().empty());
}

}  // namespace
