/*
 * Builds template records in memory and leaves storing them to the caller. A built-in starts from
 * CreatedTemplateRecord, gets its options from a switch on its number and its texts from tables
 * indexed by the same number; these are UTF-8 here and become CP932 before they are copied into
 * the fixed fields. DWG records are copies of another record with some fields overwritten, so the
 * overrides have to follow the copy. Records are returned by value, and a source record is not
 * changed.
 */
#include "settings/output/builtin_templates.h"

#include <cstdio>
#include <cstring>

#include "platform/text/cp932.h"

namespace {

using plat::text::Cp932Literal;

constexpr int32_t kCreatedPercent = 100;
constexpr double kCreatedCircleDiameter = 0.4;

using DescriptionLines = const char* const[kTemplateDescriptionLines];

// Description lines of the built-in templates (UTF-8; empty lines are "").
constexpr DescriptionLines kGenericLines = {"<<<  汎用(AutoCAD以外)  >>>",
                                            "AutoCAD以外のＣＡＤでＤＸＦファイルを読みとる場合の",
                                            "モードです。ＤＸＦ保存アイコンの「汎用」と同一の設定",
                                            "となります。最も無難な出力をしますが、受け側ＣＡＤ",
                                            "の機能を活かしきれない可能性もあります。"};
// A description line has room for 59 bytes of CP932 plus the NUL, and a full-width character takes
// two. The second line here needs 57; anything past 59 would be cut off by CopyField.
constexpr DescriptionLines kR12Lines = {"<<<  AutoCAD R12(LT R2)用  >>>",
                                        "ご注意：AutoCAD以外のＣＡＤに対しては使用しないでください",
                                        "AutoCAD R12でＤＸＦ読み込み時にエラーとなってしまう",
                                        "場合に効果があります。AutoCAD専用モードです。他ＣＡＤ",
                                        "で利用される場合は｢汎用｣等を選択してください。"};
constexpr DescriptionLines kR13Lines = {
    "<< AutoCAD R13(LT95)用 >>", "AutoCAD R14でも問題なく読み取りできます。",
    "AutoCAD R14用との違いはレイヤー名の変換内容と", "全角記号文字の適正化です。文字に？マークが",
    "表示される可能性があります"};
constexpr DescriptionLines kR14Lines = {
    "<<<  AutoCAD R14(LT97･98)用  >>>", "実際に出力するＤＸＦファイルはR13になりますが、",
    "レイヤー等の出力設定にR14独自の処理をしています。", "R12やR13ではデータによってはエラーとなり",
    "読み込みを中断する可能性があります。"};
// All five entries have to be written out, since one left off would be a null pointer and not an
// empty text.
constexpr DescriptionLines k2000Lines = {
    "<<<  AutoCAD 2000(LT2000)～用  >>>", "このスタイルで保存したデータはAutoCAD R14(LT98)",
    "以前で読み込んだ場合、エラーと", "なりますので注意してください。", ""};
constexpr DescriptionLines kJwCadLines = {
    "<<<  JW_CAD用  >>>", "JW_CADにはＪＷＣ保存を利用してください。ＤＸＦで",
    "読み込むより、精度の高い変換ができます。何らかの理由に",
    "より、ＤＸＦファイルをJW_CADで利用したい", "場合のみに用意したモードです。"};
constexpr DescriptionLines kJwWinLines = {"<<<  JW_WIN用(DXF保存)  >>>",
                                          "JW_WINには、JW_CADが持っていない機能(ブロック・寸法図形",
                                          "・塗りつぶし・１６色対応等)が有ります。ＪＷＣファイル",
                                          "には、これらのデータは存在しないためＤＸＦファイル",
                                          "から読みとる必要があります。このためのモードです。"};
constexpr DescriptionLines kJwWinExplodedLines = {
    "<<<  JW_WIN(ブロック分解)  >>>", "JW_WINはＤＸＦファイル内のブロックや寸法図形を読み込む",
    "ことができます。これはJW_CADには無いメリットの大きな",
    "機能です。しかしながらブロックデータによってブロック・",
    "寸法の位置等がずれる場合があり、これを解消するモードです"};
constexpr DescriptionLines kOverseasLines = {
    "<<<  海外CAD(文字化け対策)  >>>", "文字やレイヤー名に日本語を使用すると読込み停止や",
    "文字化けする、海外のCAD向けの設定です。レイヤー名は",
    "全て半角英数字にして、半角カタカナと全角文字が混ざった",
    "文字列は細かな直線で文字を出力します。"};
constexpr DescriptionLines kHoCadLines = {
    "<<<  HO_CAD  >>>", "", "HO_CADはＪＷＣファイルからの読み込みをお奨めします", "", ""};

// Templates 1-11; the two overseas templates share their lines.
constexpr const DescriptionLines* kBuiltinDescriptions[kBuiltinDxfTemplates] = {
    &kGenericLines,  &kR12Lines,      &kR13Lines,   &kR14Lines,
    &k2000Lines,     &kJwCadLines,    &kJwWinLines, &kJwWinExplodedLines,
    &kOverseasLines, &kOverseasLines, &kHoCadLines,
};

// Same order as kBuiltinDescriptions and the cases of SetBuiltinOptions: template n is entry n -
// 1. A name may take 20 bytes in CP932, and "AutoCAD 2000(LT2000)" uses all of them, so a longer
// one would lose its end.
constexpr const char* kBuiltinNames[kBuiltinDxfTemplates] = {
    "汎用(AutoCAD以外)",
    "AutoCAD R12(LT R2)",
    "AutoCAD R13(LT95)",
    "AutoCAD R14(LT97･98)",
    "AutoCAD 2000(LT2000)",
    "JW_CAD",
    "JW_WIN",
    "JW_WIN(ブロック分解)",
    "海外のCAD(AutoCAD)",
    "海外のCAD(その他)",
    "HO_CAD",
};

// The description lines of the DWG templates the store makes, which the user may fill.
constexpr const char* kDwgDescriptions[kTemplateDescriptionLines] = {
    "<<<  自由に設定変更して利用ください  >>>", "設定名を変更する場合は",
    "「テンプレート名変更」をクリックします。", "", ""};

// Copies a CP932 text into a field of `size` bytes, NUL-padded, keeping the last byte NUL.
void CopyField(char* field, size_t size, const std::string& text) {
  // The field may hold a longer text from a copied record; clearing it first removes the remains
  // and supplies the closing NUL.
  std::memset(field, 0, size);
  // For a 21-byte name the limit is 20 bytes. If byte 20 is the first half of a double-byte
  // character, 19 are copied.
  size_t n = plat::text::SafeCutLength(text, size - 1);
  std::memcpy(field, text.data(), n);
}

// n must be 1 to kBuiltinDxfTemplates, which BuiltinDxfTemplate checks before the call; the tables
// are indexed without another test.
void SetBuiltinTexts(DxfTemplateRecord* r, int n) {
  SetTemplateName(r, Cp932Literal(kBuiltinNames[n - 1]));
  for (int line = 0; line < kTemplateDescriptionLines; ++line) {
    SetTemplateDescription(r, line, Cp932Literal((*kBuiltinDescriptions[n - 1])[line]));
  }
}

// Layer names of half-width letters and digits, at most 31 bytes, blanks replaced.
void SetAsciiLayerNames(DxfTemplateRecord* r) {
  r->layer_names_ascii_only = 1;
  r->layer_names_max31 = 1;
  r->layer_names_spaces_to_under = 1;
}

// The layer-name options of the AutoCAD R13 and later templates: kana to full width,
// symbols cut, 31 bytes, blanks replaced; neither ASCII only nor serial numbers.
void SetAutoCadLayerNames(DxfTemplateRecord* r) {
  // The zeros are written out because the record is not always fresh: DwgTemplateInitialValues
  // passes the R12 built-in, where layer_names_ascii_only is already 1.
  r->layer_names_ascii_only = 0;
  r->layer_names_kana_to_full = 1;
  r->layer_names_cut_symbols = 1;
  r->layer_names_max31 = 1;
  r->layer_names_serial_only = 0;
  r->layer_names_spaces_to_under = 1;
}

// The AutoCAD R13 options, which R14 and 2000 build on.
void SetR13Options(DxfTemplateRecord* r) {
  SetAutoCadLayerNames(r);
  r->symbol_texts_as_mtext = 1;
  r->spread_texts_as_mtext = 1;
  r->correct_text_size = 1;
  r->lines_as_polylines = 1;
  r->point_mode = 1;
  r->dxf_style = kDxfStyleR13;
}

// Plain geometry for programs that take little from DXF: fills as hatching, ellipses as
// lines, six colours.
void SetPlainGeometry(DxfTemplateRecord* r) {
  r->fills_as_hatching = 1;
  r->ellipses_as_lines = 1;
  r->six_colours = 1;
}

// Overseas programs: ASCII layer names, six colours, texts with kana as strokes.
void SetOverseasOptions(DxfTemplateRecord* r) {
  SetAsciiLayerNames(r);
  r->six_colours = 1;
  r->stroke_mode = kStrokeKanaTexts;
  r->block_names_max31 = 1;
}

// Sets only what differs from a created record, so it has to be given a fresh one. Fields a case
// does not name stay 0: templates 1, 6, 7, 8 and 11 set no dxf_style and so keep kDxfStyleGeneric,
// and all but 9 and 10 keep kStrokeNone.
void SetBuiltinOptions(DxfTemplateRecord* r, int n) {
  // Every built-in gathers the Jw_cad auxiliary lines onto one layer.
  r->aux_lines_on_one_layer = 1;
  switch (n) {
    case 1:  // generic, for programs other than AutoCAD
      SetPlainGeometry(r);
      r->layer_names_serial_only = 1;
      r->explode_blocks = 1;
      // 4 is 水 in the field's list of colours; the cases that leave it out keep 0, ByBlock.
      r->dimension_line_colour = 4;
      break;
    case 2:  // AutoCAD R12
      SetAsciiLayerNames(r);
      r->correct_text_size = 1;
      r->lines_as_polylines = 1;
      r->point_mode = 1;
      r->dxf_style = kDxfStyleR12;
      r->block_names_max31 = 1;
      break;
    case 3:  // AutoCAD R13
      SetR13Options(r);
      r->block_names_max31 = 1;
      break;
    case 4:  // AutoCAD R14
      SetR13Options(r);
      break;
    case 5:  // AutoCAD 2000
      // Has to come first, as it sets the R13 style that is replaced below. The layer lineweights
      // apply to the 2000 style only, so the two lines after it belong together.
      SetR13Options(r);
      r->lineweights_by_layer = 1;
      r->dxf_style = kDxfStyle2000;
      break;
    case 6:  // JW_CAD
      SetPlainGeometry(r);
      r->explode_blocks = 1;
      r->easy_save_note = 1;
      r->dimension_line_colour = 4;
      break;
    case 7:  // JW_WIN
      r->dimension_line_colour = 4;
      break;
    case 8:  // JW_WIN with blocks exploded
      r->explode_blocks = 1;
      r->easy_save_note = 5;
      r->dimension_line_colour = 4;
      break;
    case 9:  // overseas AutoCAD
      SetOverseasOptions(r);
      r->correct_text_size = 1;
      r->lines_as_polylines = 1;
      r->dxf_style = kDxfStyleR13;
      break;
    case 10:  // other overseas programs
      SetOverseasOptions(r);
      r->dxf_style = kDxfStyleR12;
      break;
    case 11:  // HO_CAD
      SetPlainGeometry(r);
      r->easy_save_note = 1;
      r->dimension_line_colour = 4;
      r->block_names_max31 = 1;
      break;
    default:
      break;
  }
}

}  // namespace

