#include "dxf/writer_entities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/text_utils.h"
#include "dxf/layer_name_cache.h"
#include "dxf/name_conversion.h"
#include "dxf/writer_attributes.h"
#include "dxf/writer_emitters.h"
#include "dxf/writer_inserts.h"
#include "dxf/writer_layers.h"
#include "dxf/writer_output.h"
#include "dxf/writer_sections.h"
#include "dxf/writer_state.h"
#include "dxf/writer_text.h"
#include "settings/output/template_store.h"
#include "store/insert_transform.h"
#include "store/record_buffers.h"
#include "store/xline.h"
#include "store/store_state.h"

namespace {

// ENT records read in one transfer: a million records are a million seeks otherwise.
constexpr int64_t kEntityChunkRecords = 1024;

// ENT record i, from the records read ahead; null when the section has no record i or it
// cannot be read.
const QxEntityRecord* EntityAt(int64_t i) {
  DxfWriterState& w = QxDxfWriter;
  const auto held = static_cast<int64_t>(w.EntityChunk.size());
  if (i >= w.EntityChunkFirst && i < w.EntityChunkFirst + held) {
    return &w.EntityChunk[static_cast<size_t>(i - w.EntityChunkFirst)];
  }
  DrawingFile& file = w.EntityFile;
  const int64_t offset = file.RecordOffset(QxSection::kEnt, i);
  if (offset < 0 || file.get() == nullptr) return nullptr;
  const int64_t count = std::min(kEntityChunkRecords, file.records(QxSection::kEnt) - i);
  w.EntityChunk.resize(static_cast<size_t>(count));
  w.EntityChunkFirst = i;
  if (fseeko(file.get(), offset, SEEK_SET) != 0 ||
      fread(w.EntityChunk.data(), sizeof(QxEntityRecord), w.EntityChunk.size(), file.get()) !=
          w.EntityChunk.size()) {
    w.EntityChunk.clear();
    return nullptr;
  }
  PlaceEntRecords(w.Placement, w.EntityChunk.data(), count);
  return &w.EntityChunk[0];
}

// Jw_cad marks drawn through a dimension (jw_mark 2 and above) are left to the dimension
// when Jw_cad dimensions are written as such.
bool IsDimensionMark() {
  return QxRecordBuffers.entity.jw_mark >= 2 &&
         QxTemplateStore.CurrentDxfTemplate.jww_dimensions != 0;
}

bool IsSolid(int32_t type) {
  return type == kEntSolid || type == kEntSolid2;
}

// Reads ENT record i into the entity buffer; a dimension also into the dimension buffer.
bool ReadEntity(int64_t i) {
  const QxEntityRecord* record = EntityAt(i);
  if (record == nullptr) return false;
  QxRecordBuffers.entity = *record;
  TakeDimensionRecord();
  return true;
}

// The solids first, so that fills lie below everything else.
void WriteSolids(int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    if (!ReadEntity(i)) return;
    if (!IsSolid(QxRecordBuffers.entity.type)) continue;
    SelectLayerWhenChanged();
    WriteDxfEntity(0);
  }
}

void ResetInsertAccumulators() {
  QxInsertTransform.QxInsertScaleX = 1.0;
  QxInsertTransform.QxInsertScaleY = 1.0;
  QxInsertTransform.QxInsertAngle = 0.0;
}

// Texts by their kind: plain (below 10), with caret codes (10-19), spread (20-29), with
// trimmed trailing characters (30-39: narrowed by what was trimmed); 40 and above are not
// written.
void WriteTextByKind() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const int kind = e.text_kind;
  if (kind < 10) {
    WriteDxfText();
  } else if (kind < 20) {
    WriteDxfCodedText();
  } else if (kind < 30) {
    WriteDxfSpreadText();
  } else if (kind < 40) {
    const int trimmed = kind - 30;
    if (e.text_len > 0) e.width_factor *= static_cast<double>(e.text_len - trimmed) / e.text_len;
    e.text_kind = 0;
    WriteDxfText();
  }
}

}  // namespace

bool MakeXlineAcrossPaper() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // The writer takes the drawing off its place on the paper (store/placement.h): the
  // paper's corner lies at minus the placement.
  return XlineAcrossPaper(&QxRecordBuffers.entity, -h.place_dx, -h.place_dy,
                          h.paper_width * h.scale, h.paper_height * h.scale);
}

void SelectLayerWhenChanged() {
  const int layer = QxRecordBuffers.entity.layer;
  if (layer == QxDxfWriter.LastLayerNumber) return;
  SelectLayerForEntity();
  QxDxfWriter.LastLayerNumber = layer;
}

