/*
 * Edits the text type table in ProgramSettings through a modal dialog. The constructor reads the
 * height bounds and Load reads the pens and sizes into members, DoDataExchange moves sizes and
 * bounds between members and edits, and OnOK writes everything back before saving the header. Pens
 * and sizes wait in the members until OK, while OnEditChange puts a bound straight into the table.
 * The table counts tenths of a millimetre and the members millimetres, so sizes and bounds are
 * divided by ten on reading and pass through TextTypeTenths on storing.
 */
#include "app/output_settings/jwc_text_dialog.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/messages.h"
#include "core/settings.h"
#include "jwcad/jw_text_type_dialog.h"
#include "jwcad/jwc_reference_header.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "settings/output/output_option_record.h"

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;

// In pixels, not dialog units: OnPaint fills this fixed size from the control's corner, whatever
// the font makes of the control's own 22 by 14 units.
constexpr int kSwatchWidth = 32;
constexpr int kSwatchHeight = 22;
// Lower bounds show the bound below plus a hundredth of a millimetre.
constexpr double kLowerStep = 0.01;

constexpr const char* kTypeLabels[kJwcTextTypes] = {"文字Ｆ１", "文字Ｆ２", "文字Ｆ３", "文字Ｆ４", "文字Ｆ５",
                                                   "文字Ｆ６", "文字Ｆ７", "文字Ｆ８", "文字Ｆ９", "文字Ｆ10"};

ui::DialogTemplate JwcTextTemplate() {
  std::vector<ui::Control> c;
  c.push_back(ui::GroupBox("文字の設定 (TABキーで移動）", {6, 4, 262, 236}));
  const char* heads[] = {"種類", "表示色", "印刷幅", "印刷高さ", "印刷間隔"};
  const int head_x[] = {12, 52, 138, 180, 222};
  for (int i = 0; i < 5; ++i) c.push_back(ui::Label(ui::kStaticId, heads[i], {head_x[i], 16, 40, 9}));
  c.push_back(ui::GroupBox("変換前の文字サイズ", {274, 4, 142, 236}));
  c.push_back(ui::Label(ui::kStaticId, "印刷文字高", {300, 16, 90, 9}, ui::kCenter));
  for (int t = 0; t < kJwcTextTypes; ++t) {
    const int y = 28 + 21 * t;
    const JwcTextRowIds& r = kJwcTextRows[t];
    c.push_back(ui::Label(ui::kStaticId, kTypeLabels[t], {12, y + 2, 38, 10}));
    c.push_back(ui::OwnerDrawn(kJwcTextSwatchFirst + t, {52, y, 22, 14}));
    c.push_back(ui::Button(r.colour, "変更", {78, y, 30, 14}));
    c.push_back(ui::Edit(r.width, {136, y, 38, 13}, ui::kRight));
    c.push_back(ui::Edit(r.height, {178, y, 38, 13}, ui::kRight));
    c.push_back(ui::Edit(r.spacing, {220, y, 38, 13}, ui::kRight));
    c.push_back(ui::Edit(r.lower, {282, y, 50, 13}, ui::kReadOnly | ui::kRight));
    c.push_back(ui::Label(ui::kStaticId, "～", {334, y + 2, 10, 10}));
    // The last type is open upwards: its id is 0, so no edit is made, and DoDataExchange skips it
    // by the same test.
    if (r.upper != 0) c.push_back(ui::Edit(r.upper, {346, y, 50, 13}, ui::kRight));
  }
  c.push_back(ui::Label(ui::kStaticId,
                        "JW_CADの文字色とサイズは実質１０種類に限定されます。しかもＪＷＣファイルはこの１０種類が"
                        "全てです。ファイルを作成した後で変更するとトラブルの原因になります。「基準ＪＷＣ読取り」"
                        "で基準ファイルから全ての値を一度に補正できます。",
                        {6, 246, 300, 40}));
  // This label shares the strip at the lower left with the notice and button that follow;
  // OnInitDialog shows either the label or those two.
  c.push_back(ui::Label(kJwcTextModeLabel,
                        "文字サイズについてはＪＷＣ保存時にそれぞれのデータに合わせて文字サイズを自動補正する"
                        "モードがあります。\nＪＷＣ保存設定画面中の＜文字サイズの扱い＞で＜画面表示の文字サイズ"
                        "と一致させる＞を指定します。",
                        {6, 290, 300, 36}));
  c.push_back(ui::OwnerDrawn(kJwcTextNotice, {112, 290, 196, 20}));
  c.push_back(ui::Button(kJwcTextWhyUnused, "無効についての説明", {6, 292, 100, 16}));
  c.push_back(ui::Button(kJwcTextReadReference, "基準ＪＷＣ読取り", {316, 250, 100, 16}));
  c.push_back(ui::Button(ui::kIdOk, "OK", {316, 290, 48, 16}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {368, 290, 48, 16}));
  return {166, "ＪＷＣファイル生成時の文字サイズと文字色", 424, 332, {}, std::move(c)};
}

