// JWC drawings on the command line, each output judged by an independent reader (ezdxf's
// strict loader and audit).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/convert/kelvora_test_support.h"
#include "dxf/writer_ezdxf_support.h"
#include "jwcad/jwc_test_builder.h"
#include "platform/testing/testing.h"

namespace kelvora_test {
namespace {

using dxf_writer_test::Check;
using dxf_writer_test::ExpectNumbers;
using dxf_writer_test::Report;
using namespace jwcad_test;

constexpr const char* kKanji = "\x8a\xbf\x8e\x9a";  // 漢字 in CP932

// A drawing of A3 paper at 1:100 with a line, a circle, an arc, an ellipse, a text and a
// point, every layer shown and editable.
JwcDrawingSpec SmallSpec() {
  JwcDrawingSpec d;
  for (int k = 1; k <= 10; ++k) {
    d.text_types[0][k] = 1;
    d.text_types[1][k] = 25;
    d.text_types[2][k] = 25;
  }
  for (double& g : d.group_scales) g = 100;
  for (int i = 0; i < 544; ++i) d.states[i] = 1;
  d.group_names[1] = "\x90\x7d\x96\xca";  // 図面
  d.layer_names[0x12] = "WALL";
  d.lines.push_back(Line(10, 20, 300, 400, 0x12, 3, 2));
  d.arcs.push_back(Arc(100, 100, 50, 10000, 0, 360, 0, 0x13));
  d.arcs.push_back(Arc(200, 100, 50, 10000, 0, 90, 0, 0x13));
  d.arcs.push_back(Arc(300, 100, 50, 5000, 0, 360, 30, 0x13));
  d.texts.push_back(Text(100, 300, 110, 300, 1, 0x12, std::string("ABC") + kKanji));
  d.points.push_back(Point(5, 5, 0x13));
  d.block1 = Block1Text(1, 3, 1, 1, "100", 0x12, 3);
  return d;
}

std::string SmallDrawing() { return SmallSpec().Build(); }

bool HaveEzdxf() {
  return plat::fs::IsFile(dxf_writer_test::kPython);
}

TEST(KelvoraJwc, AJwcDrawingConvertsToADxfThatAnIndependentReaderAccepts) {
  if (!HaveEzdxf()) GTEST_SKIP() << "no " << dxf_writer_test::kPython;
  KelvoraSandbox box;
  ASSERT_TRUE(plat::testing::WriteFile(box / "in/plan.jwc", SmallDrawing()));
  const RunResult r = box.Run({box / "in/plan.jwc", "D", box / "out/plan.dxf"});
  ASSERT_EQ(r.exit_code, 0) << r.error_text;
  const Report dxf = Check(box / "out/plan.dxf", box / "report.txt");
  ASSERT_EQ(dxf.load_error, "");
  EXPECT_TRUE(dxf.errors.empty()) << dxf.errors.front();
  EXPECT_TRUE(dxf.HasLayer("1図面-2WALL"));
  EXPECT_TRUE(dxf.HasLayer("F-F_J_ADD"));

  const double s = 420.0 / 678 * 100;  // record unit in drawing units
  auto at = [s](double v) { return std::round(v * s * 100) / 100; };
  const std::vector<Report::Entity> lines = dxf.OfType("LINE");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].layer, "1図面-2WALL");
  EXPECT_EQ(lines[0].linetype, "DOT");
  ExpectNumbers(lines[0], {at(10), at(20), at(300), at(400)}, 1e-6);
  ASSERT_EQ(dxf.OfType("CIRCLE").size(), 1u);
  ExpectNumbers(dxf.OfType("CIRCLE")[0], {at(100), at(100), at(50)}, 1e-6);
  ASSERT_EQ(dxf.OfType("ARC").size(), 1u);
  ExpectNumbers(dxf.OfType("ARC")[0], {at(200), at(100), at(50), 0, 90}, 1e-6);
  ASSERT_EQ(dxf.OfType("ELLIPSE").size(), 1u);
  const Report::Entity ellipse = dxf.OfType("ELLIPSE")[0];  // a copy: the list is a temporary
  EXPECT_NEAR(ellipse.n[2], at(50) * std::cos(M_PI / 6), 0.01);
  EXPECT_NEAR(ellipse.n[4], 0.5, 1e-9);

