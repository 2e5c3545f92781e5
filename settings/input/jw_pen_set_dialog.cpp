/*
 * Edits the pens for reading JWC and JWW files: ten rows, each with an AutoCAD colour number and a
 * lineweight. The constructor copies the rows from ProgramSettings, the arrow buttons step a
 * hidden width whose tenths are the index of the lineweight, and OnOK stores the rows and writes
 * the settings. A picked colour does not wait for OK: PickColour changes ProgramSettings at once.
 * While the dialog is open PaletteNineColorsOnly is 0, and OnDestroy puts the saved value back.
 */
#include "settings/input/jw_pen_set_dialog.h"

#include <cmath>

#include "core/colour_tables.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/input/colour_swatches.h"
#include "store/jw_read_options.h"

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;

// Controls of row r (0-9).
constexpr int kChangeButtons[kJwPenRows] = {1125, 1126, 1127, 1128, 1129, 1130, 1131, 1139, 1141, 1143};
// From row 7 on, the ids of the change and up buttons alternate (1139, 1140, 1141 and so on), so
// both need a table and RowOf. The down buttons are consecutive and need only a range test.
constexpr int kUpButtons[kJwPenRows] = {1132, 1133, 1134, 1135, 1136, 1137, 1138, 1140, 1142, 1144};
int DownButton(int r) { return 1145 + r; }
int ColourEdit(int r) { return 1516 + r; }
int LineweightEdit(int r) { return 1169 + r; }
int NoteEdit(int r) { return 1179 + r; }
int WidthEdit(int r) { return 1159 + r; }
constexpr int kRowLabels[kJwPenRows] = {ui::kStaticId, ui::kStaticId, ui::kStaticId, ui::kStaticId,
                                        ui::kStaticId, ui::kStaticId, 1526, 1527, 1528, 1529};
constexpr const char* kRowNames[kJwPenRows] = {"線色１", "線色２", "線色３", "線色４", "線色５",
                                               "線色６", "線色７", "線色８", "補助線色", "グレー"};
constexpr int kSwatchArea = 1530;
constexpr int kDescription = 1531;
constexpr int kDefaults = 1157;
constexpr int kJwcRows = 6;

// Swatch of row r in client pixels.
constexpr int kSwatchX = 140;
// RowTop derives the control rows from this and the pitch: row 0 is 42 * 2 / 3 - 1 = 27 and row 1
// is 68 * 2 / 3 - 1 = 44, so controls and swatches move together.
constexpr int kSwatchY = 42;
constexpr int kSwatchPitch = 26;
constexpr int kSwatchW = 45;
constexpr int kSwatchH = 13;

// All lie within 1-255, so the range check in OnOK stores every one of them after a reset.
constexpr int kResetColours[kJwPenRows] = {4, 7, 3, 2, 6, 5, 109, 16, 27, 9};
constexpr const char* kDefaultNote = "規定値";

// Dialog units of a row's top: its swatch's pixel row (1.5 pixels a unit).
int RowTop(int r) { return (kSwatchY + kSwatchPitch * r) * 2 / 3 - 1; }

ui::DialogTemplate PenSetTemplate() {
  std::vector<ui::Control> c;
  c.push_back(ui::Label(ui::kStaticId, "種類", {8, 12, 40, 9}));
  c.push_back(ui::Label(ui::kStaticId, "AutoCAD No", {122, 12, 50, 9}));
  c.push_back(ui::Label(ui::kStaticId, "AutoCAD", {214, 6, 40, 9}, ui::kCenter));
  c.push_back(ui::Label(ui::kStaticId, "での線幅", {214, 15, 40, 9}, ui::kCenter));
  c.push_back(ui::OwnerDrawn(kSwatchArea, {92, 26, 32, 174}));
  for (int r = 0; r < kJwPenRows; ++r) {
    const int y = RowTop(r);
    c.push_back(ui::Label(kRowLabels[r], kRowNames[r], {8, y + 2, 44, 9}));
    c.push_back(ui::Button(kChangeButtons[r], "変更", {54, y, 34, 12}));
    c.push_back(ui::Edit(ColourEdit(r), {128, y, 30, 12}, ui::kReadOnly | ui::kRight));
    c.push_back(ui::Button(kUpButtons[r], "▲", {164, y, 14, 12}));
    c.push_back(ui::Button(DownButton(r), "▼", {180, y, 14, 12}));
    c.push_back(ui::Edit(LineweightEdit(r), {198, y, 34, 12}, ui::kReadOnly | ui::kRight));
    c.push_back(ui::Edit(NoteEdit(r), {234, y, 34, 12}, ui::kReadOnly));
    // Never seen, but DoDataExchange passes the width through it, so it has to exist for Step and
    // OnOK.
    c.push_back(ui::Edit(WidthEdit(r), {270, y, 20, 12}, ui::kHidden));
  }
  c.push_back(ui::Edit(kDescription, {8, 202, 180, 26}, ui::kReadOnly | ui::kMultiLine | ui::kCenter));
  c.push_back(ui::Button(kDefaults, "標準に戻す", {198, 204, 70, 14}));
  c.push_back(ui::Button(ui::kIdOk, "OK", {150, 232, 56, 15}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {212, 232, 56, 15}));
  return {174, "ＪＷＣ・ＪＷＷファイル読み込み前のペン設定", 276, 254, {}, std::move(c)};
}

