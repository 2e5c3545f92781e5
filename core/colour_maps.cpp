/*
 * Translates colours in both directions between ACI and Jw codes through two arrays in the program
 * settings. A lookup turns the colour into a slot, where 0 means no colour, then reads the array
 * and replaces an unusable stored value with a built-in one. Registering an entry goes through the
 * same slots and raises an edited flag, while the whole-map loads overwrite slots without touching
 * the flags.
 */
#include "core/colour_maps.h"

#include <algorithm>

#include "core/colour_tables.h"
#include "core/settings.h"

ColourMapFlags QxColourMapFlags;

void ResetColourMapFlags() { QxColourMapFlags = ColourMapFlags{}; }

namespace {

// The presets by ACI 0-255 (entry 0 unused); the spare slot 10 takes kPresetSpare.
constexpr int16_t kPreset25[256] = {
    0,   102, 4,   3,   1,   6,   5,   2,   116, 115,  // 0-9
    102, 102, 8,   8,   110, 110, 110, 110, 110, 110,  // 10-19
    102, 102, 8,   8,   110, 110, 110, 110, 110, 110,  // 20-29
    8,   8,   8,   8,   110, 110, 110, 110, 110, 110,  // 30-39
    105, 105, 8,   105, 110, 110, 110, 110, 110, 110,  // 40-49
    105, 105, 105, 105, 112, 110, 110, 110, 110, 110,  // 50-59
    105, 105, 112, 105, 103, 110, 110, 110, 110, 110,  // 60-69
    112, 112, 112, 112, 103, 7,   7,   7,   7,   7,    // 70-79
    103, 103, 103, 103, 103, 7,   7,   7,   7,   7,    // 80-89
    103, 103, 103, 103, 103, 7,   7,   7,   7,   7,    // 90-99
    103, 107, 103, 107, 103, 7,   7,   7,   7,   7,    // 100-109
    107, 107, 103, 107, 103, 113, 113, 113, 113, 113,  // 110-119
    107, 107, 107, 107, 103, 113, 113, 113, 113, 113,  // 120-129
    107, 107, 107, 107, 103, 113, 113, 113, 113, 113,  // 130-139
    104, 107, 103, 107, 103, 113, 113, 113, 113, 113,  // 140-149
    104, 104, 104, 104, 104, 113, 113, 113, 113, 113,  // 150-159
    104, 104, 104, 104, 104, 104, 104, 104, 104, 104,  // 160-169
    114, 114, 114, 114, 114, 104, 104, 104, 104, 104,  // 170-179
    114, 114, 114, 114, 114, 104, 104, 104, 104, 104,  // 180-189
    114, 114, 114, 114, 114, 104, 104, 104, 104, 104,  // 190-199
    109, 109, 114, 109, 114, 104, 104, 104, 104, 104,  // 200-209
    109, 109, 109, 109, 109, 109, 109, 109, 109, 109,  // 210-219
    109, 109, 109, 109, 109, 109, 109, 109, 109, 109,  // 220-229
    109, 109, 109, 109, 109, 109, 109, 109, 109, 109,  // 230-239
    102, 109, 102, 109, 109, 109, 109, 109, 109, 109,  // 240-249
    116, 116, 115, 115, 115, 108,                      // 250-255
};
// From entry 1 on, the values are all pen codes 1-8, so this preset yields no SXF colour.
constexpr int16_t kPreset9[256] = {
    0, 8, 4, 3, 1, 6, 5, 2, 2, 2,  // 0-9
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  // 10-19
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  // 20-29
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  // 30-39
    4, 4, 4, 4, 4, 8, 4, 8, 4, 8,  // 40-49
    4, 4, 4, 4, 4, 8, 4, 8, 4, 8,  // 50-59
    4, 4, 4, 4, 4, 8, 4, 8, 4, 8,  // 60-69
    3, 3, 3, 3, 3, 7, 3, 7, 3, 7,  // 70-79
    3, 3, 3, 3, 3, 7, 7, 7, 7, 7,  // 80-89
    3, 3, 3, 3, 3, 7, 7, 7, 7, 7,  // 90-99
    3, 1, 3, 1, 3, 7, 7, 7, 7, 7,  // 100-109
    1, 1, 3, 1, 3, 7, 7, 7, 7, 7,  // 110-119
    1, 1, 1, 1, 3, 7, 7, 7, 7, 7,  // 120-129
    1, 1, 1, 1, 3, 7, 7, 7, 7, 7,  // 130-139
    6, 1, 6, 1, 3, 7, 7, 7, 7, 7,  // 140-149
    6, 6, 6, 6, 6, 7, 7, 7, 7, 7,  // 150-159
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  // 160-169
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  // 170-179
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  // 180-189
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,  // 190-199
    8, 8, 8, 8, 8, 6, 6, 6, 6, 6,  // 200-209
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  // 210-219
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  // 220-229
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  // 230-239
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8,  // 240-249
    2, 2, 2, 2, 2, 2,              // 250-255
};

// All colours: ACI 1-9 to the SXF and pen colours closest to them, 10-16 to codes 120-126,
// 17-255 to the SXF user colour of the same number.
int AllColoursCode(int aci) {
  // Entry 0 only fills the place of the missing ACI 0.
  constexpr int16_t kFirst[10] = {0, 102, 4, 3, 1, 6, 5, 2, 116, 115};
  if (aci <= 9) return kFirst[aci];
  // These codes are also given to ACI 20-26 by the line below: ACI 10 and 20 both become 120, so
  // the preset cannot be reversed.
  if (aci <= 16) return 110 + aci;
  return 100 + aci;
}

constexpr int kSpareAllColours = 119;
constexpr int kSpareOthers = 1;

// Indexed by pen number, with entry 0 unused; the next table starts at SXF code 101 in entry 0.
// Both hold ACI values.
constexpr int16_t kLegacyPens[10] = {0, 4, 7, 3, 2, 6, 5, 109, 16, 27};
constexpr int16_t kLegacySxf[16] = {7, 1, 3, 5, 2, 6, 4, 7, 226, 36, 30, 97, 175, 181, 9, 252};

// Returns a reference, so assignments through S() change the shared settings themselves.
ProgramSettingsState& S() { return ProgramSettings; }

}  // namespace

