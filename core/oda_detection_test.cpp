/*
 * Runs the converter detection on temporary folder trees filled with tiny executable scripts and
 * checks the mode, the settings and the message boxes it leaves. The detection works on global
 * state, so the fixture resets that state before and after each test. A test sets the system
 * facts, queues the user's answer where a notice is due, and then calls the search of one folder,
 * of $PATH or of all places. The version parser is tested by itself, without the fixture.
 */
#include "core/oda_detection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

using plat::testing::TempFolder;
using plat::testing::Ui;

// Makes folder/name (and the folders above it) with a small executable inside.
void MakeProgram(const std::string& path) {
  // The search starts at 1 to pass over the leading slash. "/t/a/prog" makes "/t" and then "/t/a";
  // the last part is left for the file. Results of mkdir are ignored because the upper folders
  // usually exist already.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0755);
  }
  ASSERT_TRUE(plat::testing::WriteFile(path, "#!/bin/sh\nexit 0\n"));
  // FindProgramIn accepts only executable files. Without this bit the $PATH search would find
  // nothing, while the folder search would still store the plain joined path.
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

class OdaDetectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOdaDetectionState();
    ResetProgramSettings();
    ResetOutsideProgramState();
    Ui().Reset();
    // OpenWebPage asks for the network first; without this override a machine that is offline
    // would show another message box and open no page.
    plat::sys::SetNetworkStateForTests([] { return true; });
  }
  void TearDown() override {
    // The facts apply to the whole process, so they are taken back here.
    // AMissingFolderChangesOnlyTheModeAndTheRuntimeFlag sets none of its own and relies on that.
    plat::sys::SetSystemFactsForTests({});
    plat::sys::SetNetworkStateForTests(nullptr);
    ResetProgramSettings();
    ResetOdaDetectionState();
  }
  // A converter version folder inside the common folder, with its program.
  void Converter(const std::string& folder_name, const char* program = kOdaProgramName) {
    MakeProgram(root_ / (folder_name + "/" + program));
  }
  std::string Program(const std::string& folder_name,
                      const char* program = kOdaProgramName) const {
    return root_ / (folder_name + "/" + program);
  }

  // A new fixture object is made for each test, so converters made in one test are not seen by the
  // next.
  TempFolder root_;
};

TEST(ParseVersionNumber, ReadsTheVersionAfterTheLastBlankOrUnderscore) {
  const struct {
    const char* path;
    int version;
  } cases[] = {
      {"/opt/ODAFileConverter 25.6.0", 250600},
      {"/usr/bin/ODAFileConverter_21.11.0.0", 211100},
      {"/opt/ODAFileConverter 25.4.0/ODAFileConverter", 250400},
      // A dot in a folder above does not count (it used to be taken as the first one).
      {"/home/a.b/ODAFileConverter 25.6.0", 250600},
      {"ODAFileConverterBeta", 0},
      {"/Tools/ODAFileConverter", 0},
      {"ODAFileConverter 26", 260000},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseVersionNumber(c.path), c.version) << c.path;
}

// The notices, told apart by their first piece.
constexpr const char* kA = "新しいODAFileConverterを入手可能です。";
// This notice and the next start with the same words about the missing DLL, so each piece must
// reach past them to tell the two apart.
constexpr const char* kB = "nvcruntime140_1.dllが無いので新しいODAFileConverterを利用できません。";
constexpr const char* kC = "nvcruntime140_1.dllが無いのでODAFileConverterを利用できません。";
constexpr const char* kD = "利用可能なODAFileConverterとTeighaFileConverterを確認できませんでした。";