  std::vector<Report::Entity> texts = dxf.OfType("TEXT");
  for (const Report::Entity& e : dxf.OfType("MTEXT")) texts.push_back(e);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].name, "ABC漢字");
  EXPECT_NEAR(texts[0].n[0], at(100), 1e-6);
  EXPECT_EQ(dxf.OfType("POINT").size() + dxf.OfType("POLYLINE").size(), 1u);
}

// The reference headers the build made, staged into the sandbox's program folder.
void StageReferenceHeaders(const KelvoraSandbox& box) {
  for (const char* name : {"JW_D_HED.DAT", "JW_D_HE2.DAT"}) {
    const std::string staged =
        plat::testing::ReadFileOrEmpty(std::string(ORDAVIN_BINARY_DIR) + "/app/share/" + name);
    ASSERT_EQ(staged.size(), 2029u) << name;
    ASSERT_TRUE(plat::testing::WriteFile(box / ("program/" + std::string(name)), staged));
  }
}

// Entities of a kind with their numbers moved by (dx, dy) where they are coordinates.
std::vector<std::vector<double>> Placed(const Report& r, const std::string& type, double dx,
                                        double dy) {
  std::vector<std::vector<double>> out;
  for (const Report::Entity& e : r.OfType(type)) {
    std::vector<double> n = e.n;
    n[0] += dx;
    n[1] += dy;
    if (type == "LINE") {
      n[2] += dx;
      n[3] += dy;
    }
    if (type == "ARC") {
      for (size_t i = 3; i < 5; ++i) n[i] = std::fmod(n[i] + 360, 360.0);
    }
    out.push_back(n);
  }
  return out;
}

// Regression guard of the whole way: a DXF drawing made by an independent writer, to JWC and
// back to DXF on the command line. The drawing may move as a whole (it is placed on the
// Jw_cad paper); every line, circle, arc and point keeps its shape and place relative to the
// others within what the JWC file's float32 record units and the reader's 0.01 rounding keep.
TEST(KelvoraJwc, ADxfDrawingGoesToJwcAndBack) {
  if (!HaveEzdxf()) GTEST_SKIP() << "no " << dxf_writer_test::kPython;
  KelvoraSandbox box;
  StageReferenceHeaders(box);
  const std::string source = box / "in/plan.dxf";
  ASSERT_EQ(dxf_writer_test::RunPython(
                {plat::testing::SourcePath("app/testdata/make_jwc_roundtrip.py"), source}),
            0);
  RunResult r = box.Run({source, "J", box / "out/plan.jwc"});
  ASSERT_EQ(r.exit_code, 0) << r.error_text;
  EXPECT_EQ(r.error_text, "");
  r = box.Run({box / "out/plan.jwc", "D", box / "out/back.dxf"});
  ASSERT_EQ(r.exit_code, 0) << r.error_text;

  const Report before = Check(source, box / "before.txt");
  const Report after = Check(box / "out/back.dxf", box / "after.txt");
  ASSERT_EQ(after.load_error, "");
  EXPECT_TRUE(after.errors.empty()) << after.errors.front();
  ASSERT_FALSE(after.OfType("LINE").empty());
  const double dx = before.OfType("LINE")[0].n[0] - after.OfType("LINE")[0].n[0];
  const double dy = before.OfType("LINE")[0].n[1] - after.OfType("LINE")[0].n[1];
  for (const char* type : {"LINE", "CIRCLE", "ARC"}) {
    SCOPED_TRACE(type);
    const auto want = Placed(before, type, 0, 0);
    const auto got = Placed(after, type, dx, dy);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(got[i].size(), want[i].size());
      for (size_t k = 0; k < want[i].size(); ++k) {
        EXPECT_NEAR(got[i][k], want[i][k], 0.02) << "entity " << i << " number " << k;
      }
    }
  }
  // Points come back as the writer's filled circles (or as points).
  EXPECT_EQ(after.OfType("POINT").size() + after.OfType("POLYLINE").size(),
            before.OfType("POINT").size());

  // Texts keep their characters and their place. Their size follows the JWC text types made
  // from the drawing's heights. Both are held against the direct conversion DXF -> DXF, which
  // takes the same corrections of the DXF reader.
  r = box.Run({source, "D", box / "out/direct.dxf"});
  ASSERT_EQ(r.exit_code, 0) << r.error_text;
  const Report direct = Check(box / "out/direct.dxf", box / "direct.txt");
  const std::vector<Report::Entity> want = direct.OfType("TEXT");
  const std::vector<Report::Entity> got = after.OfType("TEXT");
  ASSERT_EQ(want.size(), 2u);
  ASSERT_EQ(got.size(), want.size());
  const double tx = direct.OfType("LINE")[0].n[0] - after.OfType("LINE")[0].n[0];
  const double ty = direct.OfType("LINE")[0].n[1] - after.OfType("LINE")[0].n[1];
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(got[i].name, want[i].name);
    EXPECT_NEAR(got[i].n[7] + tx, want[i].n[7], 0.02);  // the text's reference point
    EXPECT_NEAR(got[i].n[8] + ty, want[i].n[8], 0.02);
    EXPECT_NEAR(got[i].n[2] / want[i].n[2], 1, 0.05);  // height
  }
}

