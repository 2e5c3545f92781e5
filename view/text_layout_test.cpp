/*
 * Checks the text geometry by numbers alone, without a device. Most tests run a table of cases
 * with round inputs, and many expected positions are written as formulas in c, the advance of one
 * byte, so that a row shows the rule behind its number. Coded texts go through ExpectPieces, which
 * compares the bytes of each piece as well as its place and height. Double-byte characters are
 * spelled as byte escapes, which keeps trail bytes visible.
 */
#include "view/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kNear = 1e-9;

TEST(TextTopLeft, InsertionPointMovesUpByTheHeight) {
  // flip_top 100, insertion (10, 20), height 4: y' of the insertion point is 80.
  const struct {
    // -90 and 270 are the same direction and must give the same P. At 30 degrees P is (8, 80 -
    // 3.46), as sin 30 x 4 is 2.
    double angle;
    double x, y;  // P in (x, y')
  } cases[] = {
      {0, 10, 76},    // up is +y: y' 4 smaller
      {90, 6, 80},    // up is -x
      {180, 10, 84},  // upside down: up is -y
      {-90, 14, 80},  // vertical texts run down with up to the right
      {270, 14, 80}, {30, 10 - 2, 80 - 4 * std::cos(30 * kTextDegToRad)},
  };
  for (const auto& c : cases) {
    const TextPoint p = TextTopLeft(10, 20, 4, c.angle, 100);
    EXPECT_NEAR(p.x, c.x, 1e-6) << c.angle;
    EXPECT_NEAR(p.y, c.y, 1e-6) << c.angle;
  }
}

// P comes to about (9.930, 76.001). The tolerance is tight enough to tell this from the upright
// text's P, (10, 76).
TEST(TextTopLeft, StrokeFontPointIgnoresTheAngleAndTakesOneRadianDegree) {
  const TextPoint p = StrokeTextTopLeft(10, 20, 4, 100);
  EXPECT_NEAR(p.x, 10 - std::sin(0.01745329252) * 4, kNear);
  EXPECT_NEAR(p.y, 80 - std::cos(0.01745329252) * 4, kNear);
}

// Both ends of the range, 0.1 and 10, are still usable and come back unchanged. 0 and NAN must
// give 1, because VerticalFontMeasure divides by the factor.
TEST(TextMeasure, WidthFactorsOutsideTheRangeCountAsOne) {
  const struct {
    double in, out;
  } cases[] = {{0.1, 0.1}, {10, 10}, {0.09, 1}, {10.5, 1}, {-2, 1}, {0, 1}, {NAN, 1}, {0.5, 0.5}};
  for (const auto& c : cases) EXPECT_EQ(UsableWidthFactor(c.in), c.out) << c.in;
}

// Height times factor stays 10 in each row, so only the height follows w. Factor 1 sits between
// the two shifts and must leave x at 5.
TEST(TextMeasure, VerticalFontSwapsHeightAndWidth) {
  const struct {
    double w;
    FontMeasure m;
  } cases[] = {
      // Width factor 2: height 2h, factor 1/2 (so a character is h / 2 wide), x moves right
      // by (1 - 1/2) x 2h.
      {2, {20, 0.5, 15}},
      {1, {10, 1, 5}},
      // Width factor 0.5: height h / 2, factor 2, x moves left by (2 - 1) x h / 2.
      {0.5, {5, 2, 0}},
  };
  for (const auto& c : cases) {
    const FontMeasure m = VerticalFontMeasure(10, c.w, 5);
    EXPECT_NEAR(m.height, c.m.height, kNear) << c.w;
    EXPECT_NEAR(m.width_factor, c.m.width_factor, kNear) << c.w;
    EXPECT_NEAR(m.x, c.m.x, kNear) << c.w;
  }
}

// An expected piece, named by its bytes instead of offset and length, so a wrong split shows up as
// readable text.
struct Piece {
  std::string text;
  double x, y, height;
};

