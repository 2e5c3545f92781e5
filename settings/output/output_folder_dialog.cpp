// Dialog 132: the output folder of each format, the source's own folder or a chosen one.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "core/text_lines.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "settings/output/output_naming_dialogs.h"

namespace {

namespace ui = plat::ui;

OutputNamingState DefaultNamingState() { return {}; }

// One row of the dialog: its controls, the settings it edits (the DXF/DWG row edits two of
// each) and the title of its folder chooser.
struct FolderRow {
  int group;
  int check;
  int browse;
  int edit;
  int32_t* modes[2];
  char* folders[2];
  const char* title;  // UTF-8
};

constexpr int kJwcRow = 0, kJwwRow = 1, kDxfRow = 2, kPdfRow = 3, kEmfRow = 4, kSfcRow = 5;

FolderRow RowOf(int row) {
  ProgramSettingsState& s = ProgramSettings;
  switch (row) {
    case kJwcRow:
      return {kFolderJwcGroup, kFolderJwcCheck, kFolderJwcBrowse, kFolderJwcEdit,
              {&s.s7FNM, nullptr}, {s.sNWJC, nullptr},
              "JWCファイルを出力する\nフォルダを指定してください"};
    case kJwwRow:
      return {kFolderJwwGroup, kFolderJwwCheck, kFolderJwwBrowse, kFolderJwwEdit,
              {&s.s7GNM, nullptr}, {s.sNWJW, nullptr},
              "JWWファイルを出力する\nフォルダを指定してください"};
    case kDxfRow:
      return {kFolderDxfGroup, kFolderDxfCheck, kFolderDxfBrowse, kFolderDxfEdit,
              {&s.s6FNM, &s.s8FNM}, {s.sNWDX, s.sNWDW},
              "DXF・DWGファイルを出力する\nフォルダを指定してください"};
    case kPdfRow:
      return {kFolderPdfGroup, kFolderPdfCheck, kFolderPdfBrowse, kFolderPdfEdit,
              {&s.sPFNM, nullptr}, {s.sNWPD, nullptr},
              "ＰＤＦファイルを出力する\nフォルダを指定してください"};
    case kEmfRow:
      return {kFolderEmfGroup, kFolderEmfCheck, kFolderEmfBrowse, kFolderEmfEdit,
              {&s.sPFNE, nullptr}, {s.sNWEM, nullptr},
              "emfファイルを出力する\nフォルダを指定してください"};
    default:
      return {kFolderSfcGroup, kFolderSfcCheck, kFolderSfcBrowse, kFolderSfcEdit,
              {&s.s9FNM, nullptr}, {s.sNWSF, nullptr},
              "SFC・SFXファイルを出力する\nフォルダを指定してください"};
  }
}

// The row a control belongs to, or -1.
int RowOfControl(int id) {
  for (int row = 0; row < COutputFolderDlg::kRows; ++row) {
    const FolderRow r = RowOf(row);
    if (id == r.check || id == r.browse || id == r.edit) return row;
  }
  return -1;
}

void StoreFolder(const FolderRow& r, const std::string& cp932) {
  for (char* folder : r.folders) {
    if (folder == nullptr) continue;
    std::memset(folder, 0, kMaxPath);
    std::memcpy(folder, cp932.data(), std::min(cp932.size(), size_t(kMaxPath - 1)));
  }
}

bool RowSelected(int row, int rows) {
  switch (rows) {
    case kFolderRowsAll: return row != kSfcRow;
    case kFolderRowsDxf: return row == kDxfRow;
    case kFolderRowsJwc: return row == kJwcRow;
    case kFolderRowsJww: return row == kJwwRow;
    case kFolderRowsPdf:
    case 6: return row == kPdfRow;
    case kFolderRowsEmf: return row == kEmfRow;
    default: return false;
  }
}

// The rows the dialog shows stand one under the other from the top, and the dialog ends
// below the last of them: a batch that shows one row showed it amid an empty dialog.
ui::DialogTemplate OutputFolderTemplate(int rows) {
  struct Layout {
    int row;
    const char* caption;
  };
  const Layout layouts[] = {{kJwcRow, "ＪＷＣファイルを出力するフォルダ"},
                            {kJwwRow, "ＪＷＷファイルを出力するフォルダ"},
                            {kDxfRow, "ＤＸＦ・ＤＷＧファイルを出力するフォルダ"},
                            {kPdfRow, "ＰＤＦファイルを出力するフォルダ"},
                            {kEmfRow, "ＥＭＦファイルを出力するフォルダ"},
                            {kSfcRow, "ＳＦＣファイルを出力するフォルダ"}};
  constexpr int kFirstTop = 7;
  constexpr int kRowStep = 42;
  std::vector<ui::Control> c;
  int next_top = kFirstTop;
  for (const Layout& l : layouts) {
    // A row not shown keeps its controls (hidden) at the first row's place.
    const bool shown = RowSelected(l.row, rows);
    const int top = shown ? next_top : kFirstTop;
    if (shown) next_top += kRowStep;
    const FolderRow r = RowOf(l.row);
    c.push_back(ui::GroupBox(l.caption, {7, top, 290, 38}, r.group));
    c.push_back(ui::CheckBox(r.check, "変換元ファイルと同一フォルダに出力", {15, top + 11, 200, 10}));
    c.push_back(ui::Edit(r.edit, {15, top + 22, 226, 12}, ui::kAutoHScroll));
    c.push_back(ui::Button(r.browse, "参照", {245, top + 21, 44, 14}));
  }
  const int buttons = next_top + 3;
  c.push_back(ui::Button(ui::kIdOk, "Ｏ  Ｋ", {173, buttons, 60, 15}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "キャンセル", {237, buttons, 60, 15}));
  return {132, "出力するファイルを収納するフォルダ", 304, buttons + 22, {"Terminal", 10}, std::move(c)};
}

}  // namespace