DxfTemplateRecord CreatedTemplateRecord() {
  DxfTemplateRecord r = {};
  r.line_pattern_pitch = kCreatedPercent;
  r.text_height_percent = kCreatedPercent;
  r.text_width_percent = kCreatedPercent;
  r.point_circle_diameter = kCreatedCircleDiameter;
  r.leader_circle_diameter = kCreatedCircleDiameter;
  return r;
}

DxfTemplateRecord BuiltinDxfTemplate(int n) {
  DxfTemplateRecord r = CreatedTemplateRecord();
  // Tested before the tables are indexed; the record returned here has an empty name and
  // description.
  if (n < 1 || n > kBuiltinDxfTemplates) return r;
  SetBuiltinOptions(&r, n);
  SetBuiltinTexts(&r, n);
  return r;
}

DxfTemplateRecord DwgTemplateInitialValues(int version) {
  switch (version) {
    case 1: {
      DxfTemplateRecord r = BuiltinDxfTemplate(3);
      r.dwg_version = 1;
      SetTemplateName(&r, Cp932Literal("AutoCAD R13(LT95)～"));
      return r;
    }
    case 2: {
      // The R12 values turned into R13/R14 ones; the multi-line text options stay off.
      DxfTemplateRecord r = BuiltinDxfTemplate(2);
      // Supplies the R14 name and description only. The size correction, polylines and point mode
      // come from the R12 record and equal those of R14, so the result differs from built-in 4
      // just in the two multi-line text flags, which are 0, and in dwg_version.
      DxfTemplateRecord r14 = BuiltinDxfTemplate(4);
      std::memcpy(r.name, r14.name, sizeof r.name);
      std::memcpy(r.description, r14.description, sizeof r.description);
      SetAutoCadLayerNames(&r);
      r.dxf_style = kDxfStyleR13;
      r.dwg_version = 2;
      r.block_names_max31 = 0;
      return r;
    }
    case 3: {
      DxfTemplateRecord r = BuiltinDxfTemplate(5);
      r.dwg_version = 3;
      return r;
    }
    default: {
      DxfTemplateRecord r = BuiltinDxfTemplate(2);
      r.dwg_version = 0;
      return r;
    }
  }
}

