// Evenly spread texts (kinds 20-29): the fillers at their end say how much wider than its
// characters the text is spread.
#include <cmath>

#include "core/geometry.h"
#include "core/settings.h"
#include "dxf/mtext_writer.h"
#include "dxf/writer_state.h"
#include "dxf/writer_text.h"
#include "dxf/writer_text_support.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

// Writes a text padded with fillers either as one MTEXT with widened spacing or as one text piece
// per character. The fillers are counted and cut off first, then the caret codes go, so only the
// remaining bytes are measured. Both ways turn the filler count into extra room. The per-character
// way moves the shared entity record along the text's angle and restores it at the end.
void WriteDxfSpreadText() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  std::string text;
  if (!RecordText(&text)) return;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const size_t r = SpreadFillerBytes(text);
  text.resize(text.size() - r);
  text = WithoutCaretCodes(text);
  const size_t n = text.size();
  const double p = e.y2 / 2 * t.text_width_percent / 100;

  if (t.spread_texts_as_mtext == 0 || QxDxfWriter.DxfOutputVersion < kDxfR13 ||
      t.stroke_mode != kStrokeNone || ProgramSettings.sVSTL != 0) {
    const QxEntityRecord record = e;
    size_t characters = 0;
    for (size_t i = 0; i < n; i += CharacterLength(text, i)) ++characters;
    // The fillers' room shared by the gaps; one character has no gap to share it.
    const double step =
        p + (characters > 1 ? static_cast<double>(r) * p / static_cast<double>(characters - 1) : 0);
    const double a = record.angle * kDegreesToRadians;
    double x = record.x1, y = record.y1;
    for (size_t i = 0; i < n;) {
      const size_t len = CharacterLength(text, i);
      e = record;
      e.type = kEntMark;
      e.x1 = x;
      e.y1 = y;
      WriteDxfTextPiece(text.substr(i, len));
      // With 4 fillers and 3 characters, step is p + 4p / 2 = 3p; a two-byte character moves on by
      // 4p.
      const double advance = step + (len == 2 ? p : 0);
      x += std::cos(a) * advance;
      y += std::sin(a) * advance;
      i += len;
    }
    e = record;
    return;
  }
  double spacing = 1;
  if (CurrentTextFontOptions().any_gothic()) {
    size_t lead = 0;
    for (size_t i = 0; i < n; i += CharacterLength(text, i)) lead += CharacterLength(text, i) == 2;
    // Three two-byte characters give n = 6 and lead = 3, so m = 9 / 2 = 4; 4 fillers then give
    // spacing 2.
    const long m = (2 * static_cast<long>(n) - static_cast<long>(lead)) / 2;
    if (m > 0) spacing = 1 + static_cast<double>(r) / static_cast<double>(m);
  } else if (n > 0) {
    spacing = 1 + static_cast<double>(r) / static_cast<double>(n) * 0.8;
  }
  WriteDxfMText(0, EscapeMTextText(text), spacing);
}
