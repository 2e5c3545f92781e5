// The editing commands on the main window: the records of the central file read back after
// each edit, and the edited drawing converted to DXF and read by ezdxf's strict loader.
#include "app/commands/edit_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/command_test_support.h"
#include "app/convert/convert_single.h"
#include "platform/ui/data_exchange.h"
#include "resources/main_menus.h"
#include "settings/input/scale_dialogs.h"
#include "store/output_target.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;

constexpr double kRadians = 0.0174532925199433;

// Each test starts with the command drawing loaded in the main window. Its top level has four
// texts at 0, 30, 90 and 180 degrees, its block content has one more, and it has two lines; the
// counts and indices in the tests depend on that.
class EditCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    OpenCommandDrawing();
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty());
    CommandTest::TearDown();
  }

  static std::vector<double> Angles(const std::vector<QxEntityRecord>& texts) {
    std::vector<double> a;
    for (const QxEntityRecord& t : texts) a.push_back(t.angle);
    return a;
  }

  // The drawing written as DXF and read back by ezdxf: "ok" and the texts, one line each.
  std::vector<std::string> DxfTexts(const char* name) {
    // The output path goes both to the shared buffer and to WriteByKind. The script writes its
    // verdict and the texts to a second file beside the DXF, and that file is split into lines
    // here, so index 0 is the verdict and the texts start at 1.
    const std::string out = input_ / name;
    std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", out.c_str());
    EXPECT_EQ(WriteByKind(kSingleOutputDxf, out.c_str()), 0);
    const std::string result = out + ".txt";
    EXPECT_EQ(kelvora_test::RunPython({plat::testing::SourcePath("app/testdata/dxf_texts.py"), out,
                                       result}),
              0);
    std::vector<std::string> lines;
    std::istringstream in(plat::testing::ReadFileOrEmpty(result));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// One text line of the script's result; space is B for the text inside the block.
struct DxfText {
  char space;
  double x, y, rotation, height;
};
DxfText ParseText(const std::string& line) {
  DxfText t{};
  std::istringstream in(line);
  in >> t.space >> t.x >> t.y >> t.rotation >> t.height;
  return t;
}

TEST_F(EditCommandsTest, RotationTurnsTopLevelTextsOnly) {
  EXPECT_EQ(Angles(CentralRecords(kEntText)), (std::vector<double>{0, 30, 90, 180}));
  // Four turns take 30 through 300 to 390, stored as 30, but 0 ends on 360, because only values
  // above 360 are reduced. The fifth turn takes that 360 to 450, stored as 90.
  for (int i = 0; i < 4; ++i) frame_->Command(32908);
  EXPECT_EQ(Angles(CentralRecords(kEntText)), (std::vector<double>{360, 30, 90, 180}));
  frame_->Command(32908);
  EXPECT_EQ(Angles(CentralRecords(kEntText)), (std::vector<double>{90, 120, 180, 270}));
  // The block's text keeps its angle: the rotation covers the ENT section alone.
  EXPECT_EQ(Angles(CentralRecords(kEntText, QxSection::kBda)), (std::vector<double>{0}));
}

TEST_F(EditCommandsTest, TextMovesFollowEachTextsDirection) {
  frame_->Command(32916);
  EXPECT_EQ(QxViewInput.TextMoveMode, 2);
  // One key press with the direction it should map to and the two counters expected after it. The
  // counters add up from step to step: Left takes x to -2, and Right brings it back to 0.
  struct Step {
    int key;
    int direction;
    int counter_x, counter_y;
  };
  const Step steps[] = {{ui::kKeyLeft, 3, -2, 0}, {ui::kKeyUp, 1, -2, 2},
                        {ui::kKeyRight, 4, 0, 2}, {ui::kKeyDown, 2, 0, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.direction);
    // Texts of both sections are joined in one list. Records are written back in place, so the
    // same index means the same text before and after.
    std::vector<QxEntityRecord> before = CentralRecords(kEntText);
    const std::vector<QxEntityRecord> block = CentralRecords(kEntText, QxSection::kBda);
    before.insert(before.end(), block.begin(), block.end());
    frame_->Key(s.key);
    std::vector<QxEntityRecord> after = CentralRecords(kEntText);
    const std::vector<QxEntityRecord> block_after = CentralRecords(kEntText, QxSection::kBda);
    after.insert(after.end(), block_after.begin(), block_after.end());
    ASSERT_EQ(after.size(), 5u);
    for (size_t i = 0; i < after.size(); ++i) {
      const double a = before[i].angle * kRadians;
      // A key moves the text by a tenth of its height, stored in y2. The expected offset is built
      // from the baseline vector (ux, uy) and its normal (-uy, ux), so each text is checked in its
      // own direction.
      const double h = 0.1 * before[i].y2;
      const double ux = std::cos(a), uy = std::sin(a);  // along the baseline
      double dx = 0, dy = 0;
      switch (s.direction) {
        case 1: dx = -h * uy, dy = h * ux; break;
        case 2: dx = h * uy, dy = -h * ux; break;
        case 3: dx = -h * ux, dy = -h * uy; break;
        case 4: dx = h * ux, dy = h * uy; break;
      }
      EXPECT_NEAR(after[i].x1 - before[i].x1, dx, 1e-9) << i;
      EXPECT_NEAR(after[i].y1 - before[i].y1, dy, 1e-9) << i;
    }
    EXPECT_EQ(QxViewInput.TextMoveCounters[0], s.counter_x);
    EXPECT_EQ(QxViewInput.TextMoveCounters[1], s.counter_y);
  }
  // The two cases the formulas turn around: at 90 degrees Up goes by -h in x; at 180 Left
  // goes right in world x.
  const std::vector<QxEntityRecord> start = CentralRecords(kEntText);
  frame_->device().Clear();
  frame_->Key(ui::kKeyUp);
  frame_->Key(ui::kKeyLeft);
  const std::vector<QxEntityRecord> end = CentralRecords(kEntText);
  // The walk shows the mode with its counters.
  EXPECT_NE(frame_->device().Text().find(
                "文字位置を補正します。(補正:←↑↓→  終了:ESC) 横方向-2％  縦方向2％"),
            std::string::npos);
  // Index 2 is the text at 90 degrees and index 3 the one at 180. Both keys act on both, but Left
  // adds nothing to x at 90 degrees and Up nothing at 180, so each x shows a single step. One h
  // serves for the two, which requires equal text heights.
  const double h = 0.1 * start[2].y2;
  EXPECT_NEAR(end[2].x1 - start[2].x1, -h, 1e-9);
  EXPECT_NEAR(end[3].x1 - start[3].x1, h, 1e-9);
  frame_->Key(ui::kKeyEscape);
  EXPECT_EQ(QxViewInput.TextMoveMode, 0);
}

TEST_F(EditCommandsTest, EditedDrawingStaysAValidDxf) {
  // The three files are written from one drawing as it changes: untouched, moved left, then
  // turned. Moved is compared with before for position and height, turned for rotation.
  const std::vector<std::string> before = DxfTexts("before.dxf");
  // The records' heights: the steps go by them (the writer gives texts another height).
  std::vector<QxEntityRecord> records = CentralRecords(kEntText);
  const std::vector<QxEntityRecord> block = CentralRecords(kEntText, QxSection::kBda);
  records.insert(records.end(), block.begin(), block.end());
  ASSERT_EQ(records.size(), 5u);
  frame_->Command(32916);
  frame_->Key(ui::kKeyLeft);
  frame_->Key(ui::kKeyEscape);
  const std::vector<std::string> moved = DxfTexts("moved.dxf");
  frame_->Command(32908);
  const std::vector<std::string> turned = DxfTexts("turned.dxf");
  ASSERT_EQ(before.size(), 6u);
  ASSERT_EQ(moved.size(), 6u);
  ASSERT_EQ(turned.size(), 6u);
  EXPECT_EQ(before[0], "ok");
  EXPECT_EQ(moved[0], "ok");
  EXPECT_EQ(turned[0], "ok");
  // The output keeps 3 decimals.
  constexpr double kWritten = 2e-3;
  for (size_t i = 1; i < before.size(); ++i) {
    SCOPED_TRACE(before[i]);
    const DxfText b = ParseText(before[i]);
    const DxfText m = ParseText(moved[i]);
    const DxfText t = ParseText(turned[i]);
    // One step left along the baseline: a tenth of the record's height.
    const double r = b.rotation * kRadians;
    const double h = 0.1 * records[i - 1].y2;
    // Two numbers rounded to 3 decimals can be off by 0.001 in their difference, which kWritten
    // covers.
    EXPECT_NEAR(m.x - b.x, -h * std::cos(r), kWritten);
    EXPECT_NEAR(m.y - b.y, -h * std::sin(r), kWritten);
    EXPECT_NEAR(m.height, b.height, kWritten);
    // Turned by 90 degrees, the block's own text excepted.
    const double turn = b.space == 'B' ? 0 : 90;
    // Compared modulo 360, so 360 and 0 count as the same rotation.
    EXPECT_NEAR(std::fmod(t.rotation, 360), std::fmod(b.rotation + turn, 360), 1e-6);
  }
}

TEST_F(EditCommandsTest, ScaleCommandRecentresTheDrawing) {
  const QxDrawingHeader h0 = QxRecordBuffers.header;
  const std::vector<QxEntityRecord> lines = CentralRecords(kEntLine);
  ASSERT_EQ(lines.size(), 2u);
  // OK without a change moves nothing.
  dialogs_.Expect(164, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  // The dialog is modal and runs inside Command, so its answers are queued beforehand.
  frame_->Command(32821);
  EXPECT_EQ(CentralRecords(kEntLine)[0].x1, lines[0].x1);

  const double s1 = 2 * h0.scale;
  dialogs_.Expect(164, [&](DialogDriver& d) {
    d.Type(1010, ui::FormatDouble(s1));
    EXPECT_EQ(d.dialog().ItemText(1009), FormatScaleText(s1));
    d.Click(ui::kIdOk);
  });
  frame_->Command(32862);
  EXPECT_EQ(QxRecordBuffers.header.scale, s1);
  EXPECT_EQ(QxRecordBuffers.header.ext_max_x, h0.paper_width * s1);
  const std::vector<QxEntityRecord> moved = CentralRecords(kEntLine);
  // With the scale doubled, the shift expected is half the paper's width and height times the
  // change in scale, which keeps the drawing centred on the paper.
  EXPECT_NEAR(moved[0].x1 - lines[0].x1, h0.paper_width * (s1 - h0.scale) / 2, 1e-6);
  EXPECT_NEAR(moved[0].y1 - lines[0].y1, h0.paper_height * (s1 - h0.scale) / 2, 1e-6);
  // Painting was suspended while the dialog was open and has to be released again.
  EXPECT_EQ(QxWalk.QxPaintSuspended, 0);
}

TEST_F(EditCommandsTest, EnlargeReduceScalesCoordinatesOnlyOnOk) {
  const QxDrawingHeader h0 = QxRecordBuffers.header;
  const std::vector<QxEntityRecord> lines = CentralRecords(kEntLine);
  // Out of range, then Cancel: nothing; a zero denominator is set to 1 with the message.
  dialogs_.Expect(236, [](DialogDriver& d) {
    // The refused value must leave the dialog open, which the corrections after it depend on.
    d.Type(1637, "30000000");
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());
    d.Type(1638, "0");
    EXPECT_EQ(d.dialog().ItemText(1638), "1");
    d.Type(1637, "-3");
    EXPECT_EQ(d.dialog().ItemText(1637), "3");
    d.Escape();
  });
  frame_->Command(32946);
  EXPECT_TRUE(WasShown("分母数値がおかしいです"));
  EXPECT_EQ(CentralRecords(kEntLine)[0].x2, lines[0].x2);

  dialogs_.Expect(236, [](DialogDriver& d) {
    d.Type(1638, "2");
    EXPECT_EQ(d.dialog().ItemText(1639), "0.5");
    d.Click(ui::kIdOk);
  });
  frame_->Command(32946);
  const std::vector<QxEntityRecord> scaled = CentralRecords(kEntLine);
  EXPECT_NEAR(scaled[0].x2, lines[0].x2 * 0.5, 1e-9);
  EXPECT_NEAR(scaled[1].y2, lines[1].y2 * 0.5, 1e-9);
  EXPECT_EQ(QxRecordBuffers.header.scale, h0.scale);
  EXPECT_EQ(QxRecordBuffers.header.paper_width, h0.paper_width);
}

// A central file that could not be scaled ended the dialog with OK, silently.
TEST_F(EditCommandsTest, EnlargeReduceTellsAFailureAndStaysOpen) {
  const std::vector<QxEntityRecord> lines = CentralRecords(kEntLine);
  const std::string program = QxFolders.ProgramFolder;
  dialogs_.Expect(236, [&](DialogDriver& d) {
    d.Type(1638, "2");
    // The central file is looked for under ProgramFolder, so a folder that does not exist makes
    // the scaling fail. The real folder is put back inside the same dialog, and the second OK then
    // succeeds.
    std::snprintf(QxFolders.ProgramFolder, sizeof QxFolders.ProgramFolder, "%s", "/nonexistent/");
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());
    std::snprintf(QxFolders.ProgramFolder, sizeof QxFolders.ProgramFolder, "%s", program.c_str());
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.open());
  });
  frame_->Command(32946);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "図面の拡大縮小に失敗しました");
  EXPECT_NEAR(CentralRecords(kEntLine)[0].x2, lines[0].x2 * 0.5, 1e-9);  // scaled once
}

