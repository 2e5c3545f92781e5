// The layers the DXF writer's ENTITIES section has selected in the current write: each as
// SelectLayerForEntity leaves it (the record with the Jw_cad group state applied, and the
// name converted for the DXF), so that a change of layer between two entities costs no
// record read and no name conversion. The layer records and everything the conversion
// reads stay fixed during one write.
#pragma once

#include <array>

#include "dxf/writer_state.h"
#include "store/drawing_file.h"
#include "store/layer_record.h"

struct DxfLayerCacheEntry {
  bool filled = false;
  QxLayerRecord layer = {};
  char name[kDxfNameSize] = {};
};

struct DxfLayerCacheState {
  // By layer number (1-based); numbers above kMaxLayers are selected without the cache.
  std::array<DxfLayerCacheEntry, kMaxLayers + 1> at;
};
extern DxfLayerCacheState QxDxfLayerCache;
// Forgets every layer: called when a write begins its ENTITIES section.
void ResetDxfLayerCache();
