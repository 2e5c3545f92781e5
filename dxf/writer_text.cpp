// TEXT output: alignment, position and size corrections, and the choice between TEXT,
// MTEXT and strokes.
#include "dxf/writer_text.h"

#include <cmath>

#include "core/geometry.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "dxf/mtext_writer.h"
#include "dxf/text_clean.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "dxf/writer_text_support.h"
#include "platform/text/cp932.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

// DXF 72 and 73 by base point code 1-9 (index 0: any other code).
constexpr int kTextAlign72[10] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2};
constexpr int kTextAlign73[10] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3};

constexpr double kMinWidthFactor = 0.1;
constexpr double kMaxWidthFactor = 10.0;
// Height of a corrected text without a Gothic option, and with one.
constexpr double kCorrectedHeight = 0.935;
constexpr double kCorrectedGothicHeight = 0.78;
// The reader puts a text a tenth of its height below its base line.
constexpr double kBaseLineDrop = 0.1;
// Horizontal alignments (DXF 72) of texts that fill the span between their two points.
constexpr int kDxfAligned = 3;
constexpr int kDxfFit = 5;

constexpr const char* kLeftText =
    "0\nTEXT\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbText\n10\n%0.3f\n20\n%0.3f\n"
    "30\n0.0\n40\n%0.3f\n1\n%s\n41\n%0.3f\n50\n%0.3f\n";
constexpr const char* kLeftGothicText =
    "0\nTEXT\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbText\n10\n%0.3f\n20\n%0.3f\n"
    "30\n0.0\n40\n%0.3f\n1\n%s\n50\n%0.3f\n";
constexpr const char* kAlignedText =
    "0\nTEXT\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbText\n10\n%0.3f\n20\n%0.3f\n"
    "30\n0.0\n40\n%0.3f\n41\n%0.3f\n50\n%0.3f\n1\n%s\n72\n%d\n11\n%0.3f\n21\n%0.3f\n"
    "31\n0.0\n";
constexpr const char* kAlignedGothicText =
    "0\nTEXT\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbText\n10\n%0.3f\n20\n%0.3f\n"
    "30\n0.0\n40\n%0.3f\n50\n%0.3f\n1\n%s\n72\n%d\n11\n%0.3f\n21\n%0.3f\n31\n0.0\n";

int AlignIndex(int code) {
  return code >= 1 && code <= 9 ? code : 0;
}

bool HasSymbols(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (IsMtextSymbolPair(static_cast<unsigned char>(s[i]), static_cast<unsigned char>(s[i + 1]))) {
      return true;
    }
    if (plat::text::IsLeadByte(s[i])) ++i;
  }
  return false;
}

// A text that fills the span between its two points: a DXF text aligned (72 = 3) or fit
// (72 = 5) between them.
bool IsSpanText(const QxEntityRecord& e) {
  return e.type == kEntText && (e.align_h == kDxfAligned || e.align_h == kDxfFit) &&
         e.text_kind % 10 == 0;
}

bool HoldsDxfEscape(std::string_view s) {
  for (size_t i = 0; i < s.size(); i += CharacterLength(s, i)) {
    if (DxfEscapeLength(s.substr(i)) != 0) return true;
  }
  return false;
}

bool HasNonAscii(const std::string& s) {
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E) return true;
  }
  return false;
}

// 1 when the template or VSTL asks for this text to be written as strokes.
bool WantsStrokes(const std::string& text) {
  const int mode = QxTemplateStore.CurrentDxfTemplate.stroke_mode;
  const bool vstl = ProgramSettings.sVSTL != 0;
  const bool locked = TextLayerLocked();
  if (mode == kStrokeNone && !(vstl && locked)) return false;
  return (mode == kStrokeAllTexts && !vstl) || (vstl && locked) ||
         (mode == kStrokeKanaTexts && !vstl && (IsVerticalText() || HasNonAscii(text)));
}

// Where and how a TEXT is written, once every correction is made.
struct TextPlacement {
  const char* layer;
  std::string value;
  double x, y;    // group 10/20
  double ax, ay;  // the alignment point, group 11/21
  double h, width, angle;
  int code;  // the base point code
  int colour;
  bool vertical;
  int span_align = 0;  // 3 aligned, 5 fit: the text fills (x, y)-(ax, ay); else 0
};

