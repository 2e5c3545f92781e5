/*
 * Connects command ids to the code that carries them out and reports which commands are enabled or
 * ticked. The table kCommands pairs an id with a function to run and optional functions for the
 * tick and the enabled state; RunViewCommand and UpdateViewCommand both look ids up there, while
 * the ids in kPending are claimed but stay disabled. Many handlers change global state such as
 * QxDrawingMode, QxViewDisplay or ProgramSettings and then redraw, and the tick functions read
 * that same state, so no tick is kept separately. Mouse events are passed on to the view, and the
 * frame's place is copied into the settings.
 */
#include "app/commands/view_commands.h"

#include <algorithm>
#include <cmath>

#include "app/commands/about_dialog.h"
#include "app/commands/batch_conversion.h"
#include "app/reports/block_tally_dialog.h"
#include "app/commands/catalogue_commands.h"
#include "app/commands/easy_save_dialog.h"
#include "app/commands/maintenance.h"
#include "app/commands/edit_commands.h"
#include "app/commands/open_commands.h"
#include "app/commands/picture_command.h"
#include "app/commands/property_report.h"
#include "app/commands/save_commands.h"
#include "app/commands/settings_commands.h"
#include "app/convert/shell_state.h"
#include "app/reports/solid_area_dialog.h"
#include "app/reports/text_csv_export.h"
#include "app/commands/text_style_dialogs.h"
#include "app/commands/version_check.h"
#include "core/batch_flags.h"
#include "core/font_name_dialog.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "export/metafile_output.h"
#include "platform/text/cp932.h"
#include "resources/main_menus.h"
#include "settings/input/basic_settings_dialog.h"
#include "settings/input/block_dim_colour_dialog.h"
#include "settings/input/colour_conversion_dialog.h"
#include "settings/input/dxf_read_settings_dialog.h"
#include "settings/input/jw_layer_dialog.h"
#include "settings/input/save_colour_fix_dialog.h"
#include "store/drawing_reader.h"
#include "store/record_buffers.h"
#include "store/transforms.h"
#include "store/store_state.h"