// The companion JWF beside a JWC output follows its option, as beside a JWW output.
TEST(KelvoraJwc, TheCompanionJwfFollowsItsOption) {
  KelvoraSandbox box;
  StageReferenceHeaders(box);
  const std::string source = box / "in/plan.dxf";
  ASSERT_TRUE(plat::testing::WriteFile(
      source, plat::testing::ReadFileOrEmpty(plat::testing::SourcePath("samples/sample.dxf"))));
  for (bool jwf : {false, true}) {
    SCOPED_TRACE(jwf ? "JWF on" : "JWF off");
    if (jwf) SetOutputOptions(box, 3, true, false);  // the store the first run made
    RunResult r = box.Run({source, "J", box / "out/plan.jwc"});
    ASSERT_EQ(r.exit_code, 0) << r.error_text;
    const std::string companion = plat::testing::ReadFileOrEmpty(box / "out/plan.JWF");
    EXPECT_EQ(companion.empty(), !jwf);
    // One line per layer group and layer, CR LF ended.
    if (jwf) {
      EXPECT_NE(companion.find("\r\n"), std::string::npos);
    }
  }
}

TEST(KelvoraJwc, ADamagedJwcEndsWithoutOutput) {
  KelvoraSandbox box;
  const std::string good = SmallDrawing();
  ASSERT_TRUE(plat::testing::WriteFile(box / "in/cut.jwc", good.substr(0, good.size() - 100)));
  const RunResult r = box.Run({box / "in/cut.jwc", "D", box / "out/cut.dxf"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.error_text.find("は壊れています"), std::string::npos) << r.error_text;
  EXPECT_FALSE(plat::fs::Exists(box / "out/cut.dxf"));
}

// Regression: a damaged JWC converted with exit 0 to a DXF holding "10 nan", a PDF page
// with "nan nan" and a JWW carrying NaN, and a layer name with a carriage return broke the
// DXF's lines. Every output now loads in an independent reader and holds only numbers.
TEST(KelvoraJwc, DamagedNumbersAndNamesGiveOutputsOfFiniteNumbers) {
  if (!HaveEzdxf()) GTEST_SKIP() << "no " << dxf_writer_test::kPython;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  JwcDrawingSpec no_numbers = SmallSpec();
  no_numbers.lines.push_back(Line(nan, 20, 300, 400, 0x12));
  no_numbers.arcs.push_back(Arc(100, nan, 50, 10000, 0, 360, 0, 0x13));
  no_numbers.arcs.push_back(Arc(100, 100, inf, 5000, 0, 90, 0, 0x13));
  no_numbers.texts.push_back(Text(nan, 300, 110, 300, 1, 0x12, "X"));
  no_numbers.points.push_back(Point(5, inf, 0x13));
  no_numbers.block1 = Block1Text(2, 5, 2, 2, "100", 0x12, 3);
  JwcDrawingSpec far_out = SmallSpec();
  far_out.float_scales = true;
  far_out.group_scales[2] = std::numeric_limits<double>::quiet_NaN();
  far_out.group_scales[3] = 1e30;
  far_out.lines.push_back(Line(3e38f, -3e38f, 3e38f, 3e38f, 0x12));
  far_out.arcs.push_back(Arc(3e38f, 0, 3e38f, 10000, 0, 360, 0, 0x13));
  far_out.block1 = Block1Text(2, 4, 1, 1, "100", 0x12, 3);
  JwcDrawingSpec named = SmallSpec();
  named.layer_names[0x12] = "WA\rLL";
  const struct {
    const char* what;
    std::string bytes;
    const char* layer;  // a layer the DXF must have
  } cases[] = {{"numbers that are no numbers", no_numbers.Build(), "1図面-2WALL"},
               {"numbers far out", far_out.Build(), "1図面-2WALL"},
               {"a layer name with a carriage return", named.Build(), "1図面-2WA_LL"}};
  auto finite = [](const Report& r) {
    for (const Report::Entity& e : r.entities) {
      for (double v : e.n) {
        if (!std::isfinite(v)) return false;
      }
    }
    return true;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KelvoraSandbox box;
    box.StageShippedData();
    ASSERT_TRUE(plat::testing::WriteFile(box / "in/plan.jwc", c.bytes));
    for (const char* out : {"out/plan.dxf", "out/plan.pdf", "out/plan.jww"}) {
      SCOPED_TRACE(out);
      const std::string ext = plat::fs::SplitPath(out).ext;
      const std::string letter = ext == ".dxf" ? "D" : ext == ".pdf" ? "P" : "J";
      const RunResult r = box.Run({box / "in/plan.jwc", letter, box / out});
      ASSERT_EQ(r.exit_code, 0) << r.error_text;
    }
    const Report dxf = Check(box / "out/plan.dxf", box / "report.txt");
    ASSERT_EQ(dxf.load_error, "");
    EXPECT_TRUE(dxf.errors.empty()) << dxf.errors.front();
    EXPECT_TRUE(finite(dxf));
    EXPECT_TRUE(dxf.HasLayer(c.layer)) << c.layer;
    std::string pdf;
    EXPECT_EQ(RunCapturing({"qpdf", "--check", box / "out/plan.pdf"}, box / "qpdf.txt", &pdf), 0)
        << pdf;
    RunCapturing({"qpdf", "--qdf", "--object-streams=disable", box / "out/plan.pdf", "-"},
                 box / "qdf.txt", &pdf);
    EXPECT_EQ(pdf.find("nan"), std::string::npos);
    EXPECT_EQ(pdf.find("inf "), std::string::npos);
    // The JWW, read again by the program, gives a DXF of numbers too.
    const RunResult again = box.Run({box / "out/plan.jww", "D", box / "out/again.dxf"});
    ASSERT_EQ(again.exit_code, 0) << again.error_text;
    const Report jww = Check(box / "out/again.dxf", box / "again.txt");
    ASSERT_EQ(jww.load_error, "");
    EXPECT_TRUE(jww.errors.empty()) << jww.errors.front();
    EXPECT_TRUE(finite(jww));
    EXPECT_FALSE(jww.entities.empty());
  }
}

}  // namespace
}  // namespace kelvora_test