TEST_F(OdaDetectionTest, ChoosesTheConverterAndTellsWhatIsMissing) {
  struct Case {
    const char* name;
    std::vector<std::string> folders;
    bool is64;
    bool runtime;
    // With 0, the mode and the program are still stored, but the detection returns 0 before it
    // sets NEDW or shows a notice.
    int ntff;
    int result;
    int mode;
    std::string ntfc;  // folder name of the chosen program; "" for none stored
    int nedw;
    const char* notice;  // nullptr: none
  };
  const char* teigha = kTeighaProgramName;
  // These give 210600 and 250600, one on each side of the limit 230000.
  const std::vector<std::string> old_and_new = {"ODAFileConverter 21.6.0",
                                                "ODAFileConverter 25.6.0"};
  // In the tie case both names give 250600 and only a greater version replaces the choice, so the
  // expected folder depends on the listing giving the name with the blank first. Teigha on a
  // 32-bit system returns 0 although NTFF starts at 1, because the detection clears NTFF itself
  // when it meets such a folder.
  const Case cases[] = {
      {"old and new, run time present", old_and_new, true, true, 1, 1, kOdaNew,
       "ODAFileConverter 25.6.0", 3, nullptr},
      {"the same without the start-up notices", old_and_new, true, true, 0, 0, kOdaNew,
       "ODAFileConverter 25.6.0", 0, nullptr},
      {"old and new, run time missing", old_and_new, true, false, 1, 1, kOdaOldForRuntime,
       "ODAFileConverter 21.6.0", 3, kB},
      {"only new, run time missing", {"ODAFileConverter 24.1.0"}, true, false, 1, 1,
       kOdaNewNoRuntime, "ODAFileConverter 24.1.0", 0, kC},
      {"only new, run time missing, 32-bit", {"ODAFileConverter 24.1.0"}, false, false, 1, 1,
       kOdaNewNoRuntime, "ODAFileConverter 24.1.0", 0, kD},
      {"only old", {"ODAFileConverter 21.6.0"}, true, true, 1, 1, kOdaOldOnly,
       "ODAFileConverter 21.6.0", 3, kA},
      {"only old, 32-bit: stored, nothing shown", {"ODAFileConverter 21.6.0"}, false, true, 1, 0,
       kOdaOldOnly, "ODAFileConverter 21.6.0", 0, nullptr},
      {"letters after the name: version 0, old", {"ODAFileConverterBeta"}, true, true, 1, 1,
       kOdaOldOnly, "ODAFileConverterBeta", 3, kA},
      {"Linux version folders", {"ODAFileConverter_21.11.0.0", "ODAFileConverter_25.6.0.0"},
       true, true, 1, 1, kOdaNew, "ODAFileConverter_25.6.0.0", 3, nullptr},
      {"a tie keeps the folder listed first",
       {"ODAFileConverter 25.6.0", "ODAFileConverter_25.6.0.0"}, true, true, 1, 1, kOdaNew,
       "ODAFileConverter 25.6.0", 3, nullptr},
      {"Teigha alone on a 64-bit system is ignored", {"TeighaFileConverter 4.3.2"}, true, true,
       1, 0, kOdaNothing, "", 0, nullptr},
      {"Teigha alone on a 32-bit system", {"TeighaFileConverter 4.3.2"}, false, true, 1, 0,
       kOdaOldOnly, "TeighaFileConverter 4.3.2", 0, nullptr},
      {"no converter folder", {"Other 25.6.0", "ODA"}, true, true, 1, 0, kOdaNothing, "", 0,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    for (const std::string& f : c.folders) {
      // rfind with position 0 is a test for a prefix; the program inside gets the name that its
      // folder starts with.
      MakeProgram(root / (f + "/" + (f.rfind(teigha, 0) == 0 ? teigha : kOdaProgramName)));
    }
    // The reset has to come before NTFF is set, or it would overwrite the case's value.
    ResetProgramSettings();
    ProgramSettings.sNTFF = c.ntff;
    Ui().Reset();
    // Cases without a notice leave this answer unused.
    Ui().PushAnswer(plat::ui::kIdNo);
    // The first fact is the 64-bit system, the second the converter's run time.
    plat::sys::SetSystemFactsForTests({c.is64 ? 1 : 0, c.runtime ? 1 : 0});

    EXPECT_EQ(DetectOdaFileConverter(root.path().c_str()), c.result);
    EXPECT_EQ(QxOdaDetection.OdaConverterMode, c.mode);
    EXPECT_EQ(QxOdaDetection.VcRuntimePresent, c.runtime ? 1 : 0);
    const char* program = c.ntfc.rfind(teigha, 0) == 0 ? teigha : kOdaProgramName;
    // An empty name means that NTFC must still be empty, as the reset left it.
    EXPECT_EQ(std::string(ProgramSettings.sNTFC), c.ntfc.empty() ? "" : root / (c.ntfc + "/" + program));
    EXPECT_EQ(ProgramSettings.sNEDW, c.nedw);
    if (c.notice) {
      ASSERT_EQ(Ui().shown().size(), 1u);
      EXPECT_EQ(Ui().shown()[0].text.rfind(c.notice, 0), 0u) << Ui().shown()[0].text;
      EXPECT_EQ(ProgramSettings.sNTFF, 0) << "No clears the notices";
    } else {
      EXPECT_TRUE(Ui().shown().empty());
    }
  }
}

TEST_F(OdaDetectionTest, YesOpensThePageAndKeepsTheNoticeForTheNextStart) {
  TempFolder bin;
  MakeProgram(bin / "xdg-open");
  // The first call made the folder and the execute bit; this one replaces the text. The script
  // writes its argument to "opened" beside itself, using only what the shell has built in, since
  // $PATH holds nothing but this folder.
  ASSERT_TRUE(plat::testing::WriteFile(bin / "xdg-open",
                                       "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opened\"\n"));
  plat::sys::ScopedEnv path("PATH", bin.path().c_str());
  plat::sys::SetSystemFactsForTests({1, 1});
  Converter("ODAFileConverter 21.6.0");
  ProgramSettings.sNTFF = 1;
  Ui().PushAnswer(plat::ui::kIdYes);
  EXPECT_EQ(DetectOdaFileConverter(root_.path().c_str()), 1);
  ASSERT_EQ(Ui().shown().size(), 1u);
  EXPECT_EQ(Ui().shown()[0].text,
            "新しいODAFileConverterを入手可能です。\r\n\r\n入手方法のURLを開きますか？\r\n\r\n"
            "(ODAFileConverterはDWGデータを扱うために必要です)\r\n\r\n"
            "                         ■重要■\r\n             ODAFileConverterインストール後に"
            "\r\n             Ordavinを再起動してください。");
  EXPECT_EQ(ProgramSettings.sNTFF, 1);
  // The opener is a process of its own, so the file may appear after the detection has returned.
  // The page's leading slash is dropped because the site address already ends with one.
  EXPECT_EQ(plat::testing::AwaitFile(bin / "opened"),
            "https://www.halvet.example/_qov_How_to_install_OFC.html");
}

TEST_F(OdaDetectionTest, AMissingFolderChangesOnlyTheModeAndTheRuntimeFlag) {
  std::strcpy(ProgramSettings.sNTFC, "/kept");
  // A mode left from an earlier run must be cleared even when the folder is missing, because the
  // detection resets it before looking at the folder.
  QxOdaDetection.OdaConverterMode = kOdaNew;
  EXPECT_EQ(DetectOdaFileConverter((root_ / "missing").c_str()), 0);
  EXPECT_EQ(QxOdaDetection.OdaConverterMode, kOdaNothing);
  EXPECT_EQ(QxOdaDetection.VcRuntimePresent, 1) << "present on this system";
  EXPECT_STREQ(ProgramSettings.sNTFC, "/kept");
}

// A converter on $PATH outside a version folder counts as current; one whose real folder is
// a version folder has that version. Relative entries of $PATH are never searched.
TEST_F(OdaDetectionTest, FindsTheConverterOnTheSearchPath) {
  plat::sys::SetSystemFactsForTests({1, 1});
  ProgramSettings.sNTFF = 1;
  MakeProgram(root_ / "bin/ODAFileConverter");
  {
    // The first two entries, an empty and a relative one, are skipped. The program then lies in
    // "bin", which names no version, so it is taken as 230000 and counts as new.
    plat::sys::ScopedEnv path("PATH", (":relative:" + root_ / "bin").c_str());
    EXPECT_EQ(DetectOdaFileConverterOnPath(), 1);
  }
  EXPECT_EQ(QxOdaDetection.OdaConverterMode, kOdaNew);
  EXPECT_EQ(std::string(ProgramSettings.sNTFC), root_ / "bin/ODAFileConverter");
  EXPECT_EQ(ProgramSettings.sNEDW, 3);

  MakeProgram(root_ / "ODAFileConverter_21.6.0.0/ODAFileConverter");
  // Only makes the "link" folder, in which the symbolic link is then placed.
  MakeProgram(root_ / "link/x");
  ASSERT_EQ(symlink((root_ / "ODAFileConverter_21.6.0.0/ODAFileConverter").c_str(),
                    (root_ / "link/ODAFileConverter").c_str()),
            0);
  // NTFF is still 1 after the first search, which showed nothing, so the old converter now brings
  // up a question.
  Ui().PushAnswer(plat::ui::kIdNo);
  {
    plat::sys::ScopedEnv path("PATH", (root_ / "link").c_str());
    EXPECT_EQ(DetectOdaFileConverterOnPath(), 1);
  }
  EXPECT_EQ(QxOdaDetection.OdaConverterMode, kOdaOldOnly);
  EXPECT_EQ(QxOdaDetection.OdaConverterVersion, 210600);
  // The link is followed only to read the version; the stored path is the one found on $PATH.
  EXPECT_EQ(std::string(ProgramSettings.sNTFC), root_ / "link/ODAFileConverter");

  TempFolder cwd;
  MakeProgram(cwd / "ODAFileConverter");
  const std::string previous = plat::fs::CurrentFolder();
  ASSERT_EQ(chdir(cwd.path().c_str()), 0);
  // Both entries would mean the current folder, where a converter is waiting, so a result of 0
  // shows that neither was searched.
  plat::sys::ScopedEnv path("PATH", ".:");
  EXPECT_EQ(DetectOdaFileConverterOnPath(), 0);
  // The working folder belongs to the whole process and must be left before the temporary folder
  // goes away.
  ASSERT_TRUE(plat::fs::ChangeFolder(previous));
}

// The search stops at the first place that holds a converter: a later empty place does not
// take back what was found when nothing needed showing.
TEST_F(OdaDetectionTest, AnEmptyLaterPlaceKeepsWhatAnEarlierOneFound) {
  plat::sys::SetSystemFactsForTests({1, 1});
  TempFolder empty;
  Converter("ODAFileConverter 25.6.0");
  QxOdaDetection.OdaSearchFolders = {root_.path(), empty.path()};
  // This makes the first folder return 0 although it holds a converter, so only the mode can stop
  // the search. Going on to the empty folder would set the mode back to kOdaNothing.
  ProgramSettings.sNTFF = 0;
  // Keeps a converter installed on the test machine out of the result.
  plat::sys::ScopedEnv path("PATH", empty.path().c_str());
  EXPECT_EQ(DetectOdaFileConverterEverywhere(), 0);
  EXPECT_EQ(QxOdaDetection.OdaConverterMode, kOdaNew);
  EXPECT_EQ(std::string(ProgramSettings.sNTFC), Program("ODAFileConverter 25.6.0"));
}

}  // namespace
