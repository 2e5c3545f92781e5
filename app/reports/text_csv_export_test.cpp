// The text CSV export: rows byte for byte for a drawing written by ezdxf, read back by
// Python's csv module with quotes, commas, line ends and formula starts intact.
#include "app/reports/text_csv_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reports/report_csv.h"
#include "app/reports/report_test_support.h"
#include "platform/fs/fs.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::text::Cp932Literal;

class TextCsvExportTest : public ReportTest {};

// Quotes are doubled, and an apostrophe goes before a leading =, +, - or @, even when line ends
// come before it; "a=b" stays as it is because its sign is not at the start. The second byte of 表
// in CP932 is 5C, the backslash, so the last case shows that it does not disturb the quote after
// it.
TEST_F(TextCsvExportTest, FieldsAreQuotedAndFormulaStartsNeutralised) {
  struct Case {
    std::string text;
    std::string field;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"say \"hi\", then", "\"say \"\"hi\"\", then\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"=1+2", "\"'=1+2\""},
      {"+A", "\"'+A\""},
      {"-3", "\"'-3\""},
      {"@SUM", "\"'@SUM\""},
      {"\r\n=A", "\"'\r\n=A\""},
      {"a=b", "\"a=b\""},
      {Cp932Literal("表\"示"), "\"" + Cp932Literal("表") + "\"\"" + Cp932Literal("示") + "\""},
  };
  std::string csv;
  for (const Case& c : cases) {
    EXPECT_EQ(CsvField(c.text), c.field) << c.text;
    csv += CsvField(c.text) + "\r\n";
  }
  // A spreadsheet's reader sees each text whole (after the apostrophe of a formula start).
  ASSERT_TRUE(plat::testing::WriteFile(input_ / "fields.csv", csv));
  // The rows as Python's reader prints them, in UTF-8: the doubled quotes are single again, while
  // the apostrophes remain because they are part of the data.
  const std::vector<std::string> rows = {
      R"([""])",          R"(["plain"])", R"(["say \"hi\", then"])", R"(["two\r\nlines"])",
      R"(["'=1+2"])",     R"(["'+A"])",   R"(["'-3"])",              R"(["'@SUM"])",
      R"(["'\r\n=A"])",   R"(["a=b"])",   R"(["表\"示"])",
  };
  EXPECT_EQ(CsvRows(input_ / "fields.csv"), rows);
}

// The export returns 0 although three rows are written, since the count is returned only when the
// user has the file shown.
TEST_F(TextCsvExportTest, EveryTextOfTheDrawingBecomesARow) {
  ASSERT_EQ(Load(Drawing("texts.dxf")), 0);
  const std::string path = input_ / "out.csv";
  dialogs_.AnswerFileDialog({path});
  // Every drawing has the layout blocks: go on without their texts, then do not show the file.
  plat::testing::Ui().PushAnswer(plat::ui::kIdYes);
  plat::testing::Ui().PushAnswer(plat::ui::kIdNo);
  EXPECT_EQ(ExportTextsToCsv(), 0);
  ASSERT_EQ(dialogs_.file_requests().size(), 1u);
  const plat::ui::FileDialogRequest& r = dialogs_.file_requests()[0];
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.title, "保存するCSVファイルを入力します");
  EXPECT_EQ(r.file_name, Cp932Literal("文字集計"));
  EXPECT_EQ(r.default_ext, "CSV");
  // The question about blocks and the closing question; an error message would make a third.
  ASSERT_EQ(ShownTexts().size(), 2u);
  EXPECT_EQ(ShownTexts()[1], "3件の文字列を\n" + path + "\n\nの名前で保存しました。メモ帳で開きますか？");
  // The layer number stands without quotes, and the comma in the layer name H,x stays inside its
  // quoted field. The text on that hidden layer is exported too, marked 非表示.
  const std::string expected = Cp932Literal(
      "\"表示属性\",\"レイヤーNo\",\"レイヤー名\",\"文字列\"\r\n"
      "\"表示\",5,\"L1\",\"say \"\"hi\"\", then go\"\r\n"
      "\"非表示\",4,\"H,x\",\"'=1+2\"\r\n"
      "\"表示\",5,\"L1\",\"plain\"\r\n");
  std::string got = ReadFileOrEmpty(path);
  EXPECT_EQ(got, expected);
  const std::vector<std::string> rows = {
      R"(["表示属性", "レイヤーNo", "レイヤー名", "文字列"])",
      R"(["表示", "5", "L1", "say \"hi\", then go"])",
      R"(["非表示", "4", "H,x", "'=1+2"])",
      R"(["表示", "5", "L1", "plain"])",
  };
  EXPECT_EQ(CsvRows(path), rows);
}

// No to the question about blocks has to end the export before the save dialog opens. In the
// second half an empty answer stands for a cancelled dialog, and again no file may appear.
TEST_F(TextCsvExportTest, BlocksAskFirstAndCancelWritesNothing) {
  ASSERT_EQ(Load(Drawing("blocks.dxf")), 0);
  plat::testing::Ui().PushAnswer(plat::ui::kIdNo);
  EXPECT_EQ(ExportTextsToCsv(), 0);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{
                              "blocks.dxf\nにはブロック図形が存在します。\nブロック内の文字列は集計されません。\n実行してよろしいですか？"});
  EXPECT_TRUE(dialogs_.file_requests().empty());

  // Yes, then the save dialog is cancelled.
  plat::testing::Ui().Reset();
  plat::testing::Ui().PushAnswer(plat::ui::kIdYes);
  dialogs_.AnswerFileDialog({});
  EXPECT_EQ(ExportTextsToCsv(), 0);
  EXPECT_EQ(dialogs_.file_requests().size(), 1u);
  EXPECT_TRUE(kelvora_test::FilesBelow(input_.path()).empty());
}

// In the first half the target's folder does not exist, so the drawing file opens but the output
// does not. In the second half the drawing file is gone while the loaded header still counts
// blocks, so the question comes all the same and the second text is the error.
TEST_F(TextCsvExportTest, AnUnwritableTargetIsReportedAndTheCentralFileMustBeThere) {
  ASSERT_EQ(Load(Drawing("texts.dxf")), 0);
  const std::string bad = input_ / "missing/out.csv";
  dialogs_.AnswerFileDialog({bad});
  plat::testing::Ui().PushAnswer(plat::ui::kIdYes);
  EXPECT_EQ(ExportTextsToCsv(), -1);
  ASSERT_EQ(ShownTexts().size(), 2u);
  EXPECT_EQ(ShownTexts()[1], bad + "\nをオープンできない");

  plat::testing::Ui().Reset();
  ASSERT_TRUE(plat::fs::Remove(CentralPath()));
  dialogs_.AnswerFileDialog({input_ / "out.csv"});
  plat::testing::Ui().PushAnswer(plat::ui::kIdYes);
  EXPECT_EQ(ExportTextsToCsv(), -1);
  ASSERT_EQ(ShownTexts().size(), 2u);
  EXPECT_EQ(ShownTexts()[1], CentralPath() + "\nをオープンできない");
  EXPECT_FALSE(plat::fs::Exists(input_ / "out.csv"));
}

}  // namespace
