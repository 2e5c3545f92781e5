/*
 * Edits the dash, dot and gap lengths of the eight broken line types and draws a live sample of
 * each. The constructor copies the settings into values_; typing and spin steps both pass through
 * OnEditChange, which updates values_, the totals and the sample that OnPaint draws. The lengths
 * return to ProgramSettings on OK or on a reset, while the common scale s6DSA is changed as soon
 * as it is edited. OK then either writes the settings, in PDF mode, or has the header templates
 * rewritten.
 */
#include "app/output_settings/line_pattern_dialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "platform/gdi/device.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "app/output_settings/template_rewrite.h"
#include "store/record_buffers.h"

LinePatternDialogState QxLinePatternDlg;

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;

constexpr gdi::ColorRef kButtonFace = 0xF0F0F0;
constexpr gdi::ColorRef kSampleRed = 0x0000FF;
// Lengths are tenths of a millimetre; a pattern of more than 3 m is no pattern.
constexpr int kMaxLength = 30000;
constexpr int kFirstSpin = 1701;
constexpr int kPatternUnitNote = 1661;  // a hidden note on the unit  // spin of value edit k of row r: 1701 + 3r + k

// The row number is the key to every table here. Labels, ids, settings and reset values must keep
// the same order, and RowPattern and Total take rows 3 and 4 as chains and rows 5 and 6 as double
// chains.
constexpr const char* kRowLabels[kPatternRows] = {"点  線",   "破  線",     "長破線",   "１点鎖線",
                                                  "長１点鎖線", "２点鎖線", "長２点鎖線", "補助線"};

// Gives the setting behind value k of a row: 0 dash, 1 dot, 2 gap. Rows 0, 1, 2 and 7 have no dot
// and give null there, so callers test the pointer. The null cells have to agree with the ids: an
// edit without a setting would never be stored.
int32_t* Setting(int row, int k) {
  ProgramSettingsState& s = ProgramSettings;
  int32_t* const keys[kPatternRows][3] = {
      {&s.s6TE1, nullptr, &s.s6TE3}, {&s.s6H11, nullptr, &s.s6H13}, {&s.s6H21, nullptr, &s.s6H23},
      {&s.s61S1, &s.s61S2, &s.s61S3}, {&s.s61T1, &s.s61T2, &s.s61T3}, {&s.s62S1, &s.s62S2, &s.s62S3},
      {&s.s62T1, &s.s62T2, &s.s62T3}, {&s.s6HO1, nullptr, &s.s6HO3}};
  return keys[row][k];
}

// The values "初期値に戻す" puts in (they differ from the start defaults in the long rows).
constexpr int kResetValues[kPatternRows][3] = {{10, 0, 20},   {20, 0, 30},   {70, 0, 60},
                                               {60, 10, 30},  {100, 30, 40}, {50, 10, 30},
                                               {100, 30, 40}, {5, 0, 25}};

// An id of 0 means that the row has no such edit; callers skip it.
int IdOf(int row, int k) {
  const PatternRowIds& r = kPatternRowIds[row];
  return k == 0 ? r.dash : k == 1 ? r.dot : r.gap;
}

