#include "app/convert/history_work_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/convert/load_drawing.h"
#include "app/convert/open_history.h"
#include "app/convert/shell_state.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "store/store_state.h"
#include "view/view_state.h"

namespace {

namespace ui = plat::ui;

// ---------------------------------------------------------------------------------------
// Dialog 130.

constexpr int kHistoryList = 1000;
// The longest line taken from the history file (the entry buffer holds one more byte).
constexpr size_t kHistoryLineMax = kHistoryRecordSize - 1;
// A history file larger than this is not a history file of the program.
constexpr int64_t kHistoryFileMax = 4 * 1024 * 1024;

ui::DialogTemplate HistoryTemplate() {
  return {130, "経歴リストから開く", 300, 180, {"Terminal", 10}, {
      ui::List(kHistoryList, {6, 6, 288, 150}, ui::kNotify | ui::kVScroll),
      ui::Button(ui::kIdOk, "開く", {170, 160, 58, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {236, 160, 58, 14}),
  }};
}

// The lines of the history text file: its count, then as many entries (CR LF or LF ends,
// each cut to kHistoryLineMax bytes without splitting a character).
std::vector<std::string> ReadHistoryEntries() {
  char path[kMaxPath];
  WorkFolderPath(path, kHistoryTextFileName);
  std::vector<std::string> entries;
  plat::fs::File f = plat::fs::File::Open(path, "rb");
  if (!f) return entries;
  std::string bytes;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    bytes.append(buffer, got);
    if (int64_t(bytes.size()) > kHistoryFileMax) return entries;
  }
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line.substr(0, plat::text::SafeCutLength(line, kHistoryLineMax)));
    at = end + 1;
  }
  if (lines.empty()) return entries;
  int count = 0;
  if (!ui::ParseInt(lines[0], &count) || count < 0) count = 0;
  for (size_t i = 1; i < lines.size() && int(i) <= count; ++i) {
    if (IsWholeHistoryEntry(lines[i])) entries.push_back(lines[i]);  // a cut line names no file
  }
  return entries;
}

}  // namespace

CHistoryOpenDlg::CHistoryOpenDlg(ui::Dialog* parent) : Dialog(HistoryTemplate(), parent) {}

bool CHistoryOpenDlg::OnInitDialog() {
  const bool ok = Dialog::OnInitDialog();
  for (const std::string& entry : ReadHistoryEntries()) {
    AddString(kHistoryList, plat::text::DisplayText(entry));
  }
  return ok;
}

int CHistoryOpenDlg::GetSelectedPath() {
  const int s = Selection(kHistoryList);
  if (s < 0) return -1;
  std::string entry;
  if (!plat::text::FromUserText(ItemString(kHistoryList, s), &entry)) entry.clear();
  std::memset(QxHistory.HistoryRecord, 0, sizeof QxHistory.HistoryRecord);
  std::memcpy(QxHistory.HistoryRecord, entry.data(),
              std::min(entry.size(), sizeof QxHistory.HistoryRecord - 1));
  HistoryLineToPath();
  if (QxShell.QxSourcePath[0] != '\0' && plat::fs::IsFile(QxShell.QxSourcePath)) return 0;
  ShowErrorBox("ファイルを開けません(%s)", QxShell.QxSourcePath);
  return -1;
}

// Without a selection nothing is opened and the dialog stays open; the last opened path is
// taken over only for a file that exists.
void CHistoryOpenDlg::OpenSelected() {
  if (Selection(kHistoryList) < 0) return;
  if (GetSelectedPath() == 0) {
    char path[kMaxPath];
    std::memcpy(path, QxShell.QxSourcePath, sizeof path);
    std::memcpy(QxShell.QxLastOpenedPath, QxShell.QxSourcePath, sizeof QxShell.QxLastOpenedPath);
    LoadDrawing(0, path);
  }
  EndDialog(ui::kIdOk);
}

void CHistoryOpenDlg::OnOK() { OpenSelected(); }

void CHistoryOpenDlg::OnDoubleClick(int id) {
  if (id == kHistoryList) OpenSelected();
}

// ---------------------------------------------------------------------------------------
// Dialog 226.

