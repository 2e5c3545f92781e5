/*
 * Lets the user edit the output templates for DXF and DWG and then writes the drawing with the
 * chosen one. ShowTemplate takes the current record of QxTemplateStore into the members,
 * DoDataExchange moves them to and from the controls, and StoreControls puts them back into the
 * record for SaveDxfTemplate. DwgOutputMode decides which list, index and radios are in use, so it
 * must be set before the dialog opens and stay until it has closed. Execution and the batch start
 * store the template themselves; otherwise OnDestroy does, also after a cancel.
 */
#include "app/output_settings/dxf_write_settings_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/convert/dwg_converters.h"
#include "app/output_settings/edit_bounds.h"
#include "core/batch_flags.h"
#include "core/colour_maps.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "dxf/name_conversion.h"
#include "dxf/writer.h"
#include "platform/fs/fs.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/template_store.h"
#include "store/drawing_file.h"
#include "store/output_path.h"
#include "store/output_target.h"
#include "store/record_buffers.h"

DxfWriteDialogState QxDxfWriteDialog;
DxfWriteDialogHooks QxDxfWriteDialogHooks;

// Assigning a new value restores the declared defaults. QxDxfWriteDialogHooks is left as it is.
void ResetDxfWriteDialogState() { QxDxfWriteDialog = DxfWriteDialogState(); }

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;
using namespace dxfdlg;

constexpr gdi::ColorRef kButtonFace = 0xF0F0F0;
// The limits hold for the edit, the slider, the stored value and the painted sample alike;
// PatternStep relies on them for a step that can be drawn.
constexpr int kPitchLow = 75, kPitchHigh = 125;
constexpr int kMaxDecimals = 12;
constexpr int kSampleLength = 175;  // pixels of the pattern sample
constexpr int kDimLineColourLabel = 1913;

// The byte flags of the template that a check box edits directly: control and offset.
struct FlagField {
  int id;
  int offset;
};
// A row's position is also its index in flags_: control 1021 is row 0, so it is flags_[0] and byte
// 0 of the record. kFlagCount must match the number of rows. Options with more than two states,
// such as 1037 with 1047, are not listed and are handled in DoDataExchange.
constexpr FlagField kFlagFields[] = {
    {1021, 0},  {1032, 1},  {1033, 2},  {1034, 3},  {1035, 4},  {1031, 5},  {1020, 6},
    {1022, 10}, {1023, 11}, {1026, 12}, {1028, 13}, {1029, 14}, {1024, 15}, {1036, 18},
    {1038, 20}, {1040, 21}, {1185, 22}, {1186, 23}, {1187, 24}, {1025, 25}, {1039, 28},
    {1027, 30}, {1030, 31}, {1041, 32}, {1042, 37}, {1043, 38}, {1044, 39}, {1045, 41},
    {1046, 42}, {1049, 46}, {1048, 48}, {1050, 50}, {1055, 1531}};
// These bytes have no control. ShowTemplate keeps them in reserved_ and StoreControls writes them
// back unchanged.
constexpr int kReservedOffsets[4] = {7, 8, 9, 33};

// Returns a reference, so the same helper reads and writes a byte of the record. The offset is not
// checked and must lie inside the record.
uint8_t& Byte(DxfTemplateRecord& r, int offset) { return reinterpret_cast<uint8_t*>(&r)[offset]; }

// The position of a radio is the value stored in the template, so the fourth one, kStyle2000,
// stands for dxf_style 3. Reordering would change the meaning of saved templates.
constexpr int kStyleRadios[4] = {kStyleGeneric, kStyleR12, kStyleR13, kStyle2000};
constexpr int kDwgRadios[4] = {kDwgR12, kDwgR13, kDwgR14, kDwg2000};

// The templates store positions in these four lists, not the texts. A new choice belongs at the
// end, and the upper limit in SelectChoices (8, 5, 20 and 9) must then grow with it.
const char* const kDimColours[] = {"ByBlock", "赤", "黄", "緑", "水", "青", "紫", "白or黒", "ByLayer"};
const char* const kStretchChoices[] = {"自動", "0", "0.1", "0.12", "0.123", "0.1234"};
const char* const kLineweights[] = {"規定値", "ByBlock", "ByLayer", "0.05mm", "0.09mm", "0.13mm", "0.15mm",
                                    "0.18mm", "0.20mm",  "0.25mm",  "0.30mm", "0.35mm", "0.40mm", "0.50mm",
                                    "0.53mm", "0.60mm",  "0.70mm",  "0.80mm", "0.90mm", "1.00mm", "JWW線色"};
const char* const kBasePoints[] = {"標準", "左下", "中下", "右下", "左中", "中中", "右中", "左上", "中上", "右上"};

// Inside the dialog's methods the name Check finds the member that reads a control, not this
// helper.
ui::Control Check(int id, const char* caption, int x, int y, int w = 214) {
  return ui::CheckBox(id, caption, {x, y, w, 10});
}
ui::Control Note(int id, int x, int y) { return ui::Button(id, "←解説", {x, y, 34, 12}); }

