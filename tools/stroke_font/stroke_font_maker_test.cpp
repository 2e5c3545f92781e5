/*
 * Takes the stroke font maker through its stages and then as a whole. Small .lff texts are parsed
 * and resolved into polylines, polylines are encoded into stroke bytes and decoded again, and
 * hand-made glyph maps are laid out as a font file whose byte positions are worked out here. The
 * fixture tests then write a font into a temporary work folder and read it back through the
 * program's own reader, so writer and reader must agree. That reader keeps its folder and open
 * font in global state, which the fixture resets.
 */
#include "tools/stroke_font/stroke_font_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "core/folders.h"
#include "core/stroke_font.h"
#include "platform/testing/testing.h"
#include "tools/stroke_font/font_file_builder.h"
#include "tools/stroke_font/glyph_encoder.h"
#include "tools/stroke_font/lff_font.h"

// GoogleTest finds this by argument-dependent lookup when it prints strokes that differ, so it has
// to stand in the namespace of GlyphStroke and not in the unnamed one below.
void PrintTo(const GlyphStroke& s, std::ostream* os) {
  *os << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

namespace {

using Bytes = std::vector<uint8_t>;
using Strokes = std::vector<GlyphStroke>;

// A point given in glyph-grid units, as the .lff text holds it.
LffPoint G(double x, double y) {
  return {x / kGridUnitsPerLffUnit, y / kGridUnitsPerLffUnit};
}

LffFont Parse(std::string_view text) {
  LffFont font;
  std::string error;
  EXPECT_TRUE(ParseLff(text, &font, &error)) << error;
  return font;
}

TEST(StrokeFontLff, GlyphsReferencesAndArcs) {
  const LffFont font = Parse(
      "# Format: LibreCAD Font 1\n"
      "\n"
      "[0041] A\n"
      "0,0;1,0\n"
      "\n"
      "[0042] B\n"
      "C0041\n"
      "C 0043\n"
      "2,2;3,3\n"
      "[0043] C\n"
      "2,0;2,1;2.5,1\n"
      "\n"
      "[0041] A\r\n"
      "0,1;1,1\r\n"
      "\n"
      "[0044] D\n"
      "0,0;1,0,A1\n");
  ASSERT_EQ(font.glyphs.size(), 4u);

  std::vector<LffPolyline> lines;
  std::string error;
  ASSERT_TRUE(ResolveLffGlyph(font, U'A', &lines, &error)) << error;
  ASSERT_EQ(lines.size(), 1u) << "the later definition of A replaces the earlier one";
  EXPECT_EQ(lines[0][0].y, 1.0);

  // References are followed when B is resolved, not while it is parsed, so C0041 yields the later
  // A at y 1, and C 0043 works although 0043 is defined after B. B's own polyline comes first even
  // though its references stand above it.
  ASSERT_TRUE(ResolveLffGlyph(font, U'B', &lines, &error)) << error;
  ASSERT_EQ(lines.size(), 3u) << "B's own polyline, then A's, then C's";
  EXPECT_EQ(lines[0][0].x, 2.0);
  EXPECT_EQ(lines[1][0].y, 1.0);
  EXPECT_EQ(lines[2].size(), 3u);

  // Bulge 1: a half circle turning counter-clockwise from (0, 0) to (1, 0), below the chord.
  ASSERT_TRUE(ResolveLffGlyph(font, U'D', &lines, &error)) << error;
  ASSERT_EQ(lines.size(), 1u);
  const LffPolyline& arc = lines[0];
  ASSERT_GE(arc.size(), 5u);
  EXPECT_EQ(arc.front().x, 0.0);
  EXPECT_EQ(arc.back().x, 1.0);
  for (const LffPoint& p : arc) {
    EXPECT_NEAR(std::hypot(p.x - 0.5, p.y), 0.5, 1e-9);
    EXPECT_LE(p.y, 1e-9);
  }
  // Holds when the arc is cut into an even number of equal pieces, which leaves one point exactly
  // halfway, at (0.5, -0.5).
  EXPECT_NEAR(arc[arc.size() / 2].y, -0.5, 1e-9);
}

TEST(StrokeFontLff, FaultsAreReported) {
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"[zz] x\n", "line 1: bad glyph header"},
      {"[0041\n", "line 1: bad glyph header"},
      {"# head\n0,0;1,0\n", "line 2: strokes outside a glyph"},
      {"[0041] A\n0,0;1\n", "line 2: bad point \"1\""},
      {"[0041] A\n0,0;1,x\n", "line 2: bad point \"1,x\""},
      {"[0041] A\n0,0,B2\n", "line 2: bad point \"0,0,B2\""},
      {"[0041] A\nCxyz\n", "line 2: bad glyph reference"},
      {"[0041] A\n0,0;1,0\n\n1,1;2,2\n", "line 4: strokes outside a glyph"},
  };
  for (const auto& b : bad) {
    LffFont font;
    std::string error;
    EXPECT_FALSE(ParseLff(b.text, &font, &error)) << b.text;
    EXPECT_EQ(error, b.error) << b.text;
  }

  // Loops and missing targets pass the parser and come to light when a glyph is resolved: A leads
  // to B, which leads back to 0041.
  const LffFont font = Parse("[0041] A\nC0042\n\n[0042] B\nC0041\n\n[0043] C\nC0044\n");
  std::vector<LffPolyline> lines;
  std::string error;
  EXPECT_FALSE(ResolveLffGlyph(font, U'A', &lines, &error));
  EXPECT_EQ(error, "references through glyph 0041 loop");
  EXPECT_FALSE(ResolveLffGlyph(font, U'C', &lines, &error));
  EXPECT_EQ(error, "referenced glyph 0044 is missing");
}

