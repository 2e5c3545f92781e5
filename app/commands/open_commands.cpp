/*
 * Opens drawings from a file dialog, the history dialog or a given path, then resets the view,
 * redraws it and builds a status text from the loaded header in QxRecordBuffers. The commands for
 * a single kind run through OpenByKind, while the history and readable-file commands end in
 * FinishOpen. QxWalk.QxPaintSuspended holds back painting while a file is chosen and has to be
 * cleared before the redraw. The order is load, reset, redraw, status: the last two depend on the
 * new header. DXF and DWG drawings get their texts shifted by ProgramSettings.s6SU2 in a step
 * after the redraw.
 */
#include "app/commands/open_commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "app/convert/dwg_converters.h"
#include "app/commands/edit_commands.h"
#include "app/convert/load_drawing.h"
#include "app/commands/open_dialogs.h"
#include "app/convert/history_work_dialogs.h"
#include "app/convert/shell_state.h"
#include "core/batch_flags.h"
#include "core/messages.h"
#include "core/oda_detection.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "core/text_utils.h"
#include "dxf/reader_state.h"
#include "export/pdf_writer.h"
#include "jwcad/jw_environment.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/ui.h"
#include "store/jw_read_options.h"
#include "store/output_path.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/view_state.h"

OpenCommandState QxOpenCommands;

void ResetOpenCommandState() { QxOpenCommands = OpenCommandState(); }

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;

enum class OpenKind { kJwc, kJww, kDxf, kDwg };

// A CP932 setting of 260 bytes from a text.
void CopyPathSetting(char* field, std::string_view text) {
  // At most 259 bytes are taken, leaving room for the terminator. The length is passed as a
  // precision because a string_view need not end in a zero.
  std::snprintf(field, kMaxPath, "%.*s", int(std::min<size_t>(text.size(), kMaxPath - 1)),
                text.data());
}

// The folder a last-folder setting names: the setting itself when it is a folder, else the
// folder part of the file it names (with its '/'), or the empty text.
std::string FolderOf(const char* path) {
  std::string p(path);
  if (!p.empty() && plat::fs::IsFolder(p)) {
    if (p.back() != '/') p += '/';
    return p;
  }
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

// The view back to the start for a new drawing.
void AfterLoadReset() {
  QxDrawingMode.QxDisplayMode = 0;
  QxViewDisplay.record_width_display = 0;
  // A batch run keeps its text size factor from one drawing to the next.
  if (QxBatchFlags.QxBatchRunning == 0) QxDrawingMode.QxTextSizeFactor = 1.0;
  QxDrawingMode.QxFitPending = 1;
  QxViewFrame.QxThumbnailRebuild = 1;
  QxViewWindow.home_pending = 1;
}

// Records the text-size caption of the drawing being left when its texts are not shown at
// their own size.
void RecordZoomCaption() {
  if (QxDrawingMode.QxTextSizeFactor != 1.0) {
    FormatZoomCaption(QxDrawingMode.QxTextSizeFactor, QxRecordBuffers.header.source_path);
  }
}

void ShowStatus(CQxView& view, const std::string& text) {
  // Kept as well as displayed, so the last text can be read where the view has no window.
  QxOpenCommands.StatusText = text;
  view.SetStatusText(12, text.c_str());
  if (view.HasWindow()) view.DrawStatusLine(12, text);
}

// A status text from a UTF-8 format and CP932 arguments.
template <typename... Args>
std::string Status(const char* format, Args... args) {
  const std::string f = Cp932Literal(format);
  const int n = std::snprintf(nullptr, 0, f.c_str(), args...);
  // Covers a formatting error and an empty result alike.
  if (n <= 0) return {};
  std::string out(size_t(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), f.c_str(), args...);
  out.resize(size_t(n));
  return out;
}

const char* DxfVersionText() { return QxDxfReader.DxfVersionText.c_str(); }

bool DxfOrDwgSource() {
  const int32_t kind = QxRecordBuffers.header.source_kind;
  return kind == kSourceDxf || kind == kSourceDwg;
}

// Draws a drawing by its source kind: DXF and DWG with the text offset.
void DrawBySource(CQxView& view) {
  if (DxfOrDwgSource()) {
    RedrawWithTextOffset(view);
  } else {
    view.RedrawAll(0);
  }
}

// The layer-thumbnail display after a JWF read.
void ShowLayerThumbnailsAfterJwf(CQxView& view) {
  QxDrawingMode.QxDisplayMode = 1;
  QxWalk.QxLayerFilter = 0;
  // The cursor hook may be unset, so it is tested before both calls.
  if (QxViewInputHooks.SetCursor) QxViewInputHooks.SetCursor(2);
  view.BuildLayerThumbnails(QxViewFrame.QxThumbnailRebuild == 1 ? 0 : 1);
  if (QxViewInputHooks.SetCursor) QxViewInputHooks.SetCursor(0);
  view.RedrawAll(0);
}

std::string JwwVersionStatus() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // The header holds the version in hundredths: 700 is shown as 7.00.
  std::string text =
      Status("JWW Version %0.2f Step=%d", h.jww_version / 100.0, int(h.entity_count));
  if (h.dim_count != 0) text += Status(" 寸法図形数=%d", int(h.dim_count));
  return text;
}

