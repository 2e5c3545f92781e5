/*
 * Computes where a text, or each piece of one, is placed, from its insertion point, height, angle
 * and width factor, and keeps no state between calls. The top-left functions flip y with flip_top,
 * while the two splitters return insertion points in unflipped world coordinates. Both splitters
 * walk the bytes by whole characters and move a pen (px, py) along the text's direction, so every
 * piece starts where the advances before it ended.
 */
#include "view/text_layout.h"

#include <cmath>

#include "core/caret_codes.h"

namespace {

// Unit vectors, so a distance times a vector is the offset itself; at -90 degrees along is (0, -1)
// and up is (1, 0).
struct Direction {
  double along_x, along_y, up_x, up_y;
};

Direction TextDirection(double angle) {
  const double a = angle * kTextDegToRad;
  return {std::cos(a), std::sin(a), -std::sin(a), std::cos(a)};
}

}  // namespace

// Flipping y turns the up step's cosine part into a subtraction too. Height 20 at (100, 100),
// angle 30, flip_top 300 gives x 100 - 10 = 90 and y' 200 - 17.32 = 182.68.
TextPoint TextTopLeft(double x1, double y1, double height, double angle, double flip_top) {
  const double a = angle * kTextDegToRad;
  return {x1 - std::sin(a) * height, flip_top - y1 - std::cos(a) * height};
}

TextPoint StrokeTextTopLeft(double x1, double y1, double height, double flip_top) {
  // The fixed angle is used as radians as it stands.
  constexpr double kFixed = 0.01745329252;
  return {x1 - std::sin(kFixed) * height, flip_top - y1 - std::cos(kFixed) * height};
}

// The width factor must not be 0, as it is divided by. Both shifts come to height x (w - 1):
// height 10 at x 5 gives 15 for w 2 and 0 for w 0.5.
FontMeasure VerticalFontMeasure(double height, double width_factor, double x) {
  FontMeasure m;
  m.height = height * width_factor;
  m.width_factor = 1 / width_factor;
  m.x = x;
  if (m.width_factor < 1) m.x = x + (1 - m.width_factor) * m.height;
  if (m.width_factor > 1) m.x = x - (m.width_factor - 1) * m.height;
  return m;
}

std::vector<TextPiece> SplitCodedText(std::string_view text, double x1, double y1, double h0,
                                      double angle, double width_factor) {
  const Direction d = TextDirection(angle);
  const double c = h0 / 2;  // advance of one byte
  double px = x1, py = y1;
  auto move = [&](double along) {
    px += d.along_x * along;
    py += d.along_y * along;
  };
  std::vector<TextPiece> pieces;
  auto add = [&](size_t offset, size_t length, double x, double y, double height) {
    if (length > 0) pieces.push_back({offset, length, x, y, height});
  };

  bool raised_or_lowered = false, overlined = false;
  size_t run = 0;            // first byte of the pending run
  bool last_double = false;  // the run's last character is a double-byte one
  size_t i = 0;
  while (i < text.size()) {
    const size_t n = CharacterLength(text, i);
    // Only a one-byte character can start a code; a double-byte one is stepped over whole, so a
    // trail byte equal to '^' is never taken for a caret.
    if (n != 1 || !CaretCodeAt(text, i)) {
      last_double = n == 2;
      i += n;
      continue;
    }
    const size_t run_bytes = i - run;
    add(run, run_bytes, px, py, h0);
    move(static_cast<double>(run_bytes) * c * width_factor);
    const char code = text[i + 1];
    i += 2;
    double up = 0;
    bool marked = false;
    switch (code) {
      case 'b':
      case 'B':
      case 'c':
        // Unlike the advances, the step back ignores the width factor: at h0 10 it is 6 or about
        // 2.94.
        move(-(run_bytes > 2 && last_double ? 1.2 * c : c / 1.7));
        break;
      case 'u':
        up = 0.4 * h0 - 0.2 * h0;
        marked = raised_or_lowered = true;
        break;
      case 'd':
        up = -0.2 * h0;
        marked = raised_or_lowered = true;
        break;
      case 'o':
        move(-1.6 * c);
        up = 0.17 * h0;
        marked = overlined = true;
        break;
      default:  // a digit only ends the run
        break;
    }
    // The character after the code is taken as it is, even if it is a caret itself, and advances
    // half of c per byte.
    if (marked && i < text.size()) {
      const size_t m = CharacterLength(text, i);
      add(i, m, px + d.up_x * up, py + d.up_y * up, 0.6 * h0);
      move(c / 2 * static_cast<double>(m) * width_factor);
      i += m;
    }
    run = i;
    last_double = false;
  }
  // These shifts are applied once, however many codes there were, and move only the run after the
  // last code.
  if (raised_or_lowered) move(-0.1 * h0);
  if (overlined) move(0.4 * h0);
  add(run, text.size() - run, px, py, h0);
  return pieces;
}

SpreadLayout LayOutSpreadText(std::string_view text, double x1, double y1, double height,
                              double angle, double width_factor) {
  const Direction d = TextDirection(angle);
  const size_t r = SpreadFillerBytes(text);
  SpreadLayout layout;
  layout.shown = WithoutCaretCodes(text.substr(0, text.size() - r));
  const std::string& s = layout.shown;
  // Counts characters, not bytes. With 0 or 1 the step below must skip the division, as n - 1
  // would wrap or be zero.
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += CharacterLength(s, i)) ++n;
  const double c = height / 2 * width_factor;
  // The fillers' width shared out over the n - 1 gaps; one character has no gap.
  const double step = n > 1 ? c + static_cast<double>(r) * c / static_cast<double>(n - 1) : c;
  double px = x1, py = y1;
  for (size_t i = 0; i < s.size();) {
    const size_t m = CharacterLength(s, i);
    layout.pieces.push_back({i, m, px, py, height});
    // The step holds the width of one byte, so a double-byte character adds its second byte here.
    const double advance = step + (m == 2 ? c : 0);
    px += d.along_x * advance;
    py += d.along_y * advance;
    i += m;
  }
  return layout;
}
