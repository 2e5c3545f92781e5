// The ENTITIES section read in pieces by forked copies gives the central file, the
// messages and the refusals of the single pass, whatever state one item leaves for the
// next across a cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dxf/reader_pieces.h"
#include "dxf/reader_test_support.h"

namespace dxf_test {
namespace {

std::string N(int i) {
  return std::to_string(i);
}

std::string BlockHead(const char* name) {
  return Pairs({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "2"}, {10, "0"}, {20, "0"}});
}

// One run of items, `i` making each run's numbers its own. `eol` is the line end.
using Unit = std::string (*)(int i, const char* eol);

std::string PlainItems(int i, const char* eol) {
  return Pairs({{0, "LINE"}, {8, "A"}, {10, N(i)}, {20, "1.5"}, {11, N(i + 3)}, {21, "7.25"},
                {0, "CIRCLE"}, {8, "B"}, {62, "3"}, {10, N(i)}, {20, N(2 * i)}, {40, "2.5"},
                {0, "TEXT"}, {8, "A"}, {10, N(i)}, {20, "4"}, {40, "2"}, {1, "T" + N(i)},
                {0, "LWPOLYLINE"}, {8, "B"}, {90, "3"}, {70, "1"}, {10, N(i)}, {20, "0"},
                {10, N(i + 1)}, {20, "1"}, {42, "0.5"}, {10, N(i + 2)}, {20, "0"},
                {0, "ARC"}, {8, "A"}, {10, "5"}, {20, N(i)}, {40, "3"}, {50, "10"}, {51, N(i % 360)}},
               eol);
}

// Items without a layer take the colour and linetype of the layer the item before named.
std::string LayerLeftOver(int i, const char* eol) {
  return Pairs({{0, "CIRCLE"}, {8, i % 3 == 0 ? "A" : "B"}, {10, N(i)}, {20, "0"}, {40, "1"},
                {0, "POINT"}, {10, N(i)}, {20, "2"},
                {0, "CIRCLE"}, {10, N(i)}, {20, "3"}, {40, "1"},
                {0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, N(i)}},
               eol);
}

// A LEADER hands its end to the MTEXT after it.
std::string LeaderAndText(int i, const char* eol) {
  return Pairs({{0, "LEADER"}, {5, "1F"}, {8, "A"}, {71, "1"}, {73, "0"}, {41, "10"},
                {10, N(i)}, {20, "0"}, {10, N(i + 10)}, {20, "0"}, {340, "20"},
                {0, "MTEXT"}, {8, "A"}, {10, "500"}, {20, N(i)}, {40, "2"}, {71, "1"},
                {1, "NOTE" + N(i)}},
               eol);
}

// An array INSERT hands its cells to the ATTRIBs after it.
std::string ArrayAndAttributes(int i, const char* eol) {
  return Pairs({{0, "INSERT"}, {8, "A"}, {2, "BLK"}, {10, N(i)}, {20, "0"}, {66, "1"},
                {70, "2"}, {71, "2"}, {44, "5"}, {45, "7"},
                {0, "ATTRIB"}, {8, "A"}, {10, N(i)}, {20, "0"}, {40, "1"}, {1, "V" + N(i)},
                {2, "TAG"}, {0, "SEQEND"}, {8, "A"}},
               eol);
}

// The linetype looked up last answers for the same name in other letter cases.
std::string LinetypeCase(int i, const char* eol) {
  return Pairs({{0, "LINE"}, {8, "A"}, {6, i % 2 == 0 ? "DASHED" : "dashed"}, {10, N(i)},
                {20, "0"}, {11, "0"}, {21, N(i)},
                {0, "LINE"}, {8, "A"}, {6, "Dashed"}, {10, N(i)}, {20, "1"}, {11, "1"}, {21, N(i)}},
               eol);
}

// Items longer than the lead-in of a piece's copy, so that a copy starts right after one:
// what it leaves for the next item is then not rebuilt and the piece must not be taken.
std::string LongItems(int i, const char* eol) {
  std::vector<Pair> p = {{0, "LWPOLYLINE"}, {8, i % 3 == 0 ? "A" : "B"}, {6, "DASHED"},
                         {90, "300"}, {70, "0"}};
  for (int k = 0; k < 300; ++k) {
    p.push_back({10, N(i + k)});
    p.push_back({20, N(k % 7)});
  }
  std::vector<Pair> leader = {{0, "LEADER"}, {5, "1F"}, {8, "A"}, {71, "1"}, {73, "0"},
                              {41, "10"}};
  for (int k = 0; k < 300; ++k) {
    leader.push_back({10, N(i + k)});
    leader.push_back({20, "0"});
  }
  leader.push_back({340, "20"});
  return Pairs(p, eol) +
         Pairs({{0, "CIRCLE"}, {10, N(i)}, {20, "3"}, {40, "1"},
                {0, "LINE"}, {8, "A"}, {6, "Dashed"}, {10, N(i)}, {20, "1"}, {11, "1"}, {21, "2"}},
               eol) +
         Pairs(leader, eol) +
         Pairs({{0, "MTEXT"}, {8, "A"}, {10, "500"}, {20, N(i)}, {40, "2"}, {71, "1"},
                {1, "NOTE"}},
               eol);
}

// Old-style polylines, closed spline-fit ones (their last segment is written again) among
// them.
std::string OldPolylines(int i, const char* eol) {
  std::vector<Pair> p = {{0, "POLYLINE"}, {8, "B"}, {66, "1"}, {70, i % 2 == 0 ? "5" : "1"}};
  for (int k = 0; k < 4; ++k) {
    p.push_back({0, "VERTEX"});
    p.push_back({8, "B"});
    p.push_back({10, N(i + k)});
    p.push_back({20, N(k * k)});
    p.push_back({70, k == 1 ? "16" : "8"});
  }
  p.push_back({0, "SEQEND"});
  p.push_back({8, "B"});
  return Pairs(p, eol);
}

struct Case {
  const char* name;
  Unit unit;
  int runs;
  // Something placed once, after run `at`, that a piece cannot read alone or that breaks
  // the file; -1 none, and every piece is taken; -2 none, some pieces may not be.
  int at;
  std::vector<Pair> extra;
  bool refused;
};

std::string Tables(const char* eol) {
  return Pairs({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"},
                {0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {3, "-- --"}, {72, "65"}, {73, "0"},
                {40, "0"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"},
                {0, "LAYER"}, {2, "A"}, {70, "0"}, {62, "2"}, {6, "CONTINUOUS"},
                {0, "LAYER"}, {2, "B"}, {70, "0"}, {62, "5"}, {6, "DASHED"},
                {0, "LAYER"}, {2, "D"}, {70, "0"}, {62, "4"}, {6, "CONTINUOUS"},
                {0, "LAYER"}, {2, "C"}, {70, "0"}, {62, "6"}, {6, "CONTINUOUS"},
                {0, "ENDTAB"}, {0, "ENDSEC"}},
               eol);
}

std::string Blocks(const char* eol) {
  return Pairs({{0, "SECTION"}, {2, "BLOCKS"}}, eol) + BlockHead("BLK") +
         Pairs({{0, "ATTDEF"}, {8, "0"}, {1, "V"}, {2, "TAG"}, {10, "0"}, {20, "0"}, {40, "1"},
                {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
                {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}},
               eol);
}

std::string File(const Case& c, const char* eol) {
  std::string entities;
  for (int i = 0; i < c.runs; ++i) {
    entities += c.unit(i, eol);
    if (i == c.at) entities += Pairs(c.extra, eol);
  }
  // The header's extents keep the coordinates as they stand; the blocks need their
  // section before ENTITIES.
  std::string header = Pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "0"},
                              {20, "0"}, {9, "$EXTMAX"}, {10, "1000"}, {20, "1000"},
                              {0, "ENDSEC"}},
                             eol);
  std::string blocks = c.unit == ArrayAndAttributes ? Blocks(eol) : std::string();
  return header + Tables(eol) + blocks +
         Pairs({{0, "SECTION"}, {2, "ENTITIES"}}, eol) + entities +
         Pairs({{0, "ENDSEC"}, {0, "EOF"}}, eol);
}

class PiecesTest : public ReaderTest {
 protected:
  void TearDown() override {
    SetEntityPieceSizesForTests(0, 0, 0);
    ReaderTest::TearDown();
  }

