/*
 * Shows the two dialogs that collect the options for saving the view as an EMF file or copying it
 * to the clipboard; the drawing of the metafile is done elsewhere. A constructor first puts a
 * proposed path into the shared QxOutputPath, OnInitDialog fills the controls from
 * ProgramSettings, and a confirmed dialog checks its input and writes it back. Some commands
 * change the path or a setting at once, so Cancel does not undo them. Control texts are UTF-8
 * while the stored path, folder and font name are CP932, so values are converted on the way in and
 * out.
 */
#include "export/metafile_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/batch_flags.h"
#include "core/font_choice.h"
#include "core/settings.h"
#include "core/text_dialogs.h"
#include "export/metafile_output.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "store/output_path.h"
#include "store/output_target.h"
#include "store/record_buffers.h"

// Shared with the code that opens the dialogs: QxBatchDialogMode decides which start button and
// which default help text dialog 238 shows.
MetafileDialogState QxMetafileDialogs;
// Callbacks for dialogs opened from dialog 238. They may be unset, so each is tested before it is
// called.
MetafileDialogHooks QxMetafileDialogHooks;

// Resets the dialog state only; the installed hooks stay.
void ResetMetafileDialogs() { QxMetafileDialogs = MetafileDialogState{}; }

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;
using plat::text::DisplayText;

// Controls of both dialogs.
constexpr int kSizeList = 1446;
constexpr int kBrightnessLabel = 1450;
constexpr int kBrightnessNote = 1452;
constexpr int kStrokeFont = 1671;
constexpr int kProtectedOnly = 1675;
constexpr int kExplain = 4;
// Dialog 238.
constexpr int kBatchStart = 3;
constexpr int kApply = 1800;
constexpr int kFolder = 1661;
constexpr int kNaming = 1662;
constexpr int kNamingRule = 1663;
constexpr int kManual = 1664;
constexpr int kFileName = 1665;
constexpr int kBrightness = 1666;
constexpr int kScale = 1667;
constexpr int kBrightnessSpin = 1668;
constexpr int kSolidColour = 1670;
constexpr int kColour = 1672;
constexpr int kMono = 1673;
constexpr int kFont = 1674;
constexpr int kHelpPanel = 1900;   // the owner-drawn help panel
constexpr int kNamingArea = 1901;  // the owner-drawn naming-mode line
// Dialog 219.
constexpr int kCopyKind = 1444;
constexpr int kExplanation = 1447;
constexpr int kClipScale = 1448;
constexpr int kClipBrightness = 1451;
constexpr int kClipBrightnessSpin = 1453;
constexpr int kClipScaleSpin = 1454;
constexpr int kClipSolidColour = 1020;
constexpr int kAlsoFile = 1021;
constexpr int kChangeFile = 1119;
constexpr int kClipPath = 1449;

constexpr uint32_t kButtonFace = 0xF0F0F0;
// The blue byte is the highest one, as in a Windows COLORREF, so this value is not a dark red.
constexpr uint32_t kActiveCaption = 0x800000;  // dark blue
constexpr uint32_t kWindowText = 0x000000;
// The width of the help panel in CP932 bytes, where a half-width character takes one byte and a
// full-width one two.
constexpr int kPanelChars = 56;

const char* const kEmfFilter = "EMFﾌｧｲﾙ(*.EMF)|*.EMF||";

// Gives an empty string when the text cannot be converted to CP932. Callers take empty as "keep
// the old value", so such input changes neither the font nor the path.
std::string Cp932Of(const std::string& utf8) {
  std::string out;
  if (!plat::text::FromUserText(utf8, &out)) return {};
  return out;
}

// The drive and folder of a CP932 path, without the trailing separator.
std::string FolderOf(const std::string& path) {
  // A search by bytes works on CP932 here because the second byte of a double-byte character
  // starts at 0x40, so it can be neither '/' nor '.'.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with its extension replaced by ".emf".
std::string WithEmfExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot counts only after the last slash. "/a/plan.dxf" becomes "/a/plan.emf", while in
  // "/a.b/plan" the dot belongs to the folder and the result is "/a.b/plan.emf".
  const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_ext ? path.substr(0, dot) : path) + ".emf";
}

void SetOutputPath(const std::string& cp932) {
  char* out = QxOutputTarget.QxOutputPath;
  // A cut at a fixed byte could fall inside a double-byte character, so the length comes from
  // SafeCutLength. One byte is kept back for the terminator.
  const size_t n = plat::text::SafeCutLength(cp932, kMaxPath - 1);
  std::memcpy(out, cp932.data(), n);
  out[n] = '\0';
}

// OutputFilePath into QxOutputPath from the drawing's source path.
void BuildOutputPath(int mode, const char* ext) {
  char source[kMaxPath] = {};
  const char* from = QxRecordBuffers.header.source_path;
  // The header field is read by strnlen, so it need not be terminated. The copy takes at most
  // kMaxPath - 1 bytes into a zeroed buffer, so source is terminated in any case.
  std::memcpy(source, from, std::min<size_t>(strnlen(from, sizeof QxRecordBuffers.header.source_path), kMaxPath - 1));
  char out[kMaxPath] = {};
  OutputFilePath(mode, ext, source, out);
  // Copies the full kMaxPath bytes, zeros included, so nothing of a longer earlier path is left
  // behind the new one.
  std::memcpy(QxOutputTarget.QxOutputPath, out, kMaxPath);
}

