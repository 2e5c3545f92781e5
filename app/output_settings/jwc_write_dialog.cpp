/*
 * Runs the settings dialog for JWC output and, on OK, writes the drawing. Options go from
 * QxJwOutputOptions and ProgramSettings into members, through DoDataExchange to the controls, and
 * return by CopyMembersToOptions before SaveGlobalOptionRecord saves them. QxBatchSettingsMode
 * gives the dialog two roles: outside a batch OnOK confirms overwriting and calls WriteJwc, while
 * in a batch's settings step BatchStart stores the options, clears the flag and closes without
 * writing a file here. Changes to the layer name options also refresh the preview list.
 */
#include "app/output_settings/jwc_write_dialog.h"

#include <cstring>
#include <iterator>

#include "core/batch_flags.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "jwcad/jwc_reference_header.h"
#include "jwcad/jwc_writer.h"
#include "jwcad/layer_map.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/save_colour_fix_dialog.h"
#include "settings/output/output_option_record.h"
#include "app/output_settings/jwc_text_dialog.h"
#include "store/drawing_file.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "view/view_state.h"

namespace {

namespace ui = plat::ui;

// Pairs the name shown in the combo box with the colour number kept in the settings; -1 stands for
// the automatic choice, which uses the fill's own colour.
struct HatchColour {
  const char* name;
  int aci;
};
// The order is that of the combo box, which OnInitDialog fills from this table. Both lookups below
// search it too, so a new colour needs an entry here and nothing else.
constexpr HatchColour kHatchColours[] = {{"自動", -1}, {"水", 4}, {"白", 7}, {"緑", 3},
                                         {"黄", 2},    {"紫", 6}, {"青", 5}};

// Keyed by control id and handed to the base class by the constructor. As() ties an id to a shared
// explanation, the others are written out here; unused text lines are null.
constexpr ControlExplanation kExplanations[] = {
    As(1, kRunExplanation),
    As(2, kCancelExplanation),
    As(1119, kRecommendedExplanation),
    {1120, "<<<< ＪＷＣ出力文字設定 >>>>",
     {"ＪＷ＿ＣＡＤの文字種に合わせた文字の設定をします。",
      "「表示文字サイズと一致」を選んでいる間は", "この設定は働きません。", nullptr}},
    As(1128, kFolderExplanation),
    As(1129, kFileBoxExplanation),
    As(1130, kSplitGroupExplanation),
    As(1131, kHalfWidthExplanation),
    As(1132, kUniqueExplanation),
    As(1133, kSerialOnlyExplanation),
    {1134, "<<<  非表示レイヤーは出力しない  >>>",
     {"非表示のレイヤーをＪＷＣ出力から外します。", "ファイルが小さくなり、渡したくない",
      "データを残しておくことができます。", nullptr}},
    {1135, "<<<< ＪＷＣファイルでのレイヤ一覧表 >>>>",
     {"変換後のレイヤーを表示します。", nullptr, nullptr, nullptr}},
    As(1136, kNamingButtonExplanation),
    As(1137, kManualExplanation),
    {1139, "<<<< 半角文字を全角にする >>>>",
     {"AutoCADのDXFファイルの半角文字は", "全角にすると元の大きさに近くなります。", nullptr,
      nullptr}},
    {1140, "<<<  縮尺・用紙・ファイル名をコメント化  >>>",
     {"縮尺、用紙サイズ、変換元のファイル名(フォルダは", "除く)をコメントとして埋め込みます。",
      nullptr, nullptr}},
    As(1141, kColourFixExplanation),
    As(1142, kJwfExplanation),
    As(1395, kJwfNoteExplanation),
    {1143, "<<<< 全角文字を半角にする >>>>",
     {"全角の英数字、カタカナ、変換できる記号を", "半角にします。", nullptr, nullptr}},
    {1144, "<<<< ダストボックスを有効にする >>>>",
     {"ＪＷ＿ＣＡＤ(DOS)のごみ箱を有効にし、", "消去したデータを残します。",
      "レイヤーグループの使い方に制限があります。", nullptr}},
    As(1145, kStrokeFontExplanation),
    As(1146, kStrokeProtectedExplanation),
    {1152, "<<Ｏｒｄａｖｉｎのレイヤー処理について>>",
     {"Ordavin独自のレイヤーの扱いについて", "ボタンを押すと説明を表示します。", nullptr,
      nullptr}},
    {1158, "<<<<　表示文字サイズと一致　>>>>",
     {"画面の文字の大きさから毎回１０の文字種を作ります。", "忠実ですが、ファイルごとに",
      "文字種が変わります。", nullptr}},
    {1159, "<<<< 必要に応じ既定文字サイズを補正 >>>>",
     {"設定した文字種を使います。画面で文字を", "拡大・縮小したときは補正します。", nullptr,
      nullptr}},
    {1160, "<<<< 既定文字サイズを優先 >>>>",
     {"設定した文字種(大きさ・間隔・色)をそのまま", "使います。大きさは正確ではありません。",
      nullptr, nullptr}},
    As(1199, kColourFixSettingsExplanation),
    {1200, "<<<< 表示関連の設定変更 >>>>",
     {"寸法図形、ブロック・寸法図形の色、ペンの色、", "文字サイズの補正を切り替えます。",
      "一括変換の時だけ使えます。", nullptr}},
    {1201, "<<<< 標準ＪＷＣ読込 >>>>",
     {"普段使っているＪＷＣファイルを読み込み", "その設定を出力に使います。", nullptr, nullptr}},
    {1202, "<<<< ＪＷＣ出力初期化 >>>>",
     {"出力したＪＷＣに不具合があるときは", "ＪＷＣのヘッダーファイルを初期化します。", nullptr,
      nullptr}},
    {1391, "<<<< ハッチングの色指定 >>>>",
     {"ハッチングを決まった色で描きます。", "「自動」は塗潰しの色で描きます。", nullptr, nullptr}},
    {1392, "<<<< ハッチングピッチ >>>>",
     {"ハッチングの間隔です。１００が標準で、", "大きいほど粗く、小さいほど細かくなります。",
      nullptr, nullptr}},
};

const char* kLayerNotes =
    "ＪＷ＿ＣＡＤが扱うレイヤーには、１６単位をくくりとした独自の｢グループレイヤー｣があります。"
    "このグループ単位でレイヤーを管理します。\n\n"
    "ＤＸＦにはグループレイヤーがないため、ＪＷＣ→ＤＸＦ→ＪＷＣと受け渡すと\n"
    "グループレイヤーの情報は失われます。\n\n"
    "またＪＷ＿ＣＡＤのレイヤー名は半角８文字までしか持てません。\n\n"
    "Ordavinは変換のときにこの２つを考慮して、グループとレイヤーを作り直し、\n"
    "レイヤー名を縮めます。";

// Several controls share a place, and OnInitDialog hides the ones that do not apply: OK and the
// batch start button, the JWF check box and its note, the sample title and the file name controls.
// Adding or moving one of them means checking its partner there.
ui::DialogTemplate JwcTemplate() {
  return {169, "JWCファイル出力設定", 482, 372, {"ＭＳ Ｐゴシック", 9}, {
      ui::OwnerDrawn(kSampleTitleArea, {7, 7, 250, 22}),
      ui::Label(kJwcFileLabel, "保存ファイル名", {7, 7, 80, 9}),
      ui::Edit(kJwcFileBox, {7, 17, 250, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(kJwcFolder, "フォルダ", {7, 31, 44, 13}),
      ui::Button(kJwcNaming, "名前設定", {54, 31, 44, 13}),
      ui::Button(kJwcNamingHelp, "？", {101, 31, 16, 13}),
      ui::Button(kJwcManual, "手動設定", {120, 31, 44, 13}),
      ui::OwnerDrawn(kNamingLineArea, {7, 47, 250, 10}),
      ui::GroupBox("作成されるレイヤー名", {7, 60, 250, 52}),
      ui::CheckBox(kJwcUnique, "同一のレイヤ名を作らない", {14, 71, 150, 10}),
      ui::CheckBox(kJwcSplitGroup, "レイヤグループとレイヤの分解を試みる", {14, 83, 150, 10}),
      ui::CheckBox(kJwcSerialOnly, "一連番号だけにする", {14, 95, 90, 10}),
      ui::Button(kJwcRecommended, "おすすめ設定", {168, 70, 84, 14}),
      ui::Button(kJwcLayerNotes, "Ordavinのレイヤーについて", {132, 94, 120, 14}),
      ui::GroupBox("レイヤー名の補正", {7, 116, 250, 24}),
      ui::CheckBox(kJwcHalfWidth, "全角文字を可能な限り半角にする", {14, 127, 200, 10}),
      ui::CheckBox(kJwcHiddenLeftOut, "非表示レイヤーは出力しない", {7, 144, 200, 10}),
      ui::Label(ui::kStaticId, "機能内容を知りたい項目の上にマウスを", {7, 158, 250, 9}),
      ui::Label(ui::kStaticId, "置くとこの場所に簡単な解説が表示されます。", {7, 167, 250, 9}),
      ui::OwnerDrawn(kExplanationArea, {7, 177, 250, 72}),
      ui::GroupBox("文字サイズの扱い", {265, 7, 210, 46}),
      ui::Radio(kJwcSizeFromDrawing, "表示文字サイズと一致させる", {272, 18, 190, 10}, 1),
      ui::Radio(kJwcSizeFromDrawing + 1, "必要に応じ既定文字サイズを補正", {272, 29, 190, 10}, 1),
      ui::Radio(kJwcSizeFromDrawing + 2, "既定の文字サイズを優先させる", {272, 40, 190, 10}, 1),
      ui::CheckBox(kJwcHatchFills, "塗潰しをハッチングで表現する", {265, 57, 200, 10}),
      ui::Label(ui::kStaticId, "ハッチピッチ", {277, 71, 42, 9}),
      ui::Edit(kJwcHatchPitch, {320, 69, 30, 12}, ui::kRight),
      ui::Label(ui::kStaticId, "ハッチ色", {360, 71, 32, 9}),
      ui::Combo(kJwcHatchColour, {393, 69, 50, 80}),
      ui::CheckBox(kJwcHalfToFull, "半角文字を全角文字に変換する", {265, 85, 200, 10}),
      ui::CheckBox(kJwcFullToHalf, "全角文字を半角文字に変換する", {265, 97, 200, 10}),
      ui::CheckBox(kJwcComment, "縮尺・用紙・ファイル名をコメント化", {265, 109, 200, 10}),
      ui::CheckBox(kJwcColourFix, "線色の補正", {265, 121, 100, 10}),
      ui::Button(kJwcColourFixSettings, "設定", {370, 120, 34, 12}),
      ui::CheckBox(kJwcJwf, "レイヤー属性記述のＪＷＦ生成", {265, 133, 150, 10}),
      ui::Label(kJwcJwfNote, "レイヤー属性記述のJWF生成は無効です", {265, 134, 150, 9}),
      ui::Button(kJwcJwfExplanation, "解説", {420, 132, 34, 12}),
      ui::CheckBox(kJwcDustBox, "ダストボックスを有効(ON)にする", {265, 145, 200, 10}),
      ui::CheckBox(kJwcStrokeFont, "ｽﾄﾛｰｸﾌｫﾝﾄ(SF)で出力する", {265, 157, 150, 10}),
      ui::Button(kJwcStrokeExplanation, "解説", {420, 156, 34, 12}),
      ui::CheckBox(kJwcStrokeProtected, "保護(表示のみ)レイヤーだけをSFで出力", {265, 169, 200, 10}),
      ui::Button(kJwcTextSettings, "ＪＷＣ出力文字設定", {265, 184, 100, 14}),
      ui::Button(kJwcReadReference, "標準ＪＷＣ読込", {370, 184, 100, 14}),
      ui::Button(kJwcResetReference, "JWC出力初期化", {265, 201, 100, 14}),
      ui::Button(kJwcBatchView, "｢一括変換｣表示関連の設定変更", {265, 218, 150, 14}),
      ui::Button(kJwcApply, "適用", {265, 235, 50, 14}),
      ui::Button(ui::kIdOk, "OK", {320, 235, 50, 14}, ui::kDefaultButton),
      ui::Button(kJwcBatchStart, "OK", {320, 235, 50, 14}),
      ui::Button(ui::kIdCancel, "Cancel", {375, 235, 50, 14}),
      ui::Label(kJwcBatchHeading, "↓Ordavinが保持しているレイヤーデータ", {7, 256, 250, 9}),
      ui::Label(kJwcSampleNote,
                "表示されているデータはレイヤー名生成のサンプルを\n表示したもので実際のレイヤー名とは異なります",
                {265, 254, 210, 18}),
      ui::Label(ui::kStaticId,
                "No 表示 保護　ﾚｲﾔNo レイヤグループ名　レイヤ名　 ( 元のレイヤー名 )　",
                {7, 274, 468, 9}),
      ui::List(kLayerPreviewList, {7, 284, 468, 82}, ui::kVScroll | ui::kNotify),
  }};
}

}  // namespace

// A name not in the table, an empty one included, gives -1, the same as the automatic choice.
int CJwcWriteSetDlg::HatchColourOf(const std::string& utf8_name) {
  for (const HatchColour& c : kHatchColours) {
    if (utf8_name == c.name) return c.aci;
  }
  return -1;
}

// A number not in the table gives an empty name, which HatchColourOf turns back into -1: a stored
// 1 has no entry here and takes that way.
std::string CJwcWriteSetDlg::HatchColourName(int aci) {
  for (const HatchColour& c : kHatchColours) {
    if (aci == c.aci) return c.name;
  }
  return {};
}

// The option record is loaded before any member is filled. CopyOptionsToMembers covers the values
// that ShowOptions may read again later; the rest are read here once and afterwards change only
// through the controls or the command handlers.
CJwcWriteSetDlg::CJwcWriteSetDlg(ui::Dialog* parent)
    : CJwOutputDlgBase(JwcTemplate(), false,
                       {kJwcFileBox, kJwcFileLabel, kJwcFolder, kJwcNaming, kJwcNamingHelp, kJwcManual},
                       kExplanations, parent) {
  LoadGlobalOptionRecord();
  CopyOptionsToMembers();
  const ProgramSettingsState& s = ProgramSettings;
  text_types_unscaled_ = QxJwOutputOptions.JwcTextTypesUnscaled;
  hatch_pitch_ = s.s6HPI;
  dust_box_ = s.s74UT;
  stroke_font_ = s.sVSTJ;
  stroke_protected_ = s.sVSTL;
  RebuildOutputPath("JWC");
  hatch_colour_ = HatchColourName(s.s6HCO);
}

void CJwcWriteSetDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxCheck(dx, kJwcUnique, unique_);
  ui::DdxCheck(dx, kJwcSplitGroup, split_group_);
  ui::DdxCheck(dx, kJwcSerialOnly, serial_only_);
  ui::DdxCheck(dx, kJwcHalfWidth, half_width_);
  ui::DdxCheck(dx, kJwcHiddenLeftOut, hidden_left_out_);
  ui::DdxRadio(dx, kJwcSizeFromDrawing, text_size_mode_);
  ui::DdxCheck(dx, kJwcHatchFills, hatch_fills_);
  ui::DdxCheck(dx, kJwcHalfToFull, half_to_full_);
  ui::DdxCheck(dx, kJwcComment, comment_);
  ui::DdxCheck(dx, kJwcColourFix, colour_fix_);
  // The pitch reaches the hatcher: kept within the setting's own range.
  ui::DdxInt(dx, kJwcHatchPitch, hatch_pitch_, 1, 1000);
  ui::DdxText(dx, kJwcHatchColour, hatch_colour_);
  ui::DdxCheck(dx, kJwcFullToHalf, full_to_half_);
  ui::DdxCheck(dx, kJwcJwf, jwf_);
  ui::DdxCheck(dx, kJwcDustBox, dust_box_);
  ui::DdxCheck(dx, kJwcStrokeFont, stroke_font_);
  ui::DdxCheck(dx, kJwcStrokeProtected, stroke_protected_);
}

// False when the exchange fails, for instance on a pitch outside 1-1000. OnOK stops on it.
bool CJwcWriteSetDlg::TakeControls() { return UpdateData(true); }

// Changes the globals in memory alone; a lasting change also needs SaveGlobalOptionRecord. The
// members must be current, so TakeControls comes first in both StoreControls and OnOK.
void CJwcWriteSetDlg::CopyMembersToOptions() {
  JwOutputOptionsState& o = QxJwOutputOptions;
  ProgramSettingsState& s = ProgramSettings;
  o.LayerNamesUnique = unique_ ? 1 : 0;
  o.LayerNamesSplitGroup = split_group_ ? 1 : 0;
  o.LayerNamesSerialOnly = serial_only_ ? 1 : 0;
  o.LayerNamesHalfWidth = half_width_ ? 1 : 0;
  // No control of this dialog shows this value; it is carried from the constructor back to the
  // options unchanged.
  o.JwcTextTypesUnscaled = static_cast<uint8_t>(text_types_unscaled_);
  o.HiddenLayersLeftOut = hidden_left_out_ ? 1 : 0;
  // A negative index means that no radio button is chosen, and is stored as mode 0.
  o.JwcTextSizeMode = static_cast<uint8_t>(text_size_mode_ < 0 ? 0 : text_size_mode_);
  // The option has the opposite sense of the check box: ticked, fills are hatched and 0 is stored.
  // CopyOptionsToMembers turns it round again.
  o.JwcFillsLeftOut = hatch_fills_ ? 0 : 1;
  o.TextHalfToFull = half_to_full_ ? 1 : 0;
  o.FileCommentScalePaper = comment_ ? 1 : 0;
  s.s75CF = colour_fix_;
  s.s6HPI = hatch_pitch_;
  o.TextFullToHalfAlnum = full_to_half_ ? 1 : 0;
  o.JwfLayerAttributes = jwf_ ? 1 : 0;
  s.s74UT = dust_box_;
  s.sVSTJ = stroke_font_;
  s.sVSTL = stroke_protected_;
  s.s6HCO = HatchColourOf(hatch_colour_);
}

void CJwcWriteSetDlg::StoreControls() {
  TakeControls();
  CopyMembersToOptions();
}

void CJwcWriteSetDlg::CopyOptionsToMembers() {
  const JwOutputOptionsState& o = QxJwOutputOptions;
  unique_ = o.LayerNamesUnique;
  split_group_ = o.LayerNamesSplitGroup;
  serial_only_ = o.LayerNamesSerialOnly;
  half_width_ = o.LayerNamesHalfWidth;
  hidden_left_out_ = o.HiddenLayersLeftOut;
  // The dialog has buttons for modes 0-2, so a stored 3 or more is shown as 0.
  text_size_mode_ = o.JwcTextSizeMode <= 2 ? o.JwcTextSizeMode : 0;
  hatch_fills_ = o.JwcFillsLeftOut == 0 ? 1 : 0;
  half_to_full_ = o.TextHalfToFull;
  comment_ = o.FileCommentScalePaper;
  full_to_half_ = o.TextFullToHalfAlnum;
  jwf_ = o.JwfLayerAttributes;
  colour_fix_ = ProgramSettings.s75CF;
}

// Rereads the options into the members first, so option values not yet copied back by
// CopyMembersToOptions are replaced by the stored ones.
void CJwcWriteSetDlg::ShowOptions() {
  CopyOptionsToMembers();
  UpdateData(false);
}

// With serial numbers alone the other naming options have no use and are hidden; their ticks are
// kept and reappear with them. The check box itself is read, not serial_only_, so the controls
// must be up to date before the call.
void CJwcWriteSetDlg::ShowNameOptions() {
  const bool show = Check(kJwcSerialOnly) == 0;
  ShowItem(kJwcSplitGroup, show);
  ShowItem(kJwcHalfWidth, show);
  ShowItem(kJwcUnique, show);
}

bool CJwcWriteSetDlg::OnInitDialog() {
  const bool batch = QxBatchFlags.QxBatchSettingsMode != 0;
  // The warning is for a single conversion; a batch's settings step skips it, whatever source kind
  // the header holds.
  if (QxRecordBuffers.header.source_kind == kSourceJwc && !batch) {
    ShowInfoBox("JWC => JWC 変換はプログラム開発想定外です。\n不測の不具合が発生する可能性がありますので\nご承知の上、利用ください。");
  }
  CJwOutputDlgBase::OnInitDialog();
  // Set before BuildJwLayerMap, which makes the names that FillLayerPreview then lists.
  QxJwLayerMap.JwLongLayerNames = 0;  // unique names within 8 bytes
  // The names are added before ShowOptions puts the current colour into the combo box.
  for (const HatchColour& c : kHatchColours) AddString(kJwcHatchColour, c.name);
  BuildJwLayerMap(QxBatchFlags.QxBatchSettingsMode);
  FillLayerPreview();
  RebuildOutputPath("JWC");
  ShowOutputPath();
  ShowOptions();
  if (batch) {
    // A batch has no single output file, so the file name controls go and OK gives way to the
    // batch start button. The int casts give the list a single element type.
    for (int id : {kJwcSampleNote, int(ui::kIdOk), kJwcFolder, kJwcNaming, kJwcManual, kJwcFileBox,
                   kJwcFileLabel, kJwcNamingHelp, int(kNamingLineArea)}) {
      ShowItem(id, false);
    }
  } else {
    for (int id : {kJwcBatchHeading, kJwcSampleNote, kJwcBatchStart, kJwcBatchView, int(kSampleTitleArea)}) {
      ShowItem(id, false);
    }
  }
  // The batch's view settings menu is not offered: the dialog layer has no pop-up menus.
  ShowItem(kJwcBatchView, false);
  const int32_t kind = QxRecordBuffers.header.source_kind;
  // One of the two sharing a place is hidden: a DXF or DWG source keeps the check box, any other
  // source keeps the note that JWF output is not available.
  ShowItem(kind == kSourceDxf || kind == kSourceDwg ? kJwcJwfNote : kJwcJwf, false);
  ShowNameOptions();
  return true;
}

// Reads the controls before changing the five layer options, because UpdateData(false) rewrites
// the whole dialog and would otherwise undo entries not yet taken. Serial numbering is switched
// off, so ShowNameOptions brings the other naming options back.
void CJwcWriteSetDlg::Recommend() {
  TakeControls();
  unique_ = 1;
  split_group_ = 1;
  serial_only_ = 0;
  half_width_ = 1;
  hidden_left_out_ = 0;
  UpdateData(false);
  RefreshPreview();
  ShowNameOptions();
}

void CJwcWriteSetDlg::OnCommand(int id) {
  // The base class gets the file name buttons first; an id it has handled does not reach the
  // switch.
  if (HandleFileNameButton(id)) return;
  switch (id) {
    case kJwcSplitGroup:
    case kJwcHalfWidth:
    case kJwcUnique:
    case kJwcSerialOnly:
      RefreshPreview();
      ShowNameOptions();
      return;
    case kJwcRecommended:
      Recommend();
      return;
    case kJwcJwf:
      TakeControls();
      // Ticking JWF output also applies the recommended layer options; clearing it leaves them as
      // they are.
      if (jwf_) Recommend();
      return;
    case kJwcStrokeFont:
      TakeControls();
      // Strokes for protected layers alone presuppose stroke output, so clearing the general
      // option clears the narrower one. The next case keeps the same rule from the other side:
      // ticking the narrower one sets the general one.
      if (!stroke_font_) stroke_protected_ = 0;
      UpdateData(false);
      return;
    case kJwcStrokeProtected:
      TakeControls();
      if (stroke_protected_) stroke_font_ = 1;
      UpdateData(false);
      return;
    case kJwcTextSettings: {
      // The text dialog reads the size mode from the global options to decide whether its settings
      // apply. Without storing first, it would go by the mode in force before the latest click
      // here.
      StoreControls();
      CJwcTextDlg dialog(this);
      dialog.DoModal();
      return;
    }
    case kJwcReadReference:
      ChooseJwcReferenceFile();
      return;
    case kJwcResetReference:
      // The reset runs only after a yes, and the confirmation appears only when it returns 0.
      if (AskYesNo("ＪＷＣ出力時の基本設定を初期化しますか？") == ui::kIdYes &&
          ResetJwcReferenceHeader() == 0) {
        ShowInfoBox("初期化しました。");
      }
      return;
    case kJwcLayerNotes:
      // The text is passed as an argument to "%s", so it is not itself read as a format.
      ShowInfoBox("%s", plat::text::Cp932Literal(kLayerNotes).c_str());
      return;
    case kJwcJwfExplanation:
      ShowJwfExplanation(output_path_);
      return;
    case kJwcStrokeExplanation:
      ShowStrokeFontExplanation(this, false);
      return;
    case kJwcColourFixSettings: {
      CSaveColorFixDlg dialog(this);
      dialog.DoModal();
      return;
    }
    case kJwcApply:
      // Updates the options in memory and leaves the dialog open; no file is written.
      StoreControls();
      return;
    case kJwcBatchStart:
      BatchStart();
      return;
    default:
      CJwOutputDlgBase::OnCommand(id);
  }
}

void CJwcWriteSetDlg::OnOK() {
  // In a batch's settings step OK is hidden; Enter starts the batch as its own button does.
  if (QxBatchFlags.QxBatchSettingsMode != 0) {
    BatchStart();
    return;
  }
  // A failed exchange keeps the dialog open, with no option changed and no file written.
  if (!TakeControls()) return;
  CopyMembersToOptions();
  // Saved before the overwrite question, so the settings are kept even when the user declines to
  // replace the file.
  SaveGlobalOptionRecord();
  int32_t& full_width = QxViewDisplay.QxShowTextFullWidth;
  // Converting half-width text needs the full-width display flag during the write. It is raised
  // only if it was 0, and each way out below lowers it again only in that case, so a flag the user
  // had already set stays set.
  const bool raised = full_width == 0 && QxJwOutputOptions.TextHalfToFull != 0;
  if (raised) full_width = 1;
  if (ConfirmOverwrite(QxOutputTarget.QxOutputPath) != 0) {
    if (raised) full_width = 0;
    return;
  }
  const int written = WriteJwc(1);
  if (raised) full_width = 0;
  // A failed write has been reported; the dialog stays so that another name or folder can
  // be chosen.
  if (written != 0) return;
  EndDialog(ui::kIdOk);
}

// The question comes before any change, so a no leaves options and flags untouched and the dialog
// open. After a yes, the cleared settings flag and the OK result let the caller go on with the
// batch.
void CJwcWriteSetDlg::BatchStart() {
  if (AskYesNo("一括変換は全て上書き保存します。\n実行してよろしいですか？") != ui::kIdYes) return;
  StoreControls();
  SaveGlobalOptionRecord();
  QxBatchFlags.QxBatchSettingsMode = 0;
  // Raised for the whole batch; the batch run lowers it at its end.
  if (QxViewDisplay.QxShowTextFullWidth == 0 && QxJwOutputOptions.TextHalfToFull != 0) {
    QxViewDisplay.QxShowTextFullWidth = 1;
  }
  EndDialog(ui::kIdOk);
}

// Nothing here asks how the dialog was closed: when it is destroyed after Cancel, the current
// controls are stored and saved too.
void CJwcWriteSetDlg::OnDestroy() {
  StoreControls();
  SaveGlobalOptionRecord();
}