namespace {

constexpr int kFolderEdit = 1499;
constexpr int kBrowse = 1119;
constexpr size_t kFolderMaxChars = 250;
constexpr const char* kProfileKey = "Software\\Halvet\\Ordavin";

ui::DialogTemplate WorkDirTemplate() {
  return {226, "作業フォルダの設定変更", 260, 96, {"ＭＳ Ｐゴシック", 9}, {
      ui::Edit(kFolderEdit, {8, 8, 200, 14}, ui::kAutoHScroll),
      ui::Button(kBrowse, "参照", {214, 8, 38, 14}),
      ui::Label(ui::kStaticId,
                "作業フォルダの初期設定はOrdavin本体の収納場所\nになっていますが、変更することが可能です。\n"
                "変更することにより設定値等を切り替えることが可能です。",
                {8, 30, 200, 34}),
      ui::Button(ui::kIdOk, "OK", {136, 72, 54, 16}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {198, 72, 54, 16}),
  }};
}

// The work folder as the edit shows it: without the trailing '/' the program keeps.
std::string ShownFolder(std::string cp932) {
  if (cp932.size() > 1 && cp932.back() == '/') cp932.pop_back();
  return plat::text::DisplayText(cp932);
}

}  // namespace

CWorkDirDlg::CWorkDirDlg(ui::Dialog* parent) : Dialog(WorkDirTemplate(), parent) {
  folder_ = ShownFolder(QxFolders.WorkFolder);
}

void CWorkDirDlg::DoDataExchange(ui::DataExchange& dx) { ui::DdxText(dx, kFolderEdit, folder_); }

void CWorkDirDlg::OnCommand(int id) {
  if (id == kBrowse) {
    std::string folder;
    if (!plat::text::FromUserText(folder_, &folder)) folder = QxFolders.WorkFolder;
    if (ui::ChooseFolder(&folder, "作業フォルダを指定してください")) {
      folder_ = plat::text::DisplayText(folder);
    }
    UpdateData(false);
    return;
  }
  Dialog::OnCommand(id);
}

void CWorkDirDlg::OnOK() {
  if (!UpdateData(true)) return;
  size_t chars = 0;
  for (unsigned char c : folder_) {
    if ((c & 0xC0) != 0x80) ++chars;
  }
  std::string folder;
  if (!plat::text::FromUserText(folder_, &folder) || folder.empty() || chars > kFolderMaxChars) {
    ShowInfoBox("%sは利用できません", folder.c_str());
    return;
  }
  // A relative folder would change its meaning with the current folder: it is taken from
  // the current folder now and kept absolute.
  if (folder.front() != '/') {
    std::string current = plat::fs::CurrentFolder();
    if (!current.empty() && current.back() != '/') current += '/';
    folder = current + folder;
  }
  folder = std::filesystem::path(folder).lexically_normal().string();
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The folder, its '/' and the settings file's name must fit a path.
  if (folder.size() + 1 + std::strlen(kSettingsFileName) >= kMaxPath) {
    ShowInfoBox("%sは利用できません", folder.c_str());
    return;
  }
  const std::string settings = folder + (folder.back() == '/' ? "" : "/") + kSettingsFileName;
  if (FileExists(settings.c_str()) == 0) {
    ShowInfoBox(
        "%sは\nOrdavinで利用できるフォルダではありません。\n指定できるフォルダはOrdavinを過去に"
        "インストールした実績のあるフォルダだけです。\nもし、指定フォルダを指定したい場合はインストール"
        "プログラム(Qov***.exe)を使用してください。",
        folder.c_str());
    return;
  }
  WriteSettings(0);
  std::string work = folder;
  if (work.back() != '/') work += '/';
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work.c_str());
  plat::sys::RegistryWrite(plat::sys::Hive::kCurrentUser, kProfileKey, "WorkDir", folder);
  QxWalk.QxPaintSuspended = 0;
  QxDrawingMode.QxFreshDrawing = 1;
  QxDrawingMode.QxFitPending = 1;
  QxViewWindow.home_pending = 1;
  ReadSettings(0);
  LoadFileHistory();
  EndDialog(ui::kIdOk);
}
