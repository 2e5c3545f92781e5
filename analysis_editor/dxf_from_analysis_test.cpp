// The way back: analyses of DXF files written by ezdxf turned into DXF again, unedited and
// edited, judged by ezdxf's strict loader; damaged analyses refused without output; the
// names of the new DXF.
#include "analysis_editor/dxf_from_analysis.h"

#include <gtest/gtest.h>

#include "analysis_editor/editor_test_support.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;
using taldrin_test::Analyze;
using taldrin_test::CheckDxf;
using taldrin_test::FreshSettings;

// The group-code/value pairs of a DXF, codes as numbers, line ends of any kind.
std::vector<std::pair<int, std::string>> Tags(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      // A CR LF pair is one line end. Without this skip the LF would push an empty line, and the
      // pairing of codes and values below would shift.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  std::vector<std::pair<int, std::string>> tags;
  // stoi skips leading blanks, so "  0" and "0" give the same code. It throws on a code line that
  // is not a number. An odd last line has no partner and is dropped.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) tags.emplace_back(std::stoi(lines[i]), lines[i + 1]);
  return tags;
}

// Turns the analysis text into a DXF as command 32772 does after its dialog.
int Convert(const std::string& text, const std::string& out) {
  // Mode 0 puts the source DXF path into the string it is given, so the conversion below starts
  // from a fresh copy of the analysis path.
  std::string path = text;
  if (CreateDxfFromAnalysis(0, &path, out) != 0) return -1;
  std::string analysis = text;
  return CreateDxfFromAnalysis(1, &analysis, out);
}

// Replaces the first match at or after `after`. The ASSERT leaves only this helper, so after a
// failed search the calling test runs on with *s unchanged.
void ReplaceOnce(std::string* s, const std::string& from, const std::string& to, size_t after = 0) {
  const size_t at = s->find(from, after);
  ASSERT_NE(at, std::string::npos) << from;
  s->replace(at, from.size(), to);
}

struct Source {
  const char* version;
  const char* encoding;
  const char* ends;
};

class RoundTripTest : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    FreshSettings();
    // Only the own form can be turned back into a DXF. The record's default is 1, the text form,
    // which the conversion refuses.
    EditorSettings.KTM = 0;
  }
  TempFolder dir;
};

