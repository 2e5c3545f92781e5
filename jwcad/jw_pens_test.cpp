/*
 * Checks the pen lookups inside and outside their ranges. The width 0x103 is returned whole, while
 * its low byte, 0x103 & 0xFF = 3, is the index that gives line weight 5.
 */
#include "jwcad/jw_pens.h"

#include <gtest/gtest.h>

#include "jwcad/test_support.h"

namespace {

using JwPensTest = jwcad_test::JwcadTest;

TEST_F(JwPensTest, PensMapToSettingsAndToWhatJwcCarries) {
  const struct {
    int pen, colour, jwc_pen;
  } cases[] = {{0, 0, 1}, {1, 4, 1}, {2, 7, 2}, {6, 5, 6},   {7, 137, 3},
               {8, 230, 5}, {9, 231, 2}, {10, 0, 1}, {12, 0, 1}, {-1, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pen);
    EXPECT_EQ(JwPenColour(c.pen), c.colour);
    EXPECT_EQ(MapJwcPen(c.pen), c.jwc_pen);
  }
  ProgramSettings.s7LW[2] = 0x103;  // only the low byte is a line-weight index
  EXPECT_EQ(JwPenLineweight(3), 5);
  EXPECT_EQ(JwPenWidthSetting(3), 0x103);
  EXPECT_EQ(JwPenLineweight(11), 0);
}

}  // namespace
