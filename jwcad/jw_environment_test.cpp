#include "jwcad/jw_environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/colour_tables.h"
#include "core/settings.h"
#include "core/settings_jw_environment.h"
#include "jwcad/layer_map.h"
#include "jwcad/test_support.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/sys/sys.h"
#include "settings/output/output_option_record.h"
#include "store/output_target.h"
#include "store/record_buffers.h"

namespace {

using jwcad_test::Sj;

// The name is expected in CP932, so Japanese names pass through Sj first.
QxLayerRecord Layer(const std::string& name_cp932, int colour, int linetype) {
  QxLayerRecord l = store_test::Layer(name_cp932.c_str());
  l.use_count = 1;
  l.colour = colour;
  l.linetype = static_cast<int16_t>(linetype);
  return l;
}

// The work folder holds the output path "plan.jww", so the companion file of each test is
// "plan.JWF" beside it.
class JwEnvironmentTest : public jwcad_test::JwcadTest {
 protected:
  void SetUp() override {
    JwcadTest::SetUp();
    std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", (work_ / "plan.jww").c_str());
  }
  // A central file with these layers, mapped as the JWW writer maps them.
  void WriteLayers(const std::vector<QxLayerRecord>& layers) {
    store_test::Drawing d;
    d.layers = layers;
    ASSERT_EQ(d.Assemble(), 0);
    // Set before the map is built, so that the slots come out as the tests expect them from names
    // such as "0-1B".
    QxJwLayerMap.JwLongLayerNames = 1;
    BuildJwLayerMap(0);
  }
  // Splits at CR LF only. A rest without that end comes back marked "unended: ", so a wrong line
  // end shows up in the comparisons.
  std::vector<std::string> JwfLines() {
    const std::string text = plat::testing::ReadFileOrEmpty(work_ / "plan.JWF");
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        lines.push_back("unended: " + text.substr(at));
        break;
      }
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  // Opens the file anew each time, so it sees what GetCfg wrote to disk and not a buffered record.
  QxLayerRecord CentralLayer(int index) {
    DrawingFile f;
    QxDrawingHeader h;
    QxLayerRecord r = {};
    EXPECT_EQ(f.Open(DrawingFilePath(), "rb", &h), DrawingFile::kOk);
    EXPECT_EQ(f.Read(QxSection::kLay, index, &r), 0);
    return r;
  }
};

TEST_F(JwEnvironmentTest, TheCompanionFileGivesEachSlotItsPenAndLineType) {
  // Off: nothing written.
  WriteLayers({Layer("A", 1, 2)});
  // The option is still off here, so even a call that asks for the notice returns 0 before any
  // file is opened.
  EXPECT_EQ(lay_jwf(1), 0);
  EXPECT_FALSE(plat::fs::Exists(work_ / "plan.JWF"));

  QxJwOutputOptions.JwfLayerAttributes = 1;
  // No layers: the comment lines alone, each ended by CR LF.
  WriteLayers({});
  ASSERT_EQ(lay_jwf(0), 0);
  std::vector<std::string> lines = JwfLines();
  // Seven heading lines, two of grid head, then two and two for the line types. Without a layer no
  // LAYCOL_ or LAYTYP_ line is added.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[2], Sj("# このファイルは\"plan.jww\"とセットで使用します。"));
  EXPECT_EQ(lines[9], Sj("# 線種の設定"));

  // Twenty layers of copied names: group 0 full, group 1 four values and twelve zeros.
  std::vector<QxLayerRecord> twenty;
  // Colour 1 gives pen 8 and colour 86 pen 7. The line types run 1-9 and start again, so layer 16
  // has 16 % 9 + 1 = 8.
  for (int i = 0; i < 20; ++i) twenty.push_back(Layer("L" + std::to_string(i), i == 0 ? 1 : 86, i % 9 + 1));
  WriteLayers(twenty);
  ASSERT_EQ(lay_jwf(1), 0);
  lines = JwfLines();
  // The 13 comment lines and two groups for each of the two kinds: 13 + 2 x 2.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[9], "LAYCOL_0 =  8  7  7  7  7  7  7  7  7  7  7  7  7  7  7  7");
  EXPECT_EQ(lines[10], "LAYCOL_1 =  7  7  7  7  0  0  0  0  0  0  0  0  0  0  0  0");
  EXPECT_EQ(lines[15], "LAYTYP_0 =  1  2  3  4  5  6  7  8  9  1  2  3  4  5  6  7");
  EXPECT_EQ(lines[16], "LAYTYP_1 =  8  9  1  2  0  0  0  0  0  0  0  0  0  0  0  0");
  EXPECT_EQ(Shown().back(), "レイヤー別の線種・線色を記述した\n\n" + work_ / "plan.JWF" +
                                "\n\nを併せて生成しました。");

  // Names taken back: the lines follow the slots of the written drawing, not record order.
  WriteLayers({Layer(Sj("2図面-5壁"), 1, 3), Layer(Sj("2図面-1文字"), 3, 1)});
  ASSERT_EQ(lay_jwf(0), 0);
  lines = JwfLines();
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[11], "LAYCOL_2 =  0  3  0  0  0  8  0  0  0  0  0  0  0  0  0  0");
  EXPECT_EQ(lines[18], "LAYTYP_2 =  0  1  0  0  0  3  0  0  0  0  0  0  0  0  0  0");

