// The DIMSTYLE table of the TABLES section (AutoCAD dialects).
#include "dxf/writer_sections.h"

#include "core/settings.h"
#include "dxf/name_conversion.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

// The handle stands in group 105, because group 5 of a DIMSTYLE record is the arrow block name,
// left empty here. The values after the name are arrow size, extension line offset and text
// height.
constexpr const char* kR13Entry =
    "0\nDIMSTYLE\n105\n%lx\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\n%s\n"
    "3\n\n4\n\n5\n\n6\n\n7\n\n70\n0\n41\n%0.3f\n42\n%0.3f\n44\n0.0\n73\n0\n74\n0\n77\n1\n78\n8\n"
    "140\n%0.3f\n";
// Takes the same five arguments in the same order as kR13Entry; a change to one argument list must
// keep both in step.
constexpr const char* k2000Entry =
    "0\nDIMSTYLE\n105\n%lx\n330\n402\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n"
    "2\n%s\n70\n0\n41\n%0.3f\n42\n%0.3f\n44\n0.0\n73\n0\n74\n0\n77\n1\n78\n8\n79\n2\n140\n%0.3f\n";
// Takes the decimals twice, a plain int for group 283 and then a long handle for group 342, the
// arrow block.
constexpr const char* kTailWithArrows =
    "170\n0\n171\n2\n172\n0\n173\n0\n174\n0\n175\n0\n176\n0\n177\n0\n178\n0\n270\n2\n271\n%d\n"
    "272\n%d\n273\n2\n274\n2\n275\n0\n280\n0\n281\n0\n282\n0\n283\n%d\n284\n0\n285\n0\n286\n0\n"
    "287\n3\n288\n0\n340\n201\n342\n%lx\n";
// Takes only the two decimals; group 283 is fixed at 0 and no arrow block is named.
constexpr const char* kTailPlain =
    "170\n0\n171\n2\n172\n0\n173\n0\n174\n0\n175\n0\n176\n0\n177\n0\n178\n0\n270\n2\n271\n%d\n"
    "272\n%d\n273\n2\n274\n2\n340\n201\n275\n0\n280\n0\n281\n0\n282\n0\n283\n0\n284\n0\n285\n0\n"
    "286\n0\n287\n3\n288\n0\n";

}  // namespace

void WriteDxfDimStyleTable() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const int32_t version = QxDxfWriter.DxfOutputVersion;
  // Used only when the table is written with dimensions.
  const long arrow = h.dim_arrow_ends == 0 ? kDxfDotBlockHandle : kDxfOpenBlockHandle;
  const char* name = ConvertDimensionStyleSetting();
  // The template value is stored one higher so that 0 can mean the drawing's own setting: 1 gives
  // 0 decimals, 3 gives 2.
  const int decimals = t.stretch_decimals != 0 ? t.stretch_decimals - 1 : h.dim_decimals;
  const double arrow_length = ProgramSettings.s6ALL * h.scale;
  // The drawing must contain dimensions and the template must ask for them; otherwise the plain
  // tail is used.
  const bool with_dimensions = h.dim_count != 0 && t.jww_dimensions != 0;

  if (with_dimensions) {
    if (version == kDxf2000) {
      DxfPrint(
          "0\nTABLE\n2\nDIMSTYLE\n5\n%lx\n330\n1\n100\nAcDbSymbolTable\n70\n1\n100\n"
          "AcDbDimStyleTable\n71\n0\n",
          NextDxfHandle());
      DxfPrint(k2000Entry, NextDxfHandle(), name, arrow_length, 0.0, h.dim_text_height);
    } else {
      // R12 knows no subclass markers: its readers lose the style's name behind them.
      DxfPrint(DxfFormatForDialect("0\nTABLE\n2\nDIMSTYLE\n5\n%lx\n100\nAcDbSymbolTable\n70\n1\n"),
               NextDxfHandle());
      DxfPrint(DxfFormatForDialect(kR13Entry), NextDxfHandle(), name, arrow_length, 0.0,
               h.dim_text_height);
    }
    // This tail holds no subclass markers, so it needs no DxfFormatForDialect even for R12.
    DxfPrint(kTailWithArrows, decimals, decimals, 0, arrow);
  } else if (version == kDxfR12) {
    // Leaves before the ENDTAB below, which would otherwise close a table that was never opened.
    return;
  } else if (version == kDxfR13) {
    DxfPrint("0\nTABLE\n2\nDIMSTYLE\n5\n%lx\n100\nAcDbSymbolTable\n70\n1\n", NextDxfHandle());
    DxfPrint(
        "0\nDIMSTYLE\n105\n%lx\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\n%s\n"
        "3\n\n4\n\n5\n\n6\n\n7\n\n70\n0\n40\n%0.1f\n41\n%0.3f\n42\n%0.3f\n43\n0.0\n44\n0.0\n"
        "45\n0.0\n46\n0.0\n47\n0.0\n48\n0.0\n73\n0\n74\n0\n77\n1\n78\n8\n140\n%0.3f\n",
        NextDxfHandle(), name, h.scale, arrow_length, 0.0, h.dim_text_height);
    DxfPrint(kTailPlain, decimals, decimals);
  } else {
    DxfPrint(
        "0\nTABLE\n2\nDIMSTYLE\n5\n%lx\n330\n0\n100\nAcDbSymbolTable\n70\n1\n100\n"
        "AcDbDimStyleTable\n71\n0\n",
        NextDxfHandle());
    DxfPrint(k2000Entry, NextDxfHandle(), name, arrow_length, 0.0, h.dim_text_height);
    DxfPrint(kTailPlain, decimals, decimals);
  }
  DxfPrint("0\nENDTAB\n");
}
