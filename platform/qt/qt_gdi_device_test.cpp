/*
 * Draws small scenes through QtGdiDevice onto white in-memory images, then checks single pixels,
 * counts of inked pixels and text extents against GDI's drawing rules. Most tests keep the device
 * in an inner block, so that its painter has ended before the picture is read; the others end the
 * painter by hand or look only at what the device returns. The fixture brings up Qt without a
 * display, and White, At and Inked give the tests a common canvas and a common idea of ink. Text
 * is checked with margins and thresholds, because glyph shapes depend on the font engine.
 */
#include "platform/qt/qt_gdi_device.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <array>
#include <cstdlib>

#include "platform/gdi/sample_drawing_testutil.h"
#include "platform/qt/qt_gdi_font.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/text/cp932.h"

namespace plat::qt {
namespace {

using gdi::Point;
using gdi::Rect;
using gdi::Rgb;

class QtGdiDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt picks its platform plugin when the application object is built, so the variable has to be
    // set before EnsureApplication runs.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_NE(EnsureApplication(), nullptr);
  }
  static QImage White(int w, int h) {
    // Every pixel starts as white, so whatever differs from white later was drawn by the test.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
  }
};

QRgb At(const QImage& img, int x, int y) {
  // Drops the alpha byte, which an RGB32 image reports as 0xFF; expected values are then plain
  // 0xRRGGBB, with red in the high byte.
  return img.pixel(x, y) & 0xFFFFFF;
}

// Pixels in the box that are not white.
int Inked(const QImage& img, const QRect& box) {
  int n = 0;
  // QRect's bottom() and right() are the last row and column inside the box, hence <=. The box
  // must lie within the image, since QImage::pixel gives no defined value outside it.
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) n += At(img, x, y) != 0xFFFFFF;
  }
  return n;
}

TEST_F(QtGdiDeviceTest, DrawsTheSampleDrawing) {
  using L = gdi::testing::SampleLayout;
  QImage img = White(320, 300);
  {
    QtGdiDevice d(&img);
    ASSERT_TRUE(d.ok());
    gdi::testing::DrawSample(d);
  }
  EXPECT_EQ(At(img, 100, L::kLineFrom.y), 0x0000FFu);                             // blue line
  EXPECT_EQ(At(img, L::kTriangleInside.x, L::kTriangleInside.y), 0x00A000u);      // filled
  EXPECT_EQ(At(img, L::kTriangle[0].x + 1, L::kTriangle[0].y), 0x000000u);        // outlined
  EXPECT_EQ(At(img, (L::kEllipse.left + L::kEllipse.right) / 2, 90), 0xFFFFFFu);  // hollow
  EXPECT_EQ(At(img, L::kEllipse.left + 1, 90), 0x800080u);                        // wide outline
  EXPECT_EQ(At(img, L::kRectangle.left, 170), 0x000000u);
  EXPECT_EQ(At(img, L::kRectangle.right - 1, 170), 0x000000u);
  EXPECT_EQ(At(img, L::kRectangle.right, 170), 0xFFFFFFu);  // right edge left out
  EXPECT_EQ(At(img, 285, 180), 0xFF8000u);                  // the filled quadrangle
  // The text, written up-right at 30 degrees from its baseline point.
  const int text_ink = Inked(img, QRect(L::kTextAt.x, L::kTextAt.y - 90, 150, 90));
  // A loose lower bound: the exact ink depends on how the glyphs are rasterised.
  EXPECT_GT(text_ink, 200);
  // Text turned the wrong way would run down into this strip, which starts two pixels below the
  // reference point.
  EXPECT_EQ(Inked(img, QRect(L::kTextAt.x, L::kTextAt.y + 2, 150, 30)), 0);
}

