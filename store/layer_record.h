// QxLayerRecord, the 192-byte record of the LAY section (the layer settings files of the
// layer dialogs store the same record), and its flag word QxLayerFlags.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/drawing_file.h"

// QxLayerFlags: bits of QxLayerRecord.flags (tested with TestFlagBit and friends).
enum QxLayerFlags : int32_t {
  kLayerHiddenBit = 0,  // hidden
  kLayerFrameBit = 1,   // the made-up frame layer "Waku" of the thumbnail view
  kLayerLockedBit = 2,  // locked (display only)
};

#pragma pack(push, 1)

// QxLayerRecord, 192 bytes.
//
// | offset | size | field               | meaning
// |      0 |    4 | flags               | QxLayerFlags
// |      4 |    4 | jw_slot             | Jw_cad: group x 16 + layer (0-255); DXF: 0
// |      8 |    4 | reserved            |
// |     12 |    4 | out_index           | 0-based position among used layers; -1 unused
// |     16 |    4 | reserved            |
// |     20 |    4 | out_number          | out_index + 1
// |     24 |    4 | use_count           | entity references counted while reading
// |     28 |    4 | reserved            |
// |     32 |   65 | linetype_name       | NUL-terminated, at most 64 bytes
// |     97 |   65 | name                | NUL-terminated, at most 64 bytes (byte 161 always NUL)
// |    162 |    2 | reserved            |
// |    164 |    4 | scale (f32)         | Jw_cad: scale denominator of the layer's group
// |    168 |    4 | colour              | ACI 1-255
// |    172 |    2 | linetype            | line-type class 1-9
// |    174 |    2 | pen_width           | pen width class from the layer lineweight; 0 none
// |    176 |    2 | bylayer_colour      | own by-layer switch for colours
// |    178 |    2 | sort_len            | name length during the name sort (no meaning after)
// |    180 |    2 | sort_mark           | sort work mark; 0 after sorting
// |    182 |    2 | bylayer_linetype    | own by-layer switch for line types
// |    184 |    2 | group_prefix_len    | Jw_cad names: length up to the layer digit
// |    186 |    2 | reserved            |
// |    188 |    4 | bylayer_text_colour | own by-layer switch for text colours
struct alignas(8) QxLayerRecord {
  int32_t flags;
  int32_t jw_slot;
  uint8_t reserved_8[4];
  int32_t out_index;
  uint8_t reserved_16[4];
  int32_t out_number;
  int32_t use_count;
  uint8_t reserved_28[4];
  char linetype_name[65];
  char name[65];
  uint8_t reserved_162[2];
  float scale;
  int32_t colour;
  int16_t linetype;
  int16_t pen_width;
  int16_t bylayer_colour;
  int16_t sort_len;
  int16_t sort_mark;
  int16_t bylayer_linetype;
  int16_t group_prefix_len;
  uint8_t reserved_186[2];
  int32_t bylayer_text_colour;
};

#pragma pack(pop)

static_assert(sizeof(QxLayerRecord) == kLayerRecordSize);
static_assert(alignof(QxLayerRecord) == 8);  // fields naturally aligned in memory
static_assert(sizeof(float) == 4);
QX_ASSERT_AT(QxLayerRecord, flags, 0);
QX_ASSERT_AT(QxLayerRecord, jw_slot, 4);
QX_ASSERT_AT(QxLayerRecord, reserved_8, 8);
QX_ASSERT_AT(QxLayerRecord, out_index, 12);
QX_ASSERT_AT(QxLayerRecord, reserved_16, 16);
QX_ASSERT_AT(QxLayerRecord, out_number, 20);
QX_ASSERT_AT(QxLayerRecord, use_count, 24);
QX_ASSERT_AT(QxLayerRecord, reserved_28, 28);
QX_ASSERT_AT(QxLayerRecord, linetype_name, 32);
QX_ASSERT_AT(QxLayerRecord, name, 97);
QX_ASSERT_AT(QxLayerRecord, reserved_162, 162);
QX_ASSERT_AT(QxLayerRecord, scale, 164);
QX_ASSERT_AT(QxLayerRecord, colour, 168);
QX_ASSERT_AT(QxLayerRecord, linetype, 172);
QX_ASSERT_AT(QxLayerRecord, pen_width, 174);
QX_ASSERT_AT(QxLayerRecord, bylayer_colour, 176);
QX_ASSERT_AT(QxLayerRecord, sort_len, 178);
QX_ASSERT_AT(QxLayerRecord, sort_mark, 180);
QX_ASSERT_AT(QxLayerRecord, bylayer_linetype, 182);
QX_ASSERT_AT(QxLayerRecord, group_prefix_len, 184);
QX_ASSERT_AT(QxLayerRecord, reserved_186, 186);
QX_ASSERT_AT(QxLayerRecord, bylayer_text_colour, 188);
