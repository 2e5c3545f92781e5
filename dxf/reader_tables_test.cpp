/*
 * Runs small DXF texts through the whole reader and checks the layers, linetypes and styles in the
 * central file it writes. A test joins its tables from the pair helpers, changes ProgramSettings
 * where a setting matters, calls ReadOk and compares the records of the returned Central. Name
 * resolving happens during the read, so it is judged by the numbers and codes the entities end up
 * with, and a setting must be in place before ReadOk. StyleWidthFactor is called directly and
 * works on the style table the read left in QxDxfReader, which lasts until the fixture's TearDown
 * resets it.
 */
#include "dxf/reader_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/reader_test_support.h"

namespace dxf_test {
namespace {

// Gives no colour and no linetype group, so what a test sees of these on the point comes from the
// layer or a default. x is text because it goes into the file as it stands.
std::string PointOn(const char* layer, const char* x = "1") {
  return Pairs({{0, "POINT"}, {8, layer}, {10, x}, {20, "1"}});
}

// An LTYPE entry with dash elements.
std::string Linetype(const char* name, std::vector<double> elements) {
  // Group 73 announces the number of elements and must agree with the group 49 pairs appended
  // below. An empty list gives "0" and no 49 at all, which is the entry without dashes. Group 40
  // stays "1" whatever the elements add up to.
  std::vector<Pair> p = {{0, "LTYPE"}, {2, name},  {70, "0"},
                         {3, "desc"},  {72, "65"}, {73, std::to_string(elements.size())},
                         {40, "1"}};
  for (double e : elements) p.push_back({49, std::to_string(e)});
  return Pairs(p);
}

TEST_F(ReaderTest, LinetypesAreClassifiedByTheirDashes) {
  struct Case {
    const char* name;
    std::vector<double> elements;
    int32_t code;
  };
  // The names D1 to P2 say nothing of the class, so the code has to follow from the elements. Two
  // elements give the dot and dashed kinds, told apart by length: a 0.5 dash is a dot, 12.7 with a
  // 6.35 gap is kLtDashed2, 2.5 with a gap of 10 is kLtDashed. Four elements give the center kinds
  // and six the phantom kinds. HIDDEN2 also has two elements but is expected as kLtHidden.
  const std::vector<Case> cases = {
      {"D1", {0.5, -0.25}, kLtDot},
      {"D2", {12.7, -6.35}, kLtDashed2},
      {"D3", {2.5, -10}, kLtDashed},
      {"C1", {0, -1, 5, -1}, kLtCenter},
      {"C2", {10, -2, 1, -2}, kLtCenter2},
      {"C3", {20, -2, 3, -2}, kLtCenter},
      {"P1", {10, -2, 0.5, -2, 0.5, -2}, kLtPhantom},
      {"P2", {10, -2, 2, -2, 2, -2}, kLtPhantom2},
      {"HIDDEN2", {5, -2}, kLtHidden},
  };
  std::string table = Pairs({{0, "TABLE"}, {2, "LTYPE"}}) + Linetype("CONTINUOUS", {1, -1}) +
                      Linetype("SOLIDISH", {});
  for (const Case& c : cases) table += Linetype(c.name, c.elements);
  table += Pairs({{0, "ENDTAB"}});
  ProgramSettings.s6RHD = 1;
  // The BLOCKS section adds the auxiliary-line layer once a HIDDEN linetype was classed.
  const Central d = ReadOk(Drawing(PointOn("0"), table, Pairs({{0, "BLOCK"}})));
  ASSERT_EQ(d.linetypes.size(), cases.size());  // CONTINUOUS and entries without dashes left out
  // Comparing by index also checks that records keep the file order and that the two skipped
  // entries, which come first in the table, leave no gaps.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_STREQ(d.linetypes[i].name, cases[i].name);
    EXPECT_EQ(d.linetypes[i].code, cases[i].code);
  }
  EXPECT_EQ(d.header.linetype_count, static_cast<int32_t>(cases.size()));
  const QxLayerRecord* aux = d.Layer("_D_ADD");
  ASSERT_NE(aux, nullptr);
  EXPECT_EQ(aux->colour, 8);
  EXPECT_EQ(aux->linetype, kLtHidden);
  // Masked because only bit 0 matters here; the same bit is set for layers that are off or frozen
  // in the layer entry test.
  EXPECT_EQ(aux->flags & 1, 1);
}

TEST_F(ReaderTest, LinetypeNamesResolveBySettingOrTable) {
  // Layer "0" is CONTINUOUS, which a linetype by layer takes.
  const std::string table = Pairs({{0, "TABLE"}, {2, "LTYPE"}}) + Linetype("MINE", {12.7, -6.35}) +
                            Pairs({{0, "ENDTAB"}}) + LayerTable({{"0", 7}});
  // lnr goes into s6LNR, which decides how a linetype name is looked up.
  struct Case {
    int32_t lnr;
    const char* name;
    int32_t code;
  };
  // MINE has the elements 12.7, -6.35 and so gets kLtDashed2 from the file's own table. HIDDEN has
  // no entry there: with setting 0 it ends as continuous, with 2 it is known by its name, in
  // exactly this case, since "hidden" is not. Setting 1 knows "center" in small letters. By layer
  // and continuous give the same code here, as the layer itself is continuous.
  const Case cases[] = {
      {0, "BYBLOCK", kLtByBlock}, {0, "bylayer", kLtContinuous}, {0, "Continuous", kLtContinuous},
      {0, "MINE", kLtDashed2},    {0, "UNKNOWN", kLtContinuous}, {0, "HIDDEN", kLtContinuous},
      {2, "HIDDEN", kLtHidden},   {2, "hidden", kLtContinuous},  {1, "center", kLtCenter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture resets the reader's state once per test, not per pass, so each further pass also
    // relies on ReadDxfFile starting anew.
    ProgramSettings.s6LNR = c.lnr;
    const Central d = ReadOk(Drawing(
        Pairs({{0, "LINE"}, {8, "0"}, {6, c.name}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}),
        table));
    ASSERT_EQ(d.entities.size(), 1u);
    EXPECT_EQ(d.entities[0].linetype, c.code);
  }
}

TEST_F(ReaderTest, LayerEntriesBecomeLayerRecords) {
  const std::string table = Pairs(
      {{0, "TABLE"}, {2, "LAYER"},  {0, "LAYER"},      {2, "OFF"},    {62, "-5"},   {70, "0"},
       {0, "LAYER"}, {2, "FROZEN"}, {62, "1"},         {70, "1"},     {0, "LAYER"}, {2, "VPFROZEN"},
       {62, "1"},    {70, "2"},     {0, "LAYER"},      {2, "LOCKED"}, {62, "2"},    {70, "4"},
       {370, "13"},  {0, "LAYER"},  {2, "defpoints"},  {62, "7"},     {0, "LAYER"}, {2, "WIDE"},
       {62, "3"},    {370, "211"},  {6, "CONTINUOUS"}, {0, "ENDTAB"}});
  ProgramSettings.s6DLS = 1;
  const Central d = ReadOk(Drawing(PointOn("WIDE"), table));
  struct Case {
    const char* name;
    int32_t colour, flags;
    int16_t pen;
  };
  // A negative colour means off: -5 is stored as colour 5 with flag 1. Group 70 values 1 and 2
  // both become flag 1, while 4 stays 4. "defpoints" has no group 70 and still gets flag 1.
  // Weights 13 and 211 become pens 1 and 8, and a layer without group 370 gets pen 0.
  for (const Case& c :
       {Case{"OFF", 5, 1, 0}, Case{"FROZEN", 1, 1, 0}, Case{"VPFROZEN", 1, 1, 0},
        Case{"LOCKED", 2, 4, 1}, Case{"defpoints", 7, 1, 0}, Case{"WIDE", 3, 0, 8}}) {
    SCOPED_TRACE(c.name);
    const QxLayerRecord* l = d.Layer(c.name);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->colour, c.colour);
    EXPECT_EQ(l->flags, c.flags);
    EXPECT_EQ(l->pen_width, c.pen);
  }
  const QxLayerRecord* wide = d.Layer("WIDE");
  EXPECT_EQ(wide->linetype, kLtContinuous);
  EXPECT_EQ(wide->use_count, 1);
  // WIDE is the sixth entry of the table but the only layer in use, so its out_number is 1. Layers
  // without a use get no place, shown by the -1 of OFF.
  EXPECT_EQ(wide->out_number, 1);
  EXPECT_EQ(d.Layer("OFF")->out_index, -1);
  EXPECT_EQ(d.header.used_layer_count, 1);
}

// The pairs 5/6, 13/14, 20/21 and 70/71 pin upper limits that belong to the lower class: 13 is
// still class 1, 14 is class 2. Above 70 everything tried is class 8. Negative weights land where
// their magnitude would: -3 in class 0, -13 in class 1 like 13.
TEST(LineweightClasses, ByHundredthsOfAMillimetre) {
  const std::pair<int32_t, int16_t> cases[] = {
      {0, 0},  {5, 0},  {6, 1},  {13, 1}, {14, 2},  {20, 2}, {21, 3}, {30, 3}, {40, 4},
      {50, 5}, {60, 6}, {70, 7}, {71, 8}, {211, 8}, {-1, 0}, {-3, 0}, {-13, 1}};
  for (const auto& [weight, cls] : cases) {
    EXPECT_EQ(LineweightToPenClass(weight), cls) << weight;
  }
}

TEST_F(ReaderTest, LayerNamesResolveAnyCaseAndCountTheirUses) {
  const std::string file = Drawing(
      PointOn("wall") + PointOn("WALL") + PointOn("BYLAYER") + PointOn("NOWHERE") + PointOn("") +
          PointOn("wall"),  // found again after other names
      LayerTable({{"A0", 2}, {"Wall", 3}}));
  ProgramSettings.s6DLP = 0;
  const Central d = ReadOk(file);
  EXPECT_EQ(d.entities[0].layer, 2);
  EXPECT_EQ(d.entities[1].layer, 2);
  EXPECT_EQ(d.entities[2].layer, 0);
  EXPECT_EQ(d.entities[3].layer, 1);   // a name no layer has
  EXPECT_EQ(d.entities[3].colour, 2);  // ... takes layer 1's colour
  EXPECT_EQ(d.entities[4].layer, 0);
  EXPECT_EQ(d.entities[5].layer, 2);
  EXPECT_EQ(d.Layer("Wall")->use_count, 3);
  // NOWHERE fell back to A0 as layer 1, but the fallback is not counted as a use; the three uses
  // of Wall are its three points in either case.
  EXPECT_EQ(d.Layer("A0")->use_count, 0);
}

// The second point matches the second layer exactly, yet the first match without regard to case
// wins, and both uses are counted there.
TEST_F(ReaderTest, LayerNamesEqualButForTheirCaseResolveToTheFirst) {
  ProgramSettings.s6DLS = 1;
  ProgramSettings.s6DLP = 0;
  const Central d =
      ReadOk(Drawing(PointOn("WALL") + PointOn("wall"), LayerTable({{"Wall", 2}, {"wall", 3}})));
  EXPECT_EQ(d.entities[0].layer, 1);
  EXPECT_EQ(d.entities[1].layer, 1);
  EXPECT_EQ(d.Layer("Wall")->use_count, 2);
}

TEST_F(ReaderTest, LayersAreSortedByNameAndReferencesFollow) {
  const std::string layers = LayerTable({{"b", 1}, {"A", 2}, {"a1", 3}, {"0", 4}});
  // A block read before the sort refers to "b" by its old number.
  const std::string blocks = Pairs({{0, "BLOCK"},
                                    {8, "0"},
                                    {2, "BL"},
                                    {10, "0"},
                                    {20, "0"},
                                    {0, "POINT"},
                                    {8, "b"},
                                    {10, "1"},
                                    {20, "1"},
                                    {0, "ENDBLK"}});
  struct Case {
    const char* name;
    int32_t sort_off;  // 6DLS
    std::vector<const char*> order;
  };
  // Sorting moves "b" from number 1 to number 4, so a reference left unchanged would then name
  // layer "0".
  for (const Case& c :
       {Case{"sorted", 0, {"0", "A", "a1", "b"}}, Case{"not sorted", 1, {"b", "A", "a1", "0"}}}) {
    SCOPED_TRACE(c.name);
    ProgramSettings.s6DLS = c.sort_off;
    const Central d =
        ReadOk(Drawing(PointOn("b") + PointOn("A") + PointOn("b"), layers, blocks));
    ASSERT_EQ(d.layers.size(), c.order.size());
    for (size_t i = 0; i < c.order.size(); ++i) EXPECT_STREQ(d.layers[i].name, c.order[i]);
    // Every reference names the layer it named in the file (a name met before the sort too).
    EXPECT_STREQ(d.layers[d.entities[0].layer - 1].name, "b");
    EXPECT_STREQ(d.layers[d.entities[1].layer - 1].name, "A");
    EXPECT_STREQ(d.layers[d.entities[2].layer - 1].name, "b");
    // The index below needs a record, and layer numbers count from 1, hence the -1.
    ASSERT_EQ(d.contents.size(), 1u);
    EXPECT_STREQ(d.layers[d.contents[0].layer - 1].name, "b");
    // Colour 1 is that of layer "b". Taken by the old number after the sort it would be 4, the
    // colour of layer "0".
    EXPECT_EQ(d.contents[0].colour, 1);
    for (const QxLayerRecord& l : d.layers) EXPECT_EQ(l.sort_len + l.sort_mark, 0);
  }
  // Three layers are left in their order.
  const Central three = ReadOk(Drawing(PointOn("b"), LayerTable({{"b", 1}, {"A", 2}, {"0", 3}})));
  EXPECT_STREQ(three.layers[0].name, "b");
}

// "10" stands before "1" and "AB" before "A" in the table, so the expected order can only come
// from the sort. s6DLS is left at the fixture's value, which has sorting on.
TEST_F(ReaderTest, ShorterNamesSortBeforeTheNamesTheyBegin) {
  const Central d = ReadOk(
      Drawing(PointOn("0"), LayerTable({{"10", 1}, {"AB", 1}, {"1", 1}, {"A", 1}, {"0", 1}})));
  const char* order[] = {"0", "1", "10", "A", "AB"};
  for (size_t i = 0; i < 5; ++i) EXPECT_STREQ(d.layers[i].name, order[i]);
}

TEST_F(ReaderTest, LayersBeyondTheCeilingAreCountedNotKept) {
  // Regression: the records went on past 255 while the header count stopped, and the
  // assembly refused the drawing.
  std::string table = Pairs({{0, "TABLE"}, {2, "LAYER"}});
  for (int i = 1; i <= 257; ++i) {
    table += Pairs({{0, "LAYER"}, {2, "L" + std::to_string(i)}, {62, "3"}});
  }
  table += Pairs({{0, "ENDTAB"}});
  // Unsorted, so that layer L255 keeps the number 255.
  ProgramSettings.s6DLS = 1;
  ProgramSettings.s6DLP = 0;
  const Central d = ReadOk(Drawing(PointOn("L257") + PointOn("L255"), table));
  EXPECT_EQ(d.layers.size(), 255u);
  EXPECT_EQ(d.header.layer_count, 255);
  // The message gives the number of layers read, 257, while records and header stop at 255.
  EXPECT_NE(Shown().find("読み込みレイヤー数:257"), std::string::npos) << Shown();
  // L257 was not kept, so it is treated like any unknown name and gets layer 1.
  EXPECT_EQ(d.entities[0].layer, 1);
  EXPECT_EQ(d.entities[1].layer, 255);
}

TEST_F(ReaderTest, ExtraLayersStopAtTheCeiling) {
  // Regression: the point layer was added beyond 255 layers.
  std::string table = Pairs({{0, "TABLE"}, {2, "LAYER"}});
  for (int i = 1; i <= 255; ++i) table += Pairs({{0, "LAYER"}, {2, "L" + std::to_string(i)}});
  table += Pairs({{0, "ENDTAB"}});
  // Drawing has no place for additional header variables, so the sections are joined by hand. This
  // $USERR5 value gives dxf_origin 1, for which points are sent to "_J_POINT".
  const std::string header = FixedHeader(Pairs({{9, "$USERR5"}, {40, "0"}}));
  const Central d = ReadOk(header + Section("TABLES", table) +
                           Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "X"}, {0, "ENDBLK"}})) +
                           EntitiesFile(PointOn("L2")));
  EXPECT_EQ(d.header.dxf_origin, 1);
  EXPECT_EQ(d.layers.size(), 255u);
  EXPECT_EQ(d.Layer("_J_POINT"), nullptr);
  EXPECT_EQ(d.entities[0].layer, 1);  // "_J_POINT" is not there
}

