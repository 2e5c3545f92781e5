/*
 * Puts one record and a few global settings in place, calls a metafile primitive of the view and
 * compares the recording device's call log with the expected text. The primitives read the shared
 * record buffer, metafile state and settings, so a test changes those globals and not arguments,
 * except for texts and polygons, whose data come in the call. The log is cleared before each case,
 * since the comparisons cover its whole text or count its calls.
 */
#include <cmath>

#include "view/view_test_support.h"

namespace view_test {
namespace {

// The metafile primitives drawing into a recording device at metafile scale 1, showing
// world (0, 0) from the top-left with y' = 300 - y; culling off.
class MetafilePrimitivesTest : public ViewTest {
 protected:
  // The base setup runs first so that the values below have the last word. With scale 1 and a flip
  // at 300 the expected pixels can be worked out by hand: world (10, 290) lands on (10, 300 - 290)
  // = (10, 10).
  void SetUp() override {
    ViewTest::SetUp();
    QxMetafile.QxMetafileTarget = 1;
    // Non-zero means a colour metafile: MetafileDeviceFor then sets no pen of its own, and the
    // logs hold the drawing calls alone.
    QxMetafile.QxMetafileColor = 1;
    QxMetafile.metafile_scale = 1;
    QxMetafile.device = &device_;
    QxViewWindow.flip_top = 300;
    QxCulling.CullingEnabled = 0;
    QxRecordBuffers.header.paper_width = 420;
    QxWalk.QxViewColors.foreground = 0x000000;
    QxPenState.pen_colour = 0x0000FF;
    device_.Clear();
  }
  // A reference to the global buffer, not a copy: assigning to e changes the record the primitives
  // read.
  QxEntityRecord& e = QxRecordBuffers.entity;
};

TEST_F(MetafilePrimitivesTest, LinesAndPointsAndWhatIsLeftOut) {
  struct Case {
    const char* what;
    int32_t type, linetype, colour, source_kind, text_offset;
    double x1, y1;
    int32_t metafile_colour;
    const char* expected;
  } cases[] = {
      {"line", kEntLine, 1, 3, 0, 0, 10, 290, 1, "MoveTo 10 10\nLineTo 20 20\n"},
      {"line in line type 9: not drawn", kEntLine, 9, 3, 0, 0, 10, 290, 1, ""},
      {"JWW line in the colour of pen 9: not drawn", kEntLine, 1, 8, kSourceJww, 0, 10, 290, 1, ""},
      {"DXF line in that colour: drawn", kEntLine, 1, 8, kSourceDxf, 0, 10, 290, 1,
       "MoveTo 10 10\nLineTo 20 20\n"},
      {"black-and-white line: black pen first", kEntLine, 1, 3, 0, 0, 10, 290, 0,
       "SetPen solid 1 000000\nMoveTo 10 10\nLineTo 20 20\n"},
      {"point: five strokes", kEntPoint, 1, 3, 0, 0, 10, 280, 1,
       "MoveTo 8 19\nLineTo 8 21\nMoveTo 9 18\nLineTo 9 22\nMoveTo 10 18\nLineTo 10 22\n"
       "MoveTo 11 18\nLineTo 11 22\nMoveTo 12 19\nLineTo 12 21\n"},
      {"temporary point: not drawn", kEntPoint, 1, 3, 0, 1, 10, 280, 1, ""},
      {"point left of the picture: not drawn", kEntPoint, 1, 3, 0, 0, -5, 280, 1, ""},
  };
  // Pen 9 is shown in colour 8, so the two rows with colour 8 differ in the source kind alone: the
  // JWW one is left out, the DXF one drawn.
  ProgramSettings.ColorMapJwwToDxf[9] = 8;
  for (const Case& c : cases) {
    device_.Clear();
    // SetPenColor returns early when the wanted colour is the one made last. Starting from a
    // colour other than black makes the black-and-white row log its SetPen.
    QxPenState.made_colour = 0x0000FF;
    QxMetafile.QxMetafileColor = c.metafile_colour;
    QxRecordBuffers.header.source_kind = c.source_kind;
    // The second point is the same for every row: (20, 280) becomes pixel (20, 20), the end of the
    // expected lines. Points ignore it.
    e = Entity(c.type, c.x1, c.y1, 20, 280);
    e.linetype = c.linetype;
    e.colour = c.colour;
    e.text_offset = c.text_offset;
    if (c.type == kEntLine) view_.MetaDrawLine();
    else view_.MetaDrawPoint();
    EXPECT_EQ(device_.Text(), c.expected) << c.what;
  }
}

// The centre (100, 50) lies at pixel (100, 250), so radius 50 gives the box 50 200 150 300. From
// 270 to 90 the end is raised to 450, a sweep of exactly 180, which still goes out as one arc; 270
// degrees is above that and is split at 135, pixel (65, 215).
TEST_F(MetafilePrimitivesTest, CirclesAndArcsBySize) {
  struct Case {
    const char* what;
    double radius, start, end;
    const char* expected;
  } cases[] = {
      {"full circle: two halves", 50, 0, 0,
       "Arc 50 200 150 300 150 250 50 250\nArc 50 200 150 300 50 250 150 250\n"},
      {"arc 0-90: radial points right and top", 50, 0, 90, "Arc 50 200 150 300 150 250 100 200\n"},
      {"arc across 0: end taken a turn on", 50, 270, 90, "Arc 50 200 150 300 100 300 100 200\n"},
      {"arc of 270 degrees: two arcs", 50, 0, 270,
       "Arc 50 200 150 300 150 250 65 215\nArc 50 200 150 300 65 215 100 300\n"},
      {"circle of 2-3 pixels: a small cross", 0.5, 0, 0,
       "MoveTo 99 250\nLineTo 101 250\nMoveTo 100 249\nLineTo 100 251\n"},
      {"arc of 2-3 pixels: nothing", 0.5, 0, 90, ""},
      {"circle below 2 pixels: only a move", 0.2, 0, 0, "MoveTo 100 250\n"},
      {"very short arc on one pixel: nothing", 50, 10, 10.001, ""},
  };
  for (const Case& c : cases) {
    device_.Clear();
    // The third number is the axis ratio, and 1.0 selects the circle branch. The record is built
    // anew for each row because MetaDrawArc itself writes the ratio for tiny shapes.
    e = Entity(kEntCircle, 100, 50, 1.0);
    e.radius = c.radius;
    e.start_angle = c.start;
    e.end_angle = c.end;
    view_.MetaDrawArc();
    EXPECT_EQ(device_.Text(), c.expected) << c.what;
  }
}

// The polyline loop ends only if the step is above zero and the end angle is finite and modest.
// The settings run from 0 to far too large, and the end angle must be folded below a full turn
// before the loop starts.
TEST_F(MetafilePrimitivesTest, EllipseStepsEndWhateverTheSetting) {
  for (int kebu : {0, 1, 20, 5000}) {
    ProgramSettings.sKEBU = kebu;
    device_.Clear();
    e = Entity(kEntCircle, 200, 150, 0.5);
    e.radius = 100;
    e.start_angle = 0;
    e.end_angle = 1e300;  // damaged: folded, not stepped through
    view_.MetaDrawArc();
    // One MoveTo shows that the curve is a single unbroken stroke. The count is asserted because
    // the next line indexes the list.
    const std::vector<std::string> moves = Calls("MoveTo");
    ASSERT_EQ(moves.size(), 1u) << kebu;
    EXPECT_EQ(moves[0], "MoveTo 300 150") << kebu;  // angle 0 at the right end
    EXPECT_GT(Calls("LineTo").size(), 0u) << kebu;
    EXPECT_LT(Calls("LineTo").size(), 700u) << kebu;
  }
  // The ellipse's top (90 degrees) lies half a radius above its centre.
  ProgramSettings.sKEBU = 20;
  device_.Clear();
  e = Entity(kEntCircle, 200, 150, 0.5);
  e.radius = 100;
  e.start_angle = 0;
  e.end_angle = 90;
  view_.MetaDrawArc();
  // The last step is cut to the end angle, so the final point is exact: at 90 degrees the height
  // is 100 * 0.5 = 50, and 150 - 50 = 100.
  EXPECT_EQ(device_.calls().back(), "LineTo 200 100");
}

TEST_F(MetafilePrimitivesTest, TextsInTheTextFont) {
  std::strcpy(ProgramSettings.sNWJF, "IPAGothic");
  struct Case {
    const char* what;
    int32_t kind;
    double width_factor;
    int32_t metafile_colour;
    const char* font;
    const char* colour;
  } cases[] = {
      {"horizontal", 0, 1.0, 1, "SetFont \"IPAGothic\" 20 10 300 300 400 0 1", "SetTextColor 0000FF"},
      {"width factor 20 counts as 1", 0, 20.0, 1, "SetFont \"IPAGothic\" 20 10 300 300 400 0 1",
       "SetTextColor 0000FF"},
      {"vertical: the @ face", 1, 1.0, 1, "SetFont \"@IPAGothic\" 20 10 300 300 400 0 1",
       "SetTextColor 0000FF"},
      {"black and white: foreground", 0, 1.0, 0, "SetFont \"IPAGothic\" 20 10 300 300 400 0 1",
       "SetTextColor 000000"},
  };
  for (const Case& c : cases) {
    device_.Clear();
    QxMetafile.QxMetafileColor = c.metafile_colour;
    // MetaDrawText takes position and text from its arguments; from the record it reads the
    // colour, for the pen 9 test.
    e = Entity(kEntText, 10, 290);
    view_.MetaDrawText(c.kind, 0, 0x0000FF, 20, 30, 10, 10, "AB", c.width_factor);
    // Asserted, since indexing an empty list below would be undefined. The angle 30 shows up in
    // the font call as 300, in tenths of a degree.
    ASSERT_FALSE(Calls("SetFont").empty()) << c.what;
    EXPECT_EQ(Calls("SetFont")[0], c.font) << c.what;
    EXPECT_EQ(Calls("SetTextColor")[0], c.colour) << c.what;
    EXPECT_EQ(Calls("TextOut").size(), 1u) << c.what;
  }
  // A JWW text in the display colour of pen 9 is left out.
  device_.Clear();
  ProgramSettings.ColorMapJwwToDxf[9] = 8;
  QxRecordBuffers.header.source_kind = kSourceJww;
  e.colour = 8;
  // The pen 9 test comes before any device call, so not even a font or text colour is logged.
  view_.MetaDrawText(0, 0, 0x0000FF, 20, 0, 10, 10, "AB", 1.0);
  EXPECT_EQ(device_.Text(), "");
}

// A non-zero sVMEC keeps solids in colour even in a black-and-white metafile. In the colour branch
// pure white turns black, as it would not show on a white background.
TEST_F(MetafilePrimitivesTest, SolidColours) {
  struct Case {
    const char* what;
    int32_t metafile_colour, vmec;
    ColorRef colour;
    const char* expected;
  } cases[] = {
      {"colour", 1, 0, 0x00FF00, "FillPolygon 00FF00 0 0 10 0 5 5\n"},
      {"colour: white becomes black", 1, 0, 0xFFFFFF, "FillPolygon 000000 0 0 10 0 5 5\n"},
      {"black and white: foreground", 0, 0, 0x00FF00, "FillPolygon 000000 0 0 10 0 5 5\n"},
      {"black and white, solids in colour", 0, 1, 0x00FF00, "FillPolygon 00FF00 0 0 10 0 5 5\n"},
  };
  for (const Case& c : cases) {
    device_.Clear();
    QxMetafile.QxMetafileColor = c.metafile_colour;
    ProgramSettings.sVMEC = c.vmec;
    // The corners are device coordinates and reach the device unchanged. No record is set up
    // because MetaDrawPolygon does not read one.
    view_.MetaDrawPolygon(0, 0, 10, 0, 5, 5, c.colour);
    EXPECT_EQ(device_.Text(), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace view_test
