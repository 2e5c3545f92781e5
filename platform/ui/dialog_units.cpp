#include "platform/ui/dialog_units.h"

#include <algorithm>

namespace plat::ui {

BaseUnits BaseUnitsOf(const DialogFont& font) {
  int points = std::clamp(font.points, 6, 72);
  int cell = (points * 96 + 36) / 72;  // rounded
  return {cell / 2, cell};
}

// Rounded to the nearest pixel, as the system maps dialog templates.
int DuToPixelsX(int du, BaseUnits base) { return (du * base.x + 2) / 4; }
int DuToPixelsY(int du, BaseUnits base) { return (du * base.y + 4) / 8; }

PixelRect ToPixels(const DuRect& r, BaseUnits base) {
  int left = DuToPixelsX(r.x, base);
  int top = DuToPixelsY(r.y, base);
  return {left, top, DuToPixelsX(r.x + r.w, base) - left, DuToPixelsY(r.y + r.h, base) - top};
}

}  // namespace plat::ui
