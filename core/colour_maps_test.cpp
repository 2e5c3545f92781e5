/*
 * Pins the two colour maps held in the program settings, one from ACI numbers to Jw colour codes
 * and one back, by writing entries and reading them through the conversion functions. A lookup
 * turns the colour into a slot and takes the value stored there, or the entry's default when that
 * value is not a usable colour. The maps and edit flags are process-wide, so the fixture resets
 * both around each test. Setting a single entry raises the flag of its map, while applying a
 * preset does not.
 */
#include "core/colour_maps.h"

#include <gtest/gtest.h>

#include "core/settings.h"

namespace {

class ColourMapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetColourMapFlags();
  }
  void TearDown() override {
    ResetProgramSettings();
    ResetColourMapFlags();
  }
  // A reference to the global itself, so what a test writes through s is what the conversions
  // read.
  ProgramSettingsState& s = ProgramSettings;
};

TEST_F(ColourMapsTest, SlotLayout) {
  // Codes from 101 sit 90 below their number, so 355 goes to slot 265, and code 100 has no slot.
  // ACI numbers from 10 move up by one because slot 10 is spare, so 255 goes to 256. Slot 0 means
  // that there is no such colour.
  const struct {
    int value, dxf_slot, jww_slot;
  } cases[] = {{0, 0, 0},     {1, 1, 1},     {9, 9, 9},       {10, 11, 0},   {100, 101, 0},
               {101, 102, 11}, {116, 117, 26}, {255, 256, 165}, {256, 0, 166}, {355, 0, 265},
               {356, 0, 0},   {-1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(DxfToJwwSlot(c.value), c.dxf_slot) << c.value;
    EXPECT_EQ(JwwToDxfSlot(c.value), c.jww_slot) << c.value;
  }
  EXPECT_EQ(JwCodeOfSlot(9), 9);
  EXPECT_EQ(JwCodeOfSlot(10), 100);
  EXPECT_EQ(JwCodeOfSlot(11), 101);
  EXPECT_EQ(JwCodeOfSlot(265), 355);
  EXPECT_EQ(JwCodeOfSlot(266), 0);
}

TEST_F(ColourMapsTest, DefaultsBothWays) {
  const struct {
    int aci, code;
  } to_jww[] = {{1, 102}, {7, 2}, {8, 116}, {9, 115}, {10, 120}, {16, 126}, {17, 117}, {255, 355}};
  for (const auto& c : to_jww) EXPECT_EQ(AciToColourCode(c.aci), c.code) << c.aci;
  EXPECT_EQ(s.ColorMapDxfToJww[10], 119) << "the spare slot";
  const struct {
    int code, aci;
  } to_dxf[] = {{1, 4}, {2, 7}, {7, 137}, {9, 231}, {101, 7}, {108, 255}, {116, 8}, {117, 17},
                {355, 255}, {100, 7}, {0, 7}, {50, 7}};
  for (const auto& c : to_dxf) EXPECT_EQ(ColourCodeToAci(c.code), c.aci) << c.code;
  EXPECT_EQ(s.ColorMapJwwToDxf[kJwwToDxfGreySlot], kNoColourMarker);
  EXPECT_EQ(AciToColourCode(0), 0);
  EXPECT_EQ(AciToColourCode(256), 0);
}

// Values of a hand-edited settings file are checked where they are used.
TEST_F(ColourMapsTest, StoredValuesOutOfRangeFallBackAtUse) {
  s.ColorMapJwwToDxf[2] = 999;
  s.ColorMapJwwToDxf[27] = 0;  // code 117
  // 50 lies in the gap between the pens and the SXF codes, so ACI 20 gets its default 120 instead.
  s.ColorMapDxfToJww[21] = 50;  // ACI 20
  s.ColorMapDxfToJww[1] = 60000;
  // Code 2 alone could not tell a default from a fixed 7; code 117 giving 17 shows that the
  // fallback depends on the entry.
  EXPECT_EQ(ColourCodeToAci(2), 7);
  EXPECT_EQ(ColourCodeToAci(117), 17);
  EXPECT_EQ(AciToColourCode(20), 120);
  EXPECT_EQ(AciToColourCode(1), 102);
}

TEST_F(ColourMapsTest, RegisterSetsOneEntryAndItsFlag) {
  EXPECT_TRUE(SetAciToColourCode(20, 3));
  EXPECT_EQ(s.ColorMapDxfToJww[21], 3);
  EXPECT_EQ(s.ColorMapDxfToJww[20], 119) << "colour 19 is untouched";
  EXPECT_EQ(QxColourMapFlags.JwwColorMapEdited, 1);
  EXPECT_EQ(QxColourMapFlags.ColorMapJwwToDxfEdited, 0);

  EXPECT_TRUE(SetColourCodeToAci(117, 30));
  EXPECT_EQ(s.ColorMapJwwToDxf[27], 30);
  EXPECT_EQ(QxColourMapFlags.ColorMapJwwToDxfEdited, 1);

  // Cleared first, so that a flag raised by one of the refused calls below would show.
  ResetColourMapFlags();
  EXPECT_FALSE(SetAciToColourCode(5, 100));
  EXPECT_FALSE(SetAciToColourCode(256, 3));
  EXPECT_FALSE(SetColourCodeToAci(100, 3));
  EXPECT_FALSE(SetColourCodeToAci(5, 0));
  EXPECT_EQ(QxColourMapFlags.JwwColorMapEdited, 0);
  EXPECT_EQ(QxColourMapFlags.ColorMapJwwToDxfEdited, 0);
}

TEST_F(ColourMapsTest, Presets) {
  ApplyDxfToJwwPreset(DxfToJwwPreset::kColours9);
  for (int aci = 1; aci <= 255; ++aci) {
    EXPECT_GE(AciToColourCode(aci), 1) << aci;
    EXPECT_LE(AciToColourCode(aci), 8) << aci << ": never the auxiliary pen 9";
  }
  for (int aci = 250; aci <= 255; ++aci) EXPECT_EQ(AciToColourCode(aci), 2) << aci;
  EXPECT_EQ(s.ColorMapDxfToJww[10], 1);

  ApplyDxfToJwwPreset(DxfToJwwPreset::kColours25);
  const struct {
    int aci, code;
  } preset25[] = {{1, 102}, {12, 8}, {14, 110}, {54, 112}, {75, 7}, {140, 104}, {202, 114},
                  {240, 102}, {250, 116}, {255, 108}};
  for (const auto& c : preset25) EXPECT_EQ(AciToColourCode(c.aci), c.code) << c.aci;
  // Pen 9 and the user codes from 117 must stay out of this preset.
  for (int aci = 1; aci <= 255; ++aci) {
    const int code = AciToColourCode(aci);
    EXPECT_TRUE((code >= 1 && code <= 8) || (code >= 101 && code <= 116)) << aci;
  }

  ApplyDxfToJwwPreset(DxfToJwwPreset::kAllColours);
  EXPECT_EQ(AciToColourCode(10), 120);
  EXPECT_EQ(s.ColorMapDxfToJww[10], 119);

  s.ColorMapJwwToDxf[5] = 99;
  s.ColorMapJwwToDxf[kJwwToDxfGreySlot] = 9;
  ResetJwwToDxfMap();
  EXPECT_EQ(ColourCodeToAci(5), 6);
  EXPECT_EQ(s.ColorMapJwwToDxf[kJwwToDxfGreySlot], kNoColourMarker);
  EXPECT_EQ(QxColourMapFlags.JwwColorMapEdited, 0) << "presets are no registration";
}

TEST_F(ColourMapsTest, LegacyValues) {
  s.LegacyColorBytes[8] = 4;
  s.LegacyColorBytes[11] = -100;  // ACI 10: below the SXF codes
  s.LegacyColorBytes[254] = 7;    // line 254 is ACI 253
  LoadLegacyDxfToJww();
  // From ACI 8 on the code is the stored byte plus 101: 4 gives 105 and 7 gives 108, while -100
  // would give 1 and is raised to 101. ACI 1, 2 and 7 come out as pens instead.
  const struct {
    int aci, code;
  } to_jww[] = {{1, 8}, {2, 4}, {7, 2}, {8, 105}, {10, 101}, {253, 108}, {254, 101}, {255, 101}};
  for (const auto& c : to_jww) EXPECT_EQ(AciToColourCode(c.aci), c.code) << c.aci;

  s.ColorMapJwwToDxf[27] = 44;  // code 117 keeps its value
  LoadLegacyJwwToDxf();
  const struct {
    int code, aci;
  } to_dxf[] = {{1, 4}, {7, 109}, {8, 16}, {9, 27}, {101, 7}, {109, 226}, {116, 252}, {117, 44}};
  for (const auto& c : to_dxf) EXPECT_EQ(ColourCodeToAci(c.code), c.aci) << c.code;
  EXPECT_EQ(s.ColorMapJwwToDxf[kJwwToDxfGreySlot], kNoColourMarker);
}

}  // namespace