// Each source goes through analysis and conversion twice per pass: first unedited, where the tags
// and the loader's verdict must equal those of the source, then with one text and one coordinate
// changed, where the verdict must show the new values.
TEST_P(RoundTripTest, UnEditedGivesTheSourceBackAndEditedValuesReachEzdxf) {
  const Source& src = GetParam();
  const std::string dxf = dir / "drawing.dxf";
  ASSERT_TRUE(taldrin_test::MakeDxf(dxf, src.version, src.encoding, src.ends));
  const std::string source = ReadFileOrEmpty(dxf);
  const bool lf = std::string(src.ends) == "lf";
  // The new DXF takes its line ends from TMM and not from the source, so TMM is set to match the
  // file just made.
  EditorSettings.TMM = lf ? 3 : 1;
  // Item names inserted into the analysis (1) must not find their way into the DXF, so the result
  // has to be the same with and without them.
  for (int names : {1, 0}) {
    EditorSettings.KHO = names;
    const std::string text = dir / "drawing.TXT";
    const std::string out = dir / "back.dxf";
    ASSERT_EQ(Analyze(dxf, text), 1);
    ASSERT_EQ(Convert(text, out), 0) << names;
    const std::string back = ReadFileOrEmpty(out);
    EXPECT_EQ(Tags(back), Tags(source)) << names;
    EXPECT_EQ(back.find(lf ? "\r" : "\n0\n"), std::string::npos);  // line ends by TMM
    const std::string verdict = CheckDxf(out, dir / "verdict.txt");
    EXPECT_EQ(verdict, CheckDxf(dxf, dir / "source-verdict.txt"));
    EXPECT_EQ(verdict.substr(0, 9), "errors 0\n");

    // Edit a text and a coordinate of the first line in the analysis.
    std::string edited = ReadFileOrEmpty(text);
    // R2018 files hold UTF-8 text whatever encoding is asked for. The analysis is searched as
    // bytes, so the old and the new text must be in the file's own encoding.
    const bool utf8 = std::string(src.encoding) == "utf8" || std::string(src.version) == "R2018";
    const std::string old_text = utf8 ? std::string("図面テキスト")
                                      : plat::text::Cp932Literal("図面テキスト");
    const std::string new_text = utf8 ? std::string("変更した文字")
                                      : plat::text::Cp932Literal("変更した文字");
    // The marks on both sides (KM1 before, KM2 after) make the match cover a whole value and not a
    // part of a longer one.
    ReplaceOnce(&edited, ":" + old_text + "_", ":" + new_text + "_");
    // The search begins at ENTITIES so that an equal pair in an earlier section is not changed
    // instead. If ENTITIES is missing, find gives npos and the search in ReplaceOnce fails.
    ReplaceOnce(&edited, " 11:100.0_", " 11:120.0_", edited.find("ENTITIES"));
    ASSERT_TRUE(WriteFile(text, edited));
    ASSERT_EQ(Convert(text, out), 0);
    const std::string judged = CheckDxf(out, dir / "edited.txt");
    EXPECT_EQ(judged.substr(0, 9), "errors 0\n") << judged;
    // The verdict is compared as UTF-8 for the CP932 sources too.
    EXPECT_NE(judged.find("TEXT 変更した文字\n"), std::string::npos) << judged;
    EXPECT_NE(judged.find("LINE 0 0 120 50\n"), std::string::npos) << judged;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EzdxfFiles, RoundTripTest,
    ::testing::Values(Source{"R12", "cp932", "crlf"}, Source{"R12", "cp932", "lf"},
                      Source{"R2000", "cp932", "crlf"}, Source{"R2000", "cp932", "lf"},
                      Source{"R2018", "utf8", "crlf"}, Source{"R2018", "utf8", "lf"}),
    [](const auto& info) {
      // gtest takes only letters, digits and underscores in these names, for example
      // R12_cp932_crlf.
      return std::string(info.param.version) + "_" + info.param.encoding + "_" + info.param.ends;
    });

// Builds a DXF with a single LINE and keeps its undamaged analysis in `good`, so that each case
// can start from the same bytes.
class DamagedAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshSettings();
    EditorSettings.KTM = 0;
    // Without item names the lines of the analysis hold just codes, marks and values, which the
    // expected messages below spell out byte for byte.
    EditorSettings.KHO = 0;
    dxf = dir / "small.dxf";
    text = dir / "small.TXT";
    ASSERT_TRUE(WriteFile(dxf, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1.0\n"
                               "  0\nENDSEC\n  0\nEOF\n"));
    ASSERT_EQ(Analyze(dxf, text), 1);
    good = ReadFileOrEmpty(text);
  }
  TempFolder dir;
  std::string dxf, text, good;
};

