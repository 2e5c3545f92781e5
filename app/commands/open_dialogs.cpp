/*
 * Runs the option panels beside the DXF, DWG, JWW and JWC file dialogs, and the two small dialogs
 * reached from the DXF/DWG panel. Settings are copied into members, DoDataExchange moves them to
 * and from the controls, and a panel's OnDestroy stores them, on Cancel as well as on Open. The
 * two small dialogs store on OK alone. Paper, scale and the JWF folder skip this path and reach
 * the settings while the panel is still open. The JWW/JWC panel picks its format from
 * QxJwOpenIsJww, which must be set before it opens.
 */
#include "app/commands/open_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/convert/dwg_converters.h"
#include "app/convert/shell_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "jwcad/ref_variables.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "store/jw_read_options.h"

// CJwcOpenSet tests RunJwPenSetDialog when the panel opens and again on the click. While it is
// null the pen button is greyed, so a hook set later enables the button at the next opening.
OpenDialogHooks QxOpenDialogHooks;

namespace {

namespace ui = plat::ui;

// The paper list in its order and the code of each item.
constexpr const char* kPaperItems[] = {"A4", "A3", "A2", "A1", "A0", "2A",
                                       "3A", "4A", "5A", "10m", "50m", "100m"};
// Runs parallel to kPaperItems: entry k is the code of item k, so both must be changed together.
// The codes are not list positions: "A4" is item 0 with code 4, "10m" is item 9 with code 9.
constexpr int kPaperCodes[] = {4, 3, 2, 1, 0, 5, 6, 7, 8, 9, 10, 11};

// Initialised by position, so the order must follow the fields of DxfOpenPanelIds. A 0 marks a
// control this panel lacks; here these are the UTF-8 check and its help button.
const DxfOpenPanelIds kDwgIds = {
    1208, 1540, 1020, 1202, 1023, 1022, 1488, 1024, 1536, 0,    0,    1026,
    1538, 1027, 1021, 1214, 1215, 1206, 1534, 1535, 1683, 1682, 1203, 1204,
    1205, 1218, 1216, 1753, 1219, 1220, 1222, 1223, 1489, 1539, 1207};
// The zeros are the converter, R13 and DConvert controls, which belong to DWG. The same number can
// mean another control in the two tables: 1020 hides the converter in the DWG panel but is the
// layer sort check here. Code must therefore go through the table and not use a bare id.
const DxfOpenPanelIds kDxfIds = {
    1209, 1542, 0,    1182, 1020, 1489, 1490, 1620, 1537, 1659, 1538, 0,
    0,    0,    1477, 1210, 1211, 1207, 1183, 1536, 1478, 1539, 1204, 1205,
    1206, 1214, 1212, 1184, 1763, 1764, 1765, 1766, 1491, 1541, 1208};

// This and the following help texts are UTF-8. HelpText picks one by button id and OnCommand
// converts it with Cp932Literal for the message box.
constexpr const char* kTextShiftHelp =
    "文字の上下方向位置を補正します。\n数値がプラスの場合は上方向にシフトします。\n"
    "数値がマイナスの場合は下方向にシフトします。\n０％の場合は補正を行いません。";
constexpr const char* kPointHelp =
    "　AutoCADのDXFとDXG読込みを行う際に\nPOINTをレイヤー名「_J_POINT」に収納します。\n"
    "　チェックを外すと、POINTは通常読込みします。\n";
constexpr const char* kDotHelp =
    "Jw_cadは文字列の末尾に「・」を加えると均等割付を行います。たとえば\n\n"
    "「明日の天気は・・・・・」は「明　日　の　天　気　は」と扱います。\n\n"
    "この現象を避けるため、「・」の末尾にスペース文字を追加します。\n\n"
    "この機能を無効化した時はチェックを外してください。(初期値はONです)";
constexpr const char* kUtf8Help =
    "AutoCAD2007以降でＤＸＦ保存した場合、文字情報は\nUTF-8という形式で(正確にはエンコードがUnicode "
    "UTF-8)\nで書き込みされます。Ordavinはこれをチェックして\n読込みしますが、UTF-8を誤認して文字化け"
    "する可能性\nがあります。このような場合には「Unicode(UTF-8)を\n扱わない」をチェックしてください。";
constexpr const char* kR13Help =
    "＜＜ODAFileConverterを利用してＤＷＧ読込みする際にR13DXFで処理する＞＞"
    "\n\n■チェックされている時の動作(初期設定値)"
    "\n\n　　ODAFileConverterを使用してＤＷＧ読込みする際に全てDWG=>R13DXFに"
    "\n\n　　変換します。R13DXFとするとハッチングの再現能力が高まります。"
    "\n\n\n■チェックを外した時の動作"
    "\n\n　　12,13,14,2000,2002,2004,2007のＤＷＧをそのままＤＸＦに変換します。"
    "\n\n　　ODAFileConverterが内部で補正処理せず出力する(はず？)ので、ＤＷＧ読込みを失敗"
    "\n\n　　した時に改善できる可能性があります。"
    "\n\n　　14,2000,2002,2004ＤＷＧのハッチングをOrdavinで読み込みできなくなります。"
    "\n\n\n■この設定は保存されません"
    "\n\n　　この設定は緊急退避用の扱いです。Ordavinを終了した段階で初期設定値の"
    "\n\n　　チェックされた状態(R13DXF)に戻ります。";
constexpr const char* kZeroHelp =
    "　　　　　　　　＜＜長さがゼロの直線の扱い＞＞"
    "\n\n　長さが無い直線データの扱い方法を指定します。"
    "\n\n　※いずれの処理もOrdavin上では正しい表示ができません。"
    "\n\n　　ご利用のCADでご確認ください。"
    "\n\n　・削除：不要なデータとして読み飛ばします"
    "\n\n　・実点にする：Jw_cadの実点の扱いで読み取りします"
    "\n\n　・小さな円にする：小さな円で読み取りします"
    "\n\n　・そのまま読込：Jw_cad側では表示されません";
constexpr const char* kZoomAllHelp =
    "　　　　　＜＜ZoomAll(図面センタリング)＞＞"
    "\n\n　DXF･DWG読込時に最少座標・最大座標をチェックして"
    "\n\n　縮尺と配置を再計算します。"
    "\n\n　この設定はDXF･DWG読込共通です。"
    "\n\n　初期値は｢ON｣です。不要な場合は｢OFF｣にしてください。"
    "\n\n　｢OFF｣とした時は必要に応じ[右クリック][ZoomAll]を"
    "\n\n　実行してください。";

// Adds a control when the panel has it (id not 0).
void Add(std::vector<ui::Control>* controls, const ui::Control& c) {
  // Skipping id 0 lets one layout serve both panels. Labels and group boxes have no table entry
  // and are pushed directly.
  if (c.id != 0) controls->push_back(c);
}

// Lays out both panels from one description, with ly running down the left column and ry down the
// right; the taller one sets the height. For DWG, ly starts at 64, takes ten rows of 13 and then
// 15 and 16, ending at 225, while ry ends at 194, so the height is 231. DXF has nine rows from 40
// and ends at 188 against 182, giving 194.
ui::DialogTemplate DxfPanelTemplate(bool dwg) {
  const DxfOpenPanelIds& i = dwg ? kDwgIds : kDxfIds;
  std::vector<ui::Control> c;
  // Left column: texts and names.
  Add(&c, ui::CheckBox(i.zoom_all, "ZoomAll(図面センタリング)", {6, 4, 120, 10}));
  Add(&c, ui::Button(i.zoom_all_help, "解説", {130, 3, 28, 12}));
  Add(&c, ui::CheckBox(i.hide_converter,
                       "ODAFileConverter動作状態を隠す（変換スピードが低下する可能性があります）",
                       {6, 16, 300, 10}));
  // The DWG panel starts 12 units lower to leave room for the converter check at 16, which the DXF
  // panel does not have.
  const int y = dwg ? 30 : 18;
  c.push_back(ui::Label(ui::kStaticId,
                        "読込みするファイルがＡｕｔｏＣＡＤから出力\nされている場合の文字補正（標準１２８％）",
                        {6, y, 170, 18}));
  Add(&c, ui::Edit(i.text_size, {180, y + 2, 30, 12}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId, "%", {212, y + 4, 10, 10}));
  if (dwg) {
    c.push_back(ui::Label(ui::kStaticId, "他ＣＡＤでの読込みの際は文字サイズ補正しません。",
                          {6, y + 20, 200, 10}));
  }
  int ly = y + (dwg ? 34 : 22);
  // Moves ly down 13 units even when Add drops the control, so a row the panel lacks must be
  // skipped by the caller, as the id tests below do; otherwise it would leave a blank gap. A help
  // id of 0 gives a row without a button.
  auto row = [&](int id, const char* text, int help = 0, const char* help_text = "解説") {
    Add(&c, ui::CheckBox(id, text, {6, ly, 150, 10}));
    Add(&c, ui::Button(help, help_text, {160, ly - 1, 28, 12}));
    ly += 13;
  };
  row(i.no_sort, "レイヤー名をソートしない");
  row(i.linetype_names, "線種を名前から決める", i.linetype_set, "設定");
  row(i.point_layer, "AutoCADのPOINTを特定レイヤに収納", i.point_help);
  if (i.no_utf8 != 0) row(i.no_utf8, "Unicode(UTF-8)を扱わない", i.utf8_help);
  if (i.via_r13 != 0) row(i.via_r13, "R13で読取り", i.r13_help);
  if (i.prefer_dconvert != 0) row(i.prefer_dconvert, "DConvertを優先利用");
  row(i.aspect, "文字の縦横比率を読込む");
  row(i.dot_space, "文字末尾「・」にスペース付加", i.dot_help);
  row(i.hidden_aux, "線種名HIDDEN*を補助線で扱う");
  row(i.no_widths, "ポリラインの太さデータを無視");
  row(i.inch, dwg ? "インチ規格をメートルに変更" : "インチ規格をメートルに変換");
  c.push_back(ui::Label(ui::kStaticId, "文字縦位置補正", {6, ly + 2, 60, 10}));
  Add(&c, ui::Edit(i.text_shift, {70, ly, 30, 12}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId, "％", {102, ly + 2, 10, 10}));
  Add(&c, ui::Button(i.text_shift_help, "解説", {160, ly - 1, 28, 12}));
  ly += 15;
  c.push_back(ui::Label(ui::kStaticId, "読込時の小数点以下桁数", {6, ly + 2, 90, 10}));
  Add(&c, ui::Combo(i.decimals, {100, ly, 36, 120}, ui::kDropDown | ui::kVScroll));
  ly += 16;

  // Right column: paper, scale and zero-length lines.
  const int x = 232;
  int ry = y + 2;
  Add(&c, ui::CheckBox(i.base_paper_read, "基準用紙サイズとスケールで読込み", {x, ry, 150, 10}));
  ry += 13;
  c.push_back(ui::Label(ui::kStaticId, "基準用紙サイズ", {x, ry + 2, 60, 10}));
  Add(&c, ui::Combo(i.paper_list, {x + 82, ry, 44, 120}, ui::kDropDownList | ui::kVScroll));
  ry += 15;
  c.push_back(ui::Label(ui::kStaticId, dwg ? "基準スケール    1/" : "基準スケール     1 /",
                        {x, ry + 2, 80, 10}));
  Add(&c, ui::Edit(i.scale_edit, {x + 82, ry, 44, 12}, ui::kRight));
  ry += 16;
  c.push_back(ui::GroupBox("用紙サイズ・縮尺を読み取れなかった時の処理", {x, ry, 160, 36}));
  // The last argument is the radio group: 1 for the paper or scale choice, 2 for the zero-length
  // choice. It keeps a click in one group from clearing the other.
  Add(&c, ui::Radio(i.paper_first, "基準用紙サイズを優先", {x + 8, ry + 11, 140, 10}, 1));
  Add(&c, ui::Radio(i.scale_first, "基準スケールを優先", {x + 8, ry + 23, 140, 10}, 1));
  ry += 42;
  c.push_back(ui::GroupBox("長さゼロの線の扱い", {x, ry, 160, 72}));
  // The order of these four buttons defines the stored number, as DdxRadio exchanges the position
  // in the group: 0 delete, 1 point, 2 small circle, 3 keep. Reordering them would change the
  // meaning of saved 6DDO values.
  Add(&c, ui::Radio(i.zero_delete, "削除", {x + 8, ry + 11, 70, 10}, 2));
  Add(&c, ui::Radio(i.zero_point, "実点にする", {x + 8, ry + 23, 70, 10}, 2));
  Add(&c, ui::Radio(i.zero_circle, "小さな円", {x + 8, ry + 35, 60, 10}, 2));
  Add(&c, ui::Button(i.zero_set, "設定", {x + 80, ry + 34, 28, 12}));
  Add(&c, ui::Radio(i.zero_keep, "そのまま読込", {x + 8, ry + 47, 70, 10}, 2));
  Add(&c, ui::Button(i.zero_help, "長さゼロの線の解説", {x + 8, ry + 58, 90, 12}));
  ry += 76;
  // Hidden, but still part of the exchange, so the stored 6DVP value passes through the panel and
  // back.
  Add(&c, ui::CheckBox(i.viewport, "ビューポート", {x, ry, 60, 10}, ui::kHidden));
  const int height = (ly > ry ? ly : ry) + 6;
  return {dwg ? 186 : 187, "", 400, height, {}, std::move(c)};
}

// A null result tells OnCommand that the id is no help button and must be handled further.
const char* HelpText(const DxfOpenPanelIds& i, int id) {
  if (id == i.text_shift_help) return kTextShiftHelp;
  if (id == i.point_help) return kPointHelp;
  if (id == i.dot_help) return kDotHelp;
  if (id == i.utf8_help) return kUtf8Help;
  if (id == i.r13_help) return kR13Help;
  if (id == i.zero_help) return kZeroHelp;
  if (id == i.zoom_all_help) return kZoomAllHelp;
  return nullptr;
}

// The open dialog with `panel` beside it: kIdOk with the chosen path (CP932), or kIdCancel.
int RunPanelFileDialog(const std::string& filter, const std::string& folder, ui::Dialog* panel,
                       std::string* path) {
  // The panel is run by the file dialog itself. OK with an empty list counts as Cancel, and on
  // kIdCancel *path is left as it was; of several chosen files the first is taken.
  ui::FileDialogRequest request;
  request.filter = filter;
  request.folder = folder;
  request.panel = panel;
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) {
    return ui::kIdCancel;
  }
  *path = result.paths.front();
  return ui::kIdOk;
}

