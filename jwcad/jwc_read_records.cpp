/*
 * Turns single JWC records into entity records, one converter for each record type. The converters
 * keep no state: scale, limits and the layer table come from the JwcConversion, and text also uses
 * the program settings. Pens and line types outside the accepted range are replaced, and
 * coordinates are scaled before they are tested against the limits. Only the arc converter can
 * refuse a record.
 */
#include "jwcad/jwc_read_records.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "jwcad/jw_pens.h"
#include "jwcad/text_code.h"

namespace {

// Text heights of the text types 1-10 in symbol files, 0.1 mm.
constexpr double kSymbolTextHeights[11] = {0, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr double kRatioMin = 0.2;
constexpr double kRatioMax = 5.0;

double Coordinate(const JwcConversion& c, double value) {
  const double v = value * c.s;
  return c.rounding ? RoundToDecimals(2, v) : v;
}

// Takes converted coordinates, not record units. With limit_x = 420 the accepted x runs from -8400
// to 33600.
bool OutOfRange(const JwcConversion& c, double x, double y) {
  if (c.symbol) return false;
  return x < -20 * c.limit_x || x > 80 * c.limit_x || y < -20 * c.limit_y ||
         y > 80 * c.limit_y;
}

int LayerOf(const JwcConversion& c, uint8_t slot) {
  return c.layer_of_slot[slot];
}

// Pens the JWC reader takes: 1-6; others become 2.
int ReadPen(uint8_t pen) {
  return pen == 0 || pen > 6 ? 2 : pen;
}

int ReadLinetype(uint8_t linetype) {
  return linetype == 0 || linetype > 9 ? 1 : linetype;
}

// Line and arc pens allow colours up to 7, text pens up to 127; anything outside gives 7.
int ColourOfPen(int pen, int highest) {
  const int colour = JwPenColour(pen);
  return colour < 0 || colour > highest ? 7 : colour;
}

void SetPenFields(QxEntityRecord* e, int pen, int linetype) {
  e->linetype = linetype;
  e->align_h = JwPenLineweight(pen);  // line weight of the pen
  e->jw_pen = static_cast<uint16_t>(pen);
  e->colour = ColourOfPen(pen, 7);
  e->pen_width = JwPenWidthSetting(pen);
}

// Width, height and spacing (0.1 mm) of text type k: the file's, or the settings' when the
// file gives the type no height.
void TextTypeSizes(const JwcConversion& c, int k, double* width, double* height,
                   double* spacing) {
  *width = c.text_types[1][k];
  *height = c.text_types[2][k];
  *spacing = c.text_types[3][k];
  // The sum is tested as well because spacing can be negative and vertical text divides by height
  // + spacing. All three values are replaced together, so file and settings sizes are not mixed.
  if (*height <= 0 || *height + *spacing <= 0) {
    const auto& t = ProgramSettings.JwTextTypeTable;
    *width = t[kJwTextWidth][k];
    *height = t[kJwTextHeight][k];
    *spacing = t[kJwTextSpacing][k];
  }
}

}  // namespace

QxEntityRecord ConvertJwcLine(const JwcConversion& c, const JwcLineRecord& r) {
  QxEntityRecord e = {};
  e.type = kEntLine;
  SetPenFields(&e, ReadPen(r.pen), ReadLinetype(r.linetype));
  e.jw_mark = (r.flags & 0x20) != 0 ? 1 : 0;
  e.layer = static_cast<int16_t>(LayerOf(c, r.slot));
  e.x1 = Coordinate(c, r.x1);
  e.y1 = Coordinate(c, r.y1);
  e.x2 = Coordinate(c, r.x2);
  e.y2 = Coordinate(c, r.y2);
  // One end out of range moves both to the origin. The line is kept with no length, so each record
  // still gives one entity.
  if (OutOfRange(c, e.x1, e.y1) || OutOfRange(c, e.x2, e.y2)) e.x1 = e.y1 = e.x2 = e.y2 = 0;
  return e;
}

bool ConvertJwcArc(const JwcConversion& c, const JwcArcRecord& r, QxEntityRecord* out) {
  double ratio = r.flatness / kJwcFlatnessUnit;
  if (ratio >= 0.99 && ratio <= 1.01) ratio = 1;
  // Returns before `out` is touched, so the caller's record keeps its old content.
  if (ratio == 0) return false;
  double start = r.start / kJwcAngleUnit;
  double end = r.end / kJwcAngleUnit;
  double tilt = std::fmod(r.tilt / kJwcAngleUnit, 360.0);
  if (tilt < 0) tilt += 360;
  // On a circle the tilt only turns the arc, so it goes into the angles; on an ellipse they stay
  // relative to the major axis.
  if (ratio == 1) {
    start += tilt;
    end += tilt;
  }
  // The stored angles lie within +-32768 degrees: these loops end.
  while (start > 360) {
    start -= 360;
    end -= 360;
  }
  // Both angles move together to keep the sweep, and only the start is brought into range: -90 to
  // 45 becomes 270 to 405.
  while (start < 0) {
    start += 360;
    end += 360;
  }
  if (std::fabs(end - start) >= 360) start = end = 0;  // a full circle

  QxEntityRecord& e = *out;
  e = {};
  e.type = kEntCircle;
  SetPenFields(&e, ReadPen(r.pen), ReadLinetype(r.linetype));
  e.layer = static_cast<int16_t>(LayerOf(c, r.slot));
  e.x1 = Coordinate(c, r.cx);
  e.y1 = Coordinate(c, r.cy);
  // In a circle entity x2 holds the flatness ratio, not a coordinate.
  e.x2 = ratio;
  e.y2 = 1.0;
  e.radius = std::fabs(Coordinate(c, r.radius));
  // The end of the major axis relative to the centre: radius 10 and tilt 90 give about (0, 10).
  e.x3 = e.radius * std::cos(tilt * kDegreesToRadians);
  e.y3 = e.radius * std::sin(tilt * kDegreesToRadians);
  e.angle = tilt;
  e.start_angle = start;
  e.end_angle = end;
  return true;
}

QxEntityRecord ConvertJwcPoint(const JwcConversion& c, const JwcPointRecord& r) {
  QxEntityRecord e = {};
  e.type = kEntPoint;
  e.jw_mark = (r.flags & 0x40) != 0 ? 1 : 0;
  e.colour = JwPenColour(ReadPen(r.pen));
  e.layer = static_cast<int16_t>(LayerOf(c, r.slot));
  e.x1 = Coordinate(c, r.x);
  e.y1 = Coordinate(c, r.y);
  if (OutOfRange(c, e.x1, e.y1)) e.x1 = e.y1 = 0;
  return e;
}

QxEntityRecord ConvertJwcText(const JwcConversion& c, const JwcText& t, std::string* chars) {
  const JwcTextRecord& r = t.record;
  // Jw_cad has the text types 1-10; others take the nearest.
  const int k = std::clamp<int>(r.type, 1, 10);
  const bool vertical = (r.flags & 0x20) != 0;

  // The direction of the text line, degrees.
  const double dx = static_cast<double>(r.x2) - r.x1;
  const double dy = static_cast<double>(r.y2) - r.y1;
  double d;
  if (dy != 0) {
    // The arctangent covers half a turn and the correction below adds the other half: (1, 1) gives
    // -45 + 90 = 45, and (1, -1) gives 45 + 90 + 180 = 315.
    d = std::atan(dx / -dy) / kDegreesToRadians + 90;
  } else {
    d = dx >= 0 ? 0 : 180;
  }
  if (dy < 0) d += 180;

  // Height (drawing units) and width ratio. In drawing files the stored size is 0.1 mm on
  // paper: h = size x 78/100 x scale / 10 (the group scale the original multiplies in and
  // divides out again is left out, so a group scale of 0 does no harm).
  double h;
  double ratio;
  if (c.symbol) {
    h = kSymbolTextHeights[k] * c.scale;
    ratio = 1;
  } else {
    double width, height, spacing;
    TextTypeSizes(c, k, &width, &height, &spacing);
    // Spacing counts along the line of writing, so it adds to the height in vertical text and to
    // the width otherwise. Horizontal text with width 30, height 30 and spacing 5 gets h = 23.4
    // and ratio 35 / 30; at scale 100, h then becomes 234.
    const double size = vertical ? height + spacing : height;
    h = size * 78 / 100;
    ratio = size > 0 ? (vertical ? width : width + spacing) / size : 1;
  }
  // Applied before the squeeze below, which can still take the ratio under the minimum.
  ratio = std::clamp(ratio, kRatioMin, kRatioMax);
  h = c.symbol ? h / 10 : h * c.scale / 10;

  double x = Coordinate(c, r.x1);
  double y = Coordinate(c, r.y1);
  double angle = d;
  if (vertical) {
    // Vertical text uses whole degrees, and in symbols it is turned by a further 90. The start
    // point then moves along that direction: h = 100 at 90 degrees moves y by 14.
    const double a = std::fmod(std::trunc(c.symbol ? d + 90 : d), 360.0);
    x += h * std::cos(a * kDegreesToRadians) / 5 * 0.9;
    y += h * std::sin(a * kDegreesToRadians) / 5 * 0.7;
    ratio = 1;
    angle = a;
  }

  *chars = t.chars;
  int squeeze = 0;
  int code = JwTextCode(chars, &squeeze);
  if (code == kJwTextSqueezedEnd) {
    const auto len = static_cast<int>(chars->size());
    // Narrows the text by the share squeezed out: 2 of 10 bytes gives a factor of 0.8. A squeeze
    // of the whole length is skipped, as it would make the ratio 0.
    if (squeeze < len) ratio *= static_cast<double>(len - squeeze) / len;
  }
  // Must follow the comparison above, which expects the code without the vertical step.
  if (vertical) code += 1;

  // Text records carry no pen, so it comes from the text type.
  const int pen = c.symbol ? ProgramSettings.JwTextTypeTable[kJwTextPen][k] : c.text_types[0][k];
  QxEntityRecord e = {};
  e.type = kEntText;
  e.text_kind = static_cast<int16_t>(code);
  e.jw_mark = (r.flags & 0x10) != 0 ? 1 : 0;
  e.colour = pen == 0 ? 0 : ColourOfPen(pen, 127);
  e.layer = static_cast<int16_t>(LayerOf(c, r.slot));
  e.text_len = static_cast<int16_t>(chars->size());
  e.x1 = x;
  e.y1 = y;
  e.x2 = ratio;
  e.y2 = h * 1.25;
  // For text this field holds the text type 1-10, not a width.
  e.pen_width = k;
  e.angle = angle;
  e.width_factor = ratio;
  return e;
}
