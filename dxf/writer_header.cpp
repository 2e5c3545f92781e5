// The HEADER section and the empty CLASSES section of the 2000 dialect.
#include "dxf/writer_sections.h"

#include <cmath>

#include "core/settings.h"
#include "dxf/name_conversion.h"
#include "dxf/writer_handle_seed.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

// The handle seed is the entity and block counts plus this.
constexpr long kHandleSeedBase = 400000;

// A real cut toward zero to an int; values outside the int range (a damaged template)
// give 0.
int TruncateToInt(double v) {
  // The limit 2e9 lies just under the largest int, 2147483647, so the cast never meets a value it
  // cannot hold; NaN and infinity already fail the first test. 125.9 gives 125 and -3.7 gives -3.
  return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(v) : 0;
}

// Runs only for the AutoCAD dialects, when the drawing has a dimension text height and the
// template asks for Jw_cad dimensions. $DIMSCALE is fixed at 1 here, so nothing is enlarged
// afterwards: the arrow size is multiplied by the drawing scale before it is written (3 at scale
// 50 gives 150), while the text height goes out as the header holds it.
void WriteDimensionVariables(const QxDrawingHeader& h) {
  const int32_t version = QxDxfWriter.DxfOutputVersion;
  const bool r12_or_r13 = version == kDxfR12 || version == kDxfR13;
  DxfPrint("9\n$DIMSCALE\n40\n%f\n", 1.0);
  DxfPrint("9\n$DIMASZ\n40\n%f\n", ProgramSettings.s6ALL * h.scale);
  DxfPrint("9\n$DIMEXO\n40\n%f\n", 0.0);
  DxfPrint("9\n$DIMDLI\n40\n%f\n", 0.38);
  DxfPrint("9\n$DIMRND\n40\n%f\n", 0.0);
  DxfPrint("9\n$DIMDLE\n40\n%f\n", 0.0);
  DxfPrint("9\n$DIMEXE\n40\n%f\n", 0.0);
  DxfPrint("9\n$DIMTP\n40\n%f\n", 0.0);
  DxfPrint("9\n$DIMTM\n40\n%f\n", 0.0);
  DxfPrint("9\n$DIMTXT\n40\n%f\n", h.dim_text_height);
  DxfPrint("9\n$DIMCEN\n40\n%f\n", h.dim_text_height / 2);
  DxfPrint("9\n$DIMTSZ\n40\n%f\n", 0.0);
  DxfPrint(
      "9\n$DIMTOL\n70\n0\n9\n$DIMLIM\n70\n0\n9\n$DIMTIH\n70\n0\n9\n$DIMTOH\n70\n0\n"
      "9\n$DIMSE1\n70\n0\n9\n$DIMSE2\n70\n0\n9\n$DIMTAD\n70\n1\n9\n$DIMZIN\n70\n8\n");
  DxfPrint("9\n$DIMBLK\n1\n%s\n", h.dim_arrow_ends != 0 ? "_OPEN" : "_DOT");
  DxfPrint("9\n$DIMASO\n70\n1\n9\n$DIMSHO\n70\n1\n");
  DxfPrint("9\n$DIMPOST\n1\n%s\n", "");
  DxfPrint("9\n$DIMAPOST\n1\n%s\n", "");
  DxfPrint("9\n$DIMALT\n70\n0\n9\n$DIMALTD\n70\n2\n");
  DxfPrint("9\n$DIMALTF\n40\n%f\n", 25.4);
  DxfPrint("9\n$DIMLFAC\n40\n%f\n", 1.0);
  DxfPrint("9\n$DIMTOFL\n70\n1\n");
  DxfPrint("9\n$DIMTVP\n40\n%f\n", 0.0);
  DxfPrint("9\n$DIMTIX\n70\n0\n9\n$DIMSOXD\n70\n0\n9\n$DIMSAH\n70\n0\n");
  DxfPrint("9\n$DIMBLK1\n1\n%s\n", "");
  DxfPrint("9\n$DIMBLK2\n1\n%s\n", "");
  DxfPrint("9\n$DIMSTYLE\n2\n%s\n", ConvertDimensionStyleSetting());
  DxfPrint("9\n$DIMCLRD\n70\n256\n9\n$DIMCLRE\n70\n256\n9\n$DIMCLRT\n70\n256\n");
  DxfPrint("9\n$DIMTFAC\n40\n%f\n", 0.09);
  DxfPrint("9\n$DIMGAP\n40\n%f\n", 0.0);
  DxfPrint(
      "9\n$DIMJUST\n70\n0\n9\n$DIMSD1\n70\n0\n9\n$DIMSD2\n70\n0\n9\n$DIMTOLJ\n70\n1\n"
      "9\n$DIMTZIN\n70\n0\n9\n$DIMALTZ\n70\n2\n");
  // $DIMFIT and $DIMUNIT belong to the older dialects. The 2000 dialect has $DIMATFIT, $DIMTMOVE,
  // $DIMLUNIT and $DIMFRAC in their place, written in the last block below.
  if (r12_or_r13) DxfPrint("9\n$DIMFIT\n70\n5\n");
  DxfPrint("9\n$DIMALTTZ\n70\n0\n9\n$DIMUPT\n70\n0\n");
  if (r12_or_r13) DxfPrint("9\n$DIMUNIT\n70\n8\n");
  DxfPrint("9\n$DIMDEC\n70\n%d\n", h.dim_decimals);
  DxfPrint("9\n$DIMTDEC\n70\n0\n9\n$DIMALTU\n70\n2\n9\n$DIMALTTD\n70\n2\n");
  DxfPrint("9\n$DIMTXSTY\n7\n%s\n", ProgramSettings.s6SDI);
  DxfPrint("9\n$DIMAUNIT\n70\n0\n");
  if (version == kDxf2000) {
    DxfPrint("9\n$DIMADEC\n70\n0\n");
    DxfPrint("9\n$DIMALTRND\n40\n%f\n", 0.0);
    DxfPrint("9\n$DIMAZIN\n70\n2\n9\n$DIMDSEP\n70\n46\n9\n$DIMATFIT\n70\n3\n9\n$DIMFRAC\n70\n0\n");
    DxfPrint("9\n$DIMLDRBLK\n1\n%s\n", "_OPEN");
    DxfPrint("9\n$DIMLUNIT\n70\n6\n9\n$DIMLWD\n70\n-1\n9\n$DIMLWE\n70\n-1\n9\n$DIMTMOVE\n70\n2\n");
  }
}