  struct Outcome {
    int result = 0;
    std::string central;
    std::string shown;
    int64_t fault_line = 0;
    int32_t pieces = 0;
    int32_t made = 0;
  };
  // Reads the drawing at `path`, written once, so that both reads see the same file times.
  Outcome ReadWith(const std::string& path, bool pieces) {
    // Pieces of a few items each, or none.
    if (pieces) {
      SetEntityPieceSizesForTests(1, 1, 6);
    } else {
      SetEntityPieceSizesForTests(INT64_MAX, 0, 0);
    }
    // Each read starts from the same state, without a central file.
    ReaderTest::SetUp();
    std::remove(CentralPath().c_str());
    const size_t shown_before = StoreTest::Shown().size();
    Outcome o;
    o.result = ReadDxfFile(path.c_str());
    o.central = o.result == 0 ? CentralBytes() : "";
    const std::vector<std::string> shown = StoreTest::Shown();
    for (size_t i = shown_before; i < shown.size(); ++i) o.shown += shown[i] + "\n";
    o.fault_line = QxDxfReader.fault_line;
    o.pieces = QxDxfReader.pieces_taken;
    o.made = QxDxfReader.pieces_made;
    return o;
  }
};

TEST_F(PiecesTest, PiecesGiveTheSinglePassResult) {
  const std::vector<Pair> no_extra;
  const Case cases[] = {
      {"plain items", PlainItems, 60, -1, no_extra, false},
      {"layer left over", LayerLeftOver, 80, -1, no_extra, false},
      {"leader and text", LeaderAndText, 60, -1, no_extra, false},
      {"array and attributes", ArrayAndAttributes, 60, -1, no_extra, false},
      // The remembered spelling of a linetype differs between a copy and this process
      // when the first spelling met differs: such pieces are read here.
      {"linetype letter case", LinetypeCase, 80, -2, no_extra, false},
      {"old polylines", OldPolylines, 60, -1, no_extra, false},
      {"long items", LongItems, 12, -2, no_extra, false},
      {"a layer entry among the items", PlainItems, 60, 35,
       {{0, "LAYER"}, {2, "C"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"}}, false},
      {"a header variable among the items", PlainItems, 60, 35,
       {{0, "HATCH"}, {9, "$DIMSCALE"}, {40, "3"}}, false},
      {"a polyline without its end", PlainItems, 60, 35,
       {{0, "POLYLINE"}, {8, "B"}, {66, "1"}, {70, "0"}, {0, "VERTEX"}, {10, "1"}, {20, "1"}},
       false},
      // A layer added after the pieces sorts the layers again when a second ENTITIES
      // section starts, renumbering the records read before in place.
      {"a second ENTITIES section", PlainItems, 60, 59,
       {{0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"},
        {0, "LAYER"}, {2, "AA"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"}, {0, "ENDTAB"},
        {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
        {0, "LINE"}, {8, "C"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}, false},
      {"a damaged code line late in the file", PlainItems, 60, 50, {{0, "LINE"}, {999999999, "x"}},
       true},
      {"a number that is none late in the file", PlainItems, 60, 50,
       {{0, "LINE"}, {8, "A"}, {10, "abc"}}, true},
  };
  for (const Case& c : cases) {
    for (const char* eol : {"\r\n", "\n"}) {
      SCOPED_TRACE(std::string(c.name) + (eol[0] == '\n' ? " (LF)" : " (CR LF)"));
      std::string bytes = File(c, eol);
      if (std::string(c.name) == "a damaged code line late in the file") {
        // A code line that is no number.
        const size_t at = bytes.rfind("999999999");
        bytes.replace(at, 9, "1x");
      }
      const std::string path = input_ / "drawing.dxf";
      ASSERT_TRUE(plat::testing::WriteFile(path, bytes));
      const Outcome alone = ReadWith(path, false);
      const Outcome pieces = ReadWith(path, true);
      EXPECT_EQ(alone.pieces, 0);
      EXPECT_EQ(pieces.result, alone.result);
      EXPECT_EQ(alone.result != 0, c.refused);
      EXPECT_EQ(pieces.shown, alone.shown);
      EXPECT_EQ(pieces.fault_line, alone.fault_line);
      EXPECT_TRUE(pieces.central == alone.central) << "central files differ";
      // Every piece of items that stand apart is taken.
      if (c.at == -1) {
        EXPECT_GT(pieces.made, 1);
        EXPECT_EQ(pieces.pieces, pieces.made) << "a piece was read again here";
      }
    }
  }
}

}  // namespace
}  // namespace dxf_test
