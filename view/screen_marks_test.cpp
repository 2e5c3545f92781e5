/*
 * Checks the view's own screen marks by reading back the calls recorded by a test device and the
 * message boxes shown. The fixture writes a small drawing with one layer and attaches it, then
 * each test sets the global state that the view reads and calls the view directly. Because the
 * recorded calls pile up, tests clear the device between steps whose output must be told apart.
 */
#include "view/view_test_support.h"

namespace view_test {
namespace {

class ScreenMarksTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    WalkDrawing d;
    d.layers = {Layer("0")};
    ASSERT_EQ(d.Write(), 0);
    Attach();
  }
};

TEST_F(ScreenMarksTest, PaperFrameBySettingAndPlacementMode) {
  struct Case {
    int kswa;
    int placement;
    bool drawn;
  } cases[] = {{1, 0, true}, {0, 0, false}, {0, 1, true}};
  FreshWalk();  // a fresh drawing ends any placement; the cases redraw it
  for (const Case& c : cases) {
    ProgramSettings.sKSWA = c.kswa;
    QxViewInput.PlacementMode = c.placement;
    device_.Clear();
    view_.RedrawAll(0);
    // The four sides and three shadow lines.
    EXPECT_EQ(Calls("Polyline").size(), c.drawn ? 4u : 0u) << c.kswa << " " << c.placement;
  }
}

TEST_F(ScreenMarksTest, PlacementBandErasesItsPreviousPosition) {
  QxViewInput.PlacementMode = 3;
  // A 20 by 10 picture makes the expected rectangles easy to follow: placed at 10, 10 it ends at
  // 30, 20, and at 30, 40 it ends at 50, 50.
  QxPictureDraw.PictureRect = {0, 0, 20, 10};
  view_.DrawPaperPlacementBand(10, 10);
  EXPECT_EQ(Calls("Rectangle").size(), 1u);  // the first band erases nothing
  device_.Clear();
  view_.DrawPaperPlacementBand(30, 40);
  EXPECT_EQ(Calls("Rectangle"),
            (std::vector<std::string>{"Rectangle 10 10 30 20", "Rectangle 30 40 50 50"}));
  // One switch to XOR serves both the erasing and the new band.
  EXPECT_EQ(Calls("SetRop2 xor").size(), 1u) << device_.Text();
}

// The order of the checks matters here: the JWW case has five dimensions and is still refused,
// while the DXF cases with origin 2 get as far as the count.
TEST_F(ScreenMarksTest, DimensionCommandCheckByDrawingKind) {
  QxDrawingHeader& h = QxRecordBuffers.header;
  struct Case {
    int32_t kind;
    int16_t dxf_origin;
    int32_t dimensions;
    int result;
    const char* message;
  } cases[] = {
      {kSourceDxf, 0, 0, 0, nullptr},
      {kSourceJwc, 0, 0, 0, "JWCファイルでは利用できません"},
      {kSourceJww, 0, 5, 0, "JWWファイルでは利用できません"},
      {kSourceDxf, 2, 0, 1, "寸法図形が存在しません"},
      {kSourceDxf, 2, 3, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Messages of the previous case are dropped, so that the count of one below belongs to this
    // case alone.
    plat::testing::Ui().Reset();
    h.source_kind = c.kind;
    h.dxf_origin = c.dxf_origin;
    QxDimDraw.dimension_count = c.dimensions;
    EXPECT_EQ(view_.CheckDimensionCommand(), c.result) << c.kind;
    if (c.message != nullptr) {
      ASSERT_EQ(Shown().size(), 1u);
      EXPECT_EQ(Shown()[0], c.message);
    } else {
      EXPECT_TRUE(Shown().empty());
    }
  }
}

TEST_F(ScreenMarksTest, OnDrawPaintsNothingWhileSuspendedOrWhileAWriterRuns) {
  // Each condition is tried alone, with the other one off. The device text is compared after both
  // calls, so a paint in either would show.
  QxWalk.QxPaintSuspended = 1;
  view_.OnDraw(nullptr);
  QxWalk.QxPaintSuspended = 0;
  QxCulling.QxOutputMode = kOutputModePdf;
  view_.OnDraw(nullptr);
  QxCulling.QxOutputMode = kOutputModeScreen;
  EXPECT_EQ(device_.Text(), "");
  // The first paint shows the grey splash, then the walk runs.
  view_.ResetViewState();
  view_.OnDraw(nullptr);
  // The fill is expected as the second call; FillBackground likewise sets the background mode
  // before it fills.
  EXPECT_EQ(device_.calls().at(1), "FillRect 0 0 400 300 C0C0C0");
  EXPECT_FALSE(Calls("TextOut").empty());
  EXPECT_EQ(QxWalk.QxTallyDone, 1);
}

}  // namespace
}  // namespace view_test
