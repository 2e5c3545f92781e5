// Dialog units to pixels. A dialog unit is a quarter of the dialog font's average
// character width across and an eighth of its height down. The base units are fixed by the
// font size alone (cell height at 96 dpi; average width half of it, as for the Japanese
// faces the suite uses), so that pixel positions that dialogs paint at or hit-test against
// mean the same place in every backend.
#pragma once

#include "platform/ui/dialog_template.h"

namespace plat::ui {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const PixelRect&) const = default;
};

struct BaseUnits {
  int x = 6;   // average character width in pixels
  int y = 12;  // character cell height in pixels
};

BaseUnits BaseUnitsOf(const DialogFont& font);
int DuToPixelsX(int du, BaseUnits base);
int DuToPixelsY(int du, BaseUnits base);
PixelRect ToPixels(const DuRect& r, BaseUnits base);

}  // namespace plat::ui
