/*
 * Runs the modal dialog that edits one layer record of the open drawing: name, hidden and locked
 * flags, colour, line type, weight and ByLayer choices. The caller passes the record's file
 * offset, which is kept in QxLayerDialog. OnInitDialog reloads the record into
 * QxRecordBuffers.layer and derives the dialog fields from it, and DoDataExchange moves those
 * fields to and from the controls. Colour picks go straight into the shared record so the swatch
 * can show them, while the other fields wait for OnOK, which writes the record to both the
 * thumbnail copy and the drawing file. Loading settings, importing a JWF file or using the
 * all-layers dialog changes layers outside these fields, so those paths close the dialog without
 * OnOK.
 */
#include "app/commands/layer_settings_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "core/text_utils.h"
#include "jwcad/jw_environment.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/bylayer_all_dialog.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/input/colour_swatches.h"
#include "settings/input/layer_settings_file.h"
#include "store/drawing_reader.h"
#include "store/record_buffers.h"

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;
using plat::text::Cp932Literal;

constexpr int kLockedCheck = 1014;
constexpr int kHiddenCheck = 1011;
constexpr int kNameEdit = 1010;
// The position is the colour number minus one: 1016 sits at index 3 and means colour 4. The last
// slot, index 9, stands for every other colour, whose number is held only in the layer record.
// LayerSetTemplate adds the radios in this same order.
constexpr int kColourRadios[10] = {1015, 1012, 1013, 1016, 1017, 1018, 1019, 1022, 1023, 1037};
constexpr int kOtherColour = 1037;
constexpr int kAllColours = 1033;
// First of three consecutive ids. The next two, 1025 and 1026, are formed by adding 1 and 2, so
// they must stay free for this group. The chosen position, 0 to 2, is stored in the record as it
// is.
constexpr int kByLayerColourFirst = 1024;
constexpr int kTextColourCheck = 1027;
// Also reserves the two ids after it, 1039 and 1040, for the rest of its group.
constexpr int kByLayerLinetypeFirst = 1038;
// The record stores the position plus one, so index 0 is line type 1 and index 8 is line type 9.
constexpr int kLinetypeRadios[9] = {1021, 1028, 1029, 1030, 1031, 1032, 1034, 1035, 1036};
// Here the position is stored unchanged as the pen width: 0 is the default and 1 to 8 are the
// explicit weights.
constexpr int kWeightRadios[9] = {1183, 1184, 1005, 1006, 1007, 1008, 1009, 1020, 1041};
constexpr int kStoredName = 1117;
constexpr int kSaveButton = 1240;
constexpr int kLoadButton = 1242;
constexpr int kExplainSettings = 1239;
constexpr int kExplainByLayer = 1238;
constexpr int kAllLayersButton = 1241;
constexpr int kJwfButton = 1119;
constexpr int kJwfHelp = 1120;
// Owner-drawn areas: the colour swatches above the radio buttons, the swatch and grid, the
// line type patterns and the hint panel.
constexpr int kBasicSwatches = 1900;
// The swatch and the grid share this one area, so a single Invalidate redraws both after a colour
// change.
constexpr int kColourArea = 1901;
constexpr int kPatternArea = 1902;
constexpr int kHintArea = 1903;

// In client pixels.
constexpr gdi::Rect kSwatch = {93, 94, 93 + 177, 94 + 24};
constexpr int kLabelX = 100;
// The hint text is laid out from this corner in coordinates of the whole dialog, not of the hint
// control. If kHintArea moves in the template, these values must move with it.
constexpr int kHintX = 26;
constexpr int kHintY = 323;
constexpr int kHintPitch = 19;
constexpr int kBasicSwatchX = 14;
constexpr int kBasicSwatchPitch = 29;
constexpr int kBasicSwatchY = 42;

// Indexed in step with kLinetypeRadios; a change of order in one table needs the same change in
// the other.
constexpr const char* kLinetypeNames[9] = {"実　線", "点　線", "破　線", "長破線", "１点鎖線",
                                           "長１点鎖線", "２点鎖線", "長２点鎖線", "補助線"};
constexpr const char* kWeightNames[9] = {"初期値", "１", "２", "３", "４", "５", "６", "７", "８"};

