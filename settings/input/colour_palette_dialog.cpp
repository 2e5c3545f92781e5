/*
 * Lets the user pick an AutoCAD colour, from nine radio buttons with swatches or from a painted
 * grid of colours 10 to 255. The working choice is pick_: OnInitDialog loads it from the shared
 * QxPalette, radio and grid clicks change it, and OnDestroy stores it back. Cancel puts the entry
 * colour into pick_ so that the same store undoes the choice. PaletteHitTest and PaletteCellRect
 * are inverse views of one grid layout and must be changed together.
 */
#include "settings/input/colour_palette_dialog.h"

#include <cstdio>
#include <string>

#include "core/colour_tables.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/colour_swatches.h"

PaletteState QxPalette;

void ResetPaletteState() { QxPalette = PaletteState{}; }

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;

// Grid geometry in client pixels.
constexpr gdi::Rect kGridBackground = {8, 125, 8 + 267, 125 + 160};
// The strip above the grid that shows the chosen colour with its label.
constexpr gdi::Rect kSwatch = {10, 94, 10 + 264, 94 + 24};
constexpr int kCell = 10;
// One more than kCell, which leaves a one-pixel gap between cells. The hit test divides by the
// pitch, so a gap pixel counts for the cell to its left or above it.
constexpr int kPitch = 11;
constexpr int kGridLeft = 10;
constexpr int kGreyTop = 127;
constexpr int kUpperTop = 130;  // the band above the row of last digit 8 picks digit 0
constexpr int kUpperBottom = 196;
constexpr int kLowerTop = 200;
constexpr int kLowerBottom = 255;
constexpr gdi::ColorRef kMenuColour = gdi::Rgb(240, 240, 240);
constexpr gdi::ColorRef kButtonFace = gdi::Rgb(240, 240, 240);

// The nine swatches above the radio buttons, in client pixels.
constexpr int kSwatchLeft = 14;
constexpr int kSwatchPitch = 29;
constexpr int kSwatchTop = 20;

ui::DialogTemplate PaletteTemplate() {
  std::vector<ui::Control> c = {
      ui::GroupBox("標準色", {4, 2, 182, 58}),
      ui::OwnerDrawn(kPaletteSwatches, {8, 12, 174, 14}),
  };
  // Multiplying before dividing keeps the rounding small: k = 1 gives 44 * 2 / 3 = 29 units. The
  // ids must stay consecutive, because OnCommand derives the colour from the distance to the first
  // one.
  for (int k = 0; k < 9; ++k) {
    // Under the swatch of colour k + 1 (pixels kSwatchLeft + kSwatchPitch * k = 1.5 units).
    const int x = (kSwatchLeft + 1 + kSwatchPitch * k) * 2 / 3;
    c.push_back(ui::Radio(kPaletteFirstRadio + k, "", {x, 32, 10, 10}, 1));
  }
  c.push_back(ui::Label(ui::kStaticId, "1      2      3      4      5      6      7      8      9",
                        {11, 44, 170, 9}));
  c.push_back(ui::OwnerDrawn(kPaletteArea, {5, 62, 179, 128}));
  c.push_back(ui::Edit(kPaletteColourEdit, {6, 196, 92, 13}, ui::kReadOnly | ui::kCenter));
  c.push_back(ui::Button(ui::kIdOk, "Ｏ　Ｋ", {104, 196, 38, 14}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {146, 196, 40, 14}));
  return {220, "カラーパレット", 190, 216, {"ＭＳ Ｐゴシック", 9}, std::move(c)};
}


std::string SwatchLabel(int colour) {
  const char* format = "Color No=%d";
  switch (colour) {
    case 1: format = "R E D (%d)"; break;
    case 2: format = "YELLOW(%d)"; break;
    case 3: format = "GREEN(%d)"; break;
    case 4: format = "CYAN(%d)"; break;
    case 5: format = "BLUE(%d)"; break;
    case 6: format = "MAGENTA(%d)"; break;
    case 7: format = "BLACK or WHITE(%d)"; break;
    default: break;
  }
  char text[48];
  std::snprintf(text, sizeof text, format, colour);
  return text;
}