// Returns -1 for an id outside the table, which lets OnCommand try the next group of buttons.
int RowOf(const int (&ids)[kJwPenRows], int id) {
  for (int r = 0; r < kJwPenRows; ++r) {
    if (ids[r] == id) return r;
  }
  return -1;
}

}  // namespace

// Steps by a tenth and wraps within 0.1-2.4: up from 2.4 gives 0.1, down from 0.1 gives 2.4. The
// small margins in the limits keep an end reached with a rounding error from wrapping.
double StepJwPenWidth(double width, bool up) {
  double w = up ? width + 0.1 : width - 0.1;
  if (up) {
    if (w > 2.401) w = 0.1;
  } else {
    // Without this, 1.05 less 0.1 would be rounded back up to 1.0 below.
    if (w > 0.9 && w < 1.0) w = 0.9;
    if (w < 0.1 - 1e-9) w = 2.4;
  }
  // Whole tenths, so that repeated steps never drift below an index.
  return std::round(w * 10.0) / 10.0;
}

CJwPenSetDlg::CJwPenSetDlg(ui::Dialog* parent) : Dialog(PenSetTemplate(), parent) {
  const ProgramSettingsState& s = ProgramSettings;
  for (int r = 0; r < kJwPenRows; ++r) {
    colour_[r] = s.ColorMapJwwToDxf[r + 1];
    // s7LW holds tenths, and the same number is the lineweight index: 3 means width 0.3 and index
    // 3. Lineweights come in hundredths.
    width_[r] = s.s7LW[r] / 10.0;
    lineweight_[r] = LineweightByIndex(s.s7LW[r] & 0xFF) / 100.0;
  }
  description_ = "JW_CADで独自の線色を設定して\r\n作図している場合に使用します。";
}

void CJwPenSetDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int r = 0; r < kJwPenRows; ++r) {
    ui::DdxInt(dx, ColourEdit(r), colour_[r]);
    ui::DdxDouble(dx, WidthEdit(r), width_[r]);
    ui::DdxDouble(dx, LineweightEdit(r), lineweight_[r]);
    ui::DdxText(dx, NoteEdit(r), note_[r]);
  }
  ui::DdxText(dx, kDescription, description_);
}

// Prepares the rows for the kind of file being read. The palette flag is saved before it is
// cleared, because OnDestroy needs the old value.
bool CJwPenSetDlg::OnInitDialog() {
  // The settings are taken as they stand in memory: changes not yet written stay.
  saved_nine_colours_ = QxPalette.PaletteNineColorsOnly;
  QxPalette.PaletteNineColorsOnly = 0;
  jwc_ = QxJwRead.QxJwOpenIsJww == 0;
  if (jwc_) {
    for (int r = kJwcRows; r < kJwPenRows; ++r) {
      for (int id : {kRowLabels[r], kChangeButtons[r], ColourEdit(r), kUpButtons[r], WidthEdit(r)}) {
        EnableItem(id, false);
      }
    }
    description_ = "ＪＷＣ読み込みの場合は\r\n線色７以降を利用できません。";
  }
  for (int r = 0; r < kJwPenRows; ++r) {
    // A lineweight below 0 stands for the default, by the same test as in SetLineweight.
    if (lineweight_[r] < 0) note_[r] = kDefaultNote;
  }
  return Dialog::OnInitDialog();
}