int Brightness(int value) { return std::clamp(value, 1, 100); }

// The format must hold exactly one %s and no other conversion. A result longer than 511 bytes is
// cut.
std::string Format(const char* format, const std::string& a) {
  char line[512];
  std::snprintf(line, sizeof line, format, a.c_str());
  return line;
}

// One help text can serve up to three controls. Unused ids are 0 and unused lines are null, so a
// lookup must not be made for id 0, which would match the first entry, and a line has to be tested
// before it is turned into a string.
struct Help {
  int ids[3];
  const char* lines[5];
};

// The help of each control of dialog 238 (title and up to four lines).
const Help kHelp[] = {
    {{1}, {"<<<< 変換実行 >>>>", "", "現在の設定条件を保存した上で変換を開始します"}},
    {{2}, {"<<<< キャンセル >>>>", "", "変換を中止します"}},
    {{kSizeList},
     {"<<<< 出力サイズリスト >>>>", "サイズに比例して線の太さが変化します。",
      "指定で大きなサイズを選択してExcel等で", "縮小させると線が細くなります。"}},
    {{kBrightnessLabel, kBrightnessNote, kBrightness},
     {"<<<< 明度補正 >>>>", "カラー出力の際に、色を暗くさせる機能です。",
      "黄色・水色等の淡色の線・文字を見易くする", "ために利用します。初期値は６６％です。",
      "数値が少ないほど暗い色になります。"}},
    {{kFolder},
     {"<<<< 保存するフォルダを指定 >>>>", "", "新規生成するファイルを保存する",
      "フォルダを指定します。"}},
    {{kNaming},
     {"<<<< 作成するファイル名の設定 >>>>", "Ｏｒｄａｖｉｎは変換前のファイル名を元に",
      "３種類のファイル名を自動生成するモードを", "持っています。このボタンを押すごとに",
      "生成モードが切り替わります。"}},
    {{kNamingRule},
     {"<<<< ファイル名の決め方について >>>>", "作成するファイル名の種類についての",
      "解説を表示します。"}},
    {{kManual},
     {"<<<< 作成するファイル名を手動で設定 >>>>",
      "生成するファイルを収納するフォルダやファイル名", "を手動で指定します。新しいフォルダを",
      "作成することも可能です。"}},
    {{kFileName},
     {"<<<< 作成されるファイル名 >>>>", "生成されるファイル名は自動的にセットされますが",
      "直接書き込みすることも可能です。但し、修正記述", "されたファイル名のチェックは行いませんので",
      "書き換えの際は十分注意してください"}},
    {{kScale},
     {"<<<< 縮尺補正 >>>>", "Ordavinでの表示画面を基準としてEMFファイルを",
      "出力しますが、思い通りのトリミングができない場合", "に使用してください。"}},
    {{kSolidColour},
     {"<<<< ソリッドは常にカラー出力 >>>>", "モノクロ出力の場合にもソリッド(塗り潰し)",
      "だけはカラー出力します。"}},
    {{kStrokeFont},
     {"<<<< ストロークフォントで出力する >>>>", "文字の形状を細い中心線だけで表現するフォントです。",
      "文字を線データとして出力するため、文字編集が", "できなくなります。データサイズが増大します。",
      "印刷イメージがAutoCADに近くなります。"}},
    {{kColour},
     {"<<<< カラー出力 >>>>", "表示された線色・文字色でEMFファイルを",
      "作成します。淡色(黄色・水色等)を使用して", "いる場合は、見づらくなりますので注意して",
      "ください。"}},
    {{kMono}, {"<<<< モノクロ出力 >>>>", "線色・文字色を全て黒で出力します。"}},
    {{kFont},
     {"<<<< フォント指定 >>>>", "ＪＷＷファイル中の文字書体を指定します。",
      "全てが同一フォントとなります。", "リスト中に希望フォントが無い場合は",
      "直接フォント名を入力します。"}},
    {{kProtectedOnly},
     {"< 保護(表示のみ)レイヤーだけストロークフォントで出力 >",
      "保護レイヤー(Jw_winでは表示のみレイヤーと表現します)のみ",
      "をストロークフォントとします。電気・設備図等で建築図面",
      "のみをストロークフォントを使用して新規作図部分を強調で",
      "きます。この設定は全出力(保存)モードに反映されます。"}},
};

// This panel and the next one are what OnPaint shows as long as no help text has been set.
const char* const kBatchPanel[5] = {
    "<<<< EMF一括変換時のご注意 >>>>", "OrdavinのEMF出力は事前に画面上でトリミングして",
    "から行うことを前提としています。一括変換の場合は", "トリミングができません。生成されたEMFファイルが",
    "思い通り出ない場合は、個別のEMF保存を利用ください。"};
const char* const kEmfPanel[5] = {
    "<<<< EMF出力 >>>>", "ExcelやWord等で読込できるEMFファイルで保存します。",
    "この機能を実行すると同時にクリップボードへコピー", "するので、ExcelやWord等に貼り付けできます。",
    "＜右クリック=>コピー＞でも同じ動作をします。"};

