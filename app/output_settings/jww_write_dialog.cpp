/*
 * Takes the save settings for a JWW file from the stored options to the writer call. The
 * constructor fills the members from the option record, ProgramSettings and the drawing header;
 * DoDataExchange moves them to and from the controls, and StoreControls puts them back into the
 * globals. Handlers that change several checks read the controls first, alter the members and then
 * show them all, so that edits not yet stored survive. OnOK stores everything before it calls
 * SaveAsJww, which is handed none of the members, and a refused overwrite or a failed write leaves
 * the dialog open.
 */
#include "app/output_settings/jww_write_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/output_settings/jw_pen_output_dialog.h"
#include "core/batch_flags.h"
#include "core/folders.h"
#include "core/font_choice.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "jwcad/jww_writer.h"
#include "jwcad/layer_map.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "core/colour_maps.h"
#include "jwcad/jw_text_type_dialog.h"
#include "settings/input/colour_conversion_dialog.h"
#include "settings/input/save_colour_fix_dialog.h"
#include "settings/input/scale_dialogs.h"
#include "settings/output/output_option_record.h"
#include "store/drawing_file.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "view/view_state.h"

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;

// One text serves the three older version buttons: the table below ties it to 1617, 1618 and 1620
// through As.
constexpr ControlExplanation kVersionExplanation = {0, "<<<< 保存するファイルタイプ >>>>",
     {"Jw_cadが生成するファイルタイプを指定します。", "Ver4.20(Jw_cad Ver4.20～)",
      "Ver3.51 (Jw_cad Ver3.51～4.10a)", "Ver3.00 (Jw_cad Ver3.00～3.50a)"}};
// Shared by the 16 and 255 colour buttons, 1622 and 1623. The 8 colour button 1624 has its own
// text in the table.
constexpr ControlExplanation kVersion420Explanation = {0, "<<<< Jw_cad Ver4.20以降でしか開けません >>>>",
     {"Ver4.20～(16色)拡張16色を使用して出力します。", "　(線色の変換精度を高められる可能性があります)",
      "Ver4.20～(255色)SXFユーザ定義色も使用しAutoCADの", "255線色をJw_cad上で再現させます。"}};

// The numbers are the control ids of dialog 202, and they can differ from those of dialog 169 for
// the same option. The stroke font check, for example, is 1147 here but 1145 there, while 1146 is
// the curve check here and the protected-layer check there. A shared text therefore has to be tied
// to the id of this dialog.
constexpr ControlExplanation kExplanations[] = {
    As(1, kRunExplanation),
    As(2, kCancelExplanation),
    As(1119, kRecommendedExplanation),
    As(1130, kSplitGroupExplanation),
    As(1131, kHalfWidthExplanation),
    As(1132, kUniqueExplanation),
    As(1133, kSerialOnlyExplanation),
    {1134, "<<<  非表示レイヤーは出力しない  >>>",
     {"非表示のレイヤーをＪＷＷ出力から外します。", "ファイルが小さくなり、渡したくない",
      "データを残しておくことができます。", nullptr}},
    {1140, "<<<  縮尺・用紙・ファイル名をコメント化  >>>",
     {"縮尺、用紙サイズ、変換元のファイル名を", "ＪＷＷファイルにコメントとして埋め込みます。",
      nullptr, nullptr}},
    As(1141, kColourFixExplanation),
    As(1142, kJwfExplanation),
    As(1395, kJwfNoteExplanation),
    {1144, "<<<< 寸法図形を出力する >>>>",
     {"DXF・DWGデータのDIMENSIONを", "ＪＷＷの寸法図形にします。",
      "引出し線の属性は完全には引き継げません。", nullptr}},
    {1146, "<<<< 曲線属性を出力する >>>>",
     {"DXF・DWGファイルのポリラインとスプラインに", "Jw_cadの曲線属性を付けます。",
      "通常はオンにしておきます。", nullptr}},
    As(1147, kStrokeFontExplanation),
    As(1150, kStrokeProtectedExplanation),
    As(1199, kColourFixSettingsExplanation),
    As(1249, kFolderExplanation),
    As(1250, kNamingButtonExplanation),
    As(1252, kManualExplanation),
    As(1253, kFileBoxExplanation),
    {1357, "<<<< プリンタへの線色・幅・点半径設定 >>>>",
     {"線種ごとの印刷の色、線の幅、点の半径を設定します。", "Jw_cad側での作業も必要です。",
      "ボタンを押すと説明を表示します。", nullptr}},
    {1390, "<<<< 小数点以下の有効桁数 >>>>",
     {"読み書きの小さな誤差を吸収します。", "少なすぎると線のつながりが切れます。",
      "角度や曲線の分割は補正しません。", nullptr}},
    {1530, "<<<< フォント指定 >>>>",
     {"ＪＷＷのすべての文字の書体です。", "一覧にない名前も入力できます。", nullptr, nullptr}},
    As(1617, kVersionExplanation),
    As(1618, kVersionExplanation),
    As(1620, kVersionExplanation),
    As(1622, kVersion420Explanation),
    As(1623, kVersion420Explanation),
    {1624, "<<<< Jw_cad Ver4.20で8色設定 >>>>",
     {"Jw_cadの使用色初期設定の8色でVer4.20形式出力します。",
      "バージョン記述以外はVer3.51タイプと同一です。", "", ""}},
};

