// Texts as line strokes of the stroke font, for consumers without the drawing's fonts.
#include "core/settings.h"
#include "core/stroke_font.h"
#include "dxf/writer_emitters.h"
#include "dxf/writer_state.h"
#include "dxf/writer_text.h"
#include "dxf/writer_text_support.h"
#include "store/record_buffers.h"
#include "store/stroke_text_layout.h"

// Draws a text as line entities, one WriteDxfLine call for each stroke that StrokeTextLines lays
// out. The shared entity record carries the strokes, so it and the current colour are saved first
// and put back at the end.
void WriteStrokeText(int kind, int /*colour*/, double height, double /*angle*/, double x, double y,
                     std::string* text, double width_factor) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxEntityRecord record = e;
  const int32_t colour = QxDxfWriter.DxfCurrentColour;
  double k = 1.0;
  // Kinds 20-29 lose their fillers here; the factor returned passes their spread to the layout.
  if (kind / 10 == 2) k = CutSpreadFillers(text);
  const bool vertical = kind % 10 != 0;
  if (vertical) {
    e.angle += 90;
    y -= height;
  }
  const double angle = e.angle;
  e.type = kEntLine;
  e.linetype = kLtContinuous;
  // Zero keeps the colour already chosen for the text.
  if (ProgramSettings.s6SCS != 0) QxDxfWriter.DxfCurrentColour = ProgramSettings.s6SCS;
  for (const GlyphStroke& s :
       StrokeTextLines(*text, x, y, height, angle, width_factor, k, vertical)) {
    e.x1 = s.x1;
    e.y1 = s.y1;
    e.x2 = s.x2;
    e.y2 = s.y2;
    WriteDxfLine();
  }
  e = record;
  QxDxfWriter.DxfCurrentColour = colour;
}
