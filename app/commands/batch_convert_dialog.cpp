/*
 * Runs the dialog that picks drawings for a batch conversion and turns the choice into a job list
 * file. Candidate entries are read from the input folder, moved between two in-memory lists that
 * are redrawn together, and on OK become source and target path pairs. Folders, modes and naming
 * rules live in the shared ProgramSettings record, and members such as input_kind_ and format_
 * mirror the controls through UpdateData. Handlers therefore read the controls first, change
 * members or settings, then write the controls back. Some choices reach the settings at once,
 * while others wait until OnOK has passed its checks.
 */
#include "app/commands/batch_convert_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "app/commands/batch_conversion.h"
#include "app/commands/batch_job_list.h"
#include "app/convert/dwg_converters.h"
#include "app/output_settings/naming_help.h"
#include "core/messages.h"
#include "core/oda_detection.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "export/pdf_writer.h"
#include "platform/fs/fs.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "settings/output/output_option_record.h"
#include "store/output_path.h"

namespace {

namespace ui = plat::ui;
namespace fs = plat::fs;
using plat::text::Cp932Literal;
using D = CBatchConvertDlg;

// Length of the stamp that EntryText puts before a name: "yy/mm/dd" is 8, a space 1, "hh:mm" 5 and
// the closing space 1, together 15. WriteJobList cuts this many bytes off again, so the stamp
// format and this number must change together.
constexpr size_t kDatePrefix = 15;
constexpr int kHelpWidth = 50;  // characters of 6 pixels

// The last argument of each Radio is its group: 1 for the input kind, 2 for the sort, 3 for the
// output format. The position within a group is the value DoDataExchange transfers, and the tables
// below are indexed by it, so reordering the buttons means reordering those tables too.
// kJoinedLabel and kJoinedName start hidden on the row of the naming rule controls; ShowNamingRule
// shows one set or the other.
ui::DialogTemplate BatchTemplate() {
  return {170, "一括変換", 470, 330, {"ＭＳ Ｐゴシック", 9}, {
      ui::GroupBox("変換候補ファイル", {5, 3, 200, 262}),
      ui::GroupBox("読込ファイルの種類", {10, 13, 190, 24}),
      ui::Radio(D::kInJwc, "JWC", {15, 23, 32, 10}, 1),
      ui::Radio(D::kInDxf, "DXF", {50, 23, 32, 10}, 1),
      ui::Radio(D::kInDwg, "DWG", {85, 23, 32, 10}, 1),
      ui::Radio(D::kInJww, "JWW", {120, 23, 32, 10}, 1),
      ui::Radio(D::kInAll, "ALL", {155, 23, 32, 10}, 1),
      ui::GroupBox("ソート", {10, 39, 80, 22}),
      ui::Radio(D::kSortName, "名前", {15, 48, 30, 10}, 2),
      ui::Radio(D::kSortDate, "日付", {50, 48, 30, 10}, 2),
      ui::Edit(D::kInputFolder, {10, 65, 145, 13}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(D::kInputFolderButton, "フォルダ指定", {158, 64, 42, 14}),
      ui::List(D::kCandidates, {10, 82, 190, 118}, ui::kNotify | ui::kVScroll),
      ui::CheckBox(D::kJwfWithJwc, "JWC読込時にJWF同時読込み", {10, 204, 150, 10}),
      ui::Edit(D::kJwcJwfPath, {10, 215, 150, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(D::kJwcJwfButton, "設定", {163, 214, 37, 14}),
      ui::CheckBox(D::kJwfWithJww, "JWW読込時にJWF同時読込み", {10, 232, 150, 10}),
      ui::Edit(D::kJwwJwfPath, {10, 243, 150, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(D::kJwwJwfButton, "設定", {163, 242, 37, 14}),

      ui::Button(D::kSelect, "選択>>>>", {210, 95, 52, 14}),
      ui::Button(D::kSelectAll, "全て選択>>>>", {210, 113, 52, 14}),
      ui::Button(D::kDeselect, "<<<<解除", {210, 139, 52, 14}),
      ui::Button(D::kDeselectAll, "<<<<全て解除", {210, 157, 52, 14}),
      ui::Label(ui::kStaticId, "ダブルクリックで選択・解除もできます", {210, 178, 52, 34}),

      ui::GroupBox("変換するファイル", {267, 3, 198, 262}),
      ui::GroupBox("保存ファイルの種類", {272, 13, 188, 36}),
      ui::Radio(D::kOutJwc, "JWC", {277, 23, 40, 10}, 3),
      ui::Radio(D::kOutDxf, "DXF", {322, 23, 40, 10}, 3),
      ui::Radio(D::kOutJww, "JWW", {367, 23, 40, 10}, 3),
      ui::Radio(D::kOutEmf, "EMF", {412, 23, 40, 10}, 3),
      ui::Radio(D::kOutPdf, "PDF", {277, 36, 40, 10}, 3),
      ui::Radio(D::kOutDwg, "DWG", {322, 36, 40, 10}, 3),
      ui::Radio(D::kOutJoined, "連結PDF(電子製本)", {367, 36, 90, 10}, 3),
      ui::Label(ui::kStaticId, "変換対象に選択されたファイル", {272, 53, 150, 9}),
      ui::List(D::kSelected, {272, 63, 188, 92}, ui::kNotify | ui::kVScroll),
      ui::GroupBox("保存するファイル名の決め方", {272, 158, 188, 62}),
      ui::Edit(D::kOutputFolder, {277, 169, 130, 13}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(D::kOutputFolderButton, "フォルダ指定", {410, 168, 45, 14}),
      ui::Edit(D::kRuleText, {277, 186, 110, 13}, ui::kReadOnly),
      ui::Button(D::kRuleNext, "変更", {390, 185, 35, 14}),
      ui::Button(D::kRuleDialog, "？", {428, 185, 27, 14}),
      ui::Edit(D::kRuleExample, {277, 203, 178, 13}, ui::kReadOnly),
      ui::Edit(D::kJoinedLabel, {277, 186, 80, 13}, ui::kReadOnly | ui::kNoBorder | ui::kHidden),
      ui::Edit(D::kJoinedName, {360, 186, 95, 13}, ui::kAutoHScroll | ui::kHidden),
      ui::CheckBox(D::kConfirmEach, "１件毎に確認の上、変換する", {272, 224, 150, 10}),
      ui::CheckBox(D::kConfirmOverwrite, "上書き保存は確認の上、変換する", {272, 236, 150, 10}),
      ui::CheckBox(D::kZoomAll, "ZoomAllを実行", {272, 248, 100, 10}),

      ui::OwnerDrawn(D::kHelpPanel, {5, 270, 340, 55}),
      ui::Button(ui::kIdOk, "Ｏ　　Ｋ", {355, 282, 52, 20}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {412, 282, 52, 20}),
  }};
}

// Control help: heading and lines 2-4; "\x01" and "\x02" stand for the JWF path of JWC and
// of JWW input.
struct ControlHelpRow {
  int id;
  // Element 0 is the heading and goes to the panel as it stands; elements 1 to 3 are the body,
  // where a marker is replaced by the current path.
  const char* lines[4];
};
const ControlHelpRow kControlHelp[] = {
    {ui::kIdOk, {"<<<< 一括変換を開始 >>>>", "ファイルのサイズや選択件数によっては、変換時間が",
                 "極端に長くなる可能性があります。また、", "変換精度にバラ付きが出るかもしてません。"}},
    {ui::kIdCancel, {"<<<< キャンセル >>>>", "", "中止して元に戻ります", ""}},
    {D::kInJwc, {"<<<< ＪＷＣファイルを一覧表に表示する >>>>", "変換対象のファイルの種類をDOS版JW_CADの",
                 "データファイルであるＪＷＣに指定します。", ""}},
    {D::kInDxf, {"<<<< ＤＸＦファイルを一覧表に表示する >>>>", "ＣＡＤデータ交換に用いられることが多いＤＸＦ",
                 "ファイルを変換対象とします。", ""}},
    {D::kInDwg, {"<<<< ＤＷＧファイルを一覧表に表示する >>>>", "ＡｕｔｏＣＡＤの標準出力データファイル形式である",
                 "ＤＷＧファイルを変換対象にします。ＤＷＧファイル", ""}},
    {D::kInJww, {"<<<< ＪＷＷファイルを一覧表に表示する >>>>", "変換対象のファイルの種類をJw_winの",
                 "データファイルであるＪＷＷに指定します。", ""}},
    {D::kInAll, {"<<<< すべてのファイルを一覧表に表示する >>>>", "読込み可能なＪＷＷ/ＪＷＣ/ＤＸＦ/ＤＷＧ４種類の",
                 "ファイルを変換対象にします。ＤＷＧファイル", ""}},
    {D::kOutJwc, {"<<<< ＪＷＣファイルで保存する >>>>", "選択リストに表示されたファイルをＪＷ＿ＣＡＤの",
                  "データファイルであるＪＷＣファイルで保存します", ""}},
    {D::kOutDxf, {"<<<< ＤＸＦファイルで保存する >>>>", "選択リストに表示されたファイルをＣＡＤデータ交換",
                  "で利用されるケースの多いＤＸＦファイルで保存", ""}},
    {D::kOutJww, {"<<<< ＪＷＷファイルで保存する >>>>", "ＪＷ＿ＷＩＮで使用されるデータ形式で保存します",
                  "ＪＷＣと比較して、データの再現性が高くなります", ""}},
    {D::kOutEmf, {"<<<< ＥＭＦファイルで保存する >>>>", "ExcelやWordに貼り付け可能な拡張メタファイル形式",
                  "で保存します。色の明度・線の太さを設定変更可能", "です。"}},
    {D::kOutPdf, {"<<<< ＰＤＦファイルで保存する >>>>", "幅広く利用されているAdobe Acrobat Readerが使用",
                  "するファイル形式で保存します。ファイルサイズが", "小さくなり、画質劣化のないデータを作成できます"}},
    {D::kOutDwg, {"<<<< ＤＷＧファイルで保存する >>>>", "ＡｕｔｏＣＡＤの標準データフォーマットで保存",
                  "します。AutoCAD側でのチェックが甘くなるため", "特別な理由が無ければ、ＤＸＦ保存をお勧めします"}},
    {D::kOutJoined, {"<<<< 連結ＰＤＦファイルで保存する >>>>", "複数のＣＡＤデータを複数ページを収納した１つの",
                     "ＰＤＦファイルに保存(電子製本)します。ファイル", "サイズが小さくなり画質劣化の無いＰＤＦを作成します"}},
    {D::kInputFolder, {"<<<< 読込み対象フォルダ >>>>", "", "変換対象ファイルを収納したフォルダ名", ""}},
    {D::kOutputFolder, {"<<<< 保存するフォルダ >>>>", "", "変換後のファイルを保存するフォルダ名", ""}},
    {D::kInputFolderButton, {"<<<< フォルダ指定 >>>>", "一括変換対象のファイルを収納したフォルダを",
                             "指定します。複数のフォルダを指定", "することはできません。"}},
    {D::kOutputFolderButton, {"<<<< 保存するフォルダの指定 >>>>", "変換・保存するファイルの収納先（フォルダ）を",
                              "指定します。変換元と同一フォルダに保存するモード", "と別途フォルダを指定する２つのモードがあります"}},
    {D::kCandidates, {"<<<< 変換するファイルの候補 >>>>", "リスト中のファイルから変換を行うファイルを選択",
                      "します。Ｗクリックするか、「選択」ボタンを", "クリックして、右側のリストボックスに移動します。"}},
    {D::kSelected, {"<<<< 変換対象ファイルリスト >>>>", "一括変換するファイルのリストです。",
                    "Ｗクリックすると選択から解除する", "ことができます"}},
    {D::kSelect, {"<<<< 変換対象ファイルに選択 >>>>", "左側のファイル変換候補を選択して変換対象に",
                  "します。ファイル名をＷクリックしても", "同様の効果があります。"}},
    {D::kSelectAll, {"<<<< 変換対象ファイルに全て選択 >>>>", "左側のファイル変換候補全てを", "一括して選択します。", ""}},
    {D::kDeselect, {"<<<< 変換対象から解除 >>>>", "右側の変換対象ファイルリストから選択を解除",
                    "します。変換対象ファイル自身をＷクリック", "しても同様の効果があります。"}},
    {D::kDeselectAll, {"<<<< 変換対象から全て解除 >>>>", "右側の変換対象ファイルリストに表示された",
                       "全てのファイルを一括して選択解除します", ""}},
    {D::kConfirmEach, {"<<<< １件毎に確認の上変換する >>>>", "ファイルを読み込み、画面に表示した段階でその都度",
                       "「このデータを保存しますか？」と確認メッセージが", "表示されます。内容の確認をしたい場合に利用します。"}},
    {D::kJwfWithJwc, {"<<<< ＪＷＣ読込時にＪＷＦ同時読込み >>>>", "レイヤー別の線種・線色情報が記述された特定の",
                      "ＪＷＦファイルを指定して、同時読込みします。", "\x01"}},
    {D::kJwfWithJww, {"<<<< ＪＷＷ読込時にＪＷＦ同時読込み >>>>", "レイヤー別の線種・線色情報が記述された特定の",
                      "ＪＷＦファイルを指定して、同時読込みします。", "\x02"}},
    {D::kJwcJwfButton, {"<<<< ＪＷＣ読込時にＪＷＦファイルをセットする >>>>", "レイヤー別の線種・線色情報が記述された特定のＪＷＦ",
                        "ファイルを指定します。現在は下記のとおりです。", "\x01"}},
    {D::kJwwJwfButton, {"<<<< ＪＷＷ読込時にＪＷＦファイルをセットする >>>>", "レイヤー別の線種・線色情報が記述された特定のＪＷＦ",
                        "ファイルを指定します。現在は下記のとおりです。", "\x02"}},
    {D::kJwcJwfPath, {"<<<< ＪＷＣ同時読込時のＪＷＦファイル名 >>>>", "ファイル名を変更する場合には",
                      "「設定」ボタンを押します", "\x01"}},
    {D::kJwwJwfPath, {"<<<< ＪＷＷ同時読込時のＪＷＦファイル名 >>>>", "ファイル名を変更する場合には",
                      "「設定」ボタンを押します", "\x02"}},
    {D::kZoomAll, {"<<<< DXF･DWG読込み時にZoomAllを実行する >>>>", "DXF･DWG読込み時に縮尺を計算できなかった際に",
                   "利用するZoomAll機能をその都度実行します。", "(動作結果を事前に確認して、ご利用ください)"}},
    {D::kRuleNext, {"<<<< 保存するファイル名の決め方を変更する >>>>", "保存するファイル名は５種類のパターンが用意",
                    "されています。「変更」のボタンを押すと", "別のパターンを選択できます。"}},
    {D::kJoinedName, {"<<<< 連結ＰＤＦのファイル名 >>>>", "電子製本(連結ＰＤＦ)の名前を指定します。",
                      "拡張子は入力不要です。初期値は「電子製本」です。", ""}},
    {D::kJoinedLabel, {"<<<< 連結ＰＤＦのファイル名 >>>>", "電子製本(連結ＰＤＦ)の名前を指定します。",
                       "拡張子は入力不要です。初期値は「電子製本」です。", ""}},
};

// Settings by input kind and by output format.
char* InputFolderKey(int kind) {
  // Returns a pointer into the live settings, so callers can write through it as well as read. The
  // clamp keeps an out-of-range kind inside the five entries, for example 7 becomes 4.
  ProgramSettingsState& s = ProgramSettings;
  char* const keys[] = {s.sNRJC, s.sNRDX, s.sNRDW, s.sNRWW, s.sNRJS};
  return keys[std::clamp(kind, 0, 4)];
}
// Indexed by input_kind_, in the order of the input radio buttons. The last pattern matches any
// name, which is why FillCandidateList also tests the extension.
const char* const kInputPatterns[] = {"*.JWC", "*.DXF", "*.DWG", "*.JWW", "*.*"};
const char* const kInputExtText[] = {"JWC", "DXF", "DWG", "JWW", "SFC"};
// Indexed by format_, in the order of the output radio buttons. Entries 4 and 6 are both PDF, for
// single files and for the joined document.
const char* const kOutputExtText[] = {"JWC", "DXF", "JWW", "EMF", "PDF", "DWG", "PDF"};
// The extension the job list's targets get (DWG jobs: the DXF the engine converts).
const char* const kTargetExt[] = {"JWC", "DXF", "JWW", "EMF", "PDF", "DXF", "PDF"};

// Compares without regard to case, so "plan.dxf" and "PLAN.DXF" both pass. A name without an
// extension matches none of the four and is refused.
bool IsConvertibleExtension(const std::string& name) {
  const std::string ext = fs::SplitPath(name).ext;
  for (const char* e : {".JWC", ".JWW", ".DXF", ".DWG"}) {
    if (strcasecmp(ext.c_str(), e) == 0) return true;
  }
  return false;
}

// Works on its own copy of the path and strips repeated slashes, so "/a/b//" becomes "/a/b". The
// size test leaves a lone "/" intact, since an empty string would no longer name the root.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The key must point to a buffer of at least kMaxPath bytes; longer values are cut to fit and
// still terminated. Taking a std::string means a char buffer passed as the value is copied to a
// temporary first, so source and target do not overlap.
void CopySetting(char* key, const std::string& value) {
  std::snprintf(key, kMaxPath, "%s", value.c_str());
}

// Case-blind order of the candidate list (ASCII letters folded; CP932 texts keep their
// bytes otherwise).
bool CandidateLess(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

}  // namespace

// Builds the text shown in the lists, which is also what the lists store: the source name is later
// recovered from it. With by_date 0 it is the bare name, otherwise the local write time comes
// first.
std::string CBatchConvertDlg::EntryText(const std::string& name, std::time_t write_time,
                                        int by_date) {
  if (by_date == 0) return name;
  std::tm local = {};
  localtime_r(&write_time, &local);
  char stamp[32];
  // Zero-padded fields from year down to minute make plain text order follow time order within a
  // century, so one comparison serves both sorts. tm_year counts from 1900, so 124 % 100 gives 24.
  std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d ", local.tm_year % 100,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  return std::string(stamp) + name;
}

// Loads the saved choices before the controls are filled. Flags are reduced to 0 or 1 because any
// nonzero setting means checked.
CBatchConvertDlg::CBatchConvertDlg(ui::Dialog* parent) : Dialog(BatchTemplate(), parent) {
  const ProgramSettingsState& s = ProgramSettings;
  // Has to come before the next lines, which take the input kind and output format from the record
  // it loads.
  LoadGlobalOptionRecord();
  // Both values index fixed tables, five input kinds and seven output formats, so a stored number
  // outside the range is pulled to the nearest end.
  input_kind_ = std::clamp<int>(QxJwOutputOptions.QxBatchInputKind, 0, 4);
  format_ = std::clamp<int>(QxJwOutputOptions.QxBatchFormat, 0, 6);
  // A format saved earlier may not be offered now; DXF is then the starting choice.
  if (!BatchFormatOffered(format_)) format_ = kBatchDxf;
  sort_ = s.s1FIK != 0 ? 1 : 0;
  confirm_each_ = s.s1FIN != 0 ? 1 : 0;
  confirm_overwrite_ = s.s1FIW != 0 ? 1 : 0;
  zoom_all_ = s.s6ZOO != 0 ? 1 : 0;
  joined_name_ = s.s1FRN[0] != '\0' ? std::string(s.s1FRN) : Cp932Literal("電子製本");
  // Passes false because the folders are needed as members here, while there are no controls to
  // read or refresh yet.
  UpdateFolders(false);
}

// Ties each control to its member; UpdateData(true) fills the members from the controls and
// UpdateData(false) does the reverse. A member changed in between is lost if the controls are read
// again before it has been written out.
void CBatchConvertDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxCp932(dx, kInputFolder, input_folder_, kMaxPath - 1);
  ui::DdxCp932(dx, kOutputFolder, output_folder_, kMaxPath - 1);
  ui::DdxRadio(dx, kInJwc, input_kind_);
  ui::DdxRadio(dx, kOutJwc, format_);
  ui::DdxRadio(dx, kSortName, sort_);
  ui::DdxCheck(dx, kConfirmEach, confirm_each_);
  ui::DdxCheck(dx, kConfirmOverwrite, confirm_overwrite_);
  ui::DdxCheck(dx, kJwfWithJwc, jwf_jwc_);
  ui::DdxCheck(dx, kJwfWithJww, jwf_jww_);
  ui::DdxCheck(dx, kZoomAll, zoom_all_);
  ui::DdxCp932(dx, kJwcJwfPath, jwc_jwf_, kMaxPath - 1);
  ui::DdxCp932(dx, kJwwJwfPath, jww_jwf_, kMaxPath - 1);
  ui::DdxText(dx, kRuleText, rule_text_);
  ui::DdxText(dx, kRuleExample, rule_example_);
  // The limit is the size of the settings buffer less one for the terminator, so a name accepted
  // here fits when OnOK stores it.
  ui::DdxCp932(dx, kJoinedName, joined_name_, sizeof ProgramSettings.s1FRN - 1);
  ui::DdxText(dx, kJoinedLabel, joined_label_);
}

bool CBatchConvertDlg::OnInitDialog() {
  const ProgramSettingsState& s = ProgramSettings;
  // The text "?" is a placeholder that gives every control with a help row a tooltip. The request
  // for that tooltip arrives in OnToolTipText, which fills the help panel.
  for (const ControlHelpRow& row : kControlHelp) SetToolTip(row.id, "?");
  EnableItem(kOutEmf, BatchFormatOffered(kBatchEmf));
  // The rule dialog is supplied through a hook, so its button is usable only when one has been
  // installed.
  EnableItem(kRuleDialog, QxBatchDialogHooks.NamingRuleDialog != nullptr);
  SetLimitText(kInputFolder, 255);
  SetLimitText(kOutputFolder, 255);
  FillCandidateList();
  jwc_jwf_ = s.sNRJG;
  jww_jwf_ = s.sNRJH;
  jwf_jwc_ = s.s1FJC != 0 ? 1 : 0;
  jwf_jww_ = s.s1FJW != 0 ? 1 : 0;
  EnableItem(kZoomAll, input_kind_ == kBatchInDxf || input_kind_ == kBatchInDwg);
  Dialog::OnInitDialog();
  // Comes last because it starts by reading the controls into the members; running it before the
  // members have been shown would replace the loaded values with blank ones.
  ShowNamingRule();
  return true;
}

// Derives both folders from the settings for the current input kind and output format. With
// read_controls set, the radio buttons are read first and the results shown afterwards; without
// it, only members and settings change. Folder text in the controls is overwritten, so a new
// folder must be stored in its setting before this is called.
void CBatchConvertDlg::UpdateFolders(bool read_controls) {
  ProgramSettingsState& s = ProgramSettings;
  for (char* key : {s.sNRJC, s.sNRDX, s.sNRDW, s.sNRJS, s.sNWJC, s.sNWDX, s.sNWJW, s.sNWSF, s.sNWPD}) {
    CopySetting(key, WithoutTrailingSlashes(key));
  }
  if (read_controls) UpdateData(true);
  input_folder_ = InputFolderKey(input_kind_);
  // The output folder is the input folder unless the mode of the chosen format is nonzero. With
  // PDF and sPFNM 0 the files go beside their sources; with sPFNM 1 they go to sNWPD. DXF and DWG
  // share one folder and mode, as do single and joined PDF.
  std::string out = input_folder_;
  switch (format_) {
    case kBatchJwc: if (s.s7FNM != 0) out = s.sNWJC; break;
    case kBatchDxf:
    case kBatchDwg: if (s.s6FNM != 0) out = s.sNWDX; break;
    case kBatchJww: if (s.s7GNM != 0) out = s.sNWJW; break;
    case kBatchEmf: if (s.sPFNE != 0) out = s.sNWEM; break;
    default: if (s.sPFNM != 0) out = s.sNWPD; break;
  }
  output_folder_ = out;
  CopySetting(s.sNRCR, input_folder_);
  if (read_controls) UpdateData(false);
}

// Rebuilds the candidates from the folder and also empties the selection. Entries carry a time
// stamp or not according to sort_, and names are relative to input_folder_, so entries kept from
// an earlier sort or folder would be read wrongly by WriteJobList. An empty folder setting leaves
// both lists empty.
void CBatchConvertDlg::FillCandidateList() {
  candidates_.clear();
  selected_.clear();
  if (!input_folder_.empty()) {
    for (const fs::Entry& e : fs::List(input_folder_, kInputPatterns[input_kind_])) {
      if (e.is_folder || !IsConvertibleExtension(e.name)) continue;
      candidates_.push_back(EntryText(e.name, e.write_time, sort_));
    }
  }
  // With the date sort the entries begin with their stamp, so this puts the oldest first and
  // orders files of the same minute by name. Names that differ only in case keep the order of the
  // folder listing.
  std::stable_sort(candidates_.begin(), candidates_.end(), CandidateLess);
  ShowLists();
}

// Redraws both list boxes from the vectors, which hold the real state. Changes go to the vectors
// first, since a list box index is used directly as a vector index.
void CBatchConvertDlg::ShowLists() {
  for (auto [id, entries] : {std::pair{kCandidates, &candidates_}, std::pair{kSelected, &selected_}}) {
    // Read before the reset so the highlight can be put back. It is then held within the new
    // length: if entry 4 of five was current and one is gone, entry 3 becomes current; a negative
    // index becomes 0.
    const int current = Selection(id);
    ResetContent(id);
    for (const std::string& e : *entries) AddString(id, plat::text::DisplayText(e));
    if (!entries->empty()) SetSelection(id, std::min<int>(std::max(current, 0), entries->size() - 1));
  }
}

// Takes one entry out of the candidates and appends it to the selection, whose order is the order
// of the jobs. An index below zero is raised to 0, so the first entry moves when nothing is
// highlighted.
void CBatchConvertDlg::MoveToSelected(int index) {
  if (candidates_.empty()) return;
  index = std::clamp<int>(index, 0, candidates_.size() - 1);
  selected_.push_back(candidates_[index]);
  candidates_.erase(candidates_.begin() + index);
  ShowLists();
  // The highlight stays at the same position, so repeated presses walk down the list: after moving
  // entry 1 of three, the former entry 2 is at 1 and is next. If the last entry was moved, the
  // highlight steps back by one.
  if (!candidates_.empty()) SetSelection(kCandidates, std::min<int>(index, candidates_.size() - 1));
  SetSelection(kSelected, static_cast<int>(selected_.size()) - 1);
}

// The reverse of MoveToSelected, with the same clamping of the index.
void CBatchConvertDlg::MoveToCandidates(int index) {
  if (selected_.empty()) return;
  index = std::clamp<int>(index, 0, selected_.size() - 1);
  candidates_.push_back(selected_[index]);  // at the end, outside the order
  selected_.erase(selected_.begin() + index);
  ShowLists();
}

// An empty path is replaced by a sentence saying that no JWF file is set, so the help panel tells
// the user so instead of showing a blank line.
std::string CBatchConvertDlg::JwfPathText(const char* path) const {
  const std::string p = path;
  if (p.empty()) return Cp932Literal("ＪＷＦファイルが設定されていません");
  return CutMiddle(p, 50, 12, "...", 34);
}

// Expects the heading as display text but the three lines in CP932, which it converts itself.
// Callers must keep to this split, or text is converted twice or not at all.
void CBatchConvertDlg::SetHelp(const char* heading, const std::string& l2, const std::string& l3,
                               const std::string& l4) {
  help_.clear();
  // With this setting off the panel text stays empty, and neither control help nor naming help is
  // stored.
  if (ProgramSettings.sKJNP == 0) return;
  help_ = {heading, plat::text::DisplayText(l2), plat::text::DisplayText(l3),
           plat::text::DisplayText(l4)};
  Invalidate(kHelpPanel);
}

// Looks the id up in the table and shows its first match; an id without a row leaves the panel as
// it was. Paths are taken from the settings at each call, so a newly chosen JWF file appears the
// next time.
void CBatchConvertDlg::ControlHelp(int id) {
  for (const ControlHelpRow& row : kControlHelp) {
    if (row.id != id) continue;
    std::string lines[3];
    for (int i = 0; i < 3; ++i) {
      const char* l = row.lines[i + 1];
      if (std::strcmp(l, "\x01") == 0) {
        lines[i] = JwfPathText(ProgramSettings.sNRJG);
      } else if (std::strcmp(l, "\x02") == 0) {
        lines[i] = JwfPathText(ProgramSettings.sNRJH);
      } else {
        lines[i] = Cp932Literal(l);
      }
    }
    SetHelp(row.lines[0], lines[0], lines[1], lines[2]);
    return;
  }
}

// The tooltip request serves as the signal that the pointer is on a control: the panel is filled
// as a side effect, and the base class still supplies the tip itself.
std::string CBatchConvertDlg::OnToolTipText(int id) {
  ControlHelp(id);
  return Dialog::OnToolTipText(id);
}

// Brings the rule text, the example and the help panel into line with the naming mode s1FNM and
// the chosen formats. For joined PDF the rule controls give way to the document name, because one
// output file needs one name.
void CBatchConvertDlg::ShowNamingRule() {
  const ProgramSettingsState& s = ProgramSettings;
  // Reads the controls first because the function ends by writing all of them; a joined name typed
  // but not yet read would otherwise be overwritten with the old one.
  UpdateData(true);
  const bool joined = format_ == kBatchJoinedPdf;
  for (int id : {kRuleExample, kRuleText, kRuleDialog, kRuleNext}) ShowItem(id, !joined);
  for (int id : {kJoinedLabel, kJoinedName}) ShowItem(id, joined);
  const char* in = kInputExtText[input_kind_];
  const char* out = kOutputExtText[format_];
  const std::string prefix = s.s1FNB, suffix = s.s1FNT;
  std::string rule, example, heading, l2, l3, l4;
  switch (s.s1FNM) {
    case 1:
      rule = Cp932Printf("前に %s を付ける", prefix.c_str());
      // Example: with input DXF, output JWW and the prefix "B_", this reads "Mirk.DXF→B_Mirk.JWW".
      example = Cp932Printf("Mirk.%s→%sMirk.%s", in, prefix.c_str(), out);
      heading = Cp932Printf("<< 前に %s を付ける･････Mirk.dxf→%sMirk.dxf >>", prefix.c_str(), prefix.c_str());
      l2 = Cp932Printf("変換後のファイル名の前に %s を付けます。", prefix.c_str());
      l3 = Cp932Literal("変換後のファイル一覧をまとめる効果があります。");
      l4 = Cp932Literal("付加する文字を変更するには「？」をクリックします。");
      break;
    case 2:
      rule = Cp932Printf("後ろに %s を付ける", suffix.c_str());
      example = Cp932Printf("Mirk.%s→Mirk%s.%s", in, suffix.c_str(), out);
      heading = Cp932Printf("<< 後ろに %s を付ける･･･Mirk.dxf→Mirk%s.dxf >>", suffix.c_str(), suffix.c_str());
      l2 = Cp932Printf("変換後のファイル名の後ろに %s を付けます。", suffix.c_str());
      l3 = Cp932Literal("付加する文字を変更するには「変更」の右側に");
      l4 = Cp932Literal("ある「？」をクリックしてください。");
      break;
    case 3:
      rule = Cp932Literal("後ろに $ と連番を付ける");
      example = Cp932Printf("Mirk.%s→Mirk$1.%s", in, out);
      heading = Cp932Literal("<<後ろに$と連番を付ける･Mirk.dxf→Mirk$1.dxf>>");
      l2 = Cp932Literal("変換前のファイル名の後に「$」記号を付け、同一の");
      l3 = Cp932Literal("ファイル名を作成しないように連番を付加します");
      break;
    case 4:
      rule = Cp932Literal("DOS8.3形式 ８文字にする");
      example = Cp932Printf("Ordavin.%s→Mirkel$1.%s", in, out);
      heading = Cp932Literal("<< ８文字にする･････Mirk.dxf→Mirk__$1.jwc >>");
      l2 = Cp932Literal("ＪＷ＿ＣＡＤに適したモードです");
      l3 = Cp932Literal("ファイル名を重複しない８文字にします。");
      l4 = Cp932Literal("８文字以上のファイルについても補正します。");
      break;
    // Any mode other than 1 to 4 is treated as keeping the name. The prefix still matters here,
    // since the help text announces it for conversions that keep the same extension.
    default:
      rule = Cp932Literal("原則同一名にする");
      example = Cp932Printf("Mirk.%s→Mirk.%s", in, out);
      heading = Cp932Literal("<< 同じ名前にする(1)･･Mirk.jwc→Mirk.dxf >>");
      l2 = Cp932Literal("異なるファイルタイプ(拡張子)の場合は同一の名前");
      l3 = Cp932Literal("にします。同じ拡張子間の変換の場合は名前の前に");
      l4 = Cp932Printf("「%s」を付加します。", prefix.c_str());
      break;
  }
  rule_text_ = plat::text::DisplayText(rule);
  rule_example_ = plat::text::DisplayText(example);
  UpdateData(false);
  // SetHelp does not convert the heading, so it is converted here. The temporary string lives
  // until the call returns, which keeps the pointer valid for its duration.
  SetHelp(plat::text::DisplayText(heading).c_str(), l2, l3, l4);
}

void CBatchConvertDlg::OnPaint(int id, plat::gdi::Device& device) {
  if (id != kHelpPanel) return;
  // The panel is laid out in dialog units, which depend on the dialog font, so the pixel rectangle
  // is worked out from that font at each paint.
  const ui::BaseUnits base = ui::BaseUnitsOf(dialog_template().font);
  const ui::PixelRect r = ui::ToPixels(FindControl(kHelpPanel)->rect, base);
  DrawHelpLines(device, r, help_, kHelpWidth, 16);
}

// Switches the input kind and everything that depends on it: folder, candidates, the ZoomAll box
// (DXF and DWG only) and the naming example. DWG is refused while its converter is not ready;
// input_kind_ still holds the old value at that point.
void CBatchConvertDlg::OnInputKind(int kind) {
  if (kind == kBatchInDwg && CheckDwgConverterReady() != 0) {
    ShowInfoBox("%s", Cp932Literal("DCONVERTがセットアップされていいないため利用できません").c_str());
    UpdateData(false);  // the check goes back to the kind shown
    return;
  }
  UpdateData(true);
  input_kind_ = kind;
  // Sets input_folder_ for the new kind, which FillCandidateList needs. The later call with true
  // writes the folders into the controls once the list has been rebuilt.
  UpdateFolders(false);
  FillCandidateList();
  EnableItem(kZoomAll, kind == kBatchInDxf || kind == kBatchInDwg);
  UpdateFolders(true);
  ShowNamingRule();
}

// Lets the user choose the folder for the current input kind; each kind remembers its own.
// Cancelling returns before any setting or list is changed.
void CBatchConvertDlg::OnInputFolder() {
  static const char* const kTitles[] = {
      "JWCファイルを読み込む\nフォルダを指定してください", "DXFファイルを読み込む\nフォルダを指定してください",
      "DWGファイルを読み込む\nフォルダを指定してください", "JWWファイルを読み込む\nフォルダを指定してください",
      "フォルダを指定してください\n(DXF/DWG/JWC/JWW)"};
  UpdateData(true);
  char folder[kMaxPath];
  std::snprintf(folder, sizeof folder, "%s", WithoutTrailingSlashes(InputFolderKey(input_kind_)).c_str());
  if (BrowseForFolder(folder, Cp932Literal(kTitles[input_kind_]).c_str()) == 0) return;
  // Stored before UpdateFolders runs, because that function takes the folder from this key and not
  // from input_folder_. It also moves the output folder along when output goes beside the source.
  CopySetting(InputFolderKey(input_kind_), folder);
  CopySetting(ProgramSettings.sNRCR, folder);
  input_folder_ = folder;
  FillCandidateList();
  UpdateFolders(true);
}

void CBatchConvertDlg::OnOutputFolder() {
  ProgramSettingsState& s = ProgramSettings;
  UpdateData(true);
  // The value handed to the output folder dialog: 2 for JWC, 1 for DXF and 0 for the other
  // formats.
  const int scope = format_ == kBatchJwc ? 2 : format_ == kBatchDxf ? 1 : 0;
  if (QxBatchDialogHooks.OutputFolderDialog != nullptr) {
    QxBatchDialogHooks.OutputFolderDialog(scope);
  } else {
    // Without the output-folder dialog: the folder of this format, chosen directly.
    struct Target {
      char* folder;
      int32_t* mode;
    };
    // Indexed by format_, pairing each folder with the mode that UpdateFolders tests. Entry 5
    // (DWG) repeats the pair of DXF and entry 6 (joined PDF) that of PDF, so choosing a folder for
    // one changes it for the other.
    const Target targets[] = {{s.sNWJC, &s.s7FNM}, {s.sNWDX, &s.s6FNM}, {s.sNWJW, &s.s7GNM},
                              {s.sNWEM, &s.sPFNE}, {s.sNWPD, &s.sPFNM}, {s.sNWDX, &s.s6FNM},
                              {s.sNWPD, &s.sPFNM}};
    const Target& t = targets[format_];
    char folder[kMaxPath];
    std::snprintf(folder, sizeof folder, "%s", WithoutTrailingSlashes(t.folder).c_str());
    const std::string title = Cp932Printf("%sファイルを出力する\nフォルダを指定してください",
                                          kOutputExtText[format_]);
    if (BrowseForFolder(folder, title.c_str()) == 0) return;
    // Folder and mode are set together: the folder alone would have no effect, since a mode of 0
    // makes UpdateFolders use the input folder.
    CopySetting(t.folder, folder);
    *t.mode = 1;
  }
  UpdateData(false);
  UpdateFolders(true);
}

// Accepts the check mark only if a JWF file is set and exists; otherwise it explains why and
// clears the box. The result goes to the settings immediately, so Cancel does not undo it.
void CBatchConvertDlg::OnJwfCheck(int id) {
  ProgramSettingsState& s = ProgramSettings;
  UpdateData(true);
  const bool jwc = id == kJwfWithJwc;
  // A reference to the member, so clearing it below changes both what is stored and what
  // UpdateData(false) shows.
  int& check = jwc ? jwf_jwc_ : jwf_jww_;
  const std::string& path = jwc ? jwc_jwf_ : jww_jwf_;
  if (check != 0 && path.empty()) {
    ShowInfoBox("%s", Cp932Literal("まず、ＪＷＦファイルを指定してください。").c_str());
    check = 0;
  }
  if (!path.empty() && FileExists(path.c_str()) != 1) {
    ShowInfoBox("指定されたＪＷＦファイルは存在しません。\n( %s )", path.c_str());
    check = 0;
  }
  (jwc ? s.s1FJC : s.s1FJW) = check;
  UpdateData(false);
}

void CBatchConvertDlg::OnJwfButton(int id) {
  ProgramSettingsState& s = ProgramSettings;
  const bool jwc = id == kJwcJwfButton;
  ui::FileDialogRequest request;
  request.filter = "JWFﾌｧｲﾙ(*.JWF)|*.JWF||";
  request.folder = s.sNRJF;
  request.title = jwc ? "ＪＷ_ＣＡＤの運用設定が記述されたＪＷＦファイルを指定します"
                      : "Ｊｗ_ｗｉｎの運用設定が記述されたＪＷＦファイルを指定します";
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  const std::string chosen = result.paths.front();
  // A path that does not fit the setting is dropped, because CopySetting would cut it and so name
  // a different file.
  if (chosen.size() >= kMaxPath) return;
  CopySetting(jwc ? s.sNRJG : s.sNRJH, chosen);
  const fs::PathParts parts = fs::SplitPath(chosen);
  // Remembers the folder of the chosen file, so the next file dialog opens there for either JWF
  // setting.
  CopySetting(s.sNRJF, parts.drive + parts.folder);
  // Has to precede the two assignments: the path boxes still show the old files, and reading them
  // afterwards would undo the choice.
  UpdateData(true);
  jwc_jwf_ = s.sNRJG;
  jww_jwf_ = s.sNRJH;
  if (jwc) {
    jwf_jwc_ = s.s1FJC != 0 ? 1 : 0;
    jwf_jww_ = s.s1FJW != 0 ? 1 : 0;
  }
  UpdateData(false);
}

void CBatchConvertDlg::OnDoubleClick(int id) {
  if (id == kCandidates) MoveToSelected(Selection(kCandidates));
  if (id == kSelected) MoveToCandidates(Selection(kSelected));
}

void CBatchConvertDlg::OnCommand(int id) {
  ProgramSettingsState& s = ProgramSettings;
  switch (id) {
    case kInJwc: OnInputKind(kBatchInJwc); return;
    case kInDxf: OnInputKind(kBatchInDxf); return;
    case kInDwg: OnInputKind(kBatchInDwg); return;
    case kInJww: OnInputKind(kBatchInJww); return;
    case kInAll: OnInputKind(kBatchInAll); return;
    case kOutJwc: case kOutDxf: case kOutJww: case kOutEmf: case kOutPdf: case kOutDwg: case kOutJoined:
      // Reads the newly checked radio button into format_ and derives the output folder from it;
      // ShowNamingRule then uses the new format for the example.
      UpdateFolders(true);
      ShowNamingRule();
      return;
    case kSortName:
    case kSortDate:
      UpdateData(true);
      // The new order is saved at once and the list refilled, because the entry text itself
      // changes with the sort. This also empties the selection.
      sort_ = id == kSortDate ? 1 : 0;
      s.s1FIK = sort_;
      FillCandidateList();
      return;
    case kInputFolderButton: OnInputFolder(); return;
    case kOutputFolderButton: OnOutputFolder(); return;
    case kSelect: MoveToSelected(Selection(kCandidates)); return;
    case kSelectAll:
      // Appends in list order behind files chosen earlier, so the existing job order is kept.
      selected_.insert(selected_.end(), candidates_.begin(), candidates_.end());
      candidates_.clear();
      ShowLists();
      return;
    case kDeselect: MoveToCandidates(Selection(kSelected)); return;
    case kDeselectAll:
      for (const std::string& e : selected_) {
        candidates_.insert(std::upper_bound(candidates_.begin(), candidates_.end(), e, CandidateLess), e);
      }
      selected_.clear();
      ShowLists();
      return;
    case kJwfWithJwc:
    case kJwfWithJww: OnJwfCheck(id); return;
    case kJwcJwfButton:
    case kJwwJwfButton: OnJwfButton(id); return;
    case kRuleNext:
    case kRuleDialog:
      id == kRuleNext ? NextNamingMode() : RunNamingRuleDialog();
      ShowNamingRule();
      return;
    default:
      Dialog::OnCommand(id);
  }
}

// Turns the selection into source and target pairs and writes them to the job list file. Returns
// false as soon as one step fails; the file is written after all jobs have been built and encoded,
// so a bad entry halfway leaves no partial list.
bool CBatchConvertDlg::WriteJobList() {
  const ProgramSettingsState& s = ProgramSettings;
  UpdateData(true);
  std::vector<BatchJob> jobs;
  const std::string in = WithoutTrailingSlashes(input_folder_) + "/";
  const std::string out = WithoutTrailingSlashes(output_folder_) + "/";
  for (const std::string& entry : selected_) {
    // Removes the stamp when entries were built for the date sort: "yy/mm/dd hh:mm A.JWC" yields
    // "A.JWC". sort_ must still be the value FillCandidateList used.
    const std::string name = sort_ == 1 && entry.size() >= kDatePrefix ? entry.substr(kDatePrefix) : entry;
    BatchJob job;
    job.source = in + name;
    // The source name placed in the output folder is the starting point for the target. For A.JWC
    // from /in to /out saved as DXF, the source is "/in/A.JWC" and OutputFilePath receives
    // "/out/A.JWC" with the extension DXF and the naming mode. A negative result from it ends the
    // whole list.
    const std::string target_source = out + name;
    if (job.source.size() > kBatchJobPathMax || target_source.size() > kBatchJobPathMax) {
      ShowErrorBox("パスが長すぎるため一括変換できません(%s)",
                   (job.source.size() > kBatchJobPathMax ? job.source : target_source).c_str());
      return false;
    }
    char source[kMaxPath], target[kMaxPath];
    std::snprintf(source, sizeof source, "%s", target_source.c_str());
    if (OutputFilePath(s.s1FNM, kTargetExt[format_], source, target) < 0) return false;
    job.target = target;
    jobs.push_back(std::move(job));
  }
  std::string bytes, too_long;
  if (!EncodeBatchJobList(jobs, &bytes, &too_long)) {
    ShowErrorBox("パスが長すぎるため一括変換できません(%s)", too_long.c_str());
    return false;
  }
  const std::string path = BatchJobListPath();
  if (WriteBatchJobFile(path, bytes) != 0) {
    ShowErrorBox("ファイルを開けない(%s)write", path.c_str());
    return false;
  }
  return true;
}

// Checks the choices, asks where the result may surprise, then stores the settings and writes the
// job list. Each refusal returns with the dialog open and before the choices below are saved.
void CBatchConvertDlg::OnOK() {
  ProgramSettingsState& s = ProgramSettings;
  UpdateData(true);
  // DWG on either side needs the converter, so both directions are checked. With sNEDW at 4 the
  // two ODA tests are skipped.
  const bool dwg = input_kind_ == kBatchInDwg || format_ == kBatchDwg;
  const int ofc = QxOdaDetection.OdaConverterMode;
  if (dwg && ofc == kOdaNothing && s.sNEDW != 4) {
    if (AskYesNo("%s", Cp932Literal("ODAFileConverterインストールしていないのでDWG変換できません。"
                                    "\r\n\rDWG保存を可能にするための解説ページを開きますか？").c_str()) == ui::kIdYes) {
      OpenWebPage(ProductPageAddress("_qov_How_to_install_OFC.html").c_str());
      s.sNTFF = 1;
    }
    return;
  }
  if (dwg && ofc == kOdaNewNoRuntime && s.sNEDW != 4) {
    if (AskYesNo("%s", Cp932Literal("nvcruntime140_1.dllがインストールしていないのでDWG変換できません。"
                                    "\r\n\rnvcruntime140_1.dllのインストール解説ページを開きますか？").c_str()) == ui::kIdYes) {
      OpenWebPage(ProductPageAddress("_qov_How_to_install_DLL.html").c_str());
    }
    s.sNTFF = 1;
    return;
  }
  if (selected_.empty()) {
    ShowInfoBox("%s", Cp932Literal("ファイル指定が１つもありません").c_str());
    return;
  }
  // The count of exactly one is enough, since an empty selection has already been turned away
  // above.
  if (selected_.size() == 1 && format_ == kBatchJoinedPdf) {
    ShowInfoBox("%s", Cp932Literal("連結するには２つ以上のファイル指定を指定してください").c_str());
    return;
  }
  // DWG jobs are given a DXF target first, so with a DXF source and the same-name rule both files
  // would bear one name. The user is told that the prefix will be added and can stop to choose
  // another folder.
  if (s.s1FNM == 0 && input_kind_ == kBatchInDxf && format_ == kBatchDwg &&
      AskYesNo("内部処理の都合で同一ファイル名の保存ができません。\n保存先のフォルダを変更すると同一名のファイル名で保存が可能です。\n"
               "現在の設定のままですとファイル名の前に「 %s 」が付加されます。\n現在の設定のまま実行しますか？",
               s.s1FNB) != ui::kIdYes) {
    return;
  }
  // Reading a JWF file along can change the outcome, so the file concerned is named and the user
  // confirms. This is asked for the JWC and JWW kinds, not when all kinds are listed.
  if (((input_kind_ == kBatchInJwc && s.s1FJC != 0) || (input_kind_ == kBatchInJww && s.s1FJW != 0)) &&
      AskYesNo("ＪＷＦファイルを同時読込みします。\n想定外の変換結果となるかもしれません。\n(%s)\n"
               "現在の設定のまま実行しますか？",
               input_kind_ == kBatchInJwc ? s.sNRJG : s.sNRJH) != ui::kIdYes) {
    return;
  }
  // A cleared name box falls back to the default title, so the joined PDF does not end up with an
  // empty name.
  if (joined_name_.empty()) joined_name_ = Cp932Literal("電子製本");
  // From here on the choices are committed. The record must be filled before
  // SaveGlobalOptionRecord, and the casts to one byte fit because the values lie in 0 to 4 and 0
  // to 6.
  QxJwOutputOptions.QxBatchInputKind = static_cast<uint8_t>(input_kind_);
  QxJwOutputOptions.QxBatchFormat = static_cast<uint8_t>(format_);
  s.s1FIK = sort_;
  s.s1FIN = confirm_each_;
  s.s1FIW = confirm_overwrite_;
  s.s6ZOO = zoom_all_;
  std::snprintf(s.s1FRN, sizeof s.s1FRN, "%s", joined_name_.c_str());
  // The PDF writer gets its own copy of folder and name, so the joined document does not depend on
  // this dialog object staying alive.
  std::snprintf(QxPdfWriter.QxJoinedPdfFolder, kMaxPath, "%s", output_folder_.c_str());
  std::snprintf(QxPdfWriter.QxJoinedPdfName, kMaxPath, "%s", joined_name_.c_str());
  SaveGlobalOptionRecord();
  CopySetting(s.sNRCR, input_folder_);
  // A list that cannot be written keeps the dialog open: the run would have nothing to do.
  if (!WriteJobList()) return;
  EndDialog(ui::kIdOk);
}
