// The BLOCKS section: the model- and paper-space blocks, the marker block that identifies
// files written by this program, the arrow blocks, the block definitions and the
// anonymous blocks of Jw_cad dimensions.
#include "dxf/writer_sections.h"

#include <ctime>

#include "core/geometry.h"
#include "dxf/writer_block_definitions.h"
#include "dxf/writer_block_names.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

// The program and version the marker block names.
constexpr const char* kMarkerVersionText = "Ordavin Ver1.00";

constexpr const char* kAttributeDefinition =
    "0\nATTDEF\n5\n%lx\n100\nAcDbEntity\n8\n0\n62\n0\n100\nAcDbText\n10\n0.0\n20\n%s\n30\n0.0\n"
    "40\n1.0\n1\n%s\n100\nAcDbAttributeDefinition\n3\n\n2\n%s\n70\n8\n";

// "_ORDAVIN_": four constant attributes (user, date, file name, version) that the DXF
// reader recognises, so that a drawing written here and read back is not marked twice.
void WriteMarkerBlock() {
  DxfPrint(
      "0\nBLOCK\n5\n%lx\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n_ORDAVIN_\n70\n2\n"
      "10\n0.0\n20\n0.0\n30\n0.0\n3\n_ORDAVIN_\n1\n_ORDAVIN_\n",
      NextDxfHandle());
  const std::tm now = plat::sys::LocalTime(plat::sys::Now());
  // "%y/%m/%d %H:%M" of the local time.
  const std::string date = FormatDxf("%02d/%02d/%02d %02d:%02d", now.tm_year % 100, now.tm_mon + 1,
                                     now.tm_mday, now.tm_hour, now.tm_min);
  const plat::fs::PathParts output = plat::fs::SplitPath(QxDxfWriter.OutputPath);
  const std::string attribute = DxfFormatForDialect(kAttributeDefinition);
  DxfPrint(attribute, NextDxfHandle(), "0.0", "User:UnSettingUp", "USER");
  DxfPrint(attribute, NextDxfHandle(), "2.0", FormatDxf("Date:%s", date), "REVDATE");
  DxfPrint(attribute, NextDxfHandle(), "4.0", FormatDxf("File:%s%s", output.name, output.ext),
           "FNAME");
  DxfPrint(attribute, NextDxfHandle(), "6.0", kMarkerVersionText, "VER");
  DxfPrint("0\nENDBLK\n5\n%lx\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n", NextDxfHandle());
}

}  // namespace

void WriteDxfBlocksSection() {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  if (t.explode_blocks != 0 && !DxfIsAutoCad()) return;
  const bool dimensions = QxRecordBuffers.header.dim_count != 0 && t.jww_dimensions != 0;
  QxCulling.CullingEnabled = 0;
  DxfPrint("0\nSECTION\n2\nBLOCKS\n");
  if (DxfIsAutoCad()) {
    DxfPrint(
        "0\nBLOCK\n5\n%lx\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin\n2\n*MODEL_SPACE\n"
        "70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\n*MODEL_SPACE\n1\n\n",
        NextDxfHandle());
    DxfPrint("0\nENDBLK\n5\n%lx\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n", NextDxfHandle());
    DxfPrint(
        "0\nBLOCK\n5\n%lx\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin\n2\n*PAPER_SPACE\n"
        "70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\n*PAPER_SPACE\n1\n\n",
        NextDxfHandle());
    DxfPrint("0\nENDBLK\n5\n%lx\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n",
             NextDxfHandle());
    if (QxRecordBuffers.header.dxf_origin != 2) WriteMarkerBlock();
    if (dimensions) WriteDxfArrowBlocks();
  }
  ForEachWrittenBlock([](int64_t, const char* name) { WriteDxfBlockDefinition(name); });
  // Only DIMENSION entities name these blocks, and the generic dialect has none (its Jw_cad
  // dimensions are lines and texts); their end marks would name arrow blocks it lacks.
  if (dimensions && DxfIsAutoCad()) ForEachDimensionGroup(WriteDxfDimensionBlock);
  DxfPrint("0\nENDSEC\n");
  // The block mode left the layer buffer in a state of its own: ENTITIES selects anew.
  QxDxfWriter.LastLayerNumber = -9999;
  QxCulling.CullingEnabled = 1;
}
