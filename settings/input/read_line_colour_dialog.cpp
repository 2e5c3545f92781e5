/*
 * Lets the user choose the AutoCAD colours that Jw_cad line colours take on reading, in ten
 * standard and sixteen extended rows. The colours are held twice: in slots of
 * ProgramSettings.ColorMapJwwToDxf, and in standard_ and extended_, which feed the edits and the
 * swatches. The constructor fills the arrays from the map; a command then changes array and map
 * together and calls Refresh, so a change takes hold before OK. Rows count from 1, array entries
 * from 0.
 */
#include "settings/input/read_line_colour_dialog.h"

#include <string>
#include <vector>

#include "core/colour_maps.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/colour_palette_dialog.h"
#include "settings/input/colour_swatches.h"

namespace {

namespace ui = plat::ui;
namespace gdi = plat::gdi;
using plat::text::Cp932Literal;

// Reset colours, indexed by row - 1; the tenth entry belongs to the grey row.
constexpr int kStandardReset[10] = {4, 7, 3, 2, 6, 5, 109, 16, 27, 9};
constexpr int kExtendedReset[16] = {7, 1, 3, 5, 2, 6, 4, 7, 226, 36, 30, 97, 175, 181, 9, 252};
constexpr int kSwatchX = 367;

// Top pixel of the swatch in zero-based row k. The template and OnPaint share it: buttons and
// edits start 4 pixels higher and are 21 high, which centres the 13-pixel swatch beside them.
int RowTop(int k) { return 23 * k + 21; }

// Client pixels to dialog units of "ＭＳ Ｐゴシック" 9 pt (1.5 pixels a unit).
constexpr ui::DuRect Px(int x, int y, int w, int h) { return {x * 2 / 3, y * 2 / 3, w * 2 / 3, h * 2 / 3}; }

// The map slot of standard row r (the grey row is slot 10) and of SXF colour k.
int StandardSlot(int row) { return row <= 9 ? JwwToDxfSlot(row) : kJwwToDxfGreySlot; }
// SXF colours go in as codes from 101, so k = 1 is looked up as 101 and k = 16 as 116.
int ExtendedSlot(int k) { return JwwToDxfSlot(100 + k); }

// Returns a reference into the settings, so an assignment through it changes the live colour map
// at once.
uint16_t& Slot(int slot) { return ProgramSettings.ColorMapJwwToDxf[slot]; }

ui::DialogTemplate ReadColourTemplate() {
  std::vector<ui::Control> c = {
      ui::OwnerDrawn(kReadColourSwatches, Px(kSwatchX - 2, 18, 76, 372)),
      ui::Label(ui::kStaticId, "Jw_cad標準色変更", Px(14, 2, 150, 16)),
      ui::Label(ui::kStaticId, "Jw_cad拡張色変更", Px(240, 2, 124, 16)),
      ui::Label(ui::kStaticId, "AutoCAD No", Px(kSwatchX, 2, 80, 16)),
  };
  for (int row = 1; row <= 10; ++row) {
    const int y = RowTop(row - 1) - 4;
    const std::string caption = row <= 8 ? std::to_string(row) : row == 9 ? "補助線色" : "グレー";
    c.push_back(ui::Button(ReadColourStandardButton(row), caption, Px(14, y, 76, 21)));
    c.push_back(ui::Edit(ReadColourStandardEdit(row), Px(96, y, 60, 21), ui::kReadOnly | ui::kCenter));
  }
  for (int k = 1; k <= 16; ++k) {
    const int y = RowTop(k - 1) - 4;
    c.push_back(ui::Button(ReadColourExtendedButton(k), std::to_string(k), Px(240, y, 44, 21)));
    c.push_back(ui::Edit(ReadColourExtendedEdit(k), Px(290, y, 66, 21), ui::kReadOnly | ui::kCenter));
  }
  const std::vector<ui::Control> rest = {
      ui::Button(kReadColourReset, "標準に戻す", Px(14, 268, 142, 26)),
      ui::Button(kReadColourAllAtOnce, "一斉変更", Px(14, 302, 142, 26)),
      ui::Button(ui::kIdOk, "OK", Px(14, 356, 142, 30), ui::kDefaultButton),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  // The dialog's size goes through the same conversion as its controls; integer division turns 452
  // by 398 pixels into 301 by 265 units.
  return {216, "ＪＷＷ・ＪＷＣ読込み時の線色", Px(0, 0, 452, 398).w, Px(0, 0, 452, 398).h,
          {"ＭＳ Ｐゴシック", 9}, std::move(c)};
}

// Runs the palette on `colour`; the colour it hands back, and whether it ended with OK.
int PickColour(int colour, bool* ok = nullptr) {
  // PaletteColor carries the colour both ways: it is the palette's starting colour and, after
  // DoModal, the result.
  QxPalette.PaletteColor = colour;
  CColorPaletteDlg palette;
  const int result = palette.DoModal();
  if (ok != nullptr) *ok = result == ui::kIdOk;
  return QxPalette.PaletteColor;
}

}  // namespace

// The ids are not one run: rows 1 to 9 give 1408 to 1416, but the grey row has 1431.
int ReadColourStandardButton(int row) { return row <= 9 ? 1407 + row : 1431; }
int ReadColourStandardEdit(int row) { return row <= 9 ? 1416 + row : 1432; }
// Extended buttons and edits alternate in blocks: edits 1453 to 1462 and buttons 1463 to 1472 for
// k up to 10, then edits 1473 to 1478 and buttons 1479 to 1484.
int ReadColourExtendedButton(int k) { return k <= 10 ? 1462 + k : 1468 + k; }
int ReadColourExtendedEdit(int k) { return k <= 10 ? 1452 + k : 1462 + k; }

CReadLineColorDlg::CReadLineColorDlg(ui::Dialog* parent) : Dialog(ReadColourTemplate(), parent) {
  for (int row = 1; row <= 10; ++row) standard_[row - 1] = Slot(StandardSlot(row));
  for (int k = 1; k <= 16; ++k) extended_[k - 1] = Slot(ExtendedSlot(k));
}

void CReadLineColorDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int row = 1; row <= 10; ++row) ui::DdxInt(dx, ReadColourStandardEdit(row), standard_[row - 1]);
  for (int k = 1; k <= 16; ++k) ui::DdxInt(dx, ReadColourExtendedEdit(k), extended_[k - 1]);
}