// Prints the TEXT: left baseline texts (base point 1, vertical texts, the generic dialect)
// without their alignment, the others with 72, 11/21 and 73; then the style and the end.
void PrintText(const TextPlacement& p) {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const ProgramSettingsState& s = ProgramSettings;
  const bool gothic = CurrentTextFontOptions().gothic_text;
  const std::string lineweight = TextLineweightGroup();
  const bool left = p.span_align == 0 && (p.code == 1 || p.vertical || !DxfIsAutoCad());
  const long handle = NextDxfHandle();
  if (left && gothic) {
    double h = p.h;
    if (t.dtext_ms_gothic_by_height != 0) h *= t.text_height_percent / 100.0;
    if (t.dtext_ms_gothic_by_width != 0) h *= t.text_width_percent / 100.0;
    const double angle = p.vertical ? FoldAngle(p.angle + 270) : p.angle;
    DxfPrint(kLeftGothicText, handle, p.layer, p.colour, lineweight, p.x, p.y, h, p.value, angle);
  } else if (left) {
    DxfPrint(kLeftText, handle, p.layer, p.colour, lineweight, p.x, p.y, p.h, p.value, p.width,
             p.angle);
  } else {
    double width = p.width;
    if (QxDxfWriter.InDimensionBlock != 0 && CurrentTextFontOptions().correction) width *= 0.8;
    const int h_align = p.span_align != 0 ? p.span_align : kTextAlign72[AlignIndex(p.code)];
    if (gothic) {
      DxfPrint(kAlignedGothicText, handle, p.layer, p.colour, lineweight, p.x, p.y, p.h, p.angle,
               p.value, h_align, p.ax, p.ay);
    } else {
      DxfPrint(kAlignedText, handle, p.layer, p.colour, lineweight, p.x, p.y, p.h, width, p.angle,
               p.value, h_align, p.ax, p.ay);
    }
  }
  // The style: vertical texts and the Gothic TEXT options name theirs; others are STANDARD.
  if (gothic) {
    DxfPrint("  7\n%s\n", p.vertical ? s.s6STG : s.s6SGT);
  } else if (p.vertical) {
    DxfPrint("  7\n%s\n", s.s6STA);
  }
  if (left) {
    DxfPrint("100\nAcDbText\n");
  } else {
    DxfPrint("100\nAcDbText\n73\n%d\n", p.span_align != 0 ? 0 : kTextAlign73[AlignIndex(p.code)]);
  }
}

