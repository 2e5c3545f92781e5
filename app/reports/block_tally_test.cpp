// The block tally: report and CSV byte for byte for drawings written by ezdxf, on the DXF
// path (any line ends) and on the central-file path, and dialog 201's saving.
#include "app/reports/block_tally.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/reports/block_tally_dialog.h"
#include "app/reports/report_test_support.h"
#include "platform/fs/fs.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::WriteFile;
using plat::text::Cp932Literal;

// UTF-8 lines joined with CR LF, in CP932.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += Cp932Literal(l) + "\r\n";
  return text;
}

const std::string kRule(68, '/');
const char* kCsvNote = "以下は実際に生成されるＣＳＶファイルの内容です。(区分が「一般」のものだけを出力)";

// The file `from` with every LF turned into `line_end`.
std::string WithLineEnds(const std::string& from, const std::string& to, const std::string& line_end) {
  std::string text = ReadFileOrEmpty(from), out;
  for (char c : text) {
    if (c == '\n') {
      out += line_end;
    } else {
      out += c;
    }
  }
  EXPECT_TRUE(WriteFile(to, out));
  return to;
}

class BlockTallyTest : public ReportTest {};

TEST_F(BlockTallyTest, DxfReportAndCsvWhateverTheLineEnds) {
  const std::vector<std::string> csv = {
      "\"ブロック名\",\"挿入数\",\"属性数\",\"NO\",\"NAME\"",
      "\"W\",2,2,\"12\",",
      "\"V\",1,",
      "\"Q,1\",1,",
      "\"'-X\",1,",
      "\"_CLOSEDFILLED\",2,",
  };
  std::vector<std::string> report = {
      "ブロックデータ 8件を解析しました。",
      "解析データには 2項目のブロック属性が含まれています。",
      "",
      kRule,
      "番号 区分 ブロック名   挿入数 属性数 ,\"NO\",\"NAME\"",
      "  1  ｼｽﾃﾑ *Model_Space           ",
      "  2  ｼｽﾃﾑ *Paper_Space           ",
      "  3  一般 W               2     2    ,\"12\",",
      "  4  一般 V               1      ",
      "  5  一般 Q,1             1      ",
      "  6  一般 -X              1      ",
      "  7  寸法 *D1             1      ",
      "  8  一般 _CLOSEDFILLED    2      ",
      "",
      kRule,
      kCsvNote,
      "",
  };
  report.insert(report.end(), csv.begin(), csv.end());
  // ezdxf ends its lines with LF alone; the tally finds the blocks with every convention.
  const std::string lf = Drawing("blocks.dxf");
  for (const std::string& path : {lf, WithLineEnds(lf, input_ / "crlf.dxf", "\r\n"),
                                  WithLineEnds(lf, input_ / "cr.dxf", "\r")}) {
    SCOPED_TRACE(path);
    BlockTally tally;
    ASSERT_EQ(TallyBlocksFromDxfText(path, &tally), 0);
    EXPECT_EQ(tally.csv, Lines(csv));
    EXPECT_EQ(tally.report, Lines(report));
  }
  EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(BlockTallyTest, CentralFileCountsOnlyInsertsOfTheDrawingItself) {
  ASSERT_EQ(Load(Drawing("plain.dxf")), 0);
  BlockTally tally;
  ASSERT_EQ(TallyBlocksFromDrawingFile(&tally), 0);
  const std::vector<std::string> csv = {"\"ブロック名\",\"挿入数\"", "\"A\",3", "\"B\","};
  ASSERT_EQ(tally.csv, Lines(csv));
  std::vector<std::string> report = {
      "ブロックデータ 4件を解析しました。",
      "",
      kRule,
      "番号 区分 ブロック名   挿入数",
      "  1  ｼｽﾃﾑ *Model_Space           ",
      "  2  ｼｽﾃﾑ *Paper_Space           ",
      "  3  一般 A               3      ",
      "  4  一般 B" + std::string(22, ' '),
      "",
      kRule,
      kCsvNote,
      "",
  };
  report.insert(report.end(), csv.begin(), csv.end());
  EXPECT_EQ(tally.report, Lines(report));

  // The insert of V inside W is not one of the drawing's own.
  ASSERT_EQ(Load(Drawing("blocks.dxf")), 0);
  ASSERT_EQ(TallyBlocksFromDrawingFile(&tally), 0);
  bool found_v = false;
  for (const TalliedBlock& b : tally.blocks) {
    if (b.name == "W") {
      EXPECT_EQ(b.inserts, 2);
    }
    if (b.name == "V") {
      found_v = true;
      EXPECT_EQ(b.inserts, 0);
    }
  }
  EXPECT_TRUE(found_v);
}

TEST_F(BlockTallyTest, NothingToTallyIsSaidAndLeavesNoCsv) {
  const std::string empty_report = std::string("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n") +
                                   std::string(46, ' ') + Cp932Literal("ブロックデータが存在しません");
  // A DXF without blocks, a file that is not a DXF at all, and a central file without
  // blocks.
  ASSERT_TRUE(WriteFile(input_ / "none.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
  ASSERT_TRUE(WriteFile(input_ / "binary.dxf", std::string("\0\x01\x02\xff\r\r\n\n", 8)));
  BlockTally tally;
  for (const std::string name : {"none.dxf", "binary.dxf"}) {
    plat::testing::Ui().Reset();
    EXPECT_EQ(TallyBlocksFromDxfText(input_ / name, &tally), -1) << name;
    EXPECT_EQ(tally.report, empty_report);
    EXPECT_EQ(tally.csv, "");
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"ブロックデータが存在しません"});
  }
  // A missing file, and a pipe under a DXF's name (it stopped the tally in its open; the
  // alarm ends a test that would hang).
  ASSERT_EQ(mkfifo((input_ / "pipe.dxf").c_str(), 0600), 0);
  alarm(60);
  for (const std::string name : {"missing.dxf", "pipe.dxf"}) {
    plat::testing::Ui().Reset();
    EXPECT_EQ(TallyBlocksFromDxfText(input_ / name, &tally), -1);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{" " + (input_ / name) + " をオープンできない-1"});
  }
  alarm(0);
}

