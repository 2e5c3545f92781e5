// Turns a glyph's polylines into the stroke bytes of the stroke font file (the byte table
// in core/stroke_font.h), on the 32-unit glyph grid with y upward from the insertion line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/stroke_font/lff_font.h"

// The KST32B glyphs were drawn on the 32-unit grid of the font file; the .lff text gives
// them in units of 10 / 32 (a cell 10 high), so one .lff unit is 3.2 grid units.
inline constexpr double kGridUnitsPerLffUnit = 3.2;

// Encodes the polylines (in .lff units, y upward). Points are rounded to the grid; repeated
// points and polylines of one point draw nothing. False with the reason when a point lies
// outside what the bytes can express (x 0-29, y -8 to 31, and a polyline must reach y 0 or
// above somewhere to be moved to) or the glyph needs more than 255 bytes.
bool EncodeGlyphStrokes(const std::vector<LffPolyline>& polylines, std::vector<uint8_t>* bytes,
                        std::string* error);
