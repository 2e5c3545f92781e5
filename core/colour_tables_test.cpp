/*
 * Checks the fixed colour and width conversions row by row against literal results, with most rows
 * placed at the edges of ranges or on input that belongs to no range. The pen choice and the text
 * type depend on the program settings, and the pen choice also writes the shared pen state, so the
 * fixture resets both before and after each test. One test runs the built-in code table beside the
 * editable map to show where they agree and that only the map follows an edit.
 */
#include "core/colour_tables.h"

#include <gtest/gtest.h>

#include "core/colour_maps.h"
#include "core/settings.h"

namespace {

class ColourTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetJwPenState();
  }
  void TearDown() override {
    ResetProgramSettings();
    ResetJwPenState();
  }
};

TEST_F(ColourTablesTest, AciToRgb) {
  const struct {
    int aci;
    uint32_t rgb;
  } cases[] = {{1, MakeColorRef(255, 0, 0)},
               {7, kColorRefWhite},
               {8, MakeColorRef(128, 128, 128)},
               {9, MakeColorRef(192, 192, 192)},
               {10, MakeColorRef(255, 0, 0)},
               {11, MakeColorRef(255, 127, 127)},
               {250, MakeColorRef(51, 51, 51)},
               {254, MakeColorRef(214, 214, 214)},
               {255, kColorRefWhite},
               {0, kColorRefWhite},
               {256, kColorRefWhite},
               {-1, kColorRefWhite}};
  for (const auto& c : cases) EXPECT_EQ(AciToRgb(c.aci), c.rgb) << c.aci;

  // The bytes are checked apart from the packed value, since yellow with 255, 255, 0 would expose
  // a blue byte swapped with red.
  uint8_t r, g, b;
  EXPECT_EQ(PaletteEntryRgb(0, &r, &g, &b), kColorRefWhite);
  EXPECT_EQ(PaletteEntryRgb(1, &r, &g, &b), MakeColorRef(255, 255, 0));
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(PaletteEntryRgb(255, &r, &g, &b), kColorRefWhite);
}

