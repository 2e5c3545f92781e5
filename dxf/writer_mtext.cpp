// MTEXT output: one MTEXT of the text record in the entity buffer.
#include <cmath>

#include "core/geometry.h"
#include "core/settings.h"
#include "dxf/text_clean.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "dxf/writer_text.h"
#include "dxf/writer_text_support.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

// DXF 71 (attachment) by base point code 1-9 (index 0: any other code).
constexpr int kAttachment[10] = {7, 7, 8, 9, 4, 5, 6, 1, 2, 3};

// A factor outside these limits is replaced by 1.0, not clamped: 12 becomes 1.0, not 10.
constexpr double kMinWidthFactor = 0.1;
constexpr double kMaxWidthFactor = 10.0;
// Direction components this close to 0 are written as 0.
constexpr double kDirectionSnap = 0.0001;

// The "%s" in front of 100 is the lineweight group, which has to bring its own line end or be
// empty. Group 41 is a literal 0.0 here, so this format takes one argument fewer than the
// horizontal one below.
constexpr const char* kSpreadVertical =
    "100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbMText\n10\n%0.3f\n20\n%0.3f\n30\n0.0\n40\n%0.3f\n"
    "41\n0.0\n71\n%d\n72\n1\n1\n\\T%0.2f;%s%s\n7\n%s\n11\n%0.5f\n21\n%0.5f\n31\n0.0\n";
constexpr const char* kSpreadHorizontal =
    "100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbMText\n10\n%0.3f\n20\n%0.3f\n30\n0.0\n40\n%0.3f\n"
    "41\n%0.3f\n71\n%d\n72\n1\n1\n\\T%0.2f;%s%s\n7\n%s\n11\n%0.5f\n21\n%0.5f\n31\n0.0\n";
// Flow direction 72 is 3, top to bottom, where the other formats have 1, left to right.
constexpr const char* kVertical =
    "100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbMText\n10\n%0.3f\n20\n%0.3f\n30\n0.0\n40\n%0.3f\n"
    "41\n%0.3f\n71\n%d\n72\n3\n1\n%s%s\n7\n%s\n11\n%0.5f\n21\n%0.5f\n31\n0.0\n";
// Layer 0 lets the text take the layer of the block's insert. Attachment is fixed at 5, middle
// centre, so the caller has to pass the centre of the text.
constexpr const char* kInDimensionBlock =
    "100\nAcDbEntity\n8\n0\n62\n%d\n%s100\nAcDbMText\n10\n%0.3f\n20\n%0.3f\n30\n0.0\n40\n%0.3f\n"
    "41\n%0.3f\n71\n5\n72\n1\n1\n%s%s\n7\n%s\n11\n%0.5f\n21\n%0.5f\n31\n0.0\n";
constexpr const char* kHorizontal =
    "100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbMText\n10\n%0.3f\n20\n%0.3f\n30\n0.0\n40\n%0.3f\n"
    "41\n%0.3f\n71\n%d\n72\n1\n1\n%s%s\n7\n%s\n11\n%0.5f\n21\n%0.5f\n31\n0.0\n";

// Clears rounding residue such as the 6e-17 that cos gives for 90 degrees; a value of exactly
// 0.0001 is kept.
double Snapped(double v) {
  return v > -kDirectionSnap && v < kDirectionSnap ? 0.0 : v;
}

// The shift of an MS Gothic MTEXT along its base line, as a part of its height.
double GothicShift(const QxEntityRecord& r, const std::string& text) {
  // For a height of 10 the shift is 2.0 for a marked text without a comma, 1.7 with one, and 1.3
  // in every other case.
  const int32_t source = QxRecordBuffers.header.source_kind;
  if (DxfIsAutoCad() && r.jw_mark != 0 && (source == kSourceJwc || source == kSourceSfc)) {
    return text.find(',') != std::string::npos ? 0.17 : 0.2;
  }
  return 0.13;
}

}  // namespace

