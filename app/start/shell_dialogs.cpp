/*
 * Shows three modal dialogs built from templates in code, and carries out the switch to the
 * launcher program. Each constructor hands its template to the dialog base; DoDataExchange links
 * members with controls, and the OnCommand overrides handle their own buttons before passing other
 * ids to the base. The dialogs share state with the rest of the program through ProgramSettings
 * and the startup hooks. SwitchToLauncher relies on the introduction's result: only OK goes on to
 * the launcher.
 */
#include "app/start/shell_dialogs.h"

#include "app/start/launcher_link.h"
#include "app/start/window_startup.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/startup_state.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "store/temp_files.h"

namespace {

namespace ui = plat::ui;

constexpr int kFolderEdit = 1365;
constexpr int kDoNotShowCheck = 1020;

constexpr int kIntroEdit = 1009;
constexpr int kWebButton = 1119;
constexpr int kShortcutButton = 1120;

// The same number as kWebButton: an id has to be unique only within its own dialog, and each
// OnCommand sees just the buttons of its dialog.
constexpr int kCheckButton = 1119;
constexpr int kDownloadButton = 1429;
constexpr int kHiddenDownloadButton = 1394;

// The launcher is installed beside this program.
constexpr const char* kLauncherProgram = "pennrow";

ui::DialogTemplate SaveFolderNoticeTemplate() {
  return {213, "Ｏｒｄａｖｉｎ", 250, 74, {"ＭＳ Ｐゴシック", 9}, {
      ui::Label(ui::kStaticId, "保存ができないメディアのため、保存先フォルダを変更します。",
                {10, 8, 230, 10}),
      ui::Edit(kFolderEdit, {10, 22, 230, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::CheckBox(kDoNotShowCheck, "今後このメッセージを表示しない", {10, 40, 150, 10}),
      ui::Button(ui::kIdOk, "OK", {190, 54, 50, 14}, ui::kDefaultButton),
  }};
}

ui::DialogTemplate LauncherInfoTemplate() {
  return {244, "Pennrowについて", 300, 186, {"ＭＳ ゴシック", 9}, {
      ui::Edit(kIntroEdit, {8, 8, 284, 128}, ui::kMultiLine | ui::kReadOnly | ui::kVScroll),
      ui::Button(kShortcutButton, "デスクトップにPennrowのショートカットを作る",
                 {8, 144, 184, 14}),
      ui::Button(kWebButton, "インターネット上で解説を見る", {8, 164, 184, 14}),
      ui::Button(ui::kIdOk, "Pennrowを試す", {204, 144, 88, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "ｷｬﾝｾﾙ", {204, 164, 88, 14}),
  }};
}

// The visible download button is a default button, so Enter opens the page and leaves the dialog
// open. The hidden button has its own id, which OnCommand treats in the same way.
ui::DialogTemplate LatestVersionTemplate() {
  return {215, "Ordavinの最新版入手と会議室", 290, 126, {"ＭＳ ゴシック", 10}, {
      ui::GroupBox("Ordavinの最新版の入手", {6, 4, 278, 96}),
      ui::Label(ui::kStaticId,
                "Ordavinは短い周期でバージョンアップを繰り返しています。\n"
                "常に最新のバージョンをご利用されることをお勧めします。\n"
                "最新版の入手は「最新バージョン配布先」をクリックします。\n"
                "「バージョンチェック」をクリックすると現在利用されている\n"
                "Ordavinが最新版なのかをチェックできます。",
                {14, 20, 262, 52}),
      ui::Button(kCheckButton, "バージョンチェック", {14, 78, 90, 16}),
      ui::Button(kDownloadButton, "最新バージョン配布先", {176, 78, 100, 16},
                 ui::kDefaultButton),
      ui::Button(kHiddenDownloadButton, "", {0, 0, 1, 1}, ui::kDefaultButton | ui::kHidden),
      ui::Button(ui::kIdCancel, "Cancel", {226, 106, 58, 14}),
  }};
}

constexpr const char* kLauncherIntroduction =
    "OrdavinのPDF変換機能を利用したJWW/JWC/DXF/DWG閲覧\r\n"
    "ランチャーです。\r\n\r\n"
    "「CADデータ(JWW/JWC/DXF/DWG)を開けないのでPDFにして\r\n"
    "送ってくれませんか？」という方向けに作成しました。\r\n\r\n"
    "CAD操作はできないけれど精細なCADデータをパソコンで\r\n"
    "見たい人向けです。\r\n\r\n"
    "AdobeReader等でCADデータを開くので｢CAD苦手｣な方でも簡単に\r\n"
    "操作できることをねらっています。\r\n\r\n"
    "このソフトウエアのダウンロード方法については\r\n"
    "「インターネット上で解説」ボタンをクリックしてください。\r\n";

void OpenTopPage() { OpenWebPage(ProductPageAddress("index.html").c_str()); }

}  // namespace

// NAPF is copied here, converted from CP932 to the UTF-8 that controls use; a later change of the
// setting does not reach an open dialog. The check box starts clear whatever NAPS holds.
CSaveFolderNoticeDlg::CSaveFolderNoticeDlg() : Dialog(SaveFolderNoticeTemplate()) {
  folder_ = plat::text::DisplayText(ProgramSettings.sNAPF);
}

void CSaveFolderNoticeDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxText(dx, kFolderEdit, folder_);
  ui::DdxCheck(dx, kDoNotShowCheck, do_not_show_);
}

// The tick is stored only here, so leaving by Escape or the close box drops it. When the exchange
// fails, the dialog stays open and nothing is stored. WriteSettings saves the whole of the
// settings, so other changes pending in memory reach the file too.
void CSaveFolderNoticeDlg::OnOK() {
  if (!UpdateData(true)) return;
  ProgramSettings.sNAPS = do_not_show_ == 1 ? 1 : 0;
  WriteSettings(1);
  EndDialog(ui::kIdOk);
}

// NAPS is not looked at here: the notice appears at each call, and honouring the user's wish for
// silence is up to the caller.
void ShowSaveFolderNotice(const char* folder) {
  // A conversion started from the command line has no window for the dialog.
  if (QxStartup.QxRunContext == 2 || QxStartup.QxCmdBatchFlag != 0) {
    ShowInfoBox("保存ができないメディアのため、保存先フォルダを変更します。\n%s", folder);
    return;
  }
  // The folder shown is NAPF, where OutputFilePath has already sent the output.
  CSaveFolderNoticeDlg dialog;
  dialog.DoModal();
}

CLauncherInfoDlg::CLauncherInfoDlg() : Dialog(LauncherInfoTemplate()) {}

// The text is set before the base call, which loads the controls; set afterwards it would not
// reach the edit.
bool CLauncherInfoDlg::OnInitDialog() {
  text_ = kLauncherIntroduction;
  return Dialog::OnInitDialog();
}

void CLauncherInfoDlg::DoDataExchange(ui::DataExchange& dx) { ui::DdxText(dx, kIntroEdit, text_); }

void CLauncherInfoDlg::OnCommand(int id) {
  if (id == kWebButton) {
    OpenWebPage(ProductPageAddress("Pennrow/Pennrow.html").c_str());
    return;
  }
  if (id == kShortcutButton) {
    // Anything but Yes leaves the introduction open for another choice.
    if (AskYesNo("デスクトップにPennrowのショートカットを作成しますか？") != ui::kIdYes) return;
    CreateLauncherShortcut();
    ShowInfoBox("デスクトップにPennrowのショートカットを作成しました。\n\n"
                "一度Ordavin初期画面に戻ります。");
    // Ending as Cancel makes SwitchToLauncher return false, so Ordavin keeps running after a
    // shortcut has been made.
    EndDialog(ui::kIdCancel);
    return;
  }
  Dialog::OnCommand(id);
}

CLatestVersionDlg::CLatestVersionDlg() : Dialog(LatestVersionTemplate()) {
  // The check comes with the network notices; without it its button is off.
  if (QxWindowStartupHooks.CheckForNewVersionNow == nullptr) EnableItem(kCheckButton, false);
}

void CLatestVersionDlg::OnCommand(int id) {
  if (id == kDownloadButton || id == kHiddenDownloadButton) {
    OpenTopPage();
    return;
  }
  if (id == kCheckButton) {
    // The constructor only sets the button's state; the hook is tested again here before it is
    // called.
    if (QxWindowStartupHooks.CheckForNewVersionNow) QxWindowStartupHooks.CheckForNewVersionNow();
    return;
  }
  Dialog::OnCommand(id);
}

// Opens the same page as the download button but then ends the dialog, which the button leaves
// open.
void CLatestVersionDlg::OnOK() {
  OpenTopPage();
  EndDialog(ui::kIdOk);
}

// The settings are saved and the work files deleted before the start is tried, so both are already
// done when it fails and false is returned. On true the caller still has to close its window.
bool SwitchToLauncher(const std::string& program_folder) {
  CLauncherInfoDlg dialog;
  if (dialog.DoModal() != ui::kIdOk) return false;
  WriteSettings(1);
  DeleteTempFiles();
  ShowInfoBox("Ordavinを終了させてPennrowを起動します");
  const std::string folder =
      program_folder.empty() ? plat::sys::ExecutableFolder() : program_folder;
  plat::sys::ProcessOptions options;
  options.working_folder = folder;
  // The folder needs its trailing '/': "/opt/app/" gives "/opt/app/pennrow". The list holds the
  // program alone, so the launcher gets no arguments; a result other than 0 counts as a failed
  // start.
  if (plat::sys::Start({folder + kLauncherProgram}, options) != 0) {
    // Ordavin stays open: ending it would leave the user with neither program.
    ShowErrorBox("%s%s\nを起動できませんでした", folder.c_str(), kLauncherProgram);
    return false;
  }
  return true;
}