// Positions here are in dialog units, while the painting code works in pixels at a ratio of 3 to 2
// on both axes. The last argument of each Radio call is its group number, 1 to 5, which keeps the
// five sets of choices apart.
ui::DialogTemplate LayerSetTemplate() {
  std::vector<ui::Control> c = {
      ui::CheckBox(kLockedCheck, "保　護", {8, 6, 40, 10}),
      ui::CheckBox(kHiddenCheck, "非表示", {52, 6, 40, 10}),
      ui::Label(ui::kStaticId, "レイヤー名", {100, 7, 40, 9}),
      ui::Edit(kNameEdit, {142, 5, 148, 12}, ui::kAutoHScroll),
      ui::GroupBox("レイヤーの基準色", {4, 20, 186, 174}),
      ui::OwnerDrawn(kBasicSwatches, {8, 28, 178, 12}),
  };
  for (int k = 0; k < 9; ++k) {
    // Turns the pixel position of a swatch back into dialog units so that the radio sits under it.
    // For k = 1 this is (14 + 2 + 29) * 2 / 3 = 30; the division drops any fraction.
    const int x = (kBasicSwatchX + 2 + kBasicSwatchPitch * k) * 2 / 3;
    c.push_back(ui::Radio(kColourRadios[k], "", {x, 40, 10, 10}, 1));
  }
  // Added straight after the nine basic colours and in the same group, which makes it choice 9.
  c.push_back(ui::Radio(kOtherColour, "", {8, 51, 10, 10}, 1));
  c.push_back(ui::Label(ui::kStaticId, "その他", {20, 52, 30, 9}));
  c.push_back(ui::Button(kAllColours, "全色を使用", {130, 49, 54, 12}));
  c.push_back(ui::OwnerDrawn(kColourArea, {5, 62, 180, 130}));
  c.push_back(ui::GroupBox("色のByLayer", {194, 20, 96, 60}));
  c.push_back(ui::Radio(kByLayerColourFirst, "使用しない", {200, 30, 86, 10}, 2));
  c.push_back(ui::Radio(kByLayerColourFirst + 1, "同一色をByLayer", {200, 42, 86, 10}, 2));
  c.push_back(ui::Radio(kByLayerColourFirst + 2, "全てByLayer", {200, 54, 86, 10}, 2));
  c.push_back(ui::CheckBox(kTextColourCheck, "文字色は外す", {200, 66, 86, 10}));
  c.push_back(ui::GroupBox("線種のByLayer", {194, 82, 96, 48}));
  c.push_back(ui::Radio(kByLayerLinetypeFirst, "使用しない", {200, 92, 86, 10}, 3));
  c.push_back(ui::Radio(kByLayerLinetypeFirst + 1, "同一線をByLaer", {200, 104, 86, 10}, 3));
  c.push_back(ui::Radio(kByLayerLinetypeFirst + 2, "全てByLayer", {200, 116, 86, 10}, 3));
  c.push_back(ui::GroupBox("基準ラインスタイル", {294, 4, 120, 126}));
  c.push_back(ui::OwnerDrawn(kPatternArea, {356, 14, 54, 112}));
  for (int k = 0; k < 9; ++k) {
    c.push_back(ui::Radio(kLinetypeRadios[k], kLinetypeNames[k], {298, 14 + 12 * k, 58, 10}, 4));
  }
  // Line weights: the default on its own row, 1-8 in two rows of four.
  c.push_back(ui::GroupBox("線の太さ", {194, 132, 96, 66}));
  c.push_back(ui::Radio(kWeightRadios[0], kWeightNames[0], {200, 142, 40, 10}, 5));
  for (int k = 1; k < 9; ++k) {
    // The column is the remainder and the row the quotient of (k - 1) by 4. Weight 6 gives 5 % 4 =
    // 1 and 5 / 4 = 1, so it lands at x = 222, y = 164.
    c.push_back(ui::Radio(kWeightRadios[k], kWeightNames[k], {200 + 22 * ((k - 1) % 4), 153 + 11 * ((k - 1) / 4), 20, 10}, 5));
  }
  c.push_back(ui::Label(ui::kStaticId, "AutoCAD2000以上用にDXF出力した時のみ有効", {198, 176, 90, 18}));
  // Created hidden, but its text is still set when the dialog opens and after a save.
  c.push_back(ui::Edit(kStoredName, {294, 142, 120, 12}, ui::kReadOnly | ui::kHidden));
  c.push_back(ui::GroupBox("全レイヤーの設定値の保存と読込", {294, 132, 120, 42}));
  c.push_back(ui::Button(kSaveButton, "設定値を保存", {300, 142, 108, 13}));
  c.push_back(ui::Button(kLoadButton, "設定値を読込む", {300, 157, 108, 13}));
  c.push_back(ui::Button(kExplainSettings, "？レイヤー設定値とは？", {294, 178, 120, 13}));
  c.push_back(ui::Button(kExplainByLayer, "？ByLayerとは？", {294, 194, 120, 13}));
  c.push_back(ui::Button(kAllLayersButton, "全レイヤ一括設定", {294, 210, 120, 13}));
  c.push_back(ui::Button(kJwfButton, "ＪＷＦファイル読み込み", {294, 226, 100, 13}));
  c.push_back(ui::Button(kJwfHelp, "？", {396, 226, 18, 13}));
  c.push_back(ui::OwnerDrawn(kHintArea, {4, 212, 284, 72}));
  c.push_back(ui::Button(ui::kIdOk, "Ｏ　Ｋ", {294, 248, 120, 15}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {294, 266, 120, 15}));
  return {171, "レイヤー設定", 418, 286, {}, std::move(c)};
}

