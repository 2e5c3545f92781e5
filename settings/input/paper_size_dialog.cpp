#include "settings/input/paper_size_dialog.h"

#include <cstring>
#include <utility>

#include "core/messages.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_backend.h"
#include "store/paper.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "store/temp_files.h"
#include "store/transforms.h"

namespace {

namespace ui = plat::ui;

constexpr int kPaperList = 1041;
constexpr int kPaperEdit = 1042;
constexpr int kLandscape = 1404;
constexpr int kPortrait = 1405;
constexpr int kRedrawCommand = 61447;
constexpr int kDefaultRow = 2;  // "A2"
constexpr size_t kMaxNameChars = 20;

// The list, small to large, as rows of the paper table.
constexpr int kListRows[kPaperCount] = {4, 3, 2, 1, 0, 5, 6, 7, 8, 9, 10, 11};
// Rows from here on are the metre papers, which have no larger neighbour to turn into.
constexpr int kFirstMetrePaper = 9;

ui::DialogTemplate PaperSizeTemplate() {
  return {165, "用紙サイズの設定", 156, 126, {}, {
      ui::List(kPaperList, {8, 8, 60, 110}, ui::kNotify | ui::kVScroll),
      ui::Edit(kPaperEdit, {78, 8, 70, 14}, ui::kReadOnly | ui::kCenter),
      ui::GroupBox("用紙の方向", {78, 28, 70, 30}),
      ui::Radio(kLandscape, "横", {86, 41, 28, 10}, 1),
      ui::Radio(kPortrait, "縦", {116, 41, 28, 10}, 1),
      ui::Button(ui::kIdOk, "OK", {78, 80, 70, 16}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {78, 102, 70, 16}),
  }};
}

// The list index of a paper name, or -1.
int ListIndex(const std::string& name_utf8) {
  for (int i = 0; i < kPaperCount; ++i) {
    if (name_utf8 == kPaperTable[kListRows[i]].name_utf8) return i;
  }
  return -1;
}

}  // namespace

CPaperSizeDlg::CPaperSizeDlg(ui::Dialog* parent) : Dialog(PaperSizeTemplate(), parent) {}

void CPaperSizeDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxText(dx, kPaperEdit, paper_name_, kMaxNameChars);
  ui::DdxRadio(dx, kLandscape, orientation_);
}

bool CPaperSizeDlg::OnInitDialog() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  for (int row : kListRows) AddString(kPaperList, kPaperTable[row].name_utf8);
  paper_name_ = plat::text::DisplayText(
      std::string_view(h.paper_name, strnlen(h.paper_name, sizeof h.paper_name)));
  int index = ListIndex(paper_name_);
  SetSelection(kPaperList, index >= 0 ? index : kDefaultRow);
  orientation_ = h.portrait;
  return Dialog::OnInitDialog();
}

void CPaperSizeDlg::OnSelChange(int id) {
  if (id == kPaperList) TakeListSelection();
}

void CPaperSizeDlg::OnDoubleClick(int id) {
  if (id == kPaperList) TakeListSelection();
}

void CPaperSizeDlg::TakeListSelection() {
  if (!UpdateData(true)) return;
  int s = Selection(kPaperList);
  if (s < 0) {
    ShowInfoBox("用紙サイズ選択エラー");
    return;
  }
  paper_name_ = ItemString(kPaperList, s);
  UpdateData(false);
}

void CPaperSizeDlg::OnCommand(int id) {
  if (id == kLandscape || id == kPortrait) {
    ChangeOrientation();
    return;
  }
  Dialog::OnCommand(id);
}

// Turning the paper takes the neighbouring size: portrait the next smaller paper, landscape
// the next larger one (the metre papers stay).
void CPaperSizeDlg::ChangeOrientation() {
  int old = orientation_;
  if (!UpdateData(true) || orientation_ == old) return;
  int s = Selection(kPaperList);
  if (s < 0) return;  // nothing chosen to turn
  if (orientation_ == 1) {
    if (s > 0) --s;
  } else if (s < kFirstMetrePaper) {
    ++s;
  }
  paper_name_ = ItemString(kPaperList, s);
  SetSelection(kPaperList, s);
  UpdateData(false);
}

void CPaperSizeDlg::OnOK() {
  if (!UpdateData(true)) return;
  QxDrawingHeader& h = QxRecordBuffers.header;
  const bool portrait = orientation_ == 1;
  // A name outside the table gives A2 in landscape measures, whatever the orientation.
  SetPaperByCode(kDefaultRow);
  int index = ListIndex(paper_name_);
  if (index >= 0) {
    SetPaperByCode(kListRows[index]);
    if (portrait) std::swap(h.paper_width, h.paper_height);
  }
  SetPaperWindow();
  h.portrait = portrait ? 1 : 0;
  // Keep the drawing where it was relative to the paper centre.
  double dx = h.paper_width * h.scale / 2 - h.half_width;
  double dy = h.paper_height * h.scale / 2 - h.half_height;
  h.place_dx += dx;
  h.place_dy += dy;
  // The move reads the file's header into the buffer: the new paper is put back after it.
  const QxDrawingHeader changed = h;
  MoveCentralFile(0, dx, dy);
  h = changed;
  h.half_width = (h.ext_min_x + h.ext_max_x) / 2;
  h.half_height = (h.ext_min_y + h.ext_max_y) / 2;
  QxDrawingMode.QxFitPending = 1;
  HedRewrite();
  ui::SendMainWindowCommand(kRedrawCommand);
  EndDialog(ui::kIdOk);
}
