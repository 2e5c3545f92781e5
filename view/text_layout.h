// Where the text drawer puts a text and its pieces: the reference point handed to the
// devices and writers, the font measures of vertical writing, the pieces of Jw_cad texts
// with caret codes and the characters of evenly spread texts. Plain geometry over world
// coordinates, so the rules can be checked without a device.
//
// Directions of a text at angle a (degrees): along it (cos a, sin a), up (-sin a, cos a).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/entity_record.h"
#include "store/insert_transform.h"

// Degrees to radians for texts: the same rounded value as the block inserts.
inline constexpr double kTextDegToRad = kInsertDegToRad;

struct TextPoint {
  double x = 0;
  double y = 0;
};

// The top-left reference point P of a text in (x, y'), y' = flip_top - y: its insertion
// point moved by the height h along the text's up direction.
TextPoint TextTopLeft(double x1, double y1, double height, double angle, double flip_top);
// The point that the text drawer hands to the stroke font: TextTopLeft with the text's
// angle replaced by a fixed 0.01745329252 taken as radians (about one degree), whatever
// the text's angle is. The stroke font turns the glyphs itself.
TextPoint StrokeTextTopLeft(double x1, double y1, double height, double flip_top);

// Vertical writing ("@" faces): the font is made with height h x w and width factor
// 1 / w, and the reference x moves so that the column keeps its place.
struct FontMeasure {
  double height = 0;
  double width_factor = 1;
  double x = 0;
};
FontMeasure VerticalFontMeasure(double height, double width_factor, double x);

// One piece of a text, drawn alone: `length` bytes from `offset`, at insertion point (x, y)
// with its height.
struct TextPiece {
  size_t offset = 0;
  size_t length = 0;
  double x = 0;
  double y = 0;
  double height = 0;
};

// The pieces of a Jw_cad text with caret codes (kinds 10-19): plain runs at the full height
// h0, each character marked by "^u", "^d" or "^o" alone at 0.6 h0, moved up or down.
// One byte advances h0 / 2 x width factor; "^b", "^B", "^c" and "^o" step back so the
// next character is written over the previous one. Empty runs are left out.
std::vector<TextPiece> SplitCodedText(std::string_view text, double x1, double y1, double h0,
                                      double angle, double width_factor);

// An evenly spread text (kinds 20-29) laid out character by character: the fillers at its
// end are removed and their width shared out over the gaps, the caret codes removed. The
// pieces index `shown`, the text without fillers and codes. `width_factor` must already be
// usable.
struct SpreadLayout {
  std::string shown;
  std::vector<TextPiece> pieces;
};
SpreadLayout LayOutSpreadText(std::string_view text, double x1, double y1, double height,
                              double angle, double width_factor);
