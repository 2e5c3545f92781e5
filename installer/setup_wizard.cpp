/*
 * Drives the installation dialog and keeps its choices in the shared QxInstaller, from which the
 * copy loop and the closing message read them. OnCommand uses page_ to decide what the Next button
 * does: check the folder, or store the shortcut choices and start copying. ShowPage sets which
 * controls are visible and enabled, so each page change goes through it. StartCopy must reset
 * Step, Error and FailedFiles before CopyStep runs, because the loop counts on Step and FinishCopy
 * builds its message from the other two. Finish stays disabled until FinishCopy has run.
 */
#include "installer/setup_wizard.h"

#include <cstdio>

#include "core/outside_programs.h"
#include "installer/install_steps.h"
#include "installer/installer_state.h"
#include "installer/setup_info.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog_backend.h"

namespace {

namespace fs = plat::fs;
namespace ui = plat::ui;
using plat::text::Cp932Literal;
using plat::text::DisplayText;

// Page 100.
constexpr int kPrompt = 1000;
constexpr int kFolderEdit = 1001;
constexpr int kBrowse = 1002;
constexpr int kReadMe = 1019;
constexpr int kNoteHead = 1020;
constexpr int kNote = 1021;
// Page 107.
constexpr int kDesktopCheck = 1005;
constexpr int kStartMenuCheck = 1006;
// Page 103.
constexpr int kCopyStatus = 1008;
constexpr int kProgress = 1003;
constexpr int kRemovalHint = 1012;

// ShowPage shows and hides controls through these three lists. A control missing from them keeps
// the visibility it has in the template on all pages.
constexpr int kFolderPage[] = {kPrompt, kFolderEdit, kBrowse, kReadMe, kNoteHead, kNote};
constexpr int kOptionsPage[] = {kStartMenuCheck, kDesktopCheck};
constexpr int kCopyPage[] = {kCopyStatus, kProgress, kRemovalHint};

// Longest folder the edit takes, and free space below which the wizard asks (100 MB).
constexpr size_t kMaxFolderChars = 259;
constexpr uint64_t kFreeSpaceWanted = 104857600;
// Read-me: longest line, and the text's limit for appending.
constexpr size_t kReadMeLineMax = 2048;
constexpr size_t kReadMeTextMax = 29696;

// Controls of different pages share the same area, and Next and Finish have the same rectangle, so
// ShowPage must hide one set before the window is usable.
ui::DialogTemplate WizardTemplate() {
  return {100, "", 320, 222, {"ＭＳ Ｐゴシック", 9}, {
      ui::Label(kPrompt, "", {10, 8, 300, 10}),
      ui::Edit(kFolderEdit, {10, 20, 240, 13}, ui::kAutoHScroll),
      ui::Button(kBrowse, "参照(&B)...", {256, 19, 56, 14}),
      ui::Label(kNoteHead, "ご注意：", {10, 38, 32, 10}),
      ui::Label(kNote, "Ordavinが動作している場合は終了させてから「次へ」を押してください。",
                {42, 38, 270, 10}),
      ui::Edit(kReadMe, {10, 52, 302, 140}, ui::kMultiLine | ui::kReadOnly | ui::kVScroll),
      ui::CheckBox(kStartMenuCheck, "スタートメニューに登録する", {30, 40, 260, 12}, ui::kHidden),
      ui::CheckBox(kDesktopCheck, "デスクトップにショートカットを作成する", {30, 62, 260, 12},
                   ui::kHidden),
      ui::Label(kCopyStatus, "ファイルをコピーしています...", {10, 30, 300, 40}, ui::kHidden),
      ui::ProgressBar(kProgress, {10, 76, 300, 12}),
      ui::Label(kRemovalHint, "", {10, 100, 300, 24}, ui::kHidden),
      ui::Button(kIdWizardBack, "< 戻る(&B)", {100, 202, 50, 14}, ui::kDisabled),
      ui::Button(kIdWizardNext, "次へ(&N) >", {150, 202, 50, 14}, ui::kDefaultButton),
      ui::Button(kIdWizardFinish, "完了", {150, 202, 50, 14}, ui::kHidden),
      ui::Button(ui::kIdCancel, "キャンセル", {210, 202, 50, 14}),
  }};
}

// The edit holds UTF-8, while the folders in QxInstaller are CP932. Text from the edit passes
// through here before it is compared or stored.
std::string ToCp932(const std::string& utf8) {
  std::string cp932;
  plat::text::FromUserText(utf8, &cp932);
  return cp932;
}

// Adds the file's first line and the lines from the `on` heading up to, but not including, the
// `off` heading. If the file cannot be opened, both strings stay as they were and the caller still
// appends its own notes.
void AppendReadMeFile(std::string* text, std::string* title) {
  const std::string path = QxInstaller.InstallerFolder + "ReadMe.txt";
  fs::File file = fs::File::Open(path, "rb");
  if (!file) {
    InstallerMessage(" %s をオープンできませんでした-112", "ReadMe.txt");
    return;
  }
  const std::string on = Cp932Literal("１、今回の変更内容");
  const std::string off = Cp932Literal("２、運用に必要な環境");
  const std::string diamond = Cp932Literal("◆");
  const std::string indent = "\r\n" + Cp932Literal("　　　　");
  std::string line;
  bool copying = false;
  int lines = 0;
  int appended = 0;
  int c;
  while ((c = std::fgetc(file.get())) != EOF) {
    if (c != '\r') {
      // Bytes beyond the limit are dropped but still read, so an overlong line is shortened and
      // not split in two.
      if (line.size() < kReadMeLineMax) line.push_back(static_cast<char>(c));
      continue;
    }
    // CR ends a line and a following LF is swallowed; another byte goes back for the next line.
    // Text after the last CR is not used, so the file needs a closing line end.
    int next = std::fgetc(file.get());
    if (next != '\n' && next != EOF) std::ungetc(next, file.get());
    ++lines;
    if (lines == 1) *title = line;
    if (line == on) copying = true;
    if (line == off) copying = false;
    // The size is tested before appending, so the text can pass the limit by one line: 29695 bytes
    // plus a 10-byte indent and a 2048-byte line give 31753.
    if ((lines == 1 || copying) && text->size() < kReadMeTextMax) {
      // The first line copied is indented, the second gets a blank line before it to set the title
      // apart, and later ones are indented unless they start with the diamond.
      bool gap = line.rfind(diamond, 0) == 0 || appended == 1;
      *text += gap ? "\r\n\r\n" : indent;
      *text += line;
      ++appended;
    }
    line.clear();
  }
}

}  // namespace

