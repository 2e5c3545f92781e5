// The 224-byte records of the ENT, BDA and DIM sections: QxEntityRecord (meaning of its
// fields by QxEntityType) and QxDimRecord, the layout of dimension records (types 20 and
// 21) and of the heads of the dimension groups in DIM.
//
// A type-20 or type-21 record read into the entity layout is misread: test `type` first,
// then read the record into the dimension buffer (record_buffers.h).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "store/drawing_file.h"

// QxEntityType (`type`).
enum QxEntityType : int32_t {
  kEntLine = 1,
  kEntCircle = 2,  // circles, arcs, ellipses
  kEntPoint = 3,
  kEntLeader = 4,  // first segment of a leader, arrowhead at (x1, y1)
  kEntText = 5,
  kEntBlock = 6,     // block insert
  kEntDimBlock = 7,  // DXF dimension stored as a reference to its anonymous block
  kEntSolid = 8,
  kEntLabelLayer = 9,  // thumbnail labels, fields as type 5
  kEntLabelFrame = 10,
  kEntLabelBlock = 11,
  kEntMark = 12,  // transient mark in the buffer; never stored
  kEntSpline = 13,
  kEntJpeg = 15,
  kEntImage = 16,
  kEntSolid2 = 17,
  kEntXline = 18,
  kEntDim = 20,       // Jw_cad dimension in the QxDimRecord layout
  kEntDim2 = 21,      // treated exactly as 20
  kEntDropped = 999,  // every consumer skips it
  kEntSkip = 9999,    // transient skip mark in the buffer; never stored
};

// The width factor a text is drawn with: one outside 0.1-10 is taken as 1.0.
inline double UsableWidthFactor(double width_factor) {
  return width_factor < 0.1 || width_factor > 10 || std::isnan(width_factor) ? 1.0 : width_factor;
}

// True for the types stored in the QxDimRecord layout.
constexpr bool IsDimensionType(int32_t type) {
  return type == kEntDim || type == kEntDim2;
}

#pragma pack(push, 1)

// QxEntityRecord, 224 bytes.
//
// | offset | size | field           | meaning
// |      0 |    1 | flags           | bit 0: invisible text (never drawn nor written)
// |      1 |    1 | paper_space     | 1: the entity lies in DXF paper space
// |      2 |    2 | reserved        |
// |      4 |    4 | type            | QxEntityType
// |      8 |    4 | linetype        | class 1-9, 0 by layer, 256 by block; texts: base point 1-9
// |     12 |    4 | align_h         | texts: DXF 72; type 11: block index; Jw lines: lineweight
// |     16 |    4 | align_v         | texts: DXF 73/74; solids: RGB fill; polyline number
// |     20 |    2 | text_kind       | units 1 vertical; tens: 1 codes, 2 spread, 3 trimmed
// |     22 |    2 | jw_pen          | Jw_cad pen colour of the source record
// |     24 |    2 | jw_mark         | 0 ordinary, 1 construction/dimension member, 2 drawn via dim
// |     26 |    2 | text_lineweight | Jw texts and dimensions: lineweight + 100
// |     28 |    4 | colour          | ACI 1-255; 0 by block, 256 by layer
// |     32 |    2 | layer           | layer record number (1-based); 0 none
// |     34 |    2 | block           | block record number (1-based), types 6 and 7
// |     36 |    2 | text_len        | bytes of the text in STR
// |     38 |    2 | reserved        |
// |     40 |    4 | text_offset     | offset of the text in STR; Jw non-texts: pen width 1/100mm
// |     44 |    4 | reserved        |
// |     48 |   64 | x1 y1 x2 y2 x3 y3 x4 y4 | points, or factors and sizes by type
// |    112 |    8 | radius          |
// |    120 |    4 | pen_width       | pen width class 1-8; Jw texts: text type modulo 1000
// |    124 |    4 | reserved        |
// |    128 |    8 | angle           | degrees, counter-clockwise
// |    136 |    8 | start_angle     |
// |    144 |    8 | end_angle       |
// |    152 |    8 | width_factor    | text width factor
// |    160 |    2 | src_colour      | source colour code before conversion
// |    162 |   62 | reserved        |
struct alignas(8) QxEntityRecord {
  uint8_t flags;
  uint8_t paper_space;
  uint8_t reserved_2[2];
  int32_t type;
  int32_t linetype;
  int32_t align_h;
  int32_t align_v;
  int16_t text_kind;
  uint16_t jw_pen;
  uint16_t jw_mark;
  uint16_t text_lineweight;
  int32_t colour;
  int16_t layer;
  int16_t block;
  int16_t text_len;
  uint8_t reserved_38[2];
  int32_t text_offset;
  uint8_t reserved_44[4];
  double x1;
  double y1;
  double x2;
  double y2;
  double x3;
  double y3;
  double x4;
  double y4;
  double radius;
  int32_t pen_width;
  uint8_t reserved_124[4];
  double angle;
  double start_angle;
  double end_angle;
  double width_factor;
  uint16_t src_colour;
  uint8_t reserved_162[62];
};

