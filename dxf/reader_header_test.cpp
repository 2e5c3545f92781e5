/*
 * Tests the header variable readers through whole reads and the inch scaling also on its own. A
 * typical test puts a few variables into a HEADER section, adds one POINT so that there is a
 * drawing, and checks the fields of the central file or the reader's global state afterwards.
 * ProgramSettings is shared between reads, so the tests that depend on a setting assign it before
 * each one.
 */
#include "dxf/reader_header.h"

#include <gtest/gtest.h>

#include "dxf/reader_test_support.h"

namespace dxf_test {
namespace {

// The smallest entity content used here, for tests in which the header alone matters.
std::string Point() {
  return Pairs({{0, "POINT"}, {8, "0"}, {10, "1"}, {20, "2"}});
}

TEST_F(ReaderTest, AcadVerNamesTheVersionAndSwitchesTextsToUtf8) {
  struct Case {
    const char* value;
    int32_t dun;  // 6DUN
    const char* eol;
    const char* text;
    int32_t utf8;
  };
  // The rows pair a version with the things that can change its result: a CR file gains "(MAC)",
  // 6DUN at 1 keeps AC1024 from switching to UTF-8, and AC1032, which has no release name, shows
  // its raw value.
  const Case cases[] = {
      {"AC1009", 0, "\r\n", "DXF Ver R12", 0},    {"AC1009", 0, "\r", "DXF Ver R12(MAC)", 0},
      {"AC1015", 0, "\n", "DXF Ver 2000", 0},     {"AC1018", 0, "\r\n", "DXF Ver 2005", 0},
      {"AC1021", 0, "\r\n", "DXF Ver 2007", 1},   {"AC1024", 1, "\r\n", "DXF Ver 2010", 0},
      {"AC1032", 0, "\r\n", "DXF Ver AC1032", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ProgramSettings.s6DUN = c.dun;
    // Built in a single Pairs call so that c.eol applies to all lines of the file. $INSBASE has no
    // reader of its own; its group 9 is what ends the reading of $ACADVER.
    const std::string file = Pairs({{0, "SECTION"},
                                    {2, "HEADER"},
                                    {9, "$ACADVER"},
                                    {1, c.value},
                                    {9, "$INSBASE"},
                                    {10, "0"},
                                    {0, "ENDSEC"},
                                    {0, "SECTION"},
                                    {2, "ENTITIES"},
                                    {0, "POINT"},
                                    {8, "0"},
                                    {10, "1"},
                                    {20, "2"},
                                    {0, "ENDSEC"},
                                    {0, "EOF"}},
                                   c.eol);
    ASSERT_EQ(Read(file), 0) << Shown();
    EXPECT_EQ(QxDxfReader.DxfVersionText, c.text);
    EXPECT_EQ(QxDxfReader.utf8_names, c.utf8);
  }
}

TEST_F(ReaderTest, UserR5TellsADrawingOfAutoCadOrigin) {
  struct Case {
    const char* name;
    std::vector<Pair> after;
    int16_t origin;
  };
  // In the last case the section ends right after $USERR5. The probe stops at that group 0 without
  // having met a wrong name, so the origin is 1 just as for the full sequence.
  const std::vector<Case> cases = {
      {"three names",
       {{9, "$WORLDVIEW"}, {70, "1"}, {9, "$SHADEDGE"}, {70, "3"}, {9, "$SHADEDIF"}, {70, "70"}},
       1},
      {"another name", {{9, "$TILEMODE"}, {70, "1"}}, 0},
      {"last variable", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set back to 1 each time, because a read that finds another origin clears it and the next
    // case would start from 0.
    ProgramSettings.sVDDM = 1;
    std::vector<Pair> header = {{9, "$USERR5"}, {40, "0.0"}};
    header.insert(header.end(), c.after.begin(), c.after.end());
    const Central d = ReadOk(Section("HEADER", Pairs(header)) + EntitiesFile(Point()));
    EXPECT_EQ(d.header.dxf_origin, c.origin);
    // The setting is only ever cleared by the probe, so with origin 1 it must still have the value
    // given above.
    EXPECT_EQ(ProgramSettings.sVDDM, c.origin == 0 ? 0 : 1);
  }
}

TEST_F(ReaderTest, ExtentsVariablesAndLimits) {
  struct Case {
    const char* name;
    std::vector<Pair> header;
    QxExtents copy;
    double min_x, min_y;
  };
  // In the first case $EXTMIN and $EXTMAX use up the two variables that are taken, so the limits
  // change nothing. In the second, 1e20 is beyond 1e18 and resets the count to -30; now the limits
  // are taken as well, and -10, 420 and 297 widen what $EXTMAX gave. The third shows that a
  // lower-case maximum name is recognised.
  const std::vector<Case> cases = {
      {"limits ignored after valid extents",
       {{9, "$EXTMIN"},
        {10, "0"},
        {20, "0"},
        {9, "$EXTMAX"},
        {10, "100"},
        {20, "50"},
        {9, "$LIMMIN"},
        {10, "-10"},
        {20, "-10"},
        {9, "$LIMMAX"},
        {10, "420"},
        {20, "297"}},
       {0, 0, 100, 50},
       0,
       0},
      {"limits merged after an extent out of range",
       {{9, "$EXTMIN"},
        {10, "1e20"},
        {20, "0"},
        {9, "$EXTMAX"},
        {10, "100"},
        {20, "50"},
        {9, "$LIMMIN"},
        {10, "-10"},
        {20, "-10"},
        {9, "$LIMMAX"},
        {10, "420"},
        {20, "297"}},
       {-10, -10, 420, 297},
       -10,
       -10},
      {"maximum names in any case",
       {{9, "$EXTMIN"}, {10, "5"}, {20, "6"}, {9, "$extmax"}, {10, "100"}, {20, "50"}},
       {5, 6, 100, 50},
       5,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Read(Section("HEADER", Pairs(c.header)) + EntitiesFile(Point())), 0) << Shown();
    // The copy is made at the end of each extents variable, so it shows the header's extents as
    // they stood after the last one.
    const QxExtents& e = QxReadingExtents.QxHeaderExtentsCopy;
    EXPECT_EQ(e.min_x, c.copy.min_x);
    EXPECT_EQ(e.min_y, c.copy.min_y);
    EXPECT_EQ(e.max_x, c.copy.max_x);
    EXPECT_EQ(e.max_y, c.copy.max_y);
    // The minimum point follows the last minimum taken: 0 when the limits are ignored, -10 when
    // $LIMMIN is merged.
    EXPECT_EQ(QxDxfReader.min_point_x, c.min_x);
    EXPECT_EQ(QxDxfReader.min_point_y, c.min_y);
    // The entities are shifted by the minimum point.
    EXPECT_EQ(QxDxfReader.model_offset_x, c.min_x);
  }
}

TEST_F(ReaderTest, PaperLimitsAndDimScale) {
  // Two point variables in a row check that the first reader returns right after its group 20 and
  // leaves the next name for the pair loop. The negative minimum differs from the maximum in each
  // field, so swapped fields would show.
  const Central d = ReadOk(FixedHeader(Pairs({{9, "$PLIMMAX"},
                                              {10, "420"},
                                              {20, "297"},
                                              {9, "$PLIMMIN"},
                                              {10, "-1"},
                                              {20, "-2"},
                                              {9, "$DIMSCALE"},
                                              {40, "50"}})) +
                           EntitiesFile(Point()));
  EXPECT_EQ(d.header.plim_max_x, 420);
  EXPECT_EQ(d.header.plim_max_y, 297);
  EXPECT_EQ(d.header.plim_min_x, -1);
  EXPECT_EQ(d.header.plim_min_y, -2);
  // Checks that the variable was noticed; the scale finally stored is not looked at here.
  EXPECT_EQ(QxReadingExtents.QxDimScaleGiven, 1);
}

TEST_F(ReaderTest, InchDrawingsAreConvertedOnlyWhenAskedAndAnswered) {
  // Holds one entity of each kind that matters: the line for two points, the circle for a point
  // with a radius, and the XLINE for a type that is not scaled.
  const std::string file =
      FixedHeader(Pairs({{9, "$MEASUREMENT"}, {70, "0"}})) + EntitiesFile(Pairs({{0, "LINE"},
                                                                                 {8, "0"},
                                                                                 {10, "0"},
                                                                                 {20, "0"},
                                                                                 {11, "10"},
                                                                                 {21, "0"},
                                                                                 {0, "CIRCLE"},
                                                                                 {8, "0"},
                                                                                 {10, "4"},
                                                                                 {20, "0"},
                                                                                 {40, "1"},
                                                                                 {0, "XLINE"},
                                                                                 {8, "0"},
                                                                                 {10, "5"},
                                                                                 {20, "5"},
                                                                                 {11, "1"},
                                                                                 {21, "0"}}));
  struct Case {
    const char* name;
    int32_t inch_switch;
    int answer;
    bool asked;
    double factor;
  };
  // The first case would answer Yes if it were asked, so an unscaled result there proves that the
  // switch alone prevents the conversion.
  for (const Case& c : {Case{"switch off", 0, plat::ui::kIdYes, false, 1},
                        Case{"answered No", 1, plat::ui::kIdNo, true, 1},
                        Case{"answered Yes", 1, plat::ui::kIdYes, true, 25.4}}) {
    SCOPED_TRACE(c.name);
    // Comes before the answer is queued: the case with the switch off never asks and leaves its
    // answer unused.
    plat::testing::Ui().Reset();
    plat::testing::Ui().PushAnswer(c.answer);
    DxfReadOptions options;
    options.inch_switch = c.inch_switch;
    const Central d = ReadOk(file, options);
    EXPECT_EQ(Shown().find("インチ規格の可能性があるデータを読み込みました") != std::string::npos,
              c.asked);
    // With the factor 25.4 the line end moves from 10 to 254, the circle centre from 4 to 101.6
    // and its radius from 1 to 25.4.
    EXPECT_DOUBLE_EQ(d.entities[0].x2, 10 * c.factor);
    EXPECT_DOUBLE_EQ(d.entities[1].x1, 4 * c.factor);
    EXPECT_DOUBLE_EQ(d.entities[1].radius, 1 * c.factor);
    // XLINE records keep their coordinates.
    EXPECT_EQ(d.entities[2].type, kEntXline);
    // Stays 5 in all three cases, so it is compared without the factor.
    EXPECT_EQ(d.entities[2].x1, 5);
  }
}

// Calls the scaling functions directly, without the reader fixture, and therefore resets the
// shared record buffers itself.
TEST(InchScaling, HeaderAndRecordsByType) {
  ResetRecordBuffers();
  QxDrawingHeader& h = QxRecordBuffers.header;
  h.paper_width = 10;
  h.ext_max_y = 2;
  h.plim_max_x = 1;
  h.scale = 4;
  ScaleHeaderInch();
  EXPECT_DOUBLE_EQ(h.paper_width, 254);
  EXPECT_DOUBLE_EQ(h.ext_max_y, 50.8);
  EXPECT_DOUBLE_EQ(h.plim_max_x, 25.4);
  EXPECT_DOUBLE_EQ(h.scale, 100);  // x 25, not 25.4

  // Each flag names a group of fields that the type is expected to scale beyond its first point,
  // which the listed types share.
  struct Case {
    int32_t type;
    bool second_point, radius, corners;
  };
  // Type 18 stands for the types that the scaling does not list: even its first point must stay at
  // 1.
  for (const Case& c :
       {Case{1, true, false, false}, Case{2, false, true, false}, Case{3, false, false, false},
        Case{5, true, false, false}, Case{6, false, false, false}, Case{8, true, false, true},
        Case{18, false, false, false}}) {
    SCOPED_TRACE(c.type);
    QxEntityRecord r = {};
    r.type = c.type;
    // All checked fields start at 1, so a scaled one reads 25.4 and an untouched one 1, and a
    // field scaled twice would show as 645.16.
    r.x1 = r.x2 = r.x4 = r.radius = r.width_factor = 1;
    ScaleEntityRecordInch(&r);
    const double moved = c.type == 18 ? 1 : 25.4;
    EXPECT_DOUBLE_EQ(r.x1, moved);
    EXPECT_DOUBLE_EQ(r.x2, c.second_point ? 25.4 : 1);
    EXPECT_DOUBLE_EQ(r.radius, c.radius ? 25.4 : 1);
    EXPECT_DOUBLE_EQ(r.x4, c.corners ? 25.4 : 1);
    // A ratio has no unit and must stay the same for every type.
    EXPECT_DOUBLE_EQ(r.width_factor, 1);
  }
}

}  // namespace
}  // namespace dxf_test