// Help text for one or more controls. Unused lines are empty strings rather than null, because
// PaintHints converts and draws every line without checking.
struct Hint {
  std::vector<int> ids;
  const char* heading;
  const char* lines[3];
};

// The table is built on the first call and then lives until the program ends, so the pointers
// HintOf hands out stay valid. The ids are written as plain numbers and must follow any change to
// the control constants above.
const std::vector<Hint>& Hints() {
  static const std::vector<Hint> hints = {
      {{1}, "<<<<  Ｏ　Ｋ  >>>>", {"設定内容を保存して終了します", "", ""}},
      {{2}, "<<<<  ｷｬﾝｾﾙ  >>>>", {"設定内容を元の状態に戻して終了します", "", ""}},
      {{1010}, "<<<<  レイヤー名  >>>>",
       {"レイヤーの名前を変更します。", "ＣＡＤによってはレイヤー名に制限があります。", "変更する前に確認してください。"}},
      {{1011}, "<<<<  非表示  >>>>",
       {"レイヤーを非表示にします。", "ＤＸＦを読み込むＣＡＤによっては", "再現できない場合があります。"}},
      {{1014}, "<<<<  保　護  >>>>",
       {"レイヤーを表示のみ(編集不可)にします。", "ＣＡＤによっては", "再現できない場合があります。"}},
      {{1015}, "<<<<  赤 Red  >>>>", {"ＪＷＣ出力では色のＢｙＬａｙｅｒの時だけ", "使われます。読み込むＣＡＤで", "正確に再現されない場合があります。"}},
      {{1012}, "<<<<  黄色 Yellow  >>>>", {"ＪＷＣ出力では色のＢｙＬａｙｅｒの時だけ", "使われます。読み込むＣＡＤで", "正確に再現されない場合があります。"}},
      {{1013}, "<<<<  緑 Green  >>>>", {"ＪＷＣ出力では色のＢｙＬａｙｅｒの時だけ", "使われます。読み込むＣＡＤで", "正確に再現されない場合があります。"}},
      {{1016}, "<<<<  水色 Cyan  >>>>", {"ＪＷＣ出力では色のＢｙＬａｙｅｒの時だけ", "使われます。読み込むＣＡＤで", "正確に再現されない場合があります。"}},
      {{1017}, "<<<<  青 Blue  >>>>", {"ＪＷＣ出力では色のＢｙＬａｙｅｒの時だけ", "使われます。読み込むＣＡＤで", "正確に再現されない場合があります。"}},
      {{1018}, "<<<<  紫 Majenta  >>>>", {"ＪＷＣ出力では色のＢｙＬａｙｅｒの時だけ", "使われます。読み込むＣＡＤで", "正確に再現されない場合があります。"}},
      {{1019}, "<<<<  白もしくは黒  >>>>", {"背景の色で白か黒になります。", "色のＢｙＬａｙｅｒでは", "ＪＷＣのペン２になります。"}},
      {{1022, 1023}, "<<<<  灰色  >>>>", {"背景の色で濃さが変わります。", "色のＢｙＬａｙｅｒでは", "ＪＷＣのペン２になります。"}},
      {{1037}, "<<<<  その他  >>>>", {"標準以外の色です。読めるＣＡＤは少数です。", "ＪＷＣ出力では一番近い", "ペン番号になります。"}},
      {{1033}, "<<<<  全色を使用  >>>>", {"ＤＸＦの全２５５色のパレットを", "表示します。", ""}},
      {{1024}, "<<<<  使用しない  >>>>", {"色のＢｙＬａｙｅｒを使いません。", "図形ごとの色が優先されます。", ""}},
      {{1025}, "<<<<  同一色をＢｙＬａｙｅｒ  >>>>", {"レイヤーの色と同じ色の図形を", "ＢｙＬａｙｅｒにします。", ""}},
      {{1026}, "<<<<  全てＢｙＬａｙｅｒ  >>>>", {"レイヤーの全ての図形を", "色のＢｙＬａｙｅｒにします。", ""}},
      {{1027}, "<<<<  文字色は外す  >>>>", {"文字以外をＢｙＬａｙｅｒにします。", "", ""}},
      {{1021}, "<<<<  実　線  >>>>", {"切れ目のない線です。", "", ""}},
      {{1028}, "<<<<  点　線  >>>>", {"線のパターンです。AutoCADで実線に見えたら", "ＤＸＦ設定の線種ピッチ補正を", "小さくしてください。"}},
      {{1029}, "<<<<  破　線  >>>>", {"線のパターンです。AutoCADで実線に見えたら", "ＤＸＦ設定の線種ピッチ補正を", "小さくしてください。"}},
      {{1030}, "<<<<  長破線  >>>>", {"線のパターンです。AutoCADで実線に見えたら", "ＤＸＦ設定の線種ピッチ補正を", "小さくしてください。"}},
      {{1031}, "<<<<  １点鎖線  >>>>", {"線のパターンです。AutoCADで実線に見えたら", "ＤＸＦ設定の線種ピッチ補正を", "小さくしてください。"}},
      {{1032}, "<<<<  長１点鎖線  >>>>", {"線のパターンです。AutoCADで実線に見えたら", "ＤＸＦ設定の線種ピッチ補正を", "小さくしてください。"}},
      {{1034}, "<<<<  ２点鎖線  >>>>", {"線のパターンです。AutoCADで実線に見えたら", "ＤＸＦ設定の線種ピッチ補正を", "小さくしてください。"}},
      {{1035}, "長２点鎖線  >>>>", {"線のパターンです。AutoCADで実線に見えたら", "ＤＸＦ設定の線種ピッチ補正を", "小さくしてください。"}},
      {{1036}, "<<<<  補助線  >>>>", {"線のパターンです。AutoCADで実線に見えたら", "ＤＸＦ設定の線種ピッチ補正を", "小さくしてください。"}},
      {{1039}, "<<<<  同一線をＢｙＬａｙｅｒ  >>>>", {"レイヤーの線種と同じ線種の図形を", "線種のＢｙＬａｙｅｒにします。", ""}},
      {{1040}, "<<<<  全てのデータを線種ＢｙＬａｙｅｒ  >>>>", {"レイヤーの全ての図形を", "線種のＢｙＬａｙｅｒにします。", ""}},
      {{1183}, "<<<<  線の太さは初期値にする  >>>>", {"線の太さを初期値にします。", "現在の初期値は「1」です", ""}},
      {{1184, 1005, 1006, 1007, 1008, 1009, 1020, 1041}, "<<<<  線の太さを設定します  >>>>",
       {"①ＪＷＣでは表現できません。", "②ＡｕｔｏＣＡＤは２０００以上でしか利用できません。", ""}},
      {{1117}, "<<<< レイヤー設定値を参照したファイル名 >>>>", {"保存されているレイヤー設定値を", "作ったファイルの名前です。", ""}},
      {{1119}, "<<<< ＪＷＦファイルからレイヤー情報を取得する >>>>", {"ＪＷＦファイルにはレイヤーごとの", "色と線種が記録されています。", ""}},
      {{1240}, "<<<< レイヤー設定値を保存 >>>>", {"レイヤー名・色・線種・線の太さを保存して", "他の図面で使えるようにします。", ""}},
      {{1242}, "<<<< レイヤー設定値を読み込む >>>>", {"保存した設定値を全レイヤーに読み込みます。", "レイヤー構成が同じ図面で使ってください。", ""}},
      {{1241}, "<<<< 全レイヤーの一括設定 >>>>", {"全てのレイヤーを一度に", "ＢｙＬａｙｅｒにします。", ""}},
  };
  return hints;
}