// A CP932 setting of at most `size` - 1 bytes from a text.
void CopySetting(char* field, size_t size, std::string_view text) {
  // `size` must be at least 1, as size - 1 would wrap round at 0, and `text` must not overlap
  // `field`. Longer text is cut and the rest is zeroed, so the field is terminated and holds no
  // remains of an older value. With a size of 4, "HIDDEN" becomes "HID" and one zero byte, while
  // "DOT" fits exactly.
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

}  // namespace

// Matches the exact item text, so "10m" gives 9. Text that is not in the list gives 2, the code of
// A2.
int OpenPaperCode(const std::string& utf8) {
  for (size_t k = 0; k < std::size(kPaperItems); ++k) {
    if (utf8 == kPaperItems[k]) return kPaperCodes[k];
  }
  return 2;
}

// ---------------------------------------------------------------------------------------
// The DXF and DWG panels.

CDxfOpenPanel::CDxfOpenPanel(bool dwg, ui::Dialog* parent)
    : Dialog(DxfPanelTemplate(dwg), parent), dwg_(dwg), ids_(dwg ? kDwgIds : kDxfIds) {
  // Takes the values before the controls exist. The R13 and inch options come from run-time state
  // and not from the settings, so they last for the session.
  const ProgramSettingsState& s = ProgramSettings;
  zoom_all_ = s.s6ZOA;
  hide_converter_ = s.s6DCV;
  text_size_ = s.s6STB;
  no_sort_ = s.s6DLS;
  linetype_names_ = s.s6LNR;
  point_layer_ = s.s6DLP;
  no_utf8_ = s.s6DUN;
  via_r13_ = QxDwgConverters.QxReadViaR13;
  prefer_dconvert_ = s.s6DDC;
  base_paper_read_ = s.s6DDD;
  // Brings the stored number into the two positions of the radio group: 0 is paper first, anything
  // else is scale first.
  paper_mode_ = s.s6DMO != 0 ? 1 : 0;
  aspect_ = s.s6DAS;
  text_shift_ = s.s6SU2;
  dot_space_ = s.s6DKI;
  hidden_aux_ = s.s6RHD;
  no_widths_ = s.s6RPL;
  inch_ = QxShell.QxInchToMetre;
  // A value outside 0 to 3 has no button in the group and falls back to 0, delete.
  zero_mode_ = s.s6DDO >= 0 && s.s6DDO <= 3 ? s.s6DDO : 0;
  viewport_ = s.s6DVP;
  // The formats keep separate decimal places: 6RWK for DWG and 6REK for DXF. They are held as text
  // because the combo box also accepts typing.
  decimals_ = std::to_string(dwg ? s.s6RWK : s.s6REK);
  scale_ = s.s6DSC;
}

