// The JWC file: the binary drawing format of the DOS generation of Jw_cad, read (drawing and
// symbol files) and written (drawing files). Little-endian; reals are float32; texts CP932.
//
// Drawing file ("jw_cad(c)data" at 0; byte 22 'f' marks float group scales):
// | offset      | size    | content
// |           0 |     200 | block 0: signature, memo line 1 at 40 and 2 at 72 (32 bytes each)
// |         200 |     200 | block 1: counts and drawing values, comma-separated text
// |         400 |     200 | block 2: drawing settings, comma-separated text
// |         600 |     200 | block 3: text-area pointers and view values, comma-separated text
// |         800 |     808 | binary block, copied whole
// |        1608 |     101 | binary block, copied whole
// |        1709 |      88 | text types: 4 rows x 11 int16 (pen, width, height, spacing, 0.1 mm)
// |        1797 | 32 / 64 | 16 group scales: int16, or float32 in float-scale files
// | 1829 / 1861 |     560 | layer states: group and layer editable, group and layer shown,
// |             |         | the write layer of each group
// | 2389 / 2421 |     ... | line, arc and text records, text characters, point records, names
//
// Symbol file ("jw_cad(c)sym" at 0): one text of counts at 200, records from 400 (lines,
// arcs, points, texts, then the text characters); coordinates in millimetres.
//
// Coordinates of drawing files are record units: paper width / (block 1 field 31) mm on
// paper.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "JWC files are little-endian");

inline constexpr char kJwcDrawingSignature[] = "jw_cad(c)data";
inline constexpr size_t kJwcDrawingSignatureSize = 13;
inline constexpr char kJwcSymbolSignature[] = "jw_cad(c)sym";
inline constexpr size_t kJwcSymbolSignatureSize = 12;
inline constexpr size_t kJwcFloatScaleMarkAt = 22;  // 'f' in a float-scale drawing file
inline constexpr size_t kJwcMemo1At = 40;
inline constexpr size_t kJwcMemo2At = 72;
inline constexpr size_t kJwcMemoSize = 32;

inline constexpr size_t kJwcTextBlockSize = 200;
inline constexpr size_t kJwcBlock1At = 200;
inline constexpr size_t kJwcBlock2At = 400;
inline constexpr size_t kJwcBlock3At = 600;
inline constexpr size_t kJwcBinary1At = 800;
inline constexpr size_t kJwcBinary1Size = 808;
inline constexpr size_t kJwcBinary2At = 1608;
inline constexpr size_t kJwcBinary2Size = 101;
inline constexpr size_t kJwcTextTypesAt = 1709;
inline constexpr int kJwcTextTypeRows = 4;  // pen, width, height, spacing
inline constexpr int kJwcTextTypeCount = 11;  // index 0 unused, 1-10 the text types
inline constexpr size_t kJwcTextTypesSize = kJwcTextTypeRows * kJwcTextTypeCount * 2;
inline constexpr size_t kJwcGroupScalesAt = 1797;
inline constexpr size_t kJwcGroupScalesSize = 32;       // int16 x 16
inline constexpr size_t kJwcFloatGroupScalesSize = 64;  // float32 x 16
inline constexpr size_t kJwcLayerStatesSize = 560;
inline constexpr size_t kJwcHeaderSize =
    kJwcGroupScalesAt + kJwcGroupScalesSize + kJwcLayerStatesSize;  // 2389
inline constexpr size_t kJwcFloatHeaderSize =
    kJwcGroupScalesAt + kJwcFloatGroupScalesSize + kJwcLayerStatesSize;  // 2421
static_assert(kJwcHeaderSize == 2389 && kJwcFloatHeaderSize == 2421);

// Layer-state block: offsets inside its 560 bytes.
inline constexpr size_t kJwcGroupEditableAt = 0;
inline constexpr size_t kJwcLayerEditableAt = 16;
inline constexpr size_t kJwcGroupShownAt = 272;
inline constexpr size_t kJwcLayerShownAt = 288;
inline constexpr size_t kJwcWriteLayerAt = 544;

