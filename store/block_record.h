// QxBlockRecord, the 392-byte record of the BRO section. Block k owns the `count` records
// of the BDA section from 0-based index `first`: they lie at bda_offset + first x 224.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/drawing_file.h"

#pragma pack(push, 1)

// QxBlockRecord, 392 bytes.
//
// | offset | size | field       | meaning
// |      0 |    2 | reserved    |
// |      2 |    1 | point_block | 1: the reader put a point at the base point as first content
// |      3 |    1 | reserved    |
// |      4 |    4 | out_index   | 0-based position among blocks written on output; -1 reserved
// |      8 |    8 | reserved    |
// |     16 |    8 | base_x      | base point (readers store contents relative to it, leave 0)
// |     24 |    8 | base_y      |
// |     32 |    2 | reserved    |
// |     34 |    2 | anon_dim    | 1 for an anonymous dimension block (*D...)
// |     36 |  256 | name        | NUL-terminated
// |    292 |   68 | layer_name  | layer named in the block definition
// |    360 |    4 | colour      | 0 in the file; output code's block colour override
// |    364 |    4 | reserved    |
// |    368 |    4 | first       | 0-based BDA index of the first content record
// |    372 |    4 | last        | 0-based BDA index of the last (= first when empty)
// |    376 |    4 | count       | number of content records
// |    380 |    4 | reserved    |
// |    384 |    4 | out_number  | out_index + 1; 0 for reserved names
// |    388 |    4 | reserved    |
struct alignas(8) QxBlockRecord {
  uint8_t reserved_0[2];
  uint8_t point_block;
  uint8_t reserved_3;
  int32_t out_index;
  uint8_t reserved_8[8];
  double base_x;
  double base_y;
  uint8_t reserved_32[2];
  int16_t anon_dim;
  char name[256];
  char layer_name[68];
  int32_t colour;
  uint8_t reserved_364[4];
  int32_t first;
  int32_t last;
  int32_t count;
  uint8_t reserved_380[4];
  int32_t out_number;
  uint8_t reserved_388[4];
};

#pragma pack(pop)

static_assert(sizeof(QxBlockRecord) == kBlockRecordSize);
static_assert(alignof(QxBlockRecord) == 8);  // fields naturally aligned in memory
QX_ASSERT_AT(QxBlockRecord, reserved_0, 0);
QX_ASSERT_AT(QxBlockRecord, point_block, 2);
QX_ASSERT_AT(QxBlockRecord, reserved_3, 3);
QX_ASSERT_AT(QxBlockRecord, out_index, 4);
QX_ASSERT_AT(QxBlockRecord, reserved_8, 8);
QX_ASSERT_AT(QxBlockRecord, base_x, 16);
QX_ASSERT_AT(QxBlockRecord, base_y, 24);
QX_ASSERT_AT(QxBlockRecord, reserved_32, 32);
QX_ASSERT_AT(QxBlockRecord, anon_dim, 34);
QX_ASSERT_AT(QxBlockRecord, name, 36);
QX_ASSERT_AT(QxBlockRecord, layer_name, 292);
QX_ASSERT_AT(QxBlockRecord, colour, 360);
QX_ASSERT_AT(QxBlockRecord, reserved_364, 364);
QX_ASSERT_AT(QxBlockRecord, first, 368);
QX_ASSERT_AT(QxBlockRecord, last, 372);
QX_ASSERT_AT(QxBlockRecord, count, 376);
QX_ASSERT_AT(QxBlockRecord, reserved_380, 380);
QX_ASSERT_AT(QxBlockRecord, out_number, 384);
QX_ASSERT_AT(QxBlockRecord, reserved_388, 388);