// Positions are in dialog units, which OnPaint converts to pixels. Several DXF and DWG controls
// are laid on the same spot, and ShowModeControls must show one set and hide the other. The
// execute and batch start buttons share a place in the same way and are chosen in OnInitDialog.
ui::DialogTemplate DxfWriteTemplate() {
  std::vector<ui::Control> c;
  // Templates.
  c.push_back(ui::GroupBox("変換設定テンプレート", {6, 4, 180, 174}, 1382));
  c.push_back(ui::GroupBox("変換設定テンプレート", {6, 4, 180, 174}, 1390));
  c.push_back(ui::List(kDxfList, {12, 16, 168, 96}, ui::kNotify | ui::kVScroll));
  c.push_back(ui::List(kDwgList, {12, 16, 168, 96}, ui::kNotify | ui::kVScroll));
  c.push_back(ui::Button(kRename, "名前変更", {12, 116, 40, 14}));
  c.push_back(ui::Button(kRenameHidden, "テンプレート名変更", {12, 116, 80, 14}, ui::kHidden));
  c.push_back(ui::Button(kCopy, "コピー", {56, 116, 36, 14}));
  c.push_back(ui::Button(kPaste, "貼付け", {96, 116, 36, 14}, ui::kDisabled));
  c.push_back(ui::Button(kDxfReset, "初期化", {136, 116, 44, 14}));
  c.push_back(ui::Button(kDwgReset, "初期化", {136, 116, 44, 14}));
  c.push_back(ui::Button(kOverseas, "海外CAD設定化", {12, 134, 76, 14}));
  const char* reset_lines[] = {"設定が、おかしくなった場合は「初期化」ボタン", "を押してください。ＣＡＤ別の設定値1～12まで",
                               "を初期値に戻します。13番以降のユーザが", "登録したデータは書き換えしません。"};
  for (int i = 0; i < 4; ++i) {
    // The four lines get the ids 1385 to 1388, which ShowModeControls lists one by one. They cover
    // the place of the kOverseas button, which belongs to the DWG mode.
    c.push_back(ui::Label(1385 + i, reset_lines[i], {10, 134 + 10 * i, 172, 9}, ui::kCenter));
  }
  c.push_back(ui::GroupBox("ＤＸＦのスタイル", {6, 182, 180, 60}, 1383));
  // The last number is the same for the radios of one choice and differs between choices: 1 for
  // the DXF style, 2 for the DWG version, 3 for the colours and 4 for the dimension style.
  c.push_back(ui::Radio(kStyleGeneric, "AutoCAD以外(汎用)", {12, 194, 160, 10}, 1));
  c.push_back(ui::Radio(kStyleR12, "AutoCAD R12(LTR2)用", {12, 206, 160, 10}, 1));
  c.push_back(ui::Radio(kStyleR13, "AutoCAD R13･14(LT95･97･98)", {12, 218, 160, 10}, 1));
  c.push_back(ui::Radio(kStyle2000, "AutoCAD 2000～", {12, 230, 160, 10}, 1));
  c.push_back(ui::GroupBox("ＤＷＧファイルのバージョン", {6, 182, 180, 60}, 1384));
  c.push_back(ui::Radio(kDwgR12, "AutoCAD R12 (LT R2)", {12, 194, 160, 10}, 2));
  c.push_back(ui::Radio(kDwgR13, "AutoCAD R13(LT95)", {12, 206, 160, 10}, 2));
  c.push_back(ui::Radio(kDwgR14, "AutoCAD R14(LT97･LT98)", {12, 218, 160, 10}, 2));
  c.push_back(ui::Radio(kDwg2000, "AutoCAD 2000(LT2000)", {12, 230, 160, 10}, 2));
  c.push_back(ui::Label(1389,
                        "   ＜＜＜ご注意＞＞＞\nＤＷＧファイルは外部の変換プログラムで作成します。\n変換プログラムが"
                        "インストールされていない場合は\nＤＷＧ保存できません。",
                        {6, 246, 180, 40}, ui::kHidden));
  // Colours and line patterns.
  c.push_back(ui::GroupBox("表示色", {6, 246, 180, 44}));
  c.push_back(ui::Radio(kColours255, "２５５色", {12, 258, 46, 10}, 3));
  c.push_back(ui::Radio(kColours6, "６色", {62, 258, 34, 10}, 3));
  c.push_back(ui::Button(1199, "色変換設定", {112, 256, 68, 14}));
  c.push_back(ui::CheckBox(kLockedColourCheck, "表示のみﾚｲﾔの色指定", {12, 274, 100, 10}));
  c.push_back(ui::Button(kLockedColourButton, "設定", {116, 272, 30, 14}));
  c.push_back(ui::GroupBox("ラインパターンピッチ", {6, 292, 180, 46}));
  c.push_back(ui::Edit(kPitchEdit, {12, 303, 24, 12}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId, "％", {38, 305, 10, 10}));
  c.push_back(ui::Slider(kPitchSlider, {50, 302, 104, 14}));
  c.push_back(ui::Button(1156, "？", {158, 302, 16, 14}));
  c.push_back(ui::OwnerDrawn(kPatternSample, {12, 320, 120, 10}));
  c.push_back(ui::Button(1190, "詳細設定", {136, 318, 44, 14}));
  // Scale, line types, layers.
  c.push_back(ui::Label(kScaleText, "Scale=1/???", {192, 7, 80, 10}));
  c.push_back(ui::Button(kScaleNote, "解説", {274, 4, 30, 14}));
  c.push_back(ui::Button(1285, "線種名の設定", {308, 4, 64, 14}));
  c.push_back(ui::Button(1206, "ＪＷＦファイルの参照", {192, 22, 90, 14}));
  c.push_back(ui::Button(kBatchDisplay, "｢一括変換｣表示関連の設定変更", {286, 22, 86, 14}));
  c.push_back(ui::GroupBox("レイヤー名の補正", {192, 40, 180, 112}));
  c.push_back(Check(1021, "半角英数字のみにする", 198, 52, 170));
  c.push_back(Check(1031, "半角スペースを ＿　に変換", 198, 64, 170));
  c.push_back(Check(1032, "半角カタカナの全角化", 198, 76, 170));
  c.push_back(Check(1033, "全角記号のカット", 198, 88, 170));
  c.push_back(Check(1034, "文字数を31(ﾊﾞｲﾄ)にする", 198, 100, 170));
  c.push_back(Check(1035, "一連番号のみにする", 198, 112, 170));
  c.push_back(Check(1039, "Jw_cadのレイヤー番号をカット", 198, 124, 170));
  c.push_back(Check(1045, "Jw_cadのグループレイヤーをカット", 198, 136, 170));
  c.push_back(Check(1040, "JW_CAD補助線・色は特定ﾚｲﾔｰにまとめる", 192, 156));
  c.push_back(Check(1041, "JW_CAD補助線・色は出力しない", 192, 168));
  c.push_back(Check(1038, "非表示レイヤーは出力しない", 192, 180));
  c.push_back(Check(1043, "保護レイヤーは非表示レイヤーにする", 192, 192));
  c.push_back(ui::GroupBox("線の太さ(AutoCAD 2000以上で利用可能)", {192, 206, 180, 52}));
  c.push_back(Check(1185, "Jw_cadの線色別線太さを出力", 198, 218, 130));
  c.push_back(Check(1186, "レイヤー別の線太さを出力する", 198, 230, 130));
  c.push_back(Check(1187, "AutoCAD画面上で線の太さを表示する", 198, 242, 170));
  c.push_back(ui::Button(1260, "←設定", {332, 216, 34, 13}));
  c.push_back(Check(1020, "ブロックを分解する", 192, 264));
  c.push_back(Check(1055, "ブロック名を31文字以下とする", 192, 276, 136));
  c.push_back(Note(1265, 334, 275));
  c.push_back(Check(1028, "塗り潰しをハッチングで処理する", 192, 290));
  c.push_back(Check(1029, "楕円を細かな直線化", 192, 302, 96));
  c.push_back(Check(1050, "(円も直線化)", 292, 302, 76));
  c.push_back(Check(1036, "連続した線をポリラインで出力", 192, 314));
  c.push_back(Check(1037, "点を塗潰した円で出力", 192, 326, 100));
  c.push_back(Check(1047, "円で出力", 296, 326, 60));
  // Texts.
  c.push_back(Check(1027, "ﾏﾙﾁﾃｷｽﾄMSｺﾞｼｯｸ出力", 378, 6, 130));
  c.push_back(Note(1256, 518, 5));
  c.push_back(Check(1030, "ExtFont2.shxで出力", 378, 18, 90));
  c.push_back(Note(1257, 470, 17));
  c.push_back(ui::Button(1442, "入手先へGo", {508, 17, 48, 12}));
  c.push_back(Check(1046, "DﾃｷｽﾄMSｺﾞｼｯｸ出力(文字高さ基準)", 378, 30));
  c.push_back(Check(1048, "DﾃｷｽﾄMSｺﾞｼｯｸ出力(文字幅を基準)", 378, 42));
  c.push_back(Check(1052, "全ての文字をストロークフォントで出力", 378, 54, 140));
  c.push_back(Note(1264, 522, 53));
  c.push_back(Check(1053, "全角文字と半角カタカナをストロークフォントで出力", 378, 66));
  c.push_back(Check(1054, "保護(表示のみ)レイヤーだけをSFで出力", 378, 78));
  c.push_back(ui::Label(ui::kStaticId, "文字サイズ補正", {378, 96, 58, 10}));
  c.push_back(ui::Label(ui::kStaticId, "横", {438, 96, 10, 10}));
  c.push_back(ui::Edit(kTextWidth, {448, 94, 30, 12}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId, "％  縦", {480, 96, 22, 10}));
  c.push_back(ui::Edit(kTextHeight, {504, 94, 30, 12}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId, "％", {536, 96, 10, 10}));
  c.push_back(ui::Label(ui::kStaticId, "文字の位置補正", {378, 112, 58, 10}));
  c.push_back(ui::Label(ui::kStaticId, "横", {438, 112, 10, 10}));
  c.push_back(ui::Edit(kShiftX, {448, 110, 30, 12}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId, "％  縦", {480, 112, 22, 10}));
  c.push_back(ui::Edit(kShiftY, {504, 110, 30, 12}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId, "％", {536, 112, 10, 10}));
  c.push_back(ui::Label(ui::kStaticId, "文字太さ", {378, 129, 40, 10}));
  c.push_back(ui::Combo(kTextLineweight, {420, 127, 76, 120}, ui::kDropDownList | ui::kVScroll));
  c.push_back(Note(1258, 500, 127));
  c.push_back(ui::Label(ui::kStaticId, "文字基点", {378, 145, 40, 10}));
  c.push_back(ui::Combo(kTextBasePoint, {420, 143, 76, 120}, ui::kDropDownList | ui::kVScroll));
  c.push_back(Note(1259, 500, 143));
  c.push_back(ui::Button(1263, "文字スタイル名の変更", {378, 160, 96, 14}));
  c.push_back(Check(1025, "半角文字=>全角", 378, 180));
  c.push_back(Check(1042, "全角文字=>半角", 378, 192));
  c.push_back(Check(1022, "記号文字等はマルチテキストで出力", 378, 204));
  c.push_back(Check(1023, "均等割付文字をマルチテキストで出力", 378, 216));
  c.push_back(Check(1026, "AutoCAD用に文字サイズを補正する", 378, 228));
  c.push_back(ui::Label(ui::kStaticId, "点の円の直径", {378, 246, 60, 10}));
  c.push_back(ui::Edit(kPointDiameter, {440, 244, 30, 12}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId, "mm", {472, 246, 14, 10}));
  // Dimensions and decimals.
  c.push_back(ui::GroupBox("寸法図形(Dimension)引出し線端部は塗潰し円で固定です", {604, 4, 222, 120}));
  c.push_back(Check(1044, "ＪＷＷ寸法図形を出力", 610, 16, 170));
  c.push_back(Check(1049, "寸法文字位置を無条件で保持する", 610, 28, 170));
  c.push_back(ui::Radio(kDimLength, "長さ寸法", {610, 40, 60, 10}, 4));
  c.push_back(ui::Radio(kDimParallel, "平行寸法", {676, 40, 60, 10}, 4));
  c.push_back(ui::Label(ui::kStaticId, "スタイル", {610, 56, 30, 10}));
  c.push_back(ui::Label(ui::kStaticId, "名前", {642, 56, 18, 10}));
  c.push_back(ui::Edit(kDimStyleName, {662, 54, 100, 12}, ui::kAutoHScroll));
  c.push_back(ui::Label(ui::kStaticId, "端部円直径", {610, 72, 44, 10}));
  c.push_back(ui::Edit(kLeaderDiameter, {656, 70, 30, 12}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId, "mm", {688, 72, 14, 10}));
  c.push_back(ui::Label(ui::kStaticId, "ストレッチ後の小数点桁数", {610, 88, 96, 10}));
  c.push_back(ui::Combo(kStretchDecimals, {708, 86, 56, 100}, ui::kDropDownList));
  c.push_back(ui::Label(kDimLineColourLabel, "寸法線の色", {610, 106, 44, 10}, ui::kHidden));
  // The list is hidden but still filled, selected and read back, and that is how the stored
  // dimension line colour survives when the template is saved.
  c.push_back(ui::Combo(kDimLineColour, {656, 104, 60, 100}, ui::kDropDownList | ui::kHidden));
  c.push_back(ui::CheckBox(kDecimalsJwcOnly, "小数点有効桁数をJWC=>DWG･DXFのみで機能させる・・・↓↓↓",
                           {580, 130, 246, 12}));
  c.push_back(ui::Label(kDecimalsLabel, "小数点有効桁数", {610, 156, 60, 10}));
  c.push_back(ui::Edit(kDecimalsEdit, {672, 154, 22, 12}, ui::kRight));
  c.push_back(ui::Spin(kDecimalsSpin, {694, 154, 9, 12}, kDecimalsEdit));
  c.push_back(ui::Button(1636, "小数点桁数について", {708, 153, 76, 14}));
  c.push_back(Check(1024, "範囲データを無効にする", 604, 174));
  c.push_back(ui::CheckBox(kLineColourFix, "線色の補正", {604, 186, 80, 10}, ui::kHidden));
  // Output file and the explanation panel.
  c.push_back(ui::OwnerDrawn(kExplanationPanel, {6, 344, 236, 74}));
  c.push_back(ui::Label(kOutputLabel, "保存ファイル名", {250, 344, 60, 10}));
  c.push_back(ui::Edit(kOutputEdit, {250, 356, 330, 13}, ui::kReadOnly | ui::kAutoHScroll));
  c.push_back(ui::Button(kFolder, "フォルダ", {250, 373, 44, 14}));
  c.push_back(ui::Button(kNaming, "名前設定", {298, 373, 44, 14}));
  c.push_back(ui::Button(kNamingHelp, "？", {346, 373, 16, 14}));
  c.push_back(ui::Button(kManual, "手動設定", {366, 373, 44, 14}));
  c.push_back(ui::OwnerDrawn(kNamingLine, {250, 392, 330, 12}));
  c.push_back(ui::Button(kExecute, "変換実行", {700, 344, 80, 18}, ui::kDefaultButton));
  c.push_back(ui::Button(kBatchStart, "一括変換開始", {700, 344, 80, 18}, ui::kDefaultButton));
  c.push_back(ui::Button(kApply, "適用", {700, 366, 80, 16}));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {700, 386, 80, 16}));
  c.push_back(ui::Button(kReport, "設定値をテキストファイル出力", {660, 406, 140, 14}, ui::kHidden));
  return {167, "ＤＸＦ・ＤＷＧファイル出力設定", 832, 424, {}, std::move(c)};
}

