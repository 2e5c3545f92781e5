#include "app/commands/save_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/convert/dwg_converters.h"
#include "app/commands/edit_commands.h"
#include "app/convert/oda_converter_dialog.h"
#include "app/commands/open_commands.h"
#include "app/commands/view_commands.h"
#include "core/messages.h"
#include "core/oda_detection.h"
#include "core/settings.h"
#include "dxf/writer.h"
#include "export/pdf_writer.h"
#include "jwcad/jwc_writer.h"
#include "jwcad/jww_writer.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store.h"
#include "store/output_path.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "store/temp_files.h"
#include "view/view_state.h"

SaveDialogHooks QxSaveDialogs;

namespace {

namespace ui = plat::ui;

enum class SaveKind { kJwc, kJww, kDxf, kDwg, kPdf };

struct SaveRule {
  const char* ext;
  const char* in_block_names;  // refusal in the block-name display
  const char* in_thumbnails;   // refusal in the layer thumbnails (null: allowed)
};

SaveRule RuleOf(SaveKind kind) {
  switch (kind) {
    case SaveKind::kJwc:
      return {"JWC", "ブロック名表示モードではＪＷＣ保存できません。",
              "サムネイル表示モードではＪＷＣ保存できません。"};
    case SaveKind::kJww:
      // The view goes back to the standard display first (Save).
      return {"JWW", "ブロック名表示モードではＪＷＷ保存できません。", nullptr};
    case SaveKind::kDxf:
    case SaveKind::kDwg:
      return {"DXF", "ブロック名表示モードではＤＸＦ保存できません。",
              "サムネイル表示モードではＤＸＦ保存できません。"};
    case SaveKind::kPdf:
      return {"PDF", "ブロック名表示モードではＰＤＦ保存できません。",
              "サムネイル表示モードではＰＤＦ保存できません。"};
  }
  return {};
}

// False, after the refusal, when the view shows what cannot be saved.
bool Refused(SaveKind kind) {
  const SaveRule rule = RuleOf(kind);
  if (QxWalk.QxShowBlockNames != 0) {
    ShowInfoBox("%s", plat::text::Cp932Literal(rule.in_block_names).c_str());
    return true;
  }
  if (rule.in_thumbnails != nullptr && QxDrawingMode.QxDisplayMode == 1) {
    ShowInfoBox("%s", plat::text::Cp932Literal(rule.in_thumbnails).c_str());
    return true;
  }
  return false;
}

// QxOutputPath from the header's source path and the naming mode; false when no name is
// left (after the message).
bool NameOutput(const char* ext) {
  char source[kMaxPath];
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const size_t n = strnlen(h.source_path, sizeof h.source_path);
  std::memcpy(source, h.source_path, n < kMaxPath ? n : kMaxPath - 1);
  source[n < kMaxPath ? n : kMaxPath - 1] = '\0';
  return OutputFilePath(ProgramSettings.s1FNM, ext, source, QxOutputTarget.QxOutputPath) >= 0;
}

// The DWG output without its dialog: the DXF written in DWG mode, then converted by the
// route's converter into the DWG named after the source.
int WriteDwgDirectly() {
  OpenDxfTemplateFile();
  if (WriteDxfFile(0) != 0) return ui::kIdOk;
  char dxf[kMaxPath];
  std::snprintf(dxf, sizeof dxf, "%s", ProgramSettings.DwgStagingDxfPath);
  if (!NameOutput("DWG")) return ui::kIdOk;
  if (ConvertDxfToDwg(0, dxf, QxOutputTarget.QxOutputPath, "-acad15") == 0) {
    ShowInfoBox("%s\nを保存しました", QxOutputTarget.QxOutputPath);
  }
  return ui::kIdOk;
}

// Runs the output of `kind`: its dialog when one is plugged in, else the writer.
int RunOutput(SaveKind kind) {
  const SaveDialogHooks& d = QxSaveDialogs;
  switch (kind) {
    case SaveKind::kJwc:
      if (d.RunJwc) return d.RunJwc();
      LoadGlobalOptionRecord();
      WriteJwc(1);
      return ui::kIdOk;
    case SaveKind::kJww:
      if (d.RunJww) return d.RunJww();
      LoadGlobalOptionRecord();
      SaveAsJww(1);
      return ui::kIdOk;
    case SaveKind::kDxf:
      if (d.RunDxf) return d.RunDxf(0);
      OpenDxfTemplateFile();
      WriteDxfFile(1);
      return ui::kIdOk;
    case SaveKind::kDwg:
      if (d.RunDxf) return d.RunDxf(1);
      return WriteDwgDirectly();
    case SaveKind::kPdf:
      if (d.RunPdf) return d.RunPdf();
      if (!NameOutput("PDF")) return ui::kIdCancel;
      SavePdf(1);
      return ui::kIdOk;
  }
  return ui::kIdCancel;
}

// The DWG checks: a usable converter, and for the DCONVERT route one that can write.
bool DwgSaveAvailable() {
  if (!DwgConverterAvailable(true)) return false;
  const int32_t kind = QxDwgConverters.DconvertKind;
  if ((kind == 0 || kind == 2 || kind == 5) && ProgramSettings.sNEDW == 0) {
    ShowInfoBox(
        "DWG変換のためには、事前にEveryDWG(DXF/DWGコンバータ)セットします。\n\nセット方法についての"
        "解説ウィンドを開きますのでセット完了後\n\nOrdavinを再起動させDWG変換を行なってください。");
    COdaConverterDlg dialog;
    dialog.DoModal();
    ShowInfoBox("EveryDWG(DXF/DWGコンバータ)をセット完了後\n\nOrdavinを再起動させDWG変換を行なってください。");
    return false;
  }
  return true;
}

void Save(CQxView& view, SaveKind kind) {
  if (kind == SaveKind::kDwg && !DwgSaveAvailable()) return;
  if (Refused(kind)) return;
  // The walk of the JWW writer draws what the display shows: the thumbnail sheet is left
  // for the drawing before anything is named or written.
  if (kind == SaveKind::kJww && QxDrawingMode.QxDisplayMode == 1) RunViewCommand(view, 32780);
  make_cur_path();
  if (!NameOutput(RuleOf(kind).ext)) return;
  if (kind == SaveKind::kDwg) QxTemplateStore.DwgOutputMode = 1;
  QxWalk.QxPaintSuspended = 1;
  const int result = RunOutput(kind);
  if (kind != SaveKind::kJww) QxWalk.QxPaintSuspended = 0;
  if (kind == SaveKind::kDwg) QxTemplateStore.DwgOutputMode = 0;
  // Cancel changes nothing; after an output the next walk re-reads and refits the drawing.
  if (result == ui::kIdOk) {
    QxDrawingMode.QxFreshDrawing = 1;
    QxDrawingMode.QxFitPending = 1;
  }
  if (kind == SaveKind::kJww) {
    QxWalk.QxPaintSuspended = 0;
    view.RedrawAll(0);
  }
}

}  // namespace

