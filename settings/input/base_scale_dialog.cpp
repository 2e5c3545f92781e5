/*
 * Lets the user pick the scale at which a drawing is read and fits the paper to it. The template
 * pairs a radio with a read-only edit for each layer group; OnInitDialog fills these rows from
 * QxJwRead and starts from the header's scale. A click on a radio copies that group's scale into
 * base_scale_ and on into the edit below. OnOK reads that edit back, so a typed number and a
 * picked one take the same path into the record buffers' header.
 */
#include "settings/input/base_scale_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "store/jw_read_options.h"
#include "store/paper.h"
#include "store/record_buffers.h"

namespace {

namespace ui = plat::ui;

constexpr int kFirstRadio = 1767;  // group r: radio 1767 + 2r, its edit 1768 + 2r
// One past the last group's edit, 1768 + 2 * 15 = 1798, so it meets no row's number.
constexpr int kBaseScaleEdit = 1799;
// Width of a split drawing: the 16 groups side by side, four to a row.
constexpr double kSplitWidthFactor = 4;
// The largest base scale taken (the largest scale of the paper choosers is far below).
constexpr double kMaxBaseScale = 1e9;

int RadioId(int group) {
  return kFirstRadio + 2 * group;
}
int EditId(int group) {
  return kFirstRadio + 1 + 2 * group;
}

// Rows of the paper table from small to large.
constexpr int kSmallToLarge[kPaperCount] = {4, 3, 2, 1, 0, 5, 6, 7, 8, 9, 10, 11};

ui::DialogTemplate BaseScaleTemplate() {
  std::vector<ui::Control> controls;
  controls.push_back(ui::GroupBox("基準尺度を選択してください", {7, 6, 214, 282}));
  static const char* const kDigits[kJwReadGroups] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                                 "8", "9", "A", "B", "C", "D", "E", "F"};
  for (int r = 0; r < kJwReadGroups; ++r) {
    const int y = 20 + 16 * r;
    controls.push_back(ui::Radio(RadioId(r), kDigits[r], {16, y + 2, 24, 10}, 1));
    controls.push_back(ui::Edit(EditId(r), {44, y, 170, 13}, ui::kReadOnly));
  }
  controls.push_back(ui::Label(ui::kStaticId, "基準尺度=1/", {14, 298, 48, 10}));
  controls.push_back(ui::Edit(kBaseScaleEdit, {62, 296, 60, 13}));
  controls.push_back(ui::Button(ui::kIdOk, "OK", {130, 294, 44, 16}, ui::kDefaultButton));
  controls.push_back(ui::Button(ui::kIdCancel, "ｷｬﾝｾﾙ", {178, 294, 44, 16}));
  return {248, "尺度の選択", 228, 318, {}, std::move(controls)};
}

}  // namespace

// Walks the papers from small to large and stops at the first that is wide enough. An exact fit
// counts: 297 takes the paper 297 wide.
void SetPaperForWidth(double needed_width) {
  // Starting with the last row gives a width beyond every paper the largest one.
  int row = kSmallToLarge[kPaperCount - 1];
  for (int r : kSmallToLarge) {
    if (kPaperTable[r].width >= needed_width) {
      row = r;
      break;
    }
  }
  SetPaperByCode(kPaperTable[row].code);
}

CBaseScaleDlg::CBaseScaleDlg(ui::Dialog* parent) : Dialog(BaseScaleTemplate(), parent) {}

void CBaseScaleDlg::DoDataExchange(ui::DataExchange& dx) {
  // The base scale divides the paper width and becomes the drawing's scale: above 0.
  ui::DdxDouble(dx, kBaseScaleEdit, base_scale_, 1e-6, kMaxBaseScale);
}

bool CBaseScaleDlg::OnInitDialog() {
  for (int r = 0; r < kJwReadGroups; ++r) {
    const char* name = QxJwRead.JwwGroupNames[r];
    char line[160];
    std::snprintf(line, sizeof line, "S=1/%0.2f %s", QxJwRead.JwwGroupScales[r],
                  plat::text::DisplayText(std::string_view(name, strnlen(name, kJwGroupNameSize)))
                      .c_str());
    SetItemText(EditId(r), line);
  }
  // Must be set before the base class runs, which moves base_scale_ into the edit.
  base_scale_ = QxRecordBuffers.header.scale;
  return Dialog::OnInitDialog();
}

void CBaseScaleDlg::OnCommand(int id) {
  // Radios sit at even offsets, edits at odd ones: 1775 is offset 8, group 4, while its edit 1776
  // goes on to the base class.
  if (id >= kFirstRadio && id < kFirstRadio + 2 * kJwReadGroups && (id - kFirstRadio) % 2 == 0) {
    base_scale_ = QxJwRead.JwwGroupScales[(id - kFirstRadio) / 2];
    UpdateData(false);
    return;
  }
  Dialog::OnCommand(id);
}

void CBaseScaleDlg::OnOK() {
  if (!UpdateData(true)) return;
  QxDrawingHeader& h = QxRecordBuffers.header;
  const double factor = QxJwRead.QxJwSplitByGroup != 0 ? kSplitWidthFactor : 1;
  // Paper width times the old scale is the width the drawing covers, so this must come before
  // h.scale is overwritten. A width of 594 at 1:100 read at 1:50 needs 594 * 100 / 50 = 1188, or
  // 4752 when split.
  SetPaperForWidth(h.paper_width * h.scale * factor / base_scale_);
  h.scale = base_scale_;
  EndDialog(ui::kIdOk);
}