// A nonzero s6LTS wins outright and is printed as a whole number; the template's pitch and the
// drawing scale then play no part.
void WriteLinetypeScale(double scale) {
  if (ProgramSettings.s6LTS != 0) {
    DxfPrint("9\n$LTSCALE\n40\n%d\n", ProgramSettings.s6LTS);
    return;
  }
  const double p = QxTemplateStore.CurrentDxfTemplate.line_pattern_pitch;
  // The pitch factor is 1 at 100 and moves away from it by the squared distance. Pitch 90 gives d
  // = 100 and 100 / 200 = 0.5, pitch 110 gives 200 / 100 = 2, so at scale 100 the result is 50 or
  // 200. As d is a square, d + 100 cannot be 0.
  const double d = (100 - p) * (100 - p);
  const double pitch = p < 100 ? 100 / (d + 100) : (d + 100) / 100;
  // Below scale 2 the scale counts as 2: scale x (2 / scale), without dividing by a
  // scale of 0.
  const double value = scale < 2.0 ? 2.0 * pitch : scale * pitch;
  DxfPrint("9\n$LTSCALE\n40\n%0.3f\n", value);
}

}  // namespace

// Tries the header's extents first, then the paper from the origin, then a window of zeros. The
// header section uses the one result for both extents and limits, so the two agree.
QxExtents DxfDrawingWindow() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const QxExtents header = {h.ext_min_x, h.ext_min_y, h.ext_max_x, h.ext_max_y};
  // Beyond this a coordinate is a start value, not a drawing's.
  constexpr double kLargest = 1e15;
  // Equal edges still count as a box, so extents that are all 0 are returned as they are and do
  // not fall back to the paper.
  bool box = header.min_x <= header.max_x && header.min_y <= header.max_y;
  for (double v : {header.min_x, header.min_y, header.max_x, header.max_y}) {
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused
    // together with infinity and huge values.
    if (!(std::fabs(v) < kLargest)) box = false;
  }
  if (box) return header;
  // Paper size times scale gives drawing units: 420 x 297 at scale 2 becomes 840 x 594.
  const double w = h.paper_width * h.scale, ht = h.paper_height * h.scale;
  if (std::isfinite(w) && std::isfinite(ht) && w > 0 && ht > 0) return {0, 0, w, ht};
  return {0, 0, 0, 0};
}