// True for JWC and JWW drawings alike. OnInitDialog uses it to decide whether the decimals can be
// edited.
bool JwSource() {
  const int32_t kind = QxRecordBuffers.header.source_kind;
  return kind == kSourceJwc || kind == kSourceJww;
}

// The settings are fixed arrays that may be full to the last byte without a closing zero, so the
// length is limited by the array's size.
std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The path with its extension replaced (the folder and name kept).
std::string WithExtension(const std::string& path, const char* ext) {
  // The new extension is given with its dot, as in ".DXF".
  plat::fs::PathParts p = plat::fs::SplitPath(path);
  p.ext = ext;
  return plat::fs::JoinPath(p);
}

}  // namespace

// The flag member behind a check box of the table above (nullptr for other controls).
int* CDxfWriteSetDlg::FlagOf(int id) {
  // The pointer leads into flags_ itself, so a caller can change the flag through it. Callers that
  // use the result without a test must pass an id that is in the table.
  for (int i = 0; i < kFlagCount; ++i) {
    if (kFlagFields[i].id == id) return &flags_[i];
  }
  return nullptr;
}

CDxfWriteSetDlg::CDxfWriteSetDlg(ui::Dialog* parent) : Dialog(DxfWriteTemplate(), parent) {}

bool CDxfWriteSetDlg::DwgMode() const { return QxTemplateStore.DwgOutputMode != 0; }
int CDxfWriteSetDlg::ListId() const { return DwgMode() ? kDwgList : kDxfList; }

