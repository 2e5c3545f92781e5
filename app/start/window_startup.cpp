#include "app/start/window_startup.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/convert/convert_single.h"
#include "app/convert/dwg_converters.h"
#include "app/convert/load_drawing.h"
#include "app/commands/maintenance.h"
#include "app/start/main_window.h"
#include "app/convert/open_history.h"
#include "app/convert/pdf_handoff.h"
#include "app/convert/program_folder.h"
#include "app/convert/shell_state.h"
#include "app/convert/work_folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/ui/frame.h"
#include "store/output_path.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/instruction_drawing.h"
#include "view/qx_view.h"

WindowStartupState QxWindowStartup;

void ResetWindowStartup() { QxWindowStartup = WindowStartupState(); }

namespace {

std::unique_ptr<KelvoraWindow> g_open_window;
plat::ui::FramePlatform* g_open_platform = nullptr;

constexpr const char* kNoDisplayMessage =
    "kelvora: ウィンドウを開くにはディスプレイが必要です（DISPLAY も WAYLAND_DISPLAY もありません）。\n"
    "ディスプレイなしで変換するには: kelvora 入力ファイル D|J|P 出力ファイル [P|C|M|D]\n"
    "  (D: DXF  J: JWW  P: PDF への変換)\n";

void Step(const char* name) { QxWindowStartup.steps.emplace_back(name); }

void CopyPath(char* dst, std::string_view text) {
  std::snprintf(dst, kMaxPath, "%.*s", int(text.size()), text.data());
}

// The kind text and the writer of NAPK; -1 for kinds that write nothing.
struct LaunchKind {
  const char* ext;
  int writer;
};
LaunchKind LaunchKindOf(int32_t napk) {
  switch (napk) {
    case 0: return {"DXF", kSingleOutputDxf};
    case 1: return {"JWW", kSingleOutputJww};
    case 2: return {"JWC", kSingleOutputJwc};
    case 4: return {"PDF", kSingleOutputPdf};
    default: return {"", -1};
  }
}

// The launch-application mode: the loaded drawing written in the kind NAPK under the name
// the naming mode gives, and the launch application started on it with an argument
// vector. The writer has finished before the program is started.
void RunLaunchApplication() {
  Step("launch-application");
  ProgramSettingsState& s = ProgramSettings;
  const LaunchKind kind = LaunchKindOf(s.sNAPK);
  if (kind.writer >= 0) {
    char source[kMaxPath];
    CopyPath(source, std::string_view(QxRecordBuffers.header.source_path,
                                      strnlen(QxRecordBuffers.header.source_path,
                                              sizeof QxRecordBuffers.header.source_path)));
    if (OutputFilePath(s.s1FNM, kind.ext, source, QxOutputTarget.QxOutputPath) >= 0) {
      WriteByKind(kind.writer, QxOutputTarget.QxOutputPath);
    }
  }
  if (s.sNAPP[0] != '\0') {
    plat::sys::Start({s.sNAPP, QxOutputTarget.QxOutputPath}, {});
  }
}

// The command line as the start-up works on it: the first token (CP932), without the
// enclosing quotes of step 7.
std::string StartCommandLine(const CommandLineArguments& args) {
  if (args.count == 0 || args.unusable[0]) return {};
  std::string line = args.request.tokens[0];
  if (!line.empty() && line.front() == '"') {
    line = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
  }
  return line.substr(0, kMaxPath - 1);
}

}  // namespace

