/*
 * Finds the external DXF analyser and starts it on one drawing, which the user picks as a DXF or
 * which is produced from a DWG. Both entry points are chains of early returns (program, file,
 * start), so a cancel or failure leaves the later steps undone. They share the global program
 * settings, which hold the analyser's folder and the folders the file dialogs open in.
 */
#include "app/start/taldrin_link.h"

#include <cstdio>

#include "app/convert/dwg_converters.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/ui/common_dialogs.h"

namespace {

namespace fs = plat::fs;

constexpr const char* kTaldrinProgram = "taldrin";

// An empty folder stays empty, which is how FindTaldrin knows to skip it; a bare "/" would send
// the search to the root.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The chosen file of an open dialog (CP932), or empty on Cancel.
std::string ChooseFile(const char* filter, const char* folder, const char* title) {
  plat::ui::FileDialogRequest request;
  request.title = title;
  request.filter = filter;
  request.folder = folder;
  plat::ui::FileDialogResult result;
  if (plat::ui::RunFileDialog(request, &result) != plat::ui::kIdOk || result.paths.empty()) {
    return {};
  }
  return result.paths.front();
}

// Starts Taldrin on `dxf` in the DXF's folder, without waiting. The path is one argument,
// so a name with blanks needs no copy under another name.
void StartTaldrin(const std::string& program, const std::string& dxf) {
  const fs::PathParts parts = fs::SplitPath(dxf);
  plat::sys::ProcessOptions options;
  options.working_folder = parts.drive + parts.folder;
  if (plat::sys::Start({program, dxf}, options) != 0) {
    ShowErrorBox("%s\nを起動できませんでした", program.c_str());
  }
}

}  // namespace

int FindTaldrin(std::string* program, const std::string& beside) {
  ProgramSettingsState& s = ProgramSettings;
  const std::string own = beside.empty() ? plat::sys::ExecutableFolder() : beside;
  // The stored folder wins over the program's own. Only NTLD gets its slash added here; `own` is
  // joined as it is and must already end in one.
  for (const std::string& folder : {WithSlash(s.sNTLD), own}) {
    if (!folder.empty() && fs::IsFile(folder + kTaldrinProgram)) {
      *program = folder + kTaldrinProgram;
      return 0;
    }
  }
  if (AskYesNo("%sを見つけられませんでした。ご自分で探しますか？", kTaldrinProgram) !=
      plat::ui::kIdYes) {
    ShowInfoBox("DXFファイル解析を行うには%sが必要です。", kTaldrinProgram);
    return -1;
  }
  char folder[kMaxPath];
  std::snprintf(folder, sizeof folder, "%s", QxFolders.WorkFolder);
  const size_t length = std::char_traits<char>::length(folder);
  // The chooser is given "/tmp/w" for a work folder "/tmp/w/"; the length test keeps a lone "/"
  // from becoming empty. The same buffer brings back the choice.
  if (length > 1 && folder[length - 1] == '/') folder[length - 1] = '\0';
  if (BrowseForFolder(folder, "taldrinが収納されているフォルダを指定してください") == 0) return -1;
  const std::string chosen = WithSlash(folder);
  if (!fs::IsFile(chosen + kTaldrinProgram)) {
    ShowInfoBox("指定されたフォルダに\n%sが見つかりません", kTaldrinProgram);
    return -1;
  }
  // Stored only after the program was seen there, so a wrong choice leaves the old NTLD in place.
  std::snprintf(s.sNTLD, sizeof s.sNTLD, "%s", chosen.c_str());
  *program = chosen + kTaldrinProgram;
  return 0;
}

void AnalyseDxfInTaldrin() {
  std::string program;
  if (FindTaldrin(&program) != 0) return;
  ProgramSettingsState& s = ProgramSettings;
  const std::string dxf = ChooseFile("*.DXFﾌｧｲﾙ|*.DXF|全てのﾌｧｲﾙ(*.*)|*.*||", s.sNRDX,
                                     "解析するＤＸＦファイルを指定します。");
  if (dxf.empty()) return;
  const fs::PathParts parts = fs::SplitPath(dxf);
  // Remembered before the start, so it holds even if Taldrin cannot be launched.
  std::snprintf(s.sNRDX, sizeof s.sNRDX, "%s", (parts.drive + parts.folder).c_str());
  StartTaldrin(program, dxf);
}

void AnalyseDwgInTaldrin() {
  std::string program;
  if (CheckDwgConverterReady() != 0 || FindTaldrin(&program) != 0) return;
  const std::string dwg = ChooseFile("*.DWGﾌｧｲﾙ|*.DWG|全てのﾌｧｲﾙ(*.*)|*.*||",
                                     ProgramSettings.sNRDW, "解析するＤＷＧファイルを指定します。");
  if (dwg.empty()) return;
  char converted[kMaxPath];
  if (ConvertDwgForLoad(dwg.c_str(), converted) != kDwgConverted) return;
  // Taldrin reads the DXF after it has started: the DXF stays, in the work folder under the
  // DWG's own name (the converters' folders are emptied by the next conversion).
  char kept[kMaxPath];
  WorkFolderPath(kept, (fs::SplitPath(dwg).name + ".dxf").c_str());
  // The copy must come before FinishDwgLoad ends the conversion that `converted` came from. Its
  // result is tested afterwards, so a failed copy still ends that conversion.
  const int copied = CopyFileBytes(0, converted, kept);
  FinishDwgLoad();
  if (copied != 0) return;
  StartTaldrin(program, kept);
}
