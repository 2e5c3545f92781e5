// The solid-area tally and dialog 240: report rows against areas computed here by the
// shoelace formula, colour names, units and decimals, failed drawings, Cancel, and the
// dialog's list, settings and list file.
#include "app/reports/solid_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/reports/report_csv.h"
#include "app/reports/report_test_support.h"
#include "app/reports/solid_area_dialog.h"
#include "core/batch_flags.h"
#include "platform/fs/fs.h"
#include "view/qx_view.h"

namespace {

using plat::headless::DialogDriver;
using plat::testing::ReadFileOrEmpty;
using plat::text::Cp932Literal;
namespace ui = plat::ui;

struct Point {
  double x, y;
};
// The area of a polygon by the shoelace formula.
double Shoelace(const std::vector<Point>& p) {
  double twice = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point& a = p[i];
    // The modulo pairs the last corner with the first, which closes the outline, so callers list
    // each corner once and in order round the edge.
    const Point& b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  // A clockwise outline gives a negative sum, hence the absolute value. For the triangle in kRed
  // the terms are 0, 750000 and -600000, so the area is 150000 / 2 = 75000.
  return std::fabs(twice) / 2;
}
// A DXF solid's outline: corners 10, 11, 13, 12 (12 and 13 are crossed in the file).
double SolidArea(Point c10, Point c11, Point c12, Point c13) { return Shoelace({c10, c11, c13, c12}); }

// The corners of make_report_drawings.py's SOLIDS.
const double kRed = SolidArea({0, 0}, {1000, 0}, {0, 1000}, {1000, 1000}) +
                    Shoelace({{2000, 0}, {2500, 0}, {2000, 300}});
// An uneven quadrilateral: its terms add up to 1990025, so the area is 995012.5 mm², which three
// decimals in m² show as 0.995.
const double kGreen = SolidArea({0, 2000}, {1234.5, 2000}, {10, 2777.25}, {1300, 2800});
const double kWhite = SolidArea({5000, 5000}, {5100, 5000}, {5000, 5100}, {5100, 5100});
// 100 mm² on the hidden layer H, so it has a row only while sNRSL is 0.
const double kBlue = SolidArea({0, 0}, {10, 0}, {0, 10}, {10, 10});

// Builds the bytes expected ahead of the rows: eleven lines of notes and one of column heads, in
// CP932 with CR LF ends. The flag changes just the unit in the last head.
std::string Head(bool square_metres) {
  const char* const lines[] = {
      "　　　　■■Ordavinソリッド求積■■",
      "　集計処理に次の制限がありますので留意してください。",
      "・色の処理可能数は1ファイル当たり256までです。1つのファイルに",
      "　256以上の色数を使用している場合は正しい集計ができません。",
      "・重なったソリッドをチェックしていません。(面積が大きくなります)",
      "・円関連のソリッドは面積計算から除外されます。",
      "・ブロック図形内のソリッドは面積計算から除外されます。",
      "・色とレイヤーを個別識別しません。(複数のレイヤーで同一色を使用",
      "　している場合は、最後に使用しているレイヤー名で集計します。)",
      "・レイヤー名は半角30文字まで読取りします。31文字以降は切り捨てます。",
      "・計算結果は自己責任でご利用ください。",
  };
  std::string head;
  for (const char* l : lines) head += Cp932Literal(l) + "\r\n";
  head += Cp932Literal(square_metres ? "\"ファイル名\",\"レイヤー名\",\"色名\",\"色番号(RGB)\",\"面積(㎡)\""
                                     : "\"ファイル名\",\"レイヤー名\",\"色名\",\"色番号(RGB)\",\"面積(mm2)\"") +
          "\r\n";
  return head;
}

class SolidAreaTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    std::snprintf(ProgramSettings.sNRSO, sizeof ProgramSettings.sNRSO, "%s", input_.path().c_str());
    QxBatchFlags = {};
  }
  // The report's Linux name (UTF-8), as the user's tools see it.
  std::string ReportPath() const { return input_ / "Qov求積.csv"; }
  std::string ListPath() const { return program_ / kSolidAreaListName; }
  CQxView view_;
};