int RunWindowMode(const CommandLineArguments& args, plat::ui::FramePlatform* platform,
                  bool run_loop) {
  ResetWindowStartup();
  if (platform == nullptr) platform = plat::ui::CurrentFramePlatform();
  if (platform == nullptr && !plat::sys::DisplayKnown()) {
    // Without a display the window would run unseen and never end.
    std::fputs(kNoDisplayMessage, stderr);
    return 1;
  }
  if (platform == nullptr && QxWindowStartupHooks.InstallWindowSystem) {
    platform = QxWindowStartupHooks.InstallWindowSystem();
  }
  if (platform == nullptr) {
    std::fputs("kelvora: no window system is available\n", stderr);
    return 1;
  }
  Step("profile");
  Step("template");
  // A token without a CP932 form cannot name a drawing of this program.
  if (args.count > 0 && args.unusable[0]) {
    ShowErrorBox("%s", "コマンドラインのファイル名を扱えません");
    return 1;
  }
  const std::string command_line = StartCommandLine(args);

  // Step 4: the document, the frame (folders, settings, placement, bars) and the view.
  Step("create-window");
  auto window = std::make_unique<KelvoraWindow>();
  if (!command_line.empty() && !plat::fs::IsFile(command_line)) {
    ShowErrorBox("%s\nこのファイルを開けません。", command_line.c_str());
    return 1;
  }
  if (!window->Create(*platform)) return 1;

  // Steps 8-10: the program folder (the installed one, or the staged folder of the build
  // tree, for every start) and the work and converter folders.
  Step("folders");
  QxLoadSource.QxStartFileState = command_line.empty() ? 0 : 1;
  LocateProgramFolder();
  SetWorkAndConverterFolders();

  // Step 11: the settings with the run-state keys; the run is marked in progress.
  Step("settings");
  ReadSettings(1);
  const int8_t previous_cpos = ProgramSettings.sCPOS;
  ++ProgramSettings.sCRCN;
  WriteSettings(0);

  CopyPath(QxShell.QxLastOpenedPath, "");
  CopyPath(QxOutputTarget.QxOutputPath, "");

  // The installation question of a missing converter waits until the drawing is shown.
  Step("converters");
  if (FindOdaConverter(/*defer_question=*/true) == 0) FindDconvert();

  // Step 14: a plain start shows the previous drawing again, unless the user asked not to
  // or the previous run did not end normally.
  if (command_line.empty() && (ProgramSettings.sCDIN == 1 || previous_cpos == 1)) {
    Step("delete-central-file");
    ProgramSettings.sCPOS = 0;
    plat::fs::Remove(DrawingFilePath(kDrawingFileName));
  }

  Step("history");
  LoadFileHistory();
  Step("version-check");
  if (QxWindowStartupHooks.CheckForNewVersionAtStart) QxWindowStartupHooks.CheckForNewVersionAtStart();

  // Step 17: the drawing to load; doubly quoted with a launch application set up: state 2.
  CopyPath(QxShell.QxLastOpenedPath, "");
  CopyPath(QxWindowStartup.QxStartScreenPath, "");
  bool launch_mode = false;
  bool handed_over = false;
  if (!command_line.empty()) {
    QxLoadSource.QxStartFileState = 1;
    std::string path = command_line.substr(0, 256);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
      path = path.substr(1, path.size() - 2);
      if (ProgramSettings.sNAPP[0] != '\0' && ProgramSettings.sNAPM != 0) {
        QxLoadSource.QxStartFileState = 2;
      }
    }
    CopyPath(QxWindowStartup.QxStartScreenPath, path);
    CopyPath(QxShell.QxLastOpenedPath, path);
    QxViewFrame.QxStartFileName = path;
    launch_mode = ProgramSettings.sNAPM != 0;
  } else if (QxStartup.LaunchDrawingPath[0] != '\0') {
    // The drawing the launcher handed over opens as one named on the command line does,
    // in the window (never in the launch-application mode).
    const std::string handed = QxStartup.LaunchDrawingPath;
    if (plat::fs::IsFile(handed)) {
      QxLoadSource.QxStartFileState = 1;
      CopyPath(QxWindowStartup.QxStartScreenPath, handed);
      CopyPath(QxShell.QxLastOpenedPath, handed);
      QxViewFrame.QxStartFileName = handed;
      handed_over = true;
    } else {
      ShowErrorBox("%s\nこのファイルを開けません。", handed.c_str());
    }
  }

  if (QxShell.QxLastOpenedPath[0] != '\0') {
    if (launch_mode) window->Minimise();
    Step("load");
    char path[kMaxPath];
    CopyPath(path, QxShell.QxLastOpenedPath);
    const int loaded = LoadDrawing(0, path);
    // The launcher's hidden "save as PDF" choice: the PDF beside the drawing, shown by the
    // desktop's viewer, in monochrome or colour as the launcher asked.
    if (handed_over && loaded == 0 && QxStartup.LaunchPdf != 0) {
      Step("launcher-pdf");
      SaveAsPdfAndShow(path, QxStartup.LaunchMonochrome != 0);
    }
    if (launch_mode) {
      // Only a drawing that loaded is handed on: after a failed load the central file holds
      // another drawing (or none), which must not be written under that drawing's name and
      // given to the launch application. The loader has shown why.
      if (loaded == 0) RunLaunchApplication();
      // The run ends as a normal end does: the settings with CPOS 0, the work files gone.
      window->Destroy();
      platform->DestroyFrame();
      return 0;
    }
  }

  Step("reset-view");
  CQxView().ResetViewState();
  // The first redraw runs now, not on the first mouse move; without a drawing to show, it
  // shows the instruction drawing.
  QxInstructionDrawing.CopyOverCentralFile = zq_copy_hlp_file;
  QxInstructionDrawing.first_walk_pending = 1;
  Step("first-redraw");
  window->RedrawView();
  if (QxDwgConverters.InstallQuestionDue) {
    Step("converter-question");
    OfferOdaConverterInstall();
    // The answer is kept at once: a run that does not end normally must not ask again.
    WriteSettings(0);
  }

  if (!run_loop) {
    g_open_window = std::move(window);
    g_open_platform = platform;
    return 0;
  }
  Step("run");
  const int code = platform->Run();
  window->Destroy();
  platform->DestroyFrame();
  return code;
}

KelvoraWindow* OpenMainWindow() { return g_open_window.get(); }

void EndWindowMode() {
  if (g_open_window) g_open_window->Destroy();
  if (g_open_platform) g_open_platform->DestroyFrame();
  g_open_window.reset();
  g_open_platform = nullptr;
}
