// The Jw_cad layer map: places every layer of the central file on one of Jw_cad's 256 layer
// slots (slot = group x 16 + layer, both 0-F) and fills the name and state tables that the
// JWC and JWW writers copy into their files and that the output dialogs preview.
//
// Three ways of naming, by the Jw_cad output options (QxJwOutputOptions):
// - serial names only (LayerNamesSerialOnly): layer record i on slot i, named "00".."FF";
// - names taken back: names of the form <group digit><group name>-<layer digit><layer name>
//   (as the Jw_cad readers name their layers) are split again onto their group and layer;
//   the fixed names "_J_POINT", "_J_ADD", "_D_ADD", "0" and "DEFPOINTS" go to the highest
//   free slots. Always tried for JWC sources, for others when LayerNamesSplitGroup is on;
// - copied names: layer record i on slot i with its whole name.
// Names may be turned to half width and are cut to 30 bytes on a character boundary;
// LayerNamesUnique renames duplicates.
//
// The map covers the first kJwMaxMappedLayers layer records. A layer that gets no slot
// (beyond them, not in use while names are taken back, or bearing a fixed name when no free
// slot is left) is drawn on kJwFallbackSlot (JwSlotOfLayer), so that every record written
// lies on a slot that exists.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kJwSlots = 256;
inline constexpr int kJwGroups = 16;
inline constexpr int kJwMaxMappedLayers = kJwSlots;
// Bytes of a name in the name tables, terminator included.
inline constexpr int kJwNameTableField = 31;
inline constexpr int kJwNameLimit = kJwNameTableField - 1;
// The slot of records whose layer has none (the slot the first fixed name would take).
inline constexpr int kJwFallbackSlot = 0xFF;
// JwLayerSlotMap entry of a layer without a slot.
inline constexpr int16_t kJwNoSlot = -1;

struct JwLayerMapState {
  char JwLayerNameTable[kJwSlots][kJwNameTableField] = {};   // by slot, CP932
  char JwGroupNameTable[kJwGroups][kJwNameTableField] = {};  // by group, CP932
  // Slot of each layer record (0-based record index), kJwNoSlot when it has none.
  int16_t JwLayerSlotMap[kJwMaxMappedLayers] = {};
  uint8_t JwSlotInUse[kJwSlots] = {};   // taken in this run
  uint8_t JwSlotHidden[kJwSlots] = {};  // the layer on the slot is hidden (flag bit 0)
  uint8_t JwSlotLocked[kJwSlots] = {};  // the layer on the slot is locked (flag bit 2)
  uint8_t JwGroupEditable[kJwGroups] = {};
  uint8_t JwLayerEditable[kJwSlots] = {};
  uint8_t JwGroupShown[kJwGroups] = {};
  uint8_t JwLayerShown[kJwSlots] = {};
  // JWW sources: 0-based record index of the layer the JWW reader added for its own texts
  // (a nine-byte name ending in "_J_ADD"); 0 = none.
  int32_t JwAddLayerIndex = 0;
  // 1 when the current write or dialog targets JWW (names up to 30 bytes), 0 for JWC (8).
  int32_t JwLongLayerNames = 0;
  // Layer records the last run looked at.
  int32_t JwMappedLayerCount = 0;
};
extern JwLayerMapState QxJwLayerMap;
void ResetJwLayerMap();

// sample 1: the tables from the 20 sample names of the output dialogs (BuildSampleLayerMap)
// and 1. sample 0: from the layers of the central file; 1 when the names were taken back, 0
// for serial or copied names or when the central file cannot be opened (error box
// "%s をオープンできない" with its path; the tables then stay cleared).
int BuildJwLayerMap(int sample);

// The tables from the 20 sample names; 1 when the names were split, 0 otherwise.
int BuildSampleLayerMap();
// The sample names, as the preview of the output dialogs shows them (CP932); index 0-19.
inline constexpr int kLayerPreviewSampleCount = 20;
std::string LayerPreviewSample(int index);

// Renames duplicate layer names of the first `layer_count` layer records: taken_back 1
// compares the layers of each group (first 8 bytes) and gives a repeated name its layer
// digit; taken_back 0 compares all mapped layers (JWC: first 8 bytes, JWW: whole names)
// and gives a repeated name the number of its layer.
void MakeLayerNamesUnique(int taken_back, int layer_count);

// The slot of the layer with record number `layer` (1-based, as entity records hold it):
// its map entry, or kJwFallbackSlot when it has none.
int JwSlotOfLayer(int layer);
