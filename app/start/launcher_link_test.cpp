// Kelvora taking the launcher's record: only a sound record of the launcher's own folder
// moves the folders, only status 26 is taken, and a taken record is marked 27 once.
#include "app/start/launcher_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/folders.h"
#include "core/launch_record.h"
#include "core/startup_state.h"
#include "platform/testing/testing.h"

namespace {

// Starts each test with both folders at known "/before/" values, so that a refused record can be
// told from one that moved them.
class LauncherLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStartupState();
    ResetFolderState();
    std::strcpy(QxFolders.ProgramFolder, "/before/");
    std::strcpy(QxFolders.WorkFolder, "/before/work/");
  }
  void TearDown() override {
    ResetStartupState();
    ResetFolderState();
  }

  // Builds a sound record for the temporary folder. The trailing slash is cut off because the
  // record holds its start folder without one.
  LaunchRecord Request(int32_t status) const {
    LaunchRecord r;
    SetLaunchText(r.signature, kLaunchSignature);
    r.status = status;
    r.monochrome = 1;
    r.save_pdf = 1;
    SetLaunchText(r.drawing_path, "/d/plan.jww");
    std::string folder = dir_.path();
    folder.pop_back();
    SetLaunchText(r.start_folder, folder);
    return r;
  }
  std::string RecordBytes() const {
    return plat::testing::ReadFileOrEmpty(dir_ / kLaunchRecordName);
  }

  plat::testing::TempFolder dir_;
};

// Each case spoils one thing in an otherwise sound record. Statuses 21 and 27 show that moving the
// folders and taking the drawing are separate: the record is sound, so the folders move, but no
// drawing is opened. The damage works on written bytes: the start folder begins at 616, the
// drawing path at 292 with 260 bytes.
TEST_F(LauncherLinkTest, TakesOnlyASoundRequestOfTheLaunchersFolder) {
  struct Case {
    const char* name;
    int32_t status;
    void (*damage)(std::string* bytes);  // applied to the written record's bytes
    bool other_folder;                   // Kelvora started in a folder not the launcher's
    bool folders_move;
    bool taken;
  };
  const Case cases[] = {
      {"request", 26, nullptr, false, true, true},
      {"options only (21)", 21, nullptr, false, true, false},
      {"already taken (27)", 27, nullptr, false, true, false},
      {"not the launcher's folder", 26, nullptr, true, false, false},
      {"record of another folder",
       26, [](std::string* b) { std::strcpy(b->data() + 616, "/elsewhere"); }, false, false, false},
      {"wrong signature", 26, [](std::string* b) { (*b)[0] = 'X'; }, false, false, false},
      {"path without terminator",
       26, [](std::string* b) { std::memset(b->data() + 292, 'a', 260); }, false, false, false},
      {"short record", 26, [](std::string* b) { b->resize(600); }, false, false, false},
      {"long record", 26, [](std::string* b) { b->push_back('\0'); }, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Run again for each case, since a case that moves the folders would otherwise spoil the
    // "/before/" check of the next.
    SetUp();
    unsigned char bytes[kLaunchRecordSize];
    EncodeLaunchRecord(Request(c.status), bytes);
    std::string written(reinterpret_cast<char*>(bytes), sizeof bytes);
    if (c.damage) c.damage(&written);
    ASSERT_TRUE(plat::testing::WriteFile(dir_ / kLaunchRecordName, written));

    const std::string launcher = c.other_folder ? std::string("/opt/ordavin/") : dir_.path();
    EXPECT_EQ(TakeLauncherHandoff(dir_.path(), launcher), c.taken ? 1 : 0);
    EXPECT_EQ(std::string(QxFolders.ProgramFolder), c.folders_move ? dir_.path() : "/before/");
    EXPECT_EQ(std::string(QxFolders.WorkFolder), c.folders_move ? dir_.path() : "/before/work/");
    EXPECT_EQ(std::string(QxStartup.LaunchTimeFolder), c.folders_move ? dir_.path() : "");
    EXPECT_EQ(std::string(QxStartup.LaunchDrawingPath), c.taken ? "/d/plan.jww" : "");
    EXPECT_EQ(QxStartup.LaunchMonochrome, c.taken ? 1 : 0);
    EXPECT_EQ(QxStartup.LaunchPdf, c.taken ? 1 : 0);
    std::string expected = written;
    // The status starts at byte 12, lowest byte first, so going from 26 to 27 changes this one
    // byte.
    if (c.taken) expected[12] = 27;
    EXPECT_EQ(RecordBytes(), expected);  // only the status changes, and only when taken
  }
}

// The first call marks the record 27, so the second finds no open request. It also clears the
// drawing path the first had set, which is why the path is empty at the end.
TEST_F(LauncherLinkTest, SecondStartTakesNothing) {
  ASSERT_EQ(WriteLaunchRecordFile(dir_ / kLaunchRecordName, Request(26)), 0);
  EXPECT_EQ(TakeLauncherHandoff(dir_.path(), dir_.path()), 1);
  EXPECT_EQ(TakeLauncherHandoff(dir_.path(), dir_.path()), 0);
  EXPECT_EQ(std::string(QxStartup.LaunchDrawingPath), "");
}

TEST_F(LauncherLinkTest, NoRecordOrARecordThatCannotBeMarkedChangesNothing) {
  EXPECT_EQ(TakeLauncherHandoff(dir_.path(), dir_.path()), 0);
  EXPECT_EQ(std::string(QxFolders.ProgramFolder), "/before/");

  // Another program holds the record's lock: the request stays for a later start.
  ASSERT_EQ(WriteLaunchRecordFile(dir_ / kLaunchRecordName, Request(26)), 0);
  const std::string before = RecordBytes();
  // Stays locked to the end of the test. The call must give up without waiting and leave the
  // record at 26.
  plat::fs::LockFile held;
  ASSERT_TRUE(LockLaunchRecord(dir_.path(), &held));
  EXPECT_EQ(TakeLauncherHandoff(dir_.path(), dir_.path()), 0);
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_EQ(std::string(QxStartup.LaunchDrawingPath), "");
}

}  // namespace