// Searches in table order, so the first entry that lists the id wins. Returns null for a control
// without help.
const Hint* HintOf(int id) {
  for (const Hint& h : Hints()) {
    if (std::find(h.ids.begin(), h.ids.end(), id) != h.ids.end()) return &h;
  }
  return nullptr;
}

// The file position of the edited record as an index of the LAY section of `file`; -1 when
// it is not a record's place there.
int64_t EditedIndex(const DrawingFile& file) {
  // The offset is accepted only if it lies at or after the first record, falls exactly on a record
  // boundary and is below the record count. If records began at 1000 and were 100 bytes long, 1200
  // would give index 2 and 1250 would give -1. The result depends on the file passed in, so OnOK
  // works it out for each file separately.
  const int64_t first = file.RecordOffset(QxSection::kLay, 0);
  const int64_t offset = QxLayerDialog.CurrentLayerRecordOffset;
  if (first < 0 || offset < first || (offset - first) % int64_t{kLayerRecordSize} != 0) return -1;
  const int64_t index = (offset - first) / int64_t{kLayerRecordSize};
  return index < file.records(QxSection::kLay) ? index : -1;
}

std::string SourcePath() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // The length is bounded by the field size, so a path that fills the field without a closing zero
  // is still read correctly.
  return std::string(h.source_path, strnlen(h.source_path, sizeof h.source_path));
}

}  // namespace

CLayerSetDlg::CLayerSetDlg(ui::Dialog* parent) : Dialog(LayerSetTemplate(), parent) {
  weight_ = QxRecordBuffers.layer.pen_width;
}

