// The AnalysisText layout, byte for byte for a small DXF, and the analysis of DXF files
// written by ezdxf in each form.
#include "analysis_editor/analysis_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "analysis_editor/analysis_writer.h"
#include "analysis_editor/editor_test_support.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;
using plat::text::Cp932Literal;
using taldrin_test::Analyze;
using taldrin_test::FreshSettings;
using taldrin_test::Lines;

// Byte 24, the end code that the management line of the own form gives as 024. It follows each
// value's data mark there; the text form has a blank, 032, in its place.
const std::string E(1, '\x18');

constexpr const char* kSmallDxf =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1.0\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

class AnalysisLayoutTest : public ::testing::Test {
 protected:
  // EditorSettings is shared by the whole process, so the fields one test changes would otherwise
  // reach the next.
  void SetUp() override { FreshSettings(); }
  TempFolder dir;
};

TEST_F(AnalysisLayoutTest, SmallDxfInTheOwnFormByteForByte) {
  EditorSettings.KHO = 0;
  EditorSettings.KTM = 0;
  const std::string dxf = dir / "small.dxf";
  const std::string text = dir / "small.TXT";
  ASSERT_TRUE(WriteFile(dxf, kSmallDxf));
  ASSERT_EQ(Analyze(dxf, text), 1);
  const std::vector<std::string> l = Lines(ReadFileOrEmpty(text));
  // 45 header lines, as the 045 in the management line says, and 8 item lines.
  ASSERT_EQ(l.size(), 53u);
  // Rulers: numbers and bars ending at their columns.
  EXPECT_EQ(l[0].substr(0, 20), "        10        20");
  EXPECT_EQ(l[0].substr(26, 3), " 30");
  EXPECT_EQ(l[0].size(), 382u);
  EXPECT_EQ(l[0].substr(379), "400");
  EXPECT_EQ(l[1].substr(0, 10), "        " + Cp932Literal("｜"));
  EXPECT_EQ(l[1].substr(84, 2), Cp932Literal("｜"));
  EXPECT_EQ(l[1][94], '|');
  EXPECT_EQ(l[1].size(), 381u);
  EXPECT_EQ(l[2], "DXF Editer Taldrin Version 1.4f");
  EXPECT_EQ(l[3], Cp932Literal("【 ＤＸＦファイル解析データ 】"));
  // The check sum is 45 + 7 + 8 + 8 = 68, as all three flags are 0. The literal is split between
  // the end code 024 and the form 0.
  EXPECT_EQ(l[4], "Qov=000:_045070808$-^0068024" "0" + Cp932Literal("(管理データ書き換え禁止)"));
  EXPECT_EQ(l[5], "");
  EXPECT_EQ(l[6].substr(19), dxf);
  EXPECT_EQ(l[7], Cp932Literal("◆作成したファイル=") + text);
  // The tail of the expected text is taken from the line itself, so only the part up to the day is
  // compared.
  EXPECT_EQ(l[8], Cp932Literal("  (この解析ファイルは 2026年12月23日 ") +
                      l[8].substr(Cp932Literal("  (この解析ファイルは 2026年12月23日 ").size()));
  EXPECT_EQ(l[43], Cp932Literal("-------------------------以下が実際のＤＸＦファイル解析結果です(46)"
                                "-------------------------"));
  EXPECT_EQ(l[44], "");
  EXPECT_EQ(l[45], "///  SECTION << HEADER >>  ///");
  // The number in the first seven columns is the DXF line of the item's first group code. The
  // section name shares the line of its SECTION.
  EXPECT_EQ(l[46], "      1 0:SECTION_" + E + "       2:HEADER_" + E);
  EXPECT_EQ(l[47], "      5 9:$ACADVER_" + E + "      1:AC1009_" + E);
  EXPECT_EQ(l[48], "      9 0:ENDSEC_" + E + "      ");
  EXPECT_EQ(l[49], "///  SECTION << ENTITIES >>  ///");
  EXPECT_EQ(l[50], "     11 0:SECTION_" + E + "       2:ENTITIES_" + E);
  EXPECT_EQ(l[51], "     15 0:LINE_" + E + "          8:0_" + E + " 10:1.0_" + E);
  EXPECT_EQ(l[52], "     21 0:ENDSEC_" + E + "      ");
}

