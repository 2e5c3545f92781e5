// A small drawing that the device tests send to every backend, so that the metafile (read
// back by an outside reader) and the Qt image can be checked for the same content.
#pragma once

#include <array>

#include "platform/gdi/device.h"
#include "platform/text/cp932.h"

namespace plat::gdi::testing {

// Where things land, for the pixel checks.
struct SampleLayout {
  static constexpr Point kLineFrom{10, 10}, kLineTo{200, 10};
  static constexpr std::array<Point, 3> kTriangle{{{50, 50}, {150, 50}, {100, 130}}};
  static constexpr Point kTriangleInside{100, 80};
  static constexpr Rect kEllipse{200, 40, 300, 140};
  static constexpr Rect kRectangle{20, 150, 120, 200};
  static constexpr Point kTextAt{160, 260};
  static constexpr int32_t kTextHeight = 32;
};

// "表示ABC": 表 has the trail byte 0x5C.
inline std::string SampleText() {
  return text::Cp932Literal("表示ABC");
}

// Draws two lines, a polyline, a filled triangle, an ellipse, a rectangle, an arc, a
// Bezier curve, a filled quadrangle and one text turned by 30 degrees.
inline void DrawSample(Device& d) {
  using L = SampleLayout;
  d.FillRect({0, 0, 320, 300}, Rgb(255, 255, 255));
  d.SetPen({PenStyle::kSolid, 1, Rgb(0, 0, 255)});
  d.MoveTo(L::kLineFrom.x, L::kLineFrom.y);
  d.LineTo(L::kLineTo.x, L::kLineTo.y);
  d.SetPen({PenStyle::kDash, 1, Rgb(255, 0, 0)});
  const std::array<Point, 3> zigzag{{{10, 30}, {60, 40}, {110, 30}}};
  d.Polyline(zigzag);
  d.SetPen({PenStyle::kSolid, 1, Rgb(0, 0, 0)});
  d.SetBrush({BrushStyle::kSolid, Rgb(0, 160, 0)});
  d.Polygon(L::kTriangle);
  d.SetBrush({BrushStyle::kNull});
  d.SetPen({PenStyle::kSolid, 3, Rgb(128, 0, 128)});
  d.Ellipse(L::kEllipse);
  d.SetPen({PenStyle::kSolid, 1, Rgb(0, 0, 0)});
  d.Rectangle(L::kRectangle);
  d.Arc({150, 150, 250, 250}, {250, 200}, {150, 200});
  const std::array<Point, 4> bezier{{{10, 220}, {40, 180}, {80, 260}, {110, 220}}};
  d.PolyBezier(bezier);
  const std::array<Point, 4> quad{{{260, 160}, {310, 160}, {310, 200}, {260, 200}}};
  d.FillPolygon(quad, Rgb(255, 128, 0));
  Font f;
  f.face = text::Cp932Literal("ＭＳ ゴシック");
  f.height = L::kTextHeight;
  f.escapement = f.orientation = 300;
  d.SetFont(f);
  d.SetTextColor(Rgb(0, 0, 0));
  d.SetBkMode(BkMode::kTransparent);
  d.SetTextAlign(kAlignLeft | kAlignBaseline);
  d.TextOut(L::kTextAt.x, L::kTextAt.y, SampleText());
}

}  // namespace plat::gdi::testing
