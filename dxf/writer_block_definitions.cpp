// Block definitions and the anonymous blocks of Jw_cad dimensions.
#include "dxf/writer_block_definitions.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <string>

#include "core/settings.h"
#include "core/text_utils.h"
#include "dxf/name_conversion.h"
#include "dxf/writer.h"
#include "dxf/writer_block_names.h"
#include "dxf/writer_emitters.h"
#include "dxf/writer_entities.h"
#include "dxf/writer_inserts.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "dxf/writer_text.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

constexpr const char* kBlockEnd =
    "0\nENDBLK\n5\n%lx\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n";
constexpr const char* kDefinitionPoint =
    "0\nPOINT\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n100\nAcDbPoint\n10\n%0.3f\n20\n%0.3f\n"
    "30\n0.0\n";

int DimensionLineColour() {
  return ClampDxfColor(QxTemplateStore.CurrentDxfTemplate.dimension_line_colour);
}

void WriteDefinitionPoint(double x, double y) {
  DxfPrint(kDefinitionPoint, NextDxfHandle(), "DEFPOINTS", 0, TrimDxfDecimals(x),
           TrimDxfDecimals(y));
}

// The rotation of an end mark: the direction of the dimension line cut to whole degrees,
// 0 to 360, over the full circle (a vertical or leftward line too). A hair is added
// before the cut, so that a direction of 90 degrees that the arithmetic gives as
// 89.99999... stays 90.
int ArrowRotation(double dx, double dy) {
  if (dx == 0 && dy == 0) return 0;
  const double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
  int a = static_cast<int>(degrees + std::copysign(1e-9, degrees));
  if (a < 0) a += 360;
  return a;
}

// The owner group of the members of block `name` (its BLOCK_RECORD), or none.
void SetBlockOwner(const char* name) {
  const auto& handles = QxDxfWriter.BlockRecordHandles;
  const auto found = handles.find(name);
  QxDxfWriter.BlockOwnerGroup =
      found == handles.end() ? std::string() : FormatDxf("330\n%lx\n", found->second);
}

}  // namespace

void WriteDxfBlockDefinition(const char* name) {
  DxfWriterState& w = QxDxfWriter;
  const ProgramSettingsState& s = ProgramSettings;
  w.InBlockDefinition = 1;
  SetBlockOwner(name);
  char mapped[kDxfNameSize] = {};
  std::strncpy(mapped, name, kDxfNameSize - 1);
  const bool auxiliary = MapBlockNameForDxf(mapped) == kBlockAuxiliary;
  const bool anonymous = name[0] == '*';
  const QxBlockRecord block = QxRecordBuffers.block;
  char kept_layer[kDxfNameSize];
  std::memcpy(kept_layer, w.DxfLayerName, sizeof kept_layer);
  if (auxiliary || anonymous) w.DxfCurrentColour = DimensionLineColour();
  DxfPrint(
      "0\nBLOCK\n5\n%lx\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin\n2\n%s\n70\n0\n"
      "10\n%0.12f\n20\n%0.12f\n30\n0.0\n3\n%s\n1\n\n",
      NextDxfHandle(), name, block.base_x, block.base_y, name);
  std::strcpy(w.DxfLayerName, "0");
  QxLayerRecord& layer = QxRecordBuffers.layer;
  layer.flags =
      static_cast<int32_t>(ClearFlagBit(static_cast<uint32_t>(layer.flags), kLayerHiddenBit));
  // The layer buffer no longer matches the last layer number: each member selects its own.
  w.LastLayerNumber = -9999;

  QxEntityRecord& e = QxRecordBuffers.entity;
  for (int32_t j = 0; j < block.count; ++j) {
    if (w.BlockFile.Read(QxSection::kBda, int64_t{block.first} + j, &e) != 0) break;
    w.DimensionInBlock = IsDimensionType(e.type) ? 1 : 0;
    TakeDimensionRecord();
    SelectLayerWhenChanged();
    if (s.s6SCB != 0 && !anonymous) e.colour = s.s6SCB;
    // The program's own blocks and dimension blocks come in the dimension line colour,
    // each member with its own linetype.
    if (anonymous || auxiliary) e.colour = DimensionLineColour();
    if (anonymous && e.type == kEntPoint) {
      if (DxfIsAutoCad()) WriteDefinitionPoint(e.x1, e.y1);
      continue;
    }
    if (e.type >= 0) WriteDxfEntity(auxiliary ? 1 : 0);
  }
  DxfPrint(kBlockEnd, NextDxfHandle());
  if (auxiliary) std::memcpy(w.DxfLayerName, kept_layer, sizeof kept_layer);
  w.InBlockDefinition = 0;
  w.BlockOwnerGroup.clear();
  w.DimensionInBlock = 0;
}

