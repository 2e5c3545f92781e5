/*
 * Reads glyph text in two stages. ParseLff goes through it line by line and stores each glyph's
 * own polylines, with arcs already cut into chords, and its references as bare code points.
 * ResolveLffGlyph later follows those references and gathers the polylines into one list. As
 * references are looked up only in the second stage, a glyph may refer to one defined further
 * down.
 */
#include "tools/stroke_font/lff_font.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <system_error>

namespace {

// Arcs become chords of at most this angle (radians): a quarter circle takes four, which is
// as fine as the 32-unit glyph grid can show.
constexpr double kArcChordAngle = std::numbers::pi / 8;

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r";
  const size_t b = s.find_first_not_of(blanks);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// std::from_chars does not take a leading plus sign, so one is removed first. The whole trimmed
// text must be used up: "1.5x" fails, and the finite check turns away "inf" and "nan", which
// from_chars would accept.
bool ParseNumber(std::string_view s, double* v) {
  s = Trim(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), *v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*v);
}

bool ParseCodePoint(std::string_view s, char32_t* cp) {
  s = Trim(s);
  uint32_t v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v > 0x10FFFF) {
    return false;
  }
  *cp = v;
  return true;
}

// Appends the points of an arc from the polyline's last point to `to` with the bulge
// (tan of a quarter of the included angle; positive turns counter-clockwise).
void AppendArc(LffPolyline* line, LffPoint to, double bulge) {
  const LffPoint from = line->back();
  const double theta = 4 * std::atan(bulge);
  // A bulge of 1 is a half circle and gives 8 chords; -0.207107 turns about 46.8 degrees clockwise
  // and gives 3.
  const int chords = std::max(1, static_cast<int>(std::ceil(std::fabs(theta) / kArcChordAngle)));
  const double cx = to.x - from.x, cy = to.y - from.y;
  const double chord = std::hypot(cx, cy);
  // Both values are divisors below. A straight segment, or an arc whose ends coincide, adds just
  // its end point.
  if (bulge == 0 || chord == 0) {
    line->push_back(to);
    return;
  }
  // The centre lies on the chord's left normal at this signed distance from its middle.
  const double d = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
  // (-cy, cx) / chord is the unit left normal. From (0,0) to (2,0) with bulge 0.5, d is 0.75, the
  // centre (1, 0.75) and the radius 1.25, so the arc dips to y -0.5. A negative bulge flips the
  // sign of d and puts the centre on the other side.
  const double mx = (from.x + to.x) / 2 - cy / chord * d;
  const double my = (from.y + to.y) / 2 + cx / chord * d;
  const double r = std::hypot(from.x - mx, from.y - my);
  const double a0 = std::atan2(from.y - my, from.x - mx);
  for (int i = 1; i < chords; ++i) {
    const double a = a0 + theta * i / chords;
    line->push_back({mx + r * std::cos(a), my + r * std::sin(a)});
  }
  // The end point is added as read, not computed, so rounding in the sine and cosine cannot shift
  // it.
  line->push_back(to);
}

bool ParsePolyline(std::string_view s, LffPolyline* line, std::string* why) {
  while (!s.empty()) {
    const size_t semi = s.find(';');
    std::string_view point = s.substr(0, semi);
    s = semi == std::string_view::npos ? std::string_view() : s.substr(semi + 1);
    // Empty pieces are passed over, so a trailing or doubled ';' is accepted.
    if (Trim(point).empty()) continue;
    const size_t c1 = point.find(',');
    const size_t c2 = c1 == std::string_view::npos ? c1 : point.find(',', c1 + 1);
    LffPoint p;
    double bulge = 0;
    bool arc = false;
    if (c1 == std::string_view::npos || !ParseNumber(point.substr(0, c1), &p.x) ||
        !ParseNumber(point.substr(c1 + 1, c2 == std::string_view::npos ? c2 : c2 - c1 - 1), &p.y)) {
      *why = "bad point \"" + std::string(point) + "\"";
      return false;
    }
    if (c2 != std::string_view::npos) {
      std::string_view extra = Trim(point.substr(c2 + 1));
      if (extra.empty() || extra[0] != 'A' || !ParseNumber(extra.substr(1), &bulge)) {
        *why = "bad point \"" + std::string(point) + "\"";
        return false;
      }
      arc = true;
    }
    // An arc needs a point to start from. On the first point of a line the bulge is still checked,
    // but then dropped.
    if (arc && !line->empty()) {
      AppendArc(line, p, bulge);
    } else {
      line->push_back(p);
    }
  }
  return true;
}

// `chain` holds the glyphs being resolved, so a reference back to one of them is a loop.
bool Resolve(const LffFont& font, char32_t cp, std::vector<char32_t>* chain,
             std::vector<LffPolyline>* out, std::string* error) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp));
  const auto it = font.glyphs.find(cp);
  if (it == font.glyphs.end()) {
    *error = std::string("referenced glyph ") + hex + " is missing";
    return false;
  }
  // The chain holds just the path down to this glyph, since each finished glyph is popped. A glyph
  // reached by two separate branches is therefore no loop, and its strokes are added twice.
  if (std::find(chain->begin(), chain->end(), cp) != chain->end()) {
    *error = std::string("references through glyph ") + hex + " loop";
    return false;
  }
  // The requested glyph sees an empty chain, so references are followed 16 levels below it and the
  // 17th fails.
  if (chain->size() > kMaxLffReferenceDepth) {
    *error = std::string("references through glyph ") + hex + " nest too deep";
    return false;
  }
  out->insert(out->end(), it->second.polylines.begin(), it->second.polylines.end());
  chain->push_back(cp);
  for (const char32_t ref : it->second.references) {
    if (!Resolve(font, ref, chain, out, error)) return false;
  }
  chain->pop_back();
  return true;
}

}  // namespace

bool ParseLff(std::string_view text, LffFont* font, std::string* error) {
  font->glyphs.clear();
  // Points into the map; std::map keeps its elements in place while others are inserted, so the
  // pointer stays good until a blank line or the next header changes it.
  LffGlyph* glyph = nullptr;
  int number = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    const std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++number;
    const std::string_view line = Trim(raw);
    std::string why;
    if (line.empty()) {
      glyph = nullptr;
    } else if (line[0] == '#') {
      // comment
    } else if (line[0] == '[') {
      const size_t close = line.find(']');
      char32_t cp = 0;
      if (close == std::string_view::npos || !ParseCodePoint(line.substr(1, close - 1), &cp)) {
        why = "bad glyph header";
      } else {
        // A repeated header finds the earlier entry here; it is emptied next, or the strokes of
        // both definitions would mix.
        glyph = &font->glyphs[cp];
        *glyph = LffGlyph();
      }
    } else if (glyph == nullptr) {
      why = "strokes outside a glyph";
    } else if (line[0] == 'C') {
      char32_t cp = 0;
      if (!ParseCodePoint(line.substr(1), &cp)) {
        why = "bad glyph reference";
      } else {
        glyph->references.push_back(cp);
      }
    } else {
      LffPolyline polyline;
      if (ParsePolyline(line, &polyline, &why)) glyph->polylines.push_back(std::move(polyline));
    }
    if (!why.empty()) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

bool ResolveLffGlyph(const LffFont& font, char32_t code_point, std::vector<LffPolyline>* out,
                     std::string* error) {
  out->clear();
  std::vector<char32_t> chain;
  return Resolve(font, code_point, &chain, out, error);
}
