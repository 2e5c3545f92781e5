// Texts as line strokes of the stroke font, for consumers without the drawing's fonts.
#include <vector>

#include "core/geometry.h"
#include "core/settings.h"
#include "core/stroke_font.h"
#include "dxf/writer_emitters.h"
#include "dxf/writer_state.h"
#include "dxf/writer_text.h"
#include "dxf/writer_text_support.h"
#include "store/insert_transform.h"
#include "store/record_buffers.h"

void WriteStrokeText(int kind, int /*colour*/, double height, double /*angle*/, double x, double y,
                     std::string* text, double width_factor) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxEntityRecord record = e;
  const int32_t colour = QxDxfWriter.DxfCurrentColour;
  double k = 1.0;
  if (kind / 10 == 2) {
    const size_t n = text->size();
    const size_t c = SpreadFillerBytes(*text);
    text->resize(n - c);
    // A text of one character after its fillers has no gap to spread.
    if (n > c + 1) k = static_cast<double>(n) / static_cast<double>(n - c - 1);
  }
  const bool vertical = kind % 10 != 0;
  if (vertical) {
    e.angle += 90;
    y -= height;
  }
  const double angle = e.angle;
  e.type = kEntLine;
  e.linetype = kLtContinuous;
  if (ProgramSettings.s6SCS != 0) QxDxfWriter.DxfCurrentColour = ProgramSettings.s6SCS;
  const double u = height / kGlyphCellUnits;
  double ox = 0, oy = 0;
  std::vector<GlyphStroke> strokes;
  size_t pos = 0;
  while (pos < text->size()) {
    const uint16_t code = NextStrokeCode(*text, &pos);
    ReadStrokeGlyph(code, height, width_factor, &strokes);
    double tx = ox, ty = oy;
    if (angle != 0) SetVectorAngle(tx, ty, angle);
    for (const GlyphStroke& s : strokes) {
      e.x1 = s.x1;
      e.y1 = s.y1;
      e.x2 = s.x2;
      e.y2 = s.y2;
      if (angle != 0) TransformEntityByInsert(0, 0, 1, 1, angle);
      e.x1 += x + tx;
      e.y1 += y + ty;
      e.x2 += x + tx;
      e.y2 += y + ty;
      WriteDxfLine();
    }
    if (vertical) {
      oy -= kGlyphCellUnits * u * k;
    } else {
      ox += StrokeCodeWidth(code) * u * width_factor * k;
    }
  }
  e = record;
  QxDxfWriter.DxfCurrentColour = colour;
}