// A pen outside 1-7 is drawn grey, so a stored pen 8 shows grey until its button takes it to 1.
gdi::ColorRef PenColour(int pen) {
  switch (pen) {
    case 1: return gdi::Rgb(0, 255, 255);
    case 2: return gdi::Rgb(255, 255, 255);
    case 3: return gdi::Rgb(0, 255, 0);
    case 4: return gdi::Rgb(255, 255, 0);
    case 5: return gdi::Rgb(255, 0, 255);
    case 6: return gdi::Rgb(0, 0, 255);
    case 7: return gdi::Rgb(255, 0, 0);
    default: return gdi::Rgb(120, 120, 120);
  }
}

// Gives a reference into the global table, so an assignment changes the settings at once. Columns
// 1-10 are the types; column 0 is used here for the pen alone.
int16_t& Cell(int row, int type) { return ProgramSettings.JwTextTypeTable[row][type]; }

// The upper bounds of the types, within what the table's 16 bits hold.
void ExchangeUpperBound(ui::DataExchange& dx, int id, double& value) {
  ui::DdxDouble(dx, id, value, kTextTypeSmallestMm, kTextTypeLargestMm);
}

}  // namespace

CJwcTextDlg::CJwcTextDlg(ui::Dialog* parent) : Dialog(JwcTextTemplate(), parent) {
  // Type 1 has no bound below it, so lower_[0] stays 0. A stored 25 for type 3 gives upper_[2] =
  // 2.5 and lower_[3] = 2.51.
  for (int t = 1; t < kJwcTextTypes; ++t) {
    upper_[t - 1] = Cell(kJwTextReadSize, t) / 10.0;
    lower_[t] = upper_[t - 1] + kLowerStep;
  }
}

// Refills pens and sizes from the table, dropping edits of them not yet stored; it runs at opening
// and after a reference file was read. The bounds are not read again: UpdateData shows those in
// the members.
void CJwcTextDlg::Load() {
  // Pens are indexed by the type number itself, 0 included; the size arrays are shifted by one, so
  // width_[0] belongs to type 1.
  for (int t = 0; t <= kJwcTextTypes; ++t) colours_[t] = Cell(kJwTextPen, t);
  for (int t = 0; t < kJwcTextTypes; ++t) {
    width_[t] = Cell(kJwTextWidth, t + 1) / 10.0;
    height_[t] = Cell(kJwTextHeight, t + 1) / 10.0;
    spacing_[t] = Cell(kJwTextSpacing, t + 1) / 10.0;
  }
  UpdateData(false);
  Invalidate();
}

bool CJwcTextDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  Load();
  // The mode comes from the global options, so a caller must store its own choice there before
  // opening this dialog.
  const bool unused = QxJwOutputOptions.JwcTextSizeMode == 0;
  ShowItem(kJwcTextWhyUnused, unused);
  ShowItem(kJwcTextModeLabel, !unused);
  ShowItem(kJwcTextNotice, unused);
  return true;
}

// The order counts when reading: after a value out of range, later numbers keep their old members.
// With type 10's height at 250, type 1's width is taken but type 10's spacing is not.
void CJwcTextDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int t = 0; t < kJwcTextTypes; ++t) {
    const JwcTextRowIds& r = kJwcTextRows[t];
    ui::DdxDouble(dx, r.width, width_[t], 0.1, 200);
    ui::DdxDouble(dx, r.height, height_[t], 0.1, 200);
    ui::DdxDouble(dx, r.spacing, spacing_[t], -10, 100);
    ui::DdxDouble(dx, r.lower, lower_[t]);
    if (r.upper != 0) ExchangeUpperBound(dx, r.upper, upper_[t]);
  }
}