ui::DialogTemplate PatternTemplate() {
  std::vector<ui::Control> c;
  c.push_back(ui::Label(ui::kStaticId,
                        "線種は実線・点線・破線・長破線・１点鎖線・長１点鎖線・２点鎖線・長２点鎖線・補助線の"
                        "９種類です。実線以外の８種類のパターンをここで設定します。",
                        {8, 6, 440, 18}));
  c.push_back(ui::Label(ui::kStaticId, "パターン全長", {62, 28, 44, 10}, ui::kCenter));
  c.push_back(ui::Label(ui::kStaticId, "実線の長さ", {110, 28, 44, 10}, ui::kCenter));
  c.push_back(ui::Label(ui::kStaticId, "中点の長さ", {158, 28, 44, 10}, ui::kCenter));
  c.push_back(ui::Label(ui::kStaticId, "空白の長さ", {206, 28, 44, 10}, ui::kCenter));
  for (int r = 0; r < kPatternRows; ++r) {
    // Rows are 25 units apart, so row 7 starts at 217 and its sample ends at 232, above the
    // controls at 246. One more row would run into them.
    const int y = 42 + 25 * r;
    const PatternRowIds& ids = kPatternRowIds[r];
    c.push_back(ui::Label(ui::kStaticId, kRowLabels[r], {8, y + 2, 52, 10}));
    c.push_back(ui::Edit(ids.total, {64, y, 38, 13}, ui::kReadOnly | ui::kRight));
    for (int k = 0; k < 3; ++k) {
      const int id = IdOf(r, k);
      if (id == 0) continue;
      const int x = 110 + 48 * k;
      c.push_back(ui::Edit(id, {x, y, 34, 13}, ui::kRight));
      // The spin is tied to its edit by the last argument, and its own id encodes row and column
      // for OnScroll.
      c.push_back(ui::Spin(kFirstSpin + 3 * r + k, {x + 34, y, 9, 13}, id));
    }
    c.push_back(ui::OwnerDrawn(kPatternSampleFirst + r, {258, y - 2, 224, 17}));
  }
  const int y = 246;
  c.push_back(ui::CheckBox(kPatternUnifyScale, "スケールを統一する", {8, y, 84, 11}));
  c.push_back(ui::Label(kPatternScaleLabel, "Scale=1/", {96, y + 1, 32, 10}));
  c.push_back(ui::Edit(kPatternScaleEdit, {128, y - 1, 40, 13}, ui::kRight));
  c.push_back(ui::CheckBox(kPatternGlobalScale, "グローバル線種尺度を直接指定", {176, y, 130, 11}));
  c.push_back(ui::Edit(kPatternLtscaleEdit, {308, y - 1, 40, 13}, ui::kRight));
  c.push_back(ui::Label(ui::kStaticId,
                        "入力ワンポイント：変更したい数値の場所で左クリック後にマウスホイールを動かすと"
                        "数値を簡単に変更できます。",
                        {8, y + 18, 330, 18}));
  c.push_back(ui::Label(kPatternUnitNote, "数値の単位は１／１０ｍｍです。例えば１５３は１５．３ｍｍになります",
                        {8, y + 38, 340, 10}, ui::kHidden));
  c.push_back(ui::Button(kPatternExplain, "解説", {356, y - 2, 56, 16}));
  c.push_back(ui::Button(kPatternReset, "初期値に戻す", {356, y + 18, 56, 16}));
  c.push_back(ui::Button(ui::kIdOk, "OK", {420, y - 2, 52, 16}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {420, y + 18, 52, 16}));
  return {180, "出力時の線種パターン補正", 490, 290, {}, std::move(c)};
}

// The pattern of a row in drawing order: dash, gap; chains dash, gap, dot, gap; double chains
// dash, gap, dot, gap, dot, gap.
std::vector<int> RowPattern(int row, const int v[3]) {
  // Dashes and dots stand at even places and gaps at odd ones, which OnPaint relies on. Each list
  // has an even length, so this still holds when the pattern repeats. A chain of 60, 10, 30
  // becomes 60, 30, 10, 30.
  if (row >= 3 && row <= 4) return {v[0], v[2], v[1], v[2]};
  if (row >= 5 && row <= 6) return {v[0], v[2], v[1], v[2], v[1], v[2]};
  return {v[0], v[2]};
}

}  // namespace

CLinePatternDlg::CLinePatternDlg(ui::Dialog* parent) : Dialog(PatternTemplate(), parent) {
  for (int r = 0; r < kPatternRows; ++r) {
    for (int k = 0; k < 3; ++k) {
      if (const int32_t* s = Setting(r, k)) values_[r][k] = *s;
    }
  }
}

int CLinePatternDlg::Total(int row) const {
  const int* v = values_[row];
  if (row >= 3 && row <= 4) return v[0] + v[1] + v[2];
  if (row >= 5 && row <= 6) return v[0] + 2 * v[1] + 2 * v[2];
  return v[0] + v[2];
}

// Returns -1 for an id that belongs to no pattern edit. The test for 0 matters because a missing
// dot also has the id 0 and would otherwise match.
int CLinePatternDlg::RowOf(int id) const {
  for (int r = 0; r < kPatternRows; ++r) {
    for (int k = 0; k < 3; ++k) {
      if (IdOf(r, k) == id && id != 0) return r;
    }
  }
  return -1;
}

