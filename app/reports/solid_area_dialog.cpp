/*
 * Lets the user pick drawings, name the palette colours and set unit and decimals, then hands the
 * work to the tally. Nothing is passed to RunSolidAreaTally directly: OnOK stores the settings in
 * ProgramSettings and the paths in the list file, and the tally reads both. Values travel from
 * controls to members through TakeData, and from members to ProgramSettings through StoreSettings.
 * The handlers that rewrite the controls call TakeData first, since UpdateData(false) would
 * otherwise put old member values over what the user has typed. The file list lives in files_, and
 * the list box is refilled from it after each change.
 */
#include "app/reports/solid_area_dialog.h"

#include <cstdio>
#include <cstring>

#include "app/reports/solid_area.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "platform/fs/fs.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "view/qx_view.h"

namespace {

namespace ui = plat::ui;
using plat::text::DisplayText;

// The colour swatch beside each name edit: its area's id is the edit's + this.
constexpr int kSwatchOffset = 1000;
// Bytes, not characters: six half-width characters or three double-byte ones. With the NUL this
// fills the 7-byte name fields of the settings.
constexpr size_t kColourNameBytes = 6;

struct Tip {
  int id;
  const char* text;
};
constexpr Tip kTips[] = {
    {ui::kIdOk, "現在の設定値を保存した上で、求積計算を実行します。"},
    {kSolidHiddenCheck, "非表示レイヤのソリッドデータを除外(無視)します。"},
    {kSolidDeleteLine, "ファイルリストの１行を削除します"},
    {kSolidFolderButton, "対象ファイルを保存したフォルダを指定ています"},
    {kSolidKindDxf, "選択対象ファイルをDXFとします。"},
    {kSolidKindJww, "選択対象ファイルをJWWとします。"},
    {kSolidKindDwg, "選択対象ファイルをDWGとします。"},
    {kSolidFolderEdit, "選択対象のフォルダ名を表示しています"},
    {kSolidFileList, "求積対象のファイルを表示します"},
    {kSolidUnitM, "求積結果を平米(㎡)で計算します"},
    {kSolidUnitMm, "求積結果をミリ単位(mm2)で計算します"},
    {kSolidDecimals, "求積結果の小数点以下桁数を指定します"},
    {1741, "AutoCADの色番号1(赤)に名前を付けます(最大半角6文字)"},
    {1742, "AutoCADの色番号2(黄)に名前を付けます(最大半角6文字)"},
    {1743, "AutoCADの色番号3(緑)に名前を付けます(最大半角6文字)"},
    {1744, "AutoCADの色番号4(水)に名前を付けます(最大半角6文字)"},
    {1745, "AutoCADの色番号5(青)に名前を付けます(最大半角6文字)"},
    {1746, "AutoCADの色番号6(紫)に名前を付けます(最大半角6文字)"},
    {1747, "AutoCADの色番号7(黒or白)に名前を付けます(最大半角6文字)"},
    {1748, "AutoCADの色番号8(濃いグレイ)に名前を付けます(最大半角6文字)"},
    {1749, "AutoCADの色番号9(薄いグレイ)に名前を付けます(最大半角6文字)"},
    {kSolidApply, "現在の設定を保存します。「OK」ボタンを押しても設定値は保存されます。"},
    {kSolidWebButton,
     "ネット上で公開している最新の解説を表示します。(インターネットに接続していないと表示できません)"},
    {kSolidOpenButton, "ファイルを選択します(複数選択もできます。)"},
    {kSolidAllFilesButton, "フォルダ内の全対象ファイルを選択して、ファイルリストに収納します"},
    {kSolidDeleteAll, "ファイルリストの全行を消去します"},
};

// The extension and the filter of the file dialog by the file kind.
const char* const kExtensions[] = {"JWW", "DXF", "DWG"};
// Indexed by kind_ like kExtensions (0 JWW, 1 DXF, 2 DWG). Each text starts with its own kind, so
// the kind chosen in the dialog comes first in the filter list.
const char* const kFilters[] = {
    "JWWファイル(*.JWW)|*.JWW|DXFファイル(*.DXF)|*.DXF|DWGファイル(*.DWG)|*.DWG||",
    "DXFファイル(*.DXF)|*.DXF|DWGファイル(*.DWG)|*.DWG|JWWファイル(*.JWW)|*.JWW||",
    "DWGファイル(*.DWG)|*.DWG|DXFファイル(*.DXF)|*.DXF|JWWファイル(*.JWW)|*.JWW||",
};

// A lone "/" stays as it is, since cutting it would leave an empty path. "/a//" becomes "/a".
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// A colour name edit and its swatch at (x, y).
void AddNameCell(std::vector<ui::Control>* controls, int id, int x, int y) {
  controls->push_back(ui::OwnerDrawn(id + kSwatchOffset, {x, y + 1, 7, 9}));
  controls->push_back(ui::Edit(id, {x + 9, y, 30, 11}, ui::kAutoHScroll));
}

// The order of the file kind radios (JWW, DXF, DWG) and of the unit radios (m, mm) has to match
// the numbers in kind_ and unit_, which DoDataExchange moves as an index from the first radio of
// each group.
ui::DialogTemplate SolidAreaTemplate() {
  std::vector<ui::Control> c = {
      ui::GroupBox("読込種類", {6, 4, 196, 24}),
      ui::Radio(kSolidKindJww, "JWW", {14, 14, 40, 10}, 1),
      ui::Radio(kSolidKindDxf, "DXF", {64, 14, 40, 10}, 1),
      ui::Radio(kSolidKindDwg, "DWG", {114, 14, 40, 10}, 1),
      ui::Button(kSolidFolderButton, "フォルダ指定", {6, 32, 50, 13}),
      ui::Edit(kSolidFolderEdit, {60, 32, 142, 13}, ui::kAutoHScroll),
      ui::List(kSolidFileList, {6, 49, 196, 118}, ui::kNotify | ui::kVScroll),
      ui::Button(kSolidOpenButton, "開く(ファイル選択)", {6, 171, 84, 14}),
      ui::Button(kSolidAllFilesButton, "フォルダ内の全ファイルを選択", {94, 171, 108, 14}),
      ui::Button(kSolidDeleteLine, "１行削除", {6, 188, 96, 14}),
      ui::Button(kSolidDeleteAll, "全て削除", {106, 188, 96, 14}),
      ui::GroupBox("計算単位", {6, 206, 96, 24}),
      ui::Radio(kSolidUnitM, "m", {14, 216, 30, 10}, 2),
      ui::Radio(kSolidUnitMm, "mm", {54, 216, 30, 10}, 2),
      ui::GroupBox("小数点桁数", {106, 206, 96, 24}),
      ui::Edit(kSolidDecimals, {114, 215, 24, 12}, ui::kRight),
      ui::Label(ui::kStaticId, "桁(0～12)", {142, 217, 56, 10}),
      ui::CheckBox(kSolidHiddenCheck, "非表示レイヤは求積対象外とする", {6, 236, 196, 10}),
      ui::GroupBox("JW_CADの色名", {208, 4, 254, 158}),
      ui::Button(kSolidJwHelp, "解説", {420, 0, 36, 11}),
      ui::GroupBox("AutoCADの色名", {208, 166, 254, 48}),
      ui::Button(kSolidAcHelp, "解説", {420, 162, 36, 11}),
  };
  // Six cells to a row, 41 units apart: name 7 lies in column 1 of row 1, at x = 214 + 41 = 255
  // and y = 16 + 18 = 34. The 48 names fill eight rows, and the nine AutoCAD names below take two.
  for (int i = 0; i < 48; ++i) AddNameCell(&c, kSolidFirstJwName + i, 214 + (i % 6) * 41, 16 + (i / 6) * 18);
  for (int i = 0; i < 9; ++i) AddNameCell(&c, kSolidFirstAcName + i, 214 + (i % 6) * 41, 178 + (i / 6) * 16);
  c.push_back(ui::Button(kSolidWebButton, "インターネット上での解説を表示(ソリッド求積とは)", {208, 218, 254, 14}));
  c.push_back(ui::Button(kSolidApply, "適用", {208, 236, 60, 16}));
  c.push_back(ui::Button(ui::kIdOk, "求積開始", {330, 236, 64, 16}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {398, 236, 64, 16}));
  return {240, "ソリッド図形を色別に面積計算する", 468, 258, {"ＭＳ Ｐゴシック", 9}, std::move(c)};
}

std::string Field(const char* name, size_t size) { return std::string(name, strnlen(name, size)); }

}  // namespace

