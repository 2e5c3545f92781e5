// The launcher run headless: the record it keeps, the copy of a drawing whose folder
// cannot be written, the hand-off to a Kelvora stand-in that records how it was started,
// and Kelvora's side taking what the launcher wrote.
#include "launcher/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "app/start/launcher_link.h"
#include "core/folders.h"
#include "core/oda_detection.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "platform/fs/fs.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::WriteFile;

std::string read_only_folder;  // the folder the tests treat as not writable
bool Writable(const std::string& folder) { return folder != read_only_folder; }

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override { UseRoot(own_root_.path()); }
  // Lays out the launcher's folder, the documents folder and a read-only folder below `root`.
  void UseRoot(const std::string& root) {
    root_ = root;
    ResetStartupState();
    ResetFolderState();
    plat::testing::Ui().Reset();
    ASSERT_EQ(mkdir((root_ + "program").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ + "docs").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ + "cd").c_str(), 0755), 0);
    places_.start_folder = root_ + "program/";
    places_.documents_folder = root_ + "docs/";
    places_.kelvora = root_ + "program/kelvora";
    places_.readme = root_ + "program/ReadMeL.txt";
    places_.folder_writable = Writable;
    read_only_folder = root_ + "cd/";
    // The stand-in records its folder and arguments, then the record it found.
    ASSERT_TRUE(WriteFile(places_.kelvora,
                          "#!/bin/sh\n{ pwd; echo \"args:$#\"; } > started.tmp\n"
                          "mv started.tmp started\n"));
    ASSERT_EQ(chmod(places_.kelvora.c_str(), 0755), 0);
  }
  void TearDown() override {
    ResetStartupState();
    ResetFolderState();
    ResetOdaDetectionState();
  }

  // What the stand-in recorded, once it has run (empty when it was not started).
  std::string Started(bool expect) {
    const std::string path = root_ + "program/started";
    return expect ? plat::testing::AwaitFile(path) : ReadFileOrEmpty(path);
  }
  LaunchRecord RecordOnDisk() {
    LaunchRecord r;
    size_t size = 0;
    EXPECT_EQ(ReadLaunchRecordFile(root_ + "program/Pennrow.dat", &r, &size), 0);
    EXPECT_EQ(size, kLaunchRecordSize);
    return r;
  }

  plat::testing::TempFolder own_root_;
  std::string root_;  // ends with '/'
  LauncherPlaces places_;
};

TEST_F(LauncherTest, PrepareCreatesTheRecordAndTellsOfTheMissingConverter) {
  // The converter is looked for in the test's own places only.
  ASSERT_EQ(mkdir((root_ + "opt").c_str(), 0755), 0);
  QxOdaDetection.OdaSearchFolders = {root_ + "opt/"};
  plat::sys::ScopedEnv path("PATH", (root_ + "opt").c_str());
  Launcher launcher(places_);
  launcher.Prepare();
  const LaunchRecord r = RecordOnDisk();
  EXPECT_TRUE(HasLaunchSignature(r));
  EXPECT_EQ(r.status, 26);
  EXPECT_EQ(std::string(r.start_folder) + "/", places_.start_folder);
  EXPECT_EQ(std::string(r.drawing_path), "");
  EXPECT_FALSE(launcher.converter_present());
  EXPECT_EQ(plat::text::DisplayText(launcher.record().notice),
            "ODAFileConverterが無いのでDWGファイルを読込みできません");
  EXPECT_EQ(std::string(launcher.record().documents_folder) + "/", places_.documents_folder);
  EXPECT_TRUE(plat::testing::Ui().shown().empty());

  // The converter the suite supports (Pennrow named another one), found where Kelvora
  // finds it; nothing is asked.
  const std::string converter = root_ + "opt/ODAFileConverter_25.6.0.0/ODAFileConverter";
  ASSERT_EQ(mkdir((root_ + "opt/ODAFileConverter_25.6.0.0").c_str(), 0755), 0);
  ASSERT_TRUE(WriteFile(converter, "#!/bin/sh\n"));
  ASSERT_EQ(chmod(converter.c_str(), 0755), 0);
  ProgramSettings.sNTFF = 1;
  Launcher with_converter(places_);
  with_converter.Prepare();
  EXPECT_TRUE(with_converter.converter_present());
  EXPECT_EQ(std::string(with_converter.record().notice), "");
  EXPECT_TRUE(plat::testing::Ui().shown().empty());
  EXPECT_EQ(ProgramSettings.sNTFF, 1);
}

TEST_F(LauncherTest, ARecordOfWrongSignatureIsReportedAndRewrittenSound) {
  ASSERT_TRUE(WriteFile(root_ + "program/Pennrow.dat", std::string(876, 'x')));
  Launcher launcher(places_);
  launcher.Prepare();
  ASSERT_EQ(plat::testing::Ui().shown().size(), 1u);
  EXPECT_EQ(plat::testing::Ui().shown()[0].text,
            "データ異常\n" + root_ + "program/Pennrow.dat(r)");
  launcher.SaveOptions(1, 0);
  const LaunchRecord r = RecordOnDisk();
  EXPECT_TRUE(HasLaunchSignature(r));
  EXPECT_EQ(r.status, 21);
  EXPECT_EQ(r.monochrome, 1);
}

