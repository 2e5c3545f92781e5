/*
 * Checks how the paper choosers pick a paper and a scale. Each test puts a window and a scale into
 * the shared header buffer, sets the reading settings its chooser uses, calls the chooser and
 * reads the result back from the same buffer. Nothing is passed as an argument except the flag of
 * FitPaperAndScale, so the window has to be set again before each case that depends on it. Paper
 * names are compared in UTF-8, although the header holds them in CP932.
 */
#include "store/paper.h"

#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "store/test_support.h"

namespace store_test {
namespace {

class PaperTest : public StoreTest {
 protected:
  // A reference to the shared buffer, not a copy: what a chooser writes is seen here at once.
  QxDrawingHeader& h = QxRecordBuffers.header;
  void Window(double w, double hgt, double scale, int32_t kind = kSourceDxf) {
    // Clears the whole header first, so that the window's lower corner is (0, 0) and no paper is
    // left over from the case before.
    h = {};
    h.source_kind = kind;
    h.ext_max_x = w;
    h.ext_max_y = hgt;
    h.scale = scale;
  }
  std::string Paper() const { return plat::text::Cp932ToUtf8(h.paper_name).text; }
};

// In the first case 60000 / 594 is about 101, which becomes 100. The paper window is then 59400
// units wide, slightly less than the drawing.
TEST_F(PaperTest, PaperFromExtents) {
  ProgramSettings.s6DDS = 2;
  struct Case {
    const char* what;
    double w, h, scale;
    const char* paper;
    double expected_scale;
  } cases[] = {
      {"60000 x 30000 at 1: scale to a multiple of 50", 60000, 30000, 1, "A2", 100},
      {"fits A3", 400, 250, 1, "A3", 1},
      {"scale 0 counts as 1", 500, 300, 0, "A2", 1},
      // Small on A4: the reading paper A2 at the first standard scale that holds it.
      {"small on A4", 100, 50, 1, "A2", 0.2},
      // 11000 units wide used to give the scale 0 (11000 / 594 = 18, to a multiple of 50).
      {"narrow but too wide for 10 m", 11000, 100, 1, "A2", 18},
      {"zero-size window", 0, 0, 1, "A2", 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window(c.w, c.h, c.scale);
    SetPaperFromExtents();
    EXPECT_EQ(Paper(), c.paper);
    EXPECT_DOUBLE_EQ(h.scale, c.expected_scale);
    EXPECT_GT(h.scale, 0);
    EXPECT_EQ(QxDrawingMode.QxFitPending, 1);
    EXPECT_DOUBLE_EQ(h.ext_max_x, h.paper_width * h.scale);
    EXPECT_DOUBLE_EQ(QxCulling.X2, h.ext_max_x);
    EXPECT_DOUBLE_EQ(QxCulling.Y2, h.ext_max_y);
  }
}

TEST_F(PaperTest, InfinitePaperWhenNothingHoldsTheDrawing) {
  // The scale follows the width (100); the height is then far beyond every paper.
  Window(60000, 1e9, 1);
  SetPaperFromExtents();
  EXPECT_EQ(Paper(), " ∞ ");
  EXPECT_DOUBLE_EQ(h.scale, 100);
  // This paper takes the window's size in drawing units, not divided by the scale of 100.
  EXPECT_DOUBLE_EQ(h.paper_width, 60000);
  EXPECT_DOUBLE_EQ(h.paper_height, 1e9);
}

// A2 needs 50000 / 594 = 84.2 for the width and 30000 / 420 = 71.4 for the height; 90 is the first
// standard scale that covers both.
TEST_F(PaperTest, ReadingPaperAtTheFirstFittingStandardScale) {
  ProgramSettings.s6DDS = 2;
  Window(50000, 30000, 1);
  ApplyPaperCodeAndFitScale();
  EXPECT_EQ(Paper(), "A2");
  EXPECT_DOUBLE_EQ(h.scale, 90);

  // A window that does not describe the drawing is replaced by the drawn extents.
  for (int32_t kind : {kSourceDxf, kSourceJwc}) {
    Window(10, 10, 1, kind);
    // Reset in each round, so that QxMoveToOrigin set for one source kind can't show up in the
    // next.
    QxReadingExtents = ReadingExtentsState{};
    QxReadingExtents.QxDrawnExtents = {0, 0, 500, 400};
    ApplyPaperCodeAndFitScale();
    EXPECT_EQ(QxReadingExtents.QxMoveToOrigin, kind == kSourceDxf ? 1 : 0);
    // The width is 500 and not a paper width times a scale, because this chooser leaves the paper
    // window unset.
    EXPECT_DOUBLE_EQ(h.ext_max_x, kind == kSourceDxf ? 500 : 10);
  }
}

TEST_F(PaperTest, PaperCodesOutsideTheTableGiveA2) {
  ProgramSettings.s6DSC = 50;
  // -1 and 12 lie just outside the twelve rows, numbered 0 to 11.
  for (int32_t code : {-1, 12, 99}) {
    ProgramSettings.s6DDS = code;
    SetPaperFromSettings();
    EXPECT_EQ(Paper(), "A2");
    EXPECT_DOUBLE_EQ(h.ext_max_x, 594 * 50);
  }
  ProgramSettings.s6DDS = 11;
  SetPaperFromSettings();
  EXPECT_EQ(Paper(), "100ｍ");
  EXPECT_DOUBLE_EQ(h.paper_height, 70710);
}

TEST_F(PaperTest, PaperFromWidth) {
  ProgramSettings.s6DSC = 1;
  struct Case {
    double w;
    const char* paper;
  } cases[] = {{594, "A2"}, {594.01, "A1"}, {100, "A4"}, {5000, "10ｍ"}};
  // A width equal to the paper's still fits; a hundredth more takes the next larger paper.
  for (const Case& c : cases) {
    Window(c.w, 10, 1);
    SetPaperFromWidth();
    EXPECT_EQ(Paper(), c.paper) << c.w;
  }
}

// At 1/2, A4 is only 148.5 units wide, too narrow for 150, while A3 holds 210.
TEST_F(PaperTest, FitForJwcadWriters) {
  struct Case {
    const char* what;
    double w, h, scale;
    int jw;
    const char* paper;
    double expected_scale;
  } cases[] = {
      {"150 x 100 at 1: lowered to 1/2, A3", 150, 100, 1, 3, "A3", 0.5},
      {"fills A1 already", 800, 500, 1, 1, "A1", 1},
      // 20 - 2 x 9 = 2, and 2 - 2 used to give 0: it goes on below 1 instead.
      {"scale a multiple of its step", 10, 10, 20, 4, "A4", 1.0 / 18},
      // A window without size used to loop for ever.
      {"zero-size window", 0, 0, 1, 4, "A4", 1},
      {"10 m paper", 9000, 7000, 1, 12, "10ｍ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window(c.w, c.h, c.scale);
    EXPECT_EQ(FitPaperAndScale(1), c.jw);
    EXPECT_EQ(Paper(), c.paper);
    // Compared with a tolerance, since 1/18 has no exact binary value.
    EXPECT_NEAR(h.scale, c.expected_scale, 1e-12);
  }
}

TEST_F(PaperTest, FitByReadingSettings) {
  ProgramSettings.s6DDS = 3;
  ProgramSettings.s6DSC = 10;
  ProgramSettings.s6DMO = 1;  // scale first
  // At scale 10 the drawing needs 500 mm: more than A3's 420, within A2's 594.
  Window(5000, 100, 1);
  EXPECT_EQ(FitPaperAndScale(0), 0);
  EXPECT_DOUBLE_EQ(h.scale, 10);
  EXPECT_EQ(Paper(), "A2");  // 500 mm wide
  EXPECT_DOUBLE_EQ(h.ext_max_x, 5940);
  ProgramSettings.s6DMO = 0;  // size first
  // Set again because the first call replaced the window by its paper's. On A3, 5000 / 420 = 11.9
  // leads to the scale 20.
  Window(5000, 100, 1);
  FitPaperAndScale(0);
  EXPECT_EQ(Paper(), "A3");
  EXPECT_DOUBLE_EQ(h.scale, 20);
}

}  // namespace
}  // namespace store_test
