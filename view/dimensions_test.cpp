#include <cstring>

#include "view/view_test_support.h"

namespace view_test {
namespace {

// A DXF linear dimension of 1250 units: its block holds the dimension line, two arrow
// inserts at the ends, the text and three definition points.
class DimensionsTest : public ViewTest {
 protected:
  void Write(const std::string& text) {
    WalkDrawing d;
    d.layers = {Layer("0")};
    d.pool = text;
    d.text_count = 1;
    QxEntityRecord arrow_line = Entity(kEntLine, 0, 0, 10, 5);
    // Block 1 takes the first seven contents and block 2 the eighth, the arrow's line. Block
    // numbers count from 1, so the arrow inserts refer to 2.
    d.blocks = {Block("*D1", 0, 7), Block("_ARROW", 7, 1)};
    QxEntityRecord a0 = Entity(kEntBlock, 0, 0, 1, 1);
    a0.block = 2;
    QxEntityRecord a1 = a0;
    a1.x1 = 1250;
    QxEntityRecord label = Entity(kEntText, 600, 10, 1, 50);
    label.text_len = static_cast<int16_t>(text.size());
    label.width_factor = 1;
    d.contents = {Entity(kEntLine, 0, 0, 1250, 0), a0, a1, label,
                  Entity(kEntPoint, 0, -100), Entity(kEntPoint, 1250, -100),
                  Entity(kEntPoint, 600, 0), arrow_line};
    // Inserted at 100,100 with scale 1, the arrows at 0 and 1250 land at x 100 and 1350, the
    // numbers the tests look for.
    QxEntityRecord dim = Entity(kEntDimBlock, 100, 100, 1, 1);
    dim.block = 1;
    dim.layer = 1;
    dim.colour = 2;
    d.entities = {dim};
    ASSERT_EQ(d.Write(), 0);
  }
  // The writer pointer refers to a local object, so the outputs are reset before the function
  // returns. The screen mode is put back as well, since both are global.
  std::vector<std::string> WalkJww() {
    RecordingOutputs out;
    QxWalkOutputs.jww = &out;
    QxCulling.QxOutputMode = kOutputModeJww;
    {
      CQxView writer;
      QxDrawingMode.QxFreshDrawing = 1;
      QxDrawingMode.QxFitPending = 1;
      writer.RedrawAll(0);
    }
    QxCulling.QxOutputMode = kOutputModeScreen;
    ResetWalkOutputs();
    return out.calls;
  }
  static size_t Count(const std::vector<std::string>& calls, const std::string& head) {
    size_t n = 0;
    // rfind from position 0 matches only at the start of the call, so this counts calls by their
    // prefix.
    for (const std::string& c : calls) n += c.rfind(head, 0) == 0;
    return n;
  }
};

TEST_F(DimensionsTest, PlainNumberMatchingTheDistanceBecomesOneJwDimension) {
  ProgramSettings.sVDDM = 3;
  ProgramSettings.sVDLI = 1;
  QxJwOutputOptions.JwwDimensionObjects = 1;
  Write("1,250");
  const std::vector<std::string> calls = WalkJww();
  ASSERT_EQ(Count(calls, "WriteJwwEntity 7"), 1u) << ::testing::PrintToString(calls);
  // The single dimension is written after the members have been walked, so it must be the last
  // call.
  const std::string& dim = calls.back();
  EXPECT_NE(dim.find("dim 1350,100 100,100 text 1,250"), std::string::npos) << dim;
  // The block's own dimension line was not written; the collected one is the dimension.
  EXPECT_EQ(Count(calls, "WriteJwwEntity 1 0 type1 100,100 1350,100"), 0u);
  EXPECT_EQ(QxDimDraw.QxJwwDimensionPending, 0);
  EXPECT_EQ(QxDimDraw.QxInDxfDimension, 0);
}

TEST_F(DimensionsTest, TextsThatAreNotThePlainDistanceStaySeparate) {
  ProgramSettings.sVDDM = 3;
  ProgramSettings.sVDLI = 1;
  QxJwOutputOptions.JwwDimensionObjects = 1;
  // The first and last texts fail as plain numbers. "1300" is plain, but it is 50 away from the
  // distance of 1250 where 26 is allowed.
  for (const char* text : {"1,250mm", "1300", "R1250"}) {
    Write(text);
    const std::vector<std::string> calls = WalkJww();
    EXPECT_EQ(Count(calls, "WriteJwwEntity 7"), 0u) << text;
    EXPECT_GT(Count(calls, "WriteJwwEntity 1"), 0u) << text;
  }
  // With the output option off nothing is collected either.
  QxJwOutputOptions.JwwDimensionObjects = 0;
  Write("1,250");
  EXPECT_EQ(Count(WalkJww(), "WriteJwwEntity 7"), 0u);
}

TEST_F(DimensionsTest, OwnFigureWithFilledArrowsOnTheScreen) {
  ProgramSettings.sVDDM = 3;  // filled arrows
  ProgramSettings.sVDLI = 1;  // the program's extension lines replace the block's lines
  ProgramSettings.s6ALL = 2;
  Write("1250");
  Attach(1400, 300);
  FreshWalk();
  // Dimension line, two extension lines; two filled arrowheads; no block lines.
  EXPECT_EQ(Calls("LineTo").size(), 3u) << device_.Text();
  EXPECT_EQ(Calls("FillPolygon").size(), 2u) << device_.Text();
  EXPECT_EQ(QxDimDraw.dimension_count, 1);
  // As the block says: its line and the arrow blocks' lines.
  ProgramSettings.sVDDM = 0;
  FreshWalk();
  // The count is again three, now from the block's line and one line for each of the two arrow
  // inserts. The missing polygons are what tells this look from the figure above.
  EXPECT_EQ(Calls("LineTo").size(), 3u) << device_.Text();
  EXPECT_TRUE(Calls("FillPolygon").empty());
}

TEST_F(DimensionsTest, JwDimensionDrawsLineAndPartsOnlyInTheDrawing) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  QxDimRecord head = {};
  head.type = kEntDim;
  head.dim_x1 = 0, head.dim_y1 = 0, head.dim_x2 = 100, head.dim_y2 = 0;
  head.layer = 1;
  head.colour = 3;
  head.group_count = 3;
  head.group_start = 0;
  QxEntityRecord as_entity;
  // The entity list holds entity records, so the leading bytes of the dimension head are copied
  // into one; its type marks it as a dimension.
  std::memcpy(&as_entity, &head, sizeof as_entity);
  d.entities = {as_entity};
  // The head comes first in its own group, as DrawDimensionLines expects, and must not be drawn as
  // a part. The expected calls are therefore the dimension line followed by the two parts.
  std::vector<QxEntityRecord> parts = {as_entity, Entity(kEntLine, 0, 0, 0, -20),
                                       Entity(kEntPoint, 100, -20)};
  d.dims = store_test::Bytes(parts);
  d.dim_count = 1;
  ASSERT_EQ(d.Write(), 0);
  RecordingOutputs out;
  QxWalkOutputs.jww = &out;
  QxCulling.QxOutputMode = kOutputModeJww;
  view_.RedrawAll(0);
  QxCulling.QxOutputMode = kOutputModeScreen;
  EXPECT_EQ(out.calls, (std::vector<std::string>{"WriteJwwEntity 1 0 type1 0,0 100,0",
                                                 "WriteJwwEntity 1 0 type1 0,0 0,-20",
                                                 "WriteJwwEntity 3 0 type3 100,-20 0,0"}));
}

}  // namespace
}  // namespace view_test
