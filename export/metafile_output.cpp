/*
 * Produces one enhanced metafile per command and hands it to the clipboard, to a file or to both.
 * A command sets the colour flag, BeginMetafile fixes the frame and scale and opens the device,
 * RedrawAll draws into it through QxMetafile.device, and MetafileToClipboard closes and delivers
 * it. The steps must run in this order, since they share QxMetafileOutput, QxMetafile and
 * ProgramSettings. Settings changed for the length of a walk are put back by the command that
 * changed them.
 */
#include "export/metafile_output.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/batch_flags.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/write_failure.h"
#include "export/metafile_dialogs.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "store/output_target.h"

MetafileOutputState QxMetafileOutput;

void ResetMetafileOutput() { QxMetafileOutput = MetafileOutputState{}; }

// Values outside the table go to its nearest end: -1 gives row 0 and 25 gives row 19.
int32_t MetafileSizeIndex(int32_t vmet) { return std::clamp(vmet, 0, kMetafileSizeCount - 1); }

// The result is always above zero, which BeginMetafile needs because it divides by it. An 800 x
// 600 client area gives 1.333; with neither a client area nor a world window the picture is taken
// as square.
double ViewAspect(const CQxView& view) {
  const plat::gdi::Rect client = view.GetClientRect();
  const double w = client.right - client.left;
  const double h = client.bottom - client.top;
  if (w > 0 && h > 0) return w / h;
  const ViewWindowState& v = QxViewWindow;
  if (v.window_width > 0 && v.window_height > 0) return v.window_width / v.window_height;
  return 1.0;
}

int BeginMetafile(CQxView& view) {
  MetafileOutputState& m = QxMetafileOutput;
  const plat::gdi::Rect client = view.GetClientRect();
  m.bounds.left = client.left;
  m.bounds.top = client.top;
  m.aspect = ViewAspect(view);
  // The dialog sets QxMetafileWidthMm, so it has to run before the width is read below. A cancel
  // returns before any device or file is opened.
  if (m.skip_dialog == 0) {
    CClipCopyDlg dialog(m.aspect);
    if (dialog.DoModal() != plat::ui::kIdOk) return -1;
  }
  // Millimetres become units of 0.01 mm: a width of 180 gives 18000, and at an aspect of 800 / 600
  // the bottom is 13500.
  const int32_t w = static_cast<int32_t>(m.QxMetafileWidthMm * 100.0);
  m.bounds.right = w;
  m.bounds.bottom = static_cast<int32_t>(w / m.aspect);

  const ViewWindowState& v = QxViewWindow;
  const double sx = w / v.window_width / 100.0 * 2.54;
  const double sy = m.bounds.bottom / v.window_height / 100.0 * 2.54;
  // The smaller ratio lets the whole world window fit into the frame both ways. If one of them is
  // not positive, the larger is taken, so 5 and 0 give 5.
  double scale = sx > 0 && sy > 0 ? std::min(sx, sy) : std::max(sx, sy);
  // The screen factor and the millimetres across are those of the metafile's reference
  // device, so the picture fills the frame whatever screen the program runs on.
  const plat::gdi::DeviceFacts& ref = plat::gdi::kMetafileReference;
  const double k = 452.0 / ref.horz_size * 0.898;
  QxMetafile.screen_factor = ref.horz_res / 1024;
  // VMEZ is a percentage: 100 leaves the scale as it is and 50 halves it.
  scale *= QxMetafile.screen_factor * ProgramSettings.sVMEZ / 100.0 * k;
  // Infinity or NaN from the divisions above becomes 0, so metafile_scale is always finite.
  if (!std::isfinite(scale)) scale = 0.0;
  QxMetafile.metafile_scale = scale;
  QxPenState.pen_width = 1;

  m.device = std::make_unique<plat::gdi::EmfDevice>(ref, m.bounds);
  // A borrowed pointer for the drawers; QxMetafileOutput keeps the ownership.
  QxMetafile.device = m.device.get();
  // A metafile for a file goes there as it is drawn: a large drawing's metafile is never
  // held in memory. A file that cannot be made is reported when the metafile closes.
  m.file.Discard();
  // If the file does not open, the device keeps its records in memory, so the clipboard can still
  // get the picture.
  if (ProgramSettings.sVMEF != 0 && m.file.Open(QxOutputTarget.QxOutputPath, "w+b")) {
    m.device->StreamTo(&m.file);
  }
  return 0;
}

namespace {

// Only reports; the caller goes on with its next clipboard step either way.
void ClipboardError(bool ok, const char* message) {
  if (!ok) ShowErrorBox("%s", message);
}

}  // namespace