// Called through UpdateData in both directions: true brings the controls into the fields, false
// sends the fields to the controls. Each radio group is named by its first button and exchanged as
// a zero-based position. The colour number itself is not exchanged here, only the choice 0 to 9.
void CLayerSetDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxCheck(dx, kLockedCheck, locked_);
  ui::DdxCheck(dx, kHiddenCheck, hidden_);
  ui::DdxCp932(dx, kNameEdit, name_, sizeof(QxLayerRecord::name) - 1);
  ui::DdxRadio(dx, kColourRadios[0], colour_choice_);
  ui::DdxRadio(dx, kByLayerColourFirst, bylayer_colour_);
  ui::DdxCheck(dx, kTextColourCheck, text_colour_excluded_);
  ui::DdxRadio(dx, kByLayerLinetypeFirst, bylayer_linetype_);
  ui::DdxRadio(dx, kLinetypeRadios[0], linetype_choice_);
  ui::DdxRadio(dx, kWeightRadios[0], weight_);
}

bool CLayerSetDlg::OnInitDialog() {
  SetLimitText(kNameEdit, 31);
  // The reload has to come before the fields are derived below. A failure is reported, but the
  // dialog still opens with whatever the shared buffer holds.
  if (ReloadEditedLayerRecord() != 0) {
    ShowErrorBox("%s をオープンできない(LAY_fp2)", DrawingFilePath(kThumbnailFileName).c_str());
  }
  const QxLayerRecord& r = QxRecordBuffers.layer;
  hidden_ = TestFlagBit(uint32_t(r.flags), kLayerHiddenBit);
  locked_ = TestFlagBit(uint32_t(r.flags), kLayerLockedBit);
  name_.assign(r.name, strnlen(r.name, sizeof r.name));
  // Colours 1 to 9 become choices 0 to 8 and anything higher becomes 9: colour 30 gives min(29, 9)
  // = 9. Zero and negative colours end up as -1, which matches no radio.
  colour_choice_ = std::min(r.colour - 1, 9);
  if (colour_choice_ < -1) colour_choice_ = -1;
  // A line type outside 1 to 9 has no radio and becomes -1.
  linetype_choice_ = r.linetype >= 1 && r.linetype <= 9 ? r.linetype - 1 : -1;
  bylayer_colour_ = r.bylayer_colour;
  bylayer_linetype_ = r.bylayer_linetype;
  text_colour_excluded_ = r.bylayer_text_colour != 0 ? 1 : 0;
  weight_ = r.pen_width;
  // The JWF import is offered only for drawings whose source kind is kSourceJwc; for others both
  // the button and its help are hidden.
  if (QxRecordBuffers.header.source_kind != kSourceJwc) {
    ShowItem(kJwfButton, false);
    ShowItem(kJwfHelp, false);
  }
  CreateStoredLayerSettings();
  SetItemText(kStoredName, plat::text::DisplayText(ReadStoredLayerSettingsName()));
  // This method never calls UpdateData(false) itself, so all fields must be filled before the base
  // class gets control.
  Dialog::OnInitDialog();
  WriteLayerSettingsBackup();
  return true;
}

// The flag gates both the drawing of the grid and the handling of clicks on it. No method here
// clears it, so the grid stays once shown.
void CLayerSetDlg::ShowGrid() {
  grid_shown_ = true;
  Invalidate(kColourArea);
}

void CLayerSetDlg::OnMouse(const ui::MouseEvent& event) {
  if (event.action != ui::MouseAction::kDown || event.button != ui::MouseButton::kLeft) return;
  // Without this check a click on the empty area would pick a colour from a grid the user cannot
  // see.
  if (!grid_shown_) return;
  int colour = PaletteHitTest(event.x, event.y);
  // Colour 253 is refused and replaced by 8 after telling the user, so it can't be chosen from the
  // grid.
  if (colour == 253) {
    ShowInfoBox("253は指定できません。\n8をセットします。");
    colour = 8;
  }
  // A hit result outside 1 to 255 means no usable cell was clicked, and nothing changes.
  if (colour < 1 || colour > 255) return;
  // Fetches pending edits first, since UpdateData(false) below rewrites every control and would
  // otherwise discard, for example, a half-typed name. It also overwrites colour_choice_, which is
  // why that is set to 9 only afterwards.
  UpdateData(true);
  QxRecordBuffers.layer.colour = colour;
  colour_choice_ = 9;
  UpdateData(false);
  Invalidate(kColourArea);
}

void CLayerSetDlg::PaintSwatch(gdi::Device& device) const {
  // Reads the colour from the shared record, not from colour_choice_, because choice 9 does not
  // say which colour it is.
  PaintPaletteSwatch(device, kSwatch, kLabelX, QxRecordBuffers.layer.colour);
}

void CLayerSetDlg::PaintGrid(gdi::Device& device) const { PaintPaletteGrid(device); }