// Copies the stored settings into the members, so cancelling the dialog loses edits that were not
// applied. A stored kind outside 0-2 becomes 0 (JWW), which keeps it a valid index for the
// extension and filter tables. Unit and decimals follow in OnInitDialog.
CSolidAreaDlg::CSolidAreaDlg(ui::Dialog* parent) : Dialog(SolidAreaTemplate(), parent) {
  const ProgramSettingsState& s = ProgramSettings;
  kind_ = s.sNRSM >= 0 && s.sNRSM <= 2 ? s.sNRSM : 0;
  folder_ = Field(s.sNRSO, sizeof s.sNRSO);
  for (int i = 0; i < 48; ++i) names_[i] = Field(s.sNJ[i], sizeof s.sNJ[i]);
  // names_ holds both sets in the order of kSolidPaletteTable: 0-47 for the Jw_cad palette, 48-56
  // for the AutoCAD colours.
  for (int i = 0; i < 9; ++i) names_[48 + i] = Field(s.sNA[i], sizeof s.sNA[i]);
  leave_out_hidden_ = s.sNRSL != 0 ? 1 : 0;
  for (const Tip& t : kTips) SetToolTip(t.id, t.text);
  for (int id = kSolidFirstJwName; id < kSolidFirstAcName; ++id) {
    SetToolTip(id, "JW_CADのソリッドカラーパレットに名前を付けます(最大半角6文字)");
  }
}

