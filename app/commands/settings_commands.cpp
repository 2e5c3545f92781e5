/*
 * Runs settings dialogs and a JWF read on behalf of the window, and fills the hook tables through
 * which other modules reach them without including this file's dialogs. The commands work on
 * shared global state: ProgramSettings, the record buffers' header and the display mode.
 * InstallSettingsDialogHooks has to run before a caller goes through a hook.
 */
#include "app/commands/settings_commands.h"

#include "app/output_settings/dxf_write_settings_dialog.h"
#include "app/commands/layer_settings_dialog.h"
#include "app/commands/maintenance.h"
#include "app/commands/open_dialogs.h"
#include "core/messages.h"
#include "core/settings.h"
#include "jwcad/jw_environment.h"
#include "platform/text/cp932.h"
#include "settings/input/basic_settings_dialog.h"
#include "settings/input/jw_pen_set_dialog.h"
#include "store/jw_read_options.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/qx_view.h"
#include "view/view_state.h"

namespace {

using plat::text::Cp932Literal;

// The frame's current placement as the placement the window starts with. The platform
// reports the frame's own rectangle, so it is taken as it stands (as the view's
// SaveWindowPlacement takes it).
void TakeFramePlacement(const plat::ui::FrameWindow& frame) {
  ProgramSettingsState& s = ProgramSettings;
  const plat::ui::WindowRect r = frame.FrameRect();
  s.sKDWX = r.x;
  // A negative top is stored as 0, but the box shows the frame's own value: at y -8, sKDWY becomes
  // 0 and the message reads -8.
  s.sKDWY = r.y < 0 ? 0 : r.y;
  s.sKDWW = r.width;
  s.sKDWH = r.height;
  ShowInfoBox("■05■mode=%d x=%4d y=%4d w=%4d h=%4d", s.sKDWM, s.sKDWX, r.y, s.sKDWW, s.sKDWH);
}

void RunJwPenSetDialogForOpen() {
  CJwPenSetDlg dialog;
  dialog.DoModal();
}

}  // namespace

void OnBasicSettings(const plat::ui::FrameWindow* frame) {
  if (ProgramSettings.sKDWM == 2222 && frame != nullptr) TakeFramePlacement(*frame);
  CBasicSettingsDlg dialog;
  dialog.DoModal();
}

void OnReadJwfIntoLayers(CQxView& view) {
  const int32_t kind = QxRecordBuffers.header.source_kind;
  if (kind != kSourceJwc && kind != kSourceJww) {
    static const char* const kKindNames[] = {"(ＤＸＦ)", "(ＤＷＧ)", "(ＪＷＫ)", "(ＳＦＣ)"};
    // The table is indexed from kSourceDxf, so its order must follow the source kinds up to
    // kSourceSfc. Another kind gives an empty name.
    const std::string name = kind >= kSourceDxf && kind <= kSourceSfc ? Cp932Literal(kKindNames[kind - kSourceDxf]) : "";
    ShowInfoBox("現在のファイル形式%sではご利用できません", name.c_str());
    return;
  }
  // A cancelled read ends here, before the display is touched.
  if (GetCfg(0) != 0) return;
  // The fit is drawn in the standard display first; only then does the mode switch to 1 for the
  // thumbnails.
  QxDrawingMode.QxDisplayMode = 0;
  QxDrawingMode.QxFitPending = 1;
  view.RedrawAll(0);
  QxDrawingMode.QxDisplayMode = 1;
  QxViewFrame.QxThumbnailRebuild = 1;
  view.BuildLayerThumbnails(0);
}

void RunJwPenSetDialogForOutput(plat::ui::Dialog* parent) {
  // The route is shared with the open commands, so it is put back once the modal dialog returns,
  // whether confirmed or cancelled.
  const int32_t route = QxJwRead.QxJwOpenIsJww;
  QxJwRead.QxJwOpenIsJww = 1;
  CJwPenSetDlg dialog(parent);
  dialog.DoModal();
  QxJwRead.QxJwOpenIsJww = route;
}

void InstallSettingsDialogHooks() {
  QxViewInputHooks.OpenLayerSettings = OpenLayerSettingsDialog;
  QxOpenDialogHooks.RunJwPenSetDialog = RunJwPenSetDialogForOpen;
  QxDxfWriteDialogHooks.PensBeforeRead = RunJwPenSetDialogForOutput;
  QxBasicSettings.AskLogPassword = AskLogSettingPassword;
}
