// DxfTemplateRecord: one 1792-byte DXF or DWG output template of the template store
// QovWD.QOV. The store keeps 100 DXF and 200 DWG templates; the current one is loaded into
// QxTemplateStore.CurrentDxfTemplate (template_store.h) before every DXF or DWG write, and
// the DXF writer takes its options from there and from nothing else.
//
// A byte flag is on when it is not 0. Bytes not named below are zero in every record the
// program makes and are carried along unchanged. Texts are CP932, NUL-terminated inside
// their fields. The words in quotes are the captions of the controls of the DXF write
// settings dialog (dialog 167) that edit the field.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kDxfTemplateRecordSize = 1792;
inline constexpr size_t kTemplateNameSize = 21;  // at most 20 bytes of text and a NUL
inline constexpr size_t kTemplateNameMaxBytes = 20;
inline constexpr int kTemplateDescriptionLines = 5;
inline constexpr size_t kTemplateDescriptionSize = 60;  // each line, NUL included

// DXF style (+17): the dialect the writer produces.
enum DxfStyle : uint8_t {
  kDxfStyleGeneric = 0,  // not for AutoCAD
  kDxfStyleR12 = 1,
  kDxfStyleR13 = 2,   // R13 and R14
  kDxfStyle2000 = 3,  // 2000 and later
};

// Stroke font (+1530).
enum StrokeMode : uint8_t {
  kStrokeNone = 0,
  kStrokeAllTexts = 1,   // every text as strokes
  kStrokeKanaTexts = 2,  // texts with full-width or half-width katakana as strokes
};

// Packed to the file layout and aligned as a whole, so the f64 fields (at multiples of 8)
// are aligned in memory as well.
#pragma pack(push, 1)