std::string BuildReadMeText(std::string* title) {
  // Cleared first, so a read-me that cannot be opened gives an empty title and OnInitDialog keeps
  // the product title in the caption.
  title->clear();
  std::string text = Cp932Literal(
      "　　　　　　　　　　＜＜Ordavinのインストール＞＞"
      "\r\n　　　　　(インストールに関する留意点は後半に記述しています)\r\n");
  AppendReadMeFile(&text, title);
  text += Cp932Literal(
      "\r\n－－－－－－－－－－インストールに関する留意点－－－－－－－－－－－\r\n"
      "\r\n◆インストール先フォルダについて"
      "\r\n　　新しくインストールするときは、ホームフォルダの ~/.local/share/Ordavin"
      "\r\n　　に入ります。バージョンアップのときは、前回のインストール先が表示されます。"
      "\r\n\r\n◆管理者権限が無い場合のインストール"
      "\r\n　　/opt の下は、書き込みの権限が無いと指定できません。"
      "\r\n　　ホームフォルダの下であれば、メニューとデスクトップのショートカットも、"
      "\r\n　　アンインストールも、そのまま使えます。"
      "\r\n\r\n◆複数のバージョンをインストール"
      "\r\n　　別のフォルダにインストールすれば、古いバージョンも残ります。"
      "\r\n　　運用設定と履歴は、前回使ったフォルダを通じて共有されます。"
      "\r\n　　離れたバージョンを混ぜて使うのは、自己責任でお願いします。"
      "\r\n　　作業フォルダは、本体の設定メニューで切り替えられます。\r\n");
  text += Cp932Literal("\r\n－－－－－－－－－－－－－－－－－－－－－－－－－－－－－－－－－\r\n");
  return text;
}

CSetupWizard::CSetupWizard() : Dialog(WizardTemplate()) {}

bool CSetupWizard::OnInitDialog() {
  Dialog::OnInitDialog();
  SetWindowText(DisplayText(QxInstaller.Title));
  SetItemText(kPrompt, DisplayText(QxInstaller.Title +
                                   Cp932Literal("のインストール先を指定してください")));
  SetLimitText(kFolderEdit, kMaxFolderChars);
  std::string title;
  std::string readme = BuildReadMeText(&title);
  SetItemText(kReadMe, DisplayText(readme));
  if (!title.empty()) SetWindowText(DisplayText(title + Cp932Literal("  インストール")));
  // Both shortcuts are offered as wanted. The boxes are read only when Next is pressed on page
  // 107, so a Tsr product, which skips that page, never uses them.
  SetCheck(kStartMenuCheck, 1);
  SetCheck(kDesktopCheck, 1);
  SetItemText(kRemovalHint,
              DisplayText(Cp932Literal("このソフトを削除するにはアプリケーションメニューの\n「") +
                          QxInstaller.InstallerName + Cp932Literal("の削除」を使ってください。")));
  // Fills the folder edit from QxInstaller.InstallFolder, which must therefore be set before the
  // dialog opens.
  ShowPage(100);
  return true;
}