void CLayerSetDlg::PaintHints(gdi::Device& device) const {
  // A negative id means no control has been pointed at yet. In that case, or when no hint is
  // found, the general instructions below stay in place.
  const Hint* hint = hint_ >= 0 ? HintOf(hint_) : nullptr;
  const char* lines[5] = {"<<<<  マウスを止めると解説が表示されます  >>>>",
                          "使い方を知りたい項目にマウスポインタを持って行き、",
                          "しばらく動かさないでください。その項目に合わせた",
                          "ワンポイントアドバイスが表示されます。", ""};
  if (hint != nullptr) {
    lines[0] = hint->heading;
    for (int k = 0; k < 3; ++k) lines[k + 1] = hint->lines[k];
    lines[4] = "";
  }
  const gdi::ColorRef face = gdi::Rgb(240, 240, 240);
  // Clears the panel before drawing, since the text background is transparent and the previous
  // hint would show through. The width allows for 58 columns of 6 pixels.
  device.FillRect({kHintX - 4, kHintY - 2, kHintX + 6 * 58 + 4, kHintY + kHintPitch * 5 + 6}, face);
  gdi::Font font;
  font.face = "Terminal";
  font.height = 13;
  device.SetFont(font);
  device.SetBkMode(gdi::BkMode::kTransparent);
  device.SetTextAlign(gdi::kAlignLeft | gdi::kAlignTop);
  for (int k = 0; k < 5; ++k) {
    const std::string text = Cp932Literal(lines[k]);
    // The length is taken after conversion to CP932, where a full-width character is two bytes and
    // also fills two columns, so bytes can stand for columns. A 40-byte line starts (58 - 40) / 2
    // = 9 columns in, at x = 26 + 54 = 80. Lines over 58 bytes start at the left edge and are
    // still drawn whole.
    const int length = std::min<int>(int(text.size()), 58);
    device.SetTextColor(k == 0 ? gdi::Rgb(0, 84, 227) : gdi::Rgb(0, 0, 0));
    device.TextOut(kHintX + 6 * ((58 - length) / 2), kHintY + kHintPitch * k + 6, text);
  }
}

// Draws whichever owner-drawn area is asked for. The painters use client coordinates of the
// dialog, so their constants have to agree with the template's rectangles.
void CLayerSetDlg::OnPaint(int id, gdi::Device& device) {
  switch (id) {
    case kBasicSwatches:
      for (int k = 0; k < 9; ++k) PaintBasicSwatch(device, kBasicSwatchX + kBasicSwatchPitch * k, kBasicSwatchY, k + 1);
      break;
    case kColourArea:
      PaintSwatch(device);
      if (grid_shown_) PaintGrid(device);
      break;
    case kPatternArea:
      for (int k = 0; k < 9; ++k) {
        // Converts the radio's top from dialog units to pixels and adds 7 to reach its middle. For
        // k = 1 that is 26 * 3 / 2 + 7 = 46.
        const int y = (14 + 12 * k) * 3 / 2 + 7;
        // Dash lengths in pixels, one per line type; 0 marks the solid line.
        const int dash[9] = {0, 2, 6, 12, 10, 16, 10, 16, 4};
        gdi::Pen pen;
        pen.colour = k == 8 ? gdi::Rgb(128, 128, 128) : gdi::Rgb(0, 0, 0);
        device.SetPen(pen);
        // Dashes are followed by a gap of 3 pixels: with length 6 they run 540-546, 549-555 and so
        // on. The solid line is one 70-pixel stroke. The last dash is cut at 610 so that all
        // samples end together.
        for (int x = 540; x < 610; x += dash[k] == 0 ? 70 : dash[k] + 3) {
          device.MoveTo(x, y);
          device.LineTo(std::min(x + (dash[k] == 0 ? 70 : dash[k]), 610), y);
        }
      }
      break;
    case kHintArea:
      // The hint panel is painted only when this program setting is nonzero.
      if (ProgramSettings.sKJNP != 0) PaintHints(device);
      break;
    default:
      break;
  }
}

// The tooltip request doubles as the signal that the pointer rests on a control. The id is
// remembered and the panel redrawn, while the tooltip itself is just a question mark. Controls
// without help leave the previous hint standing.
std::string CLayerSetDlg::OnToolTipText(int id) {
  if (id == 0) return {};
  if (HintOf(id) != nullptr) {
    hint_ = id;
    Invalidate(kHintArea);
  }
  return "?";
}