TEST_F(ReaderTest, PointsOfAutoCadDrawingsGoToThePointLayer) {
  const std::string header = FixedHeader(Pairs({{9, "$USERR5"}, {40, "0"}}));
  const Central d =
      ReadOk(header + Section("BLOCKS", Pairs({{0, "BLOCK"}, {2, "X"}, {0, "ENDBLK"}})) +
             EntitiesFile(PointOn("0")));
  const QxLayerRecord* p = d.Layer("_J_POINT");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->colour, 7);
  EXPECT_EQ(p->flags & 1, 1);
  // The point was written on layer "0", so its own layer name is replaced.
  EXPECT_STREQ(d.layers[d.entities[0].layer - 1].name, "_J_POINT");
}

// `font` goes into group 4, the big font; group 3 is always "txt".
std::string StyleEntry(const char* name, int flags, double width, const char* font = "txt") {
  return Pairs({{0, "STYLE"},
                {2, name},
                {70, std::to_string(flags)},
                {41, std::to_string(width)},
                {3, "txt"},
                {4, font}});
}

// The text's own width factor, group 41, is "0", so the factors expected below come from the
// style, or are 1.0 when the style is not found.
std::string TextOn(const char* style) {
  return Pairs({{0, "TEXT"},
                {8, "0"},
                {10, "10"},
                {20, "10"},
                {40, "10"},
                {41, "0"},
                {1, "AB"},
                {7, style}});
}

