#include "installer/uninstaller.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/settings_file.h"
#include "installer/install_record.h"
#include "installer/installer_state.h"
#include "installer/setup_info.h"
#include "installer/shortcuts.h"
#include "platform/fs/fs.h"
#include "platform/fs/own_files.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "settings/output/template_store.h"

namespace {

namespace fs = plat::fs;
namespace sys = plat::sys;
namespace ui = plat::ui;
using plat::text::Cp932Literal;
using plat::text::DisplayText;

constexpr int kStatus = 1010;
constexpr int kIcon = 1014;
constexpr int kQuestion = 1018;

// The files the suite makes at run time in its folders, by their exact names: the central
// file and its companions, the work files of the readers and writers, the files it keeps
// beside its settings. What it installed is known from the uninstall entry and the file
// entries; outputs it writes for the user there (Qov.jwf, the property CSV, reports) and
// every other file are the user's.
constexpr const char* kRunTimeFiles[] = {
    // the central file, its lock, the thumbnail copy, the diagnostic log
    "$QX_DAT$.QOV", "$QX_DAT$.LCK", "$QX_SUM$.TMP", "$QX_LOG$.TXT",
    // section files and the other work files of a drawing
    "$QX_STR$.TMP", "$QX_LAY$.TMP", "$QX_LIN$.TMP", "$QX_BRO$.TMP", "$QX_BDA$.TMP", "$QX_ENT$.TMP",
    "$QX_DIM$.TMP", "$QX_REN$.TMP", "$QX_SUB$.TMP", "$QX_FON$.TMP", "$QX_REF$.TMP", "$QX_LPR$.TMP",
    "$JW_LAY$.TMP", "$IND_B$.TMP",
    // the JWC and JWW writers, the symbol catalogue, the PDF writer, the JWW reader's log
    "$J_HED$.TMP", "$J_LINE$.TMP", "$J_ARC$.TMP", "$J_STR$.TMP", "$J_STR2$.TMP", "$J_POIN$.TMP",
    "$J_LAY$.TMP", "$J_SOLI$.TMP", "$J_DIME$.TMP", "$QovJwk$.DXF", "JWK_LIST.TMP", "JWK_BRO.TMP",
    "PdfLine.tmp", "PdfStr.tmp", "PdfZip.tmp", "jww_read.txt",
    // kept beside the settings: history, layer settings, template clipboard, the DXF header
    // templates, the version check, the launcher's hand-off
    "MirkInd.QOV", "QovLayP.QOV", "ds_copy_dat.tmp", "ZQ_HED.DAT", "ZQ_HED13.DAT", "ZQ_HED2K.DAT",
    "ZQ_HED_ST.DAT", "ZQ_HED13_ST.DAT", "ZQ_HED2K_ST.DAT", "$QovVersion$.qov", "$QovNotices$.qov",
    "Pennrow.dat", ".Pennrow.lock"};
// The joined PDF's page files: this prefix, four digits and this extension.
constexpr const char* kJoinedPagePrefix = "len_";
constexpr const char* kJoinedPageExtension = ".tmp";
// Folders the suite makes in its folders; removed when nothing is left in them.
constexpr const char* kRunTimeFolders[] = {"temp$TFC_i$", "temp$TFC_o$", "JwwBmp"};
constexpr const char* kProductExtensions[] = {".cfg", ".qov", ".txt", ".tmp", ".dat"};

bool SameName(std::string_view a, std::string_view b) {
  std::string na;
  std::string nb;
  // Names are compared as the file system shows them; a name without a Linux form differs.
  return fs::ToNative(std::string(a), &na) && fs::ToNative(std::string(b), &nb) &&
         fs::EqualsCaseBlind(fs::SplitPath(na).name + fs::SplitPath(na).ext,
                             fs::SplitPath(nb).name + fs::SplitPath(nb).ext);
}

bool IsSettingsFile(const std::string& name) {
  return SameName(name, kSettingsFileName) || SameName(name, kTemplateStoreName);
}

bool IsJoinedPageFile(const std::string& name) {
  const size_t prefix = std::strlen(kJoinedPagePrefix);
  const size_t ext = std::strlen(kJoinedPageExtension);
  if (name.size() != prefix + 4 + ext || name.compare(0, prefix, kJoinedPagePrefix) != 0 ||
      name.compare(prefix + 4, ext, kJoinedPageExtension) != 0) {
    return false;
  }
  for (size_t i = prefix; i < prefix + 4; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

bool IsRunTimeFolder(const std::string& name) {
  for (const char* f : kRunTimeFolders) {
    if (name == f) return true;
  }
  return false;
}

enum class Kind { kFile, kFolder, kLink, kOther, kMissing };

Kind KindOf(const std::string& path) {
  std::string native;
  struct stat st;
  if (!fs::ToNative(path, &native) || lstat(native.c_str(), &st) != 0) return Kind::kMissing;
  if (S_ISREG(st.st_mode)) return Kind::kFile;
  if (S_ISDIR(st.st_mode)) return Kind::kFolder;
  if (S_ISLNK(st.st_mode)) return Kind::kLink;
  return Kind::kOther;
}

// Removes a file or link of the list directly (lookups are case-blind, so a name found in
// the listing is passed as it is).
bool RemoveEntry(const std::string& path) { return fs::Remove(path); }

// The temporary files and private folders of the suite's runs in `folder` whose run has
// ended (one still at work keeps its own, and the folder stays).
void RemoveEndedRunFiles(const std::string& folder) {
  std::string native;
  if (fs::ToNative(folder, &native)) fs::RemoveStaleTempFiles(native);
  fs::RemoveStalePrivateFolders(folder);
}

int AskDeleteFile(const std::string& path) {
  CDeleteConfirmDlg dialog(path + Cp932Literal(" - このファイルを削除してもいいですか？"));
  return dialog.DoModal();
}

// The walk of one folder the installation made (relative `rel`, "" for the installation
// folder). 1, 0 when something stays, -1 on Cancel.
int WalkFolder(const std::string& rel, bool* kept) {
  const std::string folder = QxInstaller.InstallFolder + rel;
  const InstallRecord& record = QxInstaller.Record;
  RemoveEndedRunFiles(folder);
  for (const fs::Entry& e : fs::List(folder, "*.*")) {
    const std::string path = folder + e.name;
    const std::string rel_path = rel + e.name;
    const Kind kind = KindOf(path);
    if (kind == Kind::kFolder) {
      if (record.folders.count(rel_path + "/") == 0) {
        // The suite's own work folder goes when it is empty; any other is the user's.
        if (!IsRunTimeFolder(e.name) || !fs::RemoveFolder(path)) *kept = true;
        continue;
      }
      if (WalkFolder(rel_path + "/", kept) < 0) return -1;
      continue;
    }
    if (kind != Kind::kFile && kind != Kind::kLink) {
      *kept = true;
      continue;
    }
    bool remove = false;
    if (record.files.count(rel_path)) {
      remove = true;
    } else if (IsSettingsFile(e.name)) {
      remove = !QxInstaller.KeepSettings;
    } else if (IsKnownProductFile(e.name) == 0) {
      remove = true;
    } else if (HasProductExtension(e.name)) {
      int answer = QxInstaller.DeleteAll ? ui::kIdYes : AskDeleteFile(path);
      if (answer == ui::kIdCancel) return -1;
      if (answer == kIdDeleteAll) QxInstaller.DeleteAll = true;
      remove = answer == ui::kIdYes || answer == kIdDeleteAll;
    }
    if (!remove) {
      *kept = true;
    } else if (!DeleteInstalledFile(path)) {
      *kept = true;
    }
  }
  const bool made = rel.empty() ? record.folders.count("./") > 0 : record.folders.count(rel) > 0;
  if (made && !rel.empty()) fs::RemoveFolder(folder);  // only when empty
  return 1;
}

void DeleteRegEntries() {
  for (int n = 1;; ++n) {
    std::string entry = InfValue("Reg", std::to_string(n));
    if (entry.empty()) break;
    static const std::pair<const char*, int> kRoots[] = {
        {"HKEY_CURRENT_USER\\", 0}, {"HKEY_LOCAL_MACHINE\\", 1}, {"HKEY_CLASSES_ROOT\\", 2}};
    int root = -1;
    std::string key;
    for (const auto& [prefix, id] : kRoots) {
      std::string_view p(prefix);
      if (entry.size() > p.size() && entry.compare(0, p.size(), p) == 0) {
        root = id;
        key = entry.substr(p.size());
      }
    }
    if (root < 0) {
      InstallerError("Regセクションがおかしいです。");
      continue;
    }
    // The file-type keys have no counterpart here: this installer makes none.
    if (root == 2) continue;
    sys::RegistryDeleteKey(root == 0 ? sys::Hive::kCurrentUser : sys::Hive::kLocalMachine, key);
  }
}

}  // namespace

int IsKnownProductFile(const std::string& name) {
  for (const char* known : kRunTimeFiles) {
    if (SameName(name, known)) return 0;
  }
  return IsJoinedPageFile(name) ? 0 : -1;
}

bool HasProductExtension(const std::string& name) {
  const std::string ext = fs::SplitPath(name).ext;
  for (const char* e : kProductExtensions) {
    if (fs::EqualsCaseBlind(ext, e)) return true;
  }
  return false;
}

int DeleteInstalledFile(const std::string& path) {
  const Kind kind = KindOf(path);
  if (kind == Kind::kMissing) return 1;
  if ((kind == Kind::kFile || kind == Kind::kLink) && RemoveEntry(path)) return 1;
  QxInstaller.FailedFiles.push_back(path);
  InstallerError("%sの削除に失敗しました。このファイルをスキップして処理を続行します。", path.c_str());
  return 0;
}

int DeleteFolderTree(const std::string& folder) {
  QxInstaller.InstallFolder = AddTrailingSeparator(folder);
  if (IsSystemRootFolder(QxInstaller.InstallFolder) ||
      IsInsideStagedSuite(QxInstaller.InstallFolder)) {
    return 0;
  }
  bool kept = false;
  if (WalkFolder("", &kept) < 0) return 0;
  if (QxInstaller.Record.folders.count("./")) fs::RemoveFolder(QxInstaller.InstallFolder);
  const bool made = QxInstaller.Record.folders.count("./") > 0;
  return (kept || (made && fs::Exists(QxInstaller.InstallFolder))) ? 0 : 1;
}

int RemoveInstallation() {
  int result = 1;
  QxInstaller.KeepSettings =
      InstallerQuestion(false,
                        "Ordavinの運用設定ファイル「Mirk.CFG」と「QovWD.QOV」\nを消去して宜しいですか？\n\n"
                        "「はい」を選ぶと、これらも消去します。次にインストールしたときは、"
                        "初期設定から始まります。\n"
                        "「いいえ」を選ぶと、これらを残します。次にインストールしたときは、"
                        "これまでの変換設定のまま使えます。\n\n消去して宜しいですか？") != ui::kIdYes;
  DeleteRegEntries();
  QxInstaller.Record = ReadInstallRecord();
  // The file entries, then the information file and the installer, then what the record
  // names besides them.
  for (int n = QxInstaller.FileEntryCount; n >= -1; --n) {
    InfFileEntry e;
    if (ReadInfFileEntry(n, &e) != InfEntryKind::kFile || e.destination.empty()) continue;
    if (!IsPlainPathInside(QxInstaller.InstallFolder, e.relative)) continue;
    if (DeleteInstalledFile(e.destination)) continue;
    result = 0;
    if (n == 1) {
      InstallerError("%s の削除に失敗しました。%sを終了して、もう一度アンインストールをやり直してください。",
                     e.destination.c_str(), QxInstaller.Title.c_str());
      return 0;
    }
  }
  for (const std::string& rel : QxInstaller.Record.files) {
    if (!IsPlainPathInside(QxInstaller.InstallFolder, rel)) continue;
    if (!DeleteInstalledFile(QxInstaller.InstallFolder + rel)) result = 0;
  }
  if (!DeleteFolderTree(QxInstaller.InstallFolder)) result = 0;
  sys::RegistryDeleteKey(sys::Hive::kLocalMachine, kUninstallRoot + QxInstaller.Folder);
  UpdateShortcuts(kShortcutPrograms, true);
  UpdateShortcuts(kShortcutDesktop, true);
  UpdateShortcuts(kShortcutStartup, true);
  return result;
}

namespace {

ui::DialogTemplate UninstallTemplate() {
  return {101, "", 220, 70, {"ＭＳ Ｐゴシック", 9}, {
      ui::Label(kStatus, "削除しています...", {10, 10, 200, 30}),
      ui::Button(ui::kIdCancel, "終了", {85, 48, 50, 14}, ui::kDisabled | ui::kDefaultButton),
  }};
}

ui::DialogTemplate DeleteConfirmTemplate() {
  return {111, "削除の確認", 260, 74, {"ＭＳ Ｐゴシック", 9}, {
      ui::Label(kIcon, "？", {10, 10, 20, 20}, ui::kCenter | ui::kSunken),
      ui::Label(kQuestion, "", {38, 10, 214, 32}),
      ui::Button(ui::kIdYes, "はい(&Y)", {8, 52, 56, 14}, ui::kDefaultButton),
      ui::Button(kIdDeleteAll, "すべて削除(&A)", {70, 52, 56, 14}),
      ui::Button(ui::kIdNo, "いいえ(&N)", {132, 52, 56, 14}),
      ui::Button(ui::kIdCancel, "キャンセル", {194, 52, 56, 14}),
  }};
}

}  // namespace

CUninstallDlg::CUninstallDlg() : Dialog(UninstallTemplate()) {}

bool CUninstallDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText(DisplayText(QxInstaller.Title + Cp932Literal("の削除")));
  if (QxInstaller.RunLater) {
    QxInstaller.RunLater([this] { Run(); });
  } else {
    Run();
  }
  return true;
}

void CUninstallDlg::Run() {
  removal_result = RemoveInstallation();
  if (removal_result) {
    SetItemText(kStatus, DisplayText(QxInstaller.Title + Cp932Literal("は正常に削除されました。")));
  } else {
    SetItemText(kStatus, DisplayText(QxInstaller.InstallFolder +
                                     Cp932Literal(" にはまだファイルが残っています。\n"
                                                  "必要に応じ後で削除してください。")));
  }
  EnableItem(ui::kIdCancel, true);
  SetFocus(ui::kIdCancel);
}

void CUninstallDlg::OnCommand(int id) {
  if (id == ui::kIdCancel && IsItemEnabled(ui::kIdCancel)) EndDialog(ui::kIdCancel);
}

CDeleteConfirmDlg::CDeleteConfirmDlg(std::string question_cp932)
    : Dialog(DeleteConfirmTemplate()), question_(std::move(question_cp932)) {}

bool CDeleteConfirmDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetItemText(kQuestion, DisplayText(question_));
  return true;
}