void CLayerSetDlg::SaveLayerSettingsFile() {
  // The record being edited, with the colour picked so far, goes into the thumbnail copy.
  {
    // The file object lives only in this block, so it is gone before WriteLayerSettingsFile runs
    // further down.
    DrawingFile sum;
    QxDrawingHeader header;
    const std::string sum_path = DrawingFilePath(kThumbnailFileName);
    if (sum.Open(sum_path, "r+b", &header) != DrawingFile::kOk) {
      ShowErrorBox("%s をオープンできない(lfp)", sum_path.c_str());
      return;
    }
    const int64_t index = EditedIndex(sum);
    if (index >= 0) sum.Write(QxSection::kLay, index, &QxRecordBuffers.layer);
  }
  // Suggests the drawing's own name with the extension replaced: PLAN.JWC gives PLAN.WQP. Only the
  // part after the last dot is removed, and a name without a dot is kept whole.
  std::string name = FileNamePart(SourcePath());
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  ui::FileDialogRequest request;
  request.save = true;
  request.title = "保存するレイヤー設定ファイル(*.WQP)を入力します";
  request.filter = "WQPﾌｧｲﾙ|*.WQP||";
  request.folder = QxFolders.WorkFolder;
  request.file_name = name + ".WQP";
  request.default_ext = "WQP";
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  const std::string path = result.paths[0];
  // Any nonzero answer, from the overwrite question or from the write after it, leaves the dialog
  // open without the success message.
  if (ConfirmOverwrite(path.c_str()) != 0) return;
  if (WriteLayerSettingsFile(path.c_str()) != 0) return;
  ShowInfoBox("現在の全レイヤー設定値を保存しました");
  SetItemText(kStoredName, plat::text::DisplayText(ReadStoredLayerSettingsName()));
  UpdateData(false);
  EndDialog(ui::kIdOk);
}

void CLayerSetDlg::LoadLayerSettingsFile() {
  ui::FileDialogRequest request;
  request.title = "レイヤー設定ファイル(*.WQP)を指定します";
  request.filter = "WQPﾌｧｲﾙ|*.WQP||";
  request.folder = QxFolders.WorkFolder;
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  // Success is 1 here, unlike the neighbouring calls that return 0 when they succeed.
  if (CopyLayerSettingsIntoDrawing(result.paths[0].c_str(), true) != 1) return;
  ShowInfoBox("レイヤー設定値を読込みました。もし表示がおかしくなったら\nもう一度\"%s\"を\n"
              "読み込みしてください。元の状態に戻ります。", SourcePath().c_str());
  // Ends the dialog directly. OnOK would write the old control values over the settings just
  // loaded for this layer.
  EndDialog(ui::kIdOk);
}

void CLayerSetDlg::ReadJwf() {
  if (AskYesNo("環境設定ファイル(*.JWF)に埋め込まれたレイヤー毎の\n\n表示色・線種を読み取り、"
               "現在の全レイヤーデータに組み\n\n込みます。適切なＪＷＦファイルを指定しないと画面が"
               "\n\n乱れる可能性があります。ＪＷＦを読み取りますか？") != ui::kIdYes) {
    return;
  }
  // A read that failed or was cancelled keeps the dialog open (GetCfg reported why).
  if (GetCfg(0) != 0) return;
  DrawingFile dat;
  DrawingFile sum;
  QxDrawingHeader dat_header;
  QxDrawingHeader sum_header;
  if (!OpenLayerFiles(&dat, &dat_header, "tmp_fp2", &sum, &sum_header, "LAY_fp2")) return;
  // Bounded by the records present in both files and, in the loop, by the layer count of the
  // drawing's header, so no index passes the end of either section.
  const int64_t count = std::min(dat.records(QxSection::kLay), sum.records(QxSection::kLay));
  for (int64_t i = 0; i < count && i < dat_header.layer_count; ++i) {
    QxLayerRecord r;
    // Copies each layer from the drawing file into the thumbnail copy, so that the two hold the
    // same layer records.
    if (dat.Read(QxSection::kLay, i, &r) != 0 || sum.Write(QxSection::kLay, i, &r) != 0) break;
  }
  // Closed before the reload so that the edited record is read back from finished output.
  sum.Close();
  ReloadEditedLayerRecord();
  ShowInfoBox("ＪＷＦファイルを読み取りました。\n\n表示画面がおかしくなったら\n\n%s\n\nを読み直ししてください。",
              SourcePath().c_str());
  EndDialog(ui::kIdOk);
}