TEST_F(AnalysisLayoutTest, ManagementLineOfTheSettings) {
  struct Case {
    int kho, kcu, kts, kks, ktm;
    const char* head;  // the management line up to its note
  };
  // Each check sum follows from its row: the second is 9 + 7 + 8 + 8 = 32, the fourth 1 + 54 + 7 +
  // 8 + 8 = 78. The start column is 25 with item names and 8 without.
  const Case cases[] = {
      {1, 0, 1, 0, 1, "Qov=100:_047072508$-^0088032" "1"},  // the defaults
      {0, 0, 0, 0, 0, "Qov=000:_009070808$-^0032024" "0"},  // no legend: 7 + the rulers
      {1, 1, 1, 0, 2, "Qov=110:_049072508$-^0091032" "2"},
      {0, 0, 1, 1, 0, "Qov=001:_054070808$-^0078024" "0"},  // 7 chosen items + 2
  };
  const std::string dxf = dir / "small.dxf";
  ASSERT_TRUE(WriteFile(dxf, kSmallDxf));
  for (const Case& c : cases) {
    EditorSettings.KHO = c.kho;
    EditorSettings.KCU = c.kcu;
    EditorSettings.KTS = c.kts;
    EditorSettings.KKS = c.kks;
    EditorSettings.KTM = c.ktm;
    ASSERT_EQ(Analyze(dxf, dir / "m.TXT"), 1) << c.head;
    const std::vector<std::string> l = Lines(ReadFileOrEmpty(dir / "m.TXT"));
    // 29 bytes end with the form digit and leave out the Japanese note.
    EXPECT_EQ(l[4].substr(0, 29), c.head);
    // The header-lines field counts the lines before the first item line.
    const int header = std::stoi(l[4].substr(9, 3));
    // Only the first two rows get here; the C form and the run with chosen items are left out.
    if (c.ktm != 2 && !c.kks) {
      EXPECT_EQ(l[header - 1], "") << c.head;
      EXPECT_EQ(l[header], "///  SECTION << HEADER >>  ///") << c.head;
    }
  }
}

TEST_F(AnalysisLayoutTest, ItemNamesContinuationsAndValuesKeptAsTheyStand) {
  const std::string dxf = dir / "poly.dxf";
  std::string d = "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n 90\n7\n";
  // Seven vertices make 14 pairs, enough to spill the polyline over two continuation lines.
  for (int i = 0; i < 7; ++i) d += " 10\n" + std::to_string(i) + ".0\n 20\n0.0\n";
  // The %s and %n in the value would show up if it were ever used as a printf format.
  d += "  0\nTEXT\n  1\n100%%d %s %n\n999\nnote\n  0\nACAD_PROXY_OBJECT\n  0\nLINE\n  0\nENDSEC\n  0\nEOF\n";
  ASSERT_TRUE(WriteFile(dxf, d));
  ASSERT_EQ(Analyze(dxf, dir / "p.TXT"), 1);  // the defaults: names, text form
  const std::vector<std::string> l = Lines(ReadFileOrEmpty(dir / "p.TXT"));
  // The LF line ends of this DXF bring up the banner, in the line that stays empty for the CR LF
  // file of the first test.
  EXPECT_EQ(l[5], Cp932Literal("********************** このファイルは <<< ＵＮＩＸ >>> です！！！ "
                               "**********************"));
  const int first = std::stoi(l[4].substr(9, 3));
  // The section heading and the SECTION line come first, so the polyline is the third item line.
  // It takes the count and three vertices.
  EXPECT_EQ(l[first + 2], "      5 0:" + Cp932Literal("ﾗｲﾄｳｴｲﾄﾎﾟﾘﾗｲﾝ") + "    0:LWPOLYLINE_   " +
                              " 90:7_  10:0.0_  20:0.0_  10:1.0_  20:0.0_  10:2.0_  20:0.0_ ");
  // A continuation line begins with the continuation mark and 40 blanks. The second line takes
  // vertices 3 to 5 and the third the one left over.
  EXPECT_EQ(l[first + 3], "^" + std::string(40, ' ') + " 10:3.0_  20:0.0_  10:4.0_  20:0.0_ "
                          " 10:5.0_  20:0.0_ ");
  EXPECT_EQ(l[first + 4], "^" + std::string(40, ' ') + " 10:6.0_  20:0.0_ ");
  // A value is copied as it stands, percent signs included.
  EXPECT_NE(l[first + 5].find("  1:100%%d %s %n_ "), std::string::npos) << l[first + 5];
  EXPECT_NE(l[first + 6].find(Cp932Literal("       コメント")), std::string::npos);
  // Items after a proxy object are still written.
  EXPECT_NE(l[first + 8].find("0:LINE_"), std::string::npos) << l[first + 8];
}