bool CSolidAreaDlg::OnInitDialog() {
  // Takes apart what StoreSettings packs: 103 gives unit 1 (mm) and 3 decimals, 3 gives unit 0 (m)
  // and 3 decimals. Both are set ahead of the base class call, so they are in place when it runs.
  unit_ = ProgramSettings.sNRSK >= 100 ? 1 : 0;
  decimals_ = ProgramSettings.sNRSK % 100;
  Dialog::OnInitDialog();
  for (int id = kSolidFirstJwName; id <= kSolidFirstAcName + 8; ++id) SetLimitText(id, kColourNameBytes);
  return true;
}

// Serves both directions: UpdateData(true) reads the controls into the members, UpdateData(false)
// writes them back.
void CSolidAreaDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxRadio(dx, kSolidKindJww, kind_);
  ui::DdxCp932(dx, kSolidFolderEdit, folder_, kMaxPath - 1);
  ui::DdxRadio(dx, kSolidUnitM, unit_);
  ui::DdxInt(dx, kSolidDecimals, decimals_);
  // One loop covers both name sets, so the nine AutoCAD edit ids must follow directly after the 48
  // Jw_cad ones.
  for (int i = 0; i < 57; ++i) ui::DdxCp932(dx, kSolidFirstJwName + i, names_[i], kColourNameBytes);
  ui::DdxCheck(dx, kSolidHiddenCheck, leave_out_hidden_);
}

// Reads the controls and brings the decimals into 0-12: 15 becomes 12 with a message, -1 becomes 0
// without one. The members are then written back, so the user sees the value that will be used.
// False means the exchange failed and the members should not be relied on.
bool CSolidAreaDlg::TakeData() {
  if (!UpdateData(true)) return false;
  if (decimals_ > 12) {
    ShowInfoBox("最大小数点桁数は12桁までです");
    decimals_ = 12;
  } else if (decimals_ < 0) {
    decimals_ = 0;
  }
  UpdateData(false);
  return true;
}