TEST_F(EditCommandsTest, PaperPlacementClickMovesTheClickedPointToThePaperCorner) {
  EXPECT_FALSE(frame_->Query(32926).enabled);  // no paper space in this drawing
  const std::vector<QxEntityRecord> lines = CentralRecords(kEntLine);
  frame_->Command(32904);
  EXPECT_EQ(QxViewInput.PlacementMode, 1);
  CQxView& view = OpenMainWindow()->view();
  // Read after the command, which resets the view window, and before the click, which ends the
  // placement and moves the drawing.
  const double wx = view.ScreenToWorld(1, 120);
  const double wy = view.ScreenToWorld(2, 90);
  frame_->Mouse(ui::MouseAction::kDown, ui::MouseButton::kLeft, 120, 90, true);
  frame_->Mouse(ui::MouseAction::kUp, ui::MouseButton::kLeft, 120, 90, true);
  EXPECT_EQ(QxViewInput.PlacementMode, 0);
  const std::vector<QxEntityRecord> moved = CentralRecords(kEntLine);
  EXPECT_NEAR(moved[0].x1 - lines[0].x1, -wx, 1e-6);
  EXPECT_NEAR(moved[0].y1 - lines[0].y1, wy, 1e-6);
}

TEST_F(EditCommandsTest, AutoLayerStylesTurnByLayerOnAndReturnToTheStandardView) {
  frame_->Command(32932);
  // Flags are read from the stored header, to show they reached the file. The command clears them
  // first, so the value 1 comes from the by-layer commands it runs afterwards.
  QxDrawingHeader stored;
  DrawingFile f;
  ASSERT_EQ(f.Open(DrawingFilePath(), "rb", &stored), DrawingFile::kOk);
  EXPECT_EQ(stored.bylayer_colour, 1);
  EXPECT_EQ(stored.bylayer_linetype, 1);
  EXPECT_EQ(QxDrawingMode.QxDisplayMode, 0);
}