DxfTemplateRecord DwgTemplateFromDxf(const DxfTemplateRecord& source, int k) {
  // Name and options are taken over from the source as they are. DXF templates 2-5 pair with k
  // 0-3, so template 4, R14, goes with k = 2.
  DxfTemplateRecord r = source;
  for (int line = 0; line < kTemplateDescriptionLines; ++line) {
    SetTemplateDescription(&r, line, Cp932Literal(kDwgDescriptions[line]));
  }
  r.dwg_version = static_cast<uint8_t>(k);
  return r;
}

DxfTemplateRecord DwgUserTemplate(const DxfTemplateRecord& last, int n) {
  // What is not overwritten below carries over from DWG template 4, such as its description, the
  // text size correction and the percentages.
  DxfTemplateRecord r = last;
  SetAutoCadLayerNames(&r);
  r.symbol_texts_as_mtext = 1;
  r.spread_texts_as_mtext = 1;
  r.dxf_style = kDxfStyle2000;
  r.lineweights_by_layer = 1;
  // With 0 the easy save shows the description lines, not the JWC or JWW note that a copied record
  // might ask for.
  r.easy_save_note = 0;
  r.dwg_version = 3;
  r.block_names_max31 = 0;
  SetTemplateName(&r, UserTemplateName(n));
  return r;
}

