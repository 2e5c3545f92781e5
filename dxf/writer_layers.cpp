/*
 * Turns the layer number of the current entity into the shared layer record and converted name,
 * from the cache when it can, else from the layer file. An entry is cached only after name
 * conversion and group marking, so a hit needs neither step again. The linetype lookup stands
 * apart and only guards its table index.
 */
#include "dxf/writer_layers.h"

#include <cstring>

#include "core/text_utils.h"
#include "dxf/layer_name_cache.h"
#include "dxf/name_conversion.h"
#include "dxf/writer_state.h"
#include "store/record_buffers.h"

namespace {

constexpr int kJwGroupHidden = 0;
constexpr int kJwGroupDisplayOnly = 1;

}  // namespace

void ApplyJwGroupState(QxLayerRecord* layer) {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  if (h.source_kind != kSourceJwc && h.source_kind != kSourceJww) return;
  if (layer->jw_slot < 0 || layer->jw_slot > 255) return;
  // Sixteen slots share a group: slot 37 reads group 2, and the range check above keeps the index
  // within 0-15.
  const int state = h.jw_group_state[layer->jw_slot / 16];
  uint32_t flags = static_cast<uint32_t>(layer->flags);
  if (state == kJwGroupHidden) flags = SetFlagBit(flags, kLayerHiddenBit);
  if (state == kJwGroupDisplayOnly) flags = SetFlagBit(flags, kLayerLockedBit);
  layer->flags = static_cast<int32_t>(flags);
}

const char* DxfLinetypeName(int32_t code) {
  return QxDxfWriter.DxfLinetypeNames[code >= 0 && code < kDxfLinetypeNameCount ? code : 0];
}

void SelectLayerForEntity() {
  const int n = QxRecordBuffers.entity.layer;
  QxLayerRecord& layer = QxRecordBuffers.layer;
  DxfLayerCacheEntry* cached = n > 0 && n <= kMaxLayers ? &QxDxfLayerCache.at[n] : nullptr;
  if (cached != nullptr && cached->filled) {
    layer = cached->layer;
    std::strcpy(QxDxfWriter.DxfLayerName, cached->name);
    return;
  }
  if (n <= 0 || QxDxfWriter.LayerFile.Read(QxSection::kLay, n - 1, &layer) != 0) {
    layer = {};
    std::strcpy(QxDxfWriter.DxfLayerName, "0");
    return;
  }
  // The name may fill its whole field, and the strcpy below needs a terminator.
  layer.name[sizeof layer.name - 1] = '\0';
  if (layer.name[0] == '\0') std::strcpy(layer.name, "0");
  char name[kDxfNameSize] = {};
  std::strcpy(name, layer.name);
  ConvertLayerNameForDxf(n - 1, name);
  std::strcpy(QxDxfWriter.DxfLayerName, name);
  ApplyJwGroupState(&layer);
  if (cached != nullptr) {
    cached->layer = layer;
    std::strcpy(cached->name, name);
    cached->filled = true;
  }
}
