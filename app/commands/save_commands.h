// The view's save commands: 32814 JWC, 32893 JWW, 32834 DXF, 32919 DWG, 32913 PDF. Each
// checks that the view can be saved, names the output (QxOutputTarget.QxOutputPath) and
// runs the output of its format: the output settings dialog of that format when one is
// plugged in (QxSaveDialogs), else the writer at once.
#pragma once

#include "view/qx_view.h"

// The output settings dialogs of the formats. Each is called with QxOutputPath set and
// QxPaintSuspended raised, runs its dialog (whose OK runs the writer) and returns
// plat::ui::kIdOk when the user confirmed, kIdCancel when not. An unset hook: the writer
// runs at once with its completion message, as if confirmed.
struct SaveDialogHooks {
  int (*RunJwc)() = nullptr;
  int (*RunJww)() = nullptr;
  // `dwg_mode` 1 for the DWG command (the DXF dialog in DWG mode: the template store's DWG
  // half is selected while it runs).
  int (*RunDxf)(int dwg_mode) = nullptr;
  int (*RunPdf)() = nullptr;
};
extern SaveDialogHooks QxSaveDialogs;

void OnFileSaveJwc(CQxView& view);
void OnFileSaveJww(CQxView& view);
void OnFileSaveDxf(CQxView& view);
void OnFileSaveDwg(CQxView& view);
void OnFileSavePdf(CQxView& view);

// The PDF output as the range pick ends it (the view's placement click).
void OpenPdfOutputAfterRangePick();
