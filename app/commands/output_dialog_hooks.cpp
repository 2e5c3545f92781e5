#include "app/commands/output_dialog_hooks.h"

#include "app/commands/batch_conversion.h"
#include "app/commands/batch_convert_dialog.h"
#include "app/output_settings/dxf_write_settings_dialog.h"
#include "app/output_settings/jwc_write_dialog.h"
#include "app/output_settings/jww_write_dialog.h"
#include "app/output_settings/pdf_write_dialog.h"
#include "app/commands/save_commands.h"
#include "core/batch_flags.h"
#include "export/metafile_dialogs.h"
#include "platform/ui/ui.h"
#include "settings/output/output_naming_dialogs.h"
#include "settings/output/template_store.h"

namespace {

namespace ui = plat::ui;

// The batch's EMF dialog has no view to take its size rows from: they are shown for
// A-series paper lying on its side, as drawings usually do.
constexpr double kPaperAspect = 297.0 / 210.0;

int RunFolderDialog(ui::Dialog* parent, int rows) {
  QxOutputNaming.QxOutputFolderRows = rows;
  COutputFolderDlg dialog(parent);
  return dialog.DoModal();
}

int RunNamingDialog(ui::Dialog* parent) {
  COutputNameRuleDlg dialog(parent);
  return dialog.DoModal();
}

template <class Dialog>
int RunModal() {
  Dialog dialog;
  return dialog.DoModal();
}

int RunDxfSave(int dwg_mode) { return RunDxfWriteSettings(dwg_mode) == 0 ? ui::kIdOk : ui::kIdCancel; }

int RunEmfBatchStep() {
  QxMetafileDialogs.QxBatchDialogMode = 1;
  CEmfWriteSetDlg dialog(kPaperAspect);
  dialog.DoModal();
  const bool started = QxMetafileDialogs.QxBatchDialogMode == 0;
  QxMetafileDialogs.QxBatchDialogMode = 0;
  return started ? ui::kIdOk : ui::kIdCancel;
}

}  // namespace

int RunBatchOutputSettings(int idd) {
  BatchFlagsState& flags = QxBatchFlags;
  flags.QxBatchSettingsMode = 1;
  int result = ui::kIdCancel;
  switch (idd) {
    case 169:
      RunModal<CJwcWriteSetDlg>();
      break;
    case 202:
      RunModal<CJwwWriteSetDlg>();
      break;
    case 167:
      // The batch raises the DWG mode of the template store around a DWG run.
      RunDxfWriteSettings(QxTemplateStore.DwgOutputMode);
      break;
    case 214:
      // The PDF dialog's OK confirms the options for the whole batch.
      if (RunModal<CPdfWriteSetDlg>() == ui::kIdOk) flags.QxBatchSettingsMode = 0;
      break;
    case 238:
      if (RunEmfBatchStep() == ui::kIdOk) flags.QxBatchSettingsMode = 0;
      break;
    default:
      break;
  }
  // The dialogs' batch start lowers the flag; still raised, the batch is abandoned. It is
  // never left up, or the next save would open its dialog as a batch's settings step.
  if (flags.QxBatchSettingsMode == 0) result = ui::kIdOk;
  flags.QxBatchSettingsMode = 0;
  return result;
}

void InstallOutputDialogHooks() {
  QxSaveDialogs.RunJwc = RunModal<CJwcWriteSetDlg>;
  QxSaveDialogs.RunJww = RunModal<CJwwWriteSetDlg>;
  QxSaveDialogs.RunDxf = RunDxfSave;
  QxSaveDialogs.RunPdf = RunModal<CPdfWriteSetDlg>;

  QxDxfWriteDialogHooks.OutputFolder = [](ui::Dialog* parent) { RunFolderDialog(parent, kFolderRowsDxf); };
  QxDxfWriteDialogHooks.OutputNaming = [](ui::Dialog* parent) { RunNamingDialog(parent); };

  QxMetafileDialogHooks.RunOutputFolderDialog = [](int rows) { RunFolderDialog(nullptr, rows); };
  QxMetafileDialogHooks.RunNamingRuleDialog = [] { RunNamingDialog(nullptr); };

  // The batch dialog's scopes (0 all, 1 DXF, 2 JWC) are the folder dialog's row choices.
  QxBatchDialogHooks.OutputFolderDialog = [](int scope) { return RunFolderDialog(nullptr, scope); };
  QxBatchDialogHooks.NamingRuleDialog = [] { return RunNamingDialog(nullptr); };
  QxBatch.OutputSettingsDialog = RunBatchOutputSettings;
}
