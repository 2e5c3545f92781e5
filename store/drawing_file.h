// The central drawing file "$QX_DAT$.QOV" (program folder): a 1744-byte header followed by
// the sections STR, LAY, LIN, BRO with BDA, ENT and DIM, each present only when its count
// is not 0. Every reader writes section files (section_files.h) that one assembly step
// joins behind the header; every consumer reads the header, then single records by number.
//
// Record n (1-based) of a section lies at `section offset + (n - 1) x record size`. Two
// indexes are 0-based: QxBlockRecord.first (into BDA) and QxDimRecord.group_start (into
// DIM). The offset of an absent section is 0. Consumers take every section position from
// the header offsets, never from the counts of the sections before it.
//
// All integers are little-endian, reals IEEE doubles unless marked f32; texts are CP932,
// NUL-terminated and zero-padded in fixed fields. Reserved bytes are written as zero.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the central drawing file is little-endian and read with whole-record reads");

// File names of the central file and its layer-thumbnail copy (both in the program folder).
inline constexpr const char* kDrawingFileName = "$QX_DAT$.QOV";
inline constexpr const char* kThumbnailFileName = "$QX_SUM$.TMP";

// Record sizes of the sections.
inline constexpr size_t kHeaderSize = 1744;
inline constexpr size_t kLayerRecordSize = 192;
inline constexpr size_t kLinetypeRecordSize = 68;
inline constexpr size_t kBlockRecordSize = 392;
inline constexpr size_t kEntityRecordSize = 224;  // ENT, BDA and DIM records

// Resource ceilings of the central file. Layer and block numbers are int16 fields of the
// entity records and Jw_cad layer slots are one byte; dimension group indexes are uint16.
inline constexpr int32_t kMaxLayers = 255;        // layer numbers 1..255
inline constexpr int32_t kMaxBlocks = 32767;      // int16 `block` field
inline constexpr int32_t kMaxDimRecords = 65535;  // uint16 `group_start` into DIM
// The file's offsets are int32: no section may end beyond this.
inline constexpr int64_t kMaxDrawingFileSize = INT32_MAX;

// QxSourceKind: the kind of the loaded drawing (`source_kind`). The readers store 1, 2 or
// 6; 3-5 are recognised by every consumer that branches on the kind.
enum QxSourceKind : int32_t {
  kSourceJwc = 1,
  kSourceDxf = 2,  // also a DWG read through an outside converter, and symbol catalogues
  kSourceDwg = 3,
  kSourceJwk = 4,
  kSourceSfc = 5,
  kSourceJww = 6,
};

// The record structs are packed to the file layout and aligned as a whole (alignas), so
// that every f64 field, which lies at a multiple of 8 inside its record, is aligned in
// memory too.
#pragma pack(push, 1)

