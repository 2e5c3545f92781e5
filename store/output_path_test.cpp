#include "store/output_path.h"

#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "store/test_support.h"

namespace store_test {
namespace {

class OutputPathTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    source_folder_ = src_.path();
    std::strcpy(ProgramSettings.s1FNB, "_");
    std::strcpy(ProgramSettings.s1FNT, "$");
    std::strcpy(ProgramSettings.sNRCR, source_folder_.c_str());
  }
  // OutputFilePath on a source in the source folder; returns the result, `out` the path.
  int Run(int mode, const char* ext, const std::string& source_name) {
    std::strcpy(source_, (source_folder_ + source_name).c_str());
    return OutputFilePath(mode, ext, source_, out_);
  }
  void Touch(const std::string& path) { ASSERT_TRUE(plat::testing::WriteFile(path, "x")); }

  plat::testing::TempFolder src_;
  std::string source_folder_;
  char source_[kMaxPath] = {};
  char out_[kMaxPath] = {};
};

TEST_F(OutputPathTest, NamingModes) {
  struct Case {
    const char* what;
    int mode;
    const char* ext;
    const char* source;
    const char* existing;  // files in the source folder before the call
    const char* expected;  // name in the source folder
  } cases[] = {
      {"same name, other kind", 0, "jww", "plan.dxf", "", "plan.jww"},
      {"same name and kind switches to the prefix", 0, "dxf", "plan.dxf", "", "_plan.dxf"},
      {"prefix", 1, "jww", "plan.dxf", "", "_plan.jww"},
      {"prefix already there", 1, "jww", "_plan.dxf", "", "_plan.jww"},
      {"suffix", 2, "jww", "plan.dxf", "", "plan$.jww"},
      {"suffix already there", 2, "jww", "plan$.dxf", "", "plan$.jww"},
      {"serial", 3, "jwc", "plan.dxf", "plan$1.jwc plan$2.jwc plan$3.jwc", "plan$4.jwc"},
      {"serial letters", 3, "jwc", "a.dxf",
       "a$1.jwc a$2.jwc a$3.jwc a$4.jwc a$5.jwc a$6.jwc a$7.jwc a$8.jwc a$9.jwc", "a$A.jwc"},
      {"short name padded", 4, "jwc", "plan.dxf", "", "plan$$$1.jwc"},
      {"short name cut", 4, "jwc", "longname.dxf", "longna$1.jwc", "longna$2.jwc"},
      // The 6th byte is the lead byte of "図" (0x90 0x7D): it becomes "_".
      {"short name cut inside a character", 4, "jwc", "abcde\x90\x7D.dxf", "", "abcde_$1.jwc"},
      // Prefix rule and same folder would give the source's own name: serial instead.
      {"never the source itself", 0, "dxf", "_plan.dxf", "", "_plan$1.dxf"},
      {"mode 2 with the source's own name", 2, "dxf", "plan$.dxf", "", "plan$$1.dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const plat::fs::Entry& e : plat::fs::List(source_folder_, "*")) {
      plat::fs::Remove(source_folder_ + e.name);
    }
    std::string existing = c.existing;
    for (size_t p = 0; p < existing.size();) {
      size_t q = existing.find(' ', p);
      if (q == std::string::npos) q = existing.size();
      Touch(source_folder_ + existing.substr(p, q - p));
      p = q + 1;
    }
    EXPECT_EQ(Run(c.mode, c.ext, c.source), 0);
    EXPECT_EQ(std::string(out_), source_folder_ + c.expected);
  }
}

// All 36 serial names taken used to give "name$Z" again, to be overwritten.
TEST_F(OutputPathTest, AllSerialNamesTakenIsAFailure) {
  const char* marks = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (const char* m = marks; *m; ++m) Touch(source_folder_ + "p$" + *m + ".jwc");
  EXPECT_EQ(Run(3, "jwc", "p.dxf"), -1);
  EXPECT_STREQ(out_, "");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("p$1～p$Z)はすべて使用済みです"), std::string::npos);
}

TEST_F(OutputPathTest, ExistingOutputAndExtensionCase) {
  Touch(source_folder_ + "plan.jww");
  EXPECT_EQ(Run(0, "jww", "plan.dxf"), 1);
  ProgramSettings.s6SKA = 1;
  EXPECT_EQ(Run(0, "jww", "plan.dxf"), 1);  // the lookup ignores case
  EXPECT_EQ(std::string(out_), source_folder_ + "plan.JWW");
}