int CDxfOpenPanel::RunOpenDialog(const std::string& folder, std::string* path) {
  return RunPanelFileDialog(dwg_ ? "DWGﾌｧｲﾙ(*.DWG)|*.DWG|全てのﾌｧｲﾙ(*.*)|*.*||"
                                 : "DXFﾌｧｲﾙ(*.DXF)|*.DXF|全てのﾌｧｲﾙ(*.*)|*.*||",
                            folder, this, path);
}

// The order matters when reading the controls: a value out of range stops the exchange, so members
// before it are new and those after it keep their old values. If 600 is typed as the text size
// (limit 500), both the size and a new text shift further down are not taken.
void CDxfOpenPanel::DoDataExchange(ui::DataExchange& dx) {
  const DxfOpenPanelIds& i = ids_;
  ui::DdxCheck(dx, i.zoom_all, zoom_all_);
  // Controls missing from this panel are passed over, here and below, and their members keep the
  // values from the constructor.
  if (i.hide_converter != 0) ui::DdxCheck(dx, i.hide_converter, hide_converter_);
  ui::DdxInt(dx, i.text_size, text_size_, 25, 500);
  ui::DdxCheck(dx, i.no_sort, no_sort_);
  ui::DdxCheck(dx, i.linetype_names, linetype_names_);
  ui::DdxCheck(dx, i.point_layer, point_layer_);
  if (i.no_utf8 != 0) ui::DdxCheck(dx, i.no_utf8, no_utf8_);
  if (i.via_r13 != 0) ui::DdxCheck(dx, i.via_r13, via_r13_);
  if (i.prefer_dconvert != 0) ui::DdxCheck(dx, i.prefer_dconvert, prefer_dconvert_);
  ui::DdxCheck(dx, i.base_paper_read, base_paper_read_);
  ui::DdxRadio(dx, i.paper_first, paper_mode_);
  ui::DdxCheck(dx, i.aspect, aspect_);
  ui::DdxInt(dx, i.text_shift, text_shift_, -200, 200);
  ui::DdxCheck(dx, i.dot_space, dot_space_);
  ui::DdxCheck(dx, i.hidden_aux, hidden_aux_);
  ui::DdxCheck(dx, i.no_widths, no_widths_);
  ui::DdxCheck(dx, i.inch, inch_);
  ui::DdxText(dx, i.decimals, decimals_);
  ui::DdxDouble(dx, i.scale_edit, scale_);
  ui::DdxRadio(dx, i.zero_delete, zero_mode_);
  ui::DdxCheck(dx, i.viewport, viewport_);
}