// Indexed by the naming mode, 0 to 4. Modes 1 and 2 take the affix, the count and the name; the
// others take only the count and the name. ShowNamingLine passes its arguments to match, so a
// changed format needs a change there too.
const char* const kNamingLines[5] = {
    "原則同一名にする        (文字数=%d \"%s\")", "前に %s を付ける         (文字数=%d \"%s\")",
    "後ろに %s を付ける       (文字数=%d \"%s\")", "後ろに $ と連番を付ける (文字数=%d \"%s\")",
    "DOS8.3形式 ８文字にする (文字数=%d \"%s\")"};

// OK and the batch start button share one rectangle, and OnInitDialog shows just one of them. The
// two owner-drawn areas have no text of their own and are filled by OnPaint.
ui::DialogTemplate EmfWriteSetTemplate() {
  return {238, "表示画面をクリップボードにコピー & EMF出力", 330, 262, {}, {
      ui::Label(ui::kStaticId, "保存ファイル名", {8, 9, 50, 10}),
      ui::Edit(kFileName, {60, 7, 262, 13}, ui::kAutoHScroll),
      ui::Button(kFolder, "フォルダ", {60, 24, 50, 14}),
      ui::Button(kNaming, "名前設定", {114, 24, 50, 14}),
      ui::Button(kNamingRule, "？", {168, 24, 16, 14}),
      ui::Button(kManual, "手動設定", {188, 24, 50, 14}),
      ui::OwnerDrawn(kNamingArea, {8, 42, 314, 10}),
      ui::Label(ui::kStaticId, "  幅 　　高さ", {8, 56, 90, 10}),
      ui::List(kSizeList, {8, 66, 90, 104}, ui::kVScroll),
      ui::GroupBox("出力", {106, 54, 216, 34}),
      ui::Radio(kColour, "カラー出力", {114, 64, 70, 10}, 1),
      ui::Radio(kMono, "モノクロ出力", {190, 64, 70, 10}, 1),
      ui::CheckBox(kSolidColour, "ソリッド(塗り潰し)は常にカラー出力する", {114, 76, 200, 10}),
      ui::Label(ui::kStaticId, "縮尺補正", {106, 96, 40, 10}),
      ui::Edit(kScale, {150, 94, 30, 12}),
      ui::Label(ui::kStaticId, "％", {183, 96, 10, 10}),
      ui::Label(kBrightnessLabel, "明度補正", {106, 112, 40, 10}),
      ui::Edit(kBrightness, {150, 110, 30, 12}),
      ui::Spin(kBrightnessSpin, {180, 110, 10, 12}, kBrightness),
      ui::Label(kBrightnessNote, "％（初期値は６６％）", {193, 112, 100, 10}),
      ui::Label(ui::kStaticId, "フォント指定", {106, 128, 50, 10}),
      ui::Combo(kFont, {160, 126, 130, 100}),
      ui::CheckBox(kStrokeFont, "ストロークフォント(SF)で出力", {106, 144, 180, 10}),
      ui::CheckBox(kProtectedOnly, "保護(表示のみ)レイヤーだけをSFで出力", {106, 158, 200, 10}),
      ui::OwnerDrawn(kHelpPanel, {8, 174, 314, 62}),
      ui::Button(ui::kIdOk, "OK", {8, 242, 60, 14}, ui::kDefaultButton),
      ui::Button(kBatchStart, "一括変換開始", {8, 242, 60, 14}, ui::kDefaultButton),
      ui::Button(kApply, "適用", {74, 242, 50, 14}),
      ui::Button(kExplain, "解説", {130, 242, 50, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {262, 242, 60, 14}),
  }};
}

// The size list, the brightness labels, the two stroke-font checks and the explanation button use
// the same ids as in dialog 238, which lets FillSizeList and SharedCommand serve both dialogs.
ui::DialogTemplate ClipCopyTemplate() {
  return {219, "表示画面をクリップボードにコピー", 340, 250, {}, {
      ui::Edit(kCopyKind, {8, 8, 150, 24}, ui::kMultiLine | ui::kReadOnly | ui::kCenter),
      ui::Edit(kExplanation, {8, 36, 150, 152}, ui::kMultiLine | ui::kReadOnly | ui::kVScroll),
      ui::Label(ui::kStaticId, "図のサイズ", {166, 8, 60, 10}),
      ui::Label(ui::kStaticId, "  幅 　　高さ　　　　　　　　　線", {166, 20, 166, 10}),
      ui::List(kSizeList, {166, 30, 110, 78}, ui::kVScroll),
      ui::Label(ui::kStaticId, "縮尺補正", {166, 116, 40, 10}),
      ui::Edit(kClipScale, {208, 114, 30, 12}),
      ui::Spin(kClipScaleSpin, {238, 114, 10, 12}, kClipScale),
      ui::Label(ui::kStaticId, "％", {251, 116, 10, 10}),
      ui::Label(kBrightnessLabel, "明度補正", {166, 132, 40, 10}),
      ui::Edit(kClipBrightness, {208, 130, 30, 12}),
      ui::Spin(kClipBrightnessSpin, {238, 130, 10, 12}, kClipBrightness),
      ui::Label(kBrightnessNote, "％（初期値は６６％）", {251, 132, 85, 10}),
      ui::CheckBox(kClipSolidColour, "ソリッド(塗り潰し)はカラーにする", {166, 148, 168, 10}),
      ui::CheckBox(kAlsoFile, "同時にＥＭＦファイルを生成する", {166, 162, 168, 10}),
      ui::Button(kChangeFile, "保存するファイル名を変更", {166, 176, 110, 14}),
      ui::Edit(kClipPath, {8, 194, 324, 12}, ui::kAutoHScroll),
      ui::CheckBox(kStrokeFont, "ストロークフォント(SF)で出力", {8, 212, 150, 10}),
      ui::CheckBox(kProtectedOnly, "保護(表示のみ)レイヤーだけをSFで出力", {166, 212, 168, 10}),
      ui::Button(kExplain, "解説", {8, 230, 50, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdOk, "OK", {218, 230, 54, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {278, 230, 54, 14}),
  }};
}

// Rows are added in the order of kMetafileSizes, so a selected row can be stored directly as the
// index of the size. Sorting the list would break that.
void FillSizeList(ui::Dialog& d, double aspect) {
  d.ResetContent(kSizeList);
  for (int row = 0; row < kMetafileSizeCount; ++row) d.AddString(kSizeList, MetafileSizeRow(row, aspect));
  d.SetSelection(kSizeList, MetafileSizeIndex(ProgramSettings.sVMET));
}

// Number of an edit; false when it holds no whole number.
bool EditNumber(const ui::Dialog& d, int id, int* value) {
  return ui::ParseInt(d.ItemText(id), value);
}

// The buttons both dialogs share: the two stroke-font checks keep each other consistent
// (protected layers only implies the stroke font), "解説" explains the stroke font. False
// for other commands.
bool SharedCommand(ui::Dialog& d, int id) {
  if (id == kStrokeFont) {
    if (d.Check(kStrokeFont) == 0) d.SetCheck(kProtectedOnly, 0);
  } else if (id == kProtectedOnly) {
    if (d.Check(kProtectedOnly) != 0) d.SetCheck(kStrokeFont, 1);
  } else if (id == kExplain) {
    // The message dialog takes no text as an argument, so the text has to be in the shared state
    // before the dialog is made.
    QxTextDialogs.LongMessageText = Cp932Literal(StrokeFontExplanation());
    CLongMessageDlg dialog(&d);
    dialog.DoModal();
  } else {
    // Tells the caller to hand the command on to the base class.
    return false;
  }
  return true;
}

// The start folder of the file dialogs. The field is cleared first, which removes the tail of a
// longer old folder and leaves a terminator after the copy.
void SetLastEmfFolder(const std::string& folder) {
  std::memset(ProgramSettings.sNWEM, 0, sizeof ProgramSettings.sNWEM);
  std::memcpy(ProgramSettings.sNWEM, folder.data(),
              plat::text::SafeCutLength(folder, sizeof ProgramSettings.sNWEM - 1));
}

}  // namespace

std::string MetafileSizeRow(int row, double aspect) {
  const int32_t w = kMetafileSizes[MetafileSizeIndex(row)];
  // The height follows from the width and the view's aspect: a width of 200 at aspect 1.6 gives
  // 125. A zero, negative or NaN aspect fails the comparison and gives 0. A tiny one can make the
  // quotient huge or infinite, so the value is limited below before it is converted to an integer.
  const double h = aspect > 0 ? w / aspect : 0.0;
  char line[64];
  std::snprintf(line, sizeof line, "%5d × %4d mm", static_cast<int>(w),
                static_cast<int>(std::lround(std::isfinite(h) ? std::min(h, 1e9) : 0.0)));
  return line;
}

// The text is UTF-8; SharedCommand converts it to CP932 before showing it.
std::string StrokeFontExplanation() {
  return "Ordavinのストロークフォントとは\r\n"
         "\r\n"
         "文字を細い線の集まりに分解して出力するフォントです。出力後は文字として\r\n"
         "編集できなくなりますが、文字化けが起こらず、どの環境でも同じ形で表示されます。\r\n"
         "\r\n"
         "＜利用例＞\r\n"
         "・海外へ図面を送る場合（日本語フォントの無い環境でも読めます）\r\n"
         "・文字の大きさを正確に表現したい場合\r\n"
         "・AutoCADで印刷したような仕上がりにしたい場合\r\n"
         "\r\n"
         "＜出力モード＞\r\n"
         "１．全ての文字をストロークフォントで出力する\r\n"
         "　　JWW、JWC、DXF、DWG、PDF、EMFの各出力で利用できます。\r\n"
         "２．英数字だけの文字列は通常の文字として出力する\r\n"
         "　　DXF、DWGの出力で利用できます。【ＰＤＦ保存では利用できません】\r\n"
         "\r\n"
         "＜保護(表示のみ)レイヤーだけをSFで出力＞\r\n"
         "保護レイヤーの文字だけをストロークフォントにします。この設定は全ての\r\n"
         "出力(保存)に反映されます。\r\n"
         "\r\n"
         "ストロークフォントの詳しい説明は、Ordavinのホームページをご覧ください。\r\n";
}

// --- Dialog 238.

CEmfWriteSetDlg::CEmfWriteSetDlg(double aspect, ui::Dialog* parent)
    : Dialog(EmfWriteSetTemplate(), parent), aspect_(aspect) {
  // Done before the window exists, so that OnInitDialog can show the result. The shared path is
  // replaced even if the dialog is then cancelled.
  BuildOutputPath(ProgramSettings.s1FNM, "EMF");
}

bool CEmfWriteSetDlg::OnInitDialog() {
  const ProgramSettingsState& s = ProgramSettings;
  Dialog::OnInitDialog();
  FillSizeList(*this, aspect_);
  // The mode is read once for the buttons here and again at each repaint for the help panel.
  const bool batch = QxMetafileDialogs.QxBatchDialogMode != 0;
  ShowItem(ui::kIdOk, !batch);
  ShowItem(kBatchStart, batch);
  SetItemText(kFileName, DisplayText(QxOutputTarget.QxOutputPath));
  // The setting runs opposite to the first button: 0 means colour, and any other value means
  // monochrome.
  CheckRadioButton(kColour, kMono, s.sVMCM == 0 ? kColour : kMono);
  SetCheck(kSolidColour, s.sVMEC != 0 ? 1 : 0);
  SetItemText(kScale, std::to_string(s.sVMEZ));
  SetRange(kBrightnessSpin, 1, 100);
  SetPos(kBrightnessSpin, Brightness(s.sVMEX));
  SetItemText(kBrightness, std::to_string(Brightness(s.sVMEX)));
  // Reads the colour button, so it has to come after CheckRadioButton.
  ShowColourControls();
  WriteFontTable();
  ResetContent(kFont);
  for (const std::string& name : LoadFontList()) AddString(kFont, DisplayText(name));
  const std::string face = DisplayText(s.sNWJF);
  const int at = FindExact(kFont, face);
  // A font missing from the list gets no selection, but its name is still put into the edit field,
  // so Store keeps it.
  if (at >= 0) SetSelection(kFont, at);
  SetItemText(kFont, face);
  SetCheck(kStrokeFont, s.sVSTE != 0 ? 1 : 0);
  SetCheck(kProtectedOnly, s.sVSTL != 0 ? 1 : 0);
  // The tip itself is just "?". It is set so that pointing at a control leads to OnToolTipText,
  // which fills the help panel.
  for (const ui::Control& c : dialog_template().controls) {
    if (c.id > 0 && c.kind != ui::ControlKind::kOwnerDrawn) SetToolTip(c.id, "?");
  }
  return true;
}

// Brightness applies only to colour output, so its field, labels and spin button are greyed for
// monochrome.
void CEmfWriteSetDlg::ShowColourControls() {
  const bool colour = Check(kColour) != 0;
  for (int id : {kBrightness, kBrightnessNote, kBrightnessLabel}) EnableItem(id, colour);
  EnableItem(kBrightnessSpin, colour);
}

// Copies the controls into the settings, for OK, batch start and Apply alike. The scale is the
// only input that can be refused, and it is checked before anything is written, so a false result
// leaves all settings as they were.
bool CEmfWriteSetDlg::Store() {
  ProgramSettingsState& s = ProgramSettings;
  int scale = 0;
  int brightness = 0;
  if (!EditNumber(*this, kScale, &scale) || scale < 1 || scale > 1000) {
    ui::MessageBox("縮尺補正は 1 から 1000 の数値を入力してください。", ui::Icon::kWarning,
                   ui::Buttons::kOk, ui::kIdOk);
    SetFocus(kScale);
    return false;
  }
  // Brightness is treated more leniently than the scale: text that is no number keeps the stored
  // value, and a number out of range is limited, so 150 becomes 100.
  if (!EditNumber(*this, kBrightness, &brightness)) brightness = s.sVMEX;
  const int row = Selection(kSizeList);
  // With no row selected the former size stays.
  s.sVMET = MetafileSizeIndex(row >= 0 ? row : s.sVMET);
  s.sVMEZ = scale;
  s.sVMEC = Check(kSolidColour) != 0 ? 1 : 0;
  s.sVMEX = Brightness(brightness);
  s.sVMCM = Check(kMono) != 0 ? 1 : 0;
  // Depends on the size index stored above, so it must follow that line.
  QxMetafileOutput.QxMetafileWidthMm = kMetafileSizes[s.sVMET];
  const std::string face = Cp932Of(ItemText(kFont));
  // An emptied font field keeps the old font.
  if (!face.empty()) {
    std::memset(s.sNWJF, 0, sizeof s.sNWJF);
    std::memcpy(s.sNWJF, face.data(), plat::text::SafeCutLength(face, sizeof s.sNWJF - 1));
  }
  s.sVSTE = Check(kStrokeFont) != 0 ? 1 : 0;
  s.sVSTL = Check(kProtectedOnly) != 0 ? 1 : 0;
  const std::string path = Cp932Of(ItemText(kFileName));
  if (!path.empty()) SetOutputPath(path);
  // Shows the value really stored. This matters for Apply, after which the dialog stays open.
  SetItemText(kBrightness, std::to_string(s.sVMEX));
  return true;
}

void CEmfWriteSetDlg::OnOK() {
  // A refused scale keeps the dialog open with the focus on that field.
  if (Store()) EndDialog(ui::kIdOk);
}

// Builds the name again from the drawing's path, which discards a name typed or chosen by hand.
void CEmfWriteSetDlg::RebuildOutputPath() {
  BuildOutputPath(ProgramSettings.s1FNM, "EMF");
  SetItemText(kFileName, DisplayText(QxOutputTarget.QxOutputPath));
}

void CEmfWriteSetDlg::ShowNamingLine() {
  // The mode is used as an index into kNamingLines, so a stored value outside 0 to 4 has to be
  // limited first.
  const int mode = std::clamp(ProgramSettings.s1FNM, 0, 4);
  const std::string name = DisplayText(NameOf(QxOutputTarget.QxOutputPath));
  const std::string affix =
      DisplayText(mode == 1 ? ProgramSettings.s1FNB : ProgramSettings.s1FNT);
  char line[512];
  // Counted on the CP932 name with its extension, so a double-byte character counts as 2 and
  // "plan.EMF" gives 8.
  const int chars = static_cast<int>(NameOf(QxOutputTarget.QxOutputPath).size());
  if (mode == 1 || mode == 2) {
    std::snprintf(line, sizeof line, kNamingLines[mode], affix.c_str(), chars, name.c_str());
  } else {
    std::snprintf(line, sizeof line, kNamingLines[mode], chars, name.c_str());
  }
  // Kept as a member because the line is drawn only when OnPaint is next called for its area.
  naming_line_ = line;
  Invalidate(kNamingArea);
}

// Fills the help panel with an explanation of the current naming mode, using the affixes now set.
// It stays until another control's help or another mode replaces it.
void CEmfWriteSetDlg::ShowNamingHelp() {
  const std::string before = DisplayText(ProgramSettings.s1FNB);
  const std::string after = DisplayText(ProgramSettings.s1FNT);
  help_ = {};
  switch (std::clamp(ProgramSettings.s1FNM, 0, 4)) {
    case 0:
      help_ = {"<< 同じ名前にする(1)･･Mirk.dxf→Mirk.pdf >>", "異なるファイルタイプ(拡張子)の場合は同一の名前",
               "にします。同じ拡張子間の変換の場合は名前の前に",
               Format("「%s」を付加します。", before), ""};
      break;
    case 1: {
      char title[160];
      std::snprintf(title, sizeof title, "<< 前に %s を付ける･････Mirk.dxf→%sMirk.pdf >>",
                    before.c_str(), before.c_str());
      help_ = {title, Format("変換後のファイル名の前に %s を付けます。", before),
               "変換後のファイル一覧をまとめる効果があります。",
               "付加する文字を変更するには「名前設定」の右側に", "ある「？」をクリックしてください。"};
      break;
    }
    case 2: {
      char title[160];
      std::snprintf(title, sizeof title, "<< 後ろに %s を付ける･･･Mirk.dxf→Mirk%s.pdf >>",
                    after.c_str(), after.c_str());
      help_ = {title, Format("変換後のファイル名の後ろに %s を付けます。", after),
               "付加する文字を変更するには「名前設定」の右側に", "ある「？」をクリックしてください。", ""};
      break;
    }
    case 3:
      help_ = {"<<後ろに$と連番を付ける･Mirk.dxf→Mirk$1.pdf>>",
               "変換前のファイル名の後に「$」記号を付け、同一の",
               "ファイル名を作成しないように連番を付加します", "", ""};
      break;
    // Because of the clamp this branch stands for mode 4 only.
    default:
      help_ = {"<< ８文字にする･････Mirk.dxf→Mirk__$1.pdf >>", "ＪＷ＿ＣＡＤに適したモードです",
               "ファイル名を重複しない８文字にします。", "８文字以上のファイルについても補正します。", ""};
      break;
  }
  Invalidate(kHelpPanel);
}

void CEmfWriteSetDlg::ChooseFile() {
  ui::FileDialogRequest request;
  request.title = "保存するＥＭＦファイルを入力します";
  request.filter = kEmfFilter;
  request.default_ext = "EMF";
  request.folder = ProgramSettings.sNWEM;
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  // The extension is forced, so a name picked with another one, such as "plan.dxf", is stored as
  // "plan.emf".
  const std::string path = WithEmfExtension(result.paths.front());
  SetOutputPath(path);
  SetItemText(kFileName, DisplayText(QxOutputTarget.QxOutputPath));
  SetLastEmfFolder(FolderOf(path));
  // The naming line describes a name made by the current mode, which no longer holds for a file
  // chosen by hand.
  naming_line_.clear();
  Invalidate(kNamingArea);
}

void CEmfWriteSetDlg::OnCommand(int id) {
  switch (id) {
    case kBatchStart:
      // Stores like OK, but also ends batch mode before closing. If the scale is refused, the mode
      // stays on and the dialog stays open.
      if (Store()) {
        QxMetafileDialogs.QxBatchDialogMode = 0;
        EndDialog(ui::kIdOk);
      }
      return;
    case kApply:
      // The result is not needed, since Store reports bad input itself and the dialog stays open
      // either way.
      Store();
      return;
    case kManual:
      ChooseFile();
      return;
    case kFolder:
      // The path is rebuilt even when no hook is installed.
      if (QxMetafileDialogHooks.RunOutputFolderDialog) QxMetafileDialogHooks.RunOutputFolderDialog(7);
      RebuildOutputPath();
      return;
    case kNaming:
      // Steps through 0, 1, 2, 3, 4 and back to 0; a stored value out of range also starts again
      // at 0. The new mode is saved at once and survives Cancel.
      ProgramSettings.s1FNM = ProgramSettings.s1FNM >= 4 || ProgramSettings.s1FNM < 0
                                  ? 0
                                  : ProgramSettings.s1FNM + 1;
      // Has to come before ShowNamingLine, which takes the name and its length from the rebuilt
      // path.
      RebuildOutputPath();
      ShowNamingLine();
      ShowNamingHelp();
      return;
    case kNamingRule:
      if (QxMetafileDialogHooks.RunNamingRuleDialog) QxMetafileDialogHooks.RunNamingRuleDialog();
      // The naming dialog may have changed the settings that the name is made from.
      RebuildOutputPath();
      return;
    case kColour:
    case kMono:
      ShowColourControls();
      return;
    default:
      if (!SharedCommand(*this, id)) Dialog::OnCommand(id);
  }
}

// Uses the request for a tip as the sign that the pointer is over a control, and puts that
// control's help into the panel. A control without an entry leaves the panel as it is.
std::string CEmfWriteSetDlg::OnToolTipText(int id) {
  for (const Help& h : kHelp) {
    if (std::find(std::begin(h.ids), std::end(h.ids), id) == std::end(h.ids)) continue;
    // Null lines become empty ones, which also clears what a longer help text left in help_.
    for (int i = 0; i < 5; ++i) help_[i] = h.lines[i] ? h.lines[i] : "";
    Invalidate(kHelpPanel);
    break;
  }
  return "?";
}

void CEmfWriteSetDlg::OnPaint(int id, plat::gdi::Device& device) {
  const ui::BaseUnits base = ui::BaseUnitsOf(dialog_template().font);
  const ui::Control* c = FindControl(id);
  if (c == nullptr) return;
  const ui::PixelRect r = ui::ToPixels(c->rect, base);
  // Text is drawn with a transparent background, so the area has to be filled first or the old
  // text would show through the new.
  device.FillRect({r.x, r.y, r.x + r.w, r.y + r.h}, kButtonFace);
  plat::gdi::Font font;
  font.face = "Terminal";
  font.height = 13;
  device.SetFont(font);
  device.SetBkMode(plat::gdi::BkMode::kTransparent);
  if (id == kNamingArea) {
    device.SetTextColor(kWindowText);
    device.TextOut(r.x, r.y, Cp932Literal(naming_line_));
    return;
  }
  // With sKJNP at 0 the help panel stays blank; the naming line above is drawn regardless.
  if (id != kHelpPanel || ProgramSettings.sKJNP == 0) return;
  // The default text goes into a copy, so help_ stays empty and the next repaint chooses again by
  // the current mode.
  std::array<std::string, 5> lines = help_;
  if (std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); })) {
    const char* const* panel = QxMetafileDialogs.QxBatchDialogMode != 0 ? kBatchPanel : kEmfPanel;
    for (int i = 0; i < 5; ++i) lines[i] = panel[i];
  }
  for (int k = 0; k < 5; ++k) {
    const std::string text = Cp932Literal(lines[k]);
    const int chars = static_cast<int>(std::min<size_t>(text.size(), kPanelChars));
    // Centres the line at 6 pixels a byte: 40 bytes are moved in by (56 - 40) x 6 / 2 = 48 pixels.
    // Since chars is at most kPanelChars, the offset is never negative.
    const int x = r.x + (kPanelChars - chars) * 6 / 2;
    device.SetTextColor(k == 0 ? kActiveCaption : kWindowText);
    // A line's step is the font's height and a little: the heading ran into the line below.
    device.TextOut(x, r.y + 4 + (font.height + 2) * k,
                   text.substr(0, plat::text::SafeCutLength(text, kPanelChars)));
  }
}