// The DXF and the DWG list each remember their own index, so work in one mode leaves the selection
// of the other alone.
int CDxfWriteSetDlg::CurrentIndex() const {
  const DxfTemplateHeader& h = QxTemplateStore.CurrentTemplateHeader;
  return DwgMode() ? h.current_dwg : h.current_dxf;
}

void CDxfWriteSetDlg::SetCurrentIndex(int index) {
  if (index < 0) return;  // nothing selected: the index stays
  DxfTemplateHeader& h = QxTemplateStore.CurrentTemplateHeader;
  (DwgMode() ? h.current_dwg : h.current_dxf) = index;
}

// Gives the length in pixels of one dash and gap of the sample, exaggerated so that small changes
// can be seen. With d as the squared distance from 100 plus 100, a pitch of 90 gives d = 200 and a
// step of 2000 / 200 = 10, and 110 gives 200 * 20 / 100 = 40. The limits 75 and 125 give 2 and
// 145.
int CDxfWriteSetDlg::PatternStep(int pitch) {
  if (pitch == 100) return 20;
  const int d = (pitch - 100) * (pitch - 100) + 100;
  return pitch < 100 ? 2000 / d : d * 20 / 100;
}

// Runs in both directions: UpdateData(true) fills the members from the controls and
// UpdateData(false) shows them. When showing, it does not touch the drop-down lists, which
// SelectChoices has to set.
void CDxfWriteSetDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < kFlagCount; ++i) ui::DdxCheck(dx, kFlagFields[i].id, flags_[i]);
  ui::DdxInt(dx, kPitchEdit, pitch_, kPitchLow, kPitchHigh);
  ui::DdxInt(dx, kTextWidth, text_width_, 1, 3000);
  ui::DdxInt(dx, kTextHeight, text_height_, 1, 3000);
  ui::DdxInt(dx, kShiftX, shift_x_);
  ui::DdxInt(dx, kShiftY, shift_y_);
  ui::DdxDouble(dx, kPointDiameter, point_diameter_, 0.0, 10.0);
  ui::DdxDouble(dx, kLeaderDiameter, leader_diameter_, 0.0, 10.0);
  ui::DdxInt(dx, kDecimalsEdit, decimals_);
  ui::DdxCheck(dx, kDecimalsJwcOnly, decimals_jwc_only_);
  ui::DdxCheck(dx, kLockedColourCheck, locked_colour_);
  ui::DdxCheck(dx, 1054, stroke_locked_only_);
  ui::DdxCp932(dx, kDimStyleName, dim_name_, 31);
  ui::DdxCp932(dx, kOutputEdit, output_, kMaxPath - 1);
  // The point and stroke options are one field each, shown as two check boxes.
  int filled = points_ == 1, circles = points_ == 2, all = stroke_ == 1, kana = stroke_ == 2;
  ui::DdxCheck(dx, 1037, filled);
  ui::DdxCheck(dx, 1047, circles);
  ui::DdxCheck(dx, 1052, all);
  ui::DdxCheck(dx, 1053, kana);
  if (dx.saving()) {
    // If both boxes of a pair are ticked the first one wins, so 1037 with 1047 gives 1. With
    // neither ticked the value is 0.
    points_ = filled ? 1 : circles ? 2 : 0;
    stroke_ = all ? 1 : kana ? 2 : 0;
    // A group with no radio set leaves its member as it was.
    for (int i = 0; i < 4; ++i) {
      if (Check(kStyleRadios[i])) dxf_style_ = i;
      if (Check(kDwgRadios[i])) dwg_version_ = i;
    }
    six_colours_ = Check(kColours6) ? 1 : 0;
    dim_style_ = Check(kDimParallel) ? 1 : 0;
    // A list without a selection would give a negative index; it is taken as the first choice.
    dim_colour_ = std::max(0, Selection(kDimLineColour));
    stretch_decimals_ = std::max(0, Selection(kStretchDecimals));
    text_lineweight_ = std::max(0, Selection(kTextLineweight));
    base_point_ = std::max(0, Selection(kTextBasePoint));
  } else {
    for (int i = 0; i < 4; ++i) {
      SetCheck(kStyleRadios[i], dxf_style_ == i);
      SetCheck(kDwgRadios[i], dwg_version_ == i);
    }
    SetCheck(kColours255, six_colours_ == 0);
    SetCheck(kColours6, six_colours_ != 0);
    SetCheck(kDimLength, dim_style_ == 0);
    SetCheck(kDimParallel, dim_style_ != 0);
    SetPos(kPitchSlider, pitch_);
    SetPos(kDecimalsSpin, decimals_);
    // Text line weights apply to style 3 only. StoreControls writes 0 for the lower styles, so a
    // hidden list has no effect on the template.
    ShowItem(kTextLineweight, dxf_style_ > 2);
  }
}