// Returns the setting's own buffer, so OpenByKind can store through it as well as read it.
char* LastFolderSetting(OpenKind kind) {
  ProgramSettingsState& s = ProgramSettings;
  switch (kind) {
    case OpenKind::kJwc: return s.sNRJC;
    case OpenKind::kJww: return s.sNRWW;
    case OpenKind::kDxf: return s.sNRDX;
    case OpenKind::kDwg: return s.sNRDW;
  }
  return s.sNRDX;
}

// Runs the file dialog of `kind` with its panel; true with the chosen path.
bool ChooseFile(OpenKind kind, std::string* path) {
  const std::string folder = FolderOf(LastFolderSetting(kind));
  switch (kind) {
    case OpenKind::kJwc:
    case OpenKind::kJww: {
      const bool jww = kind == OpenKind::kJww;
      // Both kinds share the CJwcOpenSet panel, so the flag that tells them apart is set before
      // the panel is built.
      QxJwRead.QxJwOpenIsJww = jww ? 1 : 0;
      QxJwRead.QxJwFixedBaseScale = 0;
      CJwcOpenSet panel;
      return panel.RunOpenDialog(jww ? "JWWﾌｧｲﾙ(*.JWW)|*.JWW|全てのﾌｧｲﾙ(*.*)|*.*||"
                                     : "JWCﾌｧｲﾙ(*.JWC)|*.JWC|全てのﾌｧｲﾙ(*.*)|*.*||",
                                 folder, path) == ui::kIdOk;
    }
    case OpenKind::kDxf: {
      CDxfOpenSet1 panel;
      return panel.RunOpenDialog(folder, path) == ui::kIdOk;
    }
    case OpenKind::kDwg: {
      CDwgOpenSet panel;
      return panel.RunOpenDialog(folder, path) == ui::kIdOk;
    }
  }
  return false;
}

