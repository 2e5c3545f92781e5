// Text placement of the DXF text readers, on the entity buffer.
#pragma once

#include <string_view>

// Moves the record's insertion point from the alignment point (a, b) to the left baseline
// point, by its align_h, align_v, height (y2), width factor and angle; nothing for
// align_h above 2 or an empty text. A text is taken as wide as half its height per byte.
void AlignTextToBaseline(std::string_view text, double a, double b);
// Moves a point forward along the text direction by the text's estimated width plus half
// a byte (a stacked line).
void ShiftStackedLine(std::string_view text, double* x, double* y);