void CJwPenSetDlg::OnPaint(int id, gdi::Device& device) {
  if (id != kSwatchArea) return;
  // For JWC only the first six rows get a swatch, matching the rows disabled in OnInitDialog.
  const int rows = jwc_ ? kJwcRows : kJwPenRows;
  for (int r = 0; r < rows; ++r) {
    const int top = kSwatchY + kSwatchPitch * r;
    const gdi::Rect box = {kSwatchX, top, kSwatchX + kSwatchW, top + kSwatchH};
    // Row 10 holds 999 until a colour is picked: no swatch then.
    if (colour_[r] >= 1 && colour_[r] <= 255) device.FillRect(box, AciScreenColour(colour_[r]));
    // An outline, so that a white swatch shows on the face too.
    device.SetPen({gdi::PenStyle::kSolid, 1, gdi::Rgb(128, 128, 128)});
    device.SetBrush({gdi::BrushStyle::kNull});
    device.Rectangle(box);
  }
}

// Keeps the note in step with the lineweight: a negative one is labelled as the default, any other
// gets blanks.
void CJwPenSetDlg::SetLineweight(int row, int index) {
  lineweight_[row] = LineweightByIndex(index) / 100.0;
  note_[row] = lineweight_[row] >= 0 ? "     " : kDefaultNote;
}

void CJwPenSetDlg::Step(int row, bool up) {
  if (!UpdateData(true)) return;
  width_[row] = StepJwPenWidth(width_[row], up);
  // lround is needed because a product just below a whole number would otherwise be cut to the
  // index before it.
  SetLineweight(row, int(std::lround(width_[row] * 10.0)));
  UpdateData(false);
}

// Uses QxPalette.PaletteColor both to hand the current colour to the palette and to receive the
// choice. A later Cancel of this dialog does not take the change back.
void CJwPenSetDlg::PickColour(int row) {
  UpdateData(true);
  uint16_t& slot = ProgramSettings.ColorMapJwwToDxf[row + 1];
  QxPalette.PaletteColor = slot;
  // The row restarts from the stored entry, not from a reset that OK has not stored yet.
  colour_[row] = slot;
  CColorPaletteDlg palette;
  palette.DoModal();
  // The palette hands back its entry value after Cancel; the slot changes at once.
  if (QxPalette.PaletteColor >= 1 && QxPalette.PaletteColor <= 255) {
    slot = uint16_t(QxPalette.PaletteColor);
    colour_[row] = slot;
  }
  UpdateData(false);
  // The swatches are drawn by OnPaint and not by the data exchange, so they need their own redraw.
  Invalidate(kSwatchArea);
}

// Changes only the rows and the screen; the settings follow in OnOK. Width 0.1 goes with
// lineweight index 1.
void CJwPenSetDlg::ResetRows() {
  if (AskYesNo("設定値を全て初期値に戻していいですか？") != ui::kIdYes) return;
  for (int r = 0; r < kJwPenRows; ++r) {
    note_[r] = kDefaultNote;
    colour_[r] = kResetColours[r];
    width_[r] = 0.1;
    lineweight_[r] = LineweightByIndex(1) / 100.0;
  }
  UpdateData(false);
  Invalidate(kSwatchArea);
}

void CJwPenSetDlg::OnCommand(int id) {
  if (int r = RowOf(kChangeButtons, id); r >= 0) return PickColour(r);
  if (int r = RowOf(kUpButtons, id); r >= 0) return Step(r, true);
  if (id >= DownButton(0) && id <= DownButton(kJwPenRows - 1)) return Step(id - DownButton(0), false);
  if (id == kDefaults) return ResetRows();
  Dialog::OnCommand(id);
}

void CJwPenSetDlg::OnOK() {
  if (!UpdateData(true)) return;
  ProgramSettingsState& s = ProgramSettings;
  for (int r = 0; r < kJwPenRows; ++r) {
    // 0.1-2.4 becomes 1-24, which fits the 8-bit value.
    s.s7LW[r] = int8_t(std::lround(width_[r] * 10.0));
    // A colour outside 1-255, such as 999, leaves the map entry unchanged.
    if (colour_[r] >= 1 && colour_[r] <= 255) s.ColorMapJwwToDxf[r + 1] = uint16_t(colour_[r]);
  }
  WriteSettings(0);
  EndDialog(ui::kIdOk);
}

// Restored here and not in OnOK, so that it does not depend on the dialog being accepted.
void CJwPenSetDlg::OnDestroy() { QxPalette.PaletteNineColorsOnly = saved_nine_colours_; }
