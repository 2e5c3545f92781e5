#include "app/commands/batch_conversion.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "app/commands/batch_convert_dialog.h"
#include "app/commands/batch_job_list.h"
#include "app/convert/dwg_converters.h"
#include "app/convert/convert_single.h"
#include "app/convert/load_drawing.h"
#include "app/output_settings/naming_help.h"
#include "app/convert/oda_converter_dialog.h"
#include "app/commands/open_commands.h"
#include "core/batch_flags.h"
#include "core/messages.h"
#include "core/progress_dialog.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "dxf/writer.h"
#include "export/pdf_writer.h"
#include "jwcad/jw_environment.h"
#include "jwcad/jwc_writer.h"
#include "jwcad/jww_writer.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/transforms.h"
#include "store/store_state.h"
#include "view/view_state.h"

BatchConversionState QxBatch;

void ResetBatchConversion() { QxBatch = BatchConversionState(); }

namespace {

namespace fs = plat::fs;
namespace ui = plat::ui;
using plat::text::Cp932Literal;

// Shown failures are kept to this many names; the rest are counted.
constexpr size_t kNamedFailures = 10;

// The output settings dialog of each format; 0 for none before the jobs.
constexpr int kSettingsDialog[] = {169, 167, 202, 238, 0, 167, 0};

int RunSettingsDialog(int idd) {
  if (QxBatch.OutputSettingsDialog == nullptr) return ui::kIdOk;
  QxWalk.QxPaintSuspended = 1;
  const int result = QxBatch.OutputSettingsDialog(idd);
  QxWalk.QxPaintSuspended = 0;
  return result;
}

// Whether the two CP932 paths name one file (the same text, or the same file on disk).
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::string na, nb;
  if (!fs::ToNative(a, &na) || !fs::ToNative(b, &nb)) return false;
  struct stat sa, sb;
  if (stat(na.c_str(), &sa) != 0 || stat(nb.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The output path with the DWG extension of 6SKA.
std::string DwgPathOf(const std::string& target) {
  fs::PathParts parts = fs::SplitPath(target);
  parts.ext = ProgramSettings.s6SKA == 0 ? ".dwg" : ".DWG";
  return fs::JoinPath(parts);
}

std::string FileNameOf(const std::string& path) {
  const fs::PathParts parts = fs::SplitPath(path);
  return parts.name + parts.ext;
}

// The DWG save of a job: the DXF in DWG mode, then the converter with the release of the
// current DWG template.
int SaveDwg(const std::string& dwg_path) {
  TemplateStoreState& t = QxTemplateStore;
  t.DwgOutputMode = 1;
  OpenDxfTemplateFile();
  const int version = t.CurrentDxfTemplate.dwg_version;
  int result = WriteDxfFile(0);
  t.DwgOutputMode = 0;
  if (result != 0) return -1;
  static const char* const kOptions[] = {"-acad12", "-acad13", "-acad14", "-acad15"};
  const char* option = version >= 0 && version <= 3 ? kOptions[version] : "-acad13";
  char dxf[kMaxPath];
  std::snprintf(dxf, sizeof dxf, "%s", QxOutputTarget.QxOutputPath);
  result = ConvertDxfToDwg(1, dxf, dwg_path.c_str(), option);
  // The intermediate DXF is kept for a DXF source, as a DXF run would have left it.
  if (QxRecordBuffers.header.source_kind != kSourceDxf) fs::Remove(dxf);
  return result;
}

int WriteJob(CQxView& view, int format, const std::string& dwg_path) {
  switch (format) {
    case kBatchJwc:
    case kBatchJww:
      SaveGlobalOptionRecord();  // the output settings of the run, which the writer reloads
      return WriteByKind(format, QxOutputTarget.QxOutputPath);
    case kBatchDxf:
    case kBatchPdf:
      return WriteByKind(format, QxOutputTarget.QxOutputPath);
    case kBatchJoinedPdf:
      return WriteByKind(kSingleOutputPdf, QxOutputTarget.QxOutputPath);
    case kBatchEmf:
      return QxBatch.SaveEmf != nullptr ? QxBatch.SaveEmf(view) : -1;
    case kBatchDwg:
      return SaveDwg(dwg_path);
    default:
      return -1;
  }
}

// The DWG step of the settings: without a usable converter the user is shown the way to
// one and the run ends (false).
bool DwgOutputPossible() {
  const int kind = QxDwgConverters.DconvertKind;
  if ((kind == 0 || kind == 2 || kind == 5) && ProgramSettings.sNEDW == 0) {
    ShowInfoBox("%s", Cp932Literal("ＤＷＧ保存を行うためには\nまず、EveryDWGをインストールしてください。\n"
                                   "OKボタンを押すとEveryDWGインストールガイドを表示します。").c_str());
    COdaConverterDlg guide;
    guide.DoModal();
    ShowInfoBox("%s", Cp932Literal("EveryDWG(DXF/DWGコンバータ)をセット完了後\n\n"
                                   "Ordavinを再起動させDWG変換を行なってください。").c_str());
    return false;
  }
  return true;
}

void Fail(BatchSummary& summary, const std::string& source) {
  ++summary.failed;
  summary.failed_sources.push_back(source);
}

// The after-load reset of the view: the next walk treats the drawing as new.
void ResetViewForLoad() {
  QxDrawingMode.QxDisplayMode = 0;
  QxViewDisplay.record_width_display = 0;
  QxDrawingMode.QxFitPending = 1;
  QxViewFrame.QxThumbnailRebuild = 1;
  QxViewWindow.home_pending = 1;
}

// The run after the settings: the job loop and the close. `joined_path` is the joined
// PDF's path for format 6.
void RunJobs(CQxView& view, int format, int n, const std::string& list_path) {
  ProgramSettingsState& s = ProgramSettings;
  BatchSummary& summary = QxBatch.summary;
  const int input_kind = QxJwOutputOptions.QxBatchInputKind;
  const bool dxf_input = input_kind == kBatchInDxf || input_kind == kBatchInDwg;

  QxViewWindow.zoom_notices = 0;
  if (dxf_input) ShowTextOffsetNotice(input_kind == kBatchInDwg ? kSourceDwg : kSourceDxf);
  QxPdfWriter.QxJoinedPageCount = n;
  std::unique_ptr<CBatchProgressDlg> progress;
  if (s.s1FIN == 0) {
    progress = std::make_unique<CBatchProgressDlg>(0);
    if (progress->Create(nullptr) == 1) {
      progress->SetWindowText("一括変換実行中");
      progress->SetPos(0);
    } else {
      progress.reset();
    }
  }
  const double step = 100.0 / n;
  const int steps = static_cast<int>(std::ceil(step));
  const int32_t saved_6dcv = s.s6DCV;
  s.s6DCV = 1;

  bool last_load_failed = false;
  for (int e = 0; e < n; ++e) {
    if (QxBatchFlags.QxBatchCancel != 0) {
      summary.stopped = true;
      break;
    }
    BatchJob job;
    if (!ReadBatchJob(list_path, e, &job)) {
      ShowErrorBox("ファイルを開けない(%s)read_2", list_path.c_str());
      break;
    }
    const std::string name = FileNameOf(job.source);
    if (progress) {
      std::string status;
      status = Cp932Printf("◇◇読込中◇◇%d/%d( %s )", e + 1, n, name.c_str());
      progress->SetStatus(status);
      progress->SetPos(static_cast<int32_t>(e * step));
    }
    ResetViewForLoad();
    char source[kMaxPath];
    std::snprintf(source, sizeof source, "%s", job.source.c_str());
    last_load_failed = job.source.size() > kBatchJobPathMax || LoadDrawing(0, source) != 0;
    if (format == kBatchJoinedPdf) {
      const QxDrawingHeader& h = QxRecordBuffers.header;
      if (!last_load_failed && (h.image_count != 0 || h.image_count2 != 0)) {
        ShowErrorBox("%s", Cp932Literal("画像を含んだCADデータを電子製本(連結PDF生成)できません。\n"
                                        "申し訳ありません。").c_str());
        Fail(summary, job.source);
        summary.stopped = true;
        break;
      }
      if (last_load_failed) {
        ShowErrorBox("%sの読み込みに失敗しました。\n電子製本(連結PDF生成)を継続できません。申し訳ありません。",
                     job.source.c_str());
        Fail(summary, job.source);
        summary.stopped = true;
        break;
      }
    }
    if (last_load_failed) {
      Fail(summary, job.source);
      NoteOnStandardError("%s を読み込めませんでした", job.source.c_str());
      continue;
    }
    view.ResetDrawingView();
    // Without a window there is nothing to show; the text offset of a DXF or DWG source
    // is given to its texts as the single open gives it.
    if (view.HasWindow()) view.RedrawAll(0);
    const int32_t source_kind = QxRecordBuffers.header.source_kind;
    if (source_kind == kSourceDxf || source_kind == kSourceDwg) ApplyTextOffset(view);
    if (s.s6ZOO != 0 && dxf_input) zoom_all();
    if (s.s1FIN != 0 && AskYesNo("%s\n保存しますか？(%d/%d)", name.c_str(), e + 1, n) != ui::kIdYes) {
      ++summary.passed;
      continue;
    }
    if (input_kind == kBatchInJwc && s.s1FJC != 0) GetCfg(3);
    if (input_kind == kBatchInJww && s.s1FJW != 0) GetCfg(4);

    std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", job.target.c_str());
    const std::string dwg_path = format == kBatchDwg ? DwgPathOf(job.target) : std::string();
    const std::string& written = format == kBatchDwg ? dwg_path : job.target;
    // A job never writes over its own source (a list made by hand or a DWG named after
    // its DXF source).
    if (format != kBatchJoinedPdf && SameFile(written, job.source)) {
      NoteOnStandardError("%s は変換元と同じファイルのため保存しません", written.c_str());
      Fail(summary, job.source);
      continue;
    }
    if (s.s1FIW != 0 && format != kBatchJoinedPdf && ConfirmOverwrite(written.c_str()) != 0) {
      ++summary.passed;
      continue;
    }
    if (progress) {
      const std::string shown = format == kBatchDwg ? FileNameOf(dwg_path) : job.target;
      std::string status;
      status = Cp932Printf("◆◆保存中◆◆%d/%d( %s )", e + 1, n, shown.c_str());
      progress->SetStatus(status);
      if (e > 0) {
        for (int k = 0; k < steps; ++k) progress->StepIt();
      }
    }
    if (WriteJob(view, format, dwg_path) == 0) {
      ++summary.converted;
    } else {
      Fail(summary, job.source);
      NoteOnStandardError("%s を保存できませんでした", written.c_str());
    }
  }
  s.s6DCV = saved_6dcv;
  // Every job has been worked through: the bar is full while the summary is read.
  if (progress && !summary.stopped) progress->SetComplete();

  if (format == kBatchJoinedPdf) {
    if (!last_load_failed && FinishConcatenatedPdf() == 0) {
      const std::string joined = QxPdfWriter.QxJoinedPdfName;
      if (AskYesNo("電子製本変換を終了しました\n%s\nを開きますか？", joined.c_str()) == ui::kIdYes) {
        plat::sys::OpenWithDesktop(joined);  // CP932: converted where it is started
      }
    } else {
      QxPdfWriter.QxJoinedPdfMode = 0;
      // Pages of a joined document that was not finished are not outputs.
      summary.failed += summary.converted;
      summary.converted = 0;
    }
  }
  if (format != kBatchJoinedPdf || summary.failed != 0 || summary.stopped) {
    ShowInfoBox("%s", BatchSummaryText(summary).c_str());
  }
  if (progress) progress->DestroyWindow();
  view.ClearTextWidthConversion();
  if (view.HasWindow()) view.RedrawAll(0);
  QxViewWindow.zoom_notices = 1;
  fs::Remove(list_path);
}

}  // namespace

bool BatchFormatOffered(int format) {
  if (format == kBatchEmf) return QxBatch.SaveEmf != nullptr;
  return format >= kBatchJwc && format <= kBatchJoinedPdf;
}

std::string BatchSummaryText(const BatchSummary& summary) {
  std::string text = Cp932Literal("一括変換を終了しました");
  std::string line;
  line = Cp932Printf("\n\n%d件中 変換 %d件　失敗 %d件", summary.jobs, summary.converted,
                  summary.failed);
  text += line;
  if (summary.passed != 0) {
    line = Cp932Printf("　見送り %d件", summary.passed);
    text += line;
  }
  if (summary.stopped) text += Cp932Literal("\n(途中で中止しました)");
  if (!summary.failed_sources.empty()) {
    text += Cp932Literal("\n\n変換できなかったファイル:");
    for (size_t i = 0; i < summary.failed_sources.size() && i < kNamedFailures; ++i) {
      text += "\n" + FileNameOf(summary.failed_sources[i]);
    }
    if (summary.failed_sources.size() > kNamedFailures) {
      line = Cp932Printf("\nほか %d件",
                      static_cast<int>(summary.failed_sources.size() - kNamedFailures));
      text += line;
    }
  }
  return text;
}

namespace {

// The run: its settings step, the job list, then the jobs.
void RunBatchSteps(CQxView& view) {
  BatchFlagsState& flags = QxBatchFlags;
  QxBatch.summary = BatchSummary();
  const int format = QxJwOutputOptions.QxBatchFormat;
  if (!BatchFormatOffered(format)) {
    ShowErrorBox("%s", Cp932Literal("この保存形式は一括変換できません").c_str());
    return;
  }
  // A new PDF run; the joined file's folder and name are the batch dialog's.
  const std::string joined_folder = QxPdfWriter.QxJoinedPdfFolder;
  const std::string joined_name = QxPdfWriter.QxJoinedPdfName;
  ResetPdfWriter();
  std::snprintf(QxPdfWriter.QxJoinedPdfFolder, kMaxPath, "%s", joined_folder.c_str());
  std::snprintf(QxPdfWriter.QxJoinedPdfName, kMaxPath, "%s", joined_name.c_str());
  QxPdfWriter.QxJoinedPdfMode = format == kBatchJoinedPdf ? 1 : 0;
  flags.QxBatchCancel = 0;
  flags.QxBatchRunning = 1;

  // The settings of the output, before anything is read.
  if (format == kBatchDwg && !DwgOutputPossible()) return;
  if (const int idd = kSettingsDialog[format]; idd != 0) {
    if (format == kBatchDwg) QxTemplateStore.DwgOutputMode = 1;
    const int result = RunSettingsDialog(idd);
    QxTemplateStore.DwgOutputMode = 0;
    if (result != ui::kIdOk) return;
  }
  flags.QxBatchRunning = 0;

  const std::string list_path = BatchJobListPath();
  const int n = ReadBatchJobCount(list_path);
  if (n < 0) {
    ShowErrorBox("ファイルを開けない(%s)read_1", list_path.c_str());
    return;
  }
  if (n == 0) {
    ShowInfoBox("%s", Cp932Literal("ファイルが選択されていません").c_str());
    return;
  }
  QxBatch.summary.jobs = n;

  if (format == kBatchJoinedPdf) {
    std::string joined = QxPdfWriter.QxJoinedPdfFolder;
    if (joined.empty() || joined.back() != '/') joined.push_back('/');
    joined += QxPdfWriter.QxJoinedPdfName;
    joined += ".PDF";
    if (ConfirmOverwrite(joined.c_str()) != 0) return;
  }
  if (format == kBatchPdf || format == kBatchJoinedPdf) {
    flags.QxBatchRunning = 1;
    if (RunSettingsDialog(214) != ui::kIdOk) return;
    flags.QxBatchRunning = 1;  // a PDF run answers keys in the view with the stop question
  }
  if (format == kBatchJoinedPdf) {
    const std::string folder = QxPdfWriter.QxJoinedPdfFolder;
    const std::string name = QxPdfWriter.QxJoinedPdfName;
    StartConcatenatedPdf(n, folder.c_str(), name.c_str());
  }
  RunJobs(view, format, n, list_path);
}

}  // namespace

void RunBatchConversion(CQxView& view) {
  // The run writes drawings, not the block names the display may show over the current
  // one; the display keeps its choice afterwards.
  const int32_t block_names = std::exchange(QxWalk.QxShowBlockNames, 0);
  RunBatchSteps(view);
  QxWalk.QxShowBlockNames = block_names;
  // Every end of a run, also one that stops before its jobs, turns the text conversions of
  // the display off: the JWC settings turn one on for the run.
  view.ClearTextWidthConversion();
}

void OnFileBatchConvert(CQxView& view) {
  BatchFlagsState& flags = QxBatchFlags;
  QxWalk.QxPaintSuspended = 1;
  flags.QxBatchQuietRead = 1;
  CBatchConvertDlg dialog;
  const int result = dialog.DoModal();
  QxWalk.QxPaintSuspended = 0;
  if (result == ui::kIdOk) {
    flags.QxBatchRunning = 1;
    RunBatchConversion(view);
  }
  flags.QxBatchRunning = 0;
  flags.QxBatchQuietRead = 0;
}