// The common steps of the JWC, JWW, DXF and DWG commands.
void OpenByKind(CQxView& view, OpenKind kind) {
  // Tested before painting is suspended, so this early return cannot leave the view blocked. The
  // check has already shown its own question.
  if (kind == OpenKind::kDwg && !DwgConverterAvailable(false)) return;
  ProgramSettingsState& s = ProgramSettings;
  QxWalk.QxPaintSuspended = 1;
  std::string chosen;
  const bool opened = ChooseFile(kind, &chosen);
  // 0 means that a JWF was read; -1 stands when nothing was opened.
  int jwf_read = -1;
  if (!opened) {
    QxShell.QxSourcePath[0] = '\0';
  } else {
    // Comes before LoadDrawing replaces the header that the caption is made from.
    RecordZoomCaption();
    CopyPathSetting(QxOpenCommands.QxOpenedPath, chosen);
    QxDrawingMode.QxFreshDrawing = 1;
    QxLoadSource.QxLoadedFromDwg = kind == OpenKind::kDwg ? 1 : 0;
    // Stores the full file path, and does so before the load, so the setting changes even if the
    // load fails. FolderOf reduces it to the folder when the dialog next opens.
    CopyPathSetting(LastFolderSetting(kind), chosen);
    char path[kMaxPath];
    CopyPathSetting(path, chosen);
    CopyPathSetting(QxShell.QxLastOpenedPath, chosen);
    LoadDrawing(0, path);
    if (kind == OpenKind::kJwc && s.sNRAG != 0) jwf_read = GetCfg(3);
    if (kind == OpenKind::kJww) jwf_read = QxShell.QxJwfReadAfterLoad;
  }
  AfterLoadReset();
  // Released before the redraw below, which has to be able to paint.
  QxWalk.QxPaintSuspended = 0;
  if (kind == OpenKind::kDxf || kind == OpenKind::kDwg) {
    RedrawWithTextOffset(view);
  } else {
    view.RedrawAll(0);
  }

  const QxDrawingHeader& h = QxRecordBuffers.header;
  switch (kind) {
    case OpenKind::kJwc:
      if (s.sNRAG != 0 && opened) ShowLayerThumbnailsAfterJwf(view);
      ShowStatus(view, Status("Step=%d", int(h.entity_count)));
      break;
    case OpenKind::kJww:
      // With sNRNO at 0 an automatic JWF read switches to the layer thumbnails; otherwise the
      // drawing stays and the text names the JWF used.
      if (s.sNRAH != 0 && opened && s.sNRNO == 0) {
        ShowLayerThumbnailsAfterJwf(view);
        ShowStatus(view, Cp932Literal("JWF自動読取り設定しているためレイヤーサムネイル表示します。"));
      } else {
        std::string text = JwwVersionStatus();
        // The name is added only after a read that returned 0.
        if (opened && s.sNRAH != 0 && jwf_read == 0) {
          char name[kMaxPath];
          // StripDirectory works in place, so it gets a copy and the setting keeps its folder:
          // "/env/plan.jwf" adds " plan.jwf" to the text.
          CopyPathSetting(name, s.sNRJH);
          StripDirectory(name);
          text += " " + std::string(name) + Cp932Literal("を参照しています");
        }
        ShowStatus(view, text);
      }
      break;
    case OpenKind::kDxf: {
      std::string text = Status("%s Step=%d", DxfVersionText(), int(h.entity_count));
      if (h.dxf_origin == 0 && h.has_paper_space == 0) {
        text += Cp932Literal(" AutoCADから出力されたデータでは無い可能性があります");
      }
      if (h.dxf_origin == 2) text += Cp932Literal(" Ordavinが作成したＤＸＦファイルです");
      ShowStatus(view, text);
      break;
    }
    // The single-kind DWG command leaves the status text as it was.
    case OpenKind::kDwg:
      break;
  }
}

// The status text of a drawing opened from the history or as any readable file.
void ShowLoadedStatus(CQxView& view, bool from_history) {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const int steps = int(h.entity_count);
  std::string text;
  switch (h.source_kind) {
    case kSourceJww:
      if (from_history) {
        text = JwwVersionStatus();
        // Pictures are counted in two header fields; the text shows their sum, and nothing when it
        // is 0.
        const int pictures = int(h.image_count) + int(h.image_count2);
        if (pictures != 0) text += Status(" 画像数=%d", pictures);
      } else {
        text = Status("JWW Version %d Step=%d", int(h.jww_version), steps);
        if (h.dim_count != 0) text += Status(" 寸法図形数=%d", int(h.dim_count));
      }
      break;
    case kSourceDxf:
      if (!from_history) {
        text = Status("Step=%d", steps);
        break;
      }
      text = Status("%s Step=%d", DxfVersionText(), steps);
      if (h.dxf_origin != 1) text += Cp932Literal(" AutoCADから出力されたデータでは無い可能性があります");
      break;
    case kSourceDwg:
      text = from_history ? Status("%s Step=%d", DxfVersionText(), steps) : Status("Step=%d", steps);
      break;
    default:
      text = Status("Step=%d", steps);
      break;
  }
  ShowStatus(view, text);
}

}  // namespace