void TakeDimensionRecord() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  if (!IsDimensionType(e.type)) return;
  std::memcpy(&QxRecordBuffers.dim, &e, sizeof QxRecordBuffers.dim);
  e.layer = QxRecordBuffers.dim.layer;
  e.colour = QxRecordBuffers.dim.colour;
}

void WriteDxfEntity(int flag) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  if (flag == 0) {
    QxDxfWriter.DxfCurrentColour = std::abs(ResolveDxfColour());
  } else {
    QxDxfWriter.AuxLineFlag = 0;
    std::strcpy(QxDxfWriter.DxfLayerName, "0");
    QxDxfWriter.DxfCurrentColour = ClampDxfColor(t.dimension_line_colour);
  }
  if (t.hidden_layers_left_out != 0 &&
      TestFlagBit(static_cast<uint32_t>(QxRecordBuffers.layer.flags), kLayerHiddenBit) != 0) {
    return;
  }
  switch (e.type) {
    case kEntLine:
      if (!IsDimensionMark()) WriteDxfLine();
      break;
    case kEntXline:
      if (MakeXlineAcrossPaper()) WriteDxfLine();
      break;
    case kEntCircle:
      WriteDxfCircle();
      break;
    case kEntPoint:
      if (!IsDimensionMark()) WriteDxfPoint();
      break;
    case kEntLeader:
      WriteDxfLeader();
      break;
    case kEntSolid:
    case kEntSolid2:
      WriteDxfSolid();
      break;
    case kEntText:
      WriteTextByKind();
      break;
    case kEntLabelLayer:
    case kEntLabelFrame:
    case kEntLabelBlock:
      WriteDxfText();
      break;
    case kEntBlock:
      if (e.block <= QxRecordBuffers.header.block_count) {
        ResetInsertAccumulators();
        WriteDxfInsert();
      }
      break;
    case kEntDimBlock: {
      // A dimension whose text the user placed is written as its block holds it.
      int32_t& mode = QxDrawingMode.QxDimDisplayMode;
      const int32_t kept = mode;
      if (e.align_h == 1) mode = 0;
      ResetInsertAccumulators();
      WriteDxfDimensionInsert();
      mode = kept;
      break;
    }
    case kEntDim:
    case kEntDim2:
      ResetInsertAccumulators();
      WriteDxfJwDimension();
      break;
    default:
      break;
  }
}

int LineContinuesChain(int64_t index) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const QxEntityRecord* following = EntityAt(index + 1);
  if (following == nullptr) return 0;
  const QxEntityRecord& next = *following;
  return next.type == kEntLine && next.linetype == e.linetype && next.layer == e.layer &&
                 next.colour == e.colour && next.x1 == e.x2 && next.y1 == e.y2
             ? 1
             : 0;
}

void WriteDxfEntitiesSection() {
  DxfPrint("0\nSECTION\n2\nENTITIES\n");
  QxDxfWriter.EntityChunk.clear();
  ResetDxfLayerCache();
  const int64_t count = std::min<int64_t>(QxRecordBuffers.header.entity_count,
                                          QxDxfWriter.EntityFile.records(QxSection::kEnt));
  if (QxRecordBuffers.header.solid_count != 0) WriteSolids(count);
  QxRecordBuffers.entity = {};
  QxRecordBuffers.dim = {};
  const bool chains = QxTemplateStore.CurrentDxfTemplate.lines_as_polylines != 0;
  for (int64_t i = 0; i < count; ++i) {
    if (!ReadEntity(i)) break;
    const QxEntityRecord& e = QxRecordBuffers.entity;
    if (e.type <= kEntDim2) SelectLayerWhenChanged();
    if (chains && e.type == kEntLine && e.linetype != kLtHidden) {
      const bool continues = LineContinuesChain(i) == 1;
      if (continues) {
        if (QxDxfWriter.Chain.open == 0) {
          // The chain takes the colour the dispatcher would give its first line.
          QxDxfWriter.DxfCurrentColour = std::abs(ResolveDxfColour());
          BeginChainPolyline(0);
          WriteChainVertex(e.x1, e.y1);
        }
        WriteChainVertex(e.x2, e.y2);
      } else if (QxDxfWriter.Chain.open != 0) {
        WriteChainVertex(e.x2, e.y2);
        EndChainPolyline();
      } else {
        WriteDxfEntity(0);
      }
      continue;
    }
    if (IsSolid(e.type) || e.type > kEntDim2) continue;
    WriteDxfEntity(0);
  }
  // A file that ends in the middle of a chain (a record that cannot be read) still closes
  // its polyline.
  if (QxDxfWriter.Chain.open != 0) EndChainPolyline();
  DxfPrint("0\nENDSEC\n");
}
