/*
 * Loads one drawing into the program's global state and passes it to the writer that the kind
 * selects. Paths and settings travel through globals, so the order matters: the output path is
 * stored before WriteByKind runs, and a direct caller of WriteByKind must have stored it too.
 */
#include "app/convert/convert_single.h"

#include <cstdio>

#include "app/convert/load_drawing.h"
#include "app/convert/shell_state.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "dxf/writer.h"
#include "export/pdf_writer.h"
#include "jwcad/jwc_writer.h"
#include "jwcad/jww_writer.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store.h"
#include "store/output_target.h"
#include "store/store_state.h"

namespace {

// The after-load reset of the view state: the next walk treats the drawing as new.
void ResetViewAfterLoad() {
  QxDrawingMode.QxFitPending = 1;
}

}  // namespace

int WriteByKind(int kind, const char* /*output*/) {
  switch (kind) {
    case kSingleOutputJwc:
      LoadGlobalOptionRecord();
      return WriteJwc(0);
    case kSingleOutputDxf:
      OpenDxfTemplateFile();
      return WriteDxfFile(0);
    case kSingleOutputJww:
      LoadGlobalOptionRecord();
      return SaveAsJww(0);
    case kSingleOutputPdf:
      return SavePdf(0);
    default:
      return 0;  // load only
  }
}

int ConvertSingleFile(int kind, const char* source, const char* output) {
  ProgramSettingsState& s = ProgramSettings;
  const int32_t saved_6dcv = s.s6DCV;
  s.s6DCV = 1;
  QxDrawingMode.QxDisplayMode = 0;
  ResetViewAfterLoad();

  char path[kMaxPath];
  // The load gets its own copy, so a change it makes to the path cannot reach QxLastOpenedPath,
  // filled from source below.
  std::snprintf(path, sizeof path, "%s", source);
  const bool loaded = LoadDrawing(0, path) == 0;

  QxDrawingMode.QxTextSizeFactor = 1.0;
  ResetViewAfterLoad();
  std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", output);
  std::snprintf(QxShell.QxLastOpenedPath, kMaxPath, "%s", source);

  int result = 1;
  // Kind 3 with a loaded source takes the default case and yields 0; a writer's -1 becomes 1.
  if (loaded) result = WriteByKind(kind, output) == 0 ? 0 : 1;
  // Also overrides the 0 that a cancelled DCONVERT wait stores, so no return may come before this.
  s.s6DCV = saved_6dcv;
  return result;
}