// sNRSK packs unit and decimals into one number: from 100 up the area stays in mm², below that it
// is divided by 1e6 for m², and the rest is the number of decimals. So 5 turns 1234567 into
// 1.23457, and 112 prints 0.5 with twelve decimals. 40 is no usable count and gives m² with two.
TEST_F(SolidAreaTest, RowsNameColoursAndRoundAsAsked) {
  struct Case {
    int nrsk;
    uint32_t colour;  // 0x00BBGGRR
    int32_t kind;
    double area;
    const char* row;
  };
  // The row swaps the colour's bytes: 0xFF000C becomes RGB=0C00FF. The name also depends on the
  // source kind, as black is JW-40 in a JWW drawing but has no name in a DXF one. A colour without
  // a name keeps its row, with an empty field.
  const Case cases[] = {
      {102, 0xFFFFFF, kSourceDxf, 1000000, "\"a.dxf\",\"L\",\"WHITE\",\"RGB=FFFFFF\",1000000.00"},
      {2, 0x0000FF, kSourceDxf, 1000000, "\"a.dxf\",\"L\",\"AC-1\",\"RGB=FF0000\",1.00"},
      {5, 0xFF000C, kSourceDxf, 1234567, "\"a.dxf\",\"L\",\"\",\"RGB=0C00FF\",1.23457"},
      {112, 0x000000, kSourceDxf, 0.5, "\"a.dxf\",\"L\",\"\",\"RGB=000000\",0.500000000000"},
      {40, 0xC0C0C0, kSourceDxf, 2500000, "\"a.dxf\",\"L\",\"\",\"RGB=C0C0C0\",2.50"},
      {100, 0x000000, kSourceJww, 7, "\"a.dxf\",\"L\",\"JW-40\",\"RGB=000000\",7"},
      {100, 0x8080FF, kSourceJww, 7, "\"a.dxf\",\"L\",\"JW-0\",\"RGB=FF8080\",7"},
      {100, 0xFFFFFF, kSourceJww, 7, "\"a.dxf\",\"L\",\"JW-47\",\"RGB=FFFFFF\",7"},
  };
  for (const Case& c : cases) {
    ProgramSettings.sNRSK = c.nrsk;
    EXPECT_EQ(SolidAreaRow("a.dxf", {c.colour, c.area, "L"}, c.kind), std::string(c.row) + "\r\n") << c.row;
  }
}

// The missing drawing sits in the middle of the list to show that a failure does not stop those
// after it. Each list entry is tallied by itself, so solids.dxf, listed twice, gives its three
// rows twice and not one doubled sum.
TEST_F(SolidAreaTest, TallyOfSeveralDrawingsAgainstTheShoelaceAreas) {
  ProgramSettings.sNRSK = 3;  // m², three decimals
  ProgramSettings.sNRSL = 1;
  ASSERT_EQ(WriteSolidAreaFileList({Drawing("solids.dxf"), input_ / "missing.dxf", Drawing("plain.dxf"),
                                    Drawing("solids.dxf")}),
            0);
  plat::testing::Ui().PushAnswer(ui::kIdNo);  // do not show the report
  RunSolidAreaTally(view_);
  // One row per colour, not per solid: red adds its square and its triangle, 1075000 mm² or 1.075
  // m².
  const std::string rows = FormatText(
      "\"solids.dxf\",\"B\",\"AC-1\",\"RGB=FF0000\",%0.3f\r\n"
      "\"solids.dxf\",\"A\",\"AC-3\",\"RGB=00FF00\",%0.3f\r\n"
      "\"solids.dxf\",\"B\",\"WHITE\",\"RGB=FFFFFF\",%0.3f\r\n",
      kRed / 1e6, kGreen / 1e6, kWhite / 1e6);
  // The missing drawing adds no rows (neither its own nor those of the drawing before it);
  // the one without solids neither.
  EXPECT_EQ(ReadFileOrEmpty(ReportPath()), Head(true) + rows + rows);
  const std::vector<std::string> shown = ShownTexts();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "missing.dxfの読み込み処理を失敗しました。"), shown.end());
  EXPECT_EQ(shown.back(), ReportPath() + "\nを保存しました。");
  // The tally removes its list when done, so the second run below has to write a new one first.
  EXPECT_FALSE(plat::fs::Exists(ListPath()));
  // Python's csv module reads the rows below the twelve lines of notes and heads.
  ASSERT_TRUE(plat::testing::WriteFile(input_ / "report.csv", ReadFileOrEmpty(ReportPath())));
  const std::vector<std::string> csv = CsvRows(input_ / "report.csv", 11);
  ASSERT_EQ(csv.size(), 7u);
  EXPECT_EQ(csv[1], FormatText(R"(["solids.dxf", "B", "AC-1", "RGB=FF0000", "%0.3f"])", kRed / 1e6));

  // Hidden layers count with NRSL 0; mm² with twelve decimals.
  ProgramSettings.sNRSK = 112;
  ProgramSettings.sNRSL = 0;
  ASSERT_EQ(WriteSolidAreaFileList({Drawing("solids.dxf")}), 0);
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  RunSolidAreaTally(view_);
  EXPECT_EQ(ReadFileOrEmpty(ReportPath()),
            Head(false) + FormatText("\"solids.dxf\",\"B\",\"AC-1\",\"RGB=FF0000\",%0.12f\r\n"
                                     "\"solids.dxf\",\"A\",\"AC-3\",\"RGB=00FF00\",%0.12f\r\n"
                                     "\"solids.dxf\",\"B\",\"WHITE\",\"RGB=FFFFFF\",%0.12f\r\n"
                                     "\"solids.dxf\",\"H\",\"AC-5\",\"RGB=0000FF\",%0.12f\r\n",
                                     kRed, kGreen, kWhite, kBlue));
}