void OnFileLoadJwc(CQxView& view) { OpenByKind(view, OpenKind::kJwc); }
void OnFileLoadJww(CQxView& view) { OpenByKind(view, OpenKind::kJww); }
void OnFileLoadDxf(CQxView& view) { OpenByKind(view, OpenKind::kDxf); }
void OnFileLoadDwg(CQxView& view) { OpenByKind(view, OpenKind::kDwg); }

namespace {

// After the history dialog or a readable file: the view reset, the notice, the drawing and
// its status text.
void FinishOpen(CQxView& view, bool from_history) {
  // Cleared first, because a notice box and the redraw follow.
  QxWalk.QxPaintSuspended = 0;
  QxDrawingMode.QxFreshDrawing = 1;
  // Set without a condition, so the factor returns to 1.0 in a batch run too, where AfterLoadReset
  // would keep it.
  QxDrawingMode.QxTextSizeFactor = 1.0;
  AfterLoadReset();
  // Reads the source kind of the new header, so it has to come after the load; the user sees it
  // before the texts are shifted.
  ShowTextOffsetNotice();
  DrawBySource(view);
  ShowLoadedStatus(view, from_history);
}

}  // namespace

void OnFileLoadRecent(CQxView& view) {
  // Recorded before the dialog runs, while the header still belongs to the drawing being left.
  RecordZoomCaption();
  QxWalk.QxPaintSuspended = 1;
  CHistoryOpenDlg dialog;
  dialog.DoModal();
  // Runs whatever the dialog returned, so closing it without a choice also resets and redraws the
  // view.
  FinishOpen(view, true);
}

// The view is reset and redrawn even when the load fails; the caller gets LoadDrawing's result,
// where 0 is success.
int OpenDrawingAsCommand(CQxView& view, const char* path) {
  char buffer[kMaxPath];
  CopyPathSetting(buffer, path);
  CopyPathSetting(QxShell.QxLastOpenedPath, path);
  QxDrawingMode.QxFreshDrawing = 1;
  const int result = LoadDrawing(0, buffer);
  FinishOpen(view, false);
  return result;
}

namespace {

// The readable-files dialog; true with the chosen path.
bool ChooseReadableFile(bool for_pdf, std::string* path) {
  ui::FileDialogRequest request;
  // DWG files are offered only when FindDconvert finds its program.
  request.filter = FindDconvert() != 0
                       ? "読み込み可能ファイル(JWW･JWC･DXF･DWG)|*.JWW;*.JWC;*.DXF;*.DWG||"
                       : "読み込み可能ファイル(JWW･JWC･DXF)|*.JWW;*.JWC;*.DXF||";
  request.title = for_pdf ? "【ＰＤＦランチャー】ＰＤＦで表示するファイルを指定します"
                          : "ＤＸＦ・ＤＷＧ・ＪＷＣ・ＪＷＷファイルを指定します";
  request.folder = ProgramSettings.sNRAL;
  ui::FileDialogResult result;
  // OK without a path is treated as a cancel.
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return false;
  *path = result.paths.front();
  // Keeps the folder alone, unlike the single-kind settings, which keep the file: "/data/plan.jww"
  // stores "/data/". A cancelled dialog leaves the setting unchanged.
  CopyPathSetting(ProgramSettings.sNRAL, FolderOf(path->c_str()));
  return true;
}

}  // namespace

void OnFileLoadReadable(CQxView& view) {
  QxWalk.QxPaintSuspended = 1;
  std::string path;
  const bool chosen = ChooseReadableFile(false, &path);
  QxWalk.QxPaintSuspended = 0;
  // Cancelling leaves the view and its drawing untouched, whereas OpenByKind resets them.
  if (chosen) OpenDrawingAsCommand(view, path.c_str());
}

