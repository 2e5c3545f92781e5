/*
 * Edits the drawing scale and multiplies the whole drawing by a ratio, each in its own dialog. In
 * the first, the list, the number box and the read-only text are kept in step, and OK turns text_
 * back into the header's scale, then has the drawing refitted and redrawn. In the second, each
 * edit corrects the two integers and recomputes ratio_, which reaches ScaleCentralFile only at OK.
 * In both, UpdateData(true) reads the boxes into the fields through DoDataExchange and
 * UpdateData(false) writes them back.
 */
#include "settings/input/scale_dialogs.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "core/messages.h"
#include "core/text_utils.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_backend.h"
#include "store/paper.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "store/temp_files.h"
#include "store/transforms.h"

namespace {

namespace ui = plat::ui;

constexpr int kRedrawCommand = 61447;

// ---------------------------------------------------------------------------------------
// Dialog 164.

constexpr int kScaleList = 1040;
constexpr int kScaleText = 1009;
constexpr int kScaleValue = 1010;
constexpr size_t kScaleTextMax = 63;
// OnEditChange and DoDataExchange share these limits, so a number accepted while typing is also in
// range at OK.
constexpr double kScaleLow = 0.0001;
constexpr double kScaleHigh = 10000000;

// The index here doubles as the list row when OnInitDialog selects the current scale, so the rows
// must stay in this order. ParseScaleText has to be able to read each entry.
constexpr const char* kScales[] = {
    "S=100/1", "S=80/1",   "S=50/1",   "S=40/1",   "S=30/1",   "S=25/1",   "S=20/1",
    "S=15/1",  "S=10/1",   "S=8/1",    "S=5/1",    "S=4/1",    "S=2/1",    "S=1/1",
    "S=1/2",   "S=1/5",    "S=1/10",   "S=1/15",   "S=1/20",   "S=1/25",   "S=1/30",
    "S=1/40",  "S=1/50",   "S=1/60",   "S=1/75",   "S=1/80",   "S=1/100",  "S=1/125",
    "S=1/150", "S=1/200",  "S=1/250",  "S=1/300",  "S=1/400",  "S=1/500",  "S=1/600",
    "S=1/700", "S=1/800",  "S=1/900",  "S=1/1000", "S=1/1500", "S=1/2000", "S=1/2500",
    "S=1/3000", "S=1/4000", "S=1/5000", "S=1/6000", "S=1/7000", "S=1/8000", "S=1/9000",
    "S=1/10000"};

ui::DialogTemplate ScaleTemplate() {
  return {164, "縮尺の設定", 170, 130, {}, {
      ui::List(kScaleList, {8, 8, 70, 114}, ui::kNotify | ui::kVScroll),
      ui::Edit(kScaleText, {88, 8, 74, 14}, ui::kReadOnly | ui::kCenter),
      ui::Label(ui::kStaticId, "１／", {88, 32, 16, 10}),
      ui::Edit(kScaleValue, {106, 30, 56, 14}, ui::kCenter),
      ui::Button(ui::kIdOk, "OK", {100, 88, 62, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {100, 108, 62, 14}),
  }};
}

}  // namespace

std::string FormatScaleText(double scale) {
  // Written as a negated range because NaN fails both comparisons and so also ends up as 1.
  if (!(scale >= 0.00001 && scale <= 100000)) scale = 1;
  char text[64];
  if (scale >= 1) {
    // %0.0f rounds to a whole number: 12.7 gives "S=1/13". Below 1, 0.05 gives 1 / 0.05 = 20 and
    // so "S=20/1".
    std::snprintf(text, sizeof text, "S=1/%0.0f", scale);
  } else {
    std::snprintf(text, sizeof text, "S=%0.0f/1", 1 / scale);
  }
  return text;
}

CScaleDlg::CScaleDlg(ui::Dialog* parent)
    : Dialog(ScaleTemplate(), parent), value_(QxRecordBuffers.header.scale) {}

void CScaleDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxText(dx, kScaleText, text_, kScaleTextMax);
  ui::DdxDouble(dx, kScaleValue, value_, kScaleLow, kScaleHigh);
}

bool CScaleDlg::OnInitDialog() {
  const double scale = QxRecordBuffers.header.scale;
  for (const char* s : kScales) AddString(kScaleList, s);
  text_ = FormatScaleText(scale);
  for (int i = 0; i < int(std::size(kScales)); ++i) {
    // The match is exact, so a scale such as 35 selects no row and keeps the formatted text.
    if (ParseScaleText(kScales[i]) == scale) {
      SetSelection(kScaleList, i);
      text_ = kScales[i];
      break;
    }
  }
  return Dialog::OnInitDialog();
}

