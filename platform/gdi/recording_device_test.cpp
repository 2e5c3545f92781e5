#include "platform/gdi/recording_device.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/text/cp932.h"

namespace plat::gdi {
namespace {

TEST(RecordingDevice, WritesDownEveryCallWithItsArguments) {
  RecordingDevice d;
  d.SetPen({PenStyle::kDash, 1, Rgb(255, 0, 0)});
  d.SetBrush({BrushStyle::kNull});
  Font f;
  f.face = text::Cp932Literal("@ＭＳ ゴシック");
  f.height = 24;
  f.width = 6;
  f.escapement = f.orientation = 2700;
  EXPECT_TRUE(d.SetFont(f));
  d.SetRop2(Rop2::kXorPen);
  EXPECT_TRUE(d.SaveState());
  d.MoveTo(1, 2);
  d.LineTo(3, 4);
  const std::array<Point, 3> tri{{{0, 0}, {10, 0}, {5, 5}}};
  d.FillPolygon(tri, Rgb(0, 0, 255));
  EXPECT_FALSE(d.PolyBezier(tri));
  d.Arc({0, 0, 10, 10}, {10, 5}, {10, 5});
  d.TextOut(5, 6, text::Cp932Literal("表示"));
  EXPECT_TRUE(d.RestoreState());
  EXPECT_FALSE(d.RestoreState());
  EXPECT_EQ(d.Text(),
            "SetPen dash 1 0000FF\n"
            "SetBrush null\n"
            "SetFont \"@ＭＳ ゴシック\" 24 6 2700 2700 400 0 1\n"
            "SetRop2 xor\n"
            "SaveState\n"
            "MoveTo 1 2\n"
            "LineTo 3 4\n"
            "FillPolygon FF0000 0 0 10 0 5 5\n"
            "PolyBezier 0 0 10 0 5 5 refused\n"
            "Arc 0 0 10 10 10 5 10 5\n"
            "TextOut 5 6 \"表示\"\n"
            "RestoreState\n"
            "RestoreState refused\n");
  // The state is back as it was saved: position before the move.
  EXPECT_EQ(d.state().position, (Point{0, 0}));
  EXPECT_EQ(d.state().rop2, Rop2::kXorPen);
  // Vertical face with a width: the width scales the column, so full-width characters
  // advance by twice the width (without one, by the height).
  EXPECT_EQ(d.TextExtent(text::Cp932Literal("表示a")), (Size{30, 24}));
  f.width = 0;
  EXPECT_TRUE(d.SetFont(f));
  EXPECT_EQ(d.TextExtent(text::Cp932Literal("表示a")), (Size{60, 24}));
}

}  // namespace
}  // namespace plat::gdi