// Copies the record into the members and limits what a template may hold to the range the controls
// know. No control changes until UpdateData(false), and the drop-down lists need SelectChoices as
// well.
void CDxfWriteSetDlg::ShowTemplate() {
  DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  // Once the JWW to DXF colour map has been edited, the template is put on 255 colours. This
  // changes the record itself, so the next save keeps it. OnDestroy clears the mark.
  if (QxColourMapFlags.ColorMapJwwToDxfEdited != 0) t.six_colours = 0;
  for (int i = 0; i < kFlagCount; ++i) flags_[i] = Byte(t, kFlagFields[i].offset) != 0;
  for (int i = 0; i < 4; ++i) reserved_[i] = Byte(t, kReservedOffsets[i]);
  // Modes above 2 have no check box and count as 0.
  points_ = t.point_mode <= 2 ? t.point_mode : 0;
  stroke_ = t.stroke_mode <= 2 ? t.stroke_mode : 0;
  // The record holds the digits less two, so -2 means no decimals and 1 means three. StoreControls
  // does the reverse.
  decimals_ = std::clamp(t.decimals_minus_2 + 2, 0, kMaxDecimals);
  // The check box has the opposite sense of the stored field: it is ticked when round_every_source
  // is 0.
  decimals_jwc_only_ = t.round_every_source == 0;
  six_colours_ = t.six_colours != 0;
  // Later styles and versions than the dialog knows are shown as the last radio, index 3.
  dxf_style_ = std::min<int>(t.dxf_style, 3);
  dwg_version_ = std::min<int>(t.dwg_version, 3);
  dim_style_ = t.dimension_style != 0;
  pitch_ = t.line_pattern_pitch;
  text_width_ = t.text_width_percent;
  text_height_ = t.text_height_percent;
  shift_x_ = t.text_shift_x_percent;
  shift_y_ = t.text_shift_y_percent;
  point_diameter_ = t.point_circle_diameter;
  // A leader circle not set takes the point circle's diameter.
  leader_diameter_ = t.leader_circle_diameter <= 0.001 ? t.point_circle_diameter : t.leader_circle_diameter;
}

// Moves the members into the current record and into the program settings, but not into the
// template file. With confirm the list selection and the controls are read first. SwitchTemplate
// passes false because the list already points to the new template while the members still belong
// to the old one.
void CDxfWriteSetDlg::StoreControls(bool confirm) {
  if (confirm) {
    SetCurrentIndex(Selection(ListId()));
    UpdateData(true);
  }
  DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  // The comparison reduces every flag to 0 or 1 in the record.
  for (int i = 0; i < kFlagCount; ++i) Byte(t, kFlagFields[i].offset) = flags_[i] != 0;
  for (int i = 0; i < 4; ++i) Byte(t, kReservedOffsets[i]) = reserved_[i];
  t.point_mode = static_cast<uint8_t>(points_);
  t.stroke_mode = static_cast<uint8_t>(stroke_);
  // Limited before the offset is taken off: 12 digits are stored as 10 and none as -2, which both
  // fit the signed byte.
  decimals_ = std::clamp(decimals_, 0, kMaxDecimals);
  t.decimals_minus_2 = static_cast<int8_t>(decimals_ - 2);
  t.round_every_source = decimals_jwc_only_ ? 0 : 1;
  t.six_colours = static_cast<uint8_t>(six_colours_);
  t.dwg_version = static_cast<uint8_t>(dwg_version_);
  // The style radios are hidden in DWG mode, so the style already in the record is kept.
  if (!DwgMode()) t.dxf_style = static_cast<uint8_t>(dxf_style_);
  t.dimension_style = static_cast<uint8_t>(dim_style_);
  t.line_pattern_pitch = std::clamp(pitch_, kPitchLow, kPitchHigh);
  t.text_width_percent = text_width_;
  t.text_height_percent = text_height_;
  // The limit must come before the cast to a signed byte, where 200 would otherwise turn into -56.
  t.text_shift_x_percent = static_cast<int8_t>(std::clamp(shift_x_, -100, 100));
  t.text_shift_y_percent = static_cast<int8_t>(std::clamp(shift_y_, -100, 100));
  t.point_circle_diameter = point_diameter_;
  t.leader_circle_diameter = leader_diameter_;
  t.dimension_line_colour = static_cast<uint8_t>(dim_colour_);
  t.stretch_decimals = static_cast<uint8_t>(stretch_decimals_);
  // Tests the record's style and not the member, so it has to follow the assignment of dxf_style
  // above. In DWG mode the style kept in the template decides.
  t.text_lineweight = t.dxf_style < kDxfStyle2000 ? 0 : static_cast<uint8_t>(text_lineweight_);
  t.text_base_point = static_cast<uint8_t>(base_point_);
  ProgramSettingsState& s = ProgramSettings;
  s.s6LGM = locked_colour_;
  s.sVSTL = stroke_locked_only_;
  char name[32] = {};
  // At most 31 bytes are copied into a zeroed array of 32, which leaves a closing zero.
  std::memcpy(name, dim_name_.data(), std::min(dim_name_.size(), sizeof name - 1));
  if (name[0] != '\0') NormalizeNameForDxf13(name);
  // Tested after the conversion, so a name that was blank and one that the conversion leaves empty
  // both become "_DIM_".
  if (name[0] == '\0') std::strcpy(name, "_DIM_");
  // Copies as many bytes as the setting holds, so s6DIM must not be larger than the 32 bytes of
  // name. The member takes the converted name too, and the next UpdateData(false) shows it.
  std::memcpy(s.s6DIM, name, sizeof s.s6DIM);
  dim_name_ = name;
}