// DxfTemplateRecord, 1792 bytes, little-endian.
//
// | offset | size | field                        | meaning
// |      0 |    1 | layer_names_ascii_only       | layer names: "半角英数字のみにする"
// |      1 |    1 | layer_names_kana_to_full     | layer names: "半角カタカナの全角化"
// |      2 |    1 | layer_names_cut_symbols      | layer names: "全角記号のカット"
// |      3 |    1 | layer_names_max31            | layer names: "文字数を31(ﾊﾞｲﾄ)にする"
// |      4 |    1 | layer_names_serial_only      | layer names: "一連番号のみにする"
// |      5 |    1 | layer_names_spaces_to_under  | layer names: "半角スペースを ＿　に変換"
// |      6 |    1 | explode_blocks               | "ブロックを分解する"
// |      7 |    3 | reserved_7                   | carried unchanged; nothing reads them
// |     10 |    1 | symbol_texts_as_mtext        | "記号文字等はマルチテキストで出力"
// |     11 |    1 | spread_texts_as_mtext        | "均等割付文字をマルチテキストで出力"
// |     12 |    1 | correct_text_size            | "AutoCAD用に文字サイズを補正する"
// |     13 |    1 | fills_as_hatching            | "塗り潰しをハッチングで処理する"
// |     14 |    1 | ellipses_as_lines            | "楕円を細かな直線化"
// |     15 |    1 | no_extents                   | "範囲データを無効にする"
// |     16 |    1 | six_colours                  | 0 "２５５色", 1 "６色"
// |     17 |    1 | dxf_style                    | DxfStyle 0-3
// |     18 |    1 | lines_as_polylines           | "連続した線をポリラインで出力"
// |     19 |    1 | point_mode                   | 0 points, 1 "点を塗潰した円で出力", 2 "円で出力"
// |     20 |    1 | hidden_layers_left_out       | "非表示レイヤーは出力しない"
// |     21 |    1 | aux_lines_on_one_layer       | "JW_CAD補助線・色は特定ﾚｲﾔｰにまとめる"
// |     22 |    1 | lineweights_by_pen           | "Jw_cadの線色別線太さを出力" (style 3 only)
// |     23 |    1 | lineweights_by_layer         | "レイヤー別の線太さを出力する" (style 3 only)
// |     24 |    1 | show_lineweights             | "AutoCAD画面上で線の太さを表示する" (style 3)
// |     25 |    1 | texts_half_to_full           | "半角文字=>全角"
// |     26 |    1 | easy_save_note               | easy save shows: 0 the description lines,
// |        |      |                              | 1 the JWC note, 5 the JWW note
// |     27 |    1 | dimension_line_colour        | 0-8: ByBlock, 赤, 黄, 緑, 水, 青, 紫, 白or黒,
// |        |      |                              | ByLayer
// |     28 |    1 | layer_names_cut_jw_number    | "Jw_cadのレイヤー番号をカット"
// |     29 |    1 | decimals_minus_2 (int8)      | significant decimals - 2, -2 to 10
// |     30 |    1 | mtext_ms_gothic              | "ﾏﾙﾁﾃｷｽﾄMSｺﾞｼｯｸ出力"
// |     31 |    1 | texts_in_extfont2            | "ExtFont2.shxで出力"
// |     32 |    1 | aux_lines_left_out           | "JW_CAD補助線・色は出力しない"
// |     33 |    1 | reserved_33                  | carried unchanged
// |     34 |    1 | save_colour_fix              | apply the save-time line colour correction
// |     35 |    1 | text_shift_x_percent (int8)  | text position correction, horizontal, %
// |     36 |    1 | text_shift_y_percent (int8)  | text position correction, vertical, %
// |     37 |    1 | texts_full_to_half           | "全角文字=>半角"
// |     38 |    1 | locked_layers_hidden         | "保護レイヤーは非表示レイヤーにする"
// |     39 |    1 | jww_dimensions               | "ＪＷＷ寸法図形を出力"
// |     40 |    1 | stretch_decimals             | 0 自動; n > 0: n - 1 decimals after stretching
// |     41 |    1 | layer_names_cut_jw_group     | "Jw_cadのグループレイヤーをカット"
// |     42 |    1 | dtext_ms_gothic_by_height    | "DﾃｷｽﾄMSｺﾞｼｯｸ出力(文字高さ基準)"
// |     43 |    1 | dimension_style              | 0 長さ寸法, 1 平行寸法
// |     44 |    1 | text_lineweight              | index 0-20 into TextLineweightCodes
// |     45 |    1 | text_base_point              | 0 each text's own, 1-9 that base point
// |     46 |    1 | keep_dimension_text_position | "寸法文字位置を無条件で保持する"
// |     47 |    1 | round_every_source           | 1 round every drawing, 0 only JWC sources
// |     48 |    1 | dtext_ms_gothic_by_width     | "DﾃｷｽﾄMSｺﾞｼｯｸ出力(文字幅を基準)"
// |     49 |    1 | dwg_version                  | DWG templates: 0 R12, 1 R13, 2 R14, 3 2000
// |     50 |    1 | circles_as_lines             | "(円も直線化)"
// |     51 |    1 | reserved_51                  |
// |     52 |    4 | line_pattern_pitch (int32)   | per cent, 75-125
// |     56 |    4 | text_height_percent (int32)  | text height correction, 1-3000
// |     60 |    4 | text_width_percent (int32)   | text width correction, 1-3000
// |     64 |   16 | reserved_64                  |
// |     80 |    8 | point_circle_diameter (f64)  | mm, circle standing for a point, 0-10
// |     88 |    8 | leader_circle_diameter (f64) | mm, end circle of dimension leaders, 0-10
// |     96 |   64 | reserved_96                  |
// |    160 |   21 | name                         | template name, NUL at +180
// |    181 |    9 | reserved_181                 |
// |    190 |  300 | description                  | five lines of 60 bytes (+190, +250, ...)
// |    490 | 1040 | reserved_490                 |
// |   1530 |    1 | stroke_mode                  | StrokeMode 0-2
// |   1531 |    1 | block_names_max31            | "ブロック名を31文字以下とする"
// |   1532 |  260 | reserved_1532                |
struct alignas(8) DxfTemplateRecord {
  uint8_t layer_names_ascii_only;
  uint8_t layer_names_kana_to_full;
  uint8_t layer_names_cut_symbols;
  uint8_t layer_names_max31;
  uint8_t layer_names_serial_only;
  uint8_t layer_names_spaces_to_under;
  uint8_t explode_blocks;
  uint8_t reserved_7[3];
  uint8_t symbol_texts_as_mtext;
  uint8_t spread_texts_as_mtext;
  uint8_t correct_text_size;
  uint8_t fills_as_hatching;
  uint8_t ellipses_as_lines;
  uint8_t no_extents;
  uint8_t six_colours;
  uint8_t dxf_style;
  uint8_t lines_as_polylines;
  uint8_t point_mode;
  uint8_t hidden_layers_left_out;
  uint8_t aux_lines_on_one_layer;
  uint8_t lineweights_by_pen;
  uint8_t lineweights_by_layer;
  uint8_t show_lineweights;
  uint8_t texts_half_to_full;
  uint8_t easy_save_note;
  uint8_t dimension_line_colour;
  uint8_t layer_names_cut_jw_number;
  int8_t decimals_minus_2;
  uint8_t mtext_ms_gothic;
  uint8_t texts_in_extfont2;
  uint8_t aux_lines_left_out;
  uint8_t reserved_33;
  uint8_t save_colour_fix;
  int8_t text_shift_x_percent;
  int8_t text_shift_y_percent;
  uint8_t texts_full_to_half;
  uint8_t locked_layers_hidden;
  uint8_t jww_dimensions;
  uint8_t stretch_decimals;
  uint8_t layer_names_cut_jw_group;
  uint8_t dtext_ms_gothic_by_height;
  uint8_t dimension_style;
  uint8_t text_lineweight;
  uint8_t text_base_point;
  uint8_t keep_dimension_text_position;
  uint8_t round_every_source;
  uint8_t dtext_ms_gothic_by_width;
  uint8_t dwg_version;
  uint8_t circles_as_lines;
  uint8_t reserved_51;
  int32_t line_pattern_pitch;
  int32_t text_height_percent;
  int32_t text_width_percent;
  uint8_t reserved_64[16];
  double point_circle_diameter;
  double leader_circle_diameter;
  uint8_t reserved_96[64];
  char name[kTemplateNameSize];
  uint8_t reserved_181[9];
  char description[kTemplateDescriptionLines][kTemplateDescriptionSize];
  uint8_t reserved_490[1040];
  uint8_t stroke_mode;
  uint8_t block_names_max31;
  uint8_t reserved_1532[260];
};