// Some controls share a place on purpose and OnInitDialog hides one of each pair, such as the JWF
// check and the note that replaces it. The six version radios must stay in this order, because
// their position is the number kept in version_ and stored as JwwVersion: v3.51 is third and so
// has the value 2.
ui::DialogTemplate JwwTemplate() {
  return {202, "JWWファイル出力設定", 482, 392, {"ＭＳ Ｐゴシック", 9}, {
      // In a batch the file-name box stays; the sample title takes the place of its buttons.
      ui::OwnerDrawn(kSampleTitleArea, {7, 31, 250, 26}),
      ui::Label(kJwwFileLabel, "保存ファイル名", {7, 7, 80, 9}),
      ui::Edit(kJwwFileBox, {7, 17, 250, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(kJwwFolder, "フォルダ", {7, 31, 44, 13}),
      ui::Button(kJwwNaming, "名前設定", {54, 31, 44, 13}),
      ui::Button(kJwwNamingHelp, "？", {101, 31, 16, 13}),
      ui::Button(kJwwManual, "手動設定", {120, 31, 44, 13}),
      ui::OwnerDrawn(kNamingLineArea, {7, 47, 250, 10}),
      ui::GroupBox("作成されるレイヤー名", {7, 60, 250, 52}),
      ui::CheckBox(kJwwUnique, "同一のレイヤ名を作らない", {14, 71, 150, 10}),
      ui::CheckBox(kJwwSplitGroup, "レイヤグループとレイヤの分解を試みる", {14, 83, 150, 10}),
      ui::CheckBox(kJwwSerialOnly, "一連番号だけにする", {14, 95, 150, 10}),
      ui::Button(kJwwRecommended, "おすすめ設定", {168, 70, 84, 14}),
      ui::GroupBox("レイヤー名の補正", {7, 116, 250, 24}),
      ui::CheckBox(kJwwHalfWidth, "全角文字を可能な限り半角にする", {14, 127, 200, 10}),
      ui::CheckBox(kJwwHiddenLeftOut, "非表示レイヤーは出力しない", {7, 144, 120, 10}),
      ui::CheckBox(kJwwComment, "縮尺・用紙・ファイル名をコメント化", {130, 144, 127, 10}),
      ui::Label(ui::kStaticId, "機能内容を知りたい項目の上にマウスを", {7, 158, 250, 9}),
      ui::Label(ui::kStaticId, "置くとこの場所に簡単な解説が表示されます。", {7, 167, 250, 9}),
      ui::OwnerDrawn(kExplanationArea, {7, 177, 250, 72}),
      ui::GroupBox("JWWバージョン", {265, 7, 210, 48}),
      ui::Radio(kJwwVersion230, "v2.30～", {272, 18, 60, 10}, 1),
      ui::Radio(kJwwVersion300, "v3.00～", {272, 29, 60, 10}, 1),
      ui::Radio(kJwwVersion351, "v3.51～", {272, 40, 60, 10}, 1),
      ui::Radio(kJwwVersion420, "v4.20～(16色)", {340, 18, 70, 10}, 1),
      ui::Radio(kJwwVersion420Ac, "v4.20～(255色)", {340, 29, 70, 10}, 1),
      ui::Radio(kJwwVersion420Eight, "v4.20～(8色)", {340, 40, 70, 10}, 1),
      ui::CheckBox(kJwwHatchFills, "塗潰しをハッチングで表現する", {265, 59, 200, 10}),
      ui::CheckBox(kJwwFillOutlines, "塗潰しを輪郭線で表現する", {265, 70, 200, 10}),
      ui::CheckBox(kJwwHalfToFull, "半角文字を全角文字に変換する", {265, 81, 200, 10}),
      ui::CheckBox(kJwwFullToHalf, "全角英数字を半角文字に変換する", {265, 92, 200, 10}),
      ui::CheckBox(kJwwColourFix, "線色の補正", {265, 103, 100, 10}),
      ui::Button(kJwwColourFixSettings, "設定", {370, 102, 34, 12}),
      ui::CheckBox(kJwwJwf, "レイヤー属性記述のＪＷＦ生成", {265, 115, 150, 10}),
      ui::Label(kJwwJwfNote, "レイヤー属性記述のJWF生成は無効です", {265, 116, 150, 9}),
      ui::Button(kJwwJwfExplanation, "解説", {420, 114, 34, 12}),
      ui::CheckBox(kJwwDimensions, "寸法図形を出力する", {265, 127, 90, 10}),
      ui::Button(kJwwDimensionsUnavailable, "←現在利用できません", {358, 126, 80, 12}),
      ui::Label(ui::kStaticId, "(引出し線端部は点のみです)", {277, 138, 150, 9}),
      ui::CheckBox(kJwwCurves, "曲線属性を出力", {265, 149, 100, 10}),
      ui::CheckBox(kJwwStrokeFont, "ストロークフォント(SF)で出力する", {265, 160, 150, 10}),
      ui::Button(kJwwStrokeExplanation, "解説", {420, 159, 34, 12}),
      ui::CheckBox(kJwwStrokeProtected, "保護(表示のみ)レイヤーだけをSFで出力", {265, 171, 200, 10}),
      ui::CheckBox(kJwwTextTypeSizes, "文字サイズを設定文字種で出力", {265, 182, 150, 10}),
      ui::Button(kJwwTextTypes, "設定", {420, 181, 34, 12}),
      ui::Label(ui::kStaticId, "フォント指定", {265, 197, 50, 9}),
      ui::Combo(kJwwFont, {318, 195, 100, 120}),
      ui::Button(kJwwFontButton, "フォント指定", {420, 195, 50, 12}, ui::kHidden),
      ui::Label(ui::kStaticId, "保存時の有効小数点桁数", {265, 212, 90, 9}),
      ui::Combo(kJwwDecimals, {358, 210, 30, 120}),
      ui::Label(ui::kStaticId, "現在の縮尺値　S=1/", {265, 227, 88, 9}),
      ui::Edit(kJwwScale, {354, 225, 36, 12}, ui::kReadOnly | ui::kRight),
      ui::Button(kJwwScaleChange, "縮尺変更", {394, 224, 44, 13}),
      ui::CheckBox(kJwwScaleLock, "縮尺固定", {441, 226, 36, 10}, ui::kHidden),
      ui::Button(kJwwPens, "画面・プリンタの線色・幅・点半径設定", {265, 241, 170, 14}),
      ui::Button(kJwwColourConversion, "DXF･DWG=>JWW変換時の線色変換詳細設定", {265, 258, 170, 14}),
      ui::Button(kJwwApply, "適用", {265, 276, 50, 14}),
      ui::Button(ui::kIdOk, "OK", {320, 276, 50, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {375, 276, 50, 14}),
      ui::Label(ui::kStaticId,
                "No 表示 保護　ﾚｲﾔNo レイヤグループ名　レイヤ名　     ( 元のレイヤー名 )　",
                {7, 294, 468, 9}),
      ui::List(kLayerPreviewList, {7, 304, 468, 82}, ui::kVScroll | ui::kNotify),
  }};
}

// A text that ParseInt refuses counts as 0 decimals, so storing never stops on a bad entry and
// shows no message.
int32_t ParseDecimals(const std::string& text) {
  int value = 0;
  return ui::ParseInt(text, &value) ? value : 0;
}

}  // namespace

// The option record has to be loaded before CopyOptionsToMembers and before JwwVersion is read,
// since both take their values from QxJwOutputOptions. The members are complete when the
// constructor ends, and OnInitDialog only corrects the scale before it shows them.
CJwwWriteSetDlg::CJwwWriteSetDlg(ui::Dialog* parent)
    : CJwOutputDlgBase(JwwTemplate(), true,
                       {kJwwFileBox, kJwwFileLabel, kJwwFolder, kJwwNaming, kJwwNamingHelp, kJwwManual},
                       kExplanations, parent) {
  LoadGlobalOptionRecord();
  CopyOptionsToMembers();
  const JwOutputOptionsState& o = QxJwOutputOptions;
  const ProgramSettingsState& s = ProgramSettings;
  decimals_ = std::to_string(s.s7WEK);
  // strnlen bounds the read, so a face name that fills the whole field without a terminator is
  // still taken correctly.
  font_ = plat::text::DisplayText(std::string(s.sNWJF, strnlen(s.sNWJF, sizeof s.sNWJF)));
  text_type_sizes_ = s.s7WWS;
  scale_ = QxRecordBuffers.header.scale;
  // An edited colour map selects 4, the 255 colour version, whatever is stored, because the colour
  // conversion button works with that version only. Otherwise a stored 0 to 5 is used, and a
  // larger number such as 7 falls back to 2, v3.51.
  version_ = QxColourMapFlags.JwwColorMapEdited ? 4 : (o.JwwVersion <= 5 ? o.JwwVersion : 2);
  curves_ = s.s75LK;
  stroke_font_ = s.sVSTJ;
  scale_lock_ = s.sVJSL;
  stroke_protected_ = s.sVSTL;
  fill_outlines_ = s.s7SHN;
}

// Runs in both directions: UpdateData(true) reads the controls into the members and
// UpdateData(false) shows the members. A new option needs its line here as well as in
// StoreControls and in the constructor or CopyOptionsToMembers, or it will not survive a round
// trip.
void CJwwWriteSetDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxCheck(dx, kJwwUnique, unique_);
  ui::DdxCheck(dx, kJwwComment, comment_);
  ui::DdxCheck(dx, kJwwSplitGroup, split_group_);
  ui::DdxCheck(dx, kJwwSerialOnly, serial_only_);
  ui::DdxCheck(dx, kJwwHalfWidth, half_width_);
  ui::DdxCheck(dx, kJwwHiddenLeftOut, hidden_left_out_);
  ui::DdxCheck(dx, kJwwHatchFills, hatch_fills_);
  ui::DdxCheck(dx, kJwwColourFix, colour_fix_);
  ui::DdxText(dx, kJwwDecimals, decimals_);
  ui::DdxCheck(dx, kJwwHalfToFull, half_to_full_);
  ui::DdxCheck(dx, kJwwFullToHalf, full_to_half_);
  ui::DdxCheck(dx, kJwwJwf, jwf_);
  ui::DdxCheck(dx, kJwwDimensions, dimensions_);
  ui::DdxText(dx, kJwwFont, font_);
  ui::DdxCheck(dx, kJwwTextTypeSizes, text_type_sizes_);
  // The scale is shown only.
  if (!dx.saving()) ui::DdxDouble(dx, kJwwScale, scale_);
  // Only the first radio is named; version_ receives the index within the group, from 0 for v2.30
  // to 5 for the 8 colour form.
  ui::DdxRadio(dx, kJwwVersion230, version_);
  ui::DdxCheck(dx, kJwwCurves, curves_);
  ui::DdxCheck(dx, kJwwStrokeFont, stroke_font_);
  ui::DdxCheck(dx, kJwwScaleLock, scale_lock_);
  ui::DdxCheck(dx, kJwwStrokeProtected, stroke_protected_);
  ui::DdxCheck(dx, kJwwFillOutlines, fill_outlines_);
}

// Reads the controls and copies the members into the two global states, without saving the record;
// OnOK and OnDestroy call SaveGlobalOptionRecord afterwards. The decimals are left to
// StoreDecimals, so the apply button does not store them.
void CJwwWriteSetDlg::StoreControls() {
  UpdateData(true);
  JwOutputOptionsState& o = QxJwOutputOptions;
  ProgramSettingsState& s = ProgramSettings;
  std::string face;
  // When the font name cannot be converted, the face stored earlier stays. Otherwise the field is
  // cleared first and at most its size less one byte is copied, which leaves a terminating zero
  // and no remains of a longer old name.
  if (plat::text::FromUserText(font_, &face)) {
    std::memset(s.sNWJF, 0, sizeof s.sNWJF);
    std::memcpy(s.sNWJF, face.data(), std::min(face.size(), sizeof s.sNWJF - 1));
  }
  o.LayerNamesUnique = unique_ ? 1 : 0;
  o.FileCommentScalePaper = comment_ ? 1 : 0;
  o.LayerNamesSplitGroup = split_group_ ? 1 : 0;
  o.LayerNamesSerialOnly = serial_only_ ? 1 : 0;
  o.LayerNamesHalfWidth = half_width_ ? 1 : 0;
  o.HiddenLayersLeftOut = hidden_left_out_ ? 1 : 0;
  o.JwwFillsAsHatching = hatch_fills_ ? 1 : 0;
  s.s75CF = colour_fix_;
  o.TextHalfToFull = half_to_full_ ? 1 : 0;
  o.TextFullToHalfAlnum = full_to_half_ ? 1 : 0;
  o.JwfLayerAttributes = jwf_ ? 1 : 0;
  o.JwwDimensionObjects = dimensions_ ? 1 : 0;
  s.s7WWS = text_type_sizes_;
  // An index outside 0 to 5, as when no radio is selected, leaves the stored version alone;
  // without the test the cast to uint8_t would turn -1 into 255.
  if (version_ >= 0 && version_ <= 5) o.JwwVersion = static_cast<uint8_t>(version_);
  s.s75LK = curves_;
  s.sVSTJ = stroke_font_;
  s.sVJSL = static_cast<int8_t>(scale_lock_);
  s.sVSTL = stroke_protected_;
  s.s7SHN = fill_outlines_;
}

// Shows the options again after the globals have changed. Members that CopyOptionsToMembers does
// not touch, such as the version, font and decimals, are shown with the values they already hold.
void CJwwWriteSetDlg::ShowOptions() {
  ShowOutputPath();
  CopyOptionsToMembers();
  UpdateData(false);
}

void CJwwWriteSetDlg::CopyOptionsToMembers() {
  const JwOutputOptionsState& o = QxJwOutputOptions;
  unique_ = o.LayerNamesUnique;
  comment_ = o.FileCommentScalePaper;
  split_group_ = o.LayerNamesSplitGroup;
  serial_only_ = o.LayerNamesSerialOnly;
  half_width_ = o.LayerNamesHalfWidth;
  hidden_left_out_ = o.HiddenLayersLeftOut;
  hatch_fills_ = o.JwwFillsAsHatching;
  half_to_full_ = o.TextHalfToFull;
  full_to_half_ = o.TextFullToHalfAlnum;
  jwf_ = o.JwfLayerAttributes;
  dimensions_ = o.JwwDimensionObjects;
  colour_fix_ = ProgramSettings.s75CF;
}

// These three checks are hidden while the names are serial numbers only. Hiding leaves their
// values alone, so they come back as they were.
void CJwwWriteSetDlg::ShowNameChecks(bool show) {
  ShowItem(kJwwSplitGroup, show);
  ShowItem(kJwwHalfWidth, show);
  ShowItem(kJwwUnique, show);
}

// Uses decimals_ as last read from the combo, so it has to follow StoreControls, whose
// UpdateData(true) refreshes that member.
void CJwwWriteSetDlg::StoreDecimals() { ProgramSettings.s7WEK = ParseDecimals(decimals_); }

bool CJwwWriteSetDlg::OnInitDialog() {
  CJwOutputDlgBase::OnInitDialog();
  const bool batch = QxBatchFlags.QxBatchSettingsMode != 0;
  if (QxRecordBuffers.header.source_kind == kSourceJww && !batch) {
    // The warning about JWW to JWW conversion is left out in a batch, where the dialog only
    // collects settings and writes no drawing.
    ShowInfoBox("JWW => JWW 変換はプログラム開発想定外です。\n不測の不具合が発生する可能性がありますので\nご承知の上、利用ください。");
  }
  QxJwLayerMap.JwLongLayerNames = 1;  // unique names within 30 bytes
  // Offers 0 to 12, thirteen entries. The list is filled before UpdateData(false) below shows the
  // stored number.
  for (int i = 0; i <= 12; ++i) AddString(kJwwDecimals, std::to_string(i));
  // The fonts offered: the font list file, or the fixed list when it cannot be read.
  FillFontCombo(*this, kJwwFont);
  // Matches the screen to a stored serial-only option; later changes go through the command
  // handler.
  if (serial_only_) ShowNameChecks(false);
  if (batch) {
    for (int id : {kJwwNamingHelp, kJwwManual, kJwwNaming, kJwwFolder, kJwwFileLabel, int(kNamingLineArea)}) {
      ShowItem(id, false);
    }
  } else {
    ShowItem(kSampleTitleArea, false);
  }
  // With sVDDM at 0 the dimension check is greyed and the button beside it stays visible, so that
  // a click can explain why. Otherwise the check is usable and the button disappears.
  if (ProgramSettings.sVDDM == 0) {
    EnableItem(kJwwDimensions, false);
  } else {
    ShowItem(kJwwDimensionsUnavailable, false);
  }
  const int32_t kind = QxRecordBuffers.header.source_kind;
  // The call names the control to hide: for DXF and DWG drawings the note goes and the JWF check
  // stays, for every other source the check goes and the note remains.
  ShowItem(kind == kSourceDxf || kind == kSourceDwg ? kJwwJwfNote : kJwwJwf, false);
  // A locked scale replaces that of the drawing. Both the member and the header are set, since the
  // scale edit shows the member while the constructor and the scale change button read the header.
  // This must come before UpdateData(false), or the old scale would be displayed.
  if (ProgramSettings.sVJSL != 0) {
    scale_ = ProgramSettings.sVNSL;
    QxRecordBuffers.header.scale = ProgramSettings.sVNSL;
  }
  UpdateData(false);
  RefreshPreview();
  ShowOutputPath();
  return true;
}

void CJwwWriteSetDlg::OnCommand(int id) {
  // The file name buttons are offered to the shared handler first; an id it takes does not reach
  // the switch.
  if (HandleFileNameButton(id)) return;
  switch (id) {
    case kJwwSerialOnly:
      UpdateData(true);
      ShowNameChecks(serial_only_ == 0);
      RefreshPreview();
      return;
    case kJwwSplitGroup:
    case kJwwHalfWidth:
    case kJwwUnique:
      RefreshPreview();
      return;
    // Sets the recommended naming: group and layer split, names unique, full width kept.
    // Serial-only is switched off, so the three checks have to be shown again.
    case kJwwRecommended:
      UpdateData(true);
      serial_only_ = 0;
      split_group_ = 1;
      half_width_ = 0;
      unique_ = 1;
      ShowNameChecks(true);
      UpdateData(false);
      RefreshPreview();
      return;
    // Switching JWF output on forces its naming, which differs from the recommended one in that
    // half width is on too. Switching it off changes nothing else, so the forced checks stay set.
    case kJwwJwf:
      UpdateData(true);
      if (jwf_) {
        serial_only_ = 0;
        split_group_ = 1;
        half_width_ = 1;
        unique_ = 1;
        ShowNameChecks(true);
        UpdateData(false);
        RefreshPreview();
      }
      return;
    // This case and the next keep one rule: the protected-layer option is never on without the
    // stroke font. Clearing the font clears the option, and setting the option sets the font.
    case kJwwStrokeFont:
      UpdateData(true);
      if (!stroke_font_) stroke_protected_ = 0;
      UpdateData(false);
      return;
    case kJwwStrokeProtected:
      UpdateData(true);
      if (stroke_protected_) stroke_font_ = 1;
      UpdateData(false);
      return;
    case kJwwDimensionsUnavailable:
      ShowInfoBox("寸法図形を「元データに順ずる」としているため\r\n寸法図形の出力はできません。 この機能を利用\r\nするためには、「元データに順ずる」をオフに\r\nする必要があります。オフにするには一度、この\r\n保存設定画面をキャンセルして＜右クリック=>\r\n寸法図形の表示スタイル＞へ進んでください。");
      return;
    case kJwwColourConversion:
      // The radio may have changed since the last read, so the controls are taken before version_
      // is tested. Only index 4, the 255 colour version, opens the conversion table.
      UpdateData(true);
      if (version_ == 4) {
        CColorConvDlg dialog(this);
        dialog.DoModal();
      } else {
        ShowInfoBox("現在の設定では利用できません。利用するには\n\nJWWバージョンを[v4.20～(255色)]指定が必要です。");
      }
      return;
    case kJwwPens: {
      CJwPenOutputDlg dialog(this);
      dialog.DoModal();
      return;
    }
    case kJwwScaleChange: {
      UpdateData(true);
      CScaleDlg scale(this);
      scale.DoModal();
      // The scale dialog leaves its result in the drawing header, from which the read-only edit is
      // refreshed. The edit itself is never read back.
      scale_ = QxRecordBuffers.header.scale;
      UpdateData(false);
      return;
    }
    case kJwwColourFixSettings: {
      CSaveColorFixDlg dialog(this);
      dialog.DoModal();
      return;
    }
    case kJwwTextTypes: {
      UpdateData(true);
      // The check is passed to the text type dialog through s7WWS and read back from there, since
      // that dialog may change it. Without the read-back the next StoreControls would overwrite
      // its choice.
      ProgramSettings.s7WWS = text_type_sizes_;
      CJwTextTypeDlg dialog(this);
      dialog.DoModal();
      text_type_sizes_ = ProgramSettings.s7WWS;
      UpdateData(false);
      return;
    }
    case kJwwJwfExplanation:
      ShowJwfExplanation(output_path_);
      return;
    case kJwwStrokeExplanation:
      ShowStrokeFontExplanation(this, false);
      return;
    case kJwwApply:
      StoreControls();
      return;
    default:
      CJwOutputDlgBase::OnCommand(id);
  }
}

void CJwwWriteSetDlg::OnOK() {
  StoreControls();
  StoreDecimals();
  SaveGlobalOptionRecord();
  // Half to full conversion needs this display flag during the write. It is raised only if it was
  // 0, and raised records that, so each way out of the function puts back 0 and a flag the user
  // had already set is left alone.
  int32_t& full_width = QxViewDisplay.QxShowTextFullWidth;
  const bool raised = full_width == 0 && QxJwOutputOptions.TextHalfToFull != 0;
  if (raised) full_width = 1;
  // In a batch's settings step there is no overwrite question and no writing; the function goes
  // straight on to clear the mode and close.
  if (QxBatchFlags.QxBatchSettingsMode == 0) {
    // Any answer other than 0 returns without EndDialog, so the user can pick another name. The
    // options have already been saved by then.
    if (ConfirmOverwrite(QxOutputTarget.QxOutputPath) != 0) {
      if (raised) full_width = 0;
      return;
    }
    const int written = SaveAsJww(1);
    if (written != 0) {
      // Reported by the writer; the dialog stays so that another name can be chosen.
      if (raised) full_width = 0;
      return;
    }
  }
  if (raised) full_width = 0;
  QxBatchFlags.QxBatchSettingsMode = 0;
  EndDialog(ui::kIdOk);
}

// Also runs after Cancel, which is why it stores the controls again. Clearing JwwColorMapEdited
// ends the forced 255 colour choice; the next opening takes the version stored here unless the map
// has been edited again.
void CJwwWriteSetDlg::OnDestroy() {
  QxColourMapFlags.JwwColorMapEdited = 0;
  StoreControls();
  StoreDecimals();
  SaveGlobalOptionRecord();
}
