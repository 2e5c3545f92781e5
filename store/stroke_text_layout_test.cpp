/*
 * Checks the stroke layout against coordinates worked out by hand, using a tiny font built in
 * memory. The fixture writes that font into a temporary work folder and opens it before each test,
 * because the layout reads its glyphs from process-wide font state. A table of cases then varies
 * text, angle, width, spread and direction, and a helper compares the resulting strokes in order.
 */
#include "store/stroke_text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/folders.h"
#include "platform/testing/testing.h"
#include "store/insert_transform.h"

namespace {

// A font of two glyphs: 'A' with the strokes (0, 0)-(10, 0) and (10, 5)-(10, 10), and the
// double-byte 0x82A0 with (0, 0)-(1, 0); other characters have no glyph.
std::string TwoGlyphFont() {
  // The size covers everything up to the end of two 12-byte glyph entries at 668 and 680. Stroke
  // data is appended from 692, the offset the entry of 'A' holds, and its four bytes put the next
  // glyph's data at 696.
  std::string b(668 + 24, '\0');
  auto put = [&](size_t at, uint32_t v, int n) {
    // Writes the low byte first. Bytes not put here stay zero, including the lead byte of group 0
    // at offset 68.
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  put(64, 2, 4);                                          // two groups
  put(68 + 1, 0x82, 1);                                   // group 1: lead byte 0x82
  put(168, 668, 4), put(568, 1, 1);                       // group 0 directory
  put(168 + 4, 680, 4), put(568 + 1, 1, 1);               // group 1 directory
  put(668, 0x41, 2), put(672, 692, 4), put(676, 4, 1);    // 'A'
  put(680, 0x82A0, 2), put(684, 696, 4), put(688, 1, 1);  // 0x82A0
  // The explicit length is needed because the first byte is zero, where a plain C string would
  // end.
  b += std::string("\x00\x28\x5F\x8C", 4);                // 0, 40, 95, 140
  b += std::string("\x1F", 1);                            // 31
  return b;
}

class StrokeTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFolderState();
    // Folder and font state outlive a test, so both start clean here. The work folder must be set
    // and the font file written before the font is opened.
    ResetStrokeFontState();
    std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work_.path().c_str());
    ASSERT_TRUE(plat::testing::WriteFile(work_ / kStrokeFontFileName, TwoGlyphFont()));
    ASSERT_EQ(OpenStrokeFont(), 0);
  }
  void TearDown() override {
    ResetStrokeFontState();
    ResetFolderState();
  }
  plat::testing::TempFolder work_;
};

using Lines = std::vector<GlyphStroke>;

void ExpectLines(const Lines& got, const Lines& expected, const char* what) {
  // A size mismatch leaves this helper at once, so the loop never indexes past the shorter list;
  // the calling test goes on with its next case.
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x1, expected[i].x1, 1e-6) << what << " line " << i;
    EXPECT_NEAR(got[i].y1, expected[i].y1, 1e-6) << what << " line " << i;
    EXPECT_NEAR(got[i].x2, expected[i].x2, 1e-6) << what << " line " << i;
    EXPECT_NEAR(got[i].y2, expected[i].y2, 1e-6) << what << " line " << i;
  }
}

TEST_F(StrokeTextTest, GlyphsFollowOneAnotherAlongTheText) {
  // Height 32: one glyph unit is one drawing unit. Origin (100, 200).
  struct Case {
    const char* what;
    std::string text;
    double angle, width_factor, spread;
    bool vertical;
    Lines lines;
  };
  // Uses the conversion constant of the insert transform, so expected and computed angles agree
  // within the tolerance.
  const double s30 = std::sin(30 * kInsertDegToRad), c30 = std::cos(30 * kInsertDegToRad);
  // At angle 90 the stroke (10, 5)-(10, 10) turns to (-5, 10)-(-10, 10), which gives (95,
  // 210)-(90, 210) at the origin. In the last case the column runs at 30 - 90 = -60 degrees, so a
  // step of 32 moves by (32 sin 30, -32 cos 30). The literal of the second case is split before
  // "A" because a hex escape would otherwise take that letter as another digit.
  const std::vector<Case> cases = {
      {"a single byte advances 16",
       "AA",
       0,
       1,
       1,
       false,
       {{100, 200, 110, 200}, {110, 205, 110, 210}, {116, 200, 126, 200}, {126, 205, 126, 210}}},
      {"a double-byte character advances 32",
       "\x82\xA0"
       "A",
       0,
       1,
       1,
       false,
       {{100, 200, 101, 200}, {132, 200, 142, 200}, {142, 205, 142, 210}}},
      {"a character without a glyph still advances",
       "BA",
       0,
       1,
       1,
       false,
       {{116, 200, 126, 200}, {126, 205, 126, 210}}},
      {"the width factor widens glyphs and advances",
       "AA",
       0,
       2,
       1,
       false,
       {{100, 200, 120, 200}, {120, 205, 120, 210}, {132, 200, 152, 200}, {152, 205, 152, 210}}},
      {"a spread factor widens only the advances",
       "\x82\xA0\x82\xA0",
       0,
       1,
       1.5,
       false,
       {{100, 200, 101, 200}, {148, 200, 149, 200}}},
      {"turned by 90: glyphs upright along +y",
       "AA",
       90,
       1,
       1,
       false,
       {{100, 200, 100, 210}, {95, 210, 90, 210}, {100, 216, 100, 226}, {95, 226, 90, 226}}},
      {"vertical writing runs down the column",
       "\x82\xA0\x82\xA0",
       0,
       1,
       1,
       true,
       {{100, 200, 101, 200}, {100, 168, 101, 168}}},
      {"vertical writing turned: the column runs at the text's own angle (glyphs' - 90)",
       "\x82\xA0\x82\xA0",
       30,
       1,
       1,
       true,
       {{100, 200, 100 + c30, 200 + s30},
        {100 + 32 * s30, 200 - 32 * c30, 100 + 32 * s30 + c30, 200 - 32 * c30 + s30}}},
  };
  for (const Case& k : cases) {
    ExpectLines(
        StrokeTextLines(k.text, 100, 200, 32, k.angle, k.width_factor, k.spread, k.vertical),
        k.lines, k.what);
  }
}

// Doubling the height doubles both coordinates, so (10, 5)-(10, 10) becomes (20, 10)-(20, 20).
TEST_F(StrokeTextTest, HeightScalesGlyphUnits) {
  // Height 64: two units per glyph unit.
  ExpectLines(StrokeTextLines("A", 0, 0, 64, 0, 1, 1, false), {{0, 0, 20, 0}, {20, 10, 20, 20}},
              "height 64");
}

}  // namespace
