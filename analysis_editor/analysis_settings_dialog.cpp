// CAnalysisSetDlg: its control table, handlers and help texts.
#include "analysis_editor/analysis_settings_dialog.h"

#include "analysis_editor/analysis_engine.h"
#include "analysis_editor/editor_settings.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"

namespace ui = plat::ui;

namespace {

// The three form radios are not numbered in a row (1010, 1020, 1022), so a form cannot be worked
// out from its id.
enum : int {
  kChosenList = 1001,
  kAllItems = 1002,
  kSelectionCheck = 1003,
  kClear = 1004,
  kCodeMark = 1006,
  kDataMark = 1007,
  kOwnForm = 1010,
  kCodeMarkDefault = 1011,
  kDataMarkDefault = 1012,
  kLegendCheck = 1013,
  kNamesCheck = 1014,
  kPath = 1015,
  kEntitiesStop = 1016,
  kSelectionText = 1017,
  kMethodText = 1018,
  kShortCheck = 1019,
  kTextForm = 1020,
  kFormText = 1021,
  kCForm = 1022,
  kItemLabel = 1023,
};

constexpr int kDialogId = 129;
constexpr uint32_t kButtonFace = 0xF0F0F0;

// kMethodText takes up the same space as the item label, combo, list and their note, so the two
// sets must not be visible together; ShowSelectionControls switches between them. The form radios
// stand in the order of the KTM values: own 0, text 1, C 2.
ui::DialogTemplate Template() {
  return {kDialogId, "ＤＸＦファイル解析方法の設定", 400, 256, {"Terminal", 10}, {
      ui::Edit(kPath, {8, 6, 384, 12}, ui::kReadOnly | ui::kCenter),
      ui::GroupBox("◆解析の方法", {8, 22, 182, 82}),
      ui::CheckBox(kNamesCheck, "1)項目名に日本語のコメントをつける", {14, 34, 172, 10}),
      ui::CheckBox(kShortCheck, "2)簡略解析を行う(１行を短くする)", {14, 48, 172, 10}),
      ui::CheckBox(kLegendCheck, "3)解析ファイルに解説をつける", {14, 62, 172, 10}),
      ui::CheckBox(kSelectionCheck, "4)項目を指定して解析", {14, 76, 100, 10}),
      ui::Button(kClear, "クリア", {136, 84, 48, 14}),
      ui::Label(kItemLabel, "項目名", {196, 24, 96, 10}),
      ui::Combo(kAllItems, {196, 36, 96, 160}, ui::kDropDown | ui::kSorted | ui::kVScroll),
      ui::List(kChosenList, {298, 22, 94, 108}, ui::kSorted | ui::kNotify | ui::kVScroll),
      ui::Label(kSelectionText,
                "表示された項目名と同じ\n名前のデータだけを解析\nします。項目は左のコン\n"
                "ボボックスから追加し、\nダブルクリックで削除。",
                {196, 56, 100, 52}),
      ui::Label(kMethodText,
                "◆解析の方法\n"
                "1)項目名のあとに日本語の意味を\n  付けます。\n"
                "2)ハンドル番号とサブクラス\n  マーカーを省いて１行を短く\n  します。\n"
                "3)解析ファイルの先頭に読み方の\n  解説を付けます。\n"
                "4)指定した項目だけを解析します。\n"
                "グループコードとデータは下の\n記号でつないで１行にまとめます。",
                {196, 22, 196, 104}),
      ui::GroupBox("◆解析時、データの連結方法", {8, 108, 182, 44}),
      ui::Label(ui::kStaticId, "ｸﾞﾙｰﾌﾟｺｰﾄﾞ後に付ける記号", {14, 121, 108, 10}),
      ui::Edit(kCodeMark, {124, 119, 18, 12}, ui::kCenter),
      ui::Button(kCodeMarkDefault, "標準", {146, 118, 38, 14}),
      ui::Label(ui::kStaticId, "データの後につける記号", {14, 137, 108, 10}),
      ui::Edit(kDataMark, {124, 135, 18, 12}, ui::kCenter),
      ui::Button(kDataMarkDefault, "標準", {146, 134, 38, 14}),
      ui::GroupBox("◆生成する解析ファイルの形式", {8, 156, 182, 50}),
      ui::Radio(kOwnForm, "ｵﾘｼﾞﾅﾙな形式(DXF作成が可能)", {14, 168, 172, 10}, 1),
      ui::Radio(kTextForm, "ﾃｷｽﾄ形式(他ｿﾌﾄで読み取り可能)", {14, 180, 172, 10}, 1),
      ui::Radio(kCForm, "Ｃ", {14, 192, 172, 10}, 1),
      ui::Label(kFormText,
                "◆生成する解析ファイルの形式\n"
                "解析ファイルにはＤＸＦファイルを\n作り直すための特殊な制御コードが\n"
                "入ります。邪魔になる時はテキスト\n形式を選んでください。",
                {196, 132, 196, 50}),
      ui::CheckBox(kEntitiesStop, "ENTITIESで読込みを終了する", {8, 212, 182, 10}),
      ui::Button(ui::kIdOk, "実行(&R)", {8, 230, 86, 18}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "ｷｬﾝｾﾙ", {104, 230, 86, 18}),
      ui::OwnerDrawn(CAnalysisSetDlg::kHelpArea, {196, 196, 196, 52}),
  }};
}

// The help shown while the mouse is near one control. Entries marked selection_only belong to
// controls that are hidden unless chosen items are switched on. An empty string leaves its line
// blank.
struct HelpEntry {
  int id;
  bool selection_only;
  const char* lines[4];
};

constexpr HelpEntry kHelp[] = {
    {kEntitiesStop, false,
     {"Taldrinが読込みを中断して終了", "する時にチェックします。", "エンティティセクションの最終行",
      "で読込みを中止します。"}},
    {kChosenList, true,
     {" 表示されたＤＸＦファイル項目", "のみを検索して解析・表示します", "この欄に項目を追加するには左側",
      "のコンボックスから選択します"}},
    {kAllItems, true,
     {" 検索するＤＸＦファイル項目を", "   選択、指定してください。", "右欄の項目リストに挿入するには",
      "その項目をクリックしてください"}},
    {kSelectionCheck, false,
     {"    解析の方法を指定します。", "チェックマークがないと全行を", "表示します。チェックすると指定",
      "  項目を検索して表示します"}},
    {kClear, true,
     {"  右側の項目リストの内容を", "全て消去します。個別に消去した", "い場合は、項目リスト中の項目名",
      "   をダブルクリックします。"}},
    {kCodeMark, false,
     {"複数行のＤＸＦファイルを１行に", "まとめる際のｸﾞﾙｰﾌﾟｺｰﾄﾞとデータ", "文字間の接続記号を指定します。",
      "  １文字、省略はできません。"}},
    {kDataMark, false,
     {"複数行のＤＸＦファイルを１行に", " まとめる際の、データの後ろに", "  付く接続記号を指定します。",
      "  １文字、省略はできません。"}},
    {kCodeMarkDefault, false,
     {"解析データ中でｸﾞﾙｰﾌﾟｺｰﾄﾞの後に", "付く標準記号｢:｣をセットします", "例    1:LINE_",
      "      ｢:｣ ここです！"}},
    {kDataMarkDefault, false,
     {"解析データ中でデータの後ろに", "付く標準記号｢_｣をセットします", "例     1:LINE_",
      "            ｢_｣ ここです！"}},
    {kLegendCheck, false,
     {" チェックマークがあると、解析", "ファイル中に簡単な解説コメント", "を付けます。", ""}},
    {kNamesCheck, false,
     {"解析データに、日本語のコメント", "(項目名の意味を表示)します。", "１行が長くなりますので、不要な",
      "場合はＯＦＦにします。"}},
    {kPath, false, {"", "解析対象となるＤＸＦファイル名", "を表示するリストボックスです。", ""}},
    {kShortCheck, false,
     {"おおまかな解析には、必要がない", " と思われるデータをカットして", "解析データの１行を短くします。",
      " (正確な解析ではなくなります)"}},
    {kOwnForm, false,
     {"解析ファイルを書き換えて、新た", "にＤＸＦファイルを作成するため", "に解析ファイル中に特殊コードを",
      "組み込みます。"}},
    {kCForm, false, {"", " Ｃ言語の構文に置き換えします", "", ""}},
    {kTextForm, false,
     {"他のエディター等で解析ファイル", "を開いた時に表示がおかしくなる", "時に指定します。但し、このモー",
      " ドにするとDXF作成は不可です"}},
};

std::string Display(const std::string& cp932) { return plat::text::DisplayText(cp932); }

std::string ToCp932(const std::string& utf8) {
  std::string out;
  plat::text::FromUserText(utf8, &out);
  return out;
}

// The first character of a mark edit when it can serve as a mark.
bool MarkFrom(const std::string& utf8, char* mark) {
  // Digits and signs are refused because they could belong to the number beside the mark, and
  // blanks because they pad the item lines. Only the first byte counts, so ":x" gives ':'. A
  // multi-byte character is refused whether char is signed or not: its first byte is either
  // negative or above 0x7F. On refusal *mark stays unchanged.
  if (utf8.empty()) return false;
  const char c = utf8[0];
  if (c <= ' ' || c >= 0x7F || (c >= '0' && c <= '9') || c == '-' || c == '+') return false;
  *mark = c;
  return true;
}

}  // namespace