OutputNamingState QxOutputNaming;
void ResetOutputNaming() { QxOutputNaming = DefaultNamingState(); }

COutputFolderDlg::COutputFolderDlg(ui::Dialog* parent)
    : Dialog(OutputFolderTemplate(QxOutputNaming.QxOutputFolderRows), parent) {}

bool COutputFolderDlg::OnInitDialog() {
  for (int row = 0; row < kRows; ++row) {
    const FolderRow r = RowOf(row);
    same_folder_[row] = *r.modes[0] == 0 ? 1 : 0;
    folders_[row] = std::string(r.folders[0], strnlen(r.folders[0], kMaxPath));
  }
  Dialog::OnInitDialog();
  for (int row = 0; row < kRows; ++row) {
    const FolderRow r = RowOf(row);
    SetLimitText(r.edit, 255);
    const bool shown = RowSelected(row, QxOutputNaming.QxOutputFolderRows);
    ShowItem(r.group, shown);
    ShowItem(r.check, shown);
    ShowItem(r.edit, false);
    ShowItem(r.browse, false);
    if (shown) ShowFolderControls(row);
  }
  return true;
}

void COutputFolderDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int row = 0; row < kRows; ++row) {
    const FolderRow r = RowOf(row);
    ui::DdxCheck(dx, r.check, same_folder_[row]);
    ui::DdxCp932(dx, r.edit, folders_[row], 255);
  }
}

void COutputFolderDlg::ShowFolderControls(int row) {
  const FolderRow r = RowOf(row);
  const bool chosen_folder = Check(r.check) == 0;
  ShowItem(r.edit, chosen_folder);
  ShowItem(r.browse, chosen_folder);
}

void COutputFolderDlg::OnCommand(int id) {
  const int row = RowOfControl(id);
  if (row < 0 || row == kSfcRow) {
    Dialog::OnCommand(id);
    return;
  }
  const FolderRow r = RowOf(row);
  if (id == r.check) {
    ShowFolderControls(row);
  } else if (id == r.browse) {
    char folder[kMaxPath] = {};
    std::memcpy(folder, r.folders[0], kMaxPath - 1);
    StripTrailingBackslashes(folder);
    if (BrowseForFolder(folder, plat::text::Cp932Literal(r.title).c_str()) == 1) {
      // The chosen folder is stored at once; Cancel keeps it.
      SetItemText(r.edit, plat::text::DisplayText(folder));
      StoreFolder(r, folder);
    }
  }
}

void COutputFolderDlg::OnFocusChange(int id, bool gained) {
  const int row = RowOfControl(id);
  if (row < 0 || id != RowOf(row).edit) return;
  std::string text;
  if (!plat::text::FromUserText(ItemText(id), &text)) return;  // OK reports it
  if (gained) {
    remembered_[row] = text;
    return;
  }
  // An empty edit names no folder: nothing to offer to create.
  if (text.empty()) return;
  bool declined = false;
  if (ConfirmCreateFolder(text.c_str(), &declined) != 0 && !declined) {
    // The user wanted the folder but it could not be made: back to the text the edit had.
    SetItemText(id, plat::text::DisplayText(remembered_[row]));
    StoreFolder(RowOf(row), remembered_[row]);
  }
}

void COutputFolderDlg::OnOK() {
  if (!UpdateData(true)) return;
  for (int row = 0; row < kRows; ++row) {
    const FolderRow r = RowOf(row);
    StoreFolder(r, folders_[row]);
    for (int32_t* mode : r.modes) {
      if (mode) *mode = same_folder_[row] ? 0 : 1;
    }
  }
  EndDialog(ui::kIdOk);
}

void COutputFolderDlg::OnDestroy() { QxOutputNaming.QxOutputFolderRows = kFolderRowsAll; }