void MetafileToClipboard(CQxView& /*view*/) {
  MetafileOutputState& m = QxMetafileOutput;
  m.file_written = 0;
  m.metafile.clear();
  std::string error;
  bool closed = false;
  // Noted before the file is committed, because the choice of clipboard source further down still
  // depends on it.
  const bool streamed = m.file.get() != nullptr;
  int stream_error = 0;
  if (m.device) {
    closed = m.device->Close(&m.metafile, &error);
    stream_error = m.device->stream_error();
  }
  // Cleared before the device is destroyed, so that no drawer can reach a dead one.
  QxMetafile.device = nullptr;
  m.device.reset();
  const char* path = QxOutputTarget.QxOutputPath;
  if (stream_error != 0) {
    // The file did not take what was drawn.
    ShowOutputWriteFailure(path, stream_error);
  } else if (!closed) {
    ShowErrorBox("%s", plat::text::Cp932Literal("メタファイルを作成できません").c_str());
  } else {
    if (ProgramSettings.sVMEF != 0) {
      // A streamed file only needs its commit; otherwise the bytes in memory are written out now.
      if (streamed ? m.file.Commit() == 0
                   : plat::gdi::WriteEmfFile(path, m.metafile, &error) == 0) {
        m.file_written = 1;
      } else {
        ShowOutputWriteFailure(path, errno);
      }
    }
    plat::ui::Backend& ui = plat::ui::CurrentBackend();
    // Gives up a clipboard that may still be held; the result is ignored on purpose and shows no
    // message.
    ui.CloseClipboard();
    ClipboardError(ui.OpenClipboard(), "error in OpenClipboard");
    ClipboardError(ui.EmptyClipboard(), "error in EmptyClipboard");
    // A metafile whose file could not be saved has nothing to offer (the failure was told).
    if (!streamed) {
      ClipboardError(ui.SetClipboardMetafile(m.metafile), "error in SetClipboardData");
    } else if (m.file_written != 0) {
      ClipboardError(ui.SetClipboardMetafileFile(path), "error in SetClipboardData");
    }
    ClipboardError(ui.CloseClipboard(), "error in CloseClipboard(2)");
  }
  m.file.Discard();
  // Reached after failures too, so later drawing does not go on in metafile mode.
  QxMetafile.QxMetafileTarget = 0;
  QxMetafile.QxMetafileColor = 0;
  QxPenState.pen_width = 1;
}

namespace {

void CopyToClipboard(CQxView& view, int32_t colour) {
  // Set before BeginMetafile because its dialog shows different controls for each copy kind.
  QxMetafile.QxMetafileColor = colour;
  if (BeginMetafile(view) != 0) {
    QxMetafile.QxMetafileColor = 0;
    return;
  }
  const int32_t ksco = ProgramSettings.sKSCO;
  // Only the colour copy forces KSCO to 1 for the walk; a mono copy draws with the user's value.
  if (colour != 0) ProgramSettings.sKSCO = 1;
  QxMetafile.QxMetafileTarget = 1;
  view.RedrawAll(0);
  ProgramSettings.sKSCO = ksco;
  MetafileToClipboard(view);
}

}  // namespace

void OnEditCopyMono(CQxView& view) { CopyToClipboard(view, 0); }

void OnEditCopyColor(CQxView& view) { CopyToClipboard(view, 1); }

int OnFileSaveEmf(CQxView& view) {
  MetafileOutputState& m = QxMetafileOutput;
  const bool batch = QxBatchFlags.QxBatchRunning != 0;
  // Keeps BeginMetafile from opening the clipboard dialog as well. Both ways out must clear it, or
  // the next clipboard copy would not ask.
  m.skip_dialog = 1;
  m.bounds.left = m.bounds.top = 0;
  m.aspect = ViewAspect(view);
  if (!batch) {
    CEmfWriteSetDlg dialog(m.aspect);
    if (dialog.DoModal() != plat::ui::kIdOk) {
      m.skip_dialog = 0;
      return -1;
    }
  }
  const int32_t vmef = ProgramSettings.sVMEF;
  // Must be on before BeginMetafile, which opens the file, and stay on until MetafileToClipboard
  // has saved it.
  ProgramSettings.sVMEF = 1;
  QxMetafile.QxMetafileColor = ProgramSettings.sVMCM == 0 ? 1 : 0;
  // The result can be ignored: -1 comes only from the dialog, which is skipped here.
  BeginMetafile(view);
  m.skip_dialog = 0;
  const int32_t ksco = ProgramSettings.sKSCO;
  ProgramSettings.sKSCO = 1;
  QxMetafile.QxMetafileTarget = 1;
  view.RedrawAll(0);
  MetafileToClipboard(view);
  if (!batch && m.file_written != 0) {
    ShowInfoBox("%s%s", QxOutputTarget.QxOutputPath,
                plat::text::Cp932Literal("\nの名前で保存しました").c_str());
  }
  ProgramSettings.sVMEF = vmef;
  ProgramSettings.sKSCO = ksco;
  // The file alone decides the result; a failed clipboard step still returns 0.
  return m.file_written != 0 ? 0 : -1;
}

int SaveEmfForBatch(CQxView& view) {
  // The metafile's scale comes from the view's window: without a window the view is fitted
  // to the drawing first, as a walk begins.
  if (!view.HasWindow()) view.PrepareAsWalk();
  // The old value is put back afterwards, so a call from within a running batch does not end it.
  const uint8_t running = QxBatchFlags.QxBatchRunning;
  QxBatchFlags.QxBatchRunning = 1;
  const int result = OnFileSaveEmf(view);
  QxBatchFlags.QxBatchRunning = running;
  return result;
}
