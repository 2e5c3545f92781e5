// The current layer of the DXF writer: the layer record in the layer buffer and its
// converted name, which every emitter writes in group 8.
#pragma once

#include <cstdint>

#include "store/layer_record.h"

// Reads layer record n (1-based) of the entity in the entity buffer into the layer buffer
// and sets the current layer name (converted for the DXF; "0" for an empty name). Jw_cad
// drawings mark the layer hidden or locked from the state of its layer group. An entity
// without a layer (0, or a number the file does not hold) is written on layer "0".
void SelectLayerForEntity();

// For JWC and JWW drawings: sets the hidden bit (group state 0) or the locked bit (group
// state 1, display only) of the record from the Jw_cad state of its layer group. Only the
// record in memory changes.
void ApplyJwGroupState(QxLayerRecord* layer);

// DxfLinetypeNames of a linetype code; codes outside 0-10 count as 0 ("BYLAYER").
const char* DxfLinetypeName(int32_t code);
