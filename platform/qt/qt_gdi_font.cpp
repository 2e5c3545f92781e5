#include "platform/qt/qt_gdi_font.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/cell_metrics.h"
#include "platform/gdi/face_table.h"
#include "platform/text/cp932.h"

namespace plat::qt {

QtFontChoice ChooseQFont(const gdi::Font& font) {
  QtFontChoice choice;
  std::string face = text::DisplayText(font.face);
  if (!face.empty() && face[0] == '@') {
    choice.vertical = true;
    face.erase(0, 1);
  }
  const std::string_view stand_in = gdi::StandInFace(face);
  const QString family = QString::fromUtf8(stand_in.empty() ? face : std::string(stand_in));
  const QString fallback = QString::fromUtf8(gdi::kFallbackFace.data(),
                                             static_cast<qsizetype>(gdi::kFallbackFace.size()));
  QFont f;
  f.setFamilies(family.isEmpty() ? QStringList{fallback} : QStringList{family, fallback});
  f.setWeight(
      static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
  f.setItalic(font.italic);
  f.setKerning(false);

  // A positive height is the cell (ascent + descent). The faces of the table have none
  // beyond the em, so a stand-in is drawn with its em as the cell, to keep the drawings'
  // proportions; any other face is sized so that its own cell comes out right.
  double pixels =
      font.height == 0 ? gdi::kDefaultCellHeight : std::abs(static_cast<double>(font.height));
  if (font.height > 0 && stand_in.empty()) {
    f.setPixelSize(100);
    const QFontMetricsF m(f);
    const double cell100 = m.ascent() + m.descent();
    if (cell100 > 0) pixels = font.height * 100.0 / cell100;
  }
  const int px = static_cast<int>(std::clamp(std::lround(pixels), 1L, long{kMaxFontPixels}));
  f.setPixelSize(px);
  const QFontMetricsF m(f);
  const double own_cell = m.ascent() + m.descent();
  if (stand_in.empty() || own_cell <= 0) {
    choice.cell = own_cell;
    choice.ascent = m.ascent();
  } else {
    choice.cell = px;
    choice.ascent = px * m.ascent() / own_cell;
  }
  // The faces stood in for advance a half-width character by half the em.
  if (font.width != 0) {
    choice.x_scale = std::clamp(std::abs(font.width) * 2.0 / px, 0.01, 100.0);
  }
  choice.font = f;
  return choice;
}

}  // namespace plat::qt