bool IsAciColour(int aci) { return aci >= 1 && aci <= 255; }

// The gap 10-100 is no colour, and that includes 100, the "no colour" code.
bool IsJwColourCode(int code) { return (code >= 1 && code <= 9) || (code >= 101 && code <= 355); }

// ACI 9 stays in slot 9, ACI 10 moves to 11 and ACI 255 to 256, the last slot.
int DxfToJwwSlot(int aci) {
  if (!IsAciColour(aci)) return 0;
  return aci < 10 ? aci : aci + 1;
}

// Code 101 goes to slot 11 and 355 to slot 265. Slot 10 is never returned.
int JwwToDxfSlot(int code) {
  if (!IsJwColourCode(code)) return 0;
  return code <= 9 ? code : code - 90;
}

// Undoes JwwToDxfSlot, except that slot 10 gives 100, which JwwToDxfSlot turns into 0.
int JwCodeOfSlot(int slot) {
  if (slot < 1 || slot >= kJwwToDxfEntries) return 0;
  return slot <= 9 ? slot : slot + 90;
}

int DxfToJwwPresetValue(DxfToJwwPreset preset, int slot) {
  if (slot < 1 || slot >= kDxfToJwwEntries) return 0;
  const bool all = preset == DxfToJwwPreset::kAllColours;
  // Must come before the shift below, which would take slot 10 for ACI 9.
  if (slot == 10) return all ? kSpareAllColours : kSpareOthers;
  const int aci = slot < 10 ? slot : slot - 1;
  switch (preset) {
    case DxfToJwwPreset::kColours25:
      return kPreset25[aci];
    case DxfToJwwPreset::kColours9:
      return kPreset9[aci];
    case DxfToJwwPreset::kAllColours:
      break;
  }
  // Reached for the all-colour preset only: slot 11 is ACI 10 and gives 120.
  return AllColoursCode(aci);
}

