// The JWC reference header: the values of a JWC header that the writer does not derive from
// the drawing (Jw_cad's drawing settings, view values, text types, group states and two
// binary blocks copied whole). JW_D_HED.DAT in the work folder holds the current one,
// JW_D_HE2.DAT beside it the pristine copy shipped with the program (made at build time by
// tools/jwc_header). Most values are settings at the same time (keys 72.., 73.., 74.. and the
// text types 75E/75W/75H/75P): loading a reference header changes them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "jwcad/jwc_format.h"

inline constexpr const char* kJwcReferenceFileName = "JW_D_HED.DAT";
inline constexpr const char* kJwcPristineReferenceFileName = "JW_D_HE2.DAT";

#pragma pack(push, 1)

// JwcReferenceHeader, 2029 bytes: nine blocks, no separators. Blocks 1-3 of a JWC header
// are kept as their values, 4 bytes each (float32 or int32 by field, JwcBlock1IsReal and
// JwcBlock2IsReal).
// | offset | size | block | content
// |      0 |   72 | R1    | int32 float-scale flag; memo line 1 (33); memo line 2 (35)
// |     72 |  128 | R2    | the 32 values of block 1 in field order
// |    200 |  112 | R3    | the 28 values of block 2
// |    312 |   96 | R4    | block 3: int32 text-area segment and end offset, 15 float32 view
// |        |      |       | values, float32 74D1 74D2 74SO, int32 74OK 745T 74UT 74E2
// |    408 |  808 | R5    | bytes 800-1607 of a JWC file
// |   1216 |  101 | R6    | bytes 1608-1708
// |   1317 |   88 | R7    | text types: 4 rows x 11 int16 (pen, width, height, spacing)
// |   1405 |   64 | R8    | 16 float32 group scales
// |   1469 |  560 | R9    | the layer-state block
struct JwcReferenceHeader {
  int32_t float_scales;
  char memo1[33];
  char memo2[35];
  uint32_t block1[32];
  uint32_t block2[28];
  int32_t text_segment;
  int32_t text_end;
  float view[15];
  float d1, d2, so;
  int32_t ok, five_t, dust_box, e2;
  uint8_t binary1[kJwcBinary1Size];
  uint8_t binary2[kJwcBinary2Size];
  int16_t text_types[kJwcTextTypeRows][kJwcTextTypeCount];
  float group_scales[16];
  uint8_t states[kJwcLayerStatesSize];
};

#pragma pack(pop)

inline constexpr size_t kJwcReferenceHeaderSize = 2029;
static_assert(sizeof(JwcReferenceHeader) == kJwcReferenceHeaderSize);
static_assert(offsetof(JwcReferenceHeader, block1) == 72);
static_assert(offsetof(JwcReferenceHeader, block2) == 200);
static_assert(offsetof(JwcReferenceHeader, text_segment) == 312);
static_assert(offsetof(JwcReferenceHeader, binary1) == 408);
static_assert(offsetof(JwcReferenceHeader, binary2) == 1216);
static_assert(offsetof(JwcReferenceHeader, text_types) == 1317);
static_assert(offsetof(JwcReferenceHeader, group_scales) == 1405);
static_assert(offsetof(JwcReferenceHeader, states) == 1469);

// Whether field `number` (1-based) of block 1 / block 2 is kept as a float32.
bool JwcBlock1IsReal(int number);
bool JwcBlock2IsReal(int number);
// Field `number` of a block (block1 or block2 of a header, unaligned) as a number, by its
// kind; and set from a number.
double JwcBlockValue(const void* block, int number, bool real);
void SetJwcBlockValue(void* block, int number, bool real, double value);

// The reference header in memory. Its settings-backed values live in ProgramSettings; the
// blocks here hold the rest and are brought in line with the settings by every save.
struct JwcReferenceState {
  JwcReferenceHeader header = {};
};
extern JwcReferenceState QxJwcReference;
void ResetJwcReference();

// The header as the settings' current values make it (the other blocks from memory).
JwcReferenceHeader CurrentJwcReferenceHeader();
// Takes a header into memory and its values into the settings.
void TakeJwcReferenceHeader(const JwcReferenceHeader& header);

// The header shipped with the program, made from the settings' defaults (see
// tools/jwc_header for the values of the blocks that the settings do not cover).
JwcReferenceHeader MakeDefaultJwcReferenceHeader();

// Writes the header from memory and the settings to JW_D_HED.DAT of the work folder, in
// place of the old one only when complete. 0, or -1 after "%sを開けない1121".
int SaveJwcReferenceHeader();
// Takes JW_D_HE2.DAT into memory and saves it. The result of the save, or -1 after
// "%sを開けない" when it cannot be read whole (nothing then changes).
int ResetJwcReferenceHeader();
// Asks for a JWC file and takes its header as the reference header; "%sを読取りました"
// when it was taken. The result of ReadJwcReferenceFile, or -1 when cancelled.
int ChooseJwcReferenceFile();
// Takes the header of a JWC drawing file as the reference header and saves it. 0, or -1
// after "%sを開けない" (cannot be read), "ＪＷ_ＣＡＤのファイルではない(%s)" or, for a symbol
// file, which holds no drawing header, "ＪＷ_ＣＡＤのシンボルファイルは基準にできません(%s)";
// nothing then changes.
int ReadJwcReferenceFile(const char* path);
// Reads JW_D_HED.DAT into memory for a write (the dust-box value in memory stays). With
// JwcTextTypesUnscaled off, the text sizes are multiplied by QxTextSizeFactor; then the text
// types are sorted (SortJwcTextSizes). 0, or -1 after "%sを開けない1306" (the values in
// memory stay).
int LoadJwcReferenceHeader();
// With JwcTextSizeMode 0: the heights of the text types 1-10 in ascending order, each width
// equal to its type's new height (pens and spacings stay). Other modes: nothing.
void SortJwcTextSizes();