void CScaleDlg::OnSelChange(int id) {
  if (id != kScaleList) return;
  UpdateData(true);
  const int s = Selection(kScaleList);
  if (s < 0) {
    ShowInfoBox("スケール選択エラー");
    return;
  }
  text_ = ItemString(kScaleList, s);
  value_ = ParseScaleText(text_.c_str());
  UpdateData(false);
}

// The text follows the number as it is typed; a text that is not (yet) a number in range
// is left for the check at OK.
void CScaleDlg::OnEditChange(int id) {
  if (id != kScaleValue) return;
  double value = 0;
  if (!ui::ParseDouble(ItemText(kScaleValue), &value) || value < kScaleLow || value > kScaleHigh) {
    return;
  }
  // Typing 250 passes through 2, 25 and 250, so the text goes S=1/2, S=1/25, S=1/250. The box
  // being typed in is not rewritten.
  value_ = value;
  text_ = FormatScaleText(value_);
  SetItemText(kScaleText, text_);
}

void CScaleDlg::OnOK() {
  const bool ok = UpdateData(true);
  // The scale comes from the text, which holds the last accepted value.
  QxDrawingHeader& h = QxRecordBuffers.header;
  h.scale = ParseScaleText(text_.c_str());
  // The header buffer must hold the new scale before this point, as the header rewrite and the
  // redraw follow from it.
  SetPaperWindow();
  QxDrawingMode.QxFitPending = 1;
  HedRewrite();
  ui::SendMainWindowCommand(kRedrawCommand);
  if (ok) EndDialog(ui::kIdOk);
}

// ---------------------------------------------------------------------------------------
// Dialog 236.

namespace {

constexpr int kNumerator = 1637;
constexpr int kDenominator = 1638;
constexpr int kRatio = 1639;

ui::DialogTemplate DrawingScaleTemplate() {
  return {236, "図面の拡大・縮小", 200, 66, {}, {
      ui::Label(ui::kStaticId, "変更する倍率を指定してください", {8, 6, 180, 10}),
      ui::Edit(kNumerator, {8, 22, 40, 14}, ui::kCenter),
      ui::Label(ui::kStaticId, "／", {52, 25, 10, 10}),
      ui::Edit(kDenominator, {64, 22, 40, 14}, ui::kCenter),
      ui::Label(ui::kStaticId, "倍率 ＝", {112, 25, 28, 10}),
      ui::Edit(kRatio, {142, 22, 50, 14}, ui::kReadOnly | ui::kCenter),
      ui::Button(ui::kIdOk, "OK", {76, 44, 54, 16}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {138, 44, 54, 16}),
  }};
}

}  // namespace

CDrawingScaleDlg::CDrawingScaleDlg(ui::Dialog* parent) : Dialog(DrawingScaleTemplate(), parent) {}

void CDrawingScaleDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxInt(dx, kNumerator, numerator_);
  ui::DdxInt(dx, kDenominator, denominator_);
  // While the integers are edited the ratio box is written but not read: it still shows the
  // previous ratio, which NumbersChanged is about to replace.
  if (exchanging_ratio_ || !dx.saving()) {
    ui::DdxDouble(dx, kRatio, ratio_, 1e-8, 10000000);
  }
}

void CDrawingScaleDlg::OnEditChange(int id) {
  if (id == kNumerator || id == kDenominator) NumbersChanged();
}

void CDrawingScaleDlg::NumbersChanged() {
  UpdateData(true);
  // The sign is dropped, so -3 counts as 3. A zero is reported and becomes 1 before the division:
  // 3 and 0 give 3 / 1 = 3, and UpdateData(false) shows the corrected numbers.
  numerator_ = std::abs(numerator_);
  denominator_ = std::abs(denominator_);
  if (denominator_ == 0) {
    ShowInfoBox("分母数値がおかしいです");
    denominator_ = 1;
  }
  if (numerator_ == 0) {
    ShowInfoBox("分子数値がおかしいです");
    numerator_ = 1;
  }
  ratio_ = double(numerator_) / double(denominator_);
  UpdateData(false);
}

void CDrawingScaleDlg::OnOK() {
  // Set for this one call so that the ratio box is read and range-checked: 1 / 200000000 = 5e-9 is
  // under the 1e-8 limit. Cleared at once, so later edits skip the box again.
  exchanging_ratio_ = true;
  const bool ok = UpdateData(true);
  exchanging_ratio_ = false;
  if (!ok) return;
  // The drawing keeps its size when the central file cannot be scaled: the user may try
  // again or cancel.
  if (ScaleCentralFile(ratio_) != 0) {
    ShowErrorBox("図面の拡大縮小に失敗しました");
    return;
  }
  EndDialog(ui::kIdOk);
}