// Saves the header and the selected template, or returns false and writes nothing if the lists
// could not be built.
bool CDxfWriteSetDlg::StoreTemplate(bool force_layer_name_fixes) {
  if (!store_open_) return false;
  // The index is set first, because the header saved next carries it and SaveDxfTemplate uses it
  // as the place to write.
  SetCurrentIndex(Selection(ListId()));
  SaveTemplateHeader();
  StoreControls(true);
  DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  // The two name corrections are switched on in the record only; flags_ and the check boxes stay
  // as the user left them.
  if (force_layer_name_fixes && t.dxf_style != kDxfStyleGeneric) {
    t.layer_names_kana_to_full = 1;
    t.layer_names_cut_symbols = 1;
  }
  SaveDxfTemplate(CurrentIndex());
  return true;
}

// Fills both lists whatever the mode. store_open_ is the guard for StoreTemplate and
// SwitchTemplate: if the lists cannot be built it stays false, and neither of them writes a
// template.
void CDxfWriteSetDlg::FillLists() {
  std::vector<std::string> dxf, dwg;
  ResetContent(kDxfList);
  ResetContent(kDwgList);
  store_open_ = BuildTemplateLists(&dxf, &dwg) == 0;
  if (!store_open_) return;
  for (const std::string& line : dxf) AddString(kDxfList, plat::text::DisplayText(line));
  for (const std::string& line : dwg) AddString(kDwgList, plat::text::DisplayText(line));
  SetSelection(kDxfList, QxTemplateStore.CurrentTemplateHeader.current_dxf);
  SetSelection(kDwgList, QxTemplateStore.CurrentTemplateHeader.current_dwg);
}

// Shows the controls of one mode and hides those of the other, which lie on the same places. A
// control that belongs to one mode must be added to the matching list here.
void CDxfWriteSetDlg::ShowModeControls() {
  const bool dwg = DwgMode();
  for (int id : {kStyleGeneric, kStyleR12, kStyleR13, kStyle2000, 1383, kDxfList, 1382, kDxfReset,
                 1385, 1386, 1387, 1388}) {
    ShowItem(id, !dwg);
  }
  for (int id : {kOverseas, kDwgList, 1390, 1384, kDwgR12, kDwgR13, kDwgR14, kDwg2000, kDwgReset}) {
    ShowItem(id, dwg);
  }
  // This note stays hidden in both modes.
  ShowItem(1389, false);
}

void CDxfWriteSetDlg::ShowScale() {
  // A scale of zero means there is none to show, and both the text and its button are hidden. A
  // value of 100 is shown as "Scale=1/100", without decimals.
  const double scale = ProgramSettings.s6DSA;
  if (scale != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "Scale=1/%0.0f", scale);
    SetItemText(kScaleText, text);
  }
  ShowItem(kScaleText, scale != 0);
  ShowItem(kScaleNote, scale != 0);
}

// Works out the output file from the source path and the naming rule in s1FNM, then replaces the
// shared path and the one shown. Anything that changes the rule must call this for the change to
// reach the file name.
void CDxfWriteSetDlg::RebuildOutputPath() {
  char source[kMaxPath] = {};
  std::snprintf(source, sizeof source, "%s", QxRecordBuffers.header.source_path);
  char out[kMaxPath] = {};
  OutputFilePath(ProgramSettings.s1FNM, DwgMode() ? "DWG" : "DXF", source, out);
  // The whole array is copied, so QxOutputPath must hold at least kMaxPath bytes.
  std::memcpy(QxOutputTarget.QxOutputPath, out, kMaxPath);
  output_ = out;
  // The naming line is painted only while this is false, so it is cleared before the repaint is
  // asked for.
  naming_blank_ = false;
  SetItemText(kOutputEdit, plat::text::DisplayText(output_));
  Invalidate(kNamingLine);
}

// Limits the four stored positions to the last entry of each list and selects them. The lists must
// have been filled before.
void CDxfWriteSetDlg::SelectChoices(bool from_switch) {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  dim_colour_ = std::min<int>(t.dimension_line_colour, 8);
  stretch_decimals_ = std::min<int>(t.stretch_decimals, 5);
  base_point_ = std::min<int>(t.text_base_point, 9);
  text_lineweight_ = std::min<int>(t.text_lineweight, 20);
  // On a change of template the line weight is kept only for the 2000 style. When the dialog opens
  // the stored value is shown whatever the style.
  if (from_switch && t.dxf_style != kDxfStyle2000) text_lineweight_ = 0;
  SetSelection(kDimLineColour, dim_colour_);
  SetSelection(kStretchDecimals, stretch_decimals_);
  SetSelection(kTextBasePoint, base_point_);
  SetSelection(kTextLineweight, text_lineweight_);
}

// The template file is opened and the lists are built before ShowTemplate reads the current
// record. The base class is called last, when the members have their opening values.
bool CDxfWriteSetDlg::OnInitDialog() {
  AddOverseasTemplates();
  OpenDxfTemplateFile();
  FillLists();
  locked_colour_ = ProgramSettings.s6LGM;
  stroke_locked_only_ = ProgramSettings.sVSTL;
  dim_name_ = Field(ProgramSettings.s6DIM, sizeof ProgramSettings.s6DIM);
  ShowTemplate();
  RebuildOutputPath();
  // The slider's positions are the percentages themselves and those of the spin button are the
  // digits, so OnScroll can take them over without conversion.
  SetRange(kPitchSlider, kPitchLow, kPitchHigh);
  SetRange(kDecimalsSpin, 0, kMaxDecimals);
  ShowModeControls();
  ShowScale();
  // In the settings step of a batch no single output file exists yet, so its name, the naming
  // buttons and the execute button give way to the batch start button.
  const bool batch = QxBatchFlags.QxBatchSettingsMode != 0;
  for (int id : {kExecute, kFolder, kNaming, kManual, kNamingHelp, kOutputEdit, kOutputLabel}) {
    ShowItem(id, !batch);
  }
  ShowItem(kBatchStart, batch);
  // The batch display popup needs a popup menu, which the dialog layer does not have.
  ShowItem(kBatchDisplay, false);
  const bool decimals = JwSource() && !decimals_jwc_only_;
  for (int id : {kDecimalsEdit, kDecimalsSpin, kDecimalsLabel}) EnableItem(id, decimals);
  // The option to keep dimension text positions is shown only if JWW dimensions are output and
  // sVDST is set.
  ShowItem(1049, *FlagOf(1044) != 0 && ProgramSettings.sVDST != 0);
  for (const char* s : kDimColours) AddString(kDimLineColour, s);
  for (const char* s : kStretchChoices) AddString(kStretchDecimals, s);
  for (const char* s : kLineweights) AddString(kTextLineweight, s);
  for (const char* s : kBasePoints) AddString(kTextBasePoint, s);
  // Follows the AddString loops, as there is nothing to select in an empty list.
  SelectChoices(false);
  SetDxfTextLineweight();
  // Stroke fonts for locked layers alone exclude the other font options, so those are cleared in
  // the members before the controls are shown. The record changes only when the controls are
  // stored.
  if (stroke_locked_only_ != 0) {
    for (int id : {1027, 1030, 1046, 1048}) *FlagOf(id) = 0;
    stroke_ = 0;
  }
  Dialog::OnInitDialog();
  return true;
}