// The label stays readable on its swatch; later rules override earlier ones.
gdi::ColorRef SwatchLabelColour(int colour) {
  const gdi::ColorRef white = gdi::Rgb(255, 255, 255);
  const gdi::ColorRef black = gdi::Rgb(0, 0, 0);
  // The last digit decides first, and the exceptions follow. For 250 the digit 0 gives black, then
  // the grey rule makes it white; for 254 the digit 4 gives white, then the last grey rule makes
  // it black.
  gdi::ColorRef c = colour % 10 >= 4 ? white : black;
  if (colour < 10) c = black;
  if (colour == 5) c = white;
  if (colour >= 250 && colour <= 252) c = white;
  if (colour == 254 || colour == 255) c = black;
  if (colour == 7 && ProgramSettings.sKSCO != 0) c = white;
  return c;
}

}  // namespace

int PaletteHitTest(int x, int y) {
  // The greys come first because their row overlaps the upper band from y 130 to 138. There x 20
  // must give 250, not colour 10 of the first column.
  if (y >= kGreyTop && y <= kGreyTop + 11 && x >= kGridLeft && x < 76) {
    return 250 + (x - kGridLeft) / kPitch;
  }
  if (x < kGridLeft || x >= 274) return 0;
  const int column = (x - kGridLeft) / kPitch;
  if (y >= kUpperTop && y < kUpperBottom) {
    // Row 0 is the extra band. Rows 1 to 5 count down through the digits 8, 6, 4, 2, 0: y 141
    // gives q = 1 and digit 8, y 185 gives q = 5 and digit 0.
    const int q = (y - kUpperTop) / kPitch;
    return q == 0 ? 10 * column + 10 : 10 * column + 10 + (10 - 2 * q);
  }
  if (y >= kLowerTop && y < kLowerBottom) {
    const int q = (y - kLowerTop) / kPitch;
    return 10 * column + 10 + 2 * q + 1;
  }
  return 0;
}

// Colours outside 10 to 255 get an empty rectangle; 1 to 9 have swatches instead of cells.
// Example: 21 is column 1, digit 1, so its cell starts at x 21, y 200.
gdi::Rect PaletteCellRect(int colour) {
  int x = 0;
  int y = 0;
  if (colour >= 250 && colour <= 255) {
    x = kGridLeft + kPitch * (colour - 250);
    y = kGreyTop;
  } else if (colour >= 10 && colour <= 249) {
    const int column = (colour - 10) / 10;
    const int digit = colour % 10;
    x = kGridLeft + kPitch * column;
    // Even digits 8, 6, 4, 2, 0 from y 141 down; odd digits 1, 3, 5, 7, 9 from y 200.
    y = digit % 2 == 0 ? 141 + kPitch * ((8 - digit) / 2) : 200 + kPitch * ((digit - 1) / 2);
  } else {
    return {};
  }
  return {x, y, x + kCell, y + kCell};
}

CColorPaletteDlg::CColorPaletteDlg(ui::Dialog* parent) : Dialog(PaletteTemplate(), parent) {}

void CColorPaletteDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxRadio(dx, kPaletteFirstRadio, standard_);
  ui::DdxText(dx, kPaletteColourEdit, edit_text_);
}

bool CColorPaletteDlg::OnInitDialog() {
  // The fields the data exchange reads are set before the base call, as no UpdateData follows
  // here. A colour above 9 selects no radio button (-1), and the strip stays blank until the first
  // pick.
  pick_ = QxPalette.PaletteColor;
  entry_colour_ = pick_;
  standard_ = pick_ >= 1 && pick_ <= 9 ? pick_ - 1 : -1;
  char text[48];
  std::snprintf(text, sizeof text, "AutoCAD ColorNo = %d", QxPalette.PaletteColor);
  edit_text_ = text;
  swatch_shown_ = false;
  return Dialog::OnInitDialog();
}