// Fills the lists before the base class runs. DWG offers 0 to 6 decimal places, DXF 0 to 16.
bool CDxfOpenPanel::OnInitDialog() {
  const int last = dwg_ ? 6 : 16;
  for (int n = 0; n <= last; ++n) AddString(ids_.decimals, std::to_string(n));
  for (const char* item : kPaperItems) AddString(ids_.paper_list, item);
  // A stored code that is not in kPaperCodes, such as 40, shows item 0, A4.
  int selected = 0;
  for (size_t k = 0; k < std::size(kPaperCodes); ++k) {
    if (kPaperCodes[k] == ProgramSettings.s6DDS) {
      selected = int(k);
      break;
    }
  }
  SetSelection(ids_.paper_list, selected);
  // The two zero-length choices that sit apart in the id range are one radio group here.
  return Dialog::OnInitDialog();
}

void CDxfOpenPanel::OnCommand(int id) {
  if (const char* help = HelpText(ids_, id)) {
    ShowInfoBox("%s", plat::text::Cp932Literal(help).c_str());
    return;
  }
  if (id == ids_.linetype_set) {
    // CReadLineTypeDlg reads 6LNR in its constructor, so the panel's current check is stored
    // first. Reading it back afterwards makes the dialog's own check win: with the panel off and
    // the dialog switched on and confirmed, the panel ends on. After Cancel the value just stored
    // comes back unchanged.
    UpdateData(true);
    ProgramSettings.s6LNR = linetype_names_;
    CReadLineTypeDlg dialog(this);
    dialog.DoModal();
    linetype_names_ = ProgramSettings.s6LNR;
    SetCheck(ids_.linetype_names, linetype_names_);
    return;
  }
  if (id == ids_.zero_set) {
    // The dialog reads and stores 6DOS by itself, so the panel has no member to refresh.
    CSmallCircleDlg dialog(this);
    dialog.DoModal();
    return;
  }
  Dialog::OnCommand(id);
}