  // A folder that cannot be written: the error box, -1.
  std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", (work_ / "none/plan.jww").c_str());
  EXPECT_EQ(lay_jwf(0), -1);
  EXPECT_EQ(Shown().back(), work_ / "none/plan.JWF をオープンできない");
}

TEST_F(JwEnvironmentTest, LayerLinesApplyByTheSlotMap) {
  // These names stand for slots 0, 1, 2 and 16.
  WriteLayers({Layer(Sj("0-0A"), 7, 1), Layer(Sj("0-1B"), 7, 1), Layer(Sj("0-2C"), 7, 1),
               Layer(Sj("1-0D"), 7, 1)});
  // Each pen gets a colour of its own, so the colour found in a record tells which pen was
  // applied.
  ProgramSettings.ColorMapJwwToDxf[3] = 33;
  ProgramSettings.ColorMapJwwToDxf[8] = 88;
  ProgramSettings.ColorMapJwwToDxf[9] = 99;
  ProgramSettings.ColorMapJwwToDxf[7] = 77;
  const std::string jwf = work_ / "layers.jwf";
  ASSERT_TRUE(plat::testing::WriteFile(jwf,
                                       "# comment\r\n"
                                       "LAYCOL_0 =  8 3 x\r\n"
                                       "LAYTYP_0 = 5 12\r\n"
                                       "LAYCOL_a = 7\r\n"     // lower-case a: group 0
                                       "LAYCOL_1 = 3\r\n"
                                       "LAYCOL_5 = 1 1 1\r\n"  // no layer on these slots
                                       "LAYCOL_1 = 9"));       // unended: not a line
  std::snprintf(ProgramSettings.sNRJH, kMaxPath, "%s", jwf.c_str());
  EXPECT_EQ(GetCfg(4), 0);
  EXPECT_TRUE(Shown().empty());
  // Pen 8 of the first line would give 88, but "LAYCOL_a" falls back to group 0 and, coming later,
  // sets slot 0 to pen 7.
  EXPECT_EQ(CentralLayer(0).colour, 77);
  EXPECT_EQ(CentralLayer(1).colour, 33);
  EXPECT_EQ(CentralLayer(2).colour, 99) << "x lies outside 1-9";
  // The last line asks for pen 9 on this slot but has no end, so pen 3 of the line before stays.
  EXPECT_EQ(CentralLayer(3).colour, 33);
  EXPECT_EQ(CentralLayer(0).linetype, 5);
  EXPECT_EQ(CentralLayer(1).linetype, 1);
  // "12" is read as two values, 1 for slot 1 and 2 for slot 2.
  EXPECT_EQ(CentralLayer(2).linetype, 2);

  // A missing automatic file: -1 without a message.
  std::snprintf(ProgramSettings.sNRJG, kMaxPath, "%s", (work_ / "none.jwf").c_str());
  EXPECT_EQ(GetCfg(3), -1);
  EXPECT_TRUE(Shown().empty());
}

