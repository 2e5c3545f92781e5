// CDxfNameDlg and CEditPaletteDlg.
#include "analysis_editor/output_name_dialog.h"

#include "analysis_editor/dxf_from_analysis.h"
#include "analysis_editor/analysis_engine.h"
#include "analysis_editor/editor_settings.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"

namespace ui = plat::ui;

namespace {

// Two dialogs of the editor. The first proposes a name for the DXF to be written, lets the user
// change the naming rule, the line ends or the name itself, and hands the result back through
// output_path(). Its edits hold UTF-8 while paths are CP932, so text is converted whenever it
// passes between the two. The second is a column of buttons whose choice CommandOf turns into a
// command number for the caller to run.
enum : int {
  kSource = 1001,
  kOutput = 1002,
  kRulePrefix = 1004,
  kRuleSerial = 1005,
  kRuleEight = 1006,
  kEndsDos = 1007,
  kEndsMac = 1008,
  kEndsUnix = 1009,
};

// The ids inside each radio group must stay consecutive and in this order: OnCommand takes the
// rule as id - kRulePrefix, so kRuleEight gives 1006 - 1004 = 2.
ui::DialogTemplate NameTemplate() {
  return {132, "生成するＤＸＦファイル名", 300, 176, {"Terminal", 10}, {
      ui::Label(ui::kStaticId, "変換前のＤＸＦファイル名", {8, 6, 200, 10}),
      ui::Edit(kSource, {8, 18, 284, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Label(ui::kStaticId, "変換後のＤＸＦファイル名", {8, 36, 200, 10}),
      ui::Edit(kOutput, {8, 48, 284, 12}, ui::kAutoHScroll),
      ui::GroupBox("新規生成(変換)するファイル名", {8, 66, 284, 48}),
      ui::Radio(kRulePrefix, "前に _ を付ける ・・・・・TaldrinDxf.dxf→_TaldrinDxf.dxf",
                {14, 78, 272, 10}, 1),
      ui::Radio(kRuleSerial, "後ろに $ と連番を付ける ・TaldrinDxf.dxf→TaldrinDxf$1.dxf",
                {14, 89, 272, 10}, 1),
      ui::Radio(kRuleEight, "８文字にする・・・・・・・TaldrinDxf.DXF→Taldri$1.dxf",
                {14, 100, 272, 10}, 1),
      ui::GroupBox("出力するテキストファイル形式", {8, 118, 196, 50}),
      ui::Radio(kEndsDos, "Ｗｉｎｄｏｗｓ（ＭＳ－ＤＯＳ）", {14, 130, 184, 10}, 2),
      ui::Radio(kEndsMac, "Ｍａｃｉｎｔｏｓｈ", {14, 142, 184, 10}, 2),
      ui::Radio(kEndsUnix, "ＵＮＩＸ", {14, 154, 184, 10}, 2),
      ui::Button(ui::kIdOk, "Ｏ  Ｋ", {212, 124, 80, 18}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "キャンセル", {212, 148, 80, 18}),
  }};
}

std::string ToCp932(const std::string& utf8) {
  std::string out;
  plat::text::FromUserText(utf8, &out);
  return out;
}

}  // namespace

CDxfNameDlg::CDxfNameDlg(int rule, const std::string& source_path,
                         const std::string& output_folder)
    : Dialog(NameTemplate()),
      source_(plat::text::DisplayText(source_path)),
      output_folder_(output_folder),
      rule_(rule) {}

void CDxfNameDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxText(dx, kSource, source_);
  ui::DdxText(dx, kOutput, output_);
  ui::DdxRadio(dx, kRulePrefix, rule_);
  ui::DdxRadio(dx, kEndsDos, line_ends_);
}

// Only the name and extension of the source are used: /in/plan.dxf with the output folder /out/
// passes /out/plan.dxf to MakeOutputDxfName. output_ is the UTF-8 copy of the result for the edit.
void CDxfNameDlg::Propose() {
  // The new DXF goes beside the analysis text, under a name made from the source's name.
  const plat::fs::PathParts parts = plat::fs::SplitPath(ToCp932(source_));
  output_path_ = MakeOutputDxfName(rule_, output_folder_ + parts.name + parts.ext);
  output_ = plat::text::DisplayText(output_path_);
}

bool CDxfNameDlg::OnInitDialog() {
  // A stored value out of range falls back to the first choice. TMM counts from 1 and line_ends_
  // from 0, so TMM 3 selects index 2, kEndsUnix.
  if (EditorSettings.TMM < 1 || EditorSettings.TMM > 3) EditorSettings.TMM = 1;
  if (rule_ < 0 || rule_ > 2) rule_ = 0;
  line_ends_ = EditorSettings.TMM - 1;
  Propose();
  return Dialog::OnInitDialog();
}

void CDxfNameDlg::OnCommand(int id) {
  if (id == kRulePrefix || id == kRuleSerial || id == kRuleEight) {
    // Reading the controls first keeps the line ends picked so far, which UpdateData(false) would
    // otherwise set back. A typed name is replaced by the new proposal.
    UpdateData(true);
    rule_ = id - kRulePrefix;
    Propose();
    UpdateData(false);
    return;
  }
  if (id == ui::kIdOk) {
    UpdateData(true);
    // A name typed by the user is honoured.
    std::string typed;
    // An empty or unconvertible name returns before the base handler, so this OK does not close
    // the dialog and output_path_ keeps its earlier value.
    if (!plat::text::FromUserText(output_, &typed) || typed.empty()) {
      EditorMessage(1, "%sを作成できませんでした", typed.c_str());
      return;
    }
    output_path_ = typed;
  }
  Dialog::OnCommand(id);
}

void CDxfNameDlg::OnEditChange(int id) {
  if (id == kOutput) UpdateData(true);
}

void CDxfNameDlg::OnDestroy() {
  UpdateData(true);
  // The rule and line ends are stored here, not in the OK branch. An index outside 0 to 2 leaves
  // the setting as it was.
  if (rule_ >= 0 && rule_ <= 2) EditorSettings.FSM = rule_;
  if (line_ends_ >= 0 && line_ends_ <= 2) EditorSettings.TMM = line_ends_ + 1;
  WriteEditorSettings();
}

namespace {

struct PaletteButton {
  int id;
  const char* caption;
  int choice;
  int command;
};

// The commands must equal the Command values of the main window: choice 4 gives 57636, its kFind.
// The cancel row has choice -1 and command 0, which sends nothing.
constexpr PaletteButton kPalette[] = {
    {1023, "ｷｬﾝｾﾙ", -1, 0},     {10, "やり直し", 7, 57643}, {3, "貼り付け", 0, 57637},
    {4, "コピー", 1, 57634},     {5, "切り取り", 2, 57635},  {6, "全て選択", 3, 57642},
    {7, "検索", 4, 57636},       {8, "次を検索", 5, 57640},  {9, "置き換え", 6, 57641},
    {13, "注目指定", 8, 32782},  {14, "注目移動", 9, 32780},
};

ui::DialogTemplate PaletteTemplate() {
  // The height follows the 11 rows of kPalette: the last button starts at 2 + 10 * 13 = 132 and
  // ends at 144, inside 147. A new row needs the 11 raised.
  ui::DialogTemplate t{134, "", 60, 4 + 13 * 11, {"ＭＳ Ｐゴシック", 9}, {}};
  int y = 2;
  for (const PaletteButton& b : kPalette) {
    t.controls.push_back(ui::Button(b.id, b.caption, {2, y, 56, 12}));
    y += 13;
  }
  return t;
}

}  // namespace


CEditPaletteDlg::CEditPaletteDlg() : Dialog(PaletteTemplate()) {}

int CEditPaletteDlg::CommandOf(int choice) {
  for (const PaletteButton& b : kPalette) {
    if (b.choice == choice) return b.command;
  }
  return 0;
}

void CEditPaletteDlg::OnCommand(int id) {
  for (const PaletteButton& b : kPalette) {
    if (b.id == id) {
      choice_ = b.choice;
      EndDialog(ui::kIdOk);
      return;
    }
  }
  if (id == ui::kIdCancel) choice_ = -1;
  Dialog::OnCommand(id);
}

void CEditPaletteDlg::OnMouse(const ui::MouseEvent& event) {
  // A second right click dismisses the palette without a command, since choice -1 maps to 0.
  if (event.action == ui::MouseAction::kDown && event.button == ui::MouseButton::kRight) {
    choice_ = -1;
    EndDialog(ui::kIdOk);
  }
}