// Answers are used in the order queued: Yes confirms the cancel, No then declines to show the
// report. That last question still comes because the finished rows are saved.
TEST_F(SolidAreaTest, CancelStopsAfterTheDrawingInHandAndKeepsItsRows) {
  ProgramSettings.sNRSK = 102;
  ASSERT_EQ(WriteSolidAreaFileList({Drawing("solids.dxf"), Drawing("solids.dxf"), Drawing("solids.dxf")}), 0);
  // Esc on the progress window, and Yes to its question.
  dialogs_.QueueInput(105, [](DialogDriver& d) { d.Escape(); });
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  RunSolidAreaTally(view_);
  const std::string report = ReadFileOrEmpty(ReportPath());
  size_t rows = 0;
  // Each row opens with the quoted drawing name, so counting the name counts rows: three for one
  // drawing, where all three would give nine.
  for (size_t at = report.find("\"solids.dxf\""); at != std::string::npos; at = report.find("\"solids.dxf\"", at + 1)) ++rows;
  EXPECT_EQ(rows, 3u);
  EXPECT_EQ(QxBatchFlags.QxBatchCancel, 0);
}

// Three ways to stop before any drawing is tallied: no list file, a list without entries, and a
// report folder that does not exist. Each shows exactly one message and asks nothing, so no answer
// is queued.
TEST_F(SolidAreaTest, NothingListedOrNoReportFolderIsSaid) {
  RunSolidAreaTally(view_);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"ファイルを開けない(" + ListPath() + ")read_1"});

  plat::testing::Ui().Reset();
  ASSERT_EQ(WriteSolidAreaFileList({}), 0);
  RunSolidAreaTally(view_);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"ファイルが選択されていません"});

  plat::testing::Ui().Reset();
  std::snprintf(ProgramSettings.sNRSO, sizeof ProgramSettings.sNRSO, "%s", (input_ / "missing").c_str());
  ASSERT_EQ(WriteSolidAreaFileList({Drawing("solids.dxf")}), 0);
  RunSolidAreaTally(view_);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"ファイルを作成できません(" + (input_ / "missing/") +
                                                   "Qov求積.csv)\nファイルを別のソフトで使用していませんか？"});
}

