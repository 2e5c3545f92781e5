// Damaged copies of good drawings: every read ends with 0 or with -1 and the central file
// as it was; none crashes, hangs or reads past a buffer (run it under the sanitizers).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dxf/reader_test_support.h"

namespace dxf_test {
namespace {

// A drawing with every entity kind, in a block and in ENTITIES.
std::string EveryKind() {
  // Goes into the drawing twice, inside block _DOT and as the ENTITIES section. The INSERT names
  // _DOT, the very block that holds it, and the last LINE runs from 3,3 to 3,3, so it has no
  // length.
  const std::string entities = Pairs({
      {0, "POLYLINE"},
      {8, "a"},
      {66, "1"},
      {70, "5"},
      {40, "1"},
      {0, "VERTEX"},
      {10, "-5"},
      {20, "0"},
      {42, "1"},
      {70, "16"},
      {0, "VERTEX"},
      {10, "5"},
      {20, "0"},
      {42, "1"},
      {0, "VERTEX"},
      {10, "5"},
      {20, "9"},
      {0, "SEQEND"},
      {0, "LWPOLYLINE"},
      {8, "b"},
      {70, "1"},
      {43, "1"},
      {10, "0"},
      {20, "0"},
      {42, "0.5"},
      {10, "4"},
      {20, "0"},
      {42, "-1"},
      {10, "4"},
      {20, "4"},
      {230, "-1"},
      {0, "SPLINE"},
      {8, "0"},
      {73, "4"},
      {74, "0"},
      {10, "0"},
      {20, "0"},
      {10, "1"},
      {20, "1"},
      {10, "2"},
      {20, "0"},
      {10, "3"},
      {20, "1"},
      {0, "LEADER"},
      {5, "1F"},
      {8, "0"},
      {73, "0"},
      {41, "3"},
      {10, "0"},
      {20, "0"},
      {10, "5"},
      {20, "5"},
      {340, "20"},
      {0, "MTEXT"},
      {8, "C"},
      {10, "1"},
      {20, "1"},
      {40, "2"},
      {41, "30"},
      {71, "5"},
      {3, "{\\fArial;A}\\S1^ 2;"},
      {1, "\\T1.5;B\\PC%%d\\U+00B0\\M+18140"},
      {0, "TEXT"},
      {8, "0"},
      {10, "1"},
      {20, "1"},
      {40, "2"},
      {72, "1"},
      {11, "5"},
      {21, "5"},
      {1, "%%c50"},
      {7, "TATE"},
      {0, "DIMENSION"},
      {8, "0"},
      {2, "*D1"},
      {12, "1"},
      {22, "1"},
      {70, "33"},
      {0, "INSERT"},
      {8, "0"},
      {2, "_DOT"},
      {10, "1"},
      {20, "1"},
      {230, "-1"},
      {0, "ELLIPSE"},
      {8, "0"},
      {10, "1"},
      {20, "1"},
      {11, "0"},
      {21, "5"},
      {40, "0.5"},
      {41, "0"},
      {42, "1"},
      {230, "-1"},
      {0, "ARC"},
      {8, "0"},
      {10, "1"},
      {20, "1"},
      {40, "2"},
      {50, "10"},
      {51, "370"},
      {230, "-1"},
      {0, "SOLID"},
      {8, "0"},
      {10, "0"},
      {20, "0"},
      {11, "1"},
      {21, "0"},
      {12, "0"},
      {22, "1"},
      {0, "LINE"},
      {8, "0"},
      {10, "3"},
      {20, "3"},
      {11, "3"},
      {21, "3"},
  });
  const std::string blocks = Pairs({{0, "BLOCK"},
                                    {8, "0"},
                                    {2, "_DOT"},
                                    {10, "1"},
                                    {20, "1"},
                                    {3, "_DOT"},
                                    {0, "CIRCLE"},
                                    {8, "0"},
                                    {10, "0"},
                                    {20, "0"},
                                    {40, "1"}}) +
                             entities +
                             Pairs({{0, "ENDBLK"},
                                    {0, "BLOCK"},
                                    {2, "*D1"},
                                    {0, "ENDBLK"},
                                    {0, "BLOCK"},
                                    {2, "_Ordavin_"},
                                    {0, "ENDBLK"}});
  // Names here have to match the entity list: TATE is the style of the TEXT, and its group 8
  // values use just the four layers a, b, C and 0.
  const std::string tables = Pairs({{0, "TABLE"},
                                    {2, "STYLE"},
                                    {0, "STYLE"},
                                    {2, "TATE"},
                                    {70, "68"},
                                    {0, "ENDTAB"},
                                    {0, "TABLE"},
                                    {2, "LTYPE"},
                                    {0, "LTYPE"},
                                    {2, "HIDDEN"},
                                    {73, "2"},
                                    {49, "5"},
                                    {49, "-2"},
                                    {0, "ENDTAB"}}) +
                             LayerTable({{"b", 1}, {"a", 2}, {"C", 3}, {"0", 4}});
  return FixedHeader(Pairs({{9, "$USERR5"}, {40, "0"}})) + Section("TABLES", tables) +
         Section("BLOCKS", blocks) + EntitiesFile(entities);
}

// Each round takes one of two drawings, damages a copy in one of four ways and reads it. For
// example, round 5 takes good[1] (5 % 2 = 1) and changes bytes (5 % 4 = 1).
TEST_F(ReaderTest, DamagedCopiesNeverBreakTheReader) {
  ProgramSettings.s6RHD = 1;
  ProgramSettings.s6RPL = 0;
  ProgramSettings.s6DDO = 2;
  // Neither string may be empty, because the loop draws positions modulo the size and a modulo by
  // zero is undefined.
  const std::string good[] = {
      EveryKind(),
      plat::testing::ReadFileOrEmpty(
          plat::testing::SourcePath("dxf/testdata/reader/r2018_sample.dxf")),
  };
  ASSERT_EQ(Read(good[0]), 0) << Shown();
  EXPECT_EQ(QxDxfReader.block_count_mismatches, 0);
  // The fixed seed gives the same damage on every run. The kinds draw different numbers of values
  // (a cut one, a byte change seven), so repeating a failing round means running the loop from 0.
  std::mt19937 random(20240601);
  int refused = 0;
  for (int i = 0; i < 300; ++i) {
    std::string s = good[i % 2];
    // Lies in 0 to size - 1, so a cut loses at least one byte, and at 0 it leaves an empty file.
    const size_t at = random() % s.size();
    switch (i % 4) {
      case 0:  // cut off
        s.resize(at);
        break;
      case 1:  // bytes changed
        // The cast keeps the low eight bits, so a byte can become a line end or zero, or happen to
        // keep its old value.
        for (int k = 0; k < 3; ++k) s[random() % s.size()] = static_cast<char>(random());
        break;
      case 2:  // lines dropped
        // Removes 0 to 199 bytes, fewer near the end, where erase stops. The cut ignores line
        // bounds; losing an odd number of line ends makes later values read as codes and codes as
        // values.
        s.erase(at, random() % 200);
        break;
      default:  // lines repeated elsewhere
        s.insert(at, s.substr(random() % s.size(), 100));
        break;
    }
    plat::testing::Ui().Reset();
    // Taken anew each round, since an accepted read may have replaced the file.
    const std::string before = plat::testing::ReadFileOrEmpty(CentralPath());
    const int result = Read(s);
    ASSERT_TRUE(result == 0 || result == -1);
    // Checked before the continue, so the shared line end mode must hold after accepted and
    // refused reads alike.
    EXPECT_EQ(QxTextLines.LineEndMode, kLineEndCrLf);
    if (result == 0) continue;
    ++refused;
    // A refused read leaves the central file of the read before.
    EXPECT_EQ(plat::testing::ReadFileOrEmpty(CentralPath()), before);
  }
  // Keeps the refusal checks from passing without being run. Each kind of damage gets 75 of the
  // 300 rounds, so no single kind can reach this bound alone.
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace dxf_test

namespace dxf_test {
namespace {

// Angles far beyond a turn, in a tilted plane, once kept the reader adding 360 degrees for
// ever; such items are read (or left out), never waited for.
TEST_F(ReaderTest, AnglesFarBeyondATurnEndTheRead) {
  const std::vector<Pair> tilt = {{210, "0.5"}, {220, "0"}, {230, "0.8"}};
  struct Case {
    const char* name;
    std::vector<Pair> item;
  };
  // Near 1e20 neighbouring doubles lie 16384 apart, so adding 360 gives the same number back and a
  // loop stepping by turns makes no progress. 360000000 is 1000000 turns, which such a loop would
  // finish only after a million steps. The ellipse's group 41 is in radians and passes through
  // ParameterDegrees first.
  const Case cases[] = {
      {"arc from 1e20 degrees",
       {{0, "ARC"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "1e20"}, {51, "10"}}},
      {"arc from 1e300 degrees",
       {{0, "ARC"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "1e300"}, {51, "-1e300"}}},
      {"arc a million turns round",
       {{0, "ARC"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "360000000"}, {51, "10"}}},
      {"ellipse from a parameter of 1e20",
       {{0, "ELLIPSE"}, {8, "0"}, {10, "1"}, {20, "1"}, {11, "3"}, {21, "0"}, {40, "0.5"},
        {41, "1e20"}, {42, "0.5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Pair> item = c.item;
    item.insert(item.end(), tilt.begin(), tilt.end());
    const Central d = ReadOk(Drawing(Pairs(item)));
    EXPECT_LE(d.entities.size(), 1u);
  }
}

}  // namespace
}  // namespace dxf_test