// --- Dialog 219.

CClipCopyDlg::CClipCopyDlg(double aspect, ui::Dialog* parent)
    : Dialog(ClipCopyTemplate(), parent), aspect_(aspect) {
  // Uses mode 0 whatever naming mode is set for dialog 238.
  BuildOutputPath(0, "emf");
}

bool CClipCopyDlg::OnInitDialog() {
  const ProgramSettingsState& s = ProgramSettings;
  Dialog::OnInitDialog();
  // Colour or monochrome is settled before this dialog opens, so it is only shown here. Each kind
  // hides the controls that have no use for it: the solid-fill check for colour, the brightness
  // controls for monochrome.
  const bool colour = QxMetafile.QxMetafileColor != 0;
  SetItemText(kCopyKind, colour ? "\r\nカラーコピー" : "\r\nモノクロコピー");
  if (colour) {
    ShowItem(kClipSolidColour, false);
  } else {
    for (int id : {kBrightnessNote, kBrightnessLabel, kClipBrightness, kClipBrightnessSpin}) {
      ShowItem(id, false);
    }
  }
  SetCheck(kAlsoFile, s.sVMEF != 0 ? 1 : 0);
  // Reads the check box set just above.
  ShowFileControls();
  FillSizeList(*this, aspect_);
  SetItemText(kExplanation,
              "【　表示されているデータをコピー　】"
              "\r\n\r\nExcelやWord上で右クリック=>貼り付け"
              "\r\nで図面が展開できます。ウィンドの"
              "\r\n縦横サイズを補正したり、Ordavinの"
              "\r\n画面上でトリミングした結果がコピー"
              "\r\nされ、他ソフトで利用できます。"
              "\r\n\r\nサイズ指定で大きなサイズを選択して"
              "\r\n縮小すると線の太さが細くなります。"
              "\r\n実際に試しながら調整してください。");
  SetItemText(kClipScale, std::to_string(s.sVMEZ));
  SetRange(kClipScaleSpin, 1, 1000);
  SetPos(kClipScaleSpin, std::clamp(s.sVMEZ, 1, 1000));
  SetItemText(kClipBrightness, std::to_string(Brightness(s.sVMEX)));
  SetRange(kClipBrightnessSpin, 1, 100);
  SetPos(kClipBrightnessSpin, Brightness(s.sVMEX));
  // Filled even when it is hidden, because OnOK reads the control in either case and would
  // otherwise overwrite the setting.
  SetCheck(kClipSolidColour, s.sVMEC != 0 ? 1 : 0);
  SetItemText(kClipPath, DisplayText(QxOutputTarget.QxOutputPath));
  SetCheck(kStrokeFont, s.sVSTE != 0 ? 1 : 0);
  SetCheck(kProtectedOnly, s.sVSTL != 0 ? 1 : 0);
  return true;
}