TEST_F(LauncherTest, HandOverCopiesWhenNeededAndStartsKelvora) {
  struct Case {
    const char* name;
    const char* drawing;      // below the test's root
    const char* in_documents;  // a file already in the documents folder ("" none)
    const char* handed;        // the path handed over, below the root ("" nothing)
  };
  const Case cases[] = {
      {"writable folder: the drawing itself", "docs/a.jww", "", "docs/a.jww"},
      {"read-only folder: a copy", "cd/plan.jww", "", "docs/plan.jww"},
      {"read-only folder: a same-named file is kept", "cd/plan.jww", "plan.jww",
       "docs/plan(2).jww"},
      {"a copy that fails hands nothing over", "cd/plan.jww", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::testing::TempFolder fresh;
    UseRoot(fresh.path());
    ASSERT_TRUE(WriteFile(root_ + "docs/a.jww", "drawing a"));
    ASSERT_TRUE(WriteFile(root_ + "cd/plan.jww", "drawing on the cd"));
    if (*c.in_documents) {
      ASSERT_TRUE(WriteFile(root_ + "docs/" + c.in_documents, "mine"));
    }
    const bool fails = *c.handed == '\0';
    if (fails) {
      // The documents folder cannot be made: a file stands where its parent should be.
      ASSERT_TRUE(WriteFile(root_ + "blocked", ""));
      places_.documents_folder = root_ + "blocked/docs/";
    }
    Launcher launcher(places_);
    launcher.Prepare();
    const std::string before = ReadFileOrEmpty(root_ + "program/Pennrow.dat");

    EXPECT_EQ(launcher.HandOver(root_ + c.drawing), fails ? -1 : 0);
    const std::string started = Started(!fails);
    if (fails) {
      EXPECT_EQ(started, "");
      EXPECT_EQ(ReadFileOrEmpty(root_ + "program/Pennrow.dat"), before);
      ASSERT_EQ(plat::testing::Ui().shown().size(), 1u);
      EXPECT_EQ(plat::testing::Ui().shown()[0].text,
                "コピー失敗(in_fp)" + root_ + "cd/plan.jww");
      continue;
    }
    EXPECT_EQ(started, root_ + "program\nargs:0\n");
    const LaunchRecord r = RecordOnDisk();
    EXPECT_EQ(r.status, 26);
    EXPECT_EQ(std::string(r.drawing_path), root_ + c.handed);
    if (std::string(c.drawing) == "cd/plan.jww") {
      EXPECT_EQ(ReadFileOrEmpty(root_ + c.handed), "drawing on the cd");
    }
    if (*c.in_documents) {
      EXPECT_EQ(ReadFileOrEmpty(root_ + "docs/" + c.in_documents), "mine");
    }
    // Kelvora, started in the launcher's folder, takes the request once.
    EXPECT_EQ(TakeLauncherHandoff(places_.start_folder, places_.start_folder), 1);
    EXPECT_EQ(std::string(QxStartup.LaunchDrawingPath), root_ + c.handed);
    EXPECT_EQ(RecordOnDisk().status, 27);
  }
}

// A pipe chosen in a read-only folder stopped the launcher in the copy; it is refused as a
// copy that fails. The alarm ends a test that would hang.
TEST_F(LauncherTest, APipeInAReadOnlyFolderIsNotCopied) {
  const std::string pipe = read_only_folder + "pipe.jww";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  Launcher launcher(places_);
  launcher.Prepare();
  alarm(60);
  EXPECT_EQ(launcher.HandOver(pipe), -1);
  alarm(0);
  ASSERT_EQ(plat::testing::Ui().shown().size(), 1u);
  EXPECT_EQ(plat::testing::Ui().shown()[0].text, "コピー失敗(in_fp)" + pipe);
  EXPECT_EQ(Started(false), "");
  EXPECT_FALSE(plat::fs::Exists(places_.documents_folder + "pipe.jww"));
}

TEST_F(LauncherTest, TheDialogLoopSavesTheOptionAndHandsOverUntilCancelled) {
  ASSERT_TRUE(WriteFile(root_ + "docs/a.dxf", "0\nEOF\n"));
  plat::headless::HeadlessDialogs dialogs;
  LaunchRecord after_toggle;
  dialogs.AnswerFileDialog({root_ + "docs/a.dxf"}, [&](plat::headless::DialogDriver& d) {
    d.Click(1005);  // 白黒で表示
    after_toggle = RecordOnDisk();
  });
  dialogs.AnswerFileDialog({});
  Launcher launcher(places_);
  EXPECT_EQ(launcher.Run(), 0);
  EXPECT_TRUE(dialogs.problems().empty());
  EXPECT_EQ(dialogs.unused(), 0u);
  ASSERT_EQ(dialogs.file_requests().size(), 2u);
  EXPECT_EQ(dialogs.file_requests()[0].title, "Pennrow(Jw_cadとAutoCADのデータを開きます)");
  EXPECT_EQ(dialogs.file_requests()[0].filter,
            "読み込み可能ファイル(JWW･JWC･DXF)|*.JWW;*.JWC;*.DXF||");
  EXPECT_EQ(after_toggle.status, 21);
  EXPECT_EQ(after_toggle.monochrome, 1);
  const LaunchRecord r = RecordOnDisk();
  EXPECT_EQ(r.status, 26);
  EXPECT_EQ(r.monochrome, 1);
  EXPECT_EQ(std::string(r.drawing_path), root_ + "docs/a.dxf");
  EXPECT_NE(Started(true), "");
}

TEST(LauncherReadMeTest, LinesFollowAnEmptyFirstLineAndTheLastLineIsKept) {
  plat::testing::TempFolder dir;
  ASSERT_TRUE(WriteFile(dir / "r.txt", "one\r\ntwo\nthree"));
  std::string text;
  ASSERT_TRUE(ReadLauncherReadMe(dir / "r.txt", &text));
  EXPECT_EQ(text, "\r\none\r\ntwo\r\nthree");
  EXPECT_FALSE(ReadLauncherReadMe(dir / "missing.txt", &text));
}

}  // namespace
