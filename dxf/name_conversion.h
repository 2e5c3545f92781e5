// Names on their way into a DXF file. DXF consumers accept fewer characters in layer,
// block, style and dimension-style names than Jw_cad drawings hold, so every layer name
// passes ConvertLayerNameForDxf (the name options of the current DXF template) and every
// block, style and dimension-style name NormalizeNameForDxf13 (a fixed clean-up for all
// AutoCAD dialects). Names are CP932 texts in buffers of kDxfNameSize bytes, changed in
// place; no conversion splits a double-byte character or writes past the buffer.
#pragma once

#include <string>

// The serial name of the layer with 0-based index i: "%X-%X" of ((i + 1) mod 16,
// (i + 1) div 16), so index 0 gives "1-0" and index 16 "1-1".
std::string SerialLayerName(int index);

// Converts the name of the layer with 0-based index `index` by the template's name
// options. The stored record of that layer is read from the writer's layer stream when
// the options about Jw_cad group and layer numbers need it.
void ConvertLayerNameForDxf(int index, char* name);

// For the AutoCAD dialects (DxfOutputVersion 12 and above): keeps double-byte characters
// and ASCII letters, digits, half-width katakana, '$', '-' and '_'; widens half-width
// katakana; cuts full-width symbols; shortens JWW block names when the template asks for
// it. The generic dialect keeps the name. Returns 0.
int NormalizeNameForDxf13(char* name);

// The colour when it is below 8, else 256 (BYLAYER).
int ClampDxfColor(int colour);

// The dimension style name setting 6DIM made fit for the dialect with
// NormalizeNameForDxf13 and stored back (for the rest of the write); "_DIM_" when nothing
// is left of it. Returns the setting.
const char* ConvertDimensionStyleSetting();