// The path is converted for display only; AnalyzeDxfFile goes on using its own CP932 copy to reach
// the file.
CAnalysisSetDlg::CAnalysisSetDlg(const std::string& dxf_path)
    : Dialog(Template()), dxf_path_(Display(dxf_path)) {}

// Ties the members to the controls for both directions: UpdateData(true) reads the controls,
// UpdateData(false) writes them. The two item lists are not part of it; their rows are handled
// directly, and the chosen ones are saved in OnDestroy.
void CAnalysisSetDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxText(dx, kPath, dxf_path_);
  ui::DdxText(dx, kCodeMark, code_mark_);
  ui::DdxText(dx, kDataMark, data_mark_);
  ui::DdxCheck(dx, kNamesCheck, names_);
  ui::DdxCheck(dx, kShortCheck, shortened_);
  ui::DdxCheck(dx, kLegendCheck, legend_);
  ui::DdxCheck(dx, kSelectionCheck, selection_);
  ui::DdxRadio(dx, kOwnForm, form_);
  ui::DdxCheck(dx, kEntitiesStop, entities_stop_);
}

bool CAnalysisSetDlg::OnInitDialog() {
  const EditorSettingsRecord& s = EditorSettings;
  // The members take the settings before the base class call; nothing after it sends them to the
  // controls again.
  code_mark_ = std::string(1, s.KM1);
  data_mark_ = std::string(1, s.KM2);
  names_ = s.KHO ? 1 : 0;
  shortened_ = s.KCU ? 1 : 0;
  legend_ = s.KTS ? 1 : 0;
  selection_ = s.KKS ? 1 : 0;
  form_ = s.KTM;
  entities_stop_ = s.KED ? 1 : 0;
  Dialog::OnInitDialog();
  ShowSelectionControls(selection_ != 0);
  ItemIndex index;
  // Without a readable index the combo stays empty and the dialog still opens with its other
  // settings.
  if (ReadItemIndex(&index)) {
    for (const ItemIndex::Entry& e : index.entries) {
      // The row holds the name, two blanks and the comment in brackets. OnSelChange copies this
      // whole text to the chosen list, not just the name.
      AddString(kAllItems, Display(e.name) + "  (" + Display(e.comment) + ")");
    }
  }
  // Empty slots are skipped, so the list holds only real items and its count can be held against
  // kChosenItems.
  for (const std::string& kk : s.KK) {
    if (!kk.empty()) AddString(kChosenList, Display(kk));
  }
  return true;
}

