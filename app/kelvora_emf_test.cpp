// The EMF output read back by an independent reader: the test drawings (ezdxf) are saved as
// EMF files from the view that render_drawing draws, emf2svg-conv turns them into SVG and
// rsvg-convert renders that at the picture's scale, which is held against the walk's own
// picture of the same drawing; the texts must come through whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/kelvora_test_support.h"
#include "platform/testing/testing.h"

namespace kelvora_test {
namespace {

TEST(KelvoraEmf, MetafilesReadBackByAnotherReaderMatchTheWalksOwnPicture) {
  if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
  KelvoraSandbox box;
  const std::string script = plat::testing::SourcePath("app/testdata/emf_against_render.py");
  ASSERT_EQ(RunPython({script, "make", box / "in"}), 0);
  const std::string render =
      std::string(ORDAVIN_BINARY_DIR) + "/tools/render_drawing/render_drawing";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> texts;  // UTF-8, in the SVG's texts
    double floor;  // share of ink that must agree both ways
  } cases[] = {
      {"sample", plat::testing::SourcePath("samples/sample.dxf"), {"居間", "PLAN 1:100"}, 0.85},
      {"shapes", box / "in/shapes.dxf", {}, 0.9},
      // The reader takes the cell height for the type size, places texts by a baseline of
      // its own and turns vertical faces' characters; the fonts differ.
      {"texts", box / "in/texts.dxf", {"日本語の図面", "居間", "回転した文字", "縦書き"}, 0.45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out_base = box / ("out/" + std::string(c.name));
    std::string out;
    ASSERT_EQ(RunCapturing({render, c.source, out_base + ".png", "1024", "768", out_base + ".emf"},
                           out_base + ".window", &out),
              0)
        << out;
    ASSERT_EQ(RunCapturing({kPython, script, "compare", out_base + ".png", out_base + ".window",
                            out_base + ".emf", out_base + "-diff.png"},
                           box / "compare.txt", &out),
              0)
        << out;
    std::istringstream words(out);
    std::string label;
    double ours = 0, theirs = 0;
    words >> label >> ours >> theirs;
    EXPECT_EQ(label, "covered");
    EXPECT_GE(ours, c.floor) << out;
    EXPECT_GE(theirs, c.floor) << out;
    for (const std::string& text : c.texts) {
      EXPECT_NE(out.find("\n" + text + "\n"), std::string::npos) << text << "\n" << out;
    }
    std::printf("%s: %.3f of the picture's ink in the metafile, %.3f of the metafile's in the "
                "picture\n",
                c.name, ours, theirs);
  }
}

}  // namespace
}  // namespace kelvora_test