void WriteDxfHeaderSection() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const int32_t version = QxDxfWriter.DxfOutputVersion;
  const bool autocad = DxfIsAutoCad();
  DxfPrint("0\nSECTION\n2\nHEADER\n");
  // The generic dialect shares R12's version string; it differs from R12 further down, where the
  // rows under `autocad` are left out.
  if (version == kDxfGeneric || version == kDxfR12) {
    DxfPrint("9\n$ACADVER\n1\nAC1009\n");
  } else if (version == kDxfR13) {
    DxfPrint("9\n$ACADVER\n1\nAC1012\n");
  } else {
    DxfPrint("9\n$ACADVER\n1\nAC1015\n");
    DxfPrint("9\n$ACADMAINTVER\n 70\n6\n");
  }
  DxfPrint("9\n$DWGCODEPAGE\n3\nANSI_932\n");
  const QxExtents window = DxfDrawingWindow();
  // no_extents drops these two rows only. The limits below are still written from the same window.
  if (t.no_extents == 0) {
    DxfPrint("9\n$EXTMIN\n10\n%0.3f\n20\n%0.3f\n30\n0.0\n", window.min_x, window.min_y);
    DxfPrint("9\n$EXTMAX\n10\n%0.3f\n20\n%0.3f\n30\n0.0\n", window.max_x, window.max_y);
  }
  if (autocad) {
    DxfPrint("9\n$LIMMIN\n10\n%0.3f\n20\n%0.3f\n", window.min_x, window.min_y);
    DxfPrint("9\n$LIMMAX\n10\n%0.3f\n20\n%0.3f\n", window.max_x, window.max_y);
    // $DIMSCALE is written once on either path: as 1 among the dimension variables, whose arrow
    // size is already scaled, or alone with the drawing scale.
    if (h.dim_text_height != 0 && t.jww_dimensions != 0) {
      WriteDimensionVariables(h);
    } else {
      DxfPrint("9\n$DIMSCALE\n40\n%f\n", h.scale);
    }
  }
  WriteLinetypeScale(h.scale);
  DxfPrint("9\n$PDMODE\n70\n%d\n", 0);
  // The number is cut to a whole one and ".0" is added as text, so a diameter of 1.25 is written
  // as 125.0.
  DxfPrint("9\n$PDSIZE\n40\n%d.0\n", TruncateToInt(t.point_circle_diameter * 100));
  if (autocad) {
    // Widened to 64 bits before adding, so that large counts cannot overflow an int. In DXF the
    // seed is the next free handle and has to lie above those in use. 1000 entities and 10 blocks
    // give 401010, printed in hex as 61e72.
    WriteDxfHandleSeed(static_cast<int64_t>(h.entity_count) + h.block_count + kHandleSeedBase);
    DxfPrint(
        "9\n$UNITMODE\n70\n0\n9\n$VISRETAIN\n70\n0\n9\n$PLINEGEN\n70\n0\n9\n$PSLTSCALE\n70\n1\n"
        "9\n$TREEDEPTH\n70\n3020\n");
    DxfPrint("9\n$CMLSTYLE\n2\nSTANDARD\n9\n$CMLJUST\n70\n0\n9\n$CMLSCALE\n40\n1.0\n");
  }
  if (version == kDxf2000) {
    DxfPrint("9\n$PROXYGRAPHICS\n70\n1\n9\n$MEASUREMENT\n70\n0\n");
    DxfPrint("9\n$CELWEIGHT\n370\n-1\n9\n$ENDCAPS\n280\n0\n9\n$JOINSTYLE\n280\n0\n");
    DxfPrint(t.show_lineweights != 0 ? "9\n$LWDISPLAY\n290\n1\n" : "9\n$LWDISPLAY\n290\n0\n");
    DxfPrint(
        "9\n$INSUNITS\n70\n4\n9\n$HYPERLINKBASE\n1\n\n9\n$STYLESHEET\n1\n\n9\n$XEDIT\n290\n1\n"
        "9\n$CEPSNTYPE\n380\n0\n9\n$PSTYLEMODE\n290\n1\n"
        "9\n$FINGERPRINTGUID\n2\n{5F082321-0195-11D3-BDFB-0060B0CD5109}\n"
        "9\n$VERSIONGUID\n2\n{12943756-294D-11D3-98C2-0060B087942D}\n9\n$EXTNAMES\n290\n1\n"
        "9\n$PSVPSCALE\n40\n0.0\n9\n$OLESTARTUP\n290\n0\n");
  }
  DxfPrint("0\nENDSEC\n");
}

// Does not look at the dialect itself, so the caller decides whether the section belongs in the
// output.
void WriteDxfClassesSection() {
  DxfPrint("0\nSECTION\n  2\nCLASSES\n0\nENDSEC\n");
}