// The automatic layer styles once gave no layer the style of its entities: red lines on one
// layer and green on another came out in the layers' own colour 7 under by-layer drawing.
TEST_F(EditCommandsTest, AutoLayerStylesKeepEachLayersLineColours) {
  const std::string source = input_ / "layers.dxf";
  ASSERT_EQ(kelvora_test::RunPython(
                {plat::testing::SourcePath("app/testdata/layer_line_styles.py"), "make", source}),
            0);
  dialogs_.AnswerFileDialog({source});
  frame_->Command(32921);
  ASSERT_EQ(QxRecordBuffers.header.source_kind, kSourceDxf);
  frame_->Command(32932);
  EXPECT_EQ(QxDrawingMode.QxDisplayMode, 0);
  EXPECT_TRUE(Shown().empty()) << Shown().front();

  // The screen: the lines drawn in red and green (0x00BBGGRR), none in white.
  frame_->device().Clear();
  frame_->Command(res::kCmdRedraw);
  std::set<std::string> line_colours;
  std::string pen;
  for (const std::string& call : frame_->device().calls()) {
    // The colour is the last word of a SetPen call. It is kept until the next one, so each line
    // drawn is counted under the pen in force at that moment.
    if (call.rfind("SetPen ", 0) == 0) pen = call.substr(call.rfind(' ') + 1);
    if (call.rfind("LineTo ", 0) == 0 || call.rfind("Polyline ", 0) == 0) line_colours.insert(pen);
  }
  EXPECT_TRUE(line_colours.count("0000FF")) << ::testing::PrintToString(line_colours);
  EXPECT_TRUE(line_colours.count("00FF00")) << ::testing::PrintToString(line_colours);
  EXPECT_FALSE(line_colours.count("FFFFFF")) << ::testing::PrintToString(line_colours);

  // A DXF written afterwards, read by ezdxf: the lines take colour and line type from their
  // layers, which now carry those of the lines.
  const std::string out = input_ / "out.dxf";
  std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", out.c_str());
  ASSERT_EQ(WriteByKind(kSingleOutputDxf, out.c_str()), 0);
  const std::string result = out + ".txt";
  ASSERT_EQ(kelvora_test::RunPython({plat::testing::SourcePath("app/testdata/layer_line_styles.py"),
                                     "read", out, result}),
            0);
  // A multiset ignores the order of the lines but keeps duplicates, so both lines of each layer
  // have to be there.
  std::multiset<std::string> lines;
  std::istringstream in(plat::testing::ReadFileOrEmpty(result));
  std::string verdict;
  std::getline(in, verdict);
  EXPECT_EQ(verdict, "ok");
  for (std::string line; std::getline(in, line);) lines.insert(line);
  EXPECT_EQ(lines, (std::multiset<std::string>{"RED 1 1", "RED 1 1", "GREEN 3 0", "GREEN 3 0"}));
}

}  // namespace
