/*
 * Checks how the process-wide folder texts are filled and turned into paths. Each test sets a
 * folder text or its source, such as the registry entry or the data folder's environment variable,
 * then calls the path builders or setup functions and reads back the shared state. Order matters
 * within a test, because a program folder that is already filled is not looked up again. Files and
 * folders needed by the staged-suite test are created in temporary folders.
 */
#include "core/folders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"

namespace {

// dst must have kMaxPath bytes; longer text is cut to 259 characters and stays terminated.
void SetText(char* dst, const std::string& text) {
  std::snprintf(dst, kMaxPath, "%s", text.c_str());
}

// The folder state is global, so it is emptied on both sides of a test to keep one test's folders
// from leaking into the next.
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFolderState(); }
  void TearDown() override { ResetFolderState(); }
};

TEST_F(FoldersTest, PathBuilders) {
  struct Case {
    const char* what;
    std::string folder;
    std::string expected;
  } cases[] = {
      {"without a trailing separator", "/home/u/work", "/home/u/work/Mirk.CFG"},
      {"with one", "/home/u/work/", "/home/u/work/Mirk.CFG"},
      {"empty folder gives the bare name", "", "Mirk.CFG"},
      {"256 characters are kept", "/" + std::string(255, 'w'), "/" + std::string(255, 'w') + "/Mirk.CFG"},
      {"257 characters are cleared", "/" + std::string(256, 'w'), "Mirk.CFG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetText(QxFolders.WorkFolder, c.folder);
    char dst[kMaxPath];
    WorkFolderPath(dst, "Mirk.CFG");
    // The 256-character folder makes a path of 256 + 1 + 8 = 265 characters, which the bounded
    // copy cuts to 259, ending in "/Mi". One character more passes the folder limit, so the folder
    // is emptied and the bare name remains.
    EXPECT_EQ(std::string(dst), c.expected.substr(0, kMaxPath - 1));
  }
}

TEST_F(FoldersTest, ProgramFolderComesFromTheUninstallEntry) {
  const char* key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ordavin";
  ASSERT_TRUE(plat::sys::RegistryWrite(plat::sys::Hive::kLocalMachine, key, "UninstallString",
                                       "\"/opt/ordavin/warnel\" -uninstall \"x y\""));
  char dst[kMaxPath];
  // The lookup strips the leading quote, stops at the next one and drops the file name, so the
  // arguments after the program path play no part: "/opt/ordavin/warnel" becomes "/opt/ordavin/".
  EXPECT_STREQ(ProgramFolderPath(dst, "$QX_DAT$.QOV"), "/opt/ordavin/$QX_DAT$.QOV");
  EXPECT_STREQ(QxFolders.ProgramFolder, "/opt/ordavin/");
  // An existing program folder is kept.
  SetText(QxFolders.ProgramFolder, "/here/");
  ReadInstallFolder();
  EXPECT_STREQ(QxFolders.ProgramFolder, "/here/");
  // The entry has to go before the state is emptied, or the next call would fill the folder from
  // it again instead of returning the bare name.
  ASSERT_TRUE(plat::sys::RegistryDeleteKey(plat::sys::Hive::kLocalMachine, key));
  ResetFolderState();
  EXPECT_STREQ(ProgramFolderPath(dst, "a.dat"), "a.dat");
}

TEST_F(FoldersTest, ConverterFolderIsTheDataFolderAndTheCurrentFolderStays) {
  std::string cwd = plat::fs::CurrentFolder();
  // This is the fallback for the converter folder; a data folder that could not be entered would
  // show up below as "/work/".
  SetText(QxFolders.WorkFolder, "/work/");
  // The call changes into the data folder and back, and 0 reports that the way back succeeded.
  EXPECT_EQ(EnsureProgramDataFolder(), 0);
  EXPECT_EQ(std::string(QxFolders.ConverterFolder), plat::sys::DataFolder());
  EXPECT_TRUE(plat::fs::IsFolder(QxFolders.ConverterFolder));
  EXPECT_EQ(plat::fs::CurrentFolder(), cwd);
}

// A suite run without installation (the build's program folder: the program beside its
// staged data folder) keeps its settings and work files in the user's own data folder, which
// gets the shipped files a work folder holds; an installed one has no such folder.
TEST_F(FoldersTest, RunWithoutInstallationWorksInTheUsersOwnFolder) {
  plat::testing::TempFolder suite, data;
  plat::sys::ScopedEnv data_home{"XDG_DATA_HOME", data.path().c_str()};
  ASSERT_TRUE(plat::fs::MakeFolder(suite / "share"));
  ASSERT_TRUE(plat::testing::WriteFile(suite / "kelvora", "program"));
  // The last name is not among the files copied to a work folder; it is staged to show that the
  // copy goes by a fixed list and not by folder content.
  for (const char* name : {"JW_D_HED.DAT", "JW_D_HE2.DAT", "KST32B_Qov.dat", "jww_hed230.dat"}) {
    ASSERT_TRUE(plat::testing::WriteFile(suite / "share/" + name, std::string("shipped ") + name));
  }
  EXPECT_TRUE(IsStagedSuiteFolder(suite.path()));
  EXPECT_TRUE(IsStagedDataFolder(suite / "share/"));
  // The suite folder fails because its path does not end in "share/", and the data folder fails as
  // a suite because it does not hold the main program.
  EXPECT_FALSE(IsStagedDataFolder(suite.path()));
  EXPECT_FALSE(IsStagedSuiteFolder(suite / "share/"));

  // The user's edited reference header is theirs: it is never replaced.
  const std::string user = data / "Ordavin/";
  ASSERT_TRUE(plat::fs::MakeFolder(user));
  ASSERT_TRUE(plat::testing::WriteFile(user + "JW_D_HED.DAT", "edited"));
  SetText(QxFolders.ProgramFolder, suite / "share/");
  SetUserWorkFolder();
  EXPECT_EQ(std::string(QxFolders.UserWorkFolder), user);
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(user + "JW_D_HED.DAT"), "edited");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(user + "JW_D_HE2.DAT"), "shipped JW_D_HE2.DAT");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(user + "KST32B_Qov.dat"), "shipped KST32B_Qov.dat");
  EXPECT_FALSE(plat::fs::Exists(user + "jww_hed230.dat")) << "program folder data stays there";

  // A data folder that cannot be made: the program folder stands in, still not recorded.
  const std::string blocked = data / "blocked";
  ASSERT_TRUE(plat::testing::WriteFile(blocked, "a file"));
  {
    // With a regular file in place of the parent folder, no level below it can be created, which
    // forces the fallback.
    plat::sys::ScopedEnv blocked_home{"XDG_DATA_HOME", blocked.c_str()};
    SetUserWorkFolder();
    EXPECT_EQ(std::string(QxFolders.UserWorkFolder), suite / "share/");
  }

  // An installed program folder, or any other: none.
  SetText(QxFolders.ProgramFolder, suite.path());
  // The text still holds the fallback from the step above, so an empty result proves that the call
  // clears it before deciding.
  SetUserWorkFolder();
  EXPECT_STREQ(QxFolders.UserWorkFolder, "");
}

TEST_F(FoldersTest, PadFileNameForLists) {
  char path[kMaxPath] = "/d/plan.jww";
  PadFileName(path);
  // "plan.jww" has 8 characters and gets 8 blanks, plus the one before the parenthesis. A name of
  // 16 or more gets only that last blank.
  EXPECT_STREQ(path, "plan.jww         (/d/)");
  char long_name[kMaxPath] = "/d/a_very_long_name.jww";
  PadFileName(long_name);
  EXPECT_STREQ(long_name, "a_very_long_name.jww (/d/)");
}

}  // namespace
