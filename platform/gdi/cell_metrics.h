// The text measure of the devices that have no font engine (the metafile writer and the
// recording device). It follows the fixed-pitch Japanese faces the drawings name: a
// half-width (single-byte) character advances by the average width, a full-width
// (double-byte) one by twice that; in a vertical ("@") face of the face's own width a
// full-width character advances by the cell height. The metafile stores these advances with every text, so a
// reader places the characters where this measure says, whatever face it has.
#pragma once

#include <string_view>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace plat::gdi {

// Cell height of a font that asks for the default size (height 0).
inline constexpr int32_t kDefaultCellHeight = 16;

struct CellMetrics {
  int32_t height = 0;     // cell height
  int32_t ascent = 0;     // cell top to baseline
  int32_t avg_width = 0;  // advance of a half-width character
  bool vertical = false;  // an "@" face
};

CellMetrics CellMetricsOf(const Font& font);

// The advance of every character of the CP932 text, one entry per character (a
// double-byte character is one entry; a lead byte at the very end counts as one
// half-width character).
std::vector<int32_t> CellAdvances(const Font& font, std::string_view cp932);

// Sum of the advances, and the cell height.
Size CellExtent(const Font& font, std::string_view cp932);

// The box that a text of the given extent covers on the device when written at (x, y)
// with the alignment flags and the font's escapement: the bounding box of the turned cell
// rectangle, inclusive on all sides.
Rect TurnedTextBounds(const Font& font, uint32_t align, Point at, Size extent);

}  // namespace plat::gdi