TEST_F(ColourTablesTest, RgbToAci) {
  // The greys sit on both sides of a limit: 94 gives 8 and 93 gives 250, 253 gives 255 and 252
  // gives 254. Rows such as (192, 192, 192) and (128, 128, 64)-like table colours must win over
  // the rules, so 192 gives 9 and not 252.
  const struct {
    uint8_t r, g, b;
    int aci;
  } cases[] = {
      {0, 0, 0, 250},
      {255, 255, 255, 7},
      {100, 100, 100, 8},
      {0, 0, 160, 174},
      {255, 128, 64, 30},
      {255, 128, 0, 30},
      {64, 128, 128, 137},
      {192, 192, 192, 9},
      {253, 253, 253, 255},
      {240, 240, 240, 254},
      {252, 252, 252, 254},
      {220, 220, 220, 9},
      {170, 170, 170, 252},
      {94, 94, 94, 8},
      {93, 93, 93, 250},
      {1, 1, 1, 250},
      {255, 0, 0, 1},
      {100, 0, 0, 18},
      {150, 0, 0, 16},
      {200, 0, 0, 14},
      {240, 0, 0, 12},
      {252, 0, 0, 10},
      {128, 0, 0, 16},
      // Other colours fall on the nearest coloured palette entry, never on 1-9.
      {255, 0, 1, 10},
      {250, 250, 0, 50},
      {0, 250, 0, 90},
      {38, 76, 76, 137},
  };
  for (const auto& c : cases) {
    // The casts make a failure print numbers, as a uint8_t would be streamed as a character.
    EXPECT_EQ(RgbToAci(c.r, c.g, c.b), c.aci) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST_F(ColourTablesTest, AciToPenAndColour) {
  const AciPenContext screen{}, writer{true, false}, writer_solid{true, true},
      screen_solid{false, true};
  // Each row sets the background and the save-time switch itself, so rows do not depend on their
  // order. The last two show that a writer's solid ignores the save-time pens: ACI 5 keeps 5,
  // where s75C would have supplied 16.
  const struct {
    int aci;
    int ksco;
    int save_colours;  // 75CF
    AciPenContext context;
    int pen;
    uint32_t rgb;
  } cases[] = {
      {1, 0, 0, screen, 8, MakeColorRef(255, 0, 0)},
      {2, 0, 0, screen, 4, MakeColorRef(255, 255, 0)},
      {4, 0, 0, screen, 1, MakeColorRef(0, 255, 255)},
      {7, 0, 0, screen, 2, kColorRefWhite},
      {7, 1, 0, screen, 2, MakeColorRef(0, 0, 0)},
      {7, 1, 0, screen_solid, 2, kColorRefWhite},
      {8, 0, 0, screen, 7, MakeColorRef(144, 144, 144)},
      {8, 2, 0, screen, 7, MakeColorRef(200, 200, 200)},
      {9, 0, 0, screen, 2, MakeColorRef(200, 200, 200)},
      {254, 0, 0, screen, 2, MakeColorRef(200, 200, 200)},
      {250, 0, 0, screen, 2, MakeColorRef(64, 64, 64)},
      {253, 0, 0, screen, 2, MakeColorRef(160, 160, 160)},
      {255, 0, 0, screen, 2, MakeColorRef(240, 240, 240)},
      {45, 0, 0, screen, 4, AciToRgb(45)},
      {100, 0, 0, screen, 3, AciToRgb(100)},
      {130, 0, 0, screen, 1, AciToRgb(130)},
      {170, 0, 0, screen, 6, AciToRgb(170)},
      {210, 0, 0, screen, 5, AciToRgb(210)},
      {20, 0, 0, screen, 8, AciToRgb(20)},
      {0, 0, 0, screen, 8, kColorRefWhite},
      {300, 0, 0, screen, 8, kColorRefWhite},
      // Save-time pens (75C1-75C9 set to 11-19 below) replace the pen in writer output.
      {1, 0, 1, writer, 18, MakeColorRef(255, 0, 0)},
      {4, 0, 1, writer, 11, MakeColorRef(0, 255, 255)},
      {7, 1, 1, writer, 12, MakeColorRef(0, 0, 0)},
      {8, 1, 1, writer, 17, MakeColorRef(220, 220, 220)},
      {9, 0, 1, writer, 12, MakeColorRef(200, 200, 200)},
      {0, 0, 1, writer, 18, kColorRefWhite},
      {1, 0, 1, screen, 8, MakeColorRef(255, 0, 0)},
      {1, 0, 0, writer, 8, MakeColorRef(255, 0, 0)},
      // Solids in writer output take the colour number as their pen.
      {5, 0, 1, writer_solid, 5, MakeColorRef(0, 0, 255)},
      {45, 0, 0, writer_solid, 45, AciToRgb(45)},
  };
  // Values from 11 up cannot come from the built-in pens 1-8, so a result also tells which entry
  // was read: 18 is s75C[7].
  for (int i = 0; i < 9; ++i) ProgramSettings.s75C[i] = 11 + i;
  for (const auto& c : cases) {
    ProgramSettings.sKSCO = c.ksco;
    ProgramSettings.s75CF = c.save_colours;
    // An impossible pen, so that a value left by the previous row cannot pass for a result of this
    // call.
    QxJwPen.QxJwPenColour = -1;
    int pen = 0;
    uint32_t rgb = 0;
    AciToPenAndColour(c.aci, &pen, &rgb, c.context);
    EXPECT_EQ(pen, c.pen) << "ACI " << c.aci;
    EXPECT_EQ(rgb, c.rgb) << "ACI " << c.aci;
    EXPECT_EQ(QxJwPen.QxJwPenColour, c.pen) << "ACI " << c.aci;
  }
}

TEST_F(ColourTablesTest, JwColoursToAci) {
  // The first two columns agree while the map has its defaults. The third takes pens only: it
  // differs for 7-9 and gives 7 for codes such as 102 or 355, which the others resolve to 1 and
  // 255.
  const struct {
    int code;
    int builtin;   // JwColourToAci
    int settings;  // ColourCodeToAci with the default map
    int pen_aci;   // JwPenToAci
  } cases[] = {
      {1, 4, 4, 4},      {2, 7, 7, 7},     {7, 137, 137, 86},  {8, 230, 230, 1},
      {9, 231, 231, 27}, {101, 7, 7, 7},   {102, 1, 1, 7},     {108, 255, 255, 7},
      {116, 8, 8, 7},    {117, 17, 17, 7}, {355, 255, 255, 7}, {100, 7, 7, 7},
      {0, 7, 7, 7},      {10, 7, 7, 7},    {50, 7, 7, 7},      {356, 7, 7, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JwColourToAci(c.code), c.builtin) << c.code;
    EXPECT_EQ(ColourCodeToAci(c.code), c.settings) << c.code;
    EXPECT_EQ(JwPenToAci(c.code), c.pen_aci) << c.code;
  }
  // The settings map follows its edits; the built-in table does not.
  ProgramSettings.ColorMapJwwToDxf[27] = 40;  // code 117
  // Code 117 lives in slot 27, so the edit above reaches this lookup.
  EXPECT_EQ(ColourCodeToAci(117), 40);
  EXPECT_EQ(JwColourToAci(117), 17);
}

TEST_F(ColourTablesTest, Lineweights) {
  // Index 2 has no weight although it lies between two that do, and 0x103 shows that only the low
  // byte counts.
  const struct {
    int index;
    int weight;
  } by_index[] = {{1, -3},   {2, 0},    {3, 5},  {0x103, 5}, {4, 9},
                  {24, 200}, {25, 211}, {26, 0}, {0, 0},     {-1, 0}};
  for (const auto& c : by_index) EXPECT_EQ(LineweightByIndex(c.index), c.weight) << c.index;

  // 210 and 211 straddle the upper limit: the first still snaps down to 200, the second gives 211.
  // Width 4 gives 0, unlike width 0, which gives -3.
  const struct {
    int width;
    int weight;
  } snapped[] = {{0, -3},    {-5, -3},   {4, 0},     {5, 5},     {16, 15},   {18, 18},
                 {107, 106}, {199, 158}, {205, 200}, {210, 200}, {211, 211}, {300, 211}};
  for (const auto& c : snapped) EXPECT_EQ(SnapToStandardLineweight(c.width), c.weight) << c.width;
}

TEST_F(ColourTablesTest, TextsOfColours) {
  EXPECT_EQ(FormatAciRgb(1), "RGB(255,  0,  0)");
  EXPECT_EQ(FormatAciRgb(999), "RGB(255,255,255)");
  EXPECT_EQ(FormatPaletteRgb(7), "RGB(  0,128,128)");
  EXPECT_EQ(FormatPaletteRgb(109), "RGB(192,  0,128)");
  // From 117 the text comes from the palette, here ACI 17, whereas PaletteEntryRgbValue gives
  // white for the same code.
  EXPECT_EQ(FormatPaletteRgb(117), "RGB( 76, 38, 38)");
  EXPECT_EQ(ColourName(7), "DarkGeern");
  EXPECT_EQ(ColourName(116), "DarkGray ");
  EXPECT_EQ(ColourName(117), "");
  EXPECT_EQ(PaletteEntryText(7), "Black/White");
  EXPECT_EQ(PaletteEntryText(11), "255,127,127");
  EXPECT_EQ(PaletteEntryText(0), "");
  EXPECT_EQ(PaletteEntryRgbValue(113), MakeColorRef(0, 128, 192));
  EXPECT_EQ(PaletteEntryRgbValue(117), kColorRefWhite);
}

TEST_F(ColourTablesTest, TextTypeByWidth) {
  // Read sizes 75M2-75MA by default: 20, 25, 30, 40, 50, 60, 70, 80, 90 (0.1 mm).
  const struct {
    // The width is divided by the scale before the comparison: 8.0 at scale 4.0 is 2.0 and just
    // fits type 1. Scale 0.0 gives infinity, which passes every limit and ends at type 10.
    double width, scale;
    int type;
  } cases[] = {{1.0, 1.0, 1},  {2.0, 1.0, 1}, {2.1, 1.0, 2}, {9.0, 1.0, 9},
               {9.5, 1.0, 10}, {8.0, 4.0, 1}, {5.0, 0.0, 10}};
  for (const auto& c : cases) EXPECT_EQ(TextTypeByWidth(c.width, c.scale), c.type) << c.width;
}

}  // namespace