// Lengths are limited to 0 to 30000, that is 3 m. The common scale has no range here; OnOK raises
// it to at least 1.
void CLinePatternDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int r = 0; r < kPatternRows; ++r) {
    for (int k = 0; k < 3; ++k) {
      if (IdOf(r, k) != 0) ui::DdxInt(dx, IdOf(r, k), values_[r][k], 0, kMaxLength);
    }
  }
  ui::DdxCheck(dx, kPatternUnifyScale, unify_);
  ui::DdxInt(dx, kPatternScaleEdit, scale_);
  ui::DdxCheck(dx, kPatternGlobalScale, global_);
  ui::DdxInt(dx, kPatternLtscaleEdit, ltscale_, 0, 1000000);
}

void CLinePatternDlg::ShowScale(bool show) {
  ShowItem(kPatternScaleLabel, show);
  ShowItem(kPatternScaleEdit, show);
}

bool CLinePatternDlg::OnInitDialog() {
  for (int r = 0; r < kPatternRows; ++r) {
    for (int k = 0; k < 3; ++k) {
      if (IdOf(r, k) != 0) SetRange(kFirstSpin + 3 * r + k, 0, kMaxLength);
    }
  }
  ltscale_ = ProgramSettings.s6LTS;
  // There is no separate switch in the settings: an s6LTS of 0 means that no direct scale is used,
  // and the check is derived from that.
  global_ = ltscale_ != 0 ? 1 : 0;
  if (global_ == 0) ShowItem(kPatternLtscaleEdit, false);
  Dialog::OnInitDialog();
  RefreshTotals();
  // OnEditChange ignores pattern edits until this point, so changes reported while the controls
  // are being filled cannot alter values_.
  ready_ = true;
  if (ProgramSettings.s6DSA != 0) {
    unify_ = 1;
    // The edit holds whole numbers, so a stored scale of 12.5 is shown as 12.
    scale_ = static_cast<int>(ProgramSettings.s6DSA);
  } else {
    ShowScale(false);
  }
  UpdateData(false);
  return true;
}

// Also sets the spins to values_, so that the next step starts from a number typed by hand. It
// does not touch the edits, which leaves half-typed text alone.
void CLinePatternDlg::RefreshTotals() {
  for (int r = 0; r < kPatternRows; ++r) {
    SetItemText(kPatternRowIds[r].total, ui::FormatInt(Total(r)));
    for (int k = 0; k < 3; ++k) {
      if (IdOf(r, k) != 0) SetPos(kFirstSpin + 3 * r + k, values_[r][k]);
    }
  }
}

void CLinePatternDlg::OnEditChange(int id) {
  if (id == kPatternScaleEdit) {
    // The fixed scale takes effect at once (it survives Cancel).
    int value = 0;
    // Text that is no number, or one below 1, leaves the last good scale in force. A 0 must not
    // get in, since it would mean that the common scale is off.
    if (ui::ParseInt(ItemText(id), &value) && value >= 1) ProgramSettings.s6DSA = value;
    return;
  }
  // The direct scale edit belongs to no row and ends here; its number is read on OK.
  const int row = RowOf(id);
  if (row < 0 || !ready_) return;
  // Totals and sample follow the typing; a half-typed value waits for the next key and
  // the range check comes with OK.
  int value = 0;
  for (int k = 0; k < 3; ++k) {
    if (IdOf(row, k) == id && ui::ParseInt(ItemText(id), &value)) values_[row][k] = value;
  }
  RefreshTotals();
  Invalidate(kPatternSampleFirst + row);
}

// Undoes the id formula: 1711 is 10 above the first spin, so row 3 and column 1, the dot of the
// chain line. The step is then handled like typing, from the text of the edit.
void CLinePatternDlg::OnScroll(int id) {
  if (id >= kFirstSpin && id < kFirstSpin + 3 * kPatternRows) {
    const int r = (id - kFirstSpin) / 3;
    OnEditChange(IdOf(r, (id - kFirstSpin) % 3));
  }
}

