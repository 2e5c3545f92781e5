// The header templates of the JWW writer: for each version the part of a JWW header from
// the byte after the last layer-group name up to the object count (shadow and view values,
// pens, line types, the extended colours and line types of version 420, the text types and
// the text settings), and the 236-byte dimension tail of version 420. They are shipped as
// files of the program folder, made at build time by tools/jww_templates from the values
// below; the writer copies one whole and patches the fields the settings and the drawing
// decide.
#pragma once

#include <string>

// Template files by version choice 0-5 (230, 300, 351, 420, 420 with AutoCAD colours, 420).
inline constexpr int kJwwVersionChoices = 6;
const char* JwwTemplateFileName(int choice);
int JwwVersionOfChoice(int choice);
inline constexpr const char* kJwwDimensionTailFile = "jww_dim236.dat";
inline constexpr int kJwwDimensionTailSize = 236;

// The offsets the writer patches, counted from the template's first byte.
struct JwwTemplateLayout {
  int size;              // the whole template
  int screen_pens;       // 10 x (int32 colour, int32 width)
  int printer_pens;      // pens 1-9: 9 x (int32 colour, int32 width, double point radius)
  int points_in_mm;      // int32 1 when the printer's point radii are in mm; -1: none (230)
  int text_types;        // 10 x (double width, height, spacing, int32 pen): size - 380
};
// The layout of a template of `version` (230, 300, 351, 420) as MakeJwwHeaderTemplate
// makes it; `ac_colours` only changes the size of version 420.
JwwTemplateLayout JwwTemplateLayoutOf(int version, bool ac_colours);

// The template of `version`; `ac_colours` (version 420) names the extended colours after
// the AutoCAD colours ("AcRed" ... "AcLightGray", then "Ac10" ... "Ac255") and gives them
// their palette colours.
std::string MakeJwwHeaderTemplate(int version, bool ac_colours);
// The dimension tail: SXF mode 0, two lines and four points with 15-byte heads, all zero
// but the heads' line type and pen 1.
std::string MakeJwwDimensionTail();
