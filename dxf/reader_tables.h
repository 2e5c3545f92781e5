// DXF tables: LAYER entries become layer records, classified LTYPE entries linetype
// records, STYLE entries fill the style table; the resolvers turn the layer and linetype
// names of entities into numbers and codes.
//
// Layers are held in QxDxfReader.layers while the file is read (every lookup counts a use)
// and written to "$QX_LAY$.TMP" by WriteLayerFile at the end. At most kMaxLayers of them:
// a layer number is an int16 of the entity records and the assembly takes no more.
#pragma once

#include <cstddef>
#include <cstdint>

void ReadLayerEntry();
void ReadLinetypeTable();
// Returns the vertical-style count.
int ReadStyleEntry();

// Width factor of the style named exactly `name` (its big-font flag into *big_font); 1.0
// and *big_font untouched when no style has the name.
double StyleWidthFactor(const char* name, uint8_t* big_font);
int IsVerticalStyle(const char* name);

// Layer number (1-based) of a layer name; 0 for an empty name and BYBLOCK/BYLAYER; 1 for
// a name no layer has. Converts the name from UTF-8 in place first when the file's texts
// are UTF-8 (so `name` must be a writable text). The layer buffer holds the layer found.
int32_t ResolveLayerNumber(char* name, size_t size);
// Linetype code (0 by layer, 1-9, 256 by block) of a linetype name.
int32_t ResolveLinetypeCode(const char* name);

// Reorders the layers by name and renumbers the layer references already written.
void SortLayersByName();
void AddAuxLineLayer();  // "_D_ADD"
void AddPointLayer();    // "_J_POINT"

// Pen class 0-8 of a DXF lineweight (group 370).
int16_t LineweightToPenClass(int32_t lineweight);

// Writes the layers to the layer section file; false when that failed.
bool WriteLayerFile();
