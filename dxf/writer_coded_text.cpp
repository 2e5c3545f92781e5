// Texts with caret codes (kinds 10-19): "^u" raises and "^d" lowers the next character,
// "^o" overlines it, "^b", "^B" and "^c" pull the next piece back over the previous
// character and "^1"-"^9" only break the text.
#include <cmath>

#include "core/geometry.h"
#include "core/settings.h"
#include "dxf/mtext_writer.h"
#include "dxf/writer_state.h"
#include "dxf/writer_text.h"
#include "dxf/writer_text_support.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

enum class Mark { kNone, kOver, kSuper, kSub };

// Writes `text` as a piece at (x, y) with height h, the rest of the record as it was.
void WritePiece(const QxEntityRecord& record, const std::string& text, double x, double y,
                double h) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  e = record;
  e.type = kEntMark;
  e.x1 = x;
  e.y1 = y;
  e.y2 = h;
  WriteDxfTextPiece(text);
}

}  // namespace

void ConvertCaretCodesToMText(std::string* text) {
  const std::string& s = *text;
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    const size_t n = CharacterLength(s, i);
    if (n == 1 && s[i] == '^' && i + 1 < s.size() && IsCaretCode(s[i + 1])) {
      const char code = s[i + 1];
      if (code != 'u' && code != 'd') {
        i += 2;  // the code goes, the character after it stays
        continue;
      }
      if (i + 2 < s.size()) {
        const size_t m = CharacterLength(s, i + 2);
        out += code == 'u' ? "{\\H0.5x;\\A2;" : "{\\H0.5x;\\A0;";
        out += EscapeMTextText(std::string_view(s).substr(i + 2, m));
        out += "}";
        i += 2 + m;
        continue;
      }
    }
    out += EscapeMTextText(std::string_view(s).substr(i, n));
    i += n;
  }
  *text = out;
}

void WriteDxfCodedText() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  if (e.type != kEntText) {
    WriteDxfText();
    return;
  }
  std::string s;
  if (!RecordText(&s)) return;
  const QxEntityRecord record = e;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const double h = record.y2;
  const double a = record.angle * kDegreesToRadians;
  const double ux = std::cos(a), uy = std::sin(a);  // along the text
  const double vx = -uy, vy = ux;                   // up, across it
  const double g = h / 2 * t.text_width_percent / 100;
  double px = record.x1, py = record.y1;
  std::string piece;
  bool last_double = false;
  bool any_script = false, any_over = false;
  Mark mark = Mark::kNone;
  size_t i = 0;
  while (i < s.size()) {
    const size_t n = CharacterLength(s, i);
    if (n == 1 && s[i] == '^' && i + 1 < s.size() && IsCaretCode(s[i + 1])) {
      const char code = s[i + 1];
      if ((code == 'u' || code == 'd') && DxfIsR13OrLater() && t.stroke_mode == kStrokeNone &&
          ProgramSettings.sVSTL == 0) {
        // The whole text as one MTEXT with sub- and superscripts; pieces written stay.
        std::string coded = s;
        ConvertCaretCodesToMText(&coded);
        e = record;
        WriteDxfMText(0, coded, 0);
        return;
      }
      const double q = static_cast<double>(piece.size());
      if (!piece.empty()) WritePiece(record, piece, px, py, h);
      px += ux * q * g;
      py += uy * q * g;
      double back = 0;
      if (code == 'b' || code == 'B' || code == 'c')
        back = last_double && q > 2 ? 1.2 * g : g / 1.7;
      if (code == 'o') {
        back = 2 * g;
        mark = Mark::kOver;
      }
      if (code == 'u') mark = Mark::kSuper;
      if (code == 'd') mark = Mark::kSub;
      px -= ux * back;
      py -= uy * back;
      piece.clear();
      i += 2;
      continue;
    }
    if (mark != Mark::kNone) {
      double x = px, y = py;
      if (mark == Mark::kOver) {
        x += vx * 0.17 * h;
        y += vy * 0.17 * h;
        any_over = true;
      } else {
        if (mark == Mark::kSuper) {
          x += vx * 0.4 * h;
          y += vy * 0.4 * h;
        }
        x -= vx * 0.5 * h;
        y -= vy * 0.5 * h;
        any_script = true;
      }
      WritePiece(record, s.substr(i, n), x, y, 0.6 * h);
      px += ux * g / 2 * static_cast<double>(n);
      py += uy * g / 2 * static_cast<double>(n);
      mark = Mark::kNone;
      i += n;
      continue;
    }
    piece.append(s, i, n);
    last_double = n == 2;
    i += n;
  }
  double shift = 0;
  if (any_script) shift -= 0.4 * h;
  if (any_over) shift += 0.5 * h;
  if (!piece.empty()) WritePiece(record, piece, px + ux * shift, py + uy * shift, h);
  e = record;
}