void CColorPaletteDlg::OnCancel() {
  Dialog::OnCancel();
  // A radio click has already written to QxPalette, so leaving it alone would not undo the choice.
  // Resetting pick_ makes OnDestroy store the entry colour, which relies on OnDestroy running
  // after this line.
  pick_ = entry_colour_;
}

void CColorPaletteDlg::OnDestroy() { QxPalette.PaletteColor = pick_; }

void CColorPaletteDlg::OnCommand(int id) {
  if (id >= kPaletteFirstRadio && id < kPaletteFirstRadio + 9) {
    const int k = id - kPaletteFirstRadio;
    pick_ = k + 1;
    // Radio picks reach the shared state at once, while grid picks wait in pick_ until OnDestroy.
    QxPalette.PaletteColor = pick_;
    swatch_shown_ = true;
    standard_ = k;
    UpdateData(false);
    Invalidate(kPaletteArea);
    return;
  }
  Dialog::OnCommand(id);
}

void CColorPaletteDlg::OnMouse(const ui::MouseEvent& event) {
  if (event.action != ui::MouseAction::kDown || event.button != ui::MouseButton::kLeft) return;
  // In nine-colour mode OnPaint leaves the grid area blank, so clicks there must not pick an
  // invisible cell.
  if (QxPalette.PaletteNineColorsOnly != 0) return;
  int colour = PaletteHitTest(event.x, event.y);
  // 253 has a painted cell but cannot be chosen; the user is told and gets 8 instead. Clicks
  // outside the cells come back as 0 and are dropped by the range check below.
  if (colour == 253) {
    ShowInfoBox("%s", plat::text::Cp932Literal("253は指定できません。\n8をセットします。").c_str());
    colour = 8;
  }
  if (colour < 1 || colour > 255) return;
  pick_ = colour;
  swatch_shown_ = true;
  if (colour >= 9) standard_ = -1;
  UpdateData(false);
  Invalidate(kPaletteArea);
}

void CColorPaletteDlg::OnPaint(int id, gdi::Device& device) {
  if (id == kPaletteSwatches) {
    for (int k = 0; k < 9; ++k) PaintBasicSwatch(device, kSwatchLeft + kSwatchPitch * k, kSwatchTop, k + 1);
    return;
  }
  if (id != kPaletteArea) return;
  device.FillRect(kSwatch, kButtonFace);
  // The strip is cleared first and filled only after a pick in this opening, so the entry colour
  // appears in the edit field alone.
  if (swatch_shown_) PaintPaletteSwatch(device, kSwatch, 60, pick_);
  if (QxPalette.PaletteNineColorsOnly != 0) {
    device.FillRect(kGridBackground, kMenuColour);
  } else {
    PaintPaletteGrid(device);
  }
}

void PaintPaletteGrid(gdi::Device& device) {
  device.FillRect(kGridBackground, kMenuColour);
  for (int colour = 10; colour <= 255; ++colour) {
    device.FillRect(PaletteCellRect(colour), AciScreenColour(colour));
  }
}

// Only the fill follows the swatch rectangle. The label takes its x from the caller, but its y is
// fixed to suit a strip whose top is at 94.
void PaintPaletteSwatch(gdi::Device& device, const gdi::Rect& swatch, int label_x, int colour) {
  device.FillRect(swatch, AciScreenColour(colour));
  gdi::Font font;
  font.face = plat::text::Cp932Literal("ＭＳ 明朝");
  // Colour 7 has the longest label, 17 characters against 12 for "Color No=255". It gets a smaller
  // font and starts 3 pixels lower.
  font.height = colour == 7 ? 20 : 24;
  font.italic = true;
  device.SetFont(font);
  device.SetBkMode(gdi::BkMode::kTransparent);
  device.SetTextColor(SwatchLabelColour(colour));
  device.SetTextAlign(gdi::kAlignLeft | gdi::kAlignTop);
  device.TextOut(label_x, colour == 7 ? 96 : 93, SwatchLabel(colour));
}