void CAnalysisSetDlg::ShowSelectionControls(bool on) {
  // Each control belongs to one of the two sets, which get opposite states, so the help labels
  // return as soon as the item controls go.
  for (int id : {kAllItems, kClear, kSelectionText, kChosenList, kItemLabel}) ShowItem(id, on);
  for (int id : {kMethodText, kFormText}) ShowItem(id, !on);
}

void CAnalysisSetDlg::TakeControls() { UpdateData(true); }

// Each check box first reads all the controls, then stores only its own setting. The change
// reaches EditorSettings at once, so cancelling the dialog later does not take it back.
void CAnalysisSetDlg::OnCommand(int id) {
  EditorSettingsRecord& s = EditorSettings;
  switch (id) {
    case kNamesCheck:
      TakeControls();
      s.KHO = names_;
      return;
    case kShortCheck:
      TakeControls();
      s.KCU = shortened_;
      return;
    case kLegendCheck:
      TakeControls();
      s.KTS = legend_;
      return;
    case kSelectionCheck:
      TakeControls();
      s.KKS = selection_;
      // Swaps the panels right away; otherwise the item controls would not appear until the dialog
      // was opened again.
      ShowSelectionControls(selection_ != 0);
      return;
    case kCodeMarkDefault:
      // Reads the controls before the mark is set: UpdateData(false) below rewrites every
      // exchanged control, and stale members would undo what the user has changed elsewhere.
      TakeControls();
      s.KM1 = ':';
      code_mark_ = ":";
      UpdateData(false);
      return;
    case kDataMarkDefault:
      TakeControls();
      s.KM2 = '_';
      data_mark_ = "_";
      UpdateData(false);
      return;
    case kClear:
      // An empty list is not worth a question. The KK slots keep their items until OnDestroy
      // copies the emptied list over them.
      if (ItemCount(kChosenList) > 0 &&
          ui::MessageBox("右側の項目リスト全てをクリアしてよろしいですか？", ui::Icon::kQuestion,
                         ui::Buttons::kYesNo, ui::kIdYes) == ui::kIdYes) {
        ResetContent(kChosenList);
        UpdateData(false);
      }
      return;
    default:
      Dialog::OnCommand(id);
  }
}