TEST_F(SolidAreaTest, DialogListsDrawingsStoresSettingsAndWritesTheList) {
  ProgramSettings.sNRSK = 112;
  ProgramSettings.sNRSM = 1;
  ProgramSettings.sNRSL = 0;
  // The button for all files takes those of the chosen kind, whatever the case of the extension:
  // b.DXF is listed, c.jww is not.
  ASSERT_TRUE(plat::testing::WriteFile(input_ / "b.DXF", "x"));
  ASSERT_TRUE(plat::testing::WriteFile(input_ / "a.dxf", "x"));
  ASSERT_TRUE(plat::testing::WriteFile(input_ / "c.jww", "x"));
  dialogs_.AnswerFileDialog({"/d/one.dxf", "/d/two.dwg"});
  dialogs_.Expect(240, [&](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    EXPECT_EQ(g.Check(kSolidKindDxf), 1);
    EXPECT_EQ(g.Check(kSolidUnitMm), 1);
    EXPECT_EQ(g.ItemText(kSolidDecimals), "12");
    EXPECT_EQ(g.ItemText(kSolidFirstJwName + 40), "JW-40");
    EXPECT_EQ(g.ItemText(kSolidFirstAcName + 8), "AC-9");
    d.Click(ui::kIdOk);  // nothing listed yet: stays open
    d.Click(kSolidAllFilesButton);
    EXPECT_EQ(g.ItemCount(kSolidFileList), 2);
    d.Click(kSolidOpenButton);
    ASSERT_EQ(g.ItemCount(kSolidFileList), 4);
    EXPECT_EQ(g.ItemText(kSolidFolderEdit), "/d/");
    d.Click(kSolidDeleteLine);  // nothing selected
    // Row 1 is b.DXF. With it gone the double-click on row 2 removes two.dwg, which leaves a.dxf
    // and one.dxf for the list file.
    d.Select(kSolidFileList, 1);
    d.Click(kSolidDeleteLine);
    EXPECT_EQ(g.Selection(kSolidFileList), 0);
    d.DoubleClick(kSolidFileList, 2);
    ASSERT_EQ(g.ItemCount(kSolidFileList), 2);
    // 15 is over the limit, so the start button shows a message, uses 12 and still ends the
    // dialog.
    d.Type(kSolidDecimals, "15");
    d.Click(kSolidUnitM);
    d.Click(kSolidKindJww);
    d.Click(kSolidHiddenCheck);
    d.Type(kSolidFirstAcName, "Red");
    d.Click(ui::kIdOk);
  });
  CSolidAreaDlg dialog;
  ASSERT_EQ(dialog.DoModal(), ui::kIdOk);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"ファイルが１つも選択されていません", "先にファイルを選んでください",
                                                    "最大小数点桁数は12桁までです"}));
  // Twelve decimals in m²; the 112 stored before was the same count in mm².
  EXPECT_EQ(ProgramSettings.sNRSK, 12);
  EXPECT_EQ(ProgramSettings.sNRSM, 0);
  EXPECT_EQ(ProgramSettings.sNRSL, 1);
  EXPECT_STREQ(ProgramSettings.sNA[0], "Red");
  EXPECT_STREQ(ProgramSettings.sNRSO, "/d/");
  // The list file: count, 256 reserved bytes, one 260-byte path each.
  const std::string list = ReadFileOrEmpty(ListPath());
  // The count and the reserved bytes take 4 + 256 = 260 bytes, as much as one path, so the two
  // paths start at 260 and 520.
  ASSERT_EQ(list.size(), 260u * 3);
  int32_t count = 0;
  std::memcpy(&count, list.data(), 4);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(list.c_str() + 260), input_ / "a.dxf");
  EXPECT_EQ(std::string(list.c_str() + 520), "/d/one.dxf");
  EXPECT_TRUE(dialogs_.problems().empty());
}

// The list goes into the work folder, here one that does not exist. The failed write must keep the
// dialog open, because ending with kIdOk would start the tally without this list.
TEST_F(SolidAreaTest, DialogStaysOpenWhenTheListCannotBeWritten) {
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", (input_ / "missing/").c_str());
  dialogs_.AnswerFileDialog({"/d/one.dxf"});
  dialogs_.Expect(240, [&](DialogDriver& d) {
    d.Click(kSolidOpenButton);
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.dialog().ended());
    d.Click(ui::kIdCancel);
  });
  CSolidAreaDlg dialog;
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  ASSERT_EQ(ShownTexts().size(), 1u);
  EXPECT_EQ(ShownTexts()[0].rfind("ファイルを作成できません(", 0), 0u);
}

}  // namespace
