/*
 * Provides the frame's half of the main window. KelvoraWindow calls PreCreateWindow before the
 * platform's frame exists and OnCreate once it does, then offers OnCommand the ids that the view
 * did not take. Folders and settings come first, because the placement and the later file commands
 * read them from process-wide state. OnUpdateCommand and OnCommand have to list the same ids:
 * KelvoraWindow disables an id that no update handler claims, and a disabled command is not
 * routed. The status panes are derived afresh from the shared drawing header at each update.
 */
#include "app/start/main_frame.h"

#include <cstdio>
#include <cstring>

#include "app/convert/oda_converter_dialog.h"
#include "app/convert/program_folder.h"
#include "app/commands/settings_commands.h"
#include "app/start/shell_dialogs.h"
#include "app/start/taldrin_link.h"
#include "app/convert/work_folders.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/text_dialogs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "resources/main_menus.h"
#include "store/paper.h"
#include "store/record_buffers.h"

namespace {

using plat::text::Cp932Literal;
using plat::text::DisplayText;

// The help page and the read-me text shipped in the program folder.
constexpr const char* kHelpFile = "Kelvora.html";
constexpr const char* kReadMeFile = "ReadMe.txt";

// Joins the two parts without adding a separator, so ProgramFolder has to end with one already. It
// also has to be filled, which PreCreateWindow does through LocateProgramFolder.
std::string ProgramFolderFile(const char* name) {
  return std::string(QxFolders.ProgramFolder) + name;
}

}  // namespace

// The order matters: the program folder is located first, then the work folders, and only then is
// the settings file read, since it lives in the work folder. The placement below comes from the
// values just read.
bool CMainF::PreCreateWindow(plat::ui::FrameDescription* d) {
  LocateProgramFolder();
  SetWorkAndConverterFolders();
  ReadSettings(0);
  const ProgramSettingsState& s = ProgramSettings;
  // A width of 0 or less means that no placement is stored; has_placement then stays untouched and
  // the platform places the window.
  if (s.sKDWM > 0) {
    d->has_placement = true;
    d->placement = {s.sKDWX, s.sKDWY, s.sKDWW, s.sKDWH};
  }
  d->title = "Ordavin";
  d->menu_bar = res::MainMenu128();
  d->tool_bar = res::ToolBarButtons128();
  d->panes = res::StatusPanes();
  d->accelerators = res::Accelerators128();
  return true;
}

// window_ is set before the tool bar is compared with its resource, because UpdateStatusPanes
// returns at once while it is null. KelvoraWindow turns the -1 into a failed creation. The last
// call fills the panes without waiting a second for the first tick.
int CMainF::OnCreate(plat::ui::FrameWindow& window) {
  window_ = &window;
  if (window.ToolBarIds() != res::ToolBar128()) return -1;
  window.SetTimer(kStatusTimerId, kStatusTimerMs);
  UpdateStatusPanes();
  return 0;
}

// Writes to the header as well as reading it: an empty paper name is first worked out from the
// extents. The name is bounded by strnlen because it may fill its array with no terminating zero.
void CMainF::UpdateStatusPanes() {
  if (window_ == nullptr) return;
  QxDrawingHeader& h = QxRecordBuffers.header;
  if (h.paper_name[0] == '\0') SetPaperFromExtents();
  window_->SetPaneText(kPanePaper,
                       DisplayText(std::string(h.paper_name, strnlen(h.paper_name, sizeof h.paper_name))));
  char scale[64];
  // Reductions and full size put the number below the line, enlargements above it: 100 gives
  // "S=1/100", 0.5 gives 1 / 0.5 = 2 and so "S=2/1". A scale of 0 shows "S=0/1" instead of
  // dividing by zero.
  if (h.scale >= 1.0) {
    std::snprintf(scale, sizeof scale, "S=1/%0.0f", h.scale);
  } else {
    std::snprintf(scale, sizeof scale, "S=%0.0f/1", h.scale != 0.0 ? 1.0 / h.scale : 0.0);
  }
  window_->SetPaneText(kPaneScale, scale);
}

bool CMainF::OnUpdateCommand(int id, plat::ui::CommandUpdate* update) {
  switch (id) {
    case 32825: case 32887: case 32940: case 32938: case 32959: case 32968:
    case 32969: case 32949: case 32970: case res::kCmdHelpIndex: case res::kCmdHelpF1:
    case 32967: case 32924: case 32808: case 32859: case 32807:
    case 32891: case res::kCmdExit:
      update->enabled = true;
      return true;
    default:
      return false;
  }
}

