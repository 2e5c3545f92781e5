/*
 * Prepares a chosen drawing for the block tally and shows and saves the result.
 * RunBlockTallyCommand picks the file, loads a JWW or SFC or converts a DWG, and then opens the
 * dialog, which tallies while it initialises. Two paths travel together: the chosen one decides
 * the kind of tally and the CSV name, the analysed one is the text to read. They differ only for a
 * DWG, whose temporary DXF is removed when the dialog is destroyed.
 */
#include "app/reports/block_tally_dialog.h"

#include <cstdio>
#include <cstring>

#include "app/convert/dwg_converters.h"
#include "app/convert/load_drawing.h"
#include "app/reports/report_csv.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "store/store_state.h"

namespace {

namespace ui = plat::ui;

// Extension of `path` in upper case ASCII ("" without one).
std::string UpperExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder name: "/a.b/plan" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return ext;
}

// Replaces the extension or adds one: "plan.dxf" gives "plan.CSV", and "/a.b/plan" gives
// "/a.b/plan.CSV".
std::string WithCsvExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".CSV";
  return path.substr(0, dot) + ".CSV";
}

ui::DialogTemplate BlockTallyTemplate() {
  return {201, "ブロックデータの解析", 380, 250, {"ＭＳ Ｐゴシック", 9}, {
      ui::Label(ui::kStaticId,
                "ブロックデータに関するデータを解析して、Ｅｘｃｅｌ等で読み取れるＣＳＶファイルを生成します",
                {8, 6, 364, 10}),
      ui::Edit(kBlockTallyReport, {8, 20, 364, 176},
               ui::kMultiLine | ui::kReadOnly | ui::kVScroll | ui::kAutoHScroll),
      ui::Label(ui::kStaticId, "保存するＣＳＶファイル", {8, 206, 80, 10}),
      ui::Edit(kBlockTallyCsvPath, {90, 204, 282, 12}, ui::kAutoHScroll),
      ui::Button(ui::kIdOk, "ＣＳＶファイルを保存", {196, 226, 100, 16}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "キャンセル", {302, 226, 70, 16}),
  }};
}

}  // namespace

CBlockTallyDlg::CBlockTallyDlg(std::string chosen, std::string analysed, ui::Dialog* parent)
    : Dialog(BlockTallyTemplate(), parent), chosen_(std::move(chosen)), analysed_(std::move(analysed)) {}

bool CBlockTallyDlg::OnInitDialog() {
  const std::string ext = UpperExtension(chosen_);
  from_dwg_ = ext == "DWG";
  csv_path_ = WithCsvExtension(chosen_);
  const int result = ext == "JWW" || ext == "SFC" ? TallyBlocksFromDrawingFile(&tally_)
                                                  : TallyBlocksFromDxfText(analysed_, &tally_);
  // With no path, OK reports that nothing can be saved, and a CSV left from an earlier run is not
  // overwritten. It must be cleared before the base call, which fills the edit from it.
  if (result != 0) csv_path_.clear();
  Dialog::OnInitDialog();
  // The report is not part of the data exchange, so it is set separately, once the controls exist.
  SetItemText(kBlockTallyReport, plat::text::DisplayText(tally_.report));
  return true;
}

void CBlockTallyDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxCp932(dx, kBlockTallyCsvPath, csv_path_, kMaxPath - 1);
}

void CBlockTallyDlg::OnOK() {
  if (!UpdateData(true)) return;
  // The checks run left to right, so the file is written only with both a path and CSV text. The
  // dialog closes whether or not the save worked.
  if (csv_path_.empty() || tally_.csv.empty() || WriteReportFile(csv_path_, tally_.csv) != 0) {
    ShowErrorBox("%sの\n保存ができません。", csv_path_.c_str());
  } else {
    ShowInfoBox("%sの\n名前で保存しました", csv_path_.c_str());
  }
  EndDialog(ui::kIdOk);
}

void CBlockTallyDlg::OnDestroy() {
  // Only a DWG's DXF is temporary. For the other kinds analysed_ is the user's own drawing and
  // must not be deleted.
  if (from_dwg_ && !analysed_.empty()) {
    plat::fs::Remove(analysed_);
    FinishDwgLoad();
  }
}

int RunBlockTallyCommand() {
  ui::FileDialogRequest request;
  request.title = "ＡｕｔｏＣＡＤのデータファイル(DWG or DXF)を指定します";
  request.filter = "DWG・DXF・JWW・SFCﾌｧｲﾙ|*.DWG;*.DXF;*.JWW;*.SFC||";
  request.folder = ProgramSettings.sNBRO;
  ui::FileDialogResult chosen;
  if (ui::RunFileDialog(request, &chosen) != ui::kIdOk || chosen.paths.empty()) return -1;
  const std::string path = chosen.paths.front();
  // From here on the path and its terminator fit a kMaxPath buffer, so the copy for LoadDrawing
  // below is not cut.
  if (path.size() >= kMaxPath) {
    ShowErrorBox("%s\nをオープンできない", path.c_str());
    return -1;
  }
  // Without a slash the folder is empty, and slash + 1 wraps to 0, so the failure message below
  // shows the whole path.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // The folder is remembered with its trailing slash before the drawing is prepared, so it stays
  // the next starting folder even if loading or conversion fails.
  std::snprintf(ProgramSettings.sNBRO, sizeof ProgramSettings.sNBRO, "%s", folder.c_str());
  const std::string ext = UpperExtension(path);
  std::string analysed = path;
  if (ext == "JWW" || ext == "SFC") {
    char buffer[kMaxPath];
    std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
    if (LoadDrawing(0, buffer) != 0) {
      // The central file holds the drawing loaded before: nothing of it is tallied.
      ShowInfoBox("%sの読み込み処理を失敗しました。", path.substr(slash + 1).c_str());
      return -1;
    }
    QxDrawingMode.QxDisplayMode = 0;
    QxDrawingMode.QxTextSizeFactor = 1.0;
    QxDrawingMode.QxFitPending = 1;
  } else if (ext == "DWG") {
    if (CheckDwgConverterReady() != 0) return -1;
    char dxf[kMaxPath] = {};
    if (ConvertDwgForLoad(path.c_str(), dxf) != kDwgConverted) return -1;
    analysed = dxf;
  }
  // The chosen path goes along with the converted one so that plan.DWG offers plan.CSV beside the
  // drawing, not a name taken from the temporary DXF.
  CBlockTallyDlg dialog(path, analysed);
  dialog.DoModal();
  return 0;
}