TEST_F(QtGdiDeviceTest, LinesLeaveOutTheirEndPixelAndFollowTheirStyle) {
  QImage img = White(120, 20);
  {
    QtGdiDevice d(&img);
    // This first line uses the device's initial pen, expected to be black and thin.
    d.MoveTo(0, 2);
    d.LineTo(10, 2);
    d.SetPen({gdi::PenStyle::kDash, 1, Rgb(255, 0, 0)});
    d.MoveTo(0, 8);
    d.LineTo(100, 8);
    d.SetPen({gdi::PenStyle::kDot, 5, Rgb(0, 0, 255)});  // wide: solid whatever its style
    d.MoveTo(10, 15);
    d.LineTo(100, 15);
  }
  EXPECT_EQ(At(img, 0, 2), 0u);
  EXPECT_EQ(At(img, 9, 2), 0u);
  EXPECT_EQ(At(img, 10, 2), 0xFFFFFFu);
  // Dash: 18 on, 6 off.
  EXPECT_EQ(At(img, 1, 8), 0xFF0000u);
  // The pattern repeats every 24 pixels: 0 to 17 are drawn, 18 to 23 are left out and 24 starts
  // the next dash. So 16 and 26 are red and 20 stays white.
  EXPECT_EQ(At(img, 16, 8), 0xFF0000u);
  EXPECT_EQ(At(img, 20, 8), 0xFFFFFFu);
  EXPECT_EQ(At(img, 26, 8), 0xFF0000u);
  // Stays two pixels clear of both ends, so the shape of the line's caps does not matter. A dotted
  // line would fail at its first gap.
  for (int x = 12; x < 98; ++x) ASSERT_EQ(At(img, x, 15), 0x0000FFu) << x;
  // Five pixels centred on row 15 cover rows 13 to 17; this is the outermost row above.
  EXPECT_EQ(At(img, 50, 13), 0x0000FFu);
}

TEST_F(QtGdiDeviceTest, XorDrawnTwiceLeavesThePictureAsItWas) {
  QImage img = White(40, 40);
  QtGdiDevice d(&img);
  d.SetRop2(gdi::Rop2::kXorPen);
  d.SetPen({gdi::PenStyle::kSolid, 1, Rgb(255, 0, 0)});
  // Without a brush only the outline is combined with the picture, so the inside stays white.
  d.SetBrush({gdi::BrushStyle::kNull});
  d.Rectangle({5, 5, 30, 30});
  d.painter()->end();
  EXPECT_EQ(At(img, 5, 15), 0x00FFFFu);  // white XOR red
  // A corner drawn by two sides would be XORed twice and be white again.
  EXPECT_EQ(At(img, 5, 5), 0x00FFFFu);   // corners drawn once
  EXPECT_EQ(At(img, 15, 15), 0xFFFFFFu);
  d.painter()->begin(&img);
  // A painter that begins again has Qt's default pen and raster operation. If the device still
  // believed its earlier settings were in place, the second rectangle would not be drawn in red
  // XOR.
  d.ForgetPainterState();
  d.Rectangle({5, 5, 30, 30});
  d.painter()->end();
  // 0x00FFFF XOR 0xFF0000 is 0xFFFFFF, so no trace of the outline may remain.
  EXPECT_EQ(Inked(img, img.rect()), 0);
}

TEST_F(QtGdiDeviceTest, ClippingNarrowsUntilTheStateIsRestored) {
  QImage img = White(40, 40);
  {
    QtGdiDevice d(&img);
    d.SaveState();
    d.IntersectClipRect({0, 0, 20, 20});
    d.IntersectClipRect({10, 10, 30, 30});
    d.FillRect({0, 0, 40, 40}, Rgb(0, 0, 0));
    d.RestoreState();
    // Lies outside both clip boxes, so it shows only if RestoreState brought back the unclipped
    // state.
    d.SetPixel(35, 35, Rgb(0, 255, 0));
  }
  EXPECT_EQ(At(img, 10, 10), 0u);
  EXPECT_EQ(At(img, 19, 19), 0u);
  EXPECT_EQ(At(img, 20, 20), 0xFFFFFFu);
  EXPECT_EQ(At(img, 5, 5), 0xFFFFFFu);
  EXPECT_EQ(At(img, 35, 35), 0x00FF00u);
  // The two boxes overlap in columns and rows 10 to 19, which makes 100 pixels; the green pixel is
  // the one more.
  EXPECT_EQ(Inked(img, img.rect()), 101);
}