// The first case traced: 1 moves the pen to x 1, 118 moves it to y 28, 133 draws down to y 3 and
// 44 draws right to x 14. The pen starts at (0, 0), so the slant needs no move. A polyline that
// begins below y 0 is first drawn backwards to its start; the second 95 then returns the pen to y
// 5 for the rest.
TEST(StrokeFontEncoder, PolylinesBecomeStrokeBytes) {
  const struct {
    const char* what;
    std::vector<LffPolyline> lines;
    Bytes bytes;
    Strokes strokes;
  } cases[] = {
      {"an L: moves, a stroke down, a stroke right",
       {{G(1, 28), G(1, 3), G(14, 3)}},
       {1, 118, 133, 44},
       {{1, 28, 1, 3}, {1, 3, 14, 3}}},
      {"a slant takes a target x and a stroke y",
       {{G(0, 0), G(5, 20)}},
       {65, 150},
       {{0, 0, 5, 20}}},
      {"a polyline starting where the pen is needs no move",
       {{G(0, 0), G(10, 0)}, {G(10, 0), G(10, 10)}},
       {40, 140},
       {{0, 0, 10, 0}, {10, 0, 10, 10}}},
      {"a start below y 0 is drawn from the first point above it",
       {{G(3, -8), G(3, 5), G(9, 5)}},
       {3, 95, 122, 95, 39},
       {{3, 5, 3, -8}, {3, 5, 9, 5}}},
      {"points round to the grid; repeated points and lone points draw nothing",
       {{G(2.2, 2.4), G(1.8, 1.6)}, {G(7, 7)}, {G(4, 4), G(4.1, 4)}},
       {},
       {}},
  };
  for (const auto& c : cases) {
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(EncodeGlyphStrokes(c.lines, &bytes, &error)) << c.what << ": " << error;
    EXPECT_EQ(bytes, c.bytes) << c.what;
    Strokes strokes;
    DecodeGlyphStrokes(bytes, &strokes);
    EXPECT_EQ(strokes, c.strokes) << c.what;
  }
}