#pragma pack(pop)

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the store is little-endian");
static_assert(sizeof(double) == 8);
static_assert(sizeof(DxfTemplateRecord) == kDxfTemplateRecordSize);
static_assert(alignof(DxfTemplateRecord) == 8);  // f64 fields aligned in memory too
static_assert(offsetof(DxfTemplateRecord, layer_names_ascii_only) == 0);
static_assert(offsetof(DxfTemplateRecord, layer_names_kana_to_full) == 1);
static_assert(offsetof(DxfTemplateRecord, layer_names_cut_symbols) == 2);
static_assert(offsetof(DxfTemplateRecord, layer_names_max31) == 3);
static_assert(offsetof(DxfTemplateRecord, layer_names_serial_only) == 4);
static_assert(offsetof(DxfTemplateRecord, layer_names_spaces_to_under) == 5);
static_assert(offsetof(DxfTemplateRecord, explode_blocks) == 6);
static_assert(offsetof(DxfTemplateRecord, reserved_7) == 7);
static_assert(offsetof(DxfTemplateRecord, symbol_texts_as_mtext) == 10);
static_assert(offsetof(DxfTemplateRecord, spread_texts_as_mtext) == 11);
static_assert(offsetof(DxfTemplateRecord, correct_text_size) == 12);
static_assert(offsetof(DxfTemplateRecord, fills_as_hatching) == 13);
static_assert(offsetof(DxfTemplateRecord, ellipses_as_lines) == 14);
static_assert(offsetof(DxfTemplateRecord, no_extents) == 15);
static_assert(offsetof(DxfTemplateRecord, six_colours) == 16);
static_assert(offsetof(DxfTemplateRecord, dxf_style) == 17);
static_assert(offsetof(DxfTemplateRecord, lines_as_polylines) == 18);
static_assert(offsetof(DxfTemplateRecord, point_mode) == 19);
static_assert(offsetof(DxfTemplateRecord, hidden_layers_left_out) == 20);
static_assert(offsetof(DxfTemplateRecord, aux_lines_on_one_layer) == 21);
static_assert(offsetof(DxfTemplateRecord, lineweights_by_pen) == 22);
static_assert(offsetof(DxfTemplateRecord, lineweights_by_layer) == 23);
static_assert(offsetof(DxfTemplateRecord, show_lineweights) == 24);
static_assert(offsetof(DxfTemplateRecord, texts_half_to_full) == 25);
static_assert(offsetof(DxfTemplateRecord, easy_save_note) == 26);
static_assert(offsetof(DxfTemplateRecord, dimension_line_colour) == 27);
static_assert(offsetof(DxfTemplateRecord, layer_names_cut_jw_number) == 28);
static_assert(offsetof(DxfTemplateRecord, decimals_minus_2) == 29);
static_assert(offsetof(DxfTemplateRecord, mtext_ms_gothic) == 30);
static_assert(offsetof(DxfTemplateRecord, texts_in_extfont2) == 31);
static_assert(offsetof(DxfTemplateRecord, aux_lines_left_out) == 32);
static_assert(offsetof(DxfTemplateRecord, reserved_33) == 33);
static_assert(offsetof(DxfTemplateRecord, save_colour_fix) == 34);
static_assert(offsetof(DxfTemplateRecord, text_shift_x_percent) == 35);
static_assert(offsetof(DxfTemplateRecord, text_shift_y_percent) == 36);
static_assert(offsetof(DxfTemplateRecord, texts_full_to_half) == 37);
static_assert(offsetof(DxfTemplateRecord, locked_layers_hidden) == 38);
static_assert(offsetof(DxfTemplateRecord, jww_dimensions) == 39);
static_assert(offsetof(DxfTemplateRecord, stretch_decimals) == 40);
static_assert(offsetof(DxfTemplateRecord, layer_names_cut_jw_group) == 41);
static_assert(offsetof(DxfTemplateRecord, dtext_ms_gothic_by_height) == 42);
static_assert(offsetof(DxfTemplateRecord, dimension_style) == 43);
static_assert(offsetof(DxfTemplateRecord, text_lineweight) == 44);
static_assert(offsetof(DxfTemplateRecord, text_base_point) == 45);
static_assert(offsetof(DxfTemplateRecord, keep_dimension_text_position) == 46);
static_assert(offsetof(DxfTemplateRecord, round_every_source) == 47);
static_assert(offsetof(DxfTemplateRecord, dtext_ms_gothic_by_width) == 48);
static_assert(offsetof(DxfTemplateRecord, dwg_version) == 49);
static_assert(offsetof(DxfTemplateRecord, circles_as_lines) == 50);
static_assert(offsetof(DxfTemplateRecord, line_pattern_pitch) == 52);
static_assert(offsetof(DxfTemplateRecord, text_height_percent) == 56);
static_assert(offsetof(DxfTemplateRecord, text_width_percent) == 60);
static_assert(offsetof(DxfTemplateRecord, point_circle_diameter) == 80);
static_assert(offsetof(DxfTemplateRecord, leader_circle_diameter) == 88);
static_assert(offsetof(DxfTemplateRecord, name) == 160);
static_assert(offsetof(DxfTemplateRecord, description) == 190);
static_assert(offsetof(DxfTemplateRecord, description[1]) == 250);
static_assert(offsetof(DxfTemplateRecord, description[2]) == 310);
static_assert(offsetof(DxfTemplateRecord, description[3]) == 370);
static_assert(offsetof(DxfTemplateRecord, description[4]) == 430);
static_assert(offsetof(DxfTemplateRecord, stroke_mode) == 1530);
static_assert(offsetof(DxfTemplateRecord, block_names_max31) == 1531);

// The AutoCAD lineweight codes behind the text-lineweight choice (+44), in hundredths of a
// millimetre: 規定値 (-3), ByBlock (-2), ByLayer (0), 0.05mm to 1.00mm, and JWW線色 (-10:
// each text keeps its own lineweight). The file form of the table is the same values as
// bytes (253, 254, 0, 5, ..., 100, 246).
inline constexpr int kTextLineweightChoices = 21;
inline constexpr int8_t TextLineweightCodes[kTextLineweightChoices] = {
    -3, -2, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, -10};

// The code of a text-lineweight choice; a choice outside 0-20 (a damaged record) counts
// as 0, 規定値.
int TextLineweightCode(int choice);