void CSetupWizard::ShowPage(int page) {
  page_ = page;
  for (int id : kFolderPage) ShowItem(id, page == 100);
  for (int id : kOptionsPage) ShowItem(id, page == 107);
  // The removal hint is in the list so that other pages hide it, but here it waits until
  // FinishCopy shows it.
  for (int id : kCopyPage) ShowItem(id, page == 103 && id != kRemovalHint);
  ShowItem(kIdWizardNext, page != 103);
  ShowItem(kIdWizardFinish, page == 103);
  EnableItem(kIdWizardNext, page != 103);
  EnableItem(kIdWizardFinish, false);
  // CopyStep pumps messages between steps, so Cancel must be disabled or the dialog could end in
  // the middle of the copy.
  EnableItem(ui::kIdCancel, page != 103);
  if (page == 100) SetItemText(kFolderEdit, DisplayText(QxInstaller.InstallFolder));
  if (page == 103) {
    // With 5 steps the range is 0 to 4, and the fourth StepIt already brings the bar to its end.
    SetRange(kProgress, 0, InstallStepCount() - 1);
    SetStep(kProgress, 1);
    SetPos(kProgress, 0);
  }
}

void CSetupWizard::OnCommand(int id) {
  switch (id) {
    case kBrowse:
      Browse();
      break;
    case kIdWizardNext:
      if (page_ == 100) {
        FolderPageNext();
      } else if (page_ == 107) {
        QxInstaller.StartMenu = Check(kStartMenuCheck) != 0;
        QxInstaller.Desktop = Check(kDesktopCheck) != 0;
        StartCopy();
      }
      break;
    case kIdWizardFinish:
      Finish();
      break;
    case ui::kIdCancel:
      if (IsItemEnabled(ui::kIdCancel)) EndDialog(ui::kIdCancel);
      break;
    default:
      break;
  }
}

void CSetupWizard::Browse() {
  std::string folder = ToCp932(ItemText(kFolderEdit));
  if (folder.empty() || !fs::IsFolder(folder)) folder = plat::sys::HomeFolder();
  // The chosen folder only goes into the edit; it is checked when Next is pressed, just like a
  // typed one.
  if (ui::ChooseFolder(&folder, DisplayText(Cp932Literal("参照")))) {
    SetItemText(kFolderEdit, DisplayText(AddTrailingSeparator(folder)));
  }
}

void CSetupWizard::FolderPageNext() {
  std::string typed = ToCp932(ItemText(kFolderEdit));
  std::string folder = AddTrailingSeparator(typed);
  // The root needs its own test because it would pass the next one, which only asks for a leading
  // slash.
  if (folder == "/") {
    InstallerError("ルートディレクトリにはインストールできません。");
    return;
  }
  if (typed.empty() || typed[0] != '/') {
    std::string example = QxInstaller.DefaultFolder;
    if (example.size() > 1) example.pop_back();
    InstallerError("「%s」のように、/ で始まる正しいパス名を指定してください。", example.c_str());
    return;
  }
  // Also never into the folder the installer runs from (or one inside it), nor into a
  // suite that runs without installation: the copy would overwrite the package and its
  // removal would empty it.
  if (IsSystemRootFolder(folder) || IsInstallerOrStagedFolder(folder)) {
    InstallerMessage("%sにはインストールできません。", folder.c_str());
    // This is the one refusal that also replaces the folder, with the default; the others leave
    // the typed text to be corrected.
    QxInstaller.InstallFolder = QxInstaller.DefaultFolder;
    SetItemText(kFolderEdit, DisplayText(QxInstaller.InstallFolder));
    return;
  }
  if (IsSystemWideFolder(folder) && !QxInstaller.Administrator) {
    InstallerMessage("管理者権限がないため、%sは指定できません", folder.c_str());
    return;
  }
  if (!fs::IsFolder(folder)) {
    // Made and taken away again: whether it can be made at all is known now, and Cancel
    // leaves nothing behind.
    std::vector<std::string> created;
    bool made = CreateFolderPath(folder, &created);
    // Goes backwards so that inner folders are removed before the ones holding them. It runs
    // before `made` is tested, so a path that was only partly created is cleared up too.
    for (auto it = created.rbegin(); it != created.rend(); ++it) fs::RemoveFolder(*it);
    if (!made) {
      InstallerError("%sを作成できませんでした。", folder.c_str());
      return;
    }
  }
  uint64_t free_bytes = DriveFreeBytes(folder);
  if (free_bytes < kFreeSpaceWanted) {
    // Rounds down: 104857599 free bytes are reported as 99 MB, while exactly 104857600 raise no
    // question.
    unsigned mb = static_cast<unsigned>(free_bytes / 1048576);
    if (InstallerQuestion(false,
                          "指定されたドライブの残り容量が %uメガバイトしかありません。"
                          "かまわずにインストールしますか？",
                          mb) != ui::kIdYes) {
      return;
    }
  }
  QxInstaller.InstallFolder = folder;
  SetItemText(kFolderEdit, DisplayText(folder));
  if (QxInstaller.Tsr) {
    StartCopy();
  } else {
    ShowPage(107);
  }
}