void CDeleteConfirmDlg::OnCommand(int id) { EndDialog(id); }

int RunUninstall(const std::string& installer_path) {
  fs::PathParts parts = fs::SplitPath(installer_path);
  QxInstaller.InstallerFolder = AddTrailingSeparator(parts.folder);
  QxInstaller.InstallerName = parts.name + parts.ext;
  if (!LoadSetupInfo()) return 0;
  QxInstaller.InstallFolder = QxInstaller.InstallerFolder;
  QxInstaller.FileEntryCount = CountInfEntries("Warnel");
  if (IsSystemRootFolder(QxInstaller.InstallFolder) ||
      IsInsideStagedSuite(QxInstaller.InstallFolder)) {
    InstallerMessage("%s内のOrdavinをアンインストールできません。", QxInstaller.InstallFolder.c_str());
    return 0;
  }
  CUninstallDlg dialog;
  dialog.DoModal();
  return 1;
}

int StartUninstall(const std::string& installer_path) {
  fs::PathParts parts = fs::SplitPath(installer_path);
  QxInstaller.InstallerFolder = AddTrailingSeparator(parts.folder);
  QxInstaller.InstallerName = parts.name + parts.ext;
  if (!LoadSetupInfo()) return 0;
  // A suite that runs without installation (the build's program folder) is no installation.
  if (IsSystemRootFolder(QxInstaller.InstallerFolder) ||
      IsInsideStagedSuite(QxInstaller.InstallerFolder)) {
    InstallerMessage("%s内のOrdavinをアンインストールできません。", QxInstaller.InstallerFolder.c_str());
    return 0;
  }
  std::string question = QxInstaller.Title + Cp932Literal("を削除します");
  if (QxInstaller.Tsr) {
    question += Cp932Literal("まだ常駐している場合は、今すぐ終了させてからOKボタンを押してください。");
  }
  if (InstallerQuestion(true, "%s", question.c_str()) != ui::kIdOk) return 1;
  return RunUninstall(installer_path);
}