void CAnalysisSetDlg::OnEditChange(int id) {
  TakeControls();
  EditorSettingsRecord& s = EditorSettings;
  char mark = 0;
  // A mark that cannot split the text again (empty, a digit, a blank, another mark's
  // character) is not taken; the previous one stays.
  if (id == kCodeMark && MarkFrom(code_mark_, &mark) && mark != s.KM2) s.KM1 = mark;
  if (id == kDataMark && MarkFrom(data_mark_, &mark) && mark != s.KM1) s.KM2 = mark;
}

void CAnalysisSetDlg::OnSelChange(int id) {
  if (id != kAllItems) return;
  // KK has kChosenItems slots, and OnDestroy stores no rows beyond them.
  if (ItemCount(kChosenList) >= kChosenItems) {
    EditorMessage(1, "これ以上追加できません");
    return;
  }
  const int sel = Selection(kAllItems);
  // No selection and an empty row both end in the same message below.
  const std::string item = sel < 0 ? std::string() : ItemString(kAllItems, sel);
  if (item.empty()) {
    EditorMessage(3, "項目名がセットできていません");
    return;
  }
  AddString(kChosenList, item);
  UpdateData(false);
}

void CAnalysisSetDlg::OnDoubleClick(int id) {
  if (id != kChosenList) return;
  const int sel = Selection(kChosenList);
  if (sel < 0) return;
  // The list is rebuilt without the row at sel. Going by position and not by text means that, of
  // two equal rows, only the one clicked is removed.
  std::vector<std::string> keep;
  for (int i = 0; i < ItemCount(kChosenList); ++i) {
    if (i != sel) keep.push_back(ItemString(kChosenList, i));
  }
  ResetContent(kChosenList);
  for (const std::string& k : keep) AddString(kChosenList, k);
}