// Edits other than the upper bounds match no row and change nothing here. Text that is no number
// leaves the last good bound in force.
void CJwcTextDlg::OnEditChange(int id) {
  for (int t = 0; t + 1 < kJwcTextTypes; ++t) {
    if (kJwcTextRows[t].upper != id) continue;
    double value = 0;
    if (!ui::ParseDouble(ItemText(id), &value)) return;
    // Out of the table's range: nothing is stored; OK refuses it with the range message.
    if (value < kTextTypeSmallestMm || value > kTextTypeLargestMm) return;
    // The bound is stored at once; the next type's range starts just above it.
    upper_[t] = value;
    Cell(kJwTextReadSize, t + 1) = TextTypeTenths(value);
    // Derived from the stored tenths, not the typed text, so the next range follows what the table
    // holds: 2.5 is stored as 25 and gives 2.51.
    lower_[t + 1] = Cell(kJwTextReadSize, t + 1) / 10.0 + kLowerStep;
    SetItemText(kJwcTextRows[t + 1].lower, ui::FormatDouble(lower_[t + 1]));
    return;
  }
}

void CJwcTextDlg::OnCommand(int id) {
  for (int t = 0; t < kJwcTextTypes; ++t) {
    if (kJwcTextRows[t].colour != id) continue;
    // The pens cycle through 1-7; any other pen goes to 1.
    int16_t& pen = colours_[t + 1];
    pen = static_cast<int16_t>(pen + 1 > 7 || pen < 1 ? 1 : pen + 1);
    Invalidate(kJwcTextSwatchFirst + t);
    return;
  }
  if (id == kJwcTextReadReference) {
    if (ChooseJwcReferenceFile() == 0) Load();
    return;
  }
  if (id == kJwcTextWhyUnused) {
    ShowInfoBox("現在のＪＷＣ保存設定では、文字サイズはそれぞれのデータに合わせて自動的に設定されます。\n"
                "このため、ここに表示されている文字サイズは参照されません。\n\n"
                "ここでの設定を有効にするには、ＪＷＣ保存設定画面の＜文字サイズの扱い＞を変更してください。");
    return;
  }
  Dialog::OnCommand(id);
}

void CJwcTextDlg::OnPaint(int id, gdi::Device& device) {
  const ui::Control* area = FindControl(id);
  if (area == nullptr) return;
  const ui::PixelRect r = ui::ToPixels(area->rect, ui::BaseUnitsOf(dialog_template().font));
  if (id == kJwcTextNotice) {
    if (QxJwOutputOptions.JwcTextSizeMode != 0) return;
    gdi::Font font;
    font.face = plat::text::Cp932Literal("ＭＳ Ｐ明朝");
    font.height = 24;
    font.weight = 700;
    font.italic = true;
    device.SetFont(font);
    device.SetBkMode(gdi::BkMode::kTransparent);
    device.SetTextColor(gdi::Rgb(255, 0, 0));
    device.TextOut(r.x, r.y, plat::text::Cp932Literal("現在のモードでは無効です"));
    return;
  }
  const int t = id - kJwcTextSwatchFirst;
  if (t < 0 || t >= kJwcTextTypes) return;
  device.FillRect({r.x, r.y, r.x + kSwatchWidth, r.y + kSwatchHeight}, PenColour(colours_[t + 1]));
}

void CJwcTextDlg::OnOK() {
  // An upper bound the table cannot hold is refused with the range message; the dialog
  // stays open.
  {
    // The bounds are checked in a local copy before anything is stored, so a refusal leaves the
    // table's pens and sizes and the header file as they were.
    ui::DataExchange bounds(*this, true);
    for (int t = 0; t + 1 < kJwcTextTypes; ++t) {
      double value = upper_[t];
      ExchangeUpperBound(bounds, kJwcTextRows[t].upper, value);
    }
    if (bounds.failed()) {
      SetFocus(bounds.failed_id());
      return;
    }
  }
  // A size out of range has had its message; the values read are taken all the same.
  UpdateData(true);
  for (int t = 0; t <= kJwcTextTypes; ++t) Cell(kJwTextPen, t) = colours_[t];
  for (int t = 0; t < kJwcTextTypes; ++t) {
    Cell(kJwTextWidth, t + 1) = TextTypeTenths(width_[t]);
    Cell(kJwTextHeight, t + 1) = TextTypeTenths(height_[t]);
    Cell(kJwTextSpacing, t + 1) = TextTypeTenths(spacing_[t]);
  }
  for (int t = 1; t < kJwcTextTypes; ++t) Cell(kJwTextReadSize, t) = TextTypeTenths(upper_[t - 1]);
  // Takes no argument and writes what the table holds, so the rows above have to be stored first.
  SaveJwcReferenceHeader();
  EndDialog(ui::kIdOk);
}