void CDxfOpenPanel::OnSelChange(int id) {
  if (id != ids_.paper_list) return;
  const int s = Selection(id);
  // The paper has no member and OnDestroy does not write it, so this is where a choice is kept.
  // Picking "10m" sets 6DDS to 9 while the panel is still open.
  if (s >= 0) ProgramSettings.s6DDS = OpenPaperCode(ItemString(id, s));
}

// Every change of the scale stores it at once; a text that is not (yet) a number is left
// for the check when the panel closes.
void CDxfOpenPanel::OnEditChange(int id) {
  if (id != ids_.scale_edit) return;
  double value = 0;
  // OnDestroy does not write 6DSC, so a new scale is kept here or not at all. Text that
  // ParseDouble refuses leaves both the member and the setting at the last accepted number.
  if (ui::ParseDouble(ItemText(id), &value)) {
    scale_ = value;
    ProgramSettings.s6DSC = value;
  }
}

// Stores the panel whichever way the file dialog ends: switching the polyline widths off and then
// cancelling still changes 6RPL.
void CDxfOpenPanel::OnDestroy() {
  // The result is not tested: if a range check fails, the members it left alone still hold their
  // earlier values, and those are written back.
  UpdateData(true);
  ProgramSettingsState& s = ProgramSettings;
  s.s6ZOA = zoom_all_;
  // Options of the other format are left untouched, here and in the two tests below.
  if (dwg_) s.s6DCV = hide_converter_;
  s.s6STB = text_size_;
  s.s6DLS = no_sort_;
  s.s6LNR = linetype_names_;
  s.s6DLP = point_layer_;
  if (!dwg_) s.s6DUN = no_utf8_;
  if (dwg_) {
    QxDwgConverters.QxReadViaR13 = via_r13_;
    s.s6DDC = prefer_dconvert_;
  }
  s.s6DDD = base_paper_read_;
  s.s6DMO = paper_mode_ == 1 ? 1 : 0;
  s.s6DAS = aspect_;
  s.s6SU2 = text_shift_;
  s.s6DKI = dot_space_;
  s.s6RHD = hidden_aux_;
  s.s6RPL = no_widths_;
  QxShell.QxInchToMetre = inch_;
  int places = 0;
  // Text that is not a number, such as "x", is stored as 0 places.
  if (!ui::ParseInt(decimals_, &places)) places = 0;
  (dwg_ ? s.s6RWK : s.s6REK) = places;
  s.s6DDO = zero_mode_ >= 0 ? zero_mode_ : 0;
  s.s6DVP = viewport_;
}

// ---------------------------------------------------------------------------------------
// Dialog 224.

namespace {

// Edit k has the id 1478 + k, for k from 0 to 8. The buttons' 1487 follows directly, so the range
// cannot grow without new ids.
constexpr int kLineTypeEdits = 1478;  // .. 1486
constexpr int kLineTypeCheck = 1020;
constexpr int kJwDefaults = 1487;
constexpr int kProgramDefaults = 1120;
// The index is shared by this table, the two name tables and ProgramSettings.s6LR. Index 1, the
// dotted line, is "DASHED1" in kJwNames and "DOT" in kProgramNames.
constexpr const char* kLineKinds[9] = {"実線",       "点線",   "破線",       "長破線", "１点鎖線",
                                       "長１点鎖線", "２点鎖線", "長２点鎖線", "補助線"};
constexpr const char* kJwNames[9] = {"CONTINUOUS", "DASHED1",  "DASHED2",  "DASHED3", "CENTER1",
                                     "CENTER2",    "PHANTOM1", "PHANTOM2", "DOT"};
constexpr const char* kProgramNames[9] = {"CONTINUOUS", "DOT",     "DASHED",   "DASHED2", "CENTER",
                                          "CENTER2",    "PHANTOM", "PHANTOM2", "HIDDEN"};

ui::DialogTemplate LineTypeTemplate() {
  std::vector<ui::Control> c;
  for (int k = 0; k < 9; ++k) {
    c.push_back(ui::Label(ui::kStaticId, kLineKinds[k], {8, 10 + 16 * k, 60, 10}));
    c.push_back(ui::Edit(kLineTypeEdits + k, {72, 8 + 16 * k, 120, 12}, ui::kAutoHScroll));
  }
  c.push_back(ui::CheckBox(kLineTypeCheck, "この設定を有効にする(線種名で線種判別する)",
                           {8, 156, 190, 10}));
  c.push_back(ui::Button(kJwDefaults, "Jw_cad初期値", {204, 8, 60, 14}));
  c.push_back(ui::Button(kProgramDefaults, "Ordavin初期値", {204, 26, 60, 14}));
  c.push_back(ui::Button(ui::kIdOk, "OK", {204, 126, 60, 14}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {204, 144, 60, 14}));
  return {224, "ＤＸＦ・ＤＷＧ読み込み時の線種名", 272, 172, {}, std::move(c)};
}

}  // namespace