// The text is about 72 pixels wide at height 24: two full-width characters of 24 and two
// half-width ones of 12. Centred on x = 100 it starts near 64, so columns 0 to 61 must stay clear.
TEST_F(QtGdiDeviceTest, TextsAlignOnTheirReferencePoint) {
  struct Case {
    uint32_t align;
    QRect inked;  // where the text must show
    QRect clear;  // where it must not
  } cases[] = {
      {gdi::kAlignLeft | gdi::kAlignTop, QRect(100, 100, 60, 24), QRect(0, 0, 200, 98)},
      {gdi::kAlignRight | gdi::kAlignBottom, QRect(40, 76, 60, 24), QRect(101, 0, 99, 200)},
      {gdi::kAlignCenter | gdi::kAlignBaseline, QRect(70, 80, 60, 20), QRect(0, 0, 62, 200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    QImage img = White(200, 200);
    {
      QtGdiDevice d(&img);
      gdi::Font f;
      f.face = text::Cp932Literal("ＭＳ ゴシック");
      f.height = 24;
      ASSERT_TRUE(d.SetFont(f));
      d.SetTextAlign(c.align);
      // Without a background fill only the glyphs themselves can count as ink.
      d.SetBkMode(gdi::BkMode::kTransparent);
      d.TextOut(100, 100, text::Cp932Literal("表示AB"));
    }
    EXPECT_GT(Inked(img, c.inked), 50);
    EXPECT_EQ(Inked(img, c.clear), 0);
  }
}

TEST_F(QtGdiDeviceTest, OpaqueTextFillsItsCells) {
  QImage img = White(100, 40);
  {
    QtGdiDevice d(&img);
    gdi::Font f;
    f.face = "MS Gothic";
    f.height = 20;
    d.SetFont(f);
    d.SetBkColor(Rgb(255, 255, 0));
    d.SetBkMode(gdi::BkMode::kOpaque);
    // A space has no ink of its own, so any yellow comes from the background fill. It covers
    // columns 10 to 19 and rows 10 to 29.
    d.TextOut(10, 10, " ");
  }
  // One half-width cell: 10 x 20.
  EXPECT_EQ(At(img, 11, 11), 0xFFFF00u);
  EXPECT_EQ(At(img, 18, 28), 0xFFFF00u);
  EXPECT_EQ(At(img, 22, 15), 0xFFFFFFu);
}

TEST_F(QtGdiDeviceTest, VerticalFacesStackFullWidthCharactersInAColumn) {
  QImage img = White(200, 200);
  gdi::Size extent;
  {
    QtGdiDevice d(&img);
    gdi::Font f;
    f.face = text::Cp932Literal("@ＭＳ ゴシック");
    f.height = 30;
    // Tenths of a degree, counter-clockwise: 270 degrees points the writing direction down the
    // screen and the cell's height to the left.
    f.escapement = f.orientation = 2700;  // written downwards
    ASSERT_TRUE(d.SetFont(f));
    d.SetBkMode(gdi::BkMode::kTransparent);
    d.TextOut(100, 20, text::Cp932Literal("表示文字"));
    extent = d.TextExtent(text::Cp932Literal("表示文字"));
  }
  // Four cells of 30 down from (100, 20), the column to the left of the point.
  EXPECT_NEAR(extent.cx, 120, 2);
  // Starts as a null rectangle, so the first inked pixel alone sets it and later ones widen it.
  QRect ink;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (At(img, x, y) != 0xFFFFFF) ink |= QRect(x, y, 1, 1);
    }
  }
  EXPECT_GT(ink.height(), 100) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                               << ink.height();
  EXPECT_LT(ink.width(), 32);
  // The column covers x = 70 to 100; the bounds allow a pixel or two for the glyphs' edges.
  EXPECT_GE(ink.left(), 68);
  EXPECT_LE(ink.right(), 101);
  EXPECT_GE(ink.top(), 18);
}

TEST_F(QtGdiDeviceTest, AWidthScalesAVerticalColumnAlongItsLength) {
  // Height 30, written downwards: the column stays one cell wide; the width (half the
  // advance of a full-width character) sets how far each character steps down it.
  const struct {
    int32_t width;
    // The scale is twice the width over the pixel size of 30, and width 0 leaves it at 1. Width 8
    // gives 16 / 30, so four cells of 30 come to 64; width 30 gives 2 and 240.
    int extent;
  } cases[] = {{0, 120}, {15, 120}, {30, 240}, {8, 64}};
  for (const auto& c : cases) {
    QImage img = White(120, 300);
    gdi::Size extent;
    {
      QtGdiDevice d(&img);
      gdi::Font f;
      f.face = text::Cp932Literal("@ＭＳ ゴシック");
      f.height = 30;
      f.width = c.width;
      f.escapement = f.orientation = 2700;
      ASSERT_TRUE(d.SetFont(f));
      d.SetBkMode(gdi::BkMode::kTransparent);
      d.TextOut(80, 10, text::Cp932Literal("表示文字"));
      extent = d.TextExtent(text::Cp932Literal("表示文字"));
    }
    EXPECT_NEAR(extent.cx, c.extent, 2) << c.width;
    QRect ink;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        if (At(img, x, y) != 0xFFFFFF) ink |= QRect(x, y, 1, 1);
      }
    }
    EXPECT_GE(ink.left(), 48) << c.width;
    EXPECT_LE(ink.right(), 81) << c.width;
    EXPECT_GT(ink.width(), 20) << c.width;  // the glyphs keep their width across the column
    // The last glyph need not fill its cell, so only four fifths of the extent is required.
    EXPECT_GT(ink.height(), c.extent * 8 / 10) << c.width;
    EXPECT_LE(ink.bottom(), 10 + c.extent + 1) << c.width;
  }
}