// Saves the template being left before it loads the one picked. Going from index 2 to 5, the
// members are stored in the record and saved at 2, the index becomes 5, and then record 5 is
// loaded and shown. If the index were set first, the old settings would overwrite template 5.
void CDxfWriteSetDlg::SwitchTemplate() {
  if (!store_open_) return;
  UpdateData(true);
  StoreControls(false);
  SaveDxfTemplate(CurrentIndex());
  const int index = Selection(ListId());
  // With nothing selected the old template has been saved and remains the current one.
  if (index < 0) return;
  SetCurrentIndex(index);
  LoadDxfTemplate(index);
  ShowTemplate();
  Invalidate(kPatternSample);
  // Without this the lists would still show the old template's choices, and the next
  // UpdateData(true) would store them in the new one.
  SelectChoices(true);
  // Templates 1-3 are for programs that mistake symbol texts as multi-line text.
  if (!DwgMode() && index <= 2) *FlagOf(1022) = 0;
  UpdateData(false);
}

void CDxfWriteSetDlg::OnSelChange(int id) {
  // Both lists exist in either mode, but only the one in use may switch templates.
  if (id == ListId()) {
    SwitchTemplate();
    return;
  }
}

void CDxfWriteSetDlg::OnEditChange(int id) {
  if (id == kPitchEdit) {
    int pitch = 0;
    // Values out of range are passed over without a message, as they occur while typing: of "1",
    // "11" and "110" only the last moves the slider and redraws the sample.
    if (ui::ParseInt(ItemText(id), &pitch) && pitch >= kPitchLow && pitch <= kPitchHigh) {
      pitch_ = pitch;
      SetPos(kPitchSlider, pitch);
      Invalidate(kPatternSample);
    }
  }
}

void CDxfWriteSetDlg::OnFocusChange(int id, bool gained) {
  // The limits are checked when the edit loses the focus, so a number that is half typed, such as
  // a lone minus sign, is left in peace.
  if (gained || (id != kShiftX && id != kShiftY)) return;
  // The text position corrections hold -100 to 100 per cent.
  KeepEditInBounds(*this, id,
                   {-100, 100, "設定できる最下位数値は－１００％までです", "設定できる最大数値は１００％までです", false});
}

void CDxfWriteSetDlg::OnScroll(int id) {
  if (id == kPitchSlider) {
    // The controls are read first because UpdateData(false) rewrites all of them and would lose
    // edits not yet taken over. The slider is read after that, since reading the controls sets
    // pitch_ from the old text of the edit.
    UpdateData(true);
    pitch_ = Pos(kPitchSlider);
    UpdateData(false);
    Invalidate(kPatternSample);
  } else if (id == kDecimalsSpin) {
    decimals_ = Pos(kDecimalsSpin);
  }
}

void CDxfWriteSetDlg::OnCommand(int id) {
  if (id == kBatchStart) {
    RunBatchStart();
    return;
  }
  // The handlers are asked in this order and the first that returns true ends the search. The base
  // class gets only what none of them has taken.
  if (RunButton(id) || ApplyRule(id) || RunNoteButton(id)) return;
  Dialog::OnCommand(id);
}

// Confirming the dialog does the same as the button that is visible in the current mode.
void CDxfWriteSetDlg::OnOK() {
  if (QxBatchFlags.QxBatchSettingsMode != 0) {
    RunBatchStart();
    return;
  }
  RunExecute();
}

// Stores the template, asks before overwriting, writes the file and closes. A DWG is made in two
// steps: for plan.DWG the shared path is turned to plan.DXF for the writer, while target keeps the
// DWG name for the question and the converter.
void CDxfWriteSetDlg::RunExecute() {
  StoreTemplate(true);
  const bool dwg = DwgMode();
  std::string target = QxOutputTarget.QxOutputPath;
  if (dwg) {
    char temp[kMaxPath];
    WorkFolderPath(temp, "Temp");
    plat::fs::MakeFolder(temp);
    std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", WithExtension(target, ".DXF").c_str());
    // The question names the file that is written, in the case 6SKA gives it.
    target = WithExtension(target, ProgramSettings.s6SKA != 0 ? ".DWG" : ".dwg");
  }
  // On a refusal the dialog stays open. In DWG mode the shared path then ends in .DXF, but a
  // second try replaces the extension again and arrives at the same two names.
  if (ConfirmOverwrite(target.c_str()) != 0) {
    stored_ = false;  // closing later stores the template again
    return;
  }
  // Set before the dialog closes so that OnDestroy does not store the template a second time.
  stored_ = true;
  if (!dwg) {
    WriteDxfFile(1);
  } else {
    QxDxfWriteDialog.DwgOutputVersion = dwg_version_;
    const char* const options[4] = {"-acad12", "-acad13", "-acad14", "-acad15"};
    // The options stand in the order of kDwgRadios, so version 0 gives "-acad12" and 3 gives
    // "-acad15". A value outside 0 to 3 is treated as R13.
    const char* option = dwg_version_ >= 0 && dwg_version_ <= 3 ? options[dwg_version_] : "-acad13";
    // The converter runs only if the writer returned 0.
    if (WriteDxfFile(0) == 0) {
      char dxf[kMaxPath];
      // The DXF path is copied before the conversion and put back after it, so the shared path is
      // the same afterwards whatever the converter does with it.
      std::snprintf(dxf, sizeof dxf, "%s", QxOutputTarget.QxOutputPath);
      const int converted = ConvertDxfToDwg(0, dxf, target.c_str(), option);
      std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", dxf);
      // The DXF was only a step on the way and is removed, except when the drawing itself came
      // from a DXF file.
      if (QxRecordBuffers.header.source_kind != kSourceDxf) plat::fs::Remove(dxf);
      // A DWG left from before says nothing about this conversion: only its result does.
      if (converted == 0 && FileExists(target.c_str()) != 0) {
        ShowInfoBox("%s\nの名前で保存しました", target.c_str());
      }
    }
  }
  EndDialog(ui::kIdOk);
}