CReadLineTypeDlg::CReadLineTypeDlg(ui::Dialog* parent) : Dialog(LineTypeTemplate(), parent) {
  for (int k = 0; k < 9; ++k) {
    // Reads sizeof names_[k] bytes from the setting, so the setting's field must not be shorter
    // than the member. The terminator is forced because a completely filled field would bring
    // none.
    std::memcpy(names_[k], ProgramSettings.s6LR[k], sizeof names_[k]);
    names_[k][sizeof names_[k] - 1] = '\0';
  }
  enabled_ = ProgramSettings.s6LNR;
}

// The names go through DdxCp932, which works on the fixed-size CP932 buffers themselves and needs
// no separate string members.
void CReadLineTypeDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int k = 0; k < 9; ++k) ui::DdxCp932(dx, kLineTypeEdits + k, names_[k]);
  ui::DdxCheck(dx, kLineTypeCheck, enabled_);
}

void CReadLineTypeDlg::OnCommand(int id) {
  if (id == kJwDefaults || id == kProgramDefaults) {
    // UpdateData(false) below rewrites the check box as well as the names. Reading the controls
    // first keeps a check the user has just changed. The settings stay as they are until OK, so
    // Cancel still drops the defaults.
    UpdateData(true);
    const char* const* names = id == kJwDefaults ? kJwNames : kProgramNames;
    for (int k = 0; k < 9; ++k) CopySetting(names_[k], sizeof names_[k], names[k]);
    UpdateData(false);
    return;
  }
  Dialog::OnCommand(id);
}

void CReadLineTypeDlg::OnOK() {
  // A failed exchange returns before EndDialog, so the dialog stays open and no setting is
  // touched.
  if (!UpdateData(true)) return;
  for (int k = 0; k < 9; ++k) {
    CopySetting(ProgramSettings.s6LR[k], sizeof ProgramSettings.s6LR[k], names_[k]);
  }
  ProgramSettings.s6LNR = enabled_;
  EndDialog(ui::kIdOk);
}

// ---------------------------------------------------------------------------------------
// Dialog 245.

