// The two colour maps of the settings, between AutoCAD colours (ACI 1-255) and Jw colour
// codes (1-9 the Jw_cad pens, 101-116 the SXF standard colours 1-16, 117-355 the SXF user
// colours 17-255; 100 stands for "no colour"), and the one slot layout that the settings
// file, the dialogs, the readers and the writers all share:
//
//   ColorMapDxfToJww[257]: ACI a in slot a (1-9) or a + 1 (10-255); slot 10 is a spare
//     that the presets fill and nothing reads.
//   ColorMapJwwToDxf[266]: code c in slot c (1-9) or c - 90 (101-355), so the SXF standard
//     colours 1-16 are slots 11-26 (keys 7S00-7S15). Slot 10 stands for code 100; it holds
//     the "grey" row of the pen dialogs (key 7LC9, default 999) and is never looked up as
//     a colour.
//
// Code outside this file asks the lookups below rather than indexing the arrays: values
// come from a settings file that may be edited by hand, so a stored value out of range
// falls back to the built-in default here, at the point of use.
#pragma once

#include <cstdint>

inline constexpr int kJwwToDxfGreySlot = 10;
inline constexpr int kNoColourMarker = 999;  // the start value of slot 10

bool IsAciColour(int aci);      // 1-255
bool IsJwColourCode(int code);  // 1-9, 101-355

// Slot of an ACI in ColorMapDxfToJww; 0 when `aci` is not a colour.
int DxfToJwwSlot(int aci);
// Slot of a Jw colour code in ColorMapJwwToDxf; 0 when `code` is not a colour.
int JwwToDxfSlot(int code);
// The Jw colour code of slot 1-265 of ColorMapJwwToDxf (pens as themselves, from 11 the
// slot + 90); 100 for slot 10; 0 outside.
int JwCodeOfSlot(int slot);

// The Jw colour code an ACI is written as (ColorMapDxfToJww); a stored value that is no Jw
// colour code gives the code of the all-colour preset. 0 for an `aci` that is no colour.
int AciToColourCode(int aci);
// The ACI a Jw colour code is read as (ColorMapJwwToDxf); a stored value outside 1-255
// gives the built-in default (JwColourToAci). Codes that are no colour give 7.
int ColourCodeToAci(int code);

// The Register action of the colour conversion dialog: one entry of a map, which also
// sets the matching edited flag. Values that are no colour change nothing (false).
bool SetAciToColourCode(int aci, int code);
bool SetColourCodeToAci(int code, int aci);

// Whole-map loads (they do not set the edited flags).
enum class DxfToJwwPreset { kAllColours, kColours25, kColours9 };
void ApplyDxfToJwwPreset(DxfToJwwPreset preset);
// ColorMapJwwToDxf slots 1-265 back to ColorMapJwwToDxfDefault.
void ResetJwwToDxfMap();
// The conversion of the older generation: ACI 1-7 fixed, later slots from LegacyColorBytes.
void LoadLegacyDxfToJww();
// Pens 1-9 and SXF codes 101-116 to their older values; codes 117-355 keep theirs.
void LoadLegacyJwwToDxf();
// The Jw code that legacy line `line` (1-254) stands for: its byte + 101, kept within the
// SXF codes 101-355; 101 for lines beyond 254.
int LegacyLineCode(int line);

// The value of slot `slot` (0-256) of the all-colour preset, of ColorMapJwwToDxfDefault
// (slot 0-265).
int DxfToJwwPresetValue(DxfToJwwPreset preset, int slot);
int JwwToDxfDefaultValue(int slot);

// Set only by the Register action; the JWW and DXF/DWG write settings dialogs read and
// clear them. Not stored.
struct ColourMapFlags {
  int32_t JwwColorMapEdited = 0;       // an entry of ColorMapDxfToJww was registered
  int32_t ColorMapJwwToDxfEdited = 0;  // an entry of ColorMapJwwToDxf was registered
};
extern ColourMapFlags QxColourMapFlags;
void ResetColourMapFlags();
