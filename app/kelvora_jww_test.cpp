// JWW to DXF on the command line for every JWW version family, each output judged by an
// independent reader (ezdxf's strict loader and audit) and counted.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/kelvora_test_support.h"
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

}  // namespace
}  // namespace kelvora_test