void OnFileShowAsPdf(CQxView& view) {
  QxWalk.QxPaintSuspended = 1;
  std::string path;
  const bool chosen = ChooseReadableFile(true, &path);
  QxWalk.QxPaintSuspended = 0;
  if (!chosen) return;
  // A failed load ends here, so no PDF is made from whatever the store then holds.
  if (OpenDrawingAsCommand(view, path.c_str()) != 0) return;
  char source[kMaxPath];
  // The output name is built from the path in the loaded header, bounded because a full field has
  // no terminator.
  CopyPathSetting(source, std::string_view(QxRecordBuffers.header.source_path,
                                           strnlen(QxRecordBuffers.header.source_path,
                                                   sizeof QxRecordBuffers.header.source_path)));
  if (OutputFilePath(ProgramSettings.s1FNM, "PDF", source, QxOutputTarget.QxOutputPath) < 0) return;
  // The PDF shows the drawing, not the block names the display may show over it.
  const int32_t block_names = std::exchange(QxWalk.QxShowBlockNames, 0);
  const int written = SavePdf(0);
  // Restored before the result is tested, so a failed save brings the block names back too.
  QxWalk.QxShowBlockNames = block_names;
  if (written == 0) OpenWithDesktopHandler(QxOutputTarget.QxOutputPath);
}

void OnSetWorkFolder(CQxView& /*view*/) {
  CWorkDirDlg dialog;
  dialog.DoModal();
}

void RedrawWithTextOffset(CQxView& view) {
  view.RedrawAll(0);
  // The shift works on the drawing as just redrawn, so the two calls cannot be swapped.
  ApplyTextOffset(view);
}

void ApplyTextOffset(CQxView& view) {
  const int32_t shift = ProgramSettings.s6SU2;
  if (shift == 0) return;
  // The step takes a size and a direction code: a setting of 5 calls it with 5 and 11 (up), -5
  // with 5 and 12 (down).
  MoveTextsStep(view, std::abs(shift), shift > 0 ? 11 : 12);
}

void ShowTextOffsetNotice() {
  ShowTextOffsetNotice(QxRecordBuffers.header.source_kind);
}

void ShowTextOffsetNotice(int32_t kind) {
  const int32_t shift = ProgramSettings.s6SU2;
  // Silent for the other kinds, since DrawBySource does not shift their texts.
  if (shift == 0 || (kind != kSourceDxf && kind != kSourceDwg)) return;
  const std::string first =
      shift > 0 ? Status("文字の上下位置を %d%% 上げる設定になっています。", shift)
                : Status("文字の上下位置を %d%% 下げる設定になっています。", -shift);
  const std::string second =
      Cp932Literal(kind == kSourceDxf ? "変更するには、単独のＤＸＦ読込みで設定変更します。"
                                      : "変更するには、単独のＤＷＧ読込みで設定変更します。");
  // The texts go in as arguments because the first contains a percent sign, which would be read as
  // a format if it were the format itself.
  ShowInfoBox("%s\n\n%s", first.c_str(), second.c_str());
}

// True means the caller may go on. `save` changes just the word in the question, not the test.
bool DwgConverterAvailable(bool save) {
  const int32_t mode = QxOdaDetection.OdaConverterMode;
  // This setting passes without looking at the detected converter mode.
  if (ProgramSettings.sNEDW == 4) return true;
  const std::string what = Cp932Literal(save ? "保存" : "読込");
  std::string question;
  const char* page = nullptr;
  if (mode == kOdaNothing) {
    question = Status("ODAFileConverterをインストールしていないのでDWG%sできません。", what.c_str()) +
               Cp932Literal("\r\n\rDWG読込を可能にするための解説ページを開きますか？");
    page = "/_qov_How_to_install_OFC.html";
  } else if (mode == kOdaNewNoRuntime) {
    question = Status("nvcruntime140_1.dllがインストールしていないのでDWG%sできません。", what.c_str()) +
               Cp932Literal("\r\n\rnvcruntime140_1.dllのインストール解説ページを開きますか？");
    page = "/_qov_How_to_install_DLL.html";
  } else {
    // Modes other than the two above count as usable, without a question.
    return true;
  }
  if (AskYesNo("%s", question.c_str()) == ui::kIdYes) {
    OpenWebPage(ProductPageAddress(page).c_str());
    ProgramSettings.sNTFF = 1;
  }
  // Refused after Yes as well: the page explains the installation, and the command has to be
  // started again.
  return false;
}