// A pipe chosen under a JWF's name stopped GetCfg in its open; the alarm ends a hang.
TEST_F(JwEnvironmentTest, APipeChosenAsJwfIsRefused) {
  const std::string pipe = work_ / "pipe.jwf";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  plat::headless::HeadlessDialogs dialogs;
  dialogs.AnswerFileDialog({pipe});
  // Opening a pipe for reading waits until something writes to it. SIGALRM ends the test program
  // should that happen; alarm(0) takes the timer back.
  alarm(60);
  EXPECT_EQ(GetCfg(2), -1);
  alarm(0);
  EXPECT_EQ(Shown().back(), pipe + "を開けない(in GetCfg)");
}

TEST_F(JwEnvironmentTest, PenLinesApplyOnlyFromAFileReadWhole) {
  ProgramSettingsState& s = ProgramSettings;
  // Preset so that the checks can tell a changed background colour from a width left alone.
  s.s7DC[0] = 1;
  s.s7DW[0] = 5;
  const std::string good = work_ / "good.jwf";
  ASSERT_TRUE(plat::testing::WriteFile(good,
                                       "S_COMM_2=  0  -1  3  4  5  6  7  8  9\n"
                                       "PCOLLOR_1 = 255 0 0 3 0.25\n"
                                       "PCOLLOR_G = 10 20 30\n"
                                       "LCOLLOR_B = 1 2 3\n"
                                       "LCOLLOR_4 = 0 255 0 2\n"));
  plat::headless::HeadlessDialogs dialogs;
  dialogs.AnswerFileDialog({good});
  EXPECT_EQ(GetCfg(2), 0);
  EXPECT_EQ(std::string(s.s7COM), "S_COMM_2=  0  -1  3  4  5  6  7  8  9");
  // The second value, -1, is negative, which stands for widths in 1/N mm.
  EXPECT_EQ(s.s7WWM, 1);
  // Red is the lowest byte: 255 0 0 is held as 0x0000FF, and 10 20 30 as 0x1E140A.
  EXPECT_EQ(s.s7WC[1], 0x0000FF);
  EXPECT_EQ(s.s7WW[1], 3);
  EXPECT_EQ(s.s7WP[1], 0.25);
  EXPECT_EQ(s.s7WC[9], 0x1E140A);
  // The line of pen G ends after blue, which is allowed for this pen alone and sets width and
  // radius to 0.
  EXPECT_EQ(s.s7WW[9], 0);
  EXPECT_EQ(s.s7WP[9], 0.0);
  EXPECT_EQ(s.s7DC[0], 0x030201);
  EXPECT_EQ(s.s7DW[0], 5) << "the background has no width";
  EXPECT_EQ(s.s7DC[4], 0x00FF00);
  EXPECT_EQ(s.s7DW[4], 2);
  EXPECT_EQ(std::string(s.sNRJF), work_.path()) << "with its trailing /";

  // Pen 3 ends after blue: the reading stops, the line is shown, and nothing of the file
  // (not even the lines before) is applied.
  const std::string bad = work_ / "bad.jwf";
  ASSERT_TRUE(plat::testing::WriteFile(bad,
                                       "PCOLLOR_2 = 1 1 1 1 1\n"
                                       "PCOLLOR_3 = 9 9 9\n"));
  const int32_t before = s.s7WC[2];
  dialogs.AnswerFileDialog({bad});
  // A damaged line still returns 0, so the message and the unchanged pen 2 are what tell it from a
  // success.
  EXPECT_EQ(GetCfg(2), 0);
  EXPECT_EQ(Shown().back(), "ＪＷＦファイル読込を失敗しました(3)PCOLLOR_3 = 9 9 9");
  EXPECT_EQ(s.s7WC[2], before);

  // The pen map: every value a pen, below 1 taken as 1; "LCOLLOR_" lines are no pen map.
  const std::string map = work_ / "map.jwf";
  // The second line's fourth value would change entry 4 if the line were taken for a pen map;
  // entry 4 staying 44 shows that it is not.
  ASSERT_TRUE(plat::testing::WriteFile(map, "LCOLLOR = 8 0 3\nLCOLLOR_1 = 0 0 0 1\n"));
  s.ColorMapJwwToDxf[4] = 44;
  dialogs.AnswerFileDialog({map});
  EXPECT_EQ(GetCfg(1), 0);
  EXPECT_EQ(s.ColorMapJwwToDxf[1], JwPenToAci(8));
  EXPECT_EQ(s.ColorMapJwwToDxf[2], JwPenToAci(1));
  EXPECT_EQ(s.ColorMapJwwToDxf[3], JwPenToAci(3));
  EXPECT_EQ(s.ColorMapJwwToDxf[4], 44);

  // Cancel.
  dialogs.AnswerFileDialog({});
  EXPECT_EQ(GetCfg(0), -1);
  EXPECT_TRUE(dialogs.problems().empty());
}