// QxDimRecord, 224 bytes: type-20/21 records of ENT and BDA and the group heads of DIM.
//
// | offset | size | field          | meaning
// |      0 |    1 | flags          | as QxEntityRecord.flags
// |      1 |    1 | text_remeasured| in memory: the insert transform rescaled `text`; 0 on disk
// |      2 |    2 | reserved       |
// |      4 |    4 | type           | 20 (or 21)
// |      8 |   32 | dim_x1 dim_x2 dim_y1 dim_y2 | dimension line, note the order of fields
// |     40 |   32 | ext_x1 ext_y1 ext_x2 ext_y2 | origins of the two extension lines
// |     72 |   16 | text_x text_y  | text insertion
// |     88 |    8 | text_angle     | degrees
// |     96 |    4 | colour         | ACI
// |    100 |    2 | layer          | layer record number
// |    102 |    2 | text_len       | length of `text`, at most 47
// |    104 |    2 | lineweight     | DXF lineweight in 1/100 mm
// |    106 |    6 | reserved       |
// |    112 |    8 | text_height    |
// |    120 |    8 | text_spacing   | (character width + spacing) / height
// |    128 |   48 | text           | measured text, NUL-terminated
// |    176 |    8 | reserved       |
// |    184 |    2 | group_count    | records of the group in DIM, head included
// |    186 |    2 | dim_number     | 1-based number in reading order
// |    188 |    2 | jw_pen         |
// |    190 |    2 | group_start    | 0-based index of the group's head in DIM
// |    192 |   32 | reserved       | zero on disk, ignored when read
struct alignas(8) QxDimRecord {
  uint8_t flags;
  uint8_t text_remeasured;
  uint8_t reserved_2[2];
  int32_t type;
  double dim_x1;
  double dim_x2;
  double dim_y1;
  double dim_y2;
  double ext_x1;
  double ext_y1;
  double ext_x2;
  double ext_y2;
  double text_x;
  double text_y;
  double text_angle;
  int32_t colour;
  int16_t layer;
  int16_t text_len;
  int16_t lineweight;
  uint8_t reserved_106[6];
  double text_height;
  double text_spacing;
  char text[48];
  uint8_t reserved_176[8];
  int16_t group_count;
  int16_t dim_number;
  int16_t jw_pen;
  uint16_t group_start;
  uint8_t reserved_192[32];
};

#pragma pack(pop)