TEST_F(AnalysisLayoutTest, RefusedDxfWritesNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // UTF-8, with %s for the path
  };
  // The explicit length of the binary case keeps its zero bytes, where a plain literal would end
  // at the first. Its early CR LF gets it past ClassifyTextFile, so it is refused with the later
  // message.
  const Case cases[] = {
      {"empty", "", "%sを読み取ることができません。"},
      {"not text", std::string("  0\x02\x03\x04SECTION\r\n", 14), "%sを読み取ることができません。"},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0", 32),
       "%sは壊れているかＣＡＤデータでありません"},
      {"code not a number", "  0\nSECTION\nxx\nHEADER\n  0\nEOF\n",
       "%sは壊れているかＣＡＤデータでありません"},
      {"cut after a code", "  0\nSECTION\n  2\nHEADER\n  0\n", "%sは壊れているかＣＡＤデータでありません"},
      {"code out of range", "  0\nSECTION\n12345\nHEADER\n  0\nEOF\n",
       "%sは壊れているかＣＡＤデータでありません"},
      // A pipe under the name stopped the analysis in its open; the alarm ends a hang.
      {"pipe", "", "%sを読み取ることができません。"},
  };
  alarm(60);
  for (const Case& c : cases) {
    const std::string dxf = dir / "bad.dxf";
    const std::string text = dir / "bad.TXT";
    // Clears the file of the case before, since mkfifo fails on a name that exists.
    std::remove(dxf.c_str());
    if (std::string(c.name) == "pipe") {
      // Opening a FIFO for reading normally waits for a writer, and none comes here.
      ASSERT_EQ(mkfifo(dxf.c_str(), 0600), 0);
    } else {
      ASSERT_TRUE(WriteFile(dxf, c.bytes));
    }
    // The earlier text shows at the end whether a refused run truncated or replaced the output.
    ASSERT_TRUE(WriteFile(text, "an earlier analysis"));
    plat::testing::Ui().Reset();
    plat::headless::HeadlessDialogs dialogs;
    // Serves the cases that get as far as the dialog; those that ClassifyTextFile refuses end
    // before it.
    dialogs.Expect(129, [](plat::headless::DialogDriver& d) { d.Click(1); });
    EXPECT_EQ(AnalyzeDxfFile(true, dxf, text), 0) << c.name;
    ASSERT_EQ(plat::testing::Ui().shown().size(), 1u) << c.name;
    std::string expected = c.message;
    expected.replace(expected.find("%s"), 2, dxf);
    EXPECT_EQ(plat::testing::Ui().shown()[0].text, expected) << c.name;
    EXPECT_EQ(ReadFileOrEmpty(text), "an earlier analysis") << c.name;
  }
  alarm(0);
}

TEST_F(AnalysisLayoutTest, CancelledDialogAndEntitiesStop) {
  const std::string dxf = dir / "small.dxf";
  ASSERT_TRUE(WriteFile(dxf, kSmallDxf));
  {
    plat::headless::HeadlessDialogs dialogs;
    // Button 2 cancels, and AnalyzeDxfFile then returns before the output exists.
    dialogs.Expect(129, [](plat::headless::DialogDriver& d) { d.Click(2); });
    EXPECT_EQ(AnalyzeDxfFile(true, dxf, dir / "c.TXT"), 0);
    EXPECT_FALSE(plat::fs::Exists(dir / "c.TXT"));
  }
  EditorSettings.KED = 1;
  EditorSettings.KHO = 0;
  ASSERT_EQ(Analyze(dxf, dir / "e.TXT"), 1);
  const std::vector<std::string> l = Lines(ReadFileOrEmpty(dir / "e.TXT"));
  // The stop line, with the line number of the ENDSEC, ends the text.
  EXPECT_EQ(l[l.size() - 2].substr(0, 15), "     15 0:LINE_");
  EXPECT_EQ(l.back(), "     22 " + Cp932Literal("終了             0:ENDSEC_"));
}

TEST_F(AnalysisLayoutTest, CForm) {
  EditorSettings.KTM = 2;
  EditorSettings.KHO = 0;
  const std::string dxf = dir / "small.dxf";
  ASSERT_TRUE(WriteFile(dxf, kSmallDxf));
  ASSERT_EQ(Analyze(dxf, dir / "c.TXT"), 1);
  const std::vector<std::string> l = Lines(ReadFileOrEmpty(dir / "c.TXT"));
  ASSERT_EQ(l.size(), 17u);  // no legend
  EXPECT_EQ(l[8], "(\"\");");
  // The doubled backslashes stand for a backslash and an n in the text, so each line holds a C
  // string literal. The section codes stay literal.
  EXPECT_EQ(l[10], "(\"0\\nSECTION\\n  2\\nHEADER\\n\");");
  // Values turn into conversions with a variable behind the string: the layer into %s, the
  // coordinate of code 10 into %f.
  EXPECT_EQ(l[15], "(\"0\\nLINE\\n  8\\n%s\\n 10\\n%f\\n\",layer,d_10);");
}

}  // namespace