void CSolidAreaDlg::StoreSettings() {
  ProgramSettingsState& s = ProgramSettings;
  // The packing works only while decimals_ is below 100, which TakeData ensures with its limit of
  // 12. Unit mm with 3 decimals is stored as 103.
  s.sNRSK = decimals_ + (unit_ == 1 ? 100 : 0);
  // A negative index means that no radio is chosen, and JWW is stored then.
  s.sNRSM = kind_ < 0 ? 0 : kind_;
  s.sNRSL = leave_out_hidden_ != 0 ? 1 : 0;
  // snprintf cuts a text that is too long for its field and still ends it with a NUL.
  std::snprintf(s.sNRSO, sizeof s.sNRSO, "%s", folder_.c_str());
  for (int i = 0; i < 48; ++i) std::snprintf(s.sNJ[i], sizeof s.sNJ[i], "%s", names_[i].c_str());
  for (int i = 0; i < 9; ++i) std::snprintf(s.sNA[i], sizeof s.sNA[i], "%s", names_[48 + i].c_str());
}

// Refills the list box in the order of files_, so a line number is also an index into files_. A
// selection past the end moves to the last line, and with an empty list it becomes -1, no
// selection.
void CSolidAreaDlg::ShowFiles(int selection) {
  ResetContent(kSolidFileList);
  for (const std::string& f : files_) AddString(kSolidFileList, DisplayText(f));
  if (selection >= static_cast<int>(files_.size())) selection = static_cast<int>(files_.size()) - 1;
  SetSelection(kSolidFileList, selection);
}

void CSolidAreaDlg::OpenFiles() {
  if (!TakeData()) return;
  const int kind = kind_ >= 0 && kind_ <= 2 ? kind_ : 0;
  ui::FileDialogRequest request;
  request.filter = kFilters[kind];
  request.default_ext = kExtensions[kind];
  request.folder = ProgramSettings.sNRSO;
  request.multi_select = true;
  ui::FileDialogResult chosen;
  if (ui::RunFileDialog(request, &chosen) != ui::kIdOk || chosen.paths.empty()) return;
  const std::string& first = chosen.paths.front();
  // Keeps the final slash: "/a/b.jww" gives "/a/".
  const std::string folder = first.substr(0, first.rfind('/') + 1);
  // The folder goes into the settings at once, without waiting for Apply or OK, so it stays even
  // if the dialog is cancelled. It is also the folder the report is written to.
  std::snprintf(ProgramSettings.sNRSO, sizeof ProgramSettings.sNRSO, "%s", folder.c_str());
  folder_ = folder;
  UpdateData(false);
  // New paths go after those already listed and duplicates are not looked for: a drawing picked
  // twice is tallied twice and has its rows twice in the report.
  for (const std::string& p : chosen.paths) files_.push_back(p);
  ShowFiles(Selection(kSolidFileList));
}

void CSolidAreaDlg::AddFolderFiles() {
  if (!TakeData()) return;
  const int kind = kind_ >= 0 && kind_ <= 2 ? kind_ : 0;
  // The slash is taken off here because one is put before each file name below.
  const std::string folder = WithoutTrailingSlash(folder_);
  for (const plat::fs::Entry& e : plat::fs::List(folder, std::string("*.") + kExtensions[kind])) {
    if (!e.is_folder) files_.push_back(folder + "/" + e.name);
  }
  ShowFiles(Selection(kSolidFileList));
}