TEST_F(OutputPathTest, OutputFolders) {
  plat::testing::TempFolder given;
  plat::testing::TempFolder dwg;
  // Same-folder mode before any drawing was read (no current reading folder): the source's
  // own folder, not the root.
  ProgramSettings.sNRCR[0] = '\0';
  Run(0, "dxf", "plan.jww");
  EXPECT_EQ(std::string(out_), source_folder_ + "plan.dxf");
  // Given folder (mode 1), without its slash.
  ProgramSettings.s6FNM = 1;
  std::string given_folder = given.path();
  given_folder.pop_back();
  std::strcpy(ProgramSettings.sNWDX, given_folder.c_str());
  Run(0, "dxf", "plan.jww");
  EXPECT_EQ(std::string(out_), given.path() + "plan.dxf");
  // An empty given folder is the folder of the drawing's source.
  ProgramSettings.sNWDX[0] = '\0';
  std::strcpy(QxRecordBuffers.header.source_path, (dwg.path() + "x.dxf").c_str());
  Run(0, "dxf", "plan.jww");
  EXPECT_EQ(std::string(out_), dwg.path() + "plan.dxf");
  EXPECT_EQ(std::string(ProgramSettings.sNWDX), dwg.path());
  // A source without a folder lies in the work folder.
  ProgramSettings.s6FNM = 2;
  std::strcpy(source_, "bare.jww");
  OutputFilePath(0, "dxf", source_, out_);
  EXPECT_EQ(std::string(source_), work_.path() + "bare.jww");
  EXPECT_EQ(std::string(out_), work_.path() + "bare.dxf");
  // A drawing converted from DWG takes its folder from the DWG read folder.
  QxLoadSource.QxLoadedFromDwg = 1;
  std::string dwg_folder = dwg.path();
  dwg_folder.pop_back();
  std::strcpy(ProgramSettings.sNRDW, dwg_folder.c_str());
  Run(0, "dxf", "plan.jww");
  EXPECT_EQ(std::string(out_), dwg.path() + "plan.dxf");
}

TEST_F(OutputPathTest, FolderThatCannotBeWrittenGoesToTheLaunchFolder) {
  plat::testing::TempFolder launch;
  std::strcpy(ProgramSettings.sNAPF, launch.path().c_str());
  std::strcpy(ProgramSettings.sNRCR, (source_folder_ + "missing").c_str());
  Run(0, "jww", "plan.dxf");
  EXPECT_EQ(std::string(out_), launch.path() + "plan.jww");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "保存ができないメディアのため、保存先フォルダを変更します。\n" + launch.path());

  // The shell's dialog when installed; none at all with NAPS 1.
  static std::string noticed;
  QxShellHooks.SaveFolderNotice = [](const char* folder) { noticed = folder; };
  Run(0, "jww", "plan.dxf");
  EXPECT_EQ(noticed, launch.path());
  noticed.clear();
  ProgramSettings.sNAPS = 1;
  Run(0, "jww", "plan.dxf");
  EXPECT_EQ(noticed, "");
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(OutputPathTest, LaunchApplicationModeAndNotice) {
  plat::testing::TempFolder launch;
  std::strcpy(ProgramSettings.sNAPF, launch.path().c_str());
  ProgramSettings.sNAPM = ProgramSettings.sNAPG = 1;
  QxLoadSource.QxStartFileState = 1;
  Run(0, "pdf", "plan.jww");
  EXPECT_EQ(std::string(out_), launch.path() + "plan.pdf");
  EXPECT_TRUE(Shown().empty());  // the folder was writable: no notice
}

// The writability probe used to create and delete "test.tmp", destroying a user's file of
// that name.
TEST_F(OutputPathTest, ProbeLeavesTheFolderAsItWas) {
  Touch(source_folder_ + "test.tmp");
  Run(0, "jww", "plan.dxf");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(source_folder_ + "test.tmp"), "x");
  EXPECT_EQ(plat::fs::List(source_folder_, "*").size(), 1u);
}

}  // namespace
}  // namespace store_test
