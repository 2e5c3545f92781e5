// The property report: its display text and CSV lines byte for byte for a known drawing,
// the lines that depend on the source kind, and counts that follow the drawing shown.
#include "app/commands/property_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands/command_test_support.h"
#include "dxf/reader_state.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::text::Cp932Literal;

// Runs the report through the frame's command, as a user would, and reads the results from the
// shared report texts.
class PropertyReportTest : public CommandTest {
 protected:
  // Problems recorded by the dialog driver fail the test here, before the base class cleans up, so
  // no test needs its own check.
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty());
    CommandTest::TearDown();
  }
  // The report shown by command 32964 (the dialog closed at once).
  void RunReport() {
    // The answer is queued before the command, because the command opens a modal dialog and does
    // not return until it is closed.
    dialogs_.Expect(243, [](DialogDriver& d) { d.Click(ui::kIdOk); });
    frame_->Command(32964);
  }
  // Returns a copy, so a text kept from one report can be compared with the next one.
  static std::string Text() { return QxTextDialogs.PropertyReportText; }
  static std::string Csv() { return QxTextDialogs.PropertyReportCsv; }
};

// Formats one number as plain ASCII, which joins CP932 text without conversion. A whole number
// such as the layer count prints under %10.0f just as an integer would under %10d.
std::string F(const char* format, double value) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The scale, paper and extents are taken from the same header the report reads, so the test checks
// their layout, order and rounding and not their values. The figure counts are fixed: 2 lines, 4
// texts and 1 block make the total of 7.
TEST_F(PropertyReportTest, DxfDrawingReportsItsFiguresAndLayers) {
  OpenCommandDrawing();
  RunReport();
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const std::string version = QxDxfReader.DxfVersionText;
  const std::string paper(h.paper_name);
  // The head of the display text, line by line as the formats give it.
  const std::string head =
      Cp932Literal("-----------------------プロパティ-----------------------"
                   "\r\nファイル名･････････････drawing.dxf"
                   "\r\nバージョン･････････････") +
      version + Cp932Literal("\r\n基準スケール･･･････････S=1/") + F("%0.0f", h.scale) +
      Cp932Literal("\r\n用紙名･････････････････") + paper +
      Cp932Literal("\r\n用紙の横サイズ･････････") + F("%10.0f", h.paper_width) +
      Cp932Literal("\r\n用紙の縦サイズ･････････") + F("%10.0f", h.paper_height) +
      Cp932Literal("\r\nペーパー空間(有=1)･････         0"
                   "\r\n用紙方向(縦=1)･････････         0"
                   "\r\n図面範囲(x1)･･･････････") + F("%10.0f", h.ext_min_x) +
      Cp932Literal("\r\n図面範囲(y1)･･･････････") + F("%10.0f", h.ext_min_y) +
      Cp932Literal("\r\n図面範囲(x2)･･･････････") + F("%10.0f", h.ext_max_x) +
      Cp932Literal("\r\n図面範囲(y2)･･･････････") + F("%10.0f", h.ext_max_y) +
      Cp932Literal("\r\n図形合計数･････････････         7"
                   "\r\n      直線･････････････         2"
                   "\r\n      スプライン･･･････         0"
                   "\r\n      構築線･･･････････         0"
                   "\r\n      円弧･････････････         0"
                   "\r\n      点･･･････････････         0"
                   "\r\n      引出線･･･････････         0"
                   "\r\n      文字･････････････         4"
                   "\r\n      ブロック･････････         1"
                   "\r\n      寸法図形･････････         0"
                   "\r\n      寸法図形用文字列･         0"
                   "\r\n      ソリッド･････････         0"
                   "\r\nレイヤー数･････････････") +
      F("%10.0f", h.layer_count);
  // Only the beginning is compared, because the layer rows that follow are checked by a sample
  // row.
  EXPECT_EQ(Text().substr(0, head.size()), head);
  const std::string tail = Cp932Literal(
      "\r\n\r\n（図形数は参考数値です。）\r\n・図形別カウント\r\n"
      "　　　ブロック・寸法図形は各１ステップとして扱います。\r\n"
      "　　　ブロックの中に円が100ケあってもカウント結果は\r\n　　　ブロック:1、円:0となります。\r\n"
      "・レイヤー別カウント\r\n　　　各レイヤーに描画された全図形をカウントするため。\r\n"
      "　　　図形別カウントより数値が大きくなります。\r\n");
  // The size is asserted first, since with a shorter text the unsigned subtraction would wrap and
  // substr would throw.
  ASSERT_GE(Text().size(), tail.size());
  EXPECT_EQ(Text().substr(Text().size() - tail.size()), tail);
  // Layer 12 (green, continuous, one line): digits-only names get "_" in the CSV only.
  char row[128];
  // Uses the widths of the report's own format: colour left-aligned in 3, name left-aligned in 26,
  // count right-aligned in 6. The arguments are ASCII, so no CP932 conversion is needed.
  std::snprintf(row, sizeof row, "\r\n%s %s Color=%-3d Line=%s %-26s %6d", "    ", "    ", 3,
                "Cont", "12", 1);
  // Searching the whole text keeps the test independent of the order of the layers.
  EXPECT_NE(Text().find(row), std::string::npos);

  const std::string csv_head =
      Cp932Literal("\"ファイル名\",\"drawing.dxf\",,,,\n\"バージョン\",\"") + version +
      Cp932Literal("\",,,,\n\"基準スケール\",\"S=1/") + F("%0.0f", h.scale) +
      Cp932Literal("\",,,,\n\"用紙名\",\"") + paper +
      Cp932Literal("\",,,,\n\"用紙の横サイズ\",\"") + F("%0.0f", h.paper_width) +
      Cp932Literal("\",,,,\n\"用紙の縦サイズ\",\"") + F("%0.0f", h.paper_height) +
      Cp932Literal("\",,,,\n\"ペーパー空間(有=1)\",0,,,,\n\"用紙方向(縦=1)\",0,,,,\n"
                   "\"図面範囲(x1)\",\"") + F("%0.0f", h.ext_min_x) +
      Cp932Literal("\",,,,\n\"図面範囲(y1)\",\"") + F("%0.0f", h.ext_min_y) +
      Cp932Literal("\",,,,\n\"図面範囲(x2)\",\"") + F("%0.0f", h.ext_max_x) +
      Cp932Literal("\",,,,\n\"図面範囲(y2)\",\"") + F("%0.0f", h.ext_max_y) +
      Cp932Literal("\",,,,\n\"図形合計数\",7,,,,\n\n\"図形名\",\"図形数\",,,,\n"
                   "\"直線\",2,,,,\n\"スプライン\",0,,,,\n\"構築線\",0,,,,\n\"円弧\",0,,,,\n"
                   "\"点\",0,,,,\n\"引出線\",0,,,,\n\"文字\",4,,,,\n\"ブロック\",1,,,,\n"
                   "\"寸法図形\",0,,,,\n\"寸法図形用文字列\",0,,,,\n\"ソリッド\",0,,,,\n"
                   "\"レイヤー数\",") +
      std::to_string(h.layer_count) +
      Cp932Literal(",,,,\n\n\"レイヤー名\",\"図形数\",,,\"Color\",\"Line\"\n");
  // The CSV head reaches to the layer table's heading, which names Color and Line for this source.
  EXPECT_EQ(Csv().substr(0, csv_head.size()), csv_head);
  // The line breaks at both ends tie the match to a complete row, so an extra or missing field
  // would fail it.
  EXPECT_NE(Csv().find(Cp932Literal("\n\"12_\",1,\"    \",\"    \",3,\"CONTINUOU――――――――――\"\n")),
            std::string::npos);
  const std::string csv_tail = Cp932Literal(
      "\n（図形数は参考数値です。）\n・図形別カウント\n　　　ブロック・寸法図形は各１ステップとして扱います。\n"
      "　　　ブロックの中に円が100ケあってもカウント結果はブロック:1、円:0となります。\n"
      "・レイヤー別カウント\n"
      "　　　各レイヤーに描画された全図形をカウントするため。図形別カウントより数値が大きくなります。\n");
  ASSERT_GE(Csv().size(), csv_tail.size());
  EXPECT_EQ(Csv().substr(Csv().size() - csv_tail.size()), csv_tail);
}

