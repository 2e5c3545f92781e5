#include "app/convert/pdf_handoff.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/convert/dwg_converters.h"
#include "app/convert/shell_state.h"
#include "core/folders.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "export/pdf_writer.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "store/output_path.h"
#include "store/output_target.h"

namespace {

// True for a file in the run's output folder of the DWG converters: the intermediate DXF
// that the start-up made from a DWG source.
bool IsConverterOutput(const std::string& path) {
  char converter[kMaxPath];
  RunFilePath(converter, kConverterOutputFolder);
  const std::string folder = std::string(converter) + '/';
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path.find('/', folder.size()) == std::string::npos;
}

}  // namespace

int SaveAsPdfAndShow(const char* drawing_path, bool monochrome) {
  char source[kMaxPath];
  std::snprintf(source, sizeof source, "%s", drawing_path);
  ProgramSettingsState& s = ProgramSettings;
  // The reading folder of a DWG source is the converter's: the PDF goes beside the drawing
  // that was asked for.
  char reading_folder[sizeof s.sNRCR];
  std::memcpy(reading_folder, s.sNRCR, sizeof reading_folder);
  const plat::fs::PathParts parts = plat::fs::SplitPath(source);
  std::snprintf(s.sNRCR, sizeof s.sNRCR, "%s", (parts.drive + parts.folder).c_str());
  const int named = OutputFilePath(0, "PDF", source, QxOutputTarget.QxOutputPath);
  std::memcpy(s.sNRCR, reading_folder, sizeof reading_folder);
  if (named < 0) return -1;
  const int32_t saved_colour = s.sPCOL;
  s.sPCOL = monochrome ? 0 : 1;
  const int result = SavePdf(0);
  const std::string opened = QxShell.QxLastOpenedPath;
  if (s.sNEDW >= 2 && s.sNEDW <= 4 && IsConverterOutput(opened)) plat::fs::Remove(opened);
  s.sPCOL = saved_colour;
  if (result == 0) OpenWithDesktopHandler(QxOutputTarget.QxOutputPath);
  return result;
}
