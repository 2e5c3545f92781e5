/*
 * Runs the drawing-kind decision and the whole load on real files and checks what they leave
 * behind: the return value, the messages, the folder settings, the history files and the central
 * drawing file. The code under test keeps its state in globals, so the fixture resets them before
 * each test and points the work and program folders at temporary ones. A test then writes its
 * inputs into a third temporary folder, calls Load and reads the results back from the globals and
 * from disk.
 */
#include "app/convert/load_drawing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/convert/open_history.h"
#include "app/convert/shell_state.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "platform/testing/testing.h"
#include "store/drawing_file.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;

// Three separate folders keep the history files (work_), the central drawing file (program_) and
// the input drawings (files_) apart, so a check on one cannot be met by a file meant for another.
class LoadDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetFolderState();
    ResetShellState();
    ResetHistoryState();
    ResetStartupState();
    ResetRecordBuffers();
    ResetLoadSource();
    ResetMessageLog();
    // Set after ResetFolderState, so that the reset cannot undo them.
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    std::strcpy(QxFolders.ProgramFolder, program_.path().c_str());
  }
  // LoadDrawing takes a writable buffer, so the path is copied into one of kMaxPath bytes; a
  // longer path would be cut. The buffer is gone when Load returns, which is why tests look at
  // QxShell.QxSourcePath for the path afterwards.
  int Load(const std::string& path, int flag = 0) {
    char buffer[kMaxPath];
    std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
    return LoadDrawing(flag, buffer);
  }
  // The texts keep the order in which they were shown, so element 0 is the first message of the
  // load.
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : plat::testing::Ui().shown()) texts.push_back(r.text);
    return texts;
  }
  // The record file is filled up with zero bytes, so tests search it for a name instead of
  // comparing it whole.
  std::string HistoryRecords() const { return ReadFileOrEmpty(work_ / kHistoryRecordFileName); }

  TempFolder work_, program_, files_;
};

TEST_F(LoadDrawingTest, KindsByExtensionAndFirstBytes) {
  // The upper-case extension also covers the letter case. Its first seven bytes are "JwwData", so
  // it counts as JWW; old.jwc differs from the first byte on, and short.jwc ends after three.
  ASSERT_TRUE(WriteFile(files_ / "drawing.JWC", "JwwData.xxxxxxxxxxxx"));
  ASSERT_TRUE(WriteFile(files_ / "old.jwc", "jw_cad(c)data"));
  ASSERT_TRUE(WriteFile(files_ / "short.jwc", "Jww"));
  struct Case {
    std::string name;
    int kind;
    char* setting;  // the kind's folder setting, or nullptr
  } const cases[] = {
      {"drawing.JWC", kDrawingJww, ProgramSettings.sNRWW},
      {"old.jwc", kDrawingJwc, ProgramSettings.sNRJC},
      {"short.jwc", kDrawingJwc, ProgramSettings.sNRJC},
      {"a.DxF", kDrawingDxf, ProgramSettings.sNRDX},
      {"b.dwg", kDrawingDwg, ProgramSettings.sNRDW},
      {"c.sfc", kDrawingSfc, ProgramSettings.sNRJS},
      {"d.jww", kDrawingJww, ProgramSettings.sNRWW},
      {"e.txt", kDrawingUnknown, nullptr},
      {"noext", kDrawingUnknown, nullptr},
  };
  for (const Case& c : cases) {
    // Two settings serve two cases each (NRJC and NRWW). Without clearing, the second case would
    // pass on the folder left by the first.
    if (c.setting) c.setting[0] = '\0';
    EXPECT_EQ(GetDrawingKind((files_ / c.name).c_str()), c.kind) << c.name;
    if (c.setting) {
      EXPECT_EQ(std::string(c.setting), files_.path()) << c.name;
    }
  }
  // Apart from the three .jwc files, none of the names exists on disk. No message shows that their
  // kind comes from the name without opening anything.
  EXPECT_TRUE(Shown().empty());
}

TEST_F(LoadDrawingTest, UnopenableJwcIsReportedAndReadAsJwc) {
  const std::string path = files_ / "gone.jwc";
  // The file is never created. The kind stays JWC, so its reader runs and fails, which gives the
  // -1.
  EXPECT_EQ(Load(path), -1);
  const std::vector<std::string> shown = Shown();
  // At least one, because the reader may add its own message after the one checked here.
  ASSERT_GE(shown.size(), 1u);
  EXPECT_EQ(shown[0], "ファイルを開けない" + path + "(read)");
  // The entry is made before the reader runs.
  EXPECT_NE(HistoryRecords().find("gone.jwc"), std::string::npos);
}

TEST_F(LoadDrawingTest, UnknownKindIsRefusedSilently) {
  ASSERT_TRUE(WriteFile(files_ / "notes.txt", "hello"));
  EXPECT_EQ(Load(files_ / "notes.txt"), -1);
  EXPECT_TRUE(Shown().empty());
  // The folder of a refused file still goes into NRCR.
  EXPECT_EQ(std::string(ProgramSettings.sNRCR), files_.path());
  EXPECT_EQ(HistoryRecords(), "") << "nothing in the history";
}