TEST_F(DamagedAnalysisTest, RefusedWithTheMessageAndNothingWritten) {
  struct Case {
    const char* name;
    std::string from, to;
    std::string message;  // with %s for the analysis path or the damaged line
  };
  // 0x18 is 24, the default of KDE, the end code that follows the data mark in the own form.
  const std::string E(1, '\x18');
  const std::string line = "      5 0:LINE_" + E + "          8:0_" + E + " 10:1.0_" + E;
  // A message about a group code quotes the damaged line and gives the code as it was read: " 1x"
  // is reported as 1, "10000" as 10000. The texts before the damage come from `line`, cut where "
  // 10:" starts.
  const Case cases[] = {
      {"check sum", "0068024", "0069024", "%s中の\n５行目管理データ(Qov=)が不正です"},
      {"header lines", "Qov=000:_045", "Qov=000:_046", "%s中の\n５行目管理データ(Qov=)が不正です"},
      {"not an analysis", "Qov=", "Qox=", "%sは解析ファイルではありません"},
      {"code not a number", " 10:1.0", " 1x:1.0",
       line.substr(0, line.find(" 10:")) + " 1x:1.0_" + E + "グループコードエラー(1)\nＤＸＦファイルは作成しませんでした"},
      {"code out of range", " 10:1.0", "10000:1.0",
       line.substr(0, line.find(" 10:")) + "10000:1.0_" + E + "グループコードエラー(10000)\nＤＸＦファイルは作成しませんでした"},
      {"value without its end", " 10:1.0_" + E, " 10:1.0",
       line.substr(0, line.find(" 10:")) + " 10:1.0グループコードエラー(10)\nＤＸＦファイルは作成しませんでした"},
      {"text form", "0068024" "0", "0068032" "1", "解析ファイルをテキスト形式で出力しているので実行できません"},
  };
  for (const Case& c : cases) {
    std::string damaged = good;
    ReplaceOnce(&damaged, c.from, c.to);
    ASSERT_TRUE(WriteFile(text, damaged));
    const std::string out = dir / "out.dxf";
    // An output file that already exists shows more than a missing one: its old content must
    // outlive a conversion that fails halfway.
    ASSERT_TRUE(WriteFile(out, "an earlier DXF"));
    // Clears the messages of the case before, so that the count below is that of this case alone.
    plat::testing::Ui().Reset();
    EXPECT_EQ(Convert(text, out), -1) << c.name;
    // An ASSERT, because shown()[0] below needs at least one message.
    ASSERT_EQ(plat::testing::Ui().shown().size(), 1u) << c.name;
    std::string expected = c.message;
    const size_t at = expected.find("%s");
    if (at != std::string::npos) expected.replace(at, 2, text);
    EXPECT_EQ(plat::testing::Ui().shown()[0].text, expected) << c.name;
    EXPECT_EQ(ReadFileOrEmpty(out), "an earlier DXF") << c.name;
  }
}

TEST_F(DamagedAnalysisTest, NeverWritesOverTheSourceOrTheAnalysis) {
  // The third target differs from the source only in the case of its letters and must be refused
  // as well. Where the file system tells the two apart it does not exist, so `before` is empty and
  // has to stay empty.
  for (const std::string& target : {dxf, text, dir / "SMALL.dxf"}) {
    plat::testing::Ui().Reset();
    const std::string before = ReadFileOrEmpty(target);
    EXPECT_EQ(Convert(text, target), -1) << target;
    ASSERT_EQ(plat::testing::Ui().shown().size(), 1u);
    EXPECT_NE(plat::testing::Ui().shown()[0].text.find("変換元のファイルです"), std::string::npos);
    EXPECT_EQ(ReadFileOrEmpty(target), before);
  }
}

TEST(OutputDxfNameTest, Rules) {
  TempFolder dir;
  // This file takes number 1 for the stem "Taldri", so rule 2 must go on to $2 for TaldrinDxf.DXF.
  ASSERT_TRUE(WriteFile(dir / "Taldri$1.DXF", "x"));
  struct Case {
    int rule;
    const char* source;
    const char* expected;
  };
  // Rule 0 adds no second "_" to a name that already has one. Rule 2 cuts or fills the stem to six
  // bytes before "$" and the number: "plan" becomes "plan$$", then "plan$$$1".
  const Case cases[] = {
      {0, "TaldrinDxf.dxf", "_TaldrinDxf.DXF"}, {0, "_a.dxf", "_a.DXF"},
      {1, "TaldrinDxf.dxf", "TaldrinDxf$1.DXF"}, {2, "TaldrinDxf.DXF", "Taldri$2.DXF"},
      {2, "plan.dxf", "plan$$$1.DXF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeOutputDxfName(c.rule, dir / c.source), dir / c.expected) << c.source;
  }
  // A double-byte character cut by the sixth byte becomes "_".
  const std::string name = "xyz" + plat::text::Cp932Literal("図面") + "b.dxf";
  // "xyz" takes three bytes and the first character two, so byte six is the first half of the
  // second character. With "_" in its place and "$1" the stem is eight bytes long.
  EXPECT_EQ(MakeOutputDxfName(2, dir / name),
            dir / ("xyz" + plat::text::Cp932Literal("図") + "_$1.DXF"));
}

}  // namespace
