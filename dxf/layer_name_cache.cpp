/*
 * Holds the shared layer cache and empties it by clearing flags only.
 */
#include "dxf/layer_name_cache.h"

DxfLayerCacheState QxDxfLayerCache;

void ResetDxfLayerCache() {
  for (DxfLayerCacheEntry& e : QxDxfLayerCache.at) e.filled = false;
}
