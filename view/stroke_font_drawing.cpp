// Texts in the stroke font: each stroke of each glyph goes through the line drawer, so the
// same lines reach the screen, the metafile and the JWC, JWW and PDF writers.
#include <string>

#include "core/caret_codes.h"
#include "core/stroke_font.h"
#include "store/record_buffers.h"
#include "store/stroke_text_layout.h"
#include "view/qx_view.h"

void CQxView::DrawStrokeFontText(int32_t /*flag*/, int32_t kind, int32_t ordinate_flag,
                                 ColorRef /*colour*/, double height, double /*angle*/, double x,
                                 double y, std::string* text, double width_factor) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  // The strokes pass through the entity buffer; the record is given back afterwards.
  const QxEntityRecord record = e;
  e.text_offset = 0;
  double spread = 1.0;
  // A spread text: its fillers go, and their width widens every step.
  if (kind / 10 == 2) spread = CutSpreadFillers(text);
  const bool vertical = kind % 10 != 0;
  double y0 = ordinate_flag == 0 ? QxViewWindow.flip_top - y - height : y - height;
  const double u = height / kGlyphCellUnits;
  if (vertical) {
    e.angle += 90;
    y0 -= kGlyphCellUnits * u;
    if (width_factor < 1) x = x + (1 - width_factor) * u + 2 * u;
    if (width_factor > 1) x = x - (width_factor - 1) * u + 2 * u;
  }
  if (e.linetype != 1) {
    e.linetype = 1;
    SelectPenStyle(1);
  }
  e.type = kEntLine;
  e.pen_width = 0;
  for (const GlyphStroke& s :
       StrokeTextLines(*text, x, y0, height, e.angle, width_factor, spread, vertical)) {
    e.x1 = s.x1;
    e.y1 = s.y1;
    e.x2 = s.x2;
    e.y2 = s.y2;
    DrawLine(0);
  }
  e = record;
}
