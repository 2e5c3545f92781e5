// The folders of a run without installation: from the build's program folder (or a copy of
// it) and from the launcher's hand-off there, the settings and work files go into the user's
// own data folder, and the package folder is never recorded as the user's work folder.
#include "app/convert/program_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/convert/kelvora_test_support.h"
#include "app/convert/load_drawing.h"
#include "app/convert/work_folders.h"
#include "core/folders.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"
#include "store/drawing_reader.h"

namespace {

constexpr const char* kProfileKey = "Software\\Halvet\\Ordavin";

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFolderState();
    ResetProgramSettings();
    plat::sys::RegistryDeleteValue(plat::sys::Hive::kCurrentUser, kProfileKey, "WorkDir");
  }
  void TearDown() override {
    ResetFolderState();
    ResetProgramSettings();
  }
  // The folders as the start-up sets them, then the settings read.
  static void Start() {
    LocateProgramFolder();
    SetWorkAndConverterFolders();
    ReadSettings(0);
  }
  static bool WorkDirRecorded() {
    std::string value;
    return plat::sys::RegistryRead(plat::sys::Hive::kCurrentUser, kProfileKey, "WorkDir", &value);
  }
  plat::testing::TempFolder data_;
  plat::sys::ScopedEnv data_home_{"XDG_DATA_HOME", data_.path().c_str()};
};

TEST_F(ProgramFolderTest, SuiteWithoutInstallationWorksInTheUsersFolder) {
  plat::testing::TempFolder suite;
  ASSERT_TRUE(plat::fs::MakeFolder(suite / "share"));
  ASSERT_TRUE(plat::testing::WriteFile(suite / "kelvora", "program"));
  ASSERT_TRUE(plat::testing::WriteFile(suite / "pennrow", "launcher"));
  for (const char* name : {"JW_D_HED.DAT", "JW_D_HE2.DAT", "KST32B_Qov.dat"}) {
    ASSERT_TRUE(plat::testing::WriteFile(suite / "share/" + name, "shipped"));
  }
  const std::set<std::string> shipped = kelvora_test::FilesBelow(suite.path());
  const std::string user = data_ / "Ordavin/";

  // The launcher's hand-off names the suite's own folder, where the launcher lies.
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s", suite.path().c_str());
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", suite.path().c_str());
  Start();
  EXPECT_EQ(std::string(QxFolders.ProgramFolder), suite / "share/");
  EXPECT_EQ(std::string(QxFolders.WorkFolder), user);
  EXPECT_TRUE(plat::fs::IsFile(user + kSettingsFileName));
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(user + "JW_D_HE2.DAT"), "shipped");
  EXPECT_FALSE(WorkDirRecorded());
  // A drawing loaded: the central file is the user's too.
  char sample[kMaxPath];
  std::snprintf(sample, sizeof sample, "%s",
                plat::testing::SourcePath("samples/sample.dxf").c_str());
  ASSERT_EQ(LoadDrawing(1, sample), 0);
  EXPECT_EQ(DrawingFilePath(), user + kDrawingFileName);
  EXPECT_TRUE(plat::fs::IsFile(user + kDrawingFileName));
  EXPECT_EQ(kelvora_test::FilesBelow(suite.path()), shipped);

  // The next start finds the same folders, and a second user of the suite has their own.
  ResetFolderState();
  Start();
  EXPECT_EQ(std::string(QxFolders.WorkFolder), user);
  plat::testing::TempFolder other;
  {
    plat::sys::ScopedEnv other_home{"XDG_DATA_HOME", other.path().c_str()};
    ResetFolderState();
    std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s", (suite / "share/").c_str());
    Start();
    EXPECT_EQ(std::string(QxFolders.WorkFolder), other / "Ordavin/");
  }
  EXPECT_FALSE(WorkDirRecorded());
  EXPECT_EQ(kelvora_test::FilesBelow(suite.path()), shipped);
}

// The build's own program: the staged data folder beside the executable.
TEST_F(ProgramFolderTest, BuildTreeProgramIsARunWithoutInstallation) {
  Start();
  EXPECT_EQ(std::string(QxFolders.ProgramFolder),
            plat::sys::ExecutableFolder() + kStagedDataFolder);
  EXPECT_EQ(std::string(QxFolders.WorkFolder), data_ / "Ordavin/");
  EXPECT_FALSE(WorkDirRecorded());
}

}  // namespace