TEST_F(BlockTallyTest, DialogSavesTheCsvThatPythonReadsBack) {
  // A name with a quote and a comma, and a value with both, as another producer may write.
  const std::string dxf =
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nP\"1,2\n70\n0\n0\nATTDEF\n1\nsay \"a, b\"\n"
      "2\nTAG\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nP\"1,2\n0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(WriteFile(input_ / "odd.dxf", dxf));
  const std::string csv_path = input_ / "odd.CSV";
  dialogs_.Expect(201, [&](plat::headless::DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(kBlockTallyCsvPath), csv_path);
    d.Click(plat::ui::kIdOk);
  });
  CBlockTallyDlg dialog(input_ / "odd.dxf", input_ / "odd.dxf");
  EXPECT_EQ(dialog.DoModal(), plat::ui::kIdOk);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{csv_path + "の\n名前で保存しました"});
  EXPECT_EQ(ReadFileOrEmpty(csv_path), dialog.tally().csv);
  const std::vector<std::string> rows = {
      R"(["ブロック名", "挿入数", "属性数", "TAG"])",
      R"(["P\"1,2", "1", "1", "say \"a, b\""])",
  };
  EXPECT_EQ(CsvRows(csv_path), rows);
  EXPECT_TRUE(dialogs_.problems().empty());
}

TEST_F(BlockTallyTest, DialogSaysWhenTheCsvCannotBeSavedAndKeepsTheOldFile) {
  // The CSV path names a folder that does not exist; then a tally that found nothing.
  const std::string bad = input_ / "missing/plan.CSV";
  dialogs_.Expect(201, [&](plat::headless::DialogDriver& d) {
    d.Type(kBlockTallyCsvPath, bad);
    d.Click(plat::ui::kIdOk);
  });
  CBlockTallyDlg dialog(Drawing("plain.dxf"), Drawing("plain.dxf"));
  dialog.DoModal();
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{bad + "の\n保存ができません。"});
  EXPECT_FALSE(plat::fs::Exists(input_ / "missing"));

  plat::testing::Ui().Reset();
  ASSERT_TRUE(WriteFile(input_ / "none.dxf", "0\nEOF\n"));
  ASSERT_TRUE(WriteFile(input_ / "none.CSV", "kept"));
  dialogs_.Expect(201, [&](plat::headless::DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(kBlockTallyCsvPath), "");
    d.Click(plat::ui::kIdOk);
  });
  CBlockTallyDlg empty(input_ / "none.dxf", input_ / "none.dxf");
  empty.DoModal();
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"ブロックデータが存在しません", "の\n保存ができません。"}));
  EXPECT_EQ(ReadFileOrEmpty(input_ / "none.CSV"), "kept");
}

// A JWW that fails to load leaves the previous drawing in the central file: the command
// says so and neither tallies that drawing nor offers its CSV.
TEST_F(BlockTallyTest, DrawingThatFailsToLoadIsNotTallied) {
  ASSERT_EQ(Load(Drawing("plain.dxf")), 0);
  const std::string broken = input_ / "broken.jww";
  ASSERT_TRUE(WriteFile(broken, "JwwData." + std::string(200, '\x5a')));
  plat::testing::Ui().Reset();
  dialogs_.AnswerFileDialog({broken});
  EXPECT_EQ(RunBlockTallyCommand(), -1);
  const std::vector<std::string> shown = ShownTexts();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "broken.jwwの読み込み処理を失敗しました。");
  EXPECT_FALSE(plat::fs::Exists(input_ / "broken.CSV"));
  EXPECT_TRUE(dialogs_.problems().empty());
}

}  // namespace