// Only hides or shows the controls; the output path keeps its value when the check is cleared.
void CClipCopyDlg::ShowFileControls() {
  const bool on = Check(kAlsoFile) != 0;
  ShowItem(kChangeFile, on);
  ShowItem(kClipPath, on);
}

void CClipCopyDlg::ChooseFile() {
  std::string folder = FolderOf(QxRecordBuffers.header.source_path);
  if (!folder.empty()) folder += '/';
  // The dialog starts in the drawing's own folder. That folder is stored before the dialog runs,
  // so it replaces the last one even when the choice is cancelled, and request.folder below reads
  // it from the setting.
  SetLastEmfFolder(folder);
  ui::FileDialogRequest request;
  request.save = true;
  request.title = "ＥＭＦファイルを指定します";
  request.filter = kEmfFilter;
  request.default_ext = "emf";
  request.folder = ProgramSettings.sNWEM;
  request.file_name = NameOf(QxRecordBuffers.header.source_path);
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return;
  SetOutputPath(result.paths.front());
  SetItemText(kClipPath, DisplayText(QxOutputTarget.QxOutputPath));
}

void CClipCopyDlg::OnCommand(int id) {
  switch (id) {
    case kAlsoFile:
      // Saved at once and not in OnOK, so it stays changed after Cancel.
      ProgramSettings.sVMEF = Check(kAlsoFile) != 0 ? 1 : 0;
      ShowFileControls();
      return;
    case kChangeFile:
      ChooseFile();
      return;
    default:
      if (!SharedCommand(*this, id)) Dialog::OnCommand(id);
  }
}