int JwwToDxfDefaultValue(int slot) {
  // The grey slot is settled first, because its code 100 is no colour to look up.
  if (slot == kJwwToDxfGreySlot) return kNoColourMarker;
  const int code = JwCodeOfSlot(slot);
  return code == 0 ? 0 : JwColourToAci(code);
}

int AciToColourCode(int aci) {
  const int slot = DxfToJwwSlot(aci);
  if (slot == 0) return 0;
  const int code = S().ColorMapDxfToJww[slot];
  // The fallback is the all-colour value whichever preset was loaded last. With 50 stored for ACI
  // 30, slot 31 is rejected and the result is 130.
  return IsJwColourCode(code) ? code : DxfToJwwPresetValue(DxfToJwwPreset::kAllColours, slot);
}

int ColourCodeToAci(int code) {
  const int slot = JwwToDxfSlot(code);
  if (slot == 0) return 7;
  const int aci = S().ColorMapJwwToDxf[slot];
  return IsAciColour(aci) ? aci : JwColourToAci(code);
}

bool SetAciToColourCode(int aci, int code) {
  const int slot = DxfToJwwSlot(aci);
  // Both values are checked before anything is written, so a refused call leaves map and flag as
  // they were.
  if (slot == 0 || !IsJwColourCode(code)) return false;
  S().ColorMapDxfToJww[slot] = static_cast<uint16_t>(code);
  QxColourMapFlags.JwwColorMapEdited = 1;
  return true;
}

bool SetColourCodeToAci(int code, int aci) {
  const int slot = JwwToDxfSlot(code);
  if (slot == 0 || !IsAciColour(aci)) return false;
  S().ColorMapJwwToDxf[slot] = static_cast<uint16_t>(aci);
  QxColourMapFlags.ColorMapJwwToDxfEdited = 1;
  return true;
}

// Replaces registered entries too. Slot 0 is left alone, since it stands for no colour.
void ApplyDxfToJwwPreset(DxfToJwwPreset preset) {
  for (int slot = 1; slot < kDxfToJwwEntries; ++slot) {
    S().ColorMapDxfToJww[slot] = static_cast<uint16_t>(DxfToJwwPresetValue(preset, slot));
  }
}

void ResetJwwToDxfMap() {
  for (int slot = 1; slot < kJwwToDxfEntries; ++slot) {
    // Slot 10 is included and returns to the grey marker 999.
    S().ColorMapJwwToDxf[slot] = static_cast<uint16_t>(JwwToDxfDefaultValue(slot));
  }
}

int LegacyLineCode(int line) {
  if (line < 1 || line > kLegacyColorLines) return 101;
  // Byte 0 gives 101 and 254 gives 355; 255 would give 356 and is held at 355.
  return std::clamp(S().LegacyColorBytes[line] + 101, 101, 355);
}

void LoadLegacyDxfToJww() {
  constexpr int16_t kFirst[8] = {0, 8, 4, 3, 1, 6, 5, 2};
  uint16_t* map = S().ColorMapDxfToJww;
  for (int slot = 1; slot <= 7; ++slot) map[slot] = static_cast<uint16_t>(kFirst[slot]);
  for (int slot = 8; slot < kDxfToJwwEntries; ++slot) {
    map[slot] = static_cast<uint16_t>(LegacyLineCode(slot));
  }
}

void LoadLegacyJwwToDxf() {
  uint16_t* map = S().ColorMapJwwToDxf;
  for (int pen = 1; pen <= 9; ++pen) map[pen] = static_cast<uint16_t>(kLegacyPens[pen]);
  // Entry k belongs to code 101 + k, hence slots 11-26; the grey slot 10 between the two loops
  // keeps its value.
  for (int k = 0; k < 16; ++k) map[11 + k] = static_cast<uint16_t>(kLegacySxf[k]);
}
