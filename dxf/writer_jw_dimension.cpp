// Jw_cad dimensions (types 20 and 21) of the ENTITIES: DIMENSION entities that name the
// dimension blocks the BLOCKS section wrote, with the dimension style as extended data.
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/settings.h"
#include "dxf/writer.h"
#include "dxf/writer_attributes.h"
#include "dxf/writer_inserts.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

// Writes a Jw_cad dimension as a DIMENSION that refers to its block by number, or hands it on to
// be written as a line and text. The dimension comes from the shared dimension buffer, while
// layer, colour and arrow handle come from the writer's state and must be set beforehand. The
// text's middle, the type flags and the lineweight are worked out first; the entity then goes out
// in several prints that form one unbroken record.
constexpr int kDimensionAligned = 33;  // "平行寸法"
constexpr int kDimensionRotated = 32;  // "長さ寸法"
constexpr int kTextAtUserPosition = 128;

}  // namespace

void WriteDxfJwDimension() {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const ProgramSettingsState& s = ProgramSettings;
  const QxDimRecord& d = QxRecordBuffers.dim;
  const QxDrawingHeader& header = QxRecordBuffers.header;
  if (!DxfIsAutoCad() || t.jww_dimensions == 0 || QxDxfWriter.DimensionInBlock != 0) {
    WriteJwDimensionAsLineAndText(true);
    return;
  }
  // The text's middle, where the DIMENSION puts its text.
  const double h = d.text_height * 0.8;
  // Counts bytes, not characters, and stops at the field's end if there is no terminator. Each
  // byte is taken as h / 2 wide, so `length` is half the text's width: height 2.5 gives h = 2, and
  // four bytes at spacing 1 give 2.
  const double n = static_cast<double>(strnlen(d.text, sizeof d.text));
  const double a = d.text_angle * kDegreesToRadians;
  const double length = h * n / 4 * d.text_spacing;
  // Turns the offset (length, h / 2) by the text angle. With h = 2 and length = 2, the middle lies
  // 2 right and 1 up at 0 degrees, and 1 left and 2 up at 90.
  const double tx = d.text_x + std::cos(a) * length - std::sin(a) * h / 2;
  const double ty = d.text_y + std::sin(a) * length + std::cos(a) * h / 2;
  int flags = t.dimension_style == 1 ? kDimensionAligned : kDimensionRotated;
  if (s.sVDST != 0 && (d.flags != 0 || t.keep_dimension_text_position != 0)) {
    flags += kTextAtUserPosition;
  }
  const int colour = s.s6SCD != 0 ? s.s6SCD : QxDxfWriter.DxfCurrentColour;
  // MakeLineweightGroup works from the entity buffer, so the dimension's lineweight is lent to it
  // there.
  QxRecordBuffers.entity.align_h = d.lineweight;
  MakeLineweightGroup(0);
  const long handle = NextDxfHandle();
  // Leaves out group 62, so the dimension takes its layer's colour.
  if (header.bylayer_colour != 0) {
    DxfPrint(DxfFormatForDialect(
                 "0\nDIMENSION\n5\n%lx\n100\nAcDbEntity\n8\n%s\n%s100\nAcDbDimension\n2\n*%s%d\n"),
             handle, QxDxfWriter.DxfLayerName, QxDxfWriter.DxfLineweightGroup, "D",
             static_cast<int>(d.dim_number));
  } else {
    DxfPrint(DxfFormatForDialect("0\nDIMENSION\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n%"
                                 "s100\nAcDbDimension\n2\n*%s%d\n"),
             handle, QxDxfWriter.DxfLayerName, colour, QxDxfWriter.DxfLineweightGroup, "D",
             static_cast<int>(d.dim_number));
  }
  // Ends with the group code 13, whose value is the first thing the next print writes; nothing may
  // come between the two.
  DxfPrint(DxfFormatForDialect("10\n%0.12f\n20\n%0.12f\n30\n0.0\n11\n%0.12f\n21\n%0.12f\n31\n0.0\n"
                               "70\n%d\n3\n%s\n100\nAcDbAlignedDimension\n13\n"),
           TrimDxfDecimals(d.dim_x2), TrimDxfDecimals(d.dim_y2), TrimDxfDecimals(tx),
           TrimDxfDecimals(ty), flags, s.s6DIM);
  DxfPrint("%0.12f\n23\n%0.12f\n33\n0.0\n14\n%0.12f\n24\n%0.12f\n34\n0.0\n",
           TrimDxfDecimals(d.ext_x1), TrimDxfDecimals(d.ext_y1), TrimDxfDecimals(d.ext_x2),
           TrimDxfDecimals(d.ext_y2));
  if (t.dimension_style == 0) {
    DxfPrint(DxfFormatForDialect("50\n%f\n100\nAcDbRotatedDimension\n"), d.text_angle);
  }
  const double arrow = 2 * t.leader_circle_diameter * header.scale;
  // Extended data comes last in an entity. Between the braces each 1070 names a style variable and
  // the next pair holds its value: text height 4 gives 3.20 for 140 and 1.00 for 147.
  DxfPrint("1001\nACAD\n1000\n");
  DxfPrint(
      "DSTYLE\n1002\n{\n1070\n174\n1070\n1\n1070\n140\n1040\n%0.2f\n1070\n147\n1040\n%0.2f\n"
      "1070\n73\n1070\n0\n1070\n77\n1070\n1\n1070\n41\n1040\n%0.2f\n1070\n173\n1070\n1%s\n"
      "1070\n343\n1005\n%x\n1070\n344\n1005\n%x\n1002\n}\n",
      d.text_height * 0.8, d.text_height * 0.25, arrow, "\n1070\n277\n1070\n6",
      QxDxfWriter.DxfDimArrowHandle, QxDxfWriter.DxfDimArrowHandle);
}
