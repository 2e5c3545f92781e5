// The view as an enhanced metafile: the colour and black-and-white copies to the clipboard
// and the EMF save. Each runs the ordinary drawing walk in screen mode with the metafile
// target on, so that the drawers draw through the metafile primitives into one metafile
// device whose scale comes from the wanted picture width; the closed metafile goes to the
// clipboard, and to the file QxOutputPath when VMEF is on (always for the EMF save).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/gdi/emf_device.h"
#include "view/qx_view.h"

struct MetafileOutputState {
  // The frame in 0.01 mm: left = top = 0, right the width, bottom = right / aspect.
  plat::gdi::Rect bounds;
  double aspect = 1.0;  // client width / client height
  // The wanted picture width in mm (the dialogs set it from the size table).
  int32_t QxMetafileWidthMm = 180;
  // 1 while the EMF save runs: BeginMetafile then does not ask with the clipboard dialog.
  int32_t skip_dialog = 0;
  // The open metafile between BeginMetafile and MetafileToClipboard.
  std::unique_ptr<plat::gdi::EmfDevice> device;
  // The file of a metafile saved as it is drawn (QxOutputPath, when VMEF is on), from
  // BeginMetafile to MetafileToClipboard.
  plat::fs::ReplacementFile file;
  // The last closed metafile that went to the clipboard from memory (a saved one goes from
  // its file).
  std::vector<uint8_t> metafile;
  // 1 when the last MetafileToClipboard wrote the file QxOutputPath.
  int32_t file_written = 0;
};
extern MetafileOutputState QxMetafileOutput;
void ResetMetafileOutput();

// The picture widths in mm of the size lists of both metafile dialogs (index VMET).
inline constexpr int kMetafileSizeCount = 20;
inline constexpr int32_t kMetafileSizes[kMetafileSizeCount] = {
    50, 100, 150, 200, 250, 300, 350, 400, 450, 500,
    600, 700, 800, 900, 1000, 1200, 1400, 1600, 1800, 2000};
// VMET taken within the table.
int32_t MetafileSizeIndex(int32_t vmet);

// The client area's width / height of the view; without a window, that of the world window
// it shows.
double ViewAspect(const CQxView& view);

// 0 after opening the metafile (frame, scale, device); -1 when the clipboard dialog was
// cancelled (nothing changed).
int BeginMetafile(CQxView& view);
// Closes the metafile, writes the file when VMEF is on and puts the metafile on the
// clipboard; a failing clipboard step shows its message and the next step still runs.
// The metafile target and colour are off afterwards.
void MetafileToClipboard(CQxView& view);

// The commands: "モノクロコピー(&B)" 32930, "カラーコピー(&C)" 32929, "EMFで保存(&E)" 32947.
// The EMF save asks with the EMF dialog unless a batch runs (QxBatchFlags.QxBatchRunning);
// it writes QxOutputPath and returns 0, or -1 when cancelled or when the file could not be
// written.
void OnEditCopyMono(CQxView& view);
void OnEditCopyColor(CQxView& view);
int OnFileSaveEmf(CQxView& view);

// The EMF save of a batch job: QxOutputPath written from `view` without the dialog and
// without the saved message (a failure is still told); 0 or -1. A view without a window is
// first fitted to the loaded drawing, as a window's redraw after the load would.
int SaveEmfForBatch(CQxView& view);