namespace {

// The denominator's edit, not the radius itself. By the label's formula the radius is paper width
// / denominator: 5000 on a sheet 420 mm wide gives 0.084 mm. With 10,000 the diameter is 1/5,000
// of the width, hence the 5,000 circles in the text.
constexpr int kRadiusEdit = 1766;

ui::DialogTemplate SmallCircleTemplate() {
  return {245, "小さな円の半径", 236, 92, {}, {
      ui::Label(ui::kStaticId,
                "長さの無い線を小さな円として読み取る時の半径を決めます。用紙横サイズに対する"
                "分母を指定します。初期値は10,00(1/10,000)です。10,000の場合、小さな円が5,000個"
                "並ぶサイズになります。",
                {8, 6, 220, 40}),
      ui::Label(ui::kStaticId, "円の半径(R)＝用紙横サイズ(mm)／", {8, 52, 130, 10}),
      ui::Edit(kRadiusEdit, {140, 50, 60, 12}, ui::kRight),
      ui::Button(ui::kIdOk, "OK", {116, 72, 50, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {176, 72, 50, 14}),
  }};
}

}  // namespace

CSmallCircleDlg::CSmallCircleDlg(ui::Dialog* parent) : Dialog(SmallCircleTemplate(), parent) {
  denominator_ = ProgramSettings.s6DOS;
}

void CSmallCircleDlg::DoDataExchange(ui::DataExchange& dx) {
  // The lower limit of 1 keeps a zero divisor out of 6DOS. Typing 0 makes the exchange fail, and
  // OnOK then leaves the dialog open.
  ui::DdxInt(dx, kRadiusEdit, denominator_, 1, 1000000);
}

void CSmallCircleDlg::OnOK() {
  if (!UpdateData(true)) return;
  ProgramSettings.s6DOS = denominator_;
  EndDialog(ui::kIdOk);
}

// ---------------------------------------------------------------------------------------
// Panel 184.

namespace {

constexpr int kAutoJwf = 1020;
constexpr int kNoThumbnails = 1021;
constexpr int kJwfPath = 1397;
constexpr int kChooseJwf = 1398;
constexpr int kPens = 1399;
constexpr int kNoBlockNumbers = 1022;
constexpr int kSplit = 1023;
constexpr int kFixedScale = 1024;
constexpr int kNoPrintStrings = 1025;

// Indexed by button id minus 1205, so the order must follow the ids 1205 to 1209.
constexpr const char* kJwHelp[] = {
    // 1205
    "　　　　　　　＜＜ＪＷＦファイルを自動的に読み込む＞＞\n\n"
    "ＪＷＦファイル中のレイヤー別の線種・線色情報を読み取ります。\n\n"
    "ＪＷＷ・ＪＷＣ読込み時はこの要素のみの読込みしか行ないません。\n\n"
    "ＤＷＧ・ＤＸＦ=>ＪＷＷ・ＪＷＣ変換時の「ＪＷＦファイル生成」機能\n\n"
    "を併せて利用することにより、レイヤー情報の相互交換が可能になります。\n\n"
    "この機能は「一括変換」「読み込み可能ファイルから開く」\n\n"
    "「最近使ったファイルから開く」ではご利用できません。\n\n"
    "この設定を有効にして読み込むとOrdavinの読み込み直後の表示が\n\n"
    "レイヤーサムネイルとなります。これはレイヤー情報読み込みが思わぬ\n\n"
    "悪影響となる可能性があるため、初期画面で確認していただくためです。\n\n"
    "「サムネイル表示しない」のオプションを使用し表示状態を変更する\n\n"
    "こともできます。",
    // 1206
    "　　　　　　　　＜＜ブロック名末尾に連番と付加しない＞＞\n\nＪＷＷファイル内のブロック名に"
    "重複しない番号を「付加する/しない」を\n\n指定します。\n\nJw_cad Ver4までは同一名のブロック名を"
    "複数登録することができたため、\n\n他CADソフトに引き渡す時に不都合が発生しました。これを防止"
    "させるために\n\nOrdavinではブロック名末尾に一連番号を付加します。\n\nこの機能が不要な場合は"
    "チェックしてください",
    // 1207
    "　　　　　　　　＜＜レイヤグループ別に図面分離＞＞\n\nJWW･JWCファイルはレイヤーグループ別に"
    "スケールを設定できます。\n\nOrdavinのJWW･JWC=>DXF･DWG変換は作図イメージを優先させるために\n\n"
    "基準スケールを決めレイヤー別にスケールを補正します。この補正により\n\nスケールアウトした変換と"
    "なってしまいます。本オプションはこの問題を\n\n解決するためにテスト的に作成しているオプション"
    "です。\n\nAutoCAD上のペーパー空間(レイアウト)でJw_cad上の画面を再現する予定\n\nですが現時点では"
    "モデル空間への16面付け出力しかできていません。\n\n(このオプション設定は保存されず毎回OFFが初期値"
    "となります)",
    // 1208
    "　　　　　　　　＜＜基準縮尺を決めて読み込み＞＞\n\nOrdavinのJWW･JWC読み込みは書込み(現在の)"
    "レイヤーグループ縮尺を\n\n基準スケールとして読み込みします。この基準スケールを手動設定する\n\n"
    "ためのオプションです。\n\n(このオプション設定は保存されず毎回OFFが初期値となります)",
    // 1209
    "　　　　　　　　　＜＜印刷設定等文字列を読み込まない＞＞\n\nＪＷＷファイル内に書き込みされている"
    "印刷設定等文字列を読み込み可否\n\nを設定します。初期値は[読み込まない]です。\n\nＪＷＷファイル内に"
    "書き込みされている印刷設定等文字列を読み込み可否\n\n図面枠外下部に非表示で書き込まれたJw_cad"
    "制御文字(Printer_Orientation\n\n･Printer_PaperSize･Printer_D2dBMP･Printer_BmpZENTAI･"
    "View_Direct2d･\n\nDraw_BmpTOUKA)を読込する・しないを設定します。初期値は[しない]です。\n\n",
};

ui::DialogTemplate JwPanelTemplate() {
  return {184, "", 330, 112, {}, {
      ui::CheckBox(kAutoJwf, "ＪＷＦファイルを自動的に読込む", {6, 4, 150, 10}),
      ui::Button(1205, "←解説", {160, 3, 34, 12}),
      ui::CheckBox(kNoThumbnails, "ＪＷＦファイル自動読込時にサムネイル表示しない",
                   {16, 17, 200, 10}),
      ui::Edit(kJwfPath, {6, 30, 226, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(kChooseJwf, "ＪＷＦファイル指定", {236, 29, 88, 14}),
      ui::Button(kPens, "線色別の色と線幅設定", {236, 46, 88, 14}),
      ui::CheckBox(kNoBlockNumbers, "ブロック名末尾に連番と付加しない", {6, 50, 150, 10}),
      ui::Button(1206, "解説", {160, 49, 28, 12}),
      ui::CheckBox(kSplit, "レイヤグループ別に図面分離", {6, 63, 150, 10}),
      ui::Button(1207, "解説", {160, 62, 28, 12}),
      ui::CheckBox(kFixedScale, "基準縮尺を決めて読み込み", {6, 76, 150, 10}),
      ui::Button(1208, "解説", {160, 75, 28, 12}),
      ui::CheckBox(kNoPrintStrings, "印刷設定等文字列を読み込まない", {6, 89, 150, 10}),
      ui::Button(1209, "解説", {160, 88, 28, 12}),
  }};
}

}  // namespace

// Loads no settings, unlike the DXF/DWG panel: OnInitDialog does it once the format is known.
CJwcOpenSet::CJwcOpenSet(ui::Dialog* parent) : Dialog(JwPanelTemplate(), parent) {}

int CJwcOpenSet::RunOpenDialog(const std::string& filter, const std::string& folder,
                               std::string* path) {
  return RunPanelFileDialog(filter, folder, this, path);
}

void CJwcOpenSet::DoDataExchange(ui::DataExchange& dx) {
  // The edit works on a display copy. What DdxText reads back lands in `shown` and is dropped, so
  // jwf_path_ keeps its exact bytes and changes only through OnInitDialog and ChooseJwf.
  std::string shown = plat::text::DisplayText(jwf_path_);
  ui::DdxText(dx, kJwfPath, shown);
  ui::DdxCheck(dx, kAutoJwf, auto_jwf_);
  ui::DdxCheck(dx, kNoThumbnails, no_thumbnails_);
  ui::DdxCheck(dx, kNoBlockNumbers, no_block_numbers_);
  ui::DdxCheck(dx, kSplit, split_);
  ui::DdxCheck(dx, kFixedScale, fixed_scale_);
  ui::DdxCheck(dx, kNoPrintStrings, no_print_strings_);
}

// Fills the members before the base class runs, so that the controls start with them; items are
// greyed after it.
bool CJwcOpenSet::OnInitDialog() {
  const ProgramSettingsState& s = ProgramSettings;
  // These two options are good for a single open: they are cleared whenever the panel opens and
  // set again from the checks in OnDestroy.
  QxJwRead.QxJwFixedBaseScale = 0;
  QxJwRead.QxJwSplitByGroup = 0;
  jww_ = QxJwRead.QxJwOpenIsJww != 0;
  // JWW and JWC each have their own JWF path and automatic-load flag; the three options below are
  // shared by both.
  if (jww_) {
    jwf_path_ = s.sNRJH;
    auto_jwf_ = s.sNRAH;
  } else {
    jwf_path_ = s.sNRJG;
    auto_jwf_ = s.sNRAG;
  }
  no_thumbnails_ = s.sNRNO;
  no_block_numbers_ = s.sNRNB;
  no_print_strings_ = s.sNRNP;
  const bool ok = Dialog::OnInitDialog();
  // Greying does not clear the check, so a block-number option set for JWW survives a JWC open
  // unchanged.
  if (!jww_) EnableItem(kNoBlockNumbers, false);
  if (QxOpenDialogHooks.RunJwPenSetDialog == nullptr) EnableItem(kPens, false);
  return ok;
}

void CJwcOpenSet::OnCommand(int id) {
  // The range test also bounds the table index: 1205 gives 0 and 1209 gives 4, the last entry.
  if (id >= 1205 && id <= 1209) {
    ShowInfoBox("%s", plat::text::Cp932Literal(kJwHelp[id - 1205]).c_str());
    return;
  }
  switch (id) {
    case kAutoJwf:
      AutoJwfClicked();
      return;
    case kChooseJwf:
      ChooseJwf();
      return;
    case kPens:
      if (QxOpenDialogHooks.RunJwPenSetDialog) QxOpenDialogHooks.RunJwPenSetDialog();
      return;
    default:
      Dialog::OnCommand(id);
  }
}

// Takes over the clicked state, checks that it can be used and writes the result back to the check
// box. Automatic loading stays on only with a path whose file exists.
void CJwcOpenSet::AutoJwfClicked() {
  UpdateData(true);
  // Switching the option off takes effect on the reference variables at once, without waiting for
  // the panel to close.
  if (auto_jwf_ == 0) QxRefVariables.QxJwfInUse = 0;
  if (auto_jwf_ != 0 && jwf_path_.empty()) {
    ShowInfoBox("まず、ＪＷＦファイルを指定してください。");
    auto_jwf_ = 0;
  }
  // Tested whatever the check's state, so clearing the check also reports a missing file. The two
  // messages cannot both appear, as one needs an empty path and the other a path.
  if (!jwf_path_.empty() && FileExists(jwf_path_.c_str()) == 0) {
    ShowInfoBox("指定されたＪＷＦファイルは存在しません。\n( %s )", jwf_path_.c_str());
    auto_jwf_ = 0;
  }
  SetCheck(kAutoJwf, auto_jwf_);
}

void CJwcOpenSet::ChooseJwf() {
  // Saves checks the user has already changed, since UpdateData(false) at the end writes all
  // controls from the members.
  UpdateData(true);
  ui::FileDialogRequest request;
  request.filter = "JWFﾌｧｲﾙ(*.JWF)|*.JWF||";
  request.folder = ProgramSettings.sNRJF;
  request.title = "ＪＷ_ＣＡＤの運用設定が記述されたＪＷＦファイルを指定します";
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  jwf_path_ = result.paths.front();
  const size_t slash = jwf_path_.rfind('/');
  // Keeps the trailing slash: "/in/env.jwf" gives "/in/". A path without a slash gives an empty
  // folder.
  const std::string folder = slash == std::string::npos ? std::string() : jwf_path_.substr(0, slash + 1);
  // The folder is stored at once and is shared by JWW and JWC. The path itself waits in jwf_path_
  // for OnDestroy.
  CopySetting(ProgramSettings.sNRJF, sizeof ProgramSettings.sNRJF, folder);
  UpdateData(false);
}

void CJwcOpenSet::OnDestroy() {
  // The path edit is read-only: the member holds what the panel shows.
  UpdateData(true);
  ProgramSettingsState& s = ProgramSettings;
  // Writes the pair OnInitDialog read, so choosing a JWF for JWW leaves the JWC path alone. This
  // also happens when the file dialog is cancelled.
  if (jww_) {
    CopySetting(s.sNRJH, sizeof s.sNRJH, jwf_path_);
    s.sNRAH = auto_jwf_;
  } else {
    CopySetting(s.sNRJG, sizeof s.sNRJG, jwf_path_);
    s.sNRAG = auto_jwf_;
  }
  s.sNRNO = no_thumbnails_;
  s.sNRNB = no_block_numbers_;
  s.sNRNP = no_print_strings_;
  // Hands the single-open options to the reader's state and not to the settings, so they are not
  // saved.
  QxJwRead.QxJwFixedBaseScale = fixed_scale_;
  QxJwRead.QxJwSplitByGroup = split_;
}
