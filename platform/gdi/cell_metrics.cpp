#include "platform/gdi/cell_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/text/cp932.h"

namespace plat::gdi {

CellMetrics CellMetricsOf(const Font& font) {
  CellMetrics m;
  // Both signs of the height give the same cell here: the faces this measure follows have
  // no internal leading.
  int64_t h = font.height == 0 ? kDefaultCellHeight : std::llabs(int64_t{font.height});
  m.height = static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX));
  m.ascent = static_cast<int32_t>((int64_t{m.height} * 86 + 50) / 100);
  m.avg_width = font.width != 0 ? std::abs(font.width) : m.height / 2;
  m.vertical = !font.face.empty() && font.face[0] == '@';
  return m;
}

std::vector<int32_t> CellAdvances(const Font& font, std::string_view cp932) {
  const CellMetrics m = CellMetricsOf(font);
  // A vertical face advances a full-width character by its cell height, unless a width
  // was asked for: the width scales the faces along the writing direction, also a
  // vertical face's column.
  const int32_t full = m.vertical && font.width == 0 ? m.height : 2 * m.avg_width;
  std::vector<int32_t> advances;
  advances.reserve(cp932.size());
  for (size_t i = 0; i < cp932.size(); ++i) {
    if (text::IsLeadByte(cp932[i]) && i + 1 < cp932.size()) {
      advances.push_back(full);
      ++i;
    } else {
      advances.push_back(m.avg_width);
    }
  }
  return advances;
}

Size CellExtent(const Font& font, std::string_view cp932) {
  int64_t width = 0;
  for (int32_t a : CellAdvances(font, cp932)) width += a;
  return {static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), CellMetricsOf(font).height};
}

Rect TurnedTextBounds(const Font& font, uint32_t align, Point at, Size extent) {
  const CellMetrics m = CellMetricsOf(font);
  // The cell rectangle in the text's own frame: u along the baseline, v downwards, with
  // the reference point at the origin.
  double u0 = 0;
  switch (align & kAlignHorizontalMask) {
    case kAlignCenter:
      u0 = -extent.cx / 2.0;
      break;
    case kAlignRight:
      u0 = -extent.cx;
      break;
    default:
      break;
  }
  double v0 = 0;
  switch (align & kAlignVerticalMask) {
    case kAlignBaseline:
      v0 = -m.ascent;
      break;
    case kAlignBottom:
      v0 = -extent.cy;
      break;
    default:
      break;
  }
  const double a = font.escapement / 10.0 * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  double lo_x = 1e300, hi_x = -1e300, lo_y = 1e300, hi_y = -1e300;
  for (double u : {u0, u0 + extent.cx}) {
    for (double v : {v0, v0 + extent.cy}) {
      const double x = at.x + u * c + v * s;
      const double y = at.y - u * s + v * c;
      lo_x = std::min(lo_x, x);
      hi_x = std::max(hi_x, x);
      lo_y = std::min(lo_y, y);
      hi_y = std::max(hi_y, y);
    }
  }
  auto clamp = [](double v) {
    return static_cast<int32_t>(std::clamp(v, double{INT32_MIN}, double{INT32_MAX}));
  };
  return {clamp(std::floor(lo_x)), clamp(std::floor(lo_y)), clamp(std::ceil(hi_x)),
          clamp(std::ceil(hi_y))};
}

}  // namespace plat::gdi