// `text` must be the very string that was split, since the offsets in `got` index it.
void ExpectPieces(std::string_view text, const std::vector<TextPiece>& got,
                  const std::vector<Piece>& expected, const std::string& what) {
  // A wrong count has to stop here, or the loop could index past `expected`. The assertion leaves
  // only this helper, so the caller's table goes on with its next case.
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(std::string(text.substr(got[i].offset, got[i].length)), expected[i].text)
        << what << " piece " << i;
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << what << " piece " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << what << " piece " << i;
    EXPECT_NEAR(got[i].height, expected[i].height, 1e-9) << what << " piece " << i;
  }
}

// In "A^oBC" the pen stands at 5 after A and steps back 8, so B is at -3; B advances 2.5 and the
// rest moves 4 further, which puts C at 3.5.
TEST(CodedText, CaretCodesSplitTheTextIntoPieces) {
  // Height h0 10, so one byte advances c = 5; insertion point (0, 0), angle 0.
  const double c = 5;
  struct Case {
    const char* what;
    std::string text;
    // Scales the advances only. With factor 2, "ab" advances 20 and the marked c 5, but the
    // closing shift stays 1, so d lands at 24.
    double width_factor;
    std::vector<Piece> pieces;
  };
  const std::vector<Case> cases = {
      {"raised character: ab, c 0.2 h0 up at 0.6 h0, d moved back 0.1 h0",
       "ab^ucd",
       1,
       {{"ab", 0, 0, 10}, {"c", 2 * c, 2, 6}, {"d", 2 * c + c / 2 - 1, 0, 10}}},
      {"lowered character",
       "x^d2y",
       1,
       {{"x", 0, 0, 10}, {"2", c, -2, 6}, {"y", c + c / 2 - 1, 0, 10}}},
      {"overline: back 1.6 c, mark 0.17 h0 up, the rest 0.4 h0 further",
       "A^oBC",
       1,
       {{"A", 0, 0, 10}, {"B", c - 1.6 * c, 1.7, 6}, {"C", c - 1.6 * c + c / 2 + 4, 0, 10}}},
      {"a digit only ends the run", "AB^1CD", 1, {{"AB", 0, 0, 10}, {"CD", 2 * c, 0, 10}}},
      {"overwrite after a half-width character steps back c / 1.7",
       "A^bB",
       1,
       {{"A", 0, 0, 10}, {"B", c - c / 1.7, 0, 10}}},
      {"overwrite after a run ending in a double-byte character steps back 1.2 c",
       "\x93\xFA\x96\x7B^b\x81\x9B",
       1,
       {{"\x93\xFA\x96\x7B", 0, 0, 10}, {"\x81\x9B", 4 * c - 1.2 * c, 0, 10}}},
      {"a run of one double-byte character is not more than 2 bytes: c / 1.7",
       "\x93\xFA^c\x81\x9B",
       1,
       {{"\x93\xFA", 0, 0, 10}, {"\x81\x9B", 2 * c - c / 1.7, 0, 10}}},
      {"the width factor stretches every advance",
       "ab^uc^1d",
       2,
       {{"ab", 0, 0, 10}, {"c", 4 * c, 2, 6}, {"d", 4 * c + c - 1, 0, 10}}},
      {"a marked double-byte character advances by its two bytes",
       "^u\x93\xFA"
       "A",
       1,
       {{"\x93\xFA", 0, 2, 6}, {"A", c - 1, 0, 10}}},
      {"a caret that is the trail byte of a character is no code",
       "\x83\x5E"
       "uA",
       1,
       {{"\x83\x5E"
         "uA",
         0, 0, 10}}},
      {"a character whose trail byte is a backslash stays whole",
       "\x83\x5C^u2",
       1,
       {{"\x83\x5C", 0, 0, 10}, {"2", 2 * c, 2, 6}}},
      {"a caret without a code letter is a character", "A^xB^", 1, {{"A^xB^", 0, 0, 10}}},
      {"a code at the end marks nothing", "AB^u", 1, {{"AB", 0, 0, 10}}},
      {"no text, no pieces", "", 1, {}},
  };
  for (const Case& k : cases) {
    // Starting at the origin with angle 0 makes x the sum of the pen's moves and y the rise of a
    // marked character alone.
    ExpectPieces(k.text, SplitCodedText(k.text, 0, 0, 10, 0, k.width_factor), k.pieces, k.what);
  }
}

