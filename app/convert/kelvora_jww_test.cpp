// JWW to DXF on the command line for every JWW version family, each output judged by an
// independent reader (ezdxf's strict loader and audit) and counted.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/convert/kelvora_test_support.h"
#include "jwcad/jww_test_file.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace kelvora_test {
namespace {


TEST(KelvoraJww, EveryVersionConvertsToADxfThatAnIndependentReaderAccepts) {
  if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
  KelvoraSandbox box;
  for (int version : {230, 300, 351, 355, 420, 600, 700}) {
    const std::string v = std::to_string(version);
    const std::string source = box / ("in/v" + v + ".jww");
    const std::string output = box / ("out/v" + v + ".dxf");
    jww_test::JwwFile f = jww_test::EveryClassDrawing(version);
    ASSERT_TRUE(plat::testing::WriteFile(source, f.Bytes()));
    const RunResult r = box.Run({source, "D", output});
    ASSERT_EQ(r.exit_code, 0) << version << "\n" << r.error_text;
    const auto after = JudgeDxf(output, box / "output.txt");
    EXPECT_EQ(after.count("errors") ? after.at("errors") : "none", "0")
        << version << ": ezdxf refused or audited the output\n"
        << plat::testing::ReadFileOrEmpty(box / "output.txt");
    // What the drawing holds, as the DXF shows it: two lines, the dimension's line and, from
    // version 420, its two SXF extension lines; the point and the dimension's two SXF points
    // (points may be written as filled circles, which count as points); the circle, the arc
    // and the ellipse; three texts (two and the dimension's); the insert of the defined block
    // (the other names no block); the 18 solids (two plain, the 16 pieces of the circular
    // one), each written as two triangles.
    const bool sxf = version >= 420;
    const std::map<std::string, int> want = {
        {"SEGMENTS", sxf ? 5 : 3}, {"POINT", sxf ? 3 : 1}, {"CIRCLE", 1}, {"ARC", 1},
        {"ELLIPSE", 1}, {"INSERT", 1}, {"SOLID", 36}};
    for (const auto& [kind, count] : want) {
      EXPECT_EQ(after.count(kind) ? std::stoi(after.at(kind)) : 0, count) << version << " " << kind;
    }
    const int texts = (after.count("TEXT") ? std::stoi(after.at("TEXT")) : 0) +
                      (after.count("MTEXT") ? std::stoi(after.at("MTEXT")) : 0);
    EXPECT_EQ(texts, 3) << version;
    // The texts and layer names reach the DXF in CP932, also from the UTF-16 strings of 700.
    const std::string dxf = plat::testing::ReadFileOrEmpty(output);
    EXPECT_NE(dxf.find(plat::text::Cp932Literal("図面")), std::string::npos) << version;
    EXPECT_NE(dxf.find(plat::text::Cp932Literal("平面-1壁")), std::string::npos) << version;
  }
}

// The JWF named by NRJH belongs to every load of a JWW while NRAH is on, not only to the
// open command: a JWW converted on the command line takes its layer colours (through the
// pen map) and the text variables of its reference file.
TEST(KelvoraJww, TheJwfOfTheSettingsGivesColoursAndTextVariablesOnTheCommandLine) {
  if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
  KelvoraSandbox box;
  jww_test::JwwFile f(600);
  f.group_names[0] = plat::text::Cp932Literal("平面");
  f.layer_names[1] = plat::text::Cp932Literal("壁");
  f.layer_names[2] = plat::text::Cp932Literal("窓");
  f.Line(jww_test::Head().On(0, 1), 0, 0, 100, 0);
  f.Line(jww_test::Head().On(0, 2), 0, 10, 100, 10);
  jww_test::TextData company;
  company.x1 = 10;
  company.y1 = 20;
  company.x2 = 40;
  company.y2 = 20;
  company.text = "%%COMPANY";
  f.Text(jww_test::Head().On(0, 1), company);
  const std::string source = box / "in/plan.jww";
  ASSERT_TRUE(plat::testing::WriteFile(source, f.Bytes()));
  ASSERT_TRUE(plat::testing::WriteFile(box / "in/names.txt", "%%COMPANY\tHalvet Ltd\r\n"));
  const std::string jwf = box / "in/plan.jwf";
  ASSERT_TRUE(plat::testing::WriteFile(
      jwf, "LAYCOL_0 = 1 3 5\r\nREF_FILE = " + (box / "in/names.txt") + "\r\n"));
  // The settings (in the program folder, which stands in for a work folder without the
  // header templates): the JWF read after a JWW, and pens 3 and 5 as AutoCAD colours 33, 55.
  ASSERT_TRUE(plat::testing::WriteFile(box / "program/Mirk.CFG",
                                       "NRAH=1\r\nNRJH=\"" + jwf + "\"\r\n3003=33\r\n3005=55\r\n"));

  const std::string output = box / "out/plan.dxf";
  const RunResult r = box.Run({source, "D", output});
  ASSERT_EQ(r.exit_code, 0) << r.error_text;
  ASSERT_EQ(RunPython({plat::testing::SourcePath("app/testdata/dxf_texts.py"), output,
                       box / "seen.txt", "contents"}),
            0);
  std::istringstream seen(plat::testing::ReadFileOrEmpty(box / "seen.txt"));
  std::string line;
  ASSERT_TRUE(std::getline(seen, line));
  ASSERT_EQ(line, "ok");
  std::map<std::string, int> colours;
  std::vector<std::string> texts;
  while (std::getline(seen, line)) {
    if (line.rfind("layer ", 0) == 0) {
      const size_t blank = line.rfind(' ');
      colours[line.substr(6, blank - 6)] = std::stoi(line.substr(blank + 1));
    } else if (line.rfind("text ", 0) == 0) {
      texts.push_back(line.substr(5));
    }
  }
  auto colour_of = [&](const std::string& part) {
    for (const auto& [name, colour] : colours) {
      if (name.find(part) != std::string::npos) return colour;
    }
    return -1;
  };
  EXPECT_EQ(colour_of("壁"), 33);
  EXPECT_EQ(colour_of("窓"), 55);
  EXPECT_EQ(texts, std::vector<std::string>{"Halvet Ltd"});
}

}  // namespace
}  // namespace kelvora_test