// Works out height, width code, insertion point and style first, then prints with one of five
// formats. Spacing is tested first, then vertical, then the dimension block, so a spaced text
// never reaches the last three formats.
void WriteDxfMText(int /*mode*/, const std::string& text, double spacing) {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const ProgramSettingsState& s = ProgramSettings;
  const TextFontOptions o = CurrentTextFontOptions();
  const double size_factor = QxDrawingMode.QxTextSizeFactor;
  const bool in_dimension = QxDxfWriter.InDimensionBlock != 0;
  const bool vertical = IsVerticalText();

  const char* layer = nullptr;
  if (!ChooseTextLayer(&layer)) return;
  // A copy, since the base point override below writes to the record and must not reach the entity
  // buffer.
  QxEntityRecord r = QxRecordBuffers.entity;
  double a = r.angle;
  if (t.text_shift_x_percent != 0 || t.text_shift_y_percent != 0) {
    OffsetAlongAngle(t.text_shift_x_percent, t.text_shift_y_percent, r.x1, r.y1, r.y2, a);
  }
  if (t.text_base_point != 0) r.linetype = t.text_base_point;
  const int code = r.linetype;
  const int attachment = kAttachment[code >= 1 && code <= 9 ? code : 0];
  const int colour = TextColour();

  // The later tests win: with correction on, gothic_mtext overrides the factor set for
  // gothic_text.
  double k = 1.0;
  if (o.correction && !o.any_gothic()) k = 0.935;
  if (o.correction && o.gothic_text) k = 0.76;
  if (o.correction && o.gothic_mtext) k = 1.1;
  // With 100 percent, y2 10 and a size factor of 1, k 1.0 gives h0 10 and h 8.5. Corrected
  // gothic_mtext gives h0 11 and h 7.95, as 0.85 applies twice.
  const double h0 = t.text_height_percent * r.y2 / 100 * k * size_factor;
  const double f = o.gothic_mtext ? GothicShift(r, text) : 0.0;
  // Used below as (-sy, +sx) for unspaced text that is not vertical, which is square to the text
  // direction: at angle 0, h0 10 and f 0.13 raise y by 1.3.
  const double sx = std::cos(a * kDegreesToRadians) * h0 * f;
  const double sy = std::sin(a * kDegreesToRadians) * h0 * f;
  double h = h0 * 0.85;
  if (o.gothic_mtext) h *= 0.85;

  double w = r.width_factor;
  // Written as a negated range so that NaN also becomes 1.0; w is a divisor further down and must
  // not be 0.
  if (!(w >= kMinWidthFactor && w <= kMaxWidthFactor)) w = 1.0;
  // A factor of 1 at 100 percent gives \W0.972;.
  std::string width_code = FormatDxf("\\W%0.3f;", w * t.text_width_percent / 100 * 0.9 * 1.08);
  if (in_dimension || (!o.gothic_mtext && t.dtext_ms_gothic_by_height != 0 &&
                       t.dtext_ms_gothic_by_width != 0 && o.extfont2)) {
    width_code.clear();
  }

  // The text box is what the text shows, not its codes (a right-aligned text with width
  // codes stood up to ten heights off).
  const size_t n = PlainMTextLength(text);
  double x = 0, y = 0;
  ComputeTextAlignPoint(r, code, n, &x, &y);
  std::string style = vertical ? s.s6STG : o.any_gothic() ? s.s6SGT : "STANDARD";
  // Replaces the aligned point by the text's centre, counting each unit of n as half a height
  // wide. Height 10, size factor 1, n 8 and w 1 give along 20 and across 5, so at angle 0 the
  // centre is (x1 + 20, y1 + 5).
  if (in_dimension) {
    style = o.any_gothic() ? s.s6SGT : s.s6SDI;
    if (a > 360) a = FoldAngle(a);
    const double ra = a * kDegreesToRadians;
    const double along = r.y2 * size_factor * static_cast<double>(n) / 4 * w;
    const double across = r.y2 * size_factor / 2;
    x = r.x1 + std::cos(ra) * along - std::sin(ra) * across;
    y = r.y1 + std::sin(ra) * along + std::cos(ra) * across;
  }
  // These equal cos a and sin a, the direction vector of groups 11 and 21: 30 degrees gives
  // 0.86603 and 0.5.
  const double dx = Snapped(std::sin((a + 90) * kDegreesToRadians));
  const double dy = Snapped(std::cos((a - 90) * kDegreesToRadians));
  const std::string lineweight = TextLineweightGroup();
  const std::string value = GroupValue(text);

  // The handle is taken only here, so a text that ChooseTextLayer turns down uses none.
  DxfPrint("0\nMTEXT\n5\n%lx\n", NextDxfHandle());
  if (spacing != 0) {
    // Spacing 1.2 prints as \T1.26; in horizontal text and, with the further 1.7, as \T2.14; in
    // vertical text.
    const double tracking = spacing * 1.05;
    if (vertical) {
      DxfPrint(kSpreadVertical, layer, colour, lineweight, x - h / 2, y, h / w, attachment,
               tracking * 1.7, width_code, value, style, dx, dy);
    } else {
      DxfPrint(kSpreadHorizontal, layer, colour, lineweight, x + sy, y - sx, h, 0.0, attachment,
               tracking, width_code, value, style, dx, dy);
    }
  } else if (vertical) {
    DxfPrint(kVertical, layer, colour, lineweight, x - h / 2, y, h, 0.0, attachment, width_code,
             value, style, dx, dy);
  } else if (in_dimension) {
    DxfPrint(kInDimensionBlock, colour, lineweight, x - sy, y + sx, h, 0.0, width_code, value,
             style, dx, dy);
  } else {
    DxfPrint(kHorizontal, layer, colour, lineweight, x - sy, y + sx, h, 0.0, attachment, width_code,
             value, style, dx, dy);
  }
}