// QxDrawingHeader, 1744 bytes at offset 0.
//
// | offset | size | field               | meaning
// |      0 |  128 | banner              | identification text of the system; not interpreted
// |    128 |    4 | source_kind         | QxSourceKind
// |    132 |    2 | dxf_origin          | 0 other producer, 1 AutoCAD, 2 this system
// |    134 |    2 | jw_write_group      | Jw_cad current write layer group 0-15
// |    136 |  260 | source_path         | full path of the source drawing
// |    396 |   32 | jw_memo1            | Jw_cad memo, first line
// |    428 |   32 | jw_memo2            | Jw_cad memo, second line
// |    460 |    1 | jw_write_layer      | write layer as group x 16 + layer
// |    461 |   16 | reserved            |
// |    477 |   16 | jw_group_state      | per group: 0 hidden, 1 display only, 2 editable, 3 write
// |    493 |  256 | jw_layer_state      | per layer (group x 16 + layer), same values
// |    749 |  259 | reserved            |
// |   1008 |   80 | jw_text_width[10]   | Jw_cad text types 1-10: character width
// |   1088 |   80 | jw_text_height[10]  | character height
// |   1168 |   80 | jw_text_spacing[10] | character spacing
// |   1248 |   40 | jw_text_colour[10]  | Jw pen number
// |   1288 |    4 | source_mtime        | source last-write time, seconds since 1970 (0 unknown)
// |   1292 |    4 | source_size         | source size in bytes (0 unknown)
// |   1296 |   16 | paper_name          | "A0".."A4", "2A".."5A", "10ｍ", "50ｍ", "100ｍ", " ∞ "
// |   1312 |    8 | paper_width         | mm
// |   1320 |    8 | paper_height        | mm
// |   1328 |    4 | has_paper_space     | 1 when an entity lies in DXF paper space
// |   1332 |    4 | portrait            | 1 portrait, 0 landscape
// |   1336 |   32 | plim_max_x/y, plim_min_x/y | DXF $PLIMMAX/$PLIMMIN; Jw_cad: paper size, 0
// |   1368 |   32 | ext_min_x/y, ext_max_x/y   | drawing window in drawing units
// |   1400 |   16 | half_width, half_height    | half the drawing as placed on the paper
// |   1416 |   16 | place_dx, place_dy         | offset by which it was centred on the paper
// |   1432 |    8 | scale               | 1 paper mm = `scale` drawing units
// |   1440 |   24 | lin/lay/bro/bda/pool/ent_offset | section offsets (QxSectionTable)
// |   1464 |   16 | linetype/layer/used_layer/block_count |
// |   1480 |    4 | solid_count         | entities of types 8 and 17
// |   1484 |    4 | reserved            |
// |   1488 |    4 | dim_count           | dimension groups in DIM
// |   1492 |    4 | used_block_count    | blocks written on output
// |   1496 |    4 | dim_offset          | section offset of DIM
// |   1500 |    8 | reserved            |
// |   1508 |    4 | text_count          | texts of nonzero length (STR present when not 0)
// |   1512 |    4 | entity_count        | records in ENT
// |   1516 |    4 | reserved            |
// |   1520 |   12 | bylayer_colour, bylayer_text_colour, bylayer_linetype | drawing switches
// |   1532 |    8 | reserved            |
// |   1540 |    4 | jw_add_layer        | 0-based output index of the "_J_ADD" layer
// |   1544 |    8 | reserved            |
// |   1552 |  128 | jw_group_scale[16]  | scale denominator of each Jw_cad layer group
// |   1680 |    8 | dim_text_height     | of the first dimension read
// |   1688 |    4 | dim_decimals        | 0-4
// |   1692 |    4 | dim_arrow_ends      | 1 arrows, 0 dots
// |   1696 |    4 | dim_comma           | 1 when the first dimension text has a thousands comma
// |   1700 |    4 | image_count         | picture records of type 15
// |   1704 |    4 | image_count2        | picture records of type 16
// |   1708 |    4 | jww_version         | JWW source version (230 ... 700)
// |   1712 |   32 | reserved            |
//
// QxSectionTable is the part from `lin_offset` to `entity_count` together with `dim_offset`.
struct alignas(8) QxDrawingHeader {
  char banner[128];
  int32_t source_kind;
  int16_t dxf_origin;
  int16_t jw_write_group;
  char source_path[260];
  char jw_memo1[32];
  char jw_memo2[32];
  uint8_t jw_write_layer;
  uint8_t reserved_461[16];
  uint8_t jw_group_state[16];
  uint8_t jw_layer_state[256];
  uint8_t reserved_749[259];
  double jw_text_width[10];
  double jw_text_height[10];
  double jw_text_spacing[10];
  int32_t jw_text_colour[10];
  int32_t source_mtime;
  int32_t source_size;
  char paper_name[16];
  double paper_width;
  double paper_height;
  int32_t has_paper_space;
  int32_t portrait;
  double plim_max_x;
  double plim_max_y;
  double plim_min_x;
  double plim_min_y;
  double ext_min_x;
  double ext_min_y;
  double ext_max_x;
  double ext_max_y;
  double half_width;
  double half_height;
  double place_dx;
  double place_dy;
  double scale;
  int32_t lin_offset;
  int32_t lay_offset;
  int32_t bro_offset;
  int32_t bda_offset;
  int32_t pool_offset;
  int32_t ent_offset;
  int32_t linetype_count;
  int32_t layer_count;
  int32_t used_layer_count;
  int32_t block_count;
  int32_t solid_count;
  uint8_t reserved_1484[4];
  int32_t dim_count;
  int32_t used_block_count;
  int32_t dim_offset;
  uint8_t reserved_1500[8];
  int32_t text_count;
  int32_t entity_count;
  uint8_t reserved_1516[4];
  int32_t bylayer_colour;
  int32_t bylayer_text_colour;
  int32_t bylayer_linetype;
  uint8_t reserved_1532[8];
  int32_t jw_add_layer;
  uint8_t reserved_1544[8];
  double jw_group_scale[16];
  double dim_text_height;
  int32_t dim_decimals;
  int32_t dim_arrow_ends;
  int32_t dim_comma;
  int32_t image_count;
  int32_t image_count2;
  int32_t jww_version;
  uint8_t reserved_1712[32];
};

#pragma pack(pop)