void CReadLineColorDlg::Refresh() {
  // The arrays must be up to date before this: the edits are filled from both, the swatches
  // painted from extended_.
  UpdateData(false);
  Invalidate(kReadColourSwatches);
}

// Sets map and arrays together, so that a later OK, which copies the rows into the map, does not
// bring old colours back.
void CReadLineColorDlg::StoreAll(int colour) {
  for (int row = 1; row <= 10; ++row) Slot(StandardSlot(row)) = static_cast<uint16_t>(colour);
  for (int k = 1; k <= 16; ++k) Slot(ExtendedSlot(k)) = static_cast<uint16_t>(colour);
  standard_.fill(colour);
  extended_.fill(colour);
}

// Because the ids lie in separate blocks, the row is found by comparing ids and not by
// subtraction.
void CReadLineColorDlg::OnCommand(int id) {
  for (int row = 1; row <= 10; ++row) {
    if (id != ReadColourStandardButton(row)) continue;
    // The palette's ending is not asked for here: whatever PaletteColor holds on return goes into
    // the row and the map.
    const int colour = PickColour(standard_[row - 1]);
    standard_[row - 1] = colour;
    Slot(StandardSlot(row)) = static_cast<uint16_t>(colour);
    Refresh();
    return;
  }
  for (int k = 1; k <= 16; ++k) {
    if (id != ReadColourExtendedButton(k)) continue;
    const int colour = PickColour(extended_[k - 1]);
    extended_[k - 1] = colour;
    Slot(ExtendedSlot(k)) = static_cast<uint16_t>(colour);
    Refresh();
    return;
  }
  switch (id) {
    case kReadColourReset:
      if (AskYesNo("%s", Cp932Literal("すべての線色を標準色に修正して良いですか？").c_str()) != ui::kIdYes) return;
      for (int row = 1; row <= 10; ++row) {
        standard_[row - 1] = kStandardReset[row - 1];
        Slot(StandardSlot(row)) = static_cast<uint16_t>(kStandardReset[row - 1]);
      }
      for (int k = 1; k <= 16; ++k) {
        extended_[k - 1] = kExtendedReset[k - 1];
        Slot(ExtendedSlot(k)) = static_cast<uint16_t>(kExtendedReset[k - 1]);
      }
      Refresh();
      return;
    case kReadColourAllAtOnce: {
      UpdateData(true);
      bool ok = false;
      // The palette opens on the colour of row 1. If it does not end with OK, the command stops
      // before the question, with nothing changed.
      const int colour = PickColour(standard_[0], &ok);
      if (!ok) return;
      if (AskYesNo("すべての線色をAutoCAD色番号「%d」に変更して良いですか？", colour) !=
          ui::kIdYes) {
        return;
      }
      StoreAll(colour);
      Refresh();
      return;
    }
    default:
      Dialog::OnCommand(id);
  }
}

// The commands have already written the map; this reads the edits back and copies the rows once
// more. If the reading fails, the dialog stays open and nothing is copied.
void CReadLineColorDlg::OnOK() {
  if (!UpdateData(true)) return;
  for (int row = 1; row <= 10; ++row) Slot(StandardSlot(row)) = static_cast<uint16_t>(standard_[row - 1]);
  for (int k = 1; k <= 16; ++k) Slot(ExtendedSlot(k)) = static_cast<uint16_t>(extended_[k - 1]);
  ShowInfoBox("%s", Cp932Literal("設定値は次のＪＷＷ・ＪＷＣ読込みから反映されます。").c_str());
  EndDialog(ui::kIdOk);
}

void CReadLineColorDlg::OnPaint(int id, gdi::Device& device) {
  if (id != kReadColourSwatches) return;
  for (int k = 0; k < 16; ++k) {
    // Boxes are in pixels, unlike the template's units: entry 0 is painted from (367, 21) to (437,
    // 34).
    const gdi::Rect box = {kSwatchX, RowTop(k), kSwatchX + 70, RowTop(k) + 13};
    device.FillRect(box, AciScreenColour(extended_[k]));
    // An outline, so that a white swatch shows on the face too.
    device.SetPen({gdi::PenStyle::kSolid, 1, gdi::Rgb(128, 128, 128)});
    // With the null brush Rectangle draws just the outline and leaves the colour filled in above.
    device.SetBrush({gdi::BrushStyle::kNull});
    device.Rectangle(box);
  }
}