// Ends the settings step of a batch: the template is stored without the forced name corrections,
// the DWG version is handed over in QxDxfWriteDialog, and the mode is cleared. A cancel does not
// clear it here.
void CDxfWriteSetDlg::RunBatchStart() {
  StoreTemplate(false);
  QxDxfWriteDialog.DwgOutputVersion = dwg_version_;
  stored_ = true;
  QxBatchFlags.QxBatchSettingsMode = 0;
  EndDialog(ui::kIdOk);
}

void CDxfWriteSetDlg::OnDestroy() {
  QxColourMapFlags.ColorMapJwwToDxfEdited = 0;
  // Cancelling closes the dialog but does not discard the edits: unless they were stored already,
  // they are saved to the selected template here.
  if (!stored_) {
    StoreTemplate(false);
    stored_ = true;
  }
  // A template that was copied can be pasted only while this dialog is open.
  DeleteTemplateClipboard();
}

// Paints the three areas the dialog draws itself. The place comes from the template in dialog
// units and depends on the dialog's font, so it is worked out at each call.
void CDxfWriteSetDlg::OnPaint(int id, gdi::Device& device) {
  const ui::Control* area = FindControl(id);
  if (area == nullptr) return;
  const ui::PixelRect r = ui::ToPixels(area->rect, ui::BaseUnitsOf(dialog_template().font));
  if (id == kPatternSample) {
    const int y = r.y + r.h / 2;
    // A line in the background colour wipes the dashes of the previous pitch before the new ones
    // are drawn.
    device.SetPen({gdi::PenStyle::kSolid, 1, kButtonFace});
    device.MoveTo(r.x, y);
    device.LineTo(r.x + kSampleLength, y);
    // The step must be at least 1, or the loop below would not advance.
    const int step = std::max(1, PatternStep(std::clamp(pitch_, kPitchLow, kPitchHigh)));
    device.SetPen({gdi::PenStyle::kSolid, 1, gdi::Rgb(255, 0, 0)});
    for (int x = 0; x < kSampleLength; x += step) {
      device.MoveTo(r.x + x, y);
      // Half of each step is drawn and half left open: a pitch of 100 gives dashes of 10 pixels
      // every 20. The last dash is cut at the sample's end, so at 125 the second one runs from 145
      // to 175.
      device.LineTo(r.x + std::min(x + std::max(1, step / 2), kSampleLength), y);
    }
  } else if (id == kNamingLine) {
    gdi::Font font;
    font.face = "Terminal";
    font.height = 13;
    device.SetFont(font);
    device.SetBkMode(gdi::BkMode::kOpaque);
    device.SetBkColor(kButtonFace);
    device.SetTextColor(0);
    // The area is cleared before the test below, so text painted earlier disappears when there is
    // nothing to show.
    device.FillRect({r.x, r.y, r.x + r.w, r.y + r.h}, kButtonFace);
    // No output file is named in a batch's settings step.
    if (naming_blank_ || QxBatchFlags.QxBatchSettingsMode != 0) return;
    const std::string name = plat::fs::SplitPath(output_).name;
    const ProgramSettingsState& s = ProgramSettings;
    const std::string fnb = Field(s.s1FNB, sizeof s.s1FNB), fnt = Field(s.s1FNT, sizeof s.s1FNT);
    std::string line;
    char buffer[512];
    // Counts CP932 bytes, so a full-width character counts as two.
    const int n = static_cast<int>(name.size());
    // The argument "%s" is printed as those two characters and marks the place where the file name
    // goes later.
    switch (s.s1FNM) {
      case 1:
        std::snprintf(buffer, sizeof buffer, "前に %s を付ける         (文字数=%d \"%s\")", fnb.c_str(), n, "%s");
        break;
      case 2:
        std::snprintf(buffer, sizeof buffer, "後ろに %s を付ける       (文字数=%d \"%s\")", fnt.c_str(), n, "%s");
        break;
      case 3:
        std::snprintf(buffer, sizeof buffer, "後ろに $ と連番を付ける (文字数=%d \"%s\")", n, "%s");
        break;
      case 4:
        std::snprintf(buffer, sizeof buffer, "DOS8.3形式 ８文字にする (文字数=%d \"%s\")", n, "%s");
        break;
      default:
        std::snprintf(buffer, sizeof buffer, "原則同一名にする        (文字数=%d \"%s\")", n, "%s");
    }
    // The format is ours; the name (CP932) is put in after the conversion.
    line = plat::text::Cp932Literal(buffer);
    // The search runs from the end, so a "%s" in the user's own prefix or suffix is not mistaken
    // for the place of the name.
    const size_t at = line.rfind("%s");
    if (at != std::string::npos) line.replace(at, 2, name);
    device.TextOut(r.x, r.y, line);
  } else if (id == kExplanationPanel) {
    // With the explanations switched off the panel is not painted at all.
    if (ProgramSettings.sKJNP == 0) return;
    gdi::Font font;
    font.face = "Terminal";
    font.height = 13;
    device.SetFont(font);
    device.SetBkMode(gdi::BkMode::kOpaque);
    device.SetBkColor(kButtonFace);
    device.FillRect({r.x, r.y, r.x + r.w, r.y + r.h}, kButtonFace);
    // Each line is centred in 58 cells of 6 pixels, one cell for a byte. A text of 20 bytes leaves
    // 38 cells, so it starts 19 cells or 114 pixels from the left. Longer texts than 58 bytes
    // would start left of the panel.
    constexpr int kCells = 58, kCellWidth = 6, kPitch = 19;
    for (int i = 0; i < 5; ++i) {
      const std::string& text = explanation_[i];
      const int shift = (kCells - static_cast<int>(text.size())) / 2 * kCellWidth;
      // The first line is the heading in blue, the four below it are black.
      device.SetTextColor(i == 0 ? gdi::Rgb(0, 84, 227) : 0);
      device.TextOut(r.x + shift, r.y + 2 + i * kPitch, text);
    }
  }
}

// The mode is set before the dialog is built and reset after it has closed, because OnDestroy
// still needs it to store the right template. Returns 0 if the dialog closed with OK and -1
// otherwise; 0 does not tell whether the file could be written.
int RunDxfWriteSettings(int dwg_mode) {
  QxTemplateStore.DwgOutputMode = dwg_mode;
  const int result = CDxfWriteSetDlg().DoModal();
  QxTemplateStore.DwgOutputMode = 0;
  return result == ui::kIdOk ? 0 : -1;
}
