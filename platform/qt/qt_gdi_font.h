// Fonts of the graphics device on Qt: the face through the stand-in table, the cell
// height, the average width as a horizontal scale, weight and italic.
#pragma once

#include <QFont>

#include "platform/gdi/gdi_types.h"

namespace plat::qt {

// Largest pixel size asked of Qt's font engine; taller texts are drawn at this size.
inline constexpr int kMaxFontPixels = 16384;

struct QtFontChoice {
  QFont font;
  double x_scale = 1.0;   // horizontal scale that gives the asked average width
  bool vertical = false;  // the face was asked for with "@"
  double cell = 0;        // cell height in pixels
  double ascent = 0;      // cell top to baseline
};

QtFontChoice ChooseQFont(const gdi::Font& font);

}  // namespace plat::qt
