/*
 * Fills the shared record, layer and settings with small values, calls one pen or colour function
 * and checks its result, the shared pen state or the SetPen calls logged by a recording device.
 * Colours hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue. The pen state carries
 * over from call to call, and the tests of line types and of repeated pen colours depend on that
 * order.
 */
#include "view/view_test_support.h"

namespace view_test {
namespace {

class PensTest : public ViewTest {
 protected:
  // Both members refer to the global buffers, so an assignment to them is what the view's
  // functions read next.
  QxEntityRecord& e = QxRecordBuffers.entity;
  QxLayerRecord& layer = QxRecordBuffers.layer;
};

// The dimmed values follow from 255 * 10 / divisor, rounded down: 15 on the screen gives 170, or
// AA, and VMEX taken as 1 gives the divisor 1000 and thus 2.
TEST_F(PensTest, ColourIndexToScreenColour) {
  struct Case {
    const char* what;
    int ksco;
    int32_t type;
    int32_t colour;
    int32_t layer_colour;
    int block_expansion;
    int vmex;
    int metafile;
    ColorRef expected;
  } cases[] = {
      {"by layer on a green layer, black screen", 0, kEntLine, 256, 3, 0, 66, 0, 0x00FF00},
      {"by block takes the layer's colour", 0, kEntLine, 0, 1, 0, 66, 0, 0x0000FF},
      {"block member keeps its own colour", 0, kEntLine, 1, 3, 1, 66, 0, 0x0000FF},
      {"white dimmed on the white screen", 1, kEntLine, 7, 7, 0, 66, 0, 0xAAAAAA},
      {"solids never dimmed", 1, kEntSolid, 7, 7, 0, 66, 0, 0xFFFFFF},
      {"white screen without dimming", 2, kEntLine, 7, 7, 0, 66, 0, 0xFFFFFF},
      // Metafile dimming divides by 1000 / VMEX, VMEX within 1-100.
      {"metafile, VMEX 100: unchanged", 1, kEntLine, 7, 7, 0, 100, 1, 0xFFFFFF},
      {"metafile, VMEX 0 taken as 1", 1, kEntLine, 7, 7, 0, 0, 1, 0x020202},
      {"metafile, VMEX 1000 taken as 100", 1, kEntLine, 7, 7, 0, 1000, 1, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    ProgramSettings.sKSCO = c.ksco;
    ProgramSettings.sVMEX = c.vmex;
    QxMetafile.QxMetafileTarget = c.metafile;
    QxWalk.QxBlockExpansion = c.block_expansion;
    e = Entity(c.type);
    e.colour = c.colour;
    layer = Layer("L");
    layer.colour = c.layer_colour;
    EXPECT_EQ(view_.ColorIndexToRgb(c.colour), c.expected) << c.what;
  }
}

TEST_F(PensTest, NineColourDisplayTakesTheKindOfTheCurrentJwPen) {
  QxViewDisplay.nine_colour = 1;
  QxJwPen.QxJwPenColour = 3;
  // The table starts at pen 1, so index 2 belongs to pen 3.
  ProgramSettings.s75C[2] = 8;  // pen 3 shows kind 8, red
  e = Entity(kEntLine);
  layer = Layer("L");
  // Index 5 is blue in the palette, but a line shows the red of kind 8 instead. The solid below
  // ignores the kind and comes out blue.
  EXPECT_EQ(view_.ColorIndexToRgb(5), 0x0000FFu);
  e.type = kEntSolid;  // solids keep their palette colour
  EXPECT_EQ(view_.ColorIndexToRgb(5), 0xFF0000u);
}

// The order of the rows matters. The last two have no style of their own and repeat the 3 that the
// by-layer row before them left in the pen state.
TEST_F(PensTest, LineTypesToPenStyles) {
  layer = Layer("L");
  layer.linetype = 5;
  struct Case {
    int32_t linetype;
    int bylayer;
    int32_t expected;
  } cases[] = {{1, 0, 0}, {2, 0, 2}, {3, 0, 2}, {4, 0, 1}, {5, 0, 3}, {6, 0, 3},
               {7, 0, 4}, {8, 0, 4}, {9, 0, 2}, {12, 0, 0},
               {1, 1, 3},     // the layer's own by-layer switch: its line type
               {256, 0, 3},   // by block: the style of the last lookup
               {0, 0, 3}};
  for (const Case& c : cases) {
    layer.bylayer_linetype = static_cast<int16_t>(c.bylayer);
    e = Entity(kEntLine);
    // The line type must be set in the record, because the lookup reads it from there.
    e.linetype = c.linetype;
    EXPECT_EQ(view_.LinetypeToPenStyle(c.linetype), c.expected) << c.linetype;
  }
}

TEST_F(PensTest, SetPenColorMakesAPenOnEveryCallOnTheDimmedScreen) {
  Attach();
  // Pens go to the walk's device while the metafile target is off, so the recording device has to
  // be put there to log them.
  QxWalk.device = &device_;
  ProgramSettings.sKSCO = 1;
  e = Entity(kEntLine);
  // The given colour is compared with the dimmed one made last: never equal.
  view_.SetPenColor(0x00FF00);
  view_.SetPenColor(0x00FF00);
  // Green 255 is dimmed to 170, hence 00AA00, and both calls reach the device.
  EXPECT_EQ(Calls("SetPen solid 1 00AA00").size(), 2u) << device_.Text();
  ProgramSettings.sKSCO = 0;
  device_.Clear();
  // Without dimming the stored colour equals the given one: the first call replaces the green left
  // from above, the second finds red already made and returns early.
  view_.SetPenColor(0x0000FF);
  view_.SetPenColor(0x0000FF);
  EXPECT_EQ(Calls("SetPen").size(), 1u) << device_.Text();
}

TEST_F(PensTest, BasicColours) {
  Attach();
  QxWalk.device = &device_;
  e = Entity(kEntLine);
  // The white screen without dimming: green keeps its full 255, while colour 7 turns black. With
  // sKSCO 0 further down, colour 7 is white.
  ProgramSettings.sKSCO = 2;
  view_.SetPenBasicColour(3);
  EXPECT_EQ(QxPenState.pen_colour, 0x00FF00u);
  view_.SetPenBasicColour(7);
  EXPECT_EQ(QxPenState.pen_colour, 0u);
  view_.SetPenBasicColour(9);  // outside 1-7: unchanged
  EXPECT_EQ(QxPenState.pen_colour, 0u);
  ProgramSettings.sKSCO = 0;
  view_.SetPenBasicColour(7);
  EXPECT_EQ(QxPenState.pen_colour, 0xFFFFFFu);
}

TEST_F(PensTest, LayerLoadingAppliesJwGroupStatesAndTheFrameLayer) {
  WalkDrawing d;
  d.source_kind = kSourceJww;
  QxLayerRecord jw = Layer("3-4");
  // Slot 52 / 16 = 3, so the state set for group 3 below decides this layer's flags.
  jw.jw_slot = 52;  // group 3
  d.layers = {Layer("0"), jw};
  d.entities = {Entity(kEntLine)};
  d.WriteFiles();
  QxRecordBuffers.header.jw_group_state[3] = 1;  // display only
  ASSERT_EQ(AssembleDrawingFile(1), 0);
  ASSERT_EQ(view_.OpenDrawingForRedraw(kDrawingFileName), 0);
  e = Entity(kEntLine);
  // Layer numbers start at 1, so 2 is the second layer, the one with the slot.
  e.layer = 2;
  view_.LoadEntityLayer();
  EXPECT_TRUE(TestFlagBit(layer.flags, kLayerLockedBit));
  EXPECT_FALSE(TestFlagBit(layer.flags, kLayerHiddenBit));
  // The drawing has two layers, so 3 equals layer_count + 1.
  e.layer = 3;  // one beyond the last layer: the thumbnail frame
  view_.LoadEntityLayer();
  EXPECT_STREQ(layer.name, "Waku");
  EXPECT_EQ(layer.colour, 5);
  EXPECT_TRUE(TestFlagBit(layer.flags, kLayerLockedBit));
  e.layer = 0;  // none: the buffer stays, CONTINUOUS
  // A value other than 1 is planted so that the reset of the line type can be seen; the name left
  // from the frame shows that the rest of the buffer is untouched.
  layer.linetype = 7;
  view_.LoadEntityLayer();
  EXPECT_STREQ(layer.name, "Waku");
  EXPECT_EQ(layer.linetype, 1);
  ResetDrawFiles();
}

TEST_F(PensTest, ResolveLayerColour) {
  struct Case {
    int32_t type;
    int32_t colour;
    int layer_bylayer;
    int header_bylayer;
    int text_bylayer;
    int block_expansion;
    int result;
    int32_t colour_after;
  } cases[] = {
      {kEntLine, 1, 0, 0, 0, 0, 0, 1},    // own colour kept
      {kEntLine, 256, 0, 0, 0, 0, 0, 4},  // by layer: the layer's
      {kEntLine, 1, 1, 0, 0, 0, 1, 4},    // the layer asks for its colour
      {kEntLine, 1, 0, 1, 0, 0, 0, 4},    // the drawing asks
      {kEntLine, 256, 0, 0, 0, 1, 0, 256},  // block members keep it
      {kEntText, 256, 1, 0, 1, 0, 0, 256},  // texts under a text by-layer switch
  };
  for (const Case& c : cases) {
    // The record is rebuilt for each row, since ResolveLayerColour may overwrite its colour.
    e = Entity(c.type);
    e.colour = c.colour;
    layer = Layer("L");
    layer.colour = 4;
    layer.bylayer_colour = static_cast<int16_t>(c.layer_bylayer);
    layer.bylayer_text_colour = c.text_bylayer;
    QxRecordBuffers.header.bylayer_colour = c.header_bylayer;
    QxWalk.QxBlockExpansion = c.block_expansion;
    // The result and the colour are checked separately because they can disagree: when only the
    // drawing asks, the result is 0 although the colour goes from 1 to 4.
    EXPECT_EQ(ResolveLayerColour(), c.result);
    EXPECT_EQ(e.colour, c.colour_after);
  }
}

}  // namespace
}  // namespace view_test
