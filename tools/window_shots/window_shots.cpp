// Writes PNG pictures of the main window into the folder given on the command line: with
// the drawing (the sample drawing unless one is named) as it opens, zoomed in by the wheel,
// with the layer thumbnails, and with the context menu open. The program runs in a scratch
// folder of its own (program, work and configuration folders), so nothing of the user's
// is touched. Last, the window as a start through the launcher's hand-off record shows the
// named drawing. The operation guide is shown by its tool-bar button, and by a start without
// a drawing. Runs on the display it finds (a real X server too), or offscreen.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/start/launcher_link.h"
#include "app/start/main_window.h"
#include "app/start/window_startup.h"
#include "core/folders.h"
#include "core/launch_record.h"
#include "core/settings.h"
#include "store/store_state.h"
#include "platform/headless/headless_ui.h"
#include "platform/qt/qt_main_frame.h"
#include "platform/qt/qt_window_system.h"
#include "platform/ui/ui.h"

namespace {

bool Shot(plat::ui::FrameWindow* frame, const std::filesystem::path& folder, const char* name) {
  const std::string path = (folder / name).string();
  if (!plat::qt::SaveFrameShot(frame, path)) {
    std::fprintf(stderr, "window_shots: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

std::string g_launcher_folder;
int TakeFromLauncherFolder() { return TakeLauncherHandoff(g_launcher_folder, g_launcher_folder); }

bool HandOffShot(plat::ui::FramePlatform* frames, const std::string& program,
                 const std::string& drawing, const std::filesystem::path& out) {
  LaunchRecord record;
  SetLaunchText(record.signature, kLaunchSignature);
  record.status = static_cast<int32_t>(LaunchStatus::OpenRequested);
  SetLaunchText(record.drawing_path, drawing);
  SetLaunchText(record.start_folder, program.substr(0, program.size() - 1));
  if (WriteLaunchRecordFile(program + kLaunchRecordName, record) != 0) return false;
  g_launcher_folder = program;
  QxShellHooks.ReadLauncherHandoff = TakeFromLauncherFolder;
  const char* args[] = {"kelvora"};
  const bool opened = RunWindowMode(ArgumentsFromArgv(1, args), frames, false) == 0 &&
                      OpenMainWindow() != nullptr;
  QxShellHooks.ReadLauncherHandoff = nullptr;
  if (!opened) {
    std::fprintf(stderr, "window_shots: the window did not open for the hand-off\n");
    return false;
  }
  plat::ui::FrameWindow* frame = OpenMainWindow()->window();
  plat::qt::ResizeFrame(frame, 1180, 800);
  plat::qt::ProcessFrameEvents();
  const bool ok = Shot(frame, out, "window_launcher_handoff.png");
  EndWindowMode();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: window_shots <output folder> [drawing]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  const std::string drawing =
      argc == 3 ? std::filesystem::absolute(argv[2]).string() : std::string();

  char scratch[] = "/tmp/window-shots-XXXXXX";
  if (!mkdtemp(scratch)) {
    std::perror("window_shots: scratch folder");
    return 1;
  }
  const std::string root = scratch;
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  std::filesystem::create_directories(root + "/program");
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s/program/", scratch);
  // The instruction drawing the build stores in the staged program folder.
  const std::string guide = std::string(ORDAVIN_STAGE_DIR) + "/Mirk_Hlp2.QOV";
  std::filesystem::copy_file(guide, root + "/program/Mirk_Hlp2.QOV", ec);
  if (ec) std::fprintf(stderr, "window_shots: %s cannot be copied\n", guide.c_str());

  plat::ui::FramePlatform* frames = plat::qt::InstallQtWindowSystem();
  if (frames == nullptr) return 1;
  // Boxes are reported, not waited for.
  plat::headless::HeadlessUi boxes(true);
  plat::ui::SetBackend(&boxes);

  const char* args[] = {"kelvora", drawing.c_str()};
  if (RunWindowMode(ArgumentsFromArgv(drawing.empty() ? 1 : 2, args), frames, false) != 0 ||
      OpenMainWindow() == nullptr) {
    std::fprintf(stderr, "window_shots: the window did not open\n");
    return 1;
  }
  plat::ui::FrameWindow* frame = OpenMainWindow()->window();
  plat::qt::ResizeFrame(frame, 1180, 800);
  plat::qt::ProcessFrameEvents();

  bool ok = Shot(frame, out, "window.png");
  int w = 0;
  int h = 0;
  frame->ViewSize(&w, &h);
  for (int i = 0; i < 3; ++i) plat::qt::SendViewWheel(frame, 120, w / 2, h / 2);
  ok = Shot(frame, out, "window_zoomed.png") && ok;
  plat::qt::SendViewKey(frame, 0x01000022);  // Page Down: one step back out
  ok = plat::qt::ClickToolBarButton(frame, 32781) && ok;
  ok = Shot(frame, out, "window_thumbnails.png") && ok;
  ok = plat::qt::ClickToolBarButton(frame, 32780) && ok;
  plat::qt::SendViewMousePress(frame, 2, w / 3, h / 3);
  plat::qt::SendViewMouseRelease(frame, 2, w / 3, h / 3);
  ok = Shot(frame, out, "window_context_menu.png") && ok;
  plat::qt::CloseContextMenu(frame);
  ok = plat::qt::ClickToolBarButton(frame, 32838) && ok;
  ok = Shot(frame, out, "window_operation_guide.png") && ok;
  EndWindowMode();

  // The next start without a drawing, with the settings asking not to show the previous
  // one: the instruction drawing.
  ProgramSettings.sCDIN = 1;
  WriteSettings(1);
  ResetProgramSettings();
  if (RunWindowMode(ArgumentsFromArgv(1, args), frames, false) != 0 || OpenMainWindow() == nullptr) {
    std::fprintf(stderr, "window_shots: the window did not open without a drawing\n");
    ok = false;
  } else {
    frame = OpenMainWindow()->window();
    plat::qt::ResizeFrame(frame, 1180, 800);
    plat::qt::ProcessFrameEvents();
    ok = Shot(frame, out, "window_first_start.png") && ok;
    EndWindowMode();
  }

  // A start without a drawing that takes the launcher's hand-off record: the window opens
  // the drawing the launcher handed over.
  if (!drawing.empty()) ok = HandOffShot(frames, root + "/program/", drawing, out) && ok;
  plat::ui::SetBackend(nullptr);
  std::filesystem::remove_all(root, ec);
  return ok ? 0 : 1;
}