// Makes the opened DXF drawing look like a JWW one by changing its header in memory; the layer
// rows still come from the same drawing file. Calling the builder directly bypasses the command's
// walk, so the tallies set here reach the report unchanged.
TEST_F(PropertyReportTest, JwSourcesShowTheirCommentsAndPicturesAndNoDxfLines) {
  OpenCommandDrawing();
  QxDrawingHeader& h = QxRecordBuffers.header;
  h.source_kind = kSourceJww;
  h.jww_version = 420;
  std::strcpy(h.jw_memo1, "memo-1");
  QxWalk.QxEntityTally[13] = 3;  // splines: no line of their own, still in the total
  QxWalk.QxEntityTally[15] = 2;
  std::string text, csv;
  BuildPropertyReport(&text, &csv);
  EXPECT_NE(text.find(Cp932Literal("\r\nバージョン･････････････JWW Ver 420")), std::string::npos);
  EXPECT_NE(text.find(Cp932Literal("\r\nJw_cadコメント(1)･･････memo-1")), std::string::npos);
  EXPECT_NE(text.find(Cp932Literal("\r\n      JPG画像･･････････         2")), std::string::npos);
  // The source kind decides whether a row appears, so a count of zero still gets its line.
  EXPECT_NE(text.find(Cp932Literal("\r\n      JPG以外の画像････         0")), std::string::npos);
  // The drawing's own 7 figures, 3 splines and 2 pictures make 12.
  EXPECT_NE(text.find(Cp932Literal("\r\n図形合計数･････････････        12")), std::string::npos);
  // The first four words belong to lines for DXF and DWG sources, and "Color=" to their layer
  // rows.
  for (const char* absent : {"ペーパー空間", "スプライン", "構築線", "引出線", "Color="}) {
    EXPECT_EQ(text.find(Cp932Literal(absent)), std::string::npos) << absent;
  }
  char row[128];
  // Without the colour and line type columns the name is padded to 30 instead of 26.
  std::snprintf(row, sizeof row, "\r\n%s %s %-30s %6d", "    ", "    ", "12", 1);
  EXPECT_NE(text.find(row), std::string::npos);
  // The two commas at the end are the empty colour and line type fields.
  EXPECT_NE(csv.find("\n\"12_\",1,\"    \",\"    \",,\n"), std::string::npos);
  EXPECT_NE(csv.find(Cp932Literal("\"レイヤー名\",\"図形数\",,,,\n")), std::string::npos);
}