TEST_F(JwEnvironmentTest, JwCadsFolderAndItsEnvironmentFile) {
  using plat::sys::Hive;
  const std::string key = "Software\\Jw_cad\\jw_win\\Folder";
  char folder[kJwFolderSize];
  // Writes the folder in quotes, without its last '/' and with " x" behind it, so one value covers
  // the quotes, the cut and the added '/'.
  ASSERT_TRUE(plat::sys::RegistryWrite(Hive::kCurrentUser, key, "JWF", "\"" + work_.path().substr(0, work_.path().size() - 1) + "\" x"));
  GetJwCadFolder(folder);
  EXPECT_EQ(std::string(folder), work_.path()) << "the quotes dropped, a trailing /";

  char buffer[kJwWinLineSize];
  std::snprintf(buffer, sizeof buffer, "%s", work_.path().c_str());
  // No Jw_win.jwf has been written yet, so the message is the folder as given with the text behind
  // it.
  EXPECT_EQ(ReadJwWinTextTypes(buffer), -1);
  EXPECT_EQ(std::string(buffer), work_.path() + Sj("が見つかりません"));

  const struct {
    std::string line;
    // A negative, a positive and a zero second value, then a file without the line. The last two
    // both give -1 and the same message.
    int result;
  } cases[] = {{"S_COMM_2=  0  -100  3", 1}, {"S_COMM_2=  0  50  3", 0}, {"S_COMM_2=  0  0  3", -1},
               {"# no line", -1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(plat::testing::WriteFile(work_ / "Jw_win.jwf", "# Jw_cad\r\n" + c.line + "\r\n"));
    chmod((work_ / "Jw_win.jwf").c_str(), 0444);  // only read
    std::snprintf(buffer, sizeof buffer, "%s", work_.path().c_str());
    EXPECT_EQ(ReadJwWinTextTypes(buffer), c.result) << c.line;
    EXPECT_EQ(ProgramSettings.s7WWM, c.result) << c.line;
    EXPECT_EQ(std::string(buffer), c.result == -1 ? Sj("Jw_win.jwfが無いか、S_COMM_2が未定義です。") : c.line);
    // Made writable again so that the next round can replace the file.
    chmod((work_ / "Jw_win.jwf").c_str(), 0644);
  }

  // Shown with the desktop's handler, from an argument vector; a missing file reported.
  plat::testing::TempFolder bin;
  // Stands in for the desktop's handler: it writes the number of its arguments and the first one
  // into "opened" beside itself.
  ASSERT_TRUE(plat::testing::WriteFile(bin / "xdg-open",
                                       "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"${0%/*}/opened\"\n"));
  ASSERT_EQ(chmod((bin / "xdg-open").c_str(), 0755), 0);
  const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", bin.path().c_str(), 1);
  OpenInNotepad("Jw_win.jwf");
  setenv("PATH", saved_path.c_str(), 1);
  // The handler runs as a process of its own, so its file is waited for. "1|" shows that the path
  // came as a single argument.
  EXPECT_EQ(plat::testing::AwaitFile(bin / "opened"), "1|" + work_ / "Jw_win.jwf");
  OpenInNotepad("Sample.JWF");
  EXPECT_EQ(Shown().back(), work_ / "Sample.JWF" + "が\n見つかりません。");
}

}  // namespace