void CLinePatternDlg::OnPaint(int id, gdi::Device& device) {
  const int row = id - kPatternSampleFirst;
  if (row < 0 || row >= kPatternRows) return;
  const ui::Control* area = FindControl(id);
  const ui::PixelRect r = ui::ToPixels(area->rect, ui::BaseUnitsOf(dialog_template().font));
  const int x0 = r.x + 4;
  const int x1 = x0 + kSampleLength;
  const int y = r.y + r.h / 2;
  // Clears the two pixel high band first, so a pattern that cannot be drawn leaves it blank rather
  // than showing the old sample.
  device.SetPen({gdi::PenStyle::kSolid, 1, kButtonFace});
  for (int t = 0; t < 2; ++t) {
    device.MoveTo(x0, y + t);
    device.LineTo(x1, y + t);
  }
  const std::vector<int> pattern = RowPattern(row, values_[row]);
  int pixels = 0;
  for (int v : pattern) {
    // A negative length can be present while the user types, as the range is checked only on OK.
    if (v < 0) return;
    pixels += v / 2;
  }
  // Lengths below two tenths take no pixel: such a pattern would never advance.
  if (pixels == 0) return;
  device.SetPen({gdi::PenStyle::kSolid, 1, kSampleRed});
  int x = x0;
  for (size_t i = 0; x < x1; i = (i + 1) % pattern.size()) {
    // Each tenth takes half a pixel, so 60, 30, 10, 30 gives 30, 15, 5 and 15 pixels and repeats
    // every 65. The last piece is cut at the end of the band.
    const int end = std::min(x + pattern[i] / 2, x1);
    if (i % 2 == 0 && end > x) {
      for (int t = 0; t < 2; ++t) {
        device.MoveTo(x, y + t);
        device.LineTo(end, y + t);
      }
    }
    x = end;
  }
}

void CLinePatternDlg::OnCommand(int id) {
  switch (id) {
    case kPatternUnifyScale:
      UpdateData(true);
      if (unify_ != 0) {
        const double scale = QxRecordBuffers.header.scale;
        // Starts from the scale of the drawing but never below 1, so 0.5 becomes 1. Clearing the
        // check stores 0, which OnInitDialog reads as off.
        ProgramSettings.s6DSA = scale < 1 ? 1.0 : scale;
        scale_ = static_cast<int>(ProgramSettings.s6DSA);
        ShowScale(true);
      } else {
        ProgramSettings.s6DSA = 0;
        ShowScale(false);
      }
      UpdateData(false);
      return;
    case kPatternGlobalScale:
      // Changes only what is visible; s6LTS is set on OK.
      ShowItem(kPatternLtscaleEdit, Check(kPatternGlobalScale) != 0);
      return;
    case kPatternExplain:
      ShowInfoBox("ＤＸＦ・ＤＷＧ保存時にラインパターンや寸法線、引出し線\nの矢印サイズを安定化させるための機能"
                  "です。\nこの機能を利用するには「スケールを統一する」をチェック\nしてスケールの分母に整数を入力"
                  "します。");
      return;
    case kPatternReset:
      if (AskYesNo("設定値を初期データに戻してよろしいですか?") != ui::kIdYes) return;
      ProgramSettings.s6DSA = 0;
      ShowScale(false);
      unify_ = 0;
      for (int r = 0; r < kPatternRows; ++r) {
        for (int k = 0; k < 3; ++k) {
          // Sets the setting and the working copy together, so the reset lengths are in force
          // without OK. Cells without a setting are skipped.
          if (int32_t* s = Setting(r, k)) *s = values_[r][k] = kResetValues[r][k];
        }
      }
      UpdateData(false);
      RefreshTotals();
      Invalidate();
      return;
    default:
      Dialog::OnCommand(id);
  }
}

void CLinePatternDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (unify_ != 0) ProgramSettings.s6DSA = scale_ >= 1 ? scale_ : 1;
  const bool pdf = QxLinePatternDlg.QxPdfLinePatternMode != 0;
  // Refusing the question keeps the dialog open with the lengths not yet stored. PDF mode does not
  // ask, as it rewrites no templates.
  if (!pdf && !AskRewriteHeaderTemplates()) return;
  if (!UpdateData(true)) return;
  // An unchecked box stores 0 even if the hidden edit still holds a number. A checked box with 0
  // in the edit will open unchecked next time.
  ProgramSettings.s6LTS = global_ != 0 ? ltscale_ : 0;
  for (int r = 0; r < kPatternRows; ++r) {
    for (int k = 0; k < 3; ++k) {
      if (int32_t* s = Setting(r, k)) *s = values_[r][k];
    }
  }
  if (pdf) {
    WriteSettings(1);
  } else {
    RewriteHeaderTemplates();
  }
  EndDialog(ui::kIdOk);
}

// Stops OnEditChange from taking pattern changes reported while the controls are being removed.
void CLinePatternDlg::OnDestroy() { ready_ = false; }
