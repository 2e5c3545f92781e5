// Lays out the stroke font file (format in core/stroke_font.h) from glyph stroke bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Stroke bytes by CP932 code: a single byte, or lead byte x 256 + trail byte.
using StrokeGlyphs = std::map<uint16_t, std::vector<uint8_t>>;

// The whole file: the header, the directory of group 0 (single bytes, always present), the
// directories of the lead bytes in ascending order, then the stroke bytes. Glyphs without
// strokes get no entry. False with the reason when the glyphs do not fit the format: more
// than 100 groups, more than 255 entries in a group, more than 255 stroke bytes in a glyph,
// or a double-byte code whose first byte is not a lead byte.
bool BuildStrokeFontFile(const StrokeGlyphs& glyphs, std::string* file, std::string* error);