// After "ab" the pen is at (100, 60); the rise of 2 takes c to x 98 without moving the pen. d
// follows at y 60 + 2.5 - 1 = 61.5, back on x 100.
TEST(CodedText, PiecesFollowTheTextsAngle) {
  // At 90 degrees along is +y and up is -x.
  const std::string text = "ab^ucd";
  ExpectPieces(text, SplitCodedText(text, 100, 50, 10, 90, 1),
               {{"ab", 100, 50, 10}, {"c", 98, 60, 6}, {"d", 100, 61.5, 10}}, "angle 90");
}

TEST(SpreadText, FillersWidenTheGaps) {
  const double c = 5;  // height 10, width factor 1
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
    // One x for each shown character, so its size is also the expected number of pieces. In the
    // row with r 3 there is one gap: step 5 + 15 = 20, and the double-byte character adds 5,
    // giving 25.
    std::vector<double> x;
  };
  const std::vector<Case> cases = {
      {"two full-width middle dots: r 4, n 3, step c + 4c / 2 = 3c",
       "ABC\x81\x45\x81\x45",
       "ABC",
       {0, 3 * c, 6 * c}},
      {"a half-width dot last, a full-width one before it: r 3; a double-byte character adds c",
       "\x93\xFA"
       "A\x81\x45\xA5",
       "\x93\xFA"
       "A",
       {0, 4 * c + c}},
      {"no fillers: characters at their own width",
       "A\x93\xFA"
       "B",
       "A\x93\xFA"
       "B",
       {0, c, 3 * c}},
      {"caret codes are removed", "A^uB\x81\x45", "AB", {0, 3 * c}},
      {"one character: at its place, no step", "A\x81\x45\x81\x45", "A", {0}},
      {"fillers only: nothing", "\x81\x45\xA5", "", {}},
  };
  // The row of fillers only leaves no characters, so it also checks that an empty text gets
  // through without a gap to divide by.
  for (const Case& k : cases) {
    const SpreadLayout l = LayOutSpreadText(k.text, 0, 0, 10, 0, 1);
    EXPECT_EQ(l.shown, k.shown) << k.what;
    ASSERT_EQ(l.pieces.size(), k.x.size()) << k.what;
    for (size_t i = 0; i < k.x.size(); ++i) {
      EXPECT_NEAR(l.pieces[i].x, k.x[i], kNear) << k.what << " character " << i;
      // Exact comparison works here: at angle 0 the sine is 0, so y never leaves its start, and
      // the height is passed on unchanged.
      EXPECT_EQ(l.pieces[i].y, 0) << k.what;
      EXPECT_EQ(l.pieces[i].height, 10) << k.what;
    }
  }
}

// B's y is 2 + 30 = 32, while x stays at 1 but for the rounding of cos 90 degrees.
TEST(SpreadText, StepsFollowTheAngleAndTheWidthFactor) {
  // Height 10, width factor 2: c = 10; "AB" + "・": step c + 2c = 30 along 90 degrees.
  const SpreadLayout l = LayOutSpreadText("AB\x81\x45", 1, 2, 10, 90, 2);
  ASSERT_EQ(l.pieces.size(), 2u);
  EXPECT_NEAR(l.pieces[1].x, 1, kNear);
  EXPECT_NEAR(l.pieces[1].y, 32, kNear);
}

}  // namespace