void WriteDxfDimensionBlock(int64_t head, const char* name) {
  DxfWriterState& w = QxDxfWriter;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const QxDimRecord d = QxRecordBuffers.dim;
  w.InDimensionBlock = 1;
  SetBlockOwner(name);
  w.DxfCurrentColour = DimensionLineColour();
  DxfPrint(
      "0\nBLOCK\n5\n%lx\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n%s\n70\n0\n10\n0.0\n"
      "20\n0.0\n30\n0.0\n3\n%s\n1\n\n",
      NextDxfHandle(), name, name);
  QxRecordBuffers.layer.flags = 0;

  QxEntityRecord& e = QxRecordBuffers.entity;
  int points = 0;
  bool first_line = true;
  double foot1_x = d.ext_x1, foot1_y = d.ext_y1, foot2_x = d.ext_x2, foot2_y = d.ext_y2;
  for (int64_t j = 1; j < d.group_count; ++j) {
    if (w.EntityFile.Read(QxSection::kDim, head + j, &e) != 0) break;
    PlaceDimRecord(w.Placement, head + j, e);
    if (e.type == kEntPoint) ++points;
    if (e.type != kEntLine) continue;
    WriteDxfEntity(1);
    if (first_line) {
      foot1_x = e.x2;
      foot1_y = e.y2;
      first_line = false;
    } else if (e.x2 != foot1_x || e.y2 != foot1_y) {
      foot2_x = e.x2;
      foot2_y = e.y2;
    }
  }

  // The dimension line, then the measured text.
  SetDimensionLineRecord(d);
  WriteDxfLine();
  SetDimensionTextRecord(d);
  e.linetype = 0;
  e.text_lineweight = static_cast<uint16_t>(d.lineweight + 100);
  WriteDxfText();

  // An end mark at each end of the dimension line, pointing away from it.
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const int a = ArrowRotation(d.dim_x2 - d.dim_x1, d.dim_y2 - d.dim_y1);
  const double scale = TrimDxfDecimals(2 * t.leader_circle_diameter * h.scale);
  const char* mark = points > 0 && h.dim_arrow_ends == 0 && t.point_mode == 2 ? "_CIRCLE" : "_DOT";
  const struct {
    double x, y;
    int rotation;
  } ends[2] = {{d.dim_x1, d.dim_y1, (a + 180) % 360}, {d.dim_x2, d.dim_y2, a}};
  for (const auto& end : ends) {
    DxfPrint(
        "0\nINSERT\n5\n%lx\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n 62\n0\n100\nAcDbBlockReference\n"
        "2\n%s\n10\n%0.12f\n 20\n%0.12f\n 30\n0.0\n 41\n%0.6f\n42\n%0.6f\n43\n%0.6f\n 50\n%0.12f\n",
        NextDxfHandle(), mark, TrimDxfDecimals(end.x), TrimDxfDecimals(end.y), scale, scale, scale,
        static_cast<double>(end.rotation));
  }
  if (DxfIsAutoCad()) {
    WriteDefinitionPoint(foot1_x, foot1_y);
    WriteDefinitionPoint(foot2_x, foot2_y);
    WriteDefinitionPoint(d.dim_x2, d.dim_y2);
  }
  DxfPrint(kBlockEnd, NextDxfHandle());
  w.InDimensionBlock = 0;
  w.BlockOwnerGroup.clear();
}
