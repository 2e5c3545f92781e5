// Dialog 220 "カラーパレット": the program's one picker of an AutoCAD colour (1-255). The
// nine standard colours are radio buttons; colours 10-255 form a painted grid laid out as
// AutoCAD's palette. The caller sets QxPalette.PaletteColor, runs the dialog modally and
// reads PaletteColor back: the last pick after OK, the entry value after Cancel.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "platform/ui/dialog.h"

struct PaletteState {
  int32_t PaletteColor = 7;            // handed in and handed back
  int32_t PaletteNineColorsOnly = 0;  // 1: the grid is neither drawn nor clickable
};
extern PaletteState QxPalette;
void ResetPaletteState();

inline constexpr int kPaletteFirstRadio = 1454;  // 1454 + k picks colour k + 1
inline constexpr int kPaletteColourEdit = 1756;
inline constexpr int kPaletteArea = 1757;     // the painted swatch and grid
inline constexpr int kPaletteSwatches = 1758;  // the nine swatches above the radio buttons

// The colour number under client pixel (x, y) of the grid, or 0 for none. The grid cell of
// 253 answers 253 (the dialog refuses it).
int PaletteHitTest(int x, int y);
// The painted cell of colour 10-255 in client pixels; an empty rectangle for others.
plat::gdi::Rect PaletteCellRect(int colour);
// The grid as the palette paints it: its background and the cells of colours 10-255.
void PaintPaletteGrid(plat::gdi::Device& device);
// A swatch of `colour` filling `swatch`, labelled at x `label_x` (y 93, for colour 7 y 96)
// with the palette's label and its readable text colour.
void PaintPaletteSwatch(plat::gdi::Device& device, const plat::gdi::Rect& swatch, int label_x, int colour);

class CColorPaletteDlg : public plat::ui::Dialog {
 public:
  explicit CColorPaletteDlg(plat::ui::Dialog* parent = nullptr);

  int current_pick() const { return pick_; }

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnCommand(int id) override;
  void OnMouse(const plat::ui::MouseEvent& event) override;
  void OnPaint(int id, plat::gdi::Device& device) override;
  void OnDestroy() override;

 private:

  int pick_ = 0;
  int entry_colour_ = 0;
  int standard_ = -1;  // radio index 0-8, -1 none
  std::string edit_text_;
  bool swatch_shown_ = false;  // the swatch is painted from the first pick on
};