TEST_F(ReaderTest, StylesGiveWidthFactorsAndVerticalWriting) {
  std::string table = Pairs({{0, "TABLE"}, {2, "STYLE"}}) + StyleEntry("NARROW", 0, 0.5) +
                      StyleEntry("TATE", 68, 1) + StyleEntry("TATE", 4, 1) +
                      StyleEntry("BIG", 0, 2, "bigfont.SHX");
  // More styles than the table holds: regression, the 63rd was written past its end.
  for (int i = 0; i < 70; ++i) table += StyleEntry(("S" + std::to_string(i)).c_str(), 0, 3);
  table += Pairs({{0, "ENDTAB"}});
  // S50 is the 55th STYLE entry and S66 the 71st, one on each side of kMaxDxfStyles.
  const Central d = ReadOk(Drawing(
      TextOn("NARROW") + TextOn("TATE") + TextOn("S50") + TextOn("S66") + TextOn("NONE"), table));
  EXPECT_EQ(QxDxfReader.style_count, kMaxDxfStyles);
  // Flags 68 (64 + 4) and 4 both contain the vertical bit 4, but the two entries share the name
  // TATE and count once.
  EXPECT_EQ(QxDxfReader.vertical_style_count, 1);
  // Starts at 0 because StyleWidthFactor leaves the flag untouched for an unknown name; the 1 must
  // come from the BIG entry.
  uint8_t big = 0;
  EXPECT_EQ(StyleWidthFactor("BIG", &big), 2);
  EXPECT_EQ(big, 1);
  EXPECT_EQ(d.entities[0].width_factor, 0.5);
  EXPECT_EQ(d.entities[1].text_kind, 1);
  EXPECT_EQ(d.entities[2].width_factor, 3);
  EXPECT_EQ(d.entities[3].width_factor, 1.0);  // beyond the table
  EXPECT_EQ(d.entities[4].width_factor, 1.0);
}

}  // namespace
}  // namespace dxf_test
