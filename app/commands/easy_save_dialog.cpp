/*
 * Runs the dialog that saves the loaded drawing in one step for a chosen program. A selection in
 * the target list picks a row of one table, and that row supplies the extension, the folder
 * settings, the path colour and the help text. ShowOutputPath turns source path, settings and row
 * into the shared output path, which the painting code draws and Save later writes to, so it has
 * to run after a change to one of them. On OK the target becomes the current DXF template, that
 * template is loaded, the path is computed again and Save runs the matching writer.
 */
#include "app/commands/easy_save_dialog.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/commands/batch_convert_dialog.h"
#include "app/convert/dwg_converters.h"
#include "app/output_settings/naming_help.h"
#include "app/convert/shell_state.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "dxf/writer.h"
#include "export/pdf_writer.h"
#include "jwcad/jwc_writer.h"
#include "jwcad/jww_writer.h"
#include "jwcad/layer_map.h"
#include "platform/fs/fs.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store.h"
#include "store/output_path.h"
#include "store/output_target.h"
#include "store/record_buffers.h"

namespace {

namespace ui = plat::ui;
namespace fs = plat::fs;
using plat::text::Cp932Literal;
using D = CEasySaveDlg;

constexpr int kPanelWidth = 58;  // characters of 6 pixels
constexpr size_t kPathShown = 56;

// One row per target. The folder settings are held as pointers to members, so the same code reads
// and changes them for whichever format is chosen. The same_folder setting is 0 when output goes
// to the source's folder and nonzero when it goes to the format's own folder, the reverse of the
// check box.
struct TargetRow {
  const char* text;
  const char* ext;  // for OutputFilePath
  int32_t ProgramSettingsState::*same_folder;
  char (ProgramSettingsState::*folder)[kMaxPath];
  const char* folder_title;
  uint32_t colour;  // of the drawn path, 0xBBGGRR
  const char* help[5];
};
// The row number is the EasySaveTarget value, the list position and the DXF template number at
// once, so rows can't be reordered on their own. Both DXF rows use the same two settings: a folder
// chosen for R12 also holds for R13.
const TargetRow kTargetRows[] = {
    {"汎   用:DXF保存(R12)", "DXF", &ProgramSettingsState::s6FNM, &ProgramSettingsState::sNWDX,
     "DXFファイルを出力する\nフォルダを指定してください", 0x800080,
     {"<<< 汎   用:DXF保存(R12) >>>", "複数のＣＡＤで読み取りが可能になるスタイルに補正した",
      "ＤＸＦファイルを出力します。出力内容がシンプルに", "なりますので，データの再現性に欠ける可能性があります。",
      "AutoCAD・JW_WIN・JW_CAD等は専用モードをご利用ください。"}},
    {"AutoCAD:DXF保存(R13)", "DXF", &ProgramSettingsState::s6FNM, &ProgramSettingsState::sNWDX,
     "DXFファイルを出力する\nフォルダを指定してください", 0x800080,
     {"<<< AutoCAD:DXF保存(R13) >>>", "AutoCAD R13(LT95)以降で読み取り可能なＤＸＦファイルを",
      "出力します。より高度なデータの再現性を持たせたＤＸＦ", "ファイルを出力させる時は手動でＤＸＦ保存を行ってください。",
      "安全面からＤＷＧ保存より、このＤＸＦ保存をおすすめします。"}},
    {"AutoCAD:DWG保存(R13)", "DWG", &ProgramSettingsState::s8FNM, &ProgramSettingsState::sNWDW,
     "DWGファイルを出力する\nフォルダを指定してください", 0x008000,
     {"<<< AutoCAD:DWG保存(R13) >>>", "AutoCADの標準ファイルであるＤＷＧファイルを出力します。",
      "この機能は別途DconvertCon.exeの処理に依存しています。", "AutoCAD側のDWG読込はDXF読込に比べ異常値のチェックが甘く",
      "DXF保存より読込結果が不安定になる可能性があります。"}},
    {"JW_WIN :JWW保存", "JWW", &ProgramSettingsState::s7GNM, &ProgramSettingsState::sNWJW,
     "JWWファイルを出力する\nフォルダを指定してください", 0x800000,
     {"<<< JW_WIN :JWW保存 >>>", "JW_CAD for Widowsのファイル形式で保存します。",
      "JWC保存と比較して、いくつかのメリットがあります。", "①精度が高まる。②ソリッド出力。②ブロック定義される。",
      "③文字サイズの再現性向上。・・・・等です。"}},
    {"JW_CAD :JWC保存", "JWC", &ProgramSettingsState::s7FNM, &ProgramSettingsState::sNWJC,
     "JWCファイルを出力する\nフォルダを指定してください", 0x404000,
     {"<<< JW_CAD :JWC保存 >>>", "DOS版のJW_CAD用ファイル形式で出力します。どうしても",
      "JWC保存が必要な場合に利用してください。JWW保存と比較", "すると変換効率が低下します。", ""}},
    {"Acrobat:PDF保存", "PDF", &ProgramSettingsState::sPFNM, &ProgramSettingsState::sNWPD,
     "PDFファイルを出力する\nフォルダを指定してください", 0x000080,
     {"<<< Acrobat:PDF保存 >>>", "最近のパソコンのほとんどにインストールされている、",
      "AcrobatReadrで読み込めるファイル形式で保存します。", "製品版のAcrobatでの出力と比較して、高品質・省サイズ",
      "のPDFを作成します。ぜひお試しください。"}},
};
const char* const kNoDwgHelp[5] = {
    "<<<*** 現環境ではＤＷＧ保存できません ***>>>", "ＤＷＧ保存のためには、別途プログラムDconvertCon.exeが",
    "必要です。DconvertConのセットアップするにはメニュー内の", "「ファイル=>DCONVERTセットアップ」をクリックします。",
    "詳しくはヘルプ内の「DCONVERTインストール」を参照ください"};

ui::DialogTemplate EasySaveTemplate() {
  return {192, "かんたん保存(変換後に使用するＣＡＤを指定してください)", 330, 262, {"ＭＳ Ｐゴシック", 9}, {
      ui::Label(ui::kStaticId, "変換前の名前", {7, 7, 50, 9}),
      ui::Edit(D::kSourceName, {60, 5, 263, 13}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Label(ui::kStaticId, "保存する名前", {7, 24, 50, 9}),
      ui::OwnerDrawn(D::kPathArea, {60, 21, 263, 14}),
      ui::List(D::kTargets, {7, 40, 130, 70}, ui::kNotify),
      ui::GroupBox("保存先のフォルダ", {142, 38, 181, 36}),
      ui::Edit(D::kFolder, {147, 49, 171, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::CheckBox(D::kSameFolder, "変換元と同じ", {147, 62, 70, 10}),
      ui::Button(D::kFolderButton, "フォルダ指定", {268, 61, 50, 12}),
      ui::GroupBox("ファイル名の決め方", {142, 76, 181, 36}),
      ui::Edit(D::kFileName, {147, 87, 171, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Edit(D::kRuleText, {147, 99, 100, 11}, ui::kReadOnly | ui::kNoBorder),
      ui::Button(D::kRuleNext, "変更", {250, 98, 34, 12}),
      ui::Button(D::kRuleDialog, "？", {287, 98, 31, 12}),
      ui::Label(ui::kStaticId, "選択したＣＡＤの変換条件は、ＣＡＤ別のＤＸＦ保存設定が反映されます",
                {7, 117, 316, 9}),
      ui::OwnerDrawn(D::kHelpPanel, {7, 129, 316, 104}),
      ui::Button(ui::kIdOk, "変換開始", {180, 239, 70, 18}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {253, 239, 70, 18}),
  }};
}

// A usable DWG converter: one found that is not the plain DCONVERT program, or a folder
// converter route.
bool DwgConverterUsable() {
  const int kind = QxDwgConverters.DconvertKind;
  return ProgramSettings.sNEDW != 0 || !(kind == 0 || kind == 2 || kind == 5);
}

// The template text of a record field (at most `size` bytes, up to its NUL).
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

std::string CEasySaveDlg::ShownPath(const std::string& path) {
  return CutMiddle(path, kPathShown, 10, "\xA5\xA5\xA5", 43);
}

CEasySaveDlg::CEasySaveDlg(ui::Dialog* parent) : Dialog(EasySaveTemplate(), parent) {
  source_ = QxShell.QxSourcePath;
}

int CEasySaveDlg::Target() const {
  const int i = Selection(kTargets);
  return i >= 0 && i < 6 ? i : -1;
}

// Runs in both directions: UpdateData(true) overwrites the members from the controls,
// UpdateData(false) does the reverse. A member changed in code therefore has to be sent out before
// the next read. rule_ goes through DdxText because it is UTF-8, while the paths are CP932.
void CEasySaveDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxCp932(dx, kSourceName, source_, kMaxPath - 1);
  ui::DdxCp932(dx, kFolder, folder_, kMaxPath - 1);
  ui::DdxCheck(dx, kSameFolder, same_folder_);
  ui::DdxCp932(dx, kFileName, file_name_, kMaxPath - 1);
  ui::DdxText(dx, kRuleText, rule_);
}

// The order matters: dwg_usable_ decides the DWG line's text, the opened store supplies the
// current template number, and the selection must be set before the check box and the path are
// derived from it.
bool CEasySaveDlg::OnInitDialog() {
  dwg_usable_ = DwgConverterUsable();
  EnableItem(kRuleDialog, QxBatchDialogHooks.NamingRuleDialog != nullptr);
  // The store is made when it is missing; its header names the current DXF template.
  OpenDxfTemplateFile();
  ResetContent(kTargets);
  for (int i = 0; i < 6; ++i) {
    AddString(kTargets, i == kEasyDwg && !dwg_usable_ ? "AutoCAD:DWG保存(使用不可)" : kTargetRows[i].text);
  }
  // The store's number can lie outside the six targets. With 7, for example, nothing is selected,
  // no path is shown, and OK closes the dialog without saving.
  const int32_t current = QxTemplateStore.CurrentTemplateHeader.current_dxf;
  SetSelection(kTargets, current >= 0 && current < 6 ? current : -1);
  SyncSameFolderCheck();
  Dialog::OnInitDialog();
  UpdateNamingRule();
  DrawTemplateHelp();
  ShowOutputPath();
  return true;
}

void CEasySaveDlg::SyncSameFolderCheck() {
  const int t = Target();
  if (t >= 0) same_folder_ = ProgramSettings.*kTargetRows[t].same_folder == 0 ? 1 : 0;
}

void CEasySaveDlg::UpdateNamingRule() {
  rule_ = plat::text::DisplayText(NamingRuleText());
  ShowOutputPath();
}

// Fills the shared QxOutputPath and derives the folder and name fields from it. With no target or
// no source the path is left empty, and both fields with it.
void CEasySaveDlg::ShowOutputPath() {
  const int t = Target();
  char* out = QxOutputTarget.QxOutputPath;
  out[0] = '\0';
  if (t >= 0 && !source_.empty()) {
    char source[kMaxPath];
    std::snprintf(source, sizeof source, "%s", source_.c_str());
    OutputFilePath(ProgramSettings.s1FNM, kTargetRows[t].ext, source, out);
  }
  const fs::PathParts parts = fs::SplitPath(out);
  folder_ = parts.drive + parts.folder;
  file_name_ = parts.name + parts.ext;
  // This sends all exchanged members out, same_folder_ included, so a tick the user has just made
  // must be read in before this method runs.
  UpdateData(false);
  Invalidate(kPathArea);
}

void CEasySaveDlg::SetHelp(const std::vector<std::string>& cp932_lines) {
  help_.clear();
  if (ProgramSettings.sKJNP == 0) return;
  for (const std::string& l : cp932_lines) help_.push_back(plat::text::DisplayText(l));
  Invalidate(kHelpPanel);
}

// Chooses the text by the template's easy_save_note: 1 announces a JWC file, 5 a JWW file, and 0
// advises on JW_WIN if the name starts with that word in upper or lower case. Everything else,
// such as note 0 with another name, shows the template's own description lines.
void CEasySaveDlg::DrawTemplateHelp() {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  std::vector<std::string> lines;
  const std::string first = FieldText(t.description[0], sizeof t.description[0]);
  const std::string name = FieldText(t.name, sizeof t.name);
  if (t.easy_save_note == 0 && strncasecmp(name.c_str(), "JW_WIN", 6) == 0) {
    lines = {first, "", Cp932Literal("JW_WIN用のＤＸＦファイルで保存します。"),
             Cp932Literal("通常は「JW_WIN(JWW保存)」をお奨めします"), ""};
  } else if (t.easy_save_note == 1) {
    lines = {first, "", Cp932Literal("ＪＷＣファイルを出力します"), "", ""};
  } else if (t.easy_save_note == 5) {
    lines = {Cp932Literal("<<<  JW_WIN用(JWW保存)  >>>"), "", Cp932Literal("ＪＷＷファイルを出力します"), "", ""};
  } else {
    for (const auto& d : t.description) lines.push_back(FieldText(d, sizeof d));
  }
  SetHelp(lines);
}

void CEasySaveDlg::DrawTargetHelp(int target) {
  const char* const* rows = target == kEasyDwg && !dwg_usable_ ? kNoDwgHelp : kTargetRows[target].help;
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) lines.push_back(Cp932Literal(rows[i]));
  SetHelp(lines);
}

// Called after the naming mode or its affixes may have changed, so the rule and path are refreshed
// before the example is built from s1FNM. In mode 1 with s1FNB set to A_, the first line shows
// Mirk.*** becoming A_Mirk.***.
void CEasySaveDlg::ShowNamingHelp() {
  const ProgramSettingsState& s = ProgramSettings;
  UpdateNamingRule();
  std::vector<std::string> lines;
  switch (s.s1FNM) {
    case 1:
      lines = {Cp932Printf("<< 前に %s を付ける･････Mirk.***→%sMirk.*** >>", s.s1FNB, s.s1FNB),
               Cp932Printf("変換後のファイル名の前に %s を付けます。", s.s1FNB),
               Cp932Literal("変換後のファイル一覧をまとめる効果があります。"),
               Cp932Literal("付加する文字を変更するには「？」をクリックします。"), ""};
      break;
    case 2:
      lines = {Cp932Printf("<< 後ろに %s を付ける･･･Mirk.***→Mirk%s.*** >>", s.s1FNT, s.s1FNT),
               Cp932Printf("変換後のファイル名の後ろに %s を付けます。", s.s1FNT),
               Cp932Literal("付加する文字を変更するには「変更」の右側に"),
               Cp932Literal("ある「？」をクリックしてください。"), ""};
      break;
    case 3:
      lines = {Cp932Literal("<<後ろに$と連番を付ける･Mirk.***→Mirk$1.***>>"),
               Cp932Literal("変換前のファイル名の後に「$」記号を付け、同一の"),
               Cp932Literal("ファイル名を作成しないように連番を付加します"), "", ""};
      break;
    case 4:
      lines = {Cp932Literal("<< ８文字にする･････Mirk.***→Mirk__$1.*** >>"),
               Cp932Literal("ＪＷ＿ＣＡＤに適したモードです"), Cp932Literal("ファイル名を重複しない８文字にします。"),
               Cp932Literal("８文字以上のファイルについても補正します。"), ""};
      break;
    default:
      lines = {Cp932Literal("<< 同じ名前にする(1)･･Mirk.***→Mirk.*** >>"),
               Cp932Literal("異なるファイルタイプ(拡張子)の場合は同一の名前"),
               Cp932Literal("にします。同じ拡張子間の変換の場合は名前の前に"),
               Cp932Printf("「%s」を付加します。", s.s1FNB), ""};
      break;
  }
  SetHelp(lines);
}

void CEasySaveDlg::OnPaint(int id, plat::gdi::Device& device) {
  const ui::BaseUnits base = ui::BaseUnitsOf(dialog_template().font);
  const ui::PixelRect r = ui::ToPixels(FindControl(id)->rect, base);
  device.FillRect({r.x, r.y, r.x + r.w, r.y + r.h}, kDialogFace);
  plat::gdi::Font font;
  font.face = "Terminal";
  device.SetBkMode(plat::gdi::BkMode::kOpaque);
  device.SetBkColor(kDialogFace);
  if (id == kPathArea) {
    const int t = Target();
    font.height = 16;
    device.SetFont(font);
    device.SetTextColor(t >= 0 ? kTargetRows[t].colour : 0x000000);
    device.TextOut(r.x + 2, r.y + 2, ShownPath(QxOutputTarget.QxOutputPath));
    return;
  }
  if (id == kHelpPanel) DrawHelpLines(device, r, help_, kPanelWidth, 19);
}

void CEasySaveDlg::OnSelChange(int id) {
  if (id != kTargets) return;
  UpdateData(true);
  const int t = Target();
  if (t < 0) return;
  DrawTargetHelp(t);
  UpdateNamingRule();
  SyncSameFolderCheck();
  UpdateData(false);
  ShowOutputPath();
}

void CEasySaveDlg::OnFolderButton() {
  const int t = Target();
  if (t < 0) return;
  ProgramSettingsState& s = ProgramSettings;
  const TargetRow& row = kTargetRows[t];
  char folder[kMaxPath];
  std::snprintf(folder, sizeof folder, "%s", s.*row.folder);
  const size_t n = std::strlen(folder);
  // The folder goes to the chooser without its final slash: /home/out/ becomes /home/out, while
  // the root / is kept because n is 1.
  if (n > 1 && folder[n - 1] == '/') folder[n - 1] = '\0';
  if (BrowseForFolder(folder, Cp932Literal(row.folder_title).c_str()) == 0) return;
  // Choosing a folder implies using it, so the setting becomes 1 and the box is cleared;
  // ShowOutputPath sends the cleared box to the screen.
  s.*row.same_folder = 1;
  std::snprintf(s.*row.folder, kMaxPath, "%s", folder);
  same_folder_ = 0;
  ShowOutputPath();
}

void CEasySaveDlg::OnCommand(int id) {
  ProgramSettingsState& s = ProgramSettings;
  switch (id) {
    case kSameFolder: {
      UpdateData(true);
      const int t = Target();
      if (t >= 0) s.*kTargetRows[t].same_folder = same_folder_ != 0 ? 0 : 1;
      ShowOutputPath();
      return;
    }
    case kFolderButton: OnFolderButton(); return;
    case kRuleNext:
    case kRuleDialog:
      id == kRuleNext ? NextNamingMode() : RunNamingRuleDialog();
      ShowNamingHelp();
      return;
    default:
      Dialog::OnCommand(id);
  }
}

// Relies on OnOK having set the output path and loaded the target's template. ConfirmOverwrite
// returns 0 when writing may go ahead.
void CEasySaveDlg::Save(int target) {
  ProgramSettingsState& s = ProgramSettings;
  char* out = QxOutputTarget.QxOutputPath;
  switch (target) {
    case kEasyDxfR12:
    case kEasyDxfR13:
      if (ConfirmOverwrite(out) == 0) WriteDxfFile(1);
      return;
    case kEasyDwg: {
      // The DWG is made in two steps through a DXF beside it. For /out/plan.dwg, dwg keeps that
      // path and the shared path becomes /out/plan.dxf, where the DXF writer puts its file.
      fs::PathParts parts = fs::SplitPath(out);
      parts.ext = s.s6SKA == 0 ? ".dwg" : ".DWG";
      const std::string dwg = fs::JoinPath(parts);
      parts.ext = ".dxf";
      std::snprintf(out, kMaxPath, "%s", fs::JoinPath(parts).c_str());
      // The mode is on just for this write and is put back before the result is tested, so a
      // failed write can't leave it set for a later DXF save.
      QxTemplateStore.DwgOutputMode = 1;
      const int written = WriteDxfFile(0);
      QxTemplateStore.DwgOutputMode = 0;
      if (written != 0) return;  // the writer said why
      char dxf[kMaxPath];
      std::snprintf(dxf, sizeof dxf, "%s", out);
      const int converted = ConvertDxfToDwg(0, dxf, dwg.c_str(), "-acad13");
      std::snprintf(out, kMaxPath, "%s", dxf);
      // The intermediate DXF is removed after success and failure alike, except for a drawing that
      // was itself read from a DXF.
      if (QxRecordBuffers.header.source_kind != kSourceDxf) fs::Remove(dxf);
      // Only a DWG that is there is reported as saved; the converter reported a failure.
      if (converted == 0) ShowInfoBox("%s\nの名前で保存しました", dwg.c_str());
      return;
    }
    case kEasyJww:
      // JWW is written with long layer names and JWC without; the flag is shared and keeps its
      // value after the save, so each branch sets its own.
      QxJwLayerMap.JwLongLayerNames = 1;
      if (ConfirmOverwrite(out) == 0) SaveAsJww(1);
      return;
    case kEasyJwc:
      if (ConfirmOverwrite(out) == 0) {
        QxJwLayerMap.JwLongLayerNames = 0;
        LoadGlobalOptionRecord();
        WriteJwc(1);
      }
      return;
    case kEasyPdf:
      if (ConfirmOverwrite(out) == 0) {
        // The PDF is written with sPCOL at 0, and the user's value is restored before the result
        // is looked at.
        const int32_t colour = s.sPCOL;
        s.sPCOL = 0;
        const int written = SavePdf(0);
        s.sPCOL = colour;
        if (written == 0) ShowInfoBox("%s\nの名前で保存しました", out);
      }
      return;
    default:
      return;
  }
}

void CEasySaveDlg::OnOK() {
  UpdateData(true);
  const int t = Target();
  if (t < 0) {
    EndDialog(ui::kIdOk);
    return;
  }
  if (t == kEasyDwg && !dwg_usable_) {
    ShowErrorBox("%s", Cp932Literal(
        "********* 現環境ではＤＷＧ保存できません *********\nＤＷＧ保存のためには、別途プログラムDconvertCon.exeが\n"
        "必要です。DconvertConのセットアップするにはメニュー内の\n「ファイル=>DCONVERTセットアップ」をクリックします。\n"
        "詳しくはヘルプ内の「DCONVERTインストール」を参照ください").c_str());
    return;
  }
  // Target number and template number are the same, so t selects both. The path is then computed
  // once more, since Save reads it from the shared buffer.
  QxTemplateStore.CurrentTemplateHeader.current_dxf = t;
  SaveTemplateHeader();
  LoadDxfTemplate(t);
  ShowOutputPath();
  Save(t);
  // The dialog closes whatever Save did, also when the user declined to overwrite.
  EndDialog(ui::kIdOk);
}