void CSolidAreaDlg::OnCommand(int id) {
  switch (id) {
    case kSolidFolderButton: {
      // Keeps what the user has typed in the other controls, since UpdateData(false) below
      // rewrites them all from the members.
      TakeData();
      std::string folder = WithoutTrailingSlash(ProgramSettings.sNRSO);
      if (ui::ChooseFolder(&folder, "ソリッドの面積計算を行なう\nフォルダを指定してください")) {
        folder_ = folder;
        UpdateData(false);
      }
      return;
    }
    case kSolidKindJww:
    case kSolidKindDxf:
    // Brings kind_ up to date as soon as a radio is clicked.
    case kSolidKindDwg: TakeData(); return;
    case kSolidOpenButton: OpenFiles(); return;
    case kSolidAllFilesButton: AddFolderFiles(); return;
    case kSolidDeleteLine: {
      if (files_.empty()) return;
      const int at = Selection(kSolidFileList);
      if (at < 0 || at >= static_cast<int>(files_.size())) {
        ShowInfoBox("先にファイルを選んでください");
        return;
      }
      files_.erase(files_.begin() + at);
      ShowFiles(at > 0 ? at - 1 : 0);
      return;
    }
    case kSolidDeleteAll:
      // An empty list skips the question, as there is nothing to lose.
      if (files_.empty() ||
          AskYesNo("全て(%d件)のファイルを削除してよろしいですか？", static_cast<int>(files_.size())) == ui::kIdYes) {
        files_.clear();
        ShowFiles(-1);
      }
      return;
    case kSolidJwHelp:
      ShowInfoBox("Jw_cad上でソリッド色指定する際に現れるカラーパレットに名前を付けることができ\n"
                  "ます。初期値はJW-**です。文字数は半角6文字までです。\n");
      return;
    case kSolidAcHelp:
      ShowInfoBox("AutoCADの標準色番号1～9に名前を付けることができます。初期値はAC-**です。\n"
                  "文字数は半角6文字までです。\n");
      return;
    case kSolidWebButton: OpenWebPage(ProductPageAddress("solid/QovSolid.htm").c_str()); return;
    case kSolidApply:
      // Stores the settings and leaves the dialog open. The file list is not written here, only by
      // OnOK.
      if (TakeData()) StoreSettings();
      return;
    default: Dialog::OnCommand(id);
  }
}

// Deletes the double-clicked line without asking. Unlike the delete button it keeps the same line
// number, so the following file is selected, or the new last one when the end was deleted.
void CSolidAreaDlg::OnDoubleClick(int id) {
  if (id != kSolidFileList) return;
  const int at = Selection(kSolidFileList);
  if (at < 0 || at >= static_cast<int>(files_.size())) return;
  files_.erase(files_.begin() + at);
  ShowFiles(at);
}

void CSolidAreaDlg::OnOK() {
  if (!TakeData()) return;
  // An empty list is stopped here, before any setting is stored.
  if (files_.empty()) {
    ShowInfoBox("ファイルが１つも選択されていません");
    return;
  }
  // Settings and list must both be stored before the dialog closes, because the tally starts right
  // after it and reads them from there. If the list cannot be written the dialog stays open with
  // files_ intact, but the settings are already stored.
  StoreSettings();
  if (WriteSolidAreaFileList(files_) != 0) {
    char list[kMaxPath];
    WorkFolderPath(list, kSolidAreaListName);
    ShowErrorBox("ファイルを作成できません(%s)\nファイルを別のソフトで使用していませんか？", list);
    return;
  }
  EndDialog(ui::kIdOk);
}

// Turns a swatch id back into its palette entry: the id minus 1000 is the name edit beside it, and
// the edit's place in its set gives the entry. The third AutoCAD swatch gives 48 + 2 = 50. An id
// outside both sets leaves entry at -1 and nothing is drawn.
void CSolidAreaDlg::OnPaint(int id, plat::gdi::Device& device) {
  const int edit = id - kSwatchOffset;
  int entry = -1;
  if (edit >= kSolidFirstJwName && edit < kSolidFirstAcName) entry = edit - kSolidFirstJwName;
  if (edit >= kSolidFirstAcName && edit <= kSolidFirstAcName + 8) entry = 48 + edit - kSolidFirstAcName;
  const ui::Control* area = FindControl(id);
  if (entry < 0 || area == nullptr) return;
  const ui::PixelRect r = ui::ToPixels(area->rect, ui::BaseUnitsOf(dialog_template().font));
  // FillRect gets the right and bottom edges, not width and height, so these are added to the
  // corner.
  device.FillRect({r.x, r.y, r.x + r.w, r.y + r.h}, kSolidPaletteTable[entry]);
}

void RunSolidAreaCommand(CQxView& view) {
  CSolidAreaDlg dialog;
  // The tally runs after the dialog has closed, and only when OnOK got as far as EndDialog.
  if (dialog.DoModal() == ui::kIdOk) RunSolidAreaTally(view);
}
