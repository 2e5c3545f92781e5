// Reading of glyph files in the .lff text format, the form in which the KST32B stroke
// glyphs are distributed:
//   # comment                       (anywhere)
//   [4e0a] 上                        a glyph: its Unicode code point in hex, then the character
//   7.50,6.25;3.75,6.25              a polyline: points "x,y" joined by ';' (y upward); a point
//   0,7;2,6,A-0.207107               "x,y,A<bulge>" ends an arc from the previous point
//   C0041  or  C 0041                the strokes of another glyph, drawn in the same place
//   (blank line)                     ends the glyph
// A code point defined twice keeps its later definition.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct LffPoint {
  double x = 0.0;
  double y = 0.0;
};
using LffPolyline = std::vector<LffPoint>;

struct LffGlyph {
  std::vector<LffPolyline> polylines;  // arcs already divided into short chords
  std::vector<char32_t> references;
};

struct LffFont {
  std::map<char32_t, LffGlyph> glyphs;
};

// Deepest chain of glyph references followed (fonts refer one or two levels deep).
inline constexpr size_t kMaxLffReferenceDepth = 16;

// Parses a whole .lff text. False with "line N: ..." in *error when a line is malformed.
bool ParseLff(std::string_view text, LffFont* font, std::string* error);
// The glyph's polylines followed by those of the glyphs it refers to. False with the reason
// when a referenced glyph is missing, or the references loop or nest too deep.
bool ResolveLffGlyph(const LffFont& font, char32_t code_point, std::vector<LffPolyline>* out,
                     std::string* error);