TEST_F(LoadDrawingTest, SfcIsListedAndLeavesTheCentralFileAlone) {
  ASSERT_TRUE(WriteFile(files_ / "plan.sfc", "ISO-10303-21;"));
  const std::string central = program_ / kDrawingFileName;
  ASSERT_TRUE(WriteFile(central, "previous drawing"));
  // Needed before the load: it creates the text file with the count line "0". SaveFileHistory
  // writes just that empty form when the file is missing, so without this call the count below
  // would be 0 instead of 1.
  LoadFileHistory();
  EXPECT_EQ(Load(files_ / "plan.sfc"), 0);
  EXPECT_EQ(ReadFileOrEmpty(central), "previous drawing");
  EXPECT_NE(HistoryRecords().find("plan.sfc"), std::string::npos);
  EXPECT_EQ(ReadFileOrEmpty(work_ / kHistoryTextFileName).substr(0, 3), "1\r\n");
  EXPECT_STREQ(QxShell.QxSourcePath, (files_ / "plan.sfc").c_str());

  // A path too long for a history entry is not entered, and the path stays whole for
  // what follows the load (the easy save takes it as the source).
  const std::string deep = files_ / (std::string(240 - files_.path().size(), 'd') + "/");
  // The folder is 240 bytes plus '/', so the path is 241 + 8 = 249 bytes and fits the 260-byte
  // buffer. Its history entry needs the 12-byte time, the name, " (", the folder and ")": 12 + 8 +
  // 2 + 241 + 1 = 264 bytes.
  ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  ASSERT_TRUE(WriteFile(deep + "plan.sfc", "ISO-10303-21;"));
  EXPECT_EQ(Load(deep + "plan.sfc"), 0);
  EXPECT_STREQ(QxShell.QxSourcePath, (deep + "plan.sfc").c_str());
  // Still the one entry of the first load.
  EXPECT_EQ(QxHistory.HistoryCount, 1);
}

TEST_F(LoadDrawingTest, CommandLineRunKeepsTheHistoryTextFile) {
  ASSERT_TRUE(WriteFile(files_ / "plan.sfc", "x"));
  ASSERT_TRUE(WriteFile(work_ / kHistoryTextFileName, "0\r\n"));
  // Marks a command-line run. Load passes 0 below, so it is this value that keeps the text file
  // from being rewritten.
  QxStartup.QxRunContext = 2;
  EXPECT_EQ(Load(files_ / "plan.sfc", 0), 0);
  EXPECT_EQ(ReadFileOrEmpty(work_ / kHistoryTextFileName), "0\r\n");
  EXPECT_NE(HistoryRecords().find("plan.sfc"), std::string::npos) << "the records are written";
}

TEST_F(LoadDrawingTest, RefusedReadsKeepSettingAndPreviousDrawing) {
  // A damaged DXF: the reader refuses it; the previous central file is not moved.
  ASSERT_TRUE(WriteFile(files_ / "bad.dxf", "  0\nSECTION\n  2\nENTITIES\nnot a code\nx\n"));
  const std::string central = program_ / kDrawingFileName;
  ASSERT_TRUE(WriteFile(central, std::string(kHeaderSize, '\0')));
  // Set beforehand so that the check after the failed load can tell whether the value was put
  // back.
  ProgramSettings.s6DUN = 1;
  EXPECT_EQ(Load(files_ / "bad.dxf"), -1);
  EXPECT_EQ(ProgramSettings.s6DUN, 1);
  EXPECT_EQ(ReadFileOrEmpty(central), std::string(kHeaderSize, '\0'));
  EXPECT_EQ(std::string(ProgramSettings.sNRDX), files_.path()) << "not normalised after a failure";
}

// A pipe under a drawing's name (offered by the file dialogs and the batch's folder
// listing) stopped the DXF and JWW readers in their open; each reader now refuses it with
// its message. The alarm ends a test that would hang.
TEST_F(LoadDrawingTest, PipeUnderADrawingsNameIsRefused) {
  struct Case {
    const char* name;
    const char* message;  // with %s for the path
  } const cases[] = {
      {"pipe.dxf", " %s をオープンできませんでした-112"},
      {"pipe.jww", "%sを開けない(in set_jww)"},
      {"pipe.jwc", "ファイルを開けない%s(read)"},
  };
  alarm(60);
  for (const Case& c : cases) {
    const std::string path = files_ / c.name;
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Clears the messages of the previous case, so that shown[0] belongs to this one.
    plat::testing::Ui().Reset();
    EXPECT_EQ(Load(path), -1) << c.name;
    std::string expected = c.message;
    expected.replace(expected.find("%s"), 2, path);
    const std::vector<std::string> shown = Shown();
    ASSERT_FALSE(shown.empty()) << c.name;
    EXPECT_EQ(shown[0], expected) << c.name;
  }
  alarm(0);
}

}  // namespace
