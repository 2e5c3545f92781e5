#include "tools/stroke_font/glyph_encoder.h"

#include <cmath>

#include "core/stroke_font.h"

namespace {

struct GridPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// The polyline on the grid without repeated points; false when a point lies outside.
bool ToGrid(const LffPolyline& line, std::vector<GridPoint>* out, std::string* error) {
  out->clear();
  for (const LffPoint& p : line) {
    const double gx = std::round(p.x * kGridUnitsPerLffUnit);
    const double gy = std::round(p.y * kGridUnitsPerLffUnit);
    if (!(gx >= 0 && gx <= kGlyphMaxX && gy >= kGlyphMinStrokeY && gy <= kGlyphMaxY)) {
      *error = "point (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
               ") lies outside the glyph grid";
      return false;
    }
    const GridPoint g{static_cast<int>(gx), static_cast<int>(gy)};
    if (out->empty() || !(out->back() == g)) out->push_back(g);
  }
  return true;
}

// Writes stroke bytes, keeping track of the pen F; the target T equals F between calls.
class StrokeWriter {
 public:
  explicit StrokeWriter(std::vector<uint8_t>* bytes) : bytes_(bytes) {}
  void MoveTo(GridPoint p) {
    if (p.x != f_.x) Put(kStrokeMoveX + p.x);
    if (p.y != f_.y) Put(kStrokeMoveY + p.y);
    f_ = p;
  }
  void DrawTo(GridPoint p) {
    if (p.y == f_.y) {
      Put(kStrokeDrawX + p.x);
    } else {
      if (p.x != f_.x) Put(kStrokeTargetX + p.x);
      Put(kStrokeDrawY + p.y);
    }
    f_ = p;
  }

 private:
  void Put(int b) { bytes_->push_back(static_cast<uint8_t>(b)); }
  std::vector<uint8_t>* bytes_;
  GridPoint f_;
};

}  // namespace

bool EncodeGlyphStrokes(const std::vector<LffPolyline>& polylines, std::vector<uint8_t>* bytes,
                        std::string* error) {
  bytes->clear();
  StrokeWriter w(bytes);
  std::vector<GridPoint> p;
  for (const LffPolyline& line : polylines) {
    if (!ToGrid(line, &p, error)) return false;
    if (p.size() < 2) continue;
    // A move reaches y 0-31 only, so a polyline starts at its first point at y >= 0 and is
    // drawn from there backwards to its start and then forwards to its end.
    size_t k = 0;
    while (k < p.size() && p[k].y < 0) ++k;
    if (k == p.size()) {
      *error = "a polyline lies wholly below y 0";
      return false;
    }
    w.MoveTo(p[k]);
    for (size_t i = k; i-- > 0;) w.DrawTo(p[i]);
    if (k > 0 && k + 1 < p.size()) w.MoveTo(p[k]);
    for (size_t i = k + 1; i < p.size(); ++i) w.DrawTo(p[i]);
  }
  if (bytes->size() > 255) {
    *error = "needs " + std::to_string(bytes->size()) + " stroke bytes, more than 255";
    return false;
  }
  return true;
}
