// DXF to PDF on the command line: qpdf checks every file, poppler finds the texts and
// renders the page, which is held against the walk's own picture of the same drawing
// (render_drawing).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <chrono>
#include <thread>

#include "app/convert/converter_standins_test_support.h"
#include "app/convert/kelvora_test_support.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"

namespace kelvora_test {
namespace {

// Runs the built program on DXF and DWG sources and judges the PDFs from outside, by other tools'
// exit codes and output. A drawing is converted, checked for structure and text, then compared as
// a picture with what render_drawing makes of the same source. Two further tests look at what
// failed runs leave on disk and at the PDF handed to the desktop, where scripts on PATH take the
// place of the real programs. Every test builds its own sandbox first, because its folders and
// environment settings must exist before anything runs.
TEST(KelvoraPdf, DrawingsBecomePdfPagesThatMatchTheWalksOwnPicture) {
  if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
  KelvoraSandbox box;
  const std::string script = plat::testing::SourcePath("app/testdata/pdf_against_render.py");
  // In "make" mode the script writes the generated drawings into in/; the case table below names
  // shapes.dxf and texts.dxf from there, so this must come before the first conversion.
  ASSERT_EQ(RunPython({script, "make", box / "in"}), 0);
  const std::string render = std::string(ORDAVIN_BINARY_DIR) + "/tools/render_drawing/render_drawing";
  // The sandbox has unset DISPLAY and WAYLAND_DISPLAY, so a Qt program can only start on a
  // platform plugin that needs no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> texts;  // UTF-8, found by pdftotext
    // Both shares must reach it: with a floor of 0.85, shares of 0.95 and 0.80 fail. Ink missing
    // from the page lowers the first share, and ink the picture lacks lowers the second.
    double floor;  // share of ink that must agree both ways
  } cases[] = {
      {"sample", plat::testing::SourcePath("samples/sample.dxf"), {"居間", "PLAN"}, 0.85},
      {"shapes", box / "in/shapes.dxf", {}, 0.9},
      // Texts are drawn with other fonts and placed by their baseline, not their cell.
      {"texts", box / "in/texts.dxf", {"日本語の図面", "居間", "PLAN"}, 0.55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = box / ("out/" + std::string(c.name) + ".pdf");
    const RunResult r = box.Run({c.source, "P", pdf});
    ASSERT_EQ(r.exit_code, 0) << r.error_text;
    std::string out;
    // qpdf returns 0 only without errors and warnings. RunCapturing gives -1 when the tool cannot
    // run, so a machine without qpdf fails here and does not skip.
    EXPECT_EQ(RunCapturing({"qpdf", "--check", pdf}, box / "qpdf.txt", &out), 0) << out;
    // The exit code is not looked at; a failed extraction shows up as a missing text. For
    // "shapes", which lists no texts, nothing is checked here.
    RunCapturing({"pdftotext", pdf, "-"}, box / "text.txt", &out);
    for (const std::string& text : c.texts) EXPECT_NE(out.find(text), std::string::npos) << out;

    const std::string picture = box / ("out/" + std::string(c.name) + ".png");
    const std::string window = box / ("out/" + std::string(c.name) + ".window");
    // The standard output of render_drawing is kept in the window file, which the comparison below
    // takes as an input, so that file is more than a log.
    ASSERT_EQ(RunCapturing({render, c.source, picture}, window, &out), 0);
    const std::string diff = box / ("out/" + std::string(c.name) + "-diff.png");
    ASSERT_EQ(RunCapturing({kPython, script, "compare", picture, window, pdf, diff},
                           box / "compare.txt", &out),
              0);
    // Expects a line such as "covered 0.950 0.930". Label and shares start empty and zero, so
    // output of another form fails the expectations.
    std::istringstream words(out);
    std::string label;
    double ours = 0, theirs = 0;
    words >> label >> ours >> theirs;
    EXPECT_EQ(label, "covered");
    EXPECT_GE(ours, c.floor) << out;
    EXPECT_GE(theirs, c.floor) << out;
    std::printf("%s: %.3f of the picture's ink on the page, %.3f of the page's in the picture\n",
                c.name, ours, theirs);
  }
}

TEST(KelvoraPdf, FailuresEndWithOneAndLeaveNoFile) {
  KelvoraSandbox box;
  const std::string sample = plat::testing::SourcePath("samples/sample.dxf");
  // A folder that does not exist.
  RunResult r = box.Run({sample, "P", box / "out/missing/x.pdf"});
  EXPECT_EQ(r.exit_code, 1) << r.error_text;
  EXPECT_FALSE(plat::fs::Exists(box / "out/missing/x.pdf"));
  // A damaged drawing: nothing is written, an existing file stays.
  ASSERT_TRUE(plat::testing::WriteFile(box / "in/bad.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nx\n"));
  ASSERT_TRUE(plat::testing::WriteFile(box / "out/old.pdf", "old"));
  // The value of group 10 is "x" where a coordinate belongs. Any non-zero code will do here, while
  // the missing folder above must give exactly 1.
  r = box.Run({box / "in/bad.dxf", "P", box / "out/old.pdf"});
  EXPECT_NE(r.exit_code, 0) << r.error_text;
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(box / "out/old.pdf"), "old");
}

// A stand-in of the desktop's handler: records what it was asked to open.
constexpr const char* kOpenStandin = R"(#!/bin/sh
here=${0%/*}
printf '%s\n' "$@" >> "$here/opened"
)";

// The fourth token chooses the colour and the fifth is "x" throughout. The extra PDF lands beside
// the source under its name, so in/plan.dxf gives in/plan.pdf, even when the requested output is
// itself a PDF elsewhere.
TEST(KelvoraPdf, FiveTokensHandAPdfOfTheDrawingToTheDesktop) {
  KelvoraSandbox box;
  const std::string sample =
      plat::testing::ReadFileOrEmpty(plat::testing::SourcePath("samples/sample.dxf"));
  ASSERT_TRUE(plat::testing::WriteFile(box / "in/plan.dxf", sample));
  ASSERT_TRUE(plat::testing::WriteFile(box / "in/part.dwg", converter_standins::FakeDwg(15, sample)));
  std::filesystem::create_directories(box / "bin");
  ASSERT_TRUE(converter_standins::Install(box / "bin/xdg-open", kOpenStandin));
  ASSERT_TRUE(converter_standins::Install(box / "bin/ODAFileConverter",
                                          converter_standins::kFolderConverter));
  // The sandbox's bin comes first so that its scripts win over installed programs of the same
  // name; the system folders stay because qpdf is still needed.
  plat::sys::ScopedEnv path{"PATH", (box / "bin:/usr/bin:/bin").c_str()};

  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string written;  // the conversion's own output
    std::string pdf;      // the hand-off's
    bool colour;
  } cases[] = {
      {"DXF output, monochrome", {box / "in/plan.dxf", "D", box / "out/a.dxf", "M", "x"},
       box / "out/a.dxf", box / "in/plan.pdf", false},
      {"PDF output, in colour", {box / "in/plan.dxf", "P", box / "out/b.pdf", "C", "x"},
       box / "out/b.pdf", box / "in/plan.pdf", true},
      {"a DWG source: its intermediate DXF goes, the DWG stays",
       {box / "in/part.dwg", "D", box / "out/c.dxf", "x", "x"}, box / "out/c.dxf",
       box / "in/part.pdf", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first two cases share in/plan.pdf, and the handler script appends to its record. Without
    // both removals a case could pass on the files of the one before, or find two lines in the
    // record.
    plat::fs::Remove(c.pdf);
    plat::fs::Remove(box / "bin/opened");
    const RunResult r = box.Run(c.args);
    // Code 1 is expected although both files get written, so success is judged by the files alone.
    EXPECT_EQ(r.exit_code, 1) << r.error_text;
    EXPECT_TRUE(plat::fs::IsFile(c.written));
    std::string out;
    EXPECT_EQ(RunCapturing({"qpdf", "--check", c.pdf}, box / "qpdf.txt", &out), 0) << out;
    // The qdf form leaves the page's streams uncompressed, so the colour operators can be searched
    // as plain text. The red must be present in the colour cases and absent in the monochrome one.
    RunCapturing({"qpdf", "--qdf", "--object-streams=disable", c.pdf, "-"}, box / "qdf.txt", &out);
    // The sample's circle is red.
    EXPECT_EQ(out.find("0.667 0.000 0.000 RG") != std::string::npos, c.colour);
    // The script writes one line per argument, so equality with a single path also rules out an
    // extra argument or a second opening recorded by then.
    EXPECT_EQ(plat::testing::AwaitFile(box / "bin/opened"), c.pdf + "\n");
  }
  EXPECT_TRUE(plat::fs::IsFile(box / "in/plan.dxf"));
  EXPECT_TRUE(plat::fs::IsFile(box / "in/part.dwg"));
  EXPECT_FALSE(std::filesystem::exists(box / "program/temp$TFC_o$"));
}

}  // namespace
}  // namespace kelvora_test