void SetTemplateName(DxfTemplateRecord* record, const std::string& cp932) {
  CopyField(record->name, sizeof record->name, cp932);
}

void SetTemplateDescription(DxfTemplateRecord* record, int line, const std::string& cp932) {
  if (line < 0 || line >= kTemplateDescriptionLines) return;
  CopyField(record->description[line], kTemplateDescriptionSize, cp932);
}

std::string UserTemplateName(int n) {
  // Room to spare: "設定(200)" takes 4 + 5 = 9 bytes. Cutting to the name field is left to
  // SetTemplateName.
  char text[kTemplateNameSize * 2];
  std::snprintf(text, sizeof text, "%s(%d)", Cp932Literal("設定").c_str(), n);
  return text;
}

std::string TemplateName(const DxfTemplateRecord& record) {
  // strnlen stops at the end of the field, so a record whose 21 name bytes hold no NUL is still
  // read within bounds; the resize then brings it down to 20 bytes.
  std::string name(record.name, strnlen(record.name, sizeof record.name));
  name.resize(plat::text::SafeCutLength(name, kTemplateNameMaxBytes));
  return name;
}

DxfTemplateHeader NewStoreHeader() {
  DxfTemplateHeader h = {};
  std::string title = Cp932Literal("Ordavin DXF書き込み設定ファイル");
  // Copies at most one byte less than the field, so the zero from the initialisation ends the
  // title.
  std::memcpy(h.title, title.data(), plat::text::SafeCutLength(title, sizeof h.title - 1));
  h.current_dwg = 4;
  // Counts the templates only, 100 DXF + 200 DWG = 300, not the header or the option path record.
  h.record_count = kDxfTemplateCount + kDwgTemplateCount;
  h.reserved = 0;
  h.current_dxf = 4;
  return h;
}

OptionPathRecord NewOptionPathRecord() {
  OptionPathRecord r = {};
  r.factor_a = 0.001;
  r.factor_b = 0.001;
  // Each copy writes 11 characters and a NUL; the rest of the path field stays zero from the
  // initialisation.
  std::strcpy(r.path_a, "UnSettingUp");
  std::strcpy(r.path_b, "UnSettingUp");
  return r;
}