TEST_F(QtGdiDeviceTest, FontsComeFromTheFaceTableWithTheAskedSize) {
  QImage img = White(10, 10);
  QtGdiDevice d(&img);
  gdi::Font f;
  f.face = text::Cp932Literal("ＭＳ 明朝");
  f.height = 40;
  // QFontInfo reports the font that was really matched, so this needs IPAMincho to be installed.
  EXPECT_EQ(QFontInfo(ChooseQFont(f).font).family(), "IPAMincho");
  ASSERT_TRUE(d.SetFont(f));
  const gdi::Size s = d.TextExtent(text::Cp932Literal("表A"));
  // One full-width character of 40 and one half-width character of 20.
  EXPECT_NEAR(s.cx, 60, 2);
  EXPECT_NEAR(s.cy, 40, 1);
  f.width = 40;  // twice the face's own width
  ASSERT_TRUE(d.SetFont(f));
  // The scale is 40 * 2 / 40 = 2, which doubles the 60 from above.
  EXPECT_NEAR(d.TextExtent(text::Cp932Literal("表A")).cx, 120, 3);
  // GDI face names hold at most 31 characters and a terminator, so 40 are refused.
  f.face = std::string(40, 'x');
  EXPECT_FALSE(d.SetFont(f));
  EXPECT_EQ(d.state().font.width, 40);
}

TEST_F(QtGdiDeviceTest, PicturesAreScaledIntoTheirBox) {
  QImage img = White(40, 40);
  QtGdiDevice d(&img);
  // Four bytes for each pixel, red first: a red pixel, then a blue one. In a box 20 wide each
  // becomes ten columns, red 10 to 19 and blue 20 to 29.
  gdi::Image pic{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  ASSERT_TRUE(d.DrawImage({10, 10, 30, 20}, pic));
  // An image with fewer bytes than its size needs is refused, as is the empty box below.
  EXPECT_FALSE(d.DrawImage({0, 0, 5, 5}, gdi::Image{1, 1, {}}));
  EXPECT_FALSE(d.DrawImage({0, 0, 0, 5}, pic));
  d.painter()->end();
  EXPECT_EQ(At(img, 12, 15), 0xFF0000u);
  EXPECT_EQ(At(img, 27, 15), 0x0000FFu);
  EXPECT_EQ(At(img, 31, 15), 0xFFFFFFu);
}

TEST_F(QtGdiDeviceTest, ArcsFollowTheirDirection) {
  struct Case {
    gdi::ArcDirection direction;
    bool top_half_drawn;
  } cases[] = {{gdi::ArcDirection::kCounterClockwise, true},
               {gdi::ArcDirection::kClockwise, false}};
  for (const auto& c : cases) {
    QImage img = White(60, 60);
    {
      QtGdiDevice d(&img);
      d.SetArcDirection(c.direction);
      d.Arc({10, 10, 51, 51}, {50, 30}, {10, 30});  // from the right to the left
    }
    // Rows 25 to 34 are left out of both checks, because the arc's two ends lie there whichever
    // way it runs.
    EXPECT_EQ(Inked(img, QRect(0, 0, 60, 25)) > 0, c.top_half_drawn);
    EXPECT_EQ(Inked(img, QRect(0, 35, 60, 25)) > 0, !c.top_half_drawn);
  }
}

TEST_F(QtGdiDeviceTest, FactsAreThoseOfThePaintDevice) {
  QImage img = White(320, 300);
  img.setDotsPerMeterX(3780);  // 96 per inch
  img.setDotsPerMeterY(3780);
  QtGdiDevice d(&img);
  const gdi::DeviceFacts f = d.facts();
  EXPECT_EQ(f.horz_res, 320);
  EXPECT_EQ(f.vert_res, 300);
  EXPECT_EQ(f.horz_size, 85);  // 84.7 mm
  // 300 / 3780 m is 79.4 mm, rounded to the nearest millimetre.
  EXPECT_EQ(f.vert_size, 79);
  EXPECT_EQ(f.logical_dpi_x, 96);
}

}  // namespace
}  // namespace plat::qt
