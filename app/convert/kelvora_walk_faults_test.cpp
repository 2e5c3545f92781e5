// Drawings the walk once drew wrong, converted on the command line (and drawn by
// render_drawing, which also saves the EMF of its view) and judged by independent tools
// (app/testdata/walk_faults.py: poppler for PDF pages, emf2svg for metafiles, ezdxf for DXF
// files and for its own rendering of a source):
// - a drawing of one kind alone, with header extents at their start values, inverted,
//   absent or valid, with and without paper-space content, came out blank (the paper was
//   fitted from its lines), and its DXF output held the start values as extents;
// - a mirrored insert around a turned one was drawn turned half round;
// - entities of tilted extrusions were drawn as if they lay flat;
// - block members BYBLOCK, and BYLAYER on layer 0, came out in colour 7.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/convert/kelvora_test_support.h"
#include "platform/testing/testing.h"

namespace kelvora_test {
namespace {

const std::string& Script() {
  static const std::string script = plat::testing::SourcePath("app/testdata/walk_faults.py");
  return script;
}

std::string RenderDrawing() {
  return std::string(ORDAVIN_BINARY_DIR) + "/tools/render_drawing/render_drawing";
}

// The words the script printed.
std::vector<std::string> Judge(const KelvoraSandbox& box, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {kPython, Script()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out;
  EXPECT_EQ(RunCapturing(argv, box / "judge.txt", &out), 0) << out;
  std::istringstream in(out);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Draws `source` into PICTURE.png and its view's EMF.
void Render(const KelvoraSandbox& box, const std::string& source, const std::string& base) {
  std::string out;
  ASSERT_EQ(RunCapturing({RenderDrawing(), source, base + ".png", "640", "480", base + ".emf"},
                         box / "render.txt", &out),
            0)
      << source << out;
}

class KelvoraWalkFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_EQ(RunPython({Script(), "make", box_ / "in"}), 0);
    StageJwwTemplates(box_);
  }
  std::string In(const std::string& name) const { return box_ / ("in/" + name); }
  std::string Out(const std::string& name) const { return box_ / ("out/" + name); }
  // Converts `source` on the command line.
  void Convert(const std::string& source, const char* letter, const std::string& target,
               const char* option = nullptr) {
    std::vector<std::string> args = {source, letter, target};
    if (option != nullptr) args.push_back(option);
    const RunResult r = box_.Run(args);
    ASSERT_EQ(r.exit_code, 0) << source << " " << letter << ": " << r.error_text;
  }

  KelvoraSandbox box_;
};

// One kind per test (each some twenty program runs), so that the kinds run side by side.
class KelvoraWalkFaultsByKind : public KelvoraWalkFaults,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(KelvoraWalkFaultsByKind, EveryKindAloneLandsOnItsPage) {
  const char* kind = GetParam();
  const char* headers[] = {"start", "inverted", "absent", "valid"};
  std::vector<std::string> names;
  std::vector<std::string> judged;
  for (const char* header : headers) {
    for (const bool paper : {false, true}) {
      if (paper && std::string(header) == "valid") continue;
      const std::string name =
          std::string("kind_") + kind + "_" + header + (paper ? "_paper" : "");
      names.push_back(name);
      Convert(In(name + ".dxf"), "P", Out(name + ".pdf"), "C");
      Convert(In(name + ".dxf"), "D", Out(name + ".dxf"));
      judged.push_back(Out(name + ".pdf"));
      judged.push_back(Out(name + ".dxf"));
      if (!paper) {
        Render(box_, In(name + ".dxf"), Out(name));
        judged.push_back(Out(name + ".png"));
        judged.push_back(Out(name + ".emf"));
      }
    }
  }
  const std::string result = box_ / "judged.txt";
  std::vector<std::string> args = {Script(), "judge", result};
  args.insert(args.end(), judged.begin(), judged.end());
  ASSERT_EQ(RunPython(args), 0);
  std::map<std::string, std::vector<std::string>> verdicts;
  std::istringstream lines(plat::testing::ReadFileOrEmpty(result));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string file;
    words >> file;
    for (std::string w; words >> w;) verdicts[file].push_back(w);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The page holds the drawing: ink of the model (no strong hue; the paper-space frame
    // is red) on it.
    const std::vector<std::string>& pdf = verdicts[name + ".pdf"];
    ASSERT_EQ(pdf.size(), 3u);
    EXPECT_GT(std::stol(pdf[2]), 20) << "PDF ink " << pdf[1];
    // No start values, nothing inverted among the extents of the DXF output.
    const std::vector<std::string>& dxf = verdicts[name + ".dxf"];
    ASSERT_GE(dxf.size(), 2u);
    EXPECT_EQ(dxf[1], "OK") << dxf[2] << " " << dxf[3] << " " << dxf[4] << " " << dxf[5];
    if (name.find("_paper") != std::string::npos) continue;
    const std::vector<std::string>& png = verdicts[name + ".png"];
    ASSERT_EQ(png.size(), 3u);
    EXPECT_GT(std::stol(png[1]), 20);
    // The metafile's bounds hold what it draws (they were 0, 0, -1, -1).
    const std::vector<std::string>& emf = verdicts[name + ".emf"];
    ASSERT_EQ(emf.size(), 7u);
    EXPECT_LT(std::stol(emf[1]), std::stol(emf[3]));
    EXPECT_LT(std::stol(emf[2]), std::stol(emf[4]));
    EXPECT_GT(std::stol(emf[6]), 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KelvoraWalkFaultsByKind,
                         ::testing::Values("circle", "arc", "ellipse", "text", "mtext", "spline",
                                           "solid", "lwpolyline", "insert"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

TEST_F(KelvoraWalkFaults, MirroredInsertAroundATurnedOnePointsWhereEzdxfPoints) {
  const std::vector<std::string> peer = Judge(box_, {"peer_arrow", In("mirror.dxf")});
  ASSERT_EQ(peer.size(), 2u);
  EXPECT_EQ(peer[1], "down");  // the arrow of (0, 0)-(100, 0), turned 90, mirrored in y
  Convert(In("mirror.dxf"), "P", Out("mirror.pdf"));
  Convert(In("mirror.dxf"), "J", Out("mirror.jww"));
  Convert(Out("mirror.jww"), "P", Out("mirror_jww.pdf"));
  Convert(In("mirror.dxf"), "D", Out("mirror.dxf"));
  Render(box_, In("mirror.dxf"), Out("mirror"));
  for (const char* file : {"mirror.pdf", "mirror_jww.pdf", "mirror.png", "mirror.emf"}) {
    EXPECT_EQ(Judge(box_, {"arrow", Out(file)}), peer) << file;
  }
  EXPECT_EQ(Judge(box_, {"peer_arrow", Out("mirror.dxf")}), peer) << "DXF output";
}

TEST_F(KelvoraWalkFaults, TiltedExtrusionsAreDrawnAsTheirProjection) {
  Convert(In("tilted.dxf"), "D", Out("tilted.dxf"));
  const std::vector<std::string> words =
      Judge(box_, {"tilted", In("tilted.dxf"), Out("tilted.dxf")});
  ASSERT_EQ(words.size(), 8u);
  // Circle, arc, polyline and solid where ezdxf puts them, the circle and arc as ellipses.
  EXPECT_EQ(words[1], "4");
  EXPECT_EQ(words[2], "4");
  EXPECT_EQ(words[4], "2");
  // The text runs up the projected x axis, its height shrunk to 0.8 of the flat one's.
  EXPECT_NEAR(std::stod(words[6]), 90, 1e-3);
  EXPECT_NEAR(std::stod(words[7]), 0.8, 1e-3);
}

TEST_F(KelvoraWalkFaults, BlockMembersTakeTheColoursOfTheirInsert) {
  Convert(In("colours.dxf"), "P", Out("colours.pdf"), "C");
  Convert(In("colours.dxf"), "J", Out("colours.jww"));
  Convert(Out("colours.jww"), "P", Out("colours_jww.pdf"), "C");
  Convert(In("colours.dxf"), "D", Out("colours.dxf"));
  Render(box_, In("colours.dxf"), Out("colours"));
  // The line red by the first insert's layer, the circle blue by its colour; the line and
  // circle of the second insert green by its layer. Before, all of them were white.
  for (const char* file :
       {"colours.pdf", "colours_jww.pdf", "colours.png", "colours.emf", "colours.dxf"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> words = Judge(box_, {"colours", Out(file)});
    ASSERT_EQ(words.size(), 4u);
    const long red = std::stol(words[1]), green = std::stol(words[2]), blue = std::stol(words[3]);
    EXPECT_GT(red, 40);
    EXPECT_GT(blue, 40);
    EXPECT_GT(green, blue);
  }
}

}  // namespace
}  // namespace kelvora_test