// The shared path follows the field as it is edited, which is why OnOK does not read it. An empty
// field, or text that cannot be converted, leaves the last usable path in place.
void CClipCopyDlg::OnEditChange(int id) {
  if (id != kClipPath) return;
  const std::string path = Cp932Of(ItemText(kClipPath));
  if (!path.empty()) SetOutputPath(path);
}

void CClipCopyDlg::OnOK() {
  ProgramSettingsState& s = ProgramSettings;
  int scale = 0;
  // The same limits as in dialog 238, checked before any setting is written, so a refusal changes
  // nothing and keeps the dialog open.
  if (!EditNumber(*this, kClipScale, &scale) || scale < 1 || scale > 1000) {
    ui::MessageBox("縮尺補正は 1 から 1000 の数値を入力してください。", ui::Icon::kWarning,
                   ui::Buttons::kOk, ui::kIdOk);
    SetFocus(kClipScale);
    return;
  }
  int brightness = s.sVMEX;
  EditNumber(*this, kClipBrightness, &brightness);
  const int row = Selection(kSizeList);
  // No selection keeps the former size, and the width in millimetres below is taken from the index
  // stored here.
  s.sVMET = MetafileSizeIndex(row >= 0 ? row : s.sVMET);
  s.sVMEZ = scale;
  s.sVMEC = Check(kClipSolidColour) != 0 ? 1 : 0;
  // A number out of range is limited to 1 to 100 and not refused.
  s.sVMEX = Brightness(brightness);
  QxMetafileOutput.QxMetafileWidthMm = kMetafileSizes[s.sVMET];
  s.sVSTE = Check(kStrokeFont) != 0 ? 1 : 0;
  s.sVSTL = Check(kProtectedOnly) != 0 ? 1 : 0;
  EndDialog(ui::kIdOk);
}