// Name table: 256 layer names of 8 bytes by slot, then 16 group names of 16 bytes.
inline constexpr size_t kJwcLayerNameSize = 8;
inline constexpr size_t kJwcGroupNameSize = 16;
inline constexpr size_t kJwcNameTableSize = 256 * kJwcLayerNameSize + 16 * kJwcGroupNameSize;
static_assert(kJwcNameTableSize == 2304);

inline constexpr size_t kJwcSymbolRecordsAt = 400;
// Record units across the paper width: read when block 1 lacks field 31, always written.
inline constexpr int kJwcDefaultUnitsAcross = 518;
inline constexpr int kJwcWrittenUnitsAcross = 678;
// Arc angles are stored in 1/65536 degree.
inline constexpr double kJwcAngleUnit = 65536.0;
// Flatness (minor / major axis) is stored in 1/10000.
inline constexpr double kJwcFlatnessUnit = 10000.0;

// The Jw_cad paper codes of JWC files (block 1 field 12).
struct JwcPaper {
  int code;
  const char* name_utf8;
  double width;
  double height;
};
inline constexpr JwcPaper kJwcPapers[] = {
    {0, "A0", 1189, 841},   {1, "A1", 841, 594},    {2, "A2", 594, 420},
    {3, "A3", 420, 297},    {4, "A4", 297, 210},    {8, "2A", 1682, 1188},
    {9, "3A", 2378, 1682},  {10, "4A", 3364, 2376}, {11, "5A", 4756, 3364},
    {12, "10ｍ", 10000, 7071},
};
inline constexpr int kJwcLargestPaperCode = 12;
// The paper of a code; codes outside the table give A2.
const JwcPaper& JwcPaperOfCode(int code);

#pragma pack(push, 1)

// JwcLineRecord, 22 bytes.
// | offset | size | field    | meaning
// |      0 |   16 | x1 y1 x2 y2 (f32) | start and end, record units
// |     16 |    1 | linetype | 1-9
// |     17 |    1 | pen      | pen colour 1-9 (readers take 1-6)
// |     18 |    1 | slot     | layer slot, group x 16 + layer
// |     19 |    2 | zero     |
// |     21 |    1 | flags    | bit 5: construction mark
struct JwcLineRecord {
  float x1, y1, x2, y2;
  uint8_t linetype;
  uint8_t pen;
  uint8_t slot;
  uint8_t zero[2];
  uint8_t flags;
};

// JwcArcRecord, 32 bytes: circles, arcs, ellipses, elliptic arcs.
// | offset | size | field    | meaning
// |      0 |    8 | cx cy (f32) | centre
// |      8 |    4 | radius (f32) | radius of the major axis
// |     12 |    2 | flatness | minor / major axis x 10000 (10000 a circle)
// |     14 |    4 | start    | start angle x 65536, degrees
// |     18 |    4 | end      | end angle x 65536
// |     22 |    4 | tilt     | angle of the major axis x 65536
// |     26 |    1 | linetype |
// |     27 |    1 | pen      |
// |     28 |    1 | slot     |
// |     29 |    3 | zero     |
struct JwcArcRecord {
  float cx, cy;
  float radius;
  int16_t flatness;
  int32_t start;
  int32_t end;
  int32_t tilt;
  uint8_t linetype;
  uint8_t pen;
  uint8_t slot;
  uint8_t zero[3];
};

// JwcTextRecord, 24 bytes.
// | offset | size | field    | meaning
// |      0 |   16 | x1 y1 x2 y2 (f32) | start and end of the text line
// |     16 |    4 | pointer  | segment x 65536 + offset of the characters
// |     20 |    1 | type     | text type 1-10
// |     21 |    1 | slot     |
// |     22 |    1 | flags    | bit 5 vertical writing, bit 4 construction mark
// |     23 |    1 | zero     |
struct JwcTextRecord {
  float x1, y1, x2, y2;
  uint32_t pointer;
  uint8_t type;
  uint8_t slot;
  uint8_t flags;
  uint8_t zero;
};