// The two drawings differ in arcs and blocks, so tallies left over from the first would show in
// the second report as 0 arcs and 1 block.
TEST_F(PropertyReportTest, CountsFollowTheDrawingShown) {
  OpenCommandDrawing();
  RunReport();
  EXPECT_NE(Text().find(Cp932Literal("\r\n      直線･････････････         2")), std::string::npos);
  EXPECT_NE(Text().find(Cp932Literal("\r\n      円弧･････････････         0")), std::string::npos);
  // Another drawing: the sample, with an arc and a circle and no block.
  dialogs_.AnswerFileDialog({Sample()});
  frame_->Command(32921);
  RunReport();
  // The arc and the circle are counted under one line, which gives 2.
  EXPECT_NE(Text().find(Cp932Literal("\r\n      円弧･････････････         2")), std::string::npos);
  EXPECT_NE(Text().find(Cp932Literal("\r\n      ブロック･････････         0")), std::string::npos);
}

// The report made in the layer thumbnails described the sheet of cells (its scale, extents
// and labels) instead of the drawing.
TEST_F(PropertyReportTest, ThumbnailsReportTheDrawing) {
  // The first report, made in the standard display, is the reference for the one requested from
  // the thumbnails.
  OpenCommandDrawing();
  RunReport();
  const std::string text = Text();
  const std::string csv = Csv();
  frame_->Command(32781);
  // Without this check the test could pass with the thumbnails never shown.
  ASSERT_EQ(QxDrawingMode.QxDisplayMode, 1);
  RunReport();
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(Csv(), csv);
  // The report leaves the view in the standard display and does not go back to the thumbnails.
  EXPECT_EQ(QxDrawingMode.QxDisplayMode, 0);
}

}  // namespace