namespace {

using plat::text::Cp932Literal;
using plat::ui::CommandUpdate;

// Commands whose work is done by parts of the program that are not built yet (printing),
// and one with no setting behind it.
const std::vector<int> kPending = {
    res::kCmdPrint,
    32899,  // the extension-line settings of dimensions: no setting exists behind it
};

void Redraw(CQxView& view) { view.RedrawAll(0); }

// Judges by the header in memory. It serves both as the enabled function of table rows and as a
// test inside handlers.
bool JwSource() {
  const int32_t kind = QxRecordBuffers.header.source_kind;
  return kind == kSourceJwc || kind == kSourceJww;
}

// Changes only flags and the status text; nothing is redrawn. Leaving the mode clears
// GestureActive together with RightDown, while entering raises RightDown alone and leaves
// GestureActive as it is.
void ToggleZoomMode(CQxView& /*view*/) {
  ViewInputState& in = QxViewInput;
  CQxView status;
  if (QxViewDisplay.zoom_mode != 0) {
    in.RightDown = in.GestureActive = 0;
    QxViewDisplay.zoom_mode = 0;
    status.SetStatusText(0, Cp932Literal("ズームモードは終了しました").c_str());
  } else {
    in.RightDown = 1;
    QxViewDisplay.zoom_mode = 1;
    status.SetStatusText(0, Cp932Literal("ズームモード(全画面･縮小･移動)").c_str());
  }
}

// `style` is 0-3, one value for each of the commands 32783-32786. CheckDimensionCommand is called
// while the old style is still in force.
void SetDimensionEnds(CQxView& view, int32_t style) {
  view.CheckDimensionCommand();
  QxDrawingMode.QxDimDisplayMode = style;
  // During a batch run the style applies to the display only, so the user's stored choice is not
  // overwritten.
  if (QxBatchFlags.QxBatchRunning == 0) ProgramSettings.sVDDM = style;
  Redraw(view);
}

// In spite of its name this refuses JWC and JWW drawings: they get a message, and the setting and
// the view stay as they were. For other drawings the setting flips between 0 and 1; any value but
// 0 counts as on.
void ToggleJwOnly(CQxView& view, int32_t* setting) {
  if (JwSource()) {
    ShowInfoBox("%s", Cp932Literal("JWC・JWWファイルでは利用できません").c_str());
    return;
  }
  *setting = *setting != 0 ? 0 : 1;
  Redraw(view);
}

// The switch lives in the header of the central file: it is flipped there, and in the
// header the program keeps.
void ToggleByLayer(CQxView& view, bool colour) {
  QxDrawingHeader& h = QxRecordBuffers.header;
  ViewDisplayState& d = QxViewDisplay;
  DrawingFile file;
  QxDrawingHeader stored;
  const std::string path = DrawingFilePath(kDrawingFileName);
  // When the file opens, its own value is the one that is flipped, not the one in memory. If the
  // two differ, the file wins: with 0 in the file and 1 in memory, both end as 1.
  if (file.Open(path, "r+b", &stored) == DrawingFile::kOk) {
    int32_t& field = colour ? stored.bylayer_colour : stored.bylayer_linetype;
    field = field != 0 ? 0 : 1;
    file.WriteHeader(stored);
    file.Close();
    // Both switches are taken over, though only one was flipped, so that memory agrees with the
    // file on each. The other fields of the header in memory are not touched.
    h.bylayer_colour = stored.bylayer_colour;
    h.bylayer_linetype = stored.bylayer_linetype;
  } else {
    // Without a file that can be opened, the switch is flipped in memory alone.
    int32_t& field = colour ? h.bylayer_colour : h.bylayer_linetype;
    field = field != 0 ? 0 : 1;
  }
  // Filled in after either branch, so that the pending values are the new ones, and before the
  // redraw. The text colour switch is passed along unchanged, since neither command flips it.
  d.bylayer_pending = 1;
  d.pending_bylayer_colour = h.bylayer_colour;
  d.pending_bylayer_text_colour = h.bylayer_text_colour;
  d.pending_bylayer_linetype = h.bylayer_linetype;
  Redraw(view);
}

// Each call moves the factor by two percentage points. The limit is tested before the step, so the
// factor can pass it by one step: exactly 3.0 still becomes 3.02, and the next call is refused. A
// refused step returns without a redraw or a new status text.
void StepTextSize(CQxView& view, bool larger) {
  double& f = QxDrawingMode.QxTextSizeFactor;
  if (larger) {
    if (f > 3.0) return;
    f += 0.02;
  } else {
    if (f < 0.3) return;
    f -= 0.02;
  }
  // Raised before the redraw, so that the redraw already finds it set.
  QxViewInput.TextSizeChanged = 1;
  Redraw(view);
  // The format rounds to whole per cent, which hides the small binary error that repeated steps of
  // 0.02 build up.
  view.SetStatusText(0, FormatStatusText("Character size=%0.0f%%", f * 100.0));
}

// The two displays exclude each other, but both may be off. With half width on, choosing full
// width turns half off and full on; choosing full width again leaves both off.
void ToggleFullWidth(CQxView& view, bool to_full) {
  ViewDisplayState& d = QxViewDisplay;
  if (to_full) {
    d.QxShowTextHalfWidth = 0;
    d.QxShowTextFullWidth = d.QxShowTextFullWidth != 0 ? 0 : 1;
  } else {
    d.QxShowTextFullWidth = 0;
    d.QxShowTextHalfWidth = d.QxShowTextHalfWidth != 0 ? 0 : 1;
  }
  Redraw(view);
}

// The two settings are written together because the ticks read both. The four commands use the
// pairs (0,0), (1,0), (2,0) and (0,1), and each pair ticks just one of them.
void SetStrokeFont(CQxView& view, int32_t vstf, int32_t vstl) {
  ProgramSettings.sVSTF = vstf;
  ProgramSettings.sVSTL = vstl;
  Redraw(view);
}

void ToggleBlockNames(CQxView& view) {
  int32_t& on = QxWalk.QxShowBlockNames;
  on = on != 0 ? 0 : 1;
  // The switch is flipped first and put back to 0 when the header counts no blocks; the view has
  // not changed by then, so no redraw is needed. Only switching on is tested, so the mode can be
  // left in a drawing without blocks too.
  if (on != 0 && QxRecordBuffers.header.block_count == 0) {
    ShowInfoBox("%s", Cp932Literal("ブロックデータがありません").c_str());
    on = 0;
    return;
  }
  Redraw(view);
}

void ToggleLineWidths(CQxView& view) {
  // Kept for the life of the process, so the notice appears only the first time the display is
  // switched on. It is raised before the box opens, so a call made while the box is up would not
  // show a second one.
  static bool noticed = false;
  int32_t& on = QxViewDisplay.record_width_display;
  on = on != 0 ? 0 : 1;
  if (on != 0 && !noticed) {
    noticed = true;
    ShowInfoBox("%s", Cp932Literal("     線の太さを画面上で確認します。\n\n   レイヤーや線データ自身に線の太さ\n"
                                   "   が設定されている場合に再現できます。\n   但し線の太さが２ピクセル以上の場合は\n"
                                   "全て実線で表示されますので注意ください。").c_str());
  }
  Redraw(view);
}

void ShowStandard(CQxView& view) {
  // Choosing the display already in use does nothing, which keeps the current view from being
  // fitted again.
  if (QxDrawingMode.QxDisplayMode == 0) return;
  QxDrawingMode.QxDisplayMode = 0;
  // Coming back from the thumbnails asks for a new fit; the request has to stand before the
  // redraw.
  QxDrawingMode.QxFitPending = 1;
  Redraw(view);
}

void ShowLayerThumbnails(CQxView& view) {
  if (QxDrawingMode.QxDisplayMode == 1) return;
  // The mode and the cleared layer filter are set before the thumbnails are built. The earlier
  // filter is not remembered, so returning to the standard display shows filter 0.
  QxDrawingMode.QxDisplayMode = 1;
  QxWalk.QxLayerFilter = 0;
  // The hook may be unset, so it is tested at each call. Cursor 2 is set for the time of the
  // building and cursor 0 after it.
  if (QxViewInputHooks.SetCursor) QxViewInputHooks.SetCursor(2);
  // The argument is 0 when a rebuild has been asked for, as command 32911 does after its layer
  // dialog, and 1 otherwise. The request is not cleared here.
  if (QxViewFrame.QxThumbnailRebuild == 1) {
    view.BuildLayerThumbnails(0);
  } else {
    view.BuildLayerThumbnails(1);
  }
  if (QxViewInputHooks.SetCursor) QxViewInputHooks.SetCursor(0);
}

void RunTextSizeDialog(CQxView& view) {
  CTextSizeDlg dialog;
  // The result is not looked at: the dialog sets the factor itself on OK, and the view is redrawn
  // after Cancel as well.
  dialog.DoModal();
  Redraw(view);
}

// Runs a settings dialog modally; `redraw`: the view is redrawn afterwards, whatever the
// dialog's result.
template <typename D>
void RunSettingsDialog(CQxView& view, bool redraw) {
  // D needs a default constructor and a DoModal; what the user chose must be stored by the dialog
  // itself, since the object ends with this call.
  D dialog;
  dialog.DoModal();
  if (redraw) Redraw(view);
}

// The members are plain function pointers, so a row can hold a free function or a lambda without
// captures, and anything it needs beyond the view must come from global state.
struct Command {
  int id;
  void (*run)(CQxView& view);
  // Ticked while this is true (null: never ticked).
  bool (*checked)();
  // Enabled while this is true (null: always).
  bool (*enabled)() = nullptr;
};

// Several commands have two ids with the same work, such as 32885 and 32886, 32857 and 32870, or
// 32877 and 32879. A change to one row usually has to be made in its partner too, or the two will
// act or tick differently.
const Command kCommands[] = {
    {32840, [](CQxView& v) { OpenSymbolCatalogue(v, kSymbolJwk); }, nullptr},
    {32942, [](CQxView& v) { OpenSymbolCatalogue(v, kSymbolJws); }, nullptr},
    {32929, OnEditCopyColor, nullptr},
    {32930, OnEditCopyMono, nullptr},
    {32947, [](CQxView& v) { OnFileSaveEmf(v); }, nullptr},
    {32779, ToggleZoomMode, [] { return QxViewDisplay.zoom_mode != 0; }},
    {32928,
     [](CQxView& v) {
       // Both flags are raised before zoom_all and the redraw, so that these already find them
       // set.
       QxDrawingMode.QxFreshDrawing = 1;
       QxDrawingMode.QxFitPending = 1;
       zoom_all();
       Redraw(v);
     },
     nullptr},
    {32780, ShowStandard, [] { return QxDrawingMode.QxDisplayMode == 0; }},
    {32781, ShowLayerThumbnails, [] { return QxDrawingMode.QxDisplayMode == 1; }},
    {32787, [](CQxView& v) { QxWalk.QxLayerFilter = 0; Redraw(v); }, [] { return QxWalk.QxLayerFilter == 0; }},
    {32788, [](CQxView& v) { QxWalk.QxLayerFilter = 1; Redraw(v); }, [] { return QxWalk.QxLayerFilter == 1; }},
    {32789, [](CQxView& v) { QxWalk.QxLayerFilter = 2; Redraw(v); }, [] { return QxWalk.QxLayerFilter == 2; }},
    {32790, [](CQxView& v) { QxWalk.QxLayerFilter = 3; Redraw(v); }, [] { return QxWalk.QxLayerFilter == 3; }},
    {32783, [](CQxView& v) { SetDimensionEnds(v, 0); }, [] { return QxDrawingMode.QxDimDisplayMode == 0; }},
    {32784, [](CQxView& v) { SetDimensionEnds(v, 1); }, [] { return QxDrawingMode.QxDimDisplayMode == 1; }},
    {32785, [](CQxView& v) { SetDimensionEnds(v, 2); }, [] { return QxDrawingMode.QxDimDisplayMode == 2; }},
    {32786, [](CQxView& v) { SetDimensionEnds(v, 3); }, [] { return QxDrawingMode.QxDimDisplayMode == 3; }},
    {32896, [](CQxView& v) { ProgramSettings.sVDRM = 0; Redraw(v); }, [] { return ProgramSettings.sVDRM == 0; }},
    {32897, [](CQxView& v) { ProgramSettings.sVDRM = 1; Redraw(v); }, [] { return ProgramSettings.sVDRM == 1; }},
    {32898, [](CQxView& v) { ProgramSettings.sVDRM = 2; Redraw(v); }, [] { return ProgramSettings.sVDRM == 2; }},
    {32885, [](CQxView& v) { ToggleJwOnly(v, &ProgramSettings.sVDDO); }, [] { return ProgramSettings.sVDDO != 0; }},
    {32886, [](CQxView& v) { ToggleJwOnly(v, &ProgramSettings.sVDDO); }, [] { return ProgramSettings.sVDDO != 0; }},
    {32906, [](CQxView& v) { ToggleJwOnly(v, &ProgramSettings.s6DHI); }, [] { return ProgramSettings.s6DHI != 0; }},
    {32810, [](CQxView& v) { ToggleByLayer(v, true); }, [] { return QxRecordBuffers.header.bylayer_colour != 0; }},
    {32811, [](CQxView& v) { ToggleByLayer(v, false); }, [] { return QxRecordBuffers.header.bylayer_linetype != 0; }},
    {32816, [](CQxView& v) { StepTextSize(v, true); }, nullptr},
    {32817, [](CQxView& v) { StepTextSize(v, false); }, nullptr},
    {32841, [](CQxView& v) { ToggleFullWidth(v, true); }, [] { return QxViewDisplay.QxShowTextFullWidth != 0; }},
    {32914, [](CQxView& v) { ToggleFullWidth(v, false); }, [] { return QxViewDisplay.QxShowTextHalfWidth != 0; }},
    {32954, [](CQxView& v) { SetStrokeFont(v, 0, 0); },
     [] { return ProgramSettings.sVSTF == 0 && ProgramSettings.sVSTL == 0; }},
    {32955, [](CQxView& v) { SetStrokeFont(v, 1, 0); }, [] { return ProgramSettings.sVSTF == 1; }},
    {32956, [](CQxView& v) { SetStrokeFont(v, 2, 0); }, [] { return ProgramSettings.sVSTF == 2; }},
    {32960, [](CQxView& v) { SetStrokeFont(v, 0, 1); }, [] { return ProgramSettings.sVSTL == 1; }},
    {32857, [](CQxView& v) { QxViewDisplay.nine_colour = QxViewDisplay.nine_colour != 0 ? 0 : 1; Redraw(v); },
     [] { return QxViewDisplay.nine_colour != 0; }},
    {32870, [](CQxView& v) { QxViewDisplay.nine_colour = QxViewDisplay.nine_colour != 0 ? 0 : 1; Redraw(v); },
     [] { return QxViewDisplay.nine_colour != 0; }},
    {32902, ToggleBlockNames, [] { return QxWalk.QxShowBlockNames != 0; }},
    {32880, ToggleLineWidths, [] { return QxViewDisplay.record_width_display != 0; }},
    {32877, RunTextSizeDialog, nullptr},
    {32879, RunTextSizeDialog, nullptr},
    {32936,
     [](CQxView& v) {
       CTextColorDlg dialog;
       dialog.DoModal();
       // Redrawn after Cancel too, although the dialog stores a new colour on OK only.
       Redraw(v);
     },
     [] { return ProgramSettings.s6SCS != 0; }},
    {32948,
     [](CQxView& v) {
       CFontNameDlg dialog;
       // Unlike the rows that use RunSettingsDialog, this one redraws only after OK.
       if (dialog.DoModal() == plat::ui::kIdOk) Redraw(v);
     },
     nullptr},
    {32911,
     [](CQxView& v) {
       // The enabled function of a row is consulted only for the menu state, not by
       // RunViewCommand, so the same condition is tested again here.
       if (!JwSource()) return;
       CJwLayerDlg dialog;
       dialog.DoModal();
       // Asks ShowLayerThumbnails to build with argument 0 the next time, since the layers may
       // have been changed in the dialog. It is raised whatever the dialog's result.
       QxViewFrame.QxThumbnailRebuild = 1;
       Redraw(v);
     },
     nullptr, JwSource},
    {32905, OnReadJwfIntoLayers, nullptr, JwSource},
    {32851,
     [](CQxView&) {
       // The view is left alone here: nothing is redrawn, whatever the result.
       CDxfReadSetDlg dialog;
       dialog.DoModal();
     },
     nullptr},
    {32854, [](CQxView& v) { RunSettingsDialog<CBlockDimColorDlg>(v, true); }, nullptr},
    {32872, [](CQxView& v) { RunSettingsDialog<CBlockDimColorDlg>(v, true); },
     [] { return ProgramSettings.s6SCD != 0 || ProgramSettings.s6SCB != 0; }},
    {32858, [](CQxView& v) { RunSettingsDialog<CSaveColorFixDlg>(v, true); }, nullptr},
    {32871, [](CQxView& v) { RunSettingsDialog<CSaveColorFixDlg>(v, true); }, nullptr},
    {32971, [](CQxView& v) { RunSettingsDialog<CColorConvDlg>(v, false); }, nullptr},
    {32927, [](CQxView&) { ShowInfoBox("%s", Cp932Literal("現在ご使用できません").c_str()); }, nullptr},
    {res::kCmdAbout,
     [](CQxView&) {
       CAboutDlg dialog;
       dialog.DoModal();
     },
     nullptr},
    {32835, OnFileBatchConvert, nullptr},
    {32882,
     [](CQxView&) {
       // Tested first, so with no drawing loaded the command ends without a message, even in one
       // of the two displays refused below.
       if (QxShell.QxSourcePath[0] == '\0') return;  // nothing loaded to save
       // The writers would save what these displays show instead of the drawing.
       if (QxWalk.QxShowBlockNames != 0) {
         ShowInfoBox("ブロック名表示モードでは保存できません。");
         return;
       }
       if (QxDrawingMode.QxDisplayMode == 1) {
         ShowInfoBox("サムネイル表示モードでは保存できません。");
         return;
       }
       CEasySaveDlg dialog;
       dialog.DoModal();
     },
     nullptr},
    {res::kCmdRedraw, [](CQxView& v) { v.OnRedrawCommand(); }, nullptr},
    // Open (open_commands.cpp).
    {32771, OnFileLoadJwc, nullptr},
    {32890, OnFileLoadJww, nullptr},
    {32772, OnFileLoadDxf, nullptr},
    {32773, OnFileLoadDwg, nullptr},
    {32774, OnFileLoadRecent, nullptr},
    {32921, OnFileLoadReadable, nullptr},
    {32963, OnFileShowAsPdf, nullptr},
    {32937, OnSetWorkFolder, nullptr},
    // Editing (edit_commands.cpp).
    {32904, OnEditPaperPlacement, nullptr},
    {32926, OnEditPaperSpacePlacement, nullptr, [] { return QxWalk.QxPaperSpacePresent != 0; }},
    {32908, RotateTexts, nullptr},
    {32916, OnEditMoveTexts, nullptr},
    {32932, OnEditAutoLayerStyles, nullptr},
    {32946, OnEditScaleDrawing, nullptr},
    {32821, OnSetScale, nullptr},
    {32862, OnSetScale, nullptr},
    {32820, OnSetPaperSize, nullptr},
    {32863, OnSetPaperSize, nullptr},
    {32900, [](CQxView& v) { if (RunBlockTallyCommand() == 0) Redraw(v); }, nullptr},
    {32950, [](CQxView&) { ExportTextsToCsv(); }, nullptr},
    {32951, RunSolidAreaCommand, nullptr},
    {32972, [](CQxView&) { ShowImportantNotices(1); }, nullptr},
    {32838, OnHelpOperationGuide, nullptr},
    {32935, OnEditInsertPicture, nullptr},
    // Save (save_commands.cpp), report (property_report.cpp).
    {32814, OnFileSaveJwc, nullptr},
    {32893, OnFileSaveJww, nullptr},
    {32834, OnFileSaveDxf, nullptr},
    {32919, OnFileSaveDwg, nullptr},
    {32913, OnFileSavePdf, nullptr},
    {32964, OnPropertyReport, nullptr},
};

// Searches from the top, so the first row with an id wins. The pointer leads into the constant
// table and stays valid; null means that the id has no row, which is also the case for an id found
// only in kPending.
const Command* FindCommand(int id) {
  for (const Command& c : kCommands) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

bool IsPending(int id) { return std::find(kPending.begin(), kPending.end(), id) != kPending.end(); }

}  // namespace

const std::vector<int>& PendingViewCommands() { return kPending; }

// The result tells whether the id belongs here, not whether the work succeeded: a handler that
// refuses or is cancelled still gives true. A pending id also gives true with nothing done, so the
// caller can treat it as handled.
bool RunViewCommand(CQxView& view, int id) {
  const Command* c = FindCommand(id);
  if (c == nullptr) return IsPending(id);
  c->run(view);
  return true;
}

bool UpdateViewCommand(int id, CommandUpdate* update) {
  // Pending ids are tested before the table here, but after it in RunViewCommand. An id in both
  // places would run and yet be shown disabled, so it must leave kPending when it gets a row.
  if (IsPending(id)) {
    update->enabled = false;
    update->checked = false;
    return true;
  }
  const Command* c = FindCommand(id);
  // An unknown id leaves `update` untouched, so the caller can ask elsewhere.
  if (c == nullptr) return false;
  // A missing function means enabled here but not ticked in the next line. Both are worked out
  // from the current state at each call.
  update->enabled = c->enabled == nullptr || c->enabled();
  update->checked = c->checked != nullptr && c->checked();
  return true;
}

// Passes the event to the view's handler for the action and button. Ctrl and Shift go along with
// the left button only; other buttons and actions are ignored.
void ViewMouse(CQxView& view, plat::ui::FrameWindow& /*frame*/, const plat::ui::ViewMouseEvent& e) {
  using plat::ui::MouseAction;
  using plat::ui::MouseButton;
  switch (e.action) {
    case MouseAction::kDown:
      if (e.button == MouseButton::kLeft) view.OnLButtonDown(e.x, e.y, e.ctrl, e.shift);
      if (e.button == MouseButton::kRight) view.OnRButtonDown(e.x, e.y);
      break;
    case MouseAction::kUp:
      if (e.button == MouseButton::kLeft) view.OnLButtonUp(e.x, e.y, e.ctrl, e.shift);
      if (e.button == MouseButton::kRight) view.OnRButtonUp(e.x, e.y);
      break;
    case MouseAction::kMove:
      view.OnMouseMove(e.x, e.y);
      break;
    default:
      break;
  }
}

// sKDWM chooses what is remembered: 1 size and position, 2 size only, 3 position only, 4 nothing.
// In mode 2 a frame of 800 x 600 at (10, 20) stores 800 and 600 and leaves the old sKDWX and
// sKDWY. Only the settings in memory change here.
void SaveWindowPlacement(const plat::ui::WindowRect& frame) {
  ProgramSettingsState& s = ProgramSettings;
  // Mode 4 leaves before the pending reset is looked at, so that flag stays raised.
  if (s.sKDWM == 4) return;
  // The display settings page has just reset the placement: it is kept this once.
  if (QxBasicSettings.PlacementResetPending != 0) {
    // Cleared as it is used, so the reset placement survives one call and the next one stores the
    // frame again.
    QxBasicSettings.PlacementResetPending = 0;
    return;
  }
  if (s.sKDWM == 1 || s.sKDWM == 2) {
    s.sKDWW = frame.width;
    s.sKDWH = frame.height;
  }
  if (s.sKDWM == 1 || s.sKDWM == 3) {
    s.sKDWX = frame.x;
    s.sKDWY = frame.y;
  }
}