// JwcPointRecord, 12 bytes.
// | offset | size | field | meaning
// |      0 |    8 | x y (f32) |
// |      8 |    1 | slot  |
// |      9 |    1 | pen   |
// |     10 |    1 | flags | bit 6: construction mark
// |     11 |    1 | zero  |
struct JwcPointRecord {
  float x, y;
  uint8_t slot;
  uint8_t pen;
  uint8_t flags;
  uint8_t zero;
};

// JwLayerRecord, 184 bytes: the JWC reader's table of the 256 slots ("$JW_LAY$.TMP",
// 544 records, of which 0-255 are the slots).
// | offset | size | field        | meaning
// |      0 |   37 | group_part   | group digit and group name
// |     37 |  129 | layer_part   | layer digit and name; after naming, the whole layer name
// |    166 |    1 | used         | 1 when a record of the file lies on the slot
// |    167 |    1 | shown        | group shown + layer shown (2: both)
// |    168 |    1 | editable     | group editable OR layer editable
// |    169 |    3 | zero         |
// |    172 |    4 | layer_number | layer number in the central file (1-based)
// |    176 |    4 | prefix_len   | length of the group part + 2
// |    180 |    4 | scale (f32)  | the stored scale of the slot's group / 10
struct JwLayerRecord {
  char group_part[37];
  char layer_part[129];
  int8_t used;
  int8_t shown;
  int8_t editable;
  uint8_t zero[3];
  int32_t layer_number;
  int32_t prefix_len;
  float scale;
};

#pragma pack(pop)

static_assert(sizeof(JwcLineRecord) == 22);
static_assert(offsetof(JwcLineRecord, linetype) == 16);
static_assert(offsetof(JwcLineRecord, pen) == 17);
static_assert(offsetof(JwcLineRecord, slot) == 18);
static_assert(offsetof(JwcLineRecord, flags) == 21);
static_assert(sizeof(JwcArcRecord) == 32);
static_assert(offsetof(JwcArcRecord, radius) == 8);
static_assert(offsetof(JwcArcRecord, flatness) == 12);
static_assert(offsetof(JwcArcRecord, start) == 14);
static_assert(offsetof(JwcArcRecord, end) == 18);
static_assert(offsetof(JwcArcRecord, tilt) == 22);
static_assert(offsetof(JwcArcRecord, linetype) == 26);
static_assert(offsetof(JwcArcRecord, pen) == 27);
static_assert(offsetof(JwcArcRecord, slot) == 28);
static_assert(sizeof(JwcTextRecord) == 24);
static_assert(offsetof(JwcTextRecord, pointer) == 16);
static_assert(offsetof(JwcTextRecord, type) == 20);
static_assert(offsetof(JwcTextRecord, slot) == 21);
static_assert(offsetof(JwcTextRecord, flags) == 22);
static_assert(sizeof(JwcPointRecord) == 12);
static_assert(offsetof(JwcPointRecord, slot) == 8);
static_assert(offsetof(JwcPointRecord, pen) == 9);
static_assert(offsetof(JwcPointRecord, flags) == 10);
static_assert(sizeof(JwLayerRecord) == 184);
static_assert(offsetof(JwLayerRecord, layer_part) == 37);
static_assert(offsetof(JwLayerRecord, used) == 166);
static_assert(offsetof(JwLayerRecord, shown) == 167);
static_assert(offsetof(JwLayerRecord, editable) == 168);
static_assert(offsetof(JwLayerRecord, layer_number) == 172);
static_assert(offsetof(JwLayerRecord, prefix_len) == 176);
static_assert(offsetof(JwLayerRecord, scale) == 180);

inline constexpr int kJwLayerWorkRecords = 544;
inline constexpr const char* kJwLayerWorkFile = "$JW_LAY$.TMP";