void CLayerSetDlg::OnCommand(int id) {
  // Covers only the nine basic colours. The tenth radio is handled below because it must keep the
  // current colour and open the grid.
  for (int k = 0; k < 9; ++k) {
    if (id == kColourRadios[k]) {
      colour_choice_ = k;
      // Stored at once because the swatch is painted from this record: k = 3 sets colour 4.
      QxRecordBuffers.layer.colour = k + 1;
      Invalidate(kColourArea);
      return;
    }
  }
  switch (id) {
    case kOtherColour:
      colour_choice_ = 9;
      ShowGrid();
      return;
    case kAllColours: ShowGrid(); return;
    case kSaveButton: SaveLayerSettingsFile(); return;
    case kLoadButton: LoadLayerSettingsFile(); return;
    case kJwfButton: ReadJwf(); return;
    case kAllLayersButton: {
      CByLayerAllDlg all(this);
      // If the all-layers dialog was confirmed, this one closes too, without writing its own
      // fields over the result. If it was cancelled, editing continues here.
      if (all.DoModal() == ui::kIdOk) EndDialog(ui::kIdOk);
      return;
    }
    case kJwfHelp:
      ShowInfoBox("%s", Cp932Literal(
          "          <<<<  ＪＷＦファイル読み込みについて  >>>>\n\n"
          "ＪＷ＿ＣＡＤの環境設定ファイル(ＪＷＦ)には、\nレイヤーごとの基準色と線種が記録されています。\n\n"
          "読み込むと、全レイヤーの基準色と線種を一度に設定します。\n\n"
          "レイヤー構成が同じ図面で使ってください。\n\n"
          "構成が違うと画面が乱れることがあります。").c_str());
      return;
    case kExplainByLayer:
      ShowInfoBox("%s", Cp932Literal(
          "  <<<<  ＢｙＬａｙｅｒとは  >>>>　(ＤＸＦ・ＤＷＧ保存のみで有効)\n\n"
          "ＢｙＬａｙｅｒとは、図形の色や線種をレイヤーの設定値に従わせることです。\n\n"
          "レイヤーの設定値を変えると、そのレイヤーの図形の表示が変わります。\n\n"
          "色と線種のＢｙＬａｙｅｒはレイヤーごとに設定できます。\n\n"
          "「全レイヤ一括設定」で全レイヤーに設定することもできます。\n\n"
          "ＤＸＦ・ＤＷＧ保存のみで有効です。").c_str());
      return;
    case kExplainSettings:
      ShowInfoBox("%s", Cp932Literal(
          "              <<<<  レイヤー設定値について  >>>>\n\n"
          "現在のデータのレイヤー名・基準色・線種・線の太さを保存できます。\n\n"
          "保存した設定値は、レイヤー構成が同じ他の図面に読み込んで使えます。\n\n"
          "「設定値を保存」で保存し、「設定値を読込む」で読み込みます。").c_str());
      return;
    // Ids without a case of their own, OK and Cancel among them, go to the base class.
    default: Dialog::OnCommand(id);
  }
}

void CLayerSetDlg::OnOK() {
  // A failed exchange keeps the dialog open, with nothing written.
  if (!UpdateData(true)) return;
  // Works on a copy, so fields the dialog does not edit are carried over and the shared record
  // stays as it was if writing fails.
  QxLayerRecord r = QxRecordBuffers.layer;
  uint32_t flags = uint32_t(r.flags);
  // Only the hidden and locked bits are touched; the other flag bits keep their values.
  flags = hidden_ ? SetFlagBit(flags, kLayerHiddenBit) : ClearFlagBit(flags, kLayerHiddenBit);
  flags = locked_ ? SetFlagBit(flags, kLayerLockedBit) : ClearFlagBit(flags, kLayerLockedBit);
  r.flags = int32_t(flags);
  // Clearing the whole field first removes the tail of a longer old name. Copying at most one byte
  // less than the field keeps a zero at the end.
  std::memset(r.name, 0, sizeof r.name);
  std::memcpy(r.name, name_.data(), std::min(name_.size(), sizeof r.name - 1));
  // Choice 9 leaves the colour picked from the grid in place, and -1 leaves the original colour.
  if (colour_choice_ >= 0 && colour_choice_ < 9) r.colour = colour_choice_ + 1;
  r.linetype = int16_t(linetype_choice_ + 1);
  r.bylayer_colour = int16_t(bylayer_colour_);
  r.bylayer_linetype = int16_t(bylayer_linetype_);
  r.bylayer_text_colour = text_colour_excluded_;
  r.pen_width = int16_t(weight_);
  DrawingFile dat;
  DrawingFile sum;
  QxDrawingHeader dat_header;
  QxDrawingHeader sum_header;
  if (!OpenLayerFiles(&dat, &dat_header, "tmp_fp2", &sum, &sum_header, "LAY_fp2")) return;
  // The same offset must name the same record in both files. If the indexes differ or either is
  // -1, the chain below stops before the first write.
  const int64_t sum_index = EditedIndex(sum);
  const int64_t dat_index = EditedIndex(dat);
  // The order matters: the thumbnail copy is written first, and the drawing file is not touched if
  // that fails. The Close results are part of the test, so an error reported only on closing also
  // counts.
  if (sum_index < 0 || dat_index != sum_index || sum.Write(QxSection::kLay, sum_index, &r) != 0 ||
      dat.Write(QxSection::kLay, dat_index, &r) != 0 || sum.Close() != 0 || dat.Close() != 0) {
    ShowErrorBox("%s に書き込めない(tmp_fp2)", DrawingFilePath(kDrawingFileName).c_str());
    return;
  }
  // The shared record takes the new values only after both files were written and closed.
  QxRecordBuffers.layer = r;
  EndDialog(ui::kIdOk);
}

// Takes a byte offset within the file, not a layer index. It must be stored before DoModal,
// because EditedIndex finds the record through it. The dialog's result is not passed on; callers
// see changes through the files and the shared record.
void OpenLayerSettingsDialog(int64_t layer_position) {
  QxLayerDialog.CurrentLayerRecordOffset = layer_position;
  CLayerSetDlg dialog;
  dialog.DoModal();
}