#define QX_ASSERT_AT(type, field, offset) \
  static_assert(offsetof(type, field) == (offset), #type "." #field " must lie at " #offset)

static_assert(sizeof(QxDrawingHeader) == kHeaderSize);
static_assert(alignof(QxDrawingHeader) == 8);  // fields naturally aligned in memory
QX_ASSERT_AT(QxDrawingHeader, banner, 0);
QX_ASSERT_AT(QxDrawingHeader, source_kind, 128);
QX_ASSERT_AT(QxDrawingHeader, dxf_origin, 132);
QX_ASSERT_AT(QxDrawingHeader, jw_write_group, 134);
QX_ASSERT_AT(QxDrawingHeader, source_path, 136);
QX_ASSERT_AT(QxDrawingHeader, jw_memo1, 396);
QX_ASSERT_AT(QxDrawingHeader, jw_memo2, 428);
QX_ASSERT_AT(QxDrawingHeader, jw_write_layer, 460);
QX_ASSERT_AT(QxDrawingHeader, reserved_461, 461);
QX_ASSERT_AT(QxDrawingHeader, jw_group_state, 477);
QX_ASSERT_AT(QxDrawingHeader, jw_layer_state, 493);
QX_ASSERT_AT(QxDrawingHeader, reserved_749, 749);
QX_ASSERT_AT(QxDrawingHeader, jw_text_width, 1008);
QX_ASSERT_AT(QxDrawingHeader, jw_text_height, 1088);
QX_ASSERT_AT(QxDrawingHeader, jw_text_spacing, 1168);
QX_ASSERT_AT(QxDrawingHeader, jw_text_colour, 1248);
QX_ASSERT_AT(QxDrawingHeader, source_mtime, 1288);
QX_ASSERT_AT(QxDrawingHeader, source_size, 1292);
QX_ASSERT_AT(QxDrawingHeader, paper_name, 1296);
QX_ASSERT_AT(QxDrawingHeader, paper_width, 1312);
QX_ASSERT_AT(QxDrawingHeader, paper_height, 1320);
QX_ASSERT_AT(QxDrawingHeader, has_paper_space, 1328);
QX_ASSERT_AT(QxDrawingHeader, portrait, 1332);
QX_ASSERT_AT(QxDrawingHeader, plim_max_x, 1336);
QX_ASSERT_AT(QxDrawingHeader, plim_max_y, 1344);
QX_ASSERT_AT(QxDrawingHeader, plim_min_x, 1352);
QX_ASSERT_AT(QxDrawingHeader, plim_min_y, 1360);
QX_ASSERT_AT(QxDrawingHeader, ext_min_x, 1368);
QX_ASSERT_AT(QxDrawingHeader, ext_min_y, 1376);
QX_ASSERT_AT(QxDrawingHeader, ext_max_x, 1384);
QX_ASSERT_AT(QxDrawingHeader, ext_max_y, 1392);
QX_ASSERT_AT(QxDrawingHeader, half_width, 1400);
QX_ASSERT_AT(QxDrawingHeader, half_height, 1408);
QX_ASSERT_AT(QxDrawingHeader, place_dx, 1416);
QX_ASSERT_AT(QxDrawingHeader, place_dy, 1424);
QX_ASSERT_AT(QxDrawingHeader, scale, 1432);
QX_ASSERT_AT(QxDrawingHeader, lin_offset, 1440);
QX_ASSERT_AT(QxDrawingHeader, lay_offset, 1444);
QX_ASSERT_AT(QxDrawingHeader, bro_offset, 1448);
QX_ASSERT_AT(QxDrawingHeader, bda_offset, 1452);
QX_ASSERT_AT(QxDrawingHeader, pool_offset, 1456);
QX_ASSERT_AT(QxDrawingHeader, ent_offset, 1460);
QX_ASSERT_AT(QxDrawingHeader, linetype_count, 1464);
QX_ASSERT_AT(QxDrawingHeader, layer_count, 1468);
QX_ASSERT_AT(QxDrawingHeader, used_layer_count, 1472);
QX_ASSERT_AT(QxDrawingHeader, block_count, 1476);
QX_ASSERT_AT(QxDrawingHeader, solid_count, 1480);
QX_ASSERT_AT(QxDrawingHeader, reserved_1484, 1484);
QX_ASSERT_AT(QxDrawingHeader, dim_count, 1488);
QX_ASSERT_AT(QxDrawingHeader, used_block_count, 1492);
QX_ASSERT_AT(QxDrawingHeader, dim_offset, 1496);
QX_ASSERT_AT(QxDrawingHeader, reserved_1500, 1500);
QX_ASSERT_AT(QxDrawingHeader, text_count, 1508);
QX_ASSERT_AT(QxDrawingHeader, entity_count, 1512);
QX_ASSERT_AT(QxDrawingHeader, reserved_1516, 1516);
QX_ASSERT_AT(QxDrawingHeader, bylayer_colour, 1520);
QX_ASSERT_AT(QxDrawingHeader, bylayer_text_colour, 1524);
QX_ASSERT_AT(QxDrawingHeader, bylayer_linetype, 1528);
QX_ASSERT_AT(QxDrawingHeader, reserved_1532, 1532);
QX_ASSERT_AT(QxDrawingHeader, jw_add_layer, 1540);
QX_ASSERT_AT(QxDrawingHeader, reserved_1544, 1544);
QX_ASSERT_AT(QxDrawingHeader, jw_group_scale, 1552);
QX_ASSERT_AT(QxDrawingHeader, dim_text_height, 1680);
QX_ASSERT_AT(QxDrawingHeader, dim_decimals, 1688);
QX_ASSERT_AT(QxDrawingHeader, dim_arrow_ends, 1692);
QX_ASSERT_AT(QxDrawingHeader, dim_comma, 1696);
QX_ASSERT_AT(QxDrawingHeader, image_count, 1700);
QX_ASSERT_AT(QxDrawingHeader, image_count2, 1704);
QX_ASSERT_AT(QxDrawingHeader, jww_version, 1708);
QX_ASSERT_AT(QxDrawingHeader, reserved_1712, 1712);