void WriteTextOf(std::string text) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const TextFontOptions o = CurrentTextFontOptions();
  const double size_factor = QxDrawingMode.QxTextSizeFactor;
  const int32_t source = QxRecordBuffers.header.source_kind;
  const bool jw_source = source == kSourceJwc || source == kSourceJww;
  const bool vertical = IsVerticalText();

  const char* layer = nullptr;
  if (!ChooseTextLayer(&layer)) return;
  // Like every other member of a dimension block.
  if (QxDxfWriter.InDimensionBlock != 0) layer = "0";
  ConvertTextWidths(&text);
  const size_t n = text.size();

  // The alignment point of the record's own base point.
  double ax = e.x1, ay = e.y1;
  if (e.linetype > 1 && t.text_base_point == 0) ComputeTextAlignPoint(e, e.linetype, n, &ax, &ay);

  double x = e.x1, y = e.y1;
  if (o.correction) {
    if (!o.any_gothic()) {
      OffsetAlongAngle(t.text_shift_x_percent + 4, t.text_shift_y_percent + 6, x, y, e.y2, e.angle);
    }
    if (o.gothic_text) {
      OffsetAlongAngle(t.text_shift_x_percent, t.text_shift_y_percent + 6, x, y, e.y2, e.angle);
    }
    if (o.gothic_mtext) {
      OffsetAlongAngle(t.text_shift_x_percent, t.text_shift_y_percent - 6, x, y, e.y2, e.angle);
    }
  }

  const double k = !o.correction ? 1.0 : o.any_gothic() ? kCorrectedGothicHeight : kCorrectedHeight;
  double h = t.text_height_percent * e.y2 / 100 * k * size_factor;
  double width = e.width_factor;
  if (!(width >= kMinWidthFactor && width <= kMaxWidthFactor)) width = 1.0;
  width /= t.text_height_percent / 100.0;

  if (CullTestPoint(e.x1, e.y1) != 0 || (e.flags & 1) != 0) return;

  if (WantsStrokes(text)) {
    WriteStrokeText(e.text_kind, QxDxfWriter.DxfCurrentColour, h, e.angle, x, y, &text, width);
    return;
  }
  // An aligned or fit text fills the span between its two points in any consumer's font
  // (written from its first point with a width factor, it came out as wide as the
  // consumer's font made its letters: about three quarters of the span).
  if (IsSpanText(e) && DxfIsAutoCad() && QxDxfWriter.InDimensionBlock == 0) {
    const double ra = e.angle * kDegreesToRadians;
    // Half the height per byte times the width factor, as the reader measured the span;
    // the reader put the text a tenth of its height below its base line.
    const double span = e.y2 * size_factor * e.text_len / 2 * e.width_factor;
    const double sx = e.x1 - std::sin(ra) * e.y2 * kBaseLineDrop;
    const double sy = e.y1 + std::cos(ra) * e.y2 * kBaseLineDrop;
    const double hs = o.correction && !o.any_gothic() ? h * 0.9 : h;
    if (span > 0 && std::isfinite(span)) {
      PrintText({layer, GroupValue(text), sx, sy, sx + std::cos(ra) * span,
                 sy + std::sin(ra) * span, hs, width, FoldAngle(e.angle), 1, TextColour(), false,
                 e.align_h});
      return;
    }
  }
  // A text that holds the escape of a character without a CP932 form ("\U+2022" of a
  // bullet) stays a TEXT: in an MTEXT of codes, readers that end a code at its ';' took
  // the escape for one and lost the words up to the next code's ';'.
  if (DxfIsR13OrLater() && (o.correction || t.spread_texts_as_mtext != 0) && !o.any_gothic() &&
      !o.extfont2 && !HoldsDxfEscape(text)) {
    std::string coded = EscapeMTextText(text);
    if (MakeSymbolMtext(&coded) == 2 || (o.correction && MakeWidthMtext(&coded) == 1)) {
      WriteDxfMText(1, coded, 0);
      return;
    }
  }
  // R12 and the generic dialect know no MTEXT: their consumers would lose the text.
  if ((QxDxfWriter.InDimensionBlock != 0 || o.gothic_mtext) && DxfIsR13OrLater()) {
    WriteDxfMText(0, EscapeMTextText(text), 0);
    return;
  }

  double a = e.angle + (vertical ? 90 : 0);
  a = FoldAngle(a);
  if (a >= 360) a -= 360;
  const double ra = a * kDegreesToRadians;
  const bool special = HasSymbols(text);
  const double base =
      o.correction && !o.any_gothic() && !o.extfont2 && DxfIsR13OrLater() && !special
          ? GothicWidthRatio(text) * 0.8
          : 1.0;
  width *= base;
  const int blanks = CountSpaces(text.c_str());
  if (o.correction && blanks > 0 && n > 0) {
    double spacing = (n - blanks + blanks * 15.0 / 13) / n;
    if (!special) spacing /= 0.87;
    width *= spacing;
  }
  if (vertical) {
    if (o.correction && !o.any_gothic()) h *= 0.9;
    const double along = h * (o.any_gothic() ? 0.25 : 0.5);
    x += std::cos((a + 90) * kDegreesToRadians) * along;
    y += std::sin((a + 90) * kDegreesToRadians) * along;
  }
  if (a == 0) x += h * base * (1 - t.text_width_percent / 100.0) / 2 * 1.4;
  if (o.extfont2) width *= 0.9;
  if (DxfIsAutoCad()) {
    x -= std::sin(ra) * h * kBaseLineDrop;
    y += std::cos(ra) * h * kBaseLineDrop;
  }
  int code = t.text_base_point != 0 ? t.text_base_point : e.linetype;
  if (jw_source && e.jw_mark != 0 && DxfIsAutoCad()) {
    code = 2;
    ComputeTextAlignPoint(e, code, n, &ax, &ay);
  }
  const int colour = TextColour();
  if (o.correction && !o.any_gothic()) h *= 0.9;

  PrintText({layer, GroupValue(text), x, y, ax, ay, h, width, a, code, colour, vertical});
}

}  // namespace

void ComputeTextAlignPoint(const QxEntityRecord& record, int code, size_t length, double* x,
                           double* y) {
  const double height = record.y2 * QxDrawingMode.QxTextSizeFactor;
  const double width = height * static_cast<double>(length) / 2 * record.width_factor;
  double along = 0, across = 0;
  if (code == 2 || code == 5 || code == 8) along = width / 2;
  if (code == 3 || code == 6 || code == 9) along = width;
  if (code >= 4 && code <= 6) across = height / 2;
  if (code >= 7 && code <= 9) across = height;
  const double a = record.angle * kDegreesToRadians;
  *x = record.x1 + std::cos(a) * along - std::sin(a) * across;
  *y = record.y1 + std::sin(a) * along + std::cos(a) * across;
}

void WriteDxfText() {
  std::string text;
  if (RecordText(&text)) WriteTextOf(std::move(text));
}

void WriteDxfTextPiece(const std::string& text) {
  WriteTextOf(text);
}
