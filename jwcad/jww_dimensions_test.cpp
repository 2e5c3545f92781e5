#include "jwcad/jww_dimensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "jwcad/jww_reader_test_support.h"

namespace jwcad_test {
namespace {

using jww_test::Head;
using jww_test::JwwFile;
using jww_test::Texted;

QxDimRecord Dim(double x1, double y1, double x2, double y2, double text_angle, double tx,
                double ty) {
  QxDimRecord d = {};
  d.dim_x1 = x1;
  d.dim_y1 = y1;
  d.dim_x2 = x2;
  d.dim_y2 = y2;
  d.text_angle = text_angle;
  d.text_x = tx;
  d.text_y = ty;
  d.text_height = 2;
  d.text_len = 4;
  return d;
}

// The line's angle came from atan(dy / dx): a vertical line divided by zero, a line of no
// length gave a NaN. Either direction of a line is the same line.
TEST(ClassifyDimensionText, ComparesTheTextWithTheLine) {
  struct Case {
    QxDimRecord d;
    int placement;
  };
  const Case cases[] = {
      {Dim(0, 0, 10, 0, 0, 3, 1), 0},
      {Dim(10, 0, 0, 0, 0, 3, 1), 0},       // drawn the other way
      {Dim(0, 0, 0, 10, 90, -1, 3), 0},     // vertical
      {Dim(0, 10, 0, 0, 90, -1, 3), 0},
      {Dim(0, 0, 10, 0, 30, 3, 1), 1},      // the text turned against the line
      {Dim(0, 0, 0, 0, 0, 0, 0), 0},        // no length
      {Dim(0, 0, 10, 0, 0, 20, 20), 2},     // the text beside the line in x and y
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ClassifyDimensionText(cases[i].d), cases[i].placement) << i;
  }
}

TEST_F(JwwReaderTest, DimensionTextsAreCutOnCharacters) {
  JwwFile f(420);
  f.Dimension(Head(), 0, 0, 10, 0, Texted(std::string(46, '1') + Sj("㎜"), 0, 1));
  f.Dimension(Head(), 0, 0, 10, 0, Texted(std::string(60, '2'), 0, 1));
  ASSERT_EQ(Read(f), 0);
  Central c;
  Load(&c);
  const auto dims = c.OfType(kEntDim);
  ASSERT_EQ(dims.size(), 2u);
  EXPECT_EQ(c.Dim(*dims[0]).text_len, 46);
  EXPECT_EQ(c.Dim(*dims[1]).text_len, 47);
  EXPECT_EQ(std::string(c.Dim(*dims[1]).text), std::string(47, '2'));
}

// Older drawings hold no CDataSunpou: a marked line followed on its layer by marked point,
// point, line, line, text (or point, line, text) is a dimension. The last one of the file,
// followed by a plain line, is one too (it was missed when five marked records did not
// follow it).
TEST_F(JwwReaderTest, MarkedSequencesBecomeDimensions) {
  JwwFile f(351);
  const Head line = Head().On(0, 1).Flags(0x2000);
  const Head point = Head().On(0, 1).Flags(0x40);
  const Head text = Head().On(0, 1).Flags(0x10);
  f.Line(line, 0, 0, 10, 0);  // the dimension line
  f.Point(point, 0, 0);
  f.Point(point, 10, 0);
  f.Line(line, 0, 0, 0, -3);  // extension lines
  f.Line(line, 10, 0, 10, -3);
  f.Text(text, Texted("1000", 4, 0.5));
  f.Line(Head().On(0, 2).Flags(0x2000), 0, 20, 5, 20);  // on another layer: no dimension
  f.Point(point, 0, 20);
  f.Line(Head().On(0, 1), 50, 50, 60, 60);
  f.Line(line, 0, 40, 8, 40);
  f.Point(point, 0, 40);
  f.Line(line, 8, 40, 8, 37);
  f.Text(text, Texted("800", 3, 40.5));
  f.Line(Head().On(0, 1), 70, 70, 80, 80);
  ASSERT_EQ(Read(f), 0);
  Central c;
  Load(&c);
  const auto dims = c.OfType(kEntDim);
  ASSERT_EQ(dims.size(), 2u);
  const QxDimRecord& first = c.Dim(*dims[0]);
  EXPECT_STREQ(first.text, "1000");
  EXPECT_EQ(first.dim_number, 1);
  EXPECT_EQ(first.dim_x1, 21000);
  EXPECT_EQ(first.dim_x2, 22000);
  // The extension lines' far ends.
  EXPECT_EQ(first.ext_y1, 14850 - 300);
  EXPECT_EQ(first.ext_x2, 22000);
  EXPECT_EQ(first.ext_y2, 14850 - 300);
  const QxDimRecord& second = c.Dim(*dims[1]);
  EXPECT_STREQ(second.text, "800");
  // One extension line: the other end moved by the same vector.
  EXPECT_EQ(second.ext_x1, 21000);
  EXPECT_EQ(second.ext_y1, 14850 + 4000 - 300);
  // The texts of both are dropped; the group of each holds its parts.
  EXPECT_EQ(c.OfType(kEntDropped).size(), 2u);
  EXPECT_EQ(c.OfType(kEntText).size(), 0u);
  EXPECT_EQ(c.header.dim_count, 2);
  EXPECT_EQ(c.header.dim_arrow_ends, 1);  // a point part was found
  ASSERT_GE(c.dims.size(), 1u);
  const QxDimRecord& head = c.Dim(c.dims[0]);
  EXPECT_STREQ(head.text, "1000");
  EXPECT_EQ(head.group_count, 5);  // the head, two points, two extension lines
  EXPECT_EQ(c.dims[1].type, kEntPoint);
  EXPECT_EQ(c.Dim(c.dims[static_cast<size_t>(head.group_count)]).group_start,
            head.group_count);
}

}  // namespace
}  // namespace jwcad_test
