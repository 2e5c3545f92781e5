#include "store/stroke_text_layout.h"

#include "core/geometry.h"
#include "store/insert_transform.h"

std::vector<GlyphStroke> StrokeTextLines(std::string_view text, double x, double y0, double height,
                                         double angle, double width_factor, double spread,
                                         bool vertical) {
  // The glyphs turn as a line record turns under an insert of that angle.
  double turn = FoldAngle(angle);
  if (turn < 0.000001) turn = 0;
  const double u = height / kGlyphCellUnits;
  double ox = 0, oy = 0;
  std::vector<GlyphStroke> lines, strokes;
  for (size_t pos = 0; pos < text.size();) {
    const uint16_t code = NextStrokeCode(text, &pos);
    ReadStrokeGlyph(code, height, width_factor, &strokes);
    double tx = ox, ty = oy;
    if (angle != 0) {
      // The offset points along the text, or down the column of a vertical text (its own
      // angle, 90 less than the glyphs').
      SetVectorAngle(tx, ty, vertical ? angle - 90 : angle);
    }
    for (GlyphStroke s : strokes) {
      if (turn != 0) {
        RotateAboutOrigin(s.x1, s.y1, turn);
        RotateAboutOrigin(s.x2, s.y2, turn);
      }
      lines.push_back({x + s.x1 + tx, y0 + s.y1 + ty, x + s.x2 + tx, y0 + s.y2 + ty});
    }
    if (vertical) {
      oy -= kGlyphCellUnits * u * spread;
    } else {
      ox += StrokeCodeWidth(code) * u * width_factor * spread;
    }
  }
  return lines;
}
