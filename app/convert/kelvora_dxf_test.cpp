// DXF to DXF on the command line for drawings of several AutoCAD releases, each output
// judged by an independent reader (ezdxf's strict loader and audit).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/convert/kelvora_test_support.h"
#include "platform/testing/testing.h"

namespace kelvora_test {
namespace {

const char* const kReleases[] = {"r12", "r2000", "r2004", "r2007", "r2010", "r2013", "r2018"};

// Entity kinds compared between source and output. Straight pieces are compared as
// SEGMENTS, since lines and polylines become each other (a polyline is read as its lines,
// and the writer may chain consecutive lines into a polyline).
const char* const kComparedKinds[] = {"ARC", "CIRCLE", "POINT", "SEGMENTS", "TEXT", "INSERT"};

TEST(KelvoraDxf, EveryReleaseConvertsToADxfThatAnIndependentReaderAccepts) {
  if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
  KelvoraSandbox box;
  ASSERT_EQ(RunPython({plat::testing::SourcePath("app/testdata/make_releases.py"), box / "in"}), 0);

  for (const char* release : kReleases) {
    const std::string source = box / ("in/" + std::string(release) + ".dxf");
    const std::string output = box / ("out/" + std::string(release) + ".dxf");
    const RunResult r = box.Run({source, "D", output});
    ASSERT_EQ(r.exit_code, 0) << release << "\n" << r.error_text;

    const auto before = JudgeDxf(source, box / "source.txt");
    const auto after = JudgeDxf(output, box / "output.txt");
    ASSERT_EQ(before.at("errors"), "0") << release << ": the source itself";
    EXPECT_EQ(after.count("errors") ? after.at("errors") : "none", "0")
        << release << ": ezdxf refused or audited the output\n"
        << plat::testing::ReadFileOrEmpty(box / "output.txt");
    for (const char* kind : kComparedKinds) {
      const std::string want = before.count(kind) ? before.at(kind) : "0";
      const std::string got = after.count(kind) ? after.at(kind) : "0";
      EXPECT_EQ(got, want) << release << ": " << kind;
    }
  }
}

}  // namespace
}  // namespace kelvora_test