bool CMainF::OnCommand(int id) {
  switch (id) {
    case 32825: OpenSettingsFile(); return true;
    case 32887: RereadSettingsFile(); return true;
    case 32940: ResetSettingsFile(); return true;
    case 32938:
    case 32959:
    case 32968: {
      COdaConverterDlg dialog;
      dialog.DoModal();
      return true;
    }
    case 32969: ShowUsage(); return true;
    case 32967:
      // The launcher runs in place of this program: the window ends as at a normal end.
      if (SwitchToLauncher() && window_) window_->Close();
      return true;
    case 32807: OnBasicSettings(window_); return true;
    case 32808: AnalyseDxfInTaldrin(); return true;
    case 32859: AnalyseDwgInTaldrin(); return true;
    case 32924: {
      CLatestVersionDlg dialog;
      dialog.DoModal();
      return true;
    }
    case 32949: OpenWebPage(ProductPageAddress("index.html").c_str()); return true;
    case 32970:
      OpenWebPage(ProductPageAddress("Update_history_of_Tamsel_and_Ordavin_re.html").c_str());
      return true;
    case res::kCmdHelpIndex:
    case res::kCmdHelpF1: ShowHelp(); return true;
    case 32891: ShowReadMe(); return true;
    case res::kCmdExit:
      if (window_) window_->Close();
      return true;
    default:
      return false;
  }
}

// Memory is written out first, so the file opened shows the settings in force. Edits made there
// reach the program through RereadSettingsFile.
void CMainF::OpenSettingsFile() {
  WriteSettings(0);
  char path[kMaxPath];
  WorkFolderPath(path, kSettingsFileName);
  OpenWithDesktopHandler(path);
}

// Any answer but Yes keeps the values in memory; Yes replaces them with those of the file.
void CMainF::RereadSettingsFile() {
  char path[kMaxPath];
  WorkFolderPath(path, kSettingsFileName);
  if (AskYesNo("%sの設定値を新たに読込みますか?", path) != plat::ui::kIdYes) return;
  ReadSettings(0);
  ShowInfoBox("%sを読み込みました", path);
}

// Both questions need a Yes before anything changes. The defaults are set in memory first and then
// written, as WriteSettings saves what memory holds.
void CMainF::ResetSettingsFile() {
  if (AskYesNo("%s", Cp932Literal("運用設定値を記録したMirk.CFGを初期化しますか？").c_str()) !=
      plat::ui::kIdYes) {
    return;
  }
  if (AskYesNo("%s", Cp932Literal("再確認。本当にMirk.CFGを初期化していいですか？").c_str()) !=
      plat::ui::kIdYes) {
    return;
  }
  SetDefaultSettings(1);
  WriteSettings(0);
  ShowInfoBox("%s", Cp932Literal("Mirk.CFGを初期化しました").c_str());
}

void CMainF::ShowHelp() { OpenWithDesktopHandler(ProgramFolderFile(kHelpFile)); }

void CMainF::ShowReadMe() { OpenWithDesktopHandler(ProgramFolderFile(kReadMeFile)); }

std::string CMainF::UsageText() {
  static const char* const kLines[] = {
      "■■■■コマンドラインを使ったOrdavinについて■■■■",
      "Ordavinの変換機能をOrdavinの画面表示せず実行できます。",
      "■コマンドライン時の変換設定",
      "　　入出力(読み書き)の設定はOrdavin単独使用時設定を継承します。",
      "■入出力のファイル形式",
      "　　入力可能ファイル形式:DXF,JWC,JWW",
      "　　出力可能ファイル形式:DXF,JWW,PDF",
      "■パラメータ",
      "InputFileName mode OutputFileName Option",
      "　　InputFileName:入力ファイル名",
      "　　Mode:出力ファイル形式(D=DXF出力 J=JWW出力 P=PDF出力)",
      "　　OutputFileName:出力ファイル名",
      "　　Option:C=PDF出力時にカラー出力",
      "　　　　　:M=PDF出力時にモノクロ出力",
      "　　　　　　(無指定の時はOrdavinの単独使用時の設定を継承)",
      "■サンプル",
      "　　ファイル名にスペースが入る時は\"\"で囲みます。",
      "　　　　kelvora \"sample.jww\" d \"sample.dxf\"",
      "　　　　kelvora \"sample 1.jww\" d \"sample 1.dxf\"",
      "　　　　kelvora ~/Documents/sample.jww d \"/home/myname/Documents/test.dxf\"",
      "　　modeとOptionは大文字・小文字の区別しません。",
      "　　　　kelvora sample.jww P sample.pdf C",
      "　　　　kelvora ~/Documents/sample.jww p \"/home/myname/Documents/test.pdf\" m",
      "　　　　kelvora sample.jwc J sample.jww",
      "　　　　kelvora sample.jwc j sample.jww",
      "■返り値",
      "　　0:変換処理正常終了",
      "　　2:InputFileが存在しない",
      "　　3:InputFileが読み込みできない",
      "　　4:D:DXF出力 J:JWW出力 P:PDF出力以外の未登録出力モード指定文字が使用された",
      "　　1:その他のエラー",
  };
  std::string text;
  // Each line is converted from the source's UTF-8 before the line end is added, so the last line
  // ends with "\r\n" too.
  for (const char* line : kLines) text += Cp932Literal(line) + "\r\n";
  return text;
}

// The dialog takes no argument: its text travels through the shared LongMessageText, which must be
// filled before DoModal.
void CMainF::ShowUsage() {
  QxTextDialogs.LongMessageText.clear();
  QxTextDialogs.LongMessageText = UsageText();
  CLongMessageDlg dialog;
  dialog.DoModal();
}