void OnFileSaveJwc(CQxView& view) { Save(view, SaveKind::kJwc); }
void OnFileSaveJww(CQxView& view) { Save(view, SaveKind::kJww); }
void OnFileSaveDxf(CQxView& view) { Save(view, SaveKind::kDxf); }
void OnFileSaveDwg(CQxView& view) { Save(view, SaveKind::kDwg); }

void OnFileSavePdf(CQxView& view) {
  if (Refused(SaveKind::kPdf)) return;
  QxPdfWriter.QxJoinedPdfMode = 0;
  if (ProgramSettings.sPARI != 0) {
    // The range is picked first: the click that ends the placement runs the output.
    InstallEditHooks();
    QxViewInputHooks.OpenPdfOutputDialog = OpenPdfOutputAfterRangePick;
    view.SetViewWindow(0, 0, QxViewWindow.extent_max_x, QxViewWindow.flip_top);
    view.ZoomOutStep(0, 0);
    QxViewInput.PdfRangePick = 1;
    QxViewInput.PlacementMode = 1;
    QxViewDisplay.output_range = 1;
    QxViewDisplay.band_x = QxViewDisplay.band_y = -1;
    view.RedrawAll(0);
    return;
  }
  QxWalk.QxPaintSuspended = 1;
  const int result = RunOutput(SaveKind::kPdf);
  QxWalk.QxPaintSuspended = 0;
  if (result == ui::kIdOk) {
    QxDrawingMode.QxFreshDrawing = 1;
    QxDrawingMode.QxFitPending = 1;
  }
}

void OpenPdfOutputAfterRangePick() {
  QxViewInput.PdfRangePick = 0;
  QxViewDisplay.output_range = 0;
  RunOutput(SaveKind::kPdf);
}