// Finds the first entry in kHelp whose control lies near the point, so the table order decides
// where two enlarged areas overlap. Four empty strings come back when none is near, which blanks
// the help area.
std::array<std::string, 4> CAnalysisSetDlg::HelpAt(int x, int y) const {
  const ui::BaseUnits base = ui::BaseUnitsOf(dialog_template().font);
  const bool selection = Check(kSelectionCheck) != 0;
  for (const HelpEntry& h : kHelp) {
    // The control is hidden in this state, and its place may be taken by a label.
    if (h.selection_only && !selection) continue;
    const ui::Control* c = FindControl(h.id);
    if (!c) continue;
    // Template gives dialog units and the mouse gives pixels, so the rectangle is converted with
    // the base units of the dialog font.
    ui::PixelRect r = ui::ToPixels(c->rect, base);
    // Adds 4 pixels on each side: a control at (100, 50) of 40 by 20 answers from (96, 46) over 48
    // by 28. OnMouse asks only while the mouse is over the background, so this margin is what
    // catches a pointer beside a control.
    r = {r.x - 4, r.y - 4, r.w + 8, r.h + 8};
    if (r.Contains(x, y)) return {h.lines[0], h.lines[1], h.lines[2], h.lines[3]};
  }
  return {};
}

void CAnalysisSetDlg::OnMouse(const ui::MouseEvent& event) {
  if (event.action != ui::MouseAction::kMove || event.control_id != 0) return;
  const std::array<std::string, 4> lines = HelpAt(event.x, event.y);
  // Repaints only when the text changes; otherwise every mouse move within one area would redraw
  // the same lines.
  if (lines != help_) {
    help_ = lines;
    Invalidate(kHelpArea);
  }
}

void CAnalysisSetDlg::OnPaint(int id, plat::gdi::Device& device) {
  if (id != kHelpArea) return;
  const ui::BaseUnits base = ui::BaseUnitsOf(dialog_template().font);
  // The result of FindControl is used without a test and relies on Template placing kHelpArea.
  const ui::PixelRect r = ui::ToPixels(FindControl(kHelpArea)->rect, base);
  // The text is drawn with a transparent background, so the old lines must be painted over first
  // or they would show through the new ones.
  device.FillRect({r.x, r.y, r.x + r.w, r.y + r.h}, kButtonFace);
  plat::gdi::Font font;
  font.face = "Terminal";
  font.height = 13;
  device.SetFont(font);
  device.SetBkMode(plat::gdi::BkMode::kTransparent);
  device.SetTextColor(0x000000);
  for (int i = 0; i < 4; ++i) {
    if (!help_[i].empty()) {
      // Lines are 12 pixels apart, with tops at 4, 16, 28 and 40 in the area. The help texts are
      // UTF-8 and are converted to CP932 for drawing.
      device.TextOut(r.x + 4, r.y + 4 + i * 12, plat::text::Cp932Literal(help_[i]));
    }
  }
}

void CAnalysisSetDlg::OnDestroy() {
  EditorSettingsRecord& s = EditorSettings;
  const int count = ItemCount(kChosenList);
  // Runs over all slots, not just the rows in use, so that items removed from the list do not come
  // back from old slots.
  for (int i = 0; i < kChosenItems; ++i) {
    if (i < count) {
      const std::string kk = ToCp932(ItemString(kChosenList, i));
      // Cut after the conversion, so the limit counts CP932 bytes and not the longer UTF-8 ones.
      s.KK[i] = kk.substr(0, plat::text::SafeCutLength(kk, kChosenItemLimit));
    } else {
      s.KK[i].clear();
    }
  }
  // The form and the ENTITIES stop have no case in OnCommand and are stored here from the last
  // exchange. A form outside 0 to 2 keeps the previous KTM.
  if (form_ >= 0 && form_ <= 2) s.KTM = form_;
  s.KED = entities_stop_ ? 1 : 0;
  // Comes last, so that the file receives the items, form and stop set above.
  WriteEditorSettings();
}