TEST(StrokeFontEncoder, GlyphsOutsideTheFormatAreRefused) {
  LffPolyline zigzag;  // 128 slants of two bytes each: 256 bytes
  // 129 points give 128 strokes, and the first point is where the pen already is, so no move is
  // added: 256 bytes, one over the limit.
  for (int i = 0; i <= 128; ++i) zigzag.push_back(G(i % 2, i % 2));
  // The limits lie right beside accepted values: y -8 encodes in the test above, y -9 is refused
  // here. A polyline wholly below y 0 has no point from which it could be drawn.
  const struct {
    const char* what;
    std::vector<LffPolyline> lines;
  } cases[] = {
      {"x 30", {{G(0, 0), G(30, 0)}}},
      {"x -1", {{G(-1, 0), G(3, 0)}}},
      {"y 32", {{G(0, 0), G(0, 32)}}},
      {"y -9", {{G(0, 0), G(0, -9)}}},
      {"wholly below y 0", {{G(0, -1), G(5, -2)}}},
      {"more than 255 bytes", {zigzag}},
  };
  for (const auto& c : cases) {
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(EncodeGlyphStrokes(c.lines, &bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

class StrokeFontMakerTest : public ::testing::Test {
 protected:
  // The reader looks for the font in WorkFolder. The path is set after the resets, so that
  // clearing the folder state cannot wipe it out again.
  void SetUp() override {
    ResetFolderState();
    ResetStrokeFontState();
    std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work_.path().c_str());
  }
  void TearDown() override {
    ResetStrokeFontState();
    ResetFolderState();
  }
  std::string FontPath() const { return work_ / kStrokeFontFileName; }
  // Asks for the glyph at its own cell size, so the strokes come back in grid units. A code
  // without an entry is no failure: the read returns 0 and no strokes, as 0x42 shows in
  // FileLayout.
  Strokes Glyph(uint16_t code) {
    Strokes s;
    EXPECT_EQ(ReadStrokeGlyph(code, kGlyphCellUnits, 1.0, &s), 0);
    return s;
  }

  plat::testing::TempFolder work_;
};

// Copies the bytes because the offset may be unaligned for an int32_t. The machine must be
// little-endian like the file, and at + 4 must not pass the end of f.
int32_t Int32At(const std::string& f, size_t at) {
  int32_t v;
  std::memcpy(&v, f.data() + at, 4);
  return v;
}

TEST_F(StrokeFontMakerTest, FileLayout) {
  const StrokeGlyphs glyphs = {
      {0x41, {40}}, {0x42, {}}, {0xB1, {65, 150}}, {0x8140, {31}}, {0x955C, {2, 92, 50}}};
  std::string file, error;
  ASSERT_TRUE(BuildStrokeFontFile(glyphs, &file, &error)) << error;
  // 0x42 has no strokes and gets no entry, so five glyphs make four entries of 12 bytes behind the
  // 668 bytes of head. The strokes take 1 + 2 + 1 + 3 = 7 bytes.
  EXPECT_EQ(file.size(), 668u + 4 * 12 + 7);
  EXPECT_EQ(Int32At(file, 64), 3) << "group count";
  EXPECT_EQ(static_cast<uint8_t>(file[69]), 0x81);
  EXPECT_EQ(static_cast<uint8_t>(file[70]), 0x95);
  // The directories follow one another: group 0 has two entries, so the next begins 24 bytes on,
  // at 692, and the third at 704. Its single entry ends at 716, where the strokes begin; 0x41
  // takes one byte there, which puts 0xB1 at 717, or 0x02CD.
  EXPECT_EQ(Int32At(file, 168), 668);
  EXPECT_EQ(Int32At(file, 172), 668 + 24);
  EXPECT_EQ(Int32At(file, 176), 668 + 36);
  EXPECT_EQ(file.substr(568, 3), std::string("\x02\x01\x01", 3)) << "group sizes";
  // The second entry of group 0: code 0xB1, strokes at 716 + 1, 2 bytes.
  EXPECT_EQ(file.substr(680, 12), std::string("\xB1\0\0\0\xCD\x02\0\0\x02\0\0\0", 12));

  ASSERT_TRUE(plat::testing::WriteFile(FontPath(), file));
  ASSERT_EQ(OpenStrokeFont(), 0);
  EXPECT_EQ(Glyph(0x41), (Strokes{{0, 0, 10, 0}}));
  EXPECT_EQ(Glyph(0xB1), (Strokes{{0, 0, 5, 20}}));
  EXPECT_EQ(Glyph(0x8140), (Strokes{{0, 0, 1, 0}}));
  EXPECT_EQ(Glyph(0x955C), (Strokes{{2, 2, 20, 2}}));
  EXPECT_EQ(Glyph(0x42), Strokes{});

  StrokeGlyphs full;
  // All 256 codes fall into group 0, one more than its size byte can count.
  for (int c = 0; c < 256; ++c) full[static_cast<uint16_t>(c)] = {31};
  EXPECT_FALSE(BuildStrokeFontFile(full, &file, &error));
  EXPECT_EQ(error, "group 0 has more than 255 glyphs");
  EXPECT_FALSE(BuildStrokeFontFile({{0x2041, {31}}}, &file, &error));
  EXPECT_EQ(error, "code 2041 does not begin with a lead byte");
  EXPECT_FALSE(BuildStrokeFontFile({{0x41, Bytes(256, 31)}}, &file, &error));
  EXPECT_EQ(error, "glyph 0041 has more than 255 stroke bytes");
}

TEST(StrokeFontCodes, CodePointsTakeTheirCp932Codes) {
  const struct {
    char32_t cp;
    int code;  // -1: none
  } cases[] = {
      {U'A', 0x41},    {U'\\', 0x5C},   {U'ｱ', 0xB1},    {U'ﾟ', 0xDF},
      {U'表', 0x955C}, {U'ソ', 0x835C}, {U'上', 0x8FE3}, {U'×', 0x817E},
      {U'ⅰ', 0xFA40},  {U'é', -1},      {0x1F600, -1},
  };
  for (const auto& c : cases) {
    uint16_t code = 0;
    EXPECT_EQ(Cp932CodeOf(c.cp, &code), c.code >= 0) << std::hex << static_cast<uint32_t>(c.cp);
    if (c.code >= 0) {
      EXPECT_EQ(code, c.code) << std::hex << static_cast<uint32_t>(c.cp);
    }
  }
}

TEST(StrokeFontCodes, SharedCodesKeepTheCodePointTheyDecodeTo) {
  // U+00A5 and U+005C both encode to 0x5C, U+00A2 and U+FFE0 to 0x8191; 0x5C decodes to
  // U+005C and 0x8191 to U+FFE0.
  const LffFont font = Parse(
      "[005c] \\\n0,0;1,0\n\n[00a5] Y\n0,0;0,1\n\n"
      "[00a2] c\n0,0;2,0\n\n[ffe0] C\n0,0;0,2\n\n"
      "[00e9] e\n0,0;1,1\n\n[0041] A\n0,0;9.6,0\n\n[0020] space\n");
  StrokeGlyphs glyphs;
  std::vector<std::string> warnings;
  // The winner is the first glyph of one pair (005c) and the second of the other (ffe0), both in
  // the text and by code point, so neither a first-wins nor a last-wins rule would pass.
  StrokeGlyphsFromLff(font, &glyphs, &warnings);
  const auto enc = [](std::vector<LffPolyline> lines) {
    Bytes b;
    std::string error;
    EncodeGlyphStrokes(lines, &b, &error);
    return b;
  };
  // The space stays in the map without strokes; its entry is dropped later, in
  // BuildStrokeFontFile. A is absent because x 9.6 falls outside the grid, which gives the one
  // warning.
  const StrokeGlyphs expected = {
      {0x20, {}},
      {0x5C, enc({{{0, 0}, {1, 0}}})},
      {0x8191, enc({{{0, 0}, {0, 2}}})},
  };
  EXPECT_EQ(glyphs, expected) << "é has no CP932 code";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "glyph U+0041 left out: point (9.600000, 0.000000) lies outside the glyph grid");
}

// The smallest and largest x and y of the strokes.
struct Box {
  // Starts inside out, so the first stroke sets all four sides. Without strokes it stays that way,
  // and a check such as x1 > 20 fails.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};
Box Extent(const Strokes& strokes) {
  Box b;
  for (const GlyphStroke& s : strokes) {
    b.x0 = std::min({b.x0, s.x1, s.x2});
    b.x1 = std::max({b.x1, s.x1, s.x2});
    b.y0 = std::min({b.y0, s.y1, s.y2});
    b.y1 = std::max({b.y1, s.y1, s.y2});
  }
  return b;
}
// The longest horizontal stroke.
GlyphStroke LongestHorizontal(const Strokes& strokes) {
  GlyphStroke best;
  for (const GlyphStroke& s : strokes) {
    if (s.y1 == s.y2 && std::fabs(s.x2 - s.x1) > std::fabs(best.x2 - best.x1)) best = s;
  }
  return best;
}

TEST_F(StrokeFontMakerTest, GeneratedFontHasUprightGlyphs) {
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_EQ(MakeStrokeFontFile(ORDAVIN_STROKE_GLYPHS, FontPath(), &warnings, &error), 0) << error;
  EXPECT_EQ(warnings, std::vector<std::string>{});
  ASSERT_EQ(OpenStrokeFont(), 0);
  int entries = 0;
  for (const auto& d : QxStrokeFont.directories) entries += static_cast<int>(d.size());
  EXPECT_GT(entries, 6500);

  // L: a vertical stroke and a horizontal one at its foot, reaching right; y grows upward.
  const Strokes l = Glyph('L');
  ASSERT_EQ(l.size(), 2u);
  const GlyphStroke& bar = l[0].y1 == l[0].y2 ? l[0] : l[1];
  const GlyphStroke& stem = l[0].y1 == l[0].y2 ? l[1] : l[0];
  EXPECT_EQ(stem.x1, stem.x2);
  EXPECT_EQ(bar.y1, std::min(stem.y1, stem.y2)) << "the bar at the foot of the stem";
  EXPECT_GT(std::max(stem.y1, stem.y2) - bar.y1, 20);
  EXPECT_EQ(std::min(bar.x1, bar.x2), 0);
  EXPECT_GT(std::max(bar.x1, bar.x2), stem.x1 + 10);
  const Box lb = Extent(l);
  EXPECT_GE(lb.y0, 0);
  EXPECT_LE(lb.x1, 15) << "inside the half-width cell";

  // 7 has its bar on top; F its longest bar on top; 上 its longest bar at the foot.
  const Strokes seven = Glyph('7');
  // Since y grows upward, y1 of the extent is the top and y0 the foot. A font written upside down
  // would swap them and fail here as well as at 上.
  EXPECT_EQ(LongestHorizontal(seven).y1, Extent(seven).y1);
  const Strokes f = Glyph('F');
  EXPECT_EQ(LongestHorizontal(f).y1, Extent(f).y1);
  const Strokes ue = Glyph(0x8FE3);
  EXPECT_EQ(LongestHorizontal(ue).y1, Extent(ue).y0);
  EXPECT_GT(Extent(ue).x1, 20) << "a full-width glyph";

  // Trail bytes 0x5C, half-width katakana, and the full-width × (the .lff's later
  // definition of U+00D7) rather than its half-width Latin-1 one.
  for (const uint16_t code : {0x955C, 0x835C, 0x5C, 0xB1, 0xDF}) {
    EXPECT_FALSE(Glyph(code).empty()) << std::hex << code;
  }
  EXPECT_GT(Extent(Glyph(0x817E)).x1, 16);
}

}  // namespace
