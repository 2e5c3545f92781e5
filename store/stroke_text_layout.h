// The lines of a text in the stroke font (core/stroke_font.h), in drawing coordinates: what
// the view's stroke-font drawer hands to its line drawer and the DXF writer writes as
// lines, one line per stroke.
#pragma once

#include <string_view>
#include <vector>

#include "core/stroke_font.h"

// The strokes of `text` at `height` and `width_factor`, the first glyph's origin at
// (x, y0). Each glyph is turned about its origin by `angle` (degrees; for vertical writing
// the record's angle plus 90); the characters follow one another along the text, or for
// vertical writing down its column, each step multiplied by `spread`. The stroke font must
// be open.
std::vector<GlyphStroke> StrokeTextLines(std::string_view text, double x, double y0, double height,
                                         double angle, double width_factor, double spread,
                                         bool vertical);