static_assert(sizeof(QxEntityRecord) == kEntityRecordSize);
static_assert(alignof(QxEntityRecord) == 8);  // fields naturally aligned in memory
QX_ASSERT_AT(QxEntityRecord, flags, 0);
QX_ASSERT_AT(QxEntityRecord, paper_space, 1);
QX_ASSERT_AT(QxEntityRecord, reserved_2, 2);
QX_ASSERT_AT(QxEntityRecord, type, 4);
QX_ASSERT_AT(QxEntityRecord, linetype, 8);
QX_ASSERT_AT(QxEntityRecord, align_h, 12);
QX_ASSERT_AT(QxEntityRecord, align_v, 16);
QX_ASSERT_AT(QxEntityRecord, text_kind, 20);
QX_ASSERT_AT(QxEntityRecord, jw_pen, 22);
QX_ASSERT_AT(QxEntityRecord, jw_mark, 24);
QX_ASSERT_AT(QxEntityRecord, text_lineweight, 26);
QX_ASSERT_AT(QxEntityRecord, colour, 28);
QX_ASSERT_AT(QxEntityRecord, layer, 32);
QX_ASSERT_AT(QxEntityRecord, block, 34);
QX_ASSERT_AT(QxEntityRecord, text_len, 36);
QX_ASSERT_AT(QxEntityRecord, reserved_38, 38);
QX_ASSERT_AT(QxEntityRecord, text_offset, 40);
QX_ASSERT_AT(QxEntityRecord, reserved_44, 44);
QX_ASSERT_AT(QxEntityRecord, x1, 48);
QX_ASSERT_AT(QxEntityRecord, y1, 56);
QX_ASSERT_AT(QxEntityRecord, x2, 64);
QX_ASSERT_AT(QxEntityRecord, y2, 72);
QX_ASSERT_AT(QxEntityRecord, x3, 80);
QX_ASSERT_AT(QxEntityRecord, y3, 88);
QX_ASSERT_AT(QxEntityRecord, x4, 96);
QX_ASSERT_AT(QxEntityRecord, y4, 104);
QX_ASSERT_AT(QxEntityRecord, radius, 112);
QX_ASSERT_AT(QxEntityRecord, pen_width, 120);
QX_ASSERT_AT(QxEntityRecord, reserved_124, 124);
QX_ASSERT_AT(QxEntityRecord, angle, 128);
QX_ASSERT_AT(QxEntityRecord, start_angle, 136);
QX_ASSERT_AT(QxEntityRecord, end_angle, 144);
QX_ASSERT_AT(QxEntityRecord, width_factor, 152);
QX_ASSERT_AT(QxEntityRecord, src_colour, 160);
QX_ASSERT_AT(QxEntityRecord, reserved_162, 162);

static_assert(sizeof(QxDimRecord) == kEntityRecordSize);
static_assert(alignof(QxDimRecord) == 8);  // fields naturally aligned in memory
QX_ASSERT_AT(QxDimRecord, flags, 0);
QX_ASSERT_AT(QxDimRecord, text_remeasured, 1);
QX_ASSERT_AT(QxDimRecord, reserved_2, 2);
QX_ASSERT_AT(QxDimRecord, type, 4);
QX_ASSERT_AT(QxDimRecord, dim_x1, 8);
QX_ASSERT_AT(QxDimRecord, dim_x2, 16);
QX_ASSERT_AT(QxDimRecord, dim_y1, 24);
QX_ASSERT_AT(QxDimRecord, dim_y2, 32);
QX_ASSERT_AT(QxDimRecord, ext_x1, 40);
QX_ASSERT_AT(QxDimRecord, ext_y1, 48);
QX_ASSERT_AT(QxDimRecord, ext_x2, 56);
QX_ASSERT_AT(QxDimRecord, ext_y2, 64);
QX_ASSERT_AT(QxDimRecord, text_x, 72);
QX_ASSERT_AT(QxDimRecord, text_y, 80);
QX_ASSERT_AT(QxDimRecord, text_angle, 88);
QX_ASSERT_AT(QxDimRecord, colour, 96);
QX_ASSERT_AT(QxDimRecord, layer, 100);
QX_ASSERT_AT(QxDimRecord, text_len, 102);
QX_ASSERT_AT(QxDimRecord, lineweight, 104);
QX_ASSERT_AT(QxDimRecord, reserved_106, 106);
QX_ASSERT_AT(QxDimRecord, text_height, 112);
QX_ASSERT_AT(QxDimRecord, text_spacing, 120);
QX_ASSERT_AT(QxDimRecord, text, 128);
QX_ASSERT_AT(QxDimRecord, reserved_176, 176);
QX_ASSERT_AT(QxDimRecord, group_count, 184);
QX_ASSERT_AT(QxDimRecord, dim_number, 186);
QX_ASSERT_AT(QxDimRecord, jw_pen, 188);
QX_ASSERT_AT(QxDimRecord, group_start, 190);
QX_ASSERT_AT(QxDimRecord, reserved_192, 192);