void CSetupWizard::StartCopy() {
  ShowPage(103);
  QxInstaller.Step = 0;
  QxInstaller.Error = false;
  QxInstaller.FailedFiles.clear();
  // RunLater receives the whole copy as one call that captures `this`, so the wizard must still
  // exist when it runs. Without RunLater, the copy is complete before StartCopy returns.
  if (QxInstaller.RunLater) {
    QxInstaller.RunLater([this] { CopyStep(); });
  } else {
    CopyStep();
  }
}

void CSetupWizard::CopyStep() {
  // Each step lets the window take its input and paint before the next one.
  while (QxInstaller.Step < InstallStepCount()) {
    // The loop only reads Step, so InstallStep has to advance it, after a failure as well, or the
    // loop would not end.
    InstallStep();
    StepIt(kProgress);
    ui::PumpMessages();
  }
  FinishCopy();
}

void CSetupWizard::FinishCopy() {
  ShowItem(kProgress, false);
  // Comes before the test of Error, so that a failure recorded by this call still shows in the
  // message.
  FinishInstall();
  std::string status;
  if (QxInstaller.Error) {
    status = Cp932Literal(
        QxInstaller.Tsr
            ? "インストール中にエラーが発生しました。一度ログインしなおしてからインストールしな"
              "おすか、それでもだめなら一度削除してからインストールしなおすことをお勧めします。"
            : "インストール中にエラーが発生しました。イントール先を変更するなどしてもう一度インストー"
              "ルしなおすことをお勧めします。");
    if (!QxInstaller.FailedFiles.empty()) {
      status += Cp932Literal("\n失敗したファイル: ");
      for (size_t i = 0; i < QxInstaller.FailedFiles.size(); ++i) {
        if (i) status += ", ";
        const std::string& failed = QxInstaller.FailedFiles[i];
        const std::string& folder = QxInstaller.InstallFolder;
        // Shortens files below the installation folder: with "/home/u/app/", the path
        // "/home/u/app/doc/a.txt" is listed as "doc/a.txt". Shortcut files elsewhere keep their
        // full path.
        status += failed.compare(0, folder.size(), folder) == 0 ? failed.substr(folder.size())
                                                                 : failed;
      }
    }
  } else {
    status = Cp932Literal("インストールが完了しました。");
  }
  SetItemText(kCopyStatus, DisplayText(status));
  ShowItem(kRemovalHint, true);
  EnableItem(kIdWizardFinish, true);
  SetFocus(kIdWizardFinish);
}

void CSetupWizard::Finish() {
  if (!IsItemEnabled(kIdWizardFinish)) return;
  fs::ChangeFolder(QxInstaller.InstallFolder);
  std::string open = InfValue("Warnel", "Open");
  if (!open.empty()) {
    // Only a file inside the installation folder is opened.
    const std::string& rel = open;
    // Two dots are refused anywhere in the value, even within a name such as "a..b.txt".
    if (rel[0] != '/' && rel.find("..") == std::string::npos &&
        fs::IsFile(QxInstaller.InstallFolder + rel)) {
      OpenWithDesktopHandler(QxInstaller.InstallFolder + rel);
    }
  }
  EndDialog(ui::kIdOk);
}

// QxInstaller must already hold the title and the folders. The call blocks until the window
// closes, and Cancel gives kIdCancel.
int RunSetupWizard() {
  CSetupWizard wizard;
  return wizard.DoModal();
}
