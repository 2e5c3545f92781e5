#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/reader_entities.h"
#include "dxf/reader_test_support.h"

namespace dxf_test {
namespace {

std::vector<Pair> Text(const std::string& value, std::vector<Pair> more = {}) {
  std::vector<Pair> p = {{0, "TEXT"}, {8, "0"}, {10, "50"}, {20, "20"}, {40, "10"}, {1, value}};
  p.insert(p.end(), more.begin(), more.end());
  return p;
}

TEST_F(ReaderTest, TextsArePlacedOnTheirLeftBaseline) {
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    double x, y;
    int32_t align_h, align_v;
  };
  const std::vector<Case> cases = {
      // Insertion (50, 20), height 10: a tenth of the height below the baseline.
      {"left", Text("ABC"), 50, 19, 0, 1},
      {"centred on its alignment point", Text("ABC", {{72, "1"}, {11, "50"}, {21, "0"}}), 42.5, -1,
       1, 1},
      {"right", Text("ABC", {{72, "2"}, {11, "50"}, {21, "0"}}), 35, -1, 2, 1},
      {"middle", Text("AB", {{72, "0"}, {11, "50"}, {21, "40"}, {73, "2"}}), 50, 34, 0, 2},
      {"left on the baseline ignores the second point",
       Text("ABC", {{72, "0"}, {11, "0"}, {21, "0"}, {73, "0"}}), 50, 19, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Central d = ReadOk(Drawing(Pairs(c.pairs)));
    const QxEntityRecord& e = d.entities[0];
    EXPECT_EQ(e.type, kEntText);
    EXPECT_NEAR(e.x1, c.x, 1e-9);
    EXPECT_NEAR(e.y1, c.y, 1e-9);
    EXPECT_EQ(e.y2, 10);
    EXPECT_EQ(e.width_factor, 1);
    EXPECT_EQ(e.align_h, c.align_h);
    EXPECT_EQ(e.align_v, c.align_v);
    EXPECT_EQ(d.Text(e), c.pairs[5].value);
  }
}

// Aligned and fit texts used to keep their first point alone and came out as long as their
// letters made them: they span their two points (a text being half its height per byte
// times its width factor wide).
TEST_F(ReaderTest, AlignedAndFitTextsSpanTheirTwoPoints) {
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    int32_t das;  // 6DAS: width factors read
    double height, width, angle;
  };
  // "ABCD" of height 10 from (50, 20) to (50, 30): 10 long, straight up.
  const std::vector<Pair> span = {{11, "50"}, {21, "30"}};
  auto with = [&](const char* align) {
    std::vector<Pair> more = span;
    more.push_back({72, align});
    return Text("ABCD", more);
  };
  const std::vector<Case> cases = {
      {"aligned: the height", with("3"), 1, 5, 1, 90},
      {"fit: the width factor", with("5"), 1, 10, 0.5, 90},
      {"fit without width factors: the height", with("5"), 0, 5, 1, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSettings.s6DAS = c.das;
    const Central d = ReadOk(Drawing(Pairs(c.pairs)));
    const QxEntityRecord& e = d.entities[0];
    EXPECT_NEAR(e.y2, c.height, 1e-9);
    EXPECT_NEAR(e.width_factor, c.width, 1e-9);
    EXPECT_NEAR(4 * e.y2 / 2 * e.width_factor, 10, 1e-9);
    EXPECT_NEAR(e.angle, c.angle, 1e-9);
    // The first point, a tenth of the height across the baseline.
    EXPECT_NEAR(e.x1, 50 + e.y2 * 0.1, 1e-9);
    EXPECT_NEAR(e.y1, 20, 1e-9);
  }
}

TEST_F(ReaderTest, TextsThatShowNothingAndAttributeDefinitions) {
  const std::string body = Pairs(Text("   ")) + Pairs(Text(Sjis("　　"))) +
                           Pairs(Text("tiny", {{40, "0.0001"}})) +
                           Pairs({{0, "ATTDEF"},
                                  {8, "0"},
                                  {10, "0"},
                                  {20, "0"},
                                  {40, "1"},
                                  {1, "VALUE"},
                                  {3, "Prompt"},
                                  {2, "TAG"},
                                  {70, "1"}});
  const Central d = ReadOk(Drawing(body));
  ASSERT_EQ(d.entities.size(), 4u);
  EXPECT_EQ(d.entities[0].text_len, 0);
  EXPECT_EQ(d.entities[1].text_len, 0);
  EXPECT_EQ(d.entities[2].text_len, 0);
  EXPECT_EQ(d.Text(d.entities[3]), "TAG");
  EXPECT_EQ(d.entities[3].flags & 1, 1);
  // The blank texts stay in the pool uncounted; "tiny", VALUE and TAG are counted.
  EXPECT_EQ(d.pool, "   " + Sjis("　　") + "tinyVALUETAG");
  EXPECT_EQ(d.header.text_count, 3);
}

TEST_F(ReaderTest, StyleWidthsAndVerticalTexts) {
  const std::string styles = Pairs({{0, "TABLE"},
                                    {2, "STYLE"},
                                    {0, "STYLE"},
                                    {2, "TATE"},
                                    {70, "4"},
                                    {41, "1"},
                                    {0, "STYLE"},
                                    {2, "HALF"},
                                    {70, "0"},
                                    {41, "0.5"},
                                    {0, "ENDTAB"}});
  const Central d = ReadOk(Drawing(Pairs(Text("AB", {{7, "TATE"}})) +
                                       Pairs(Text("AB", {{41, "0"}, {7, "HALF"}})) +
                                       Pairs(Text("AB", {{41, "0.8"}, {7, "HALF"}})),
                                   styles));
  const QxEntityRecord& tate = d.entities[0];
  EXPECT_EQ(tate.text_kind, 1);
  EXPECT_EQ(tate.angle, -90);
  EXPECT_NEAR(tate.x1, 50 + 10.0 / 4 - 10.0 / 2 - 1, 1e-9);  // less the tenth across
  EXPECT_EQ(d.entities[1].width_factor, 0.5);                // 0 takes the style's factor
  EXPECT_EQ(d.entities[2].width_factor, 0.8);
}

TEST_F(ReaderTest, TextHeightsOfAutoCadDrawingsAreCorrected) {
  const Central d =
      ReadOk(FixedHeader(Pairs({{9, "$USERR5"}, {40, "0"}})) + EntitiesFile(Pairs(Text("AB"))));
  EXPECT_DOUBLE_EQ(d.entities[0].y2, 12.8);  // 6STB 128 %
}

std::vector<Pair> MText(std::vector<Pair> text, std::vector<Pair> more = {}) {
  std::vector<Pair> p = {{0, "MTEXT"}, {8, "0"}, {10, "10"}, {20, "100"}, {40, "2"}};
  p.insert(p.end(), more.begin(), more.end());
  p.insert(p.end(), text.begin(), text.end());
  return p;
}

TEST_F(ReaderTest, MTextsGiveARecordPerLine) {
  struct Case {
    const char* name;
    std::vector<Pair> pairs;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"two lines", MText({{1, "A\\PB"}}), {"A", "B"}},
      {"a paragraph code at the end starts no line", MText({{1, "A\\PB\\P"}}), {"A", "B"}},
      {"one line", MText({{1, "ABC"}}), {"ABC"}},
      {"joined parts", MText({{3, "AB"}, {3, "C\\P"}, {1, "D"}}), {"ABC", "D"}},
      {"backslash trail bytes do not split",
       MText({{1, Sjis("表") + "\\P" + Sjis("能") + "P" + Sjis("ソ")}}),
       {Sjis("表"), Sjis("能") + "P" + Sjis("ソ")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Central d = ReadOk(Drawing(Pairs(c.pairs)));
    ASSERT_EQ(d.entities.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(d.Text(d.entities[i]), c.lines[i]);
    EXPECT_EQ(d.header.text_count, static_cast<int32_t>(c.lines.size()));
    if (c.lines.size() == 2) {
      // Each line one step of twice the height further down.
      EXPECT_EQ(d.entities[0].y1, 96);
      EXPECT_EQ(d.entities[1].y1, 92);
    }
  }
}

TEST_F(ReaderTest, MTextReferenceWidthGivesTheWidthFactor) {
  const Central d = ReadOk(Drawing(Pairs(
      {{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "5"}, {41, "100"}, {1, "ABCDEFGHIJ"}})));
  EXPECT_DOUBLE_EQ(d.entities[0].width_factor, 0.4);  // (100 / 5 / 2) / (10 x 5 / 2)
  EXPECT_DOUBLE_EQ(d.entities[0].x2, 0.4);
}

TEST_F(ReaderTest, CodesOfThisSystemsWriterAreFoldedOnlyInItsDrawings) {
  const std::string mtext = Pairs(MText({{1, "\\T1.5;ABCD"}}));
  const std::string marker = Pairs({{0, "BLOCK"}, {2, "_Ordavin_"}, {0, "ENDBLK"}});
  const Central own = ReadOk(Drawing(mtext, "", marker));
  // The spreading dot, and the blank the cleaning puts after a trailing middle dot (6DKI).
  EXPECT_EQ(own.Text(own.entities[0]), "ABCD\xA5 ");
  EXPECT_EQ(own.entities[0].text_kind, 20);
  const Central other = ReadOk(Drawing(mtext));
  EXPECT_EQ(other.Text(other.entities[0]), "ABCD");
  EXPECT_EQ(other.entities[0].text_kind, 0);
}

TEST_F(ReaderTest, Cp932TextsSurviveUntouched) {
  // 表, ソ and 能 end in 0x5C, the backslash of the codes.
  const std::string sjis = Sjis("表ソ能");
  const Central d = ReadOk(Drawing(Pairs(Text(sjis + "\\P")) + Pairs(MText({{1, sjis}}))));
  EXPECT_EQ(d.Text(d.entities[0]), sjis + "\\P");
  EXPECT_EQ(d.Text(d.entities[1]), sjis);
}

// A TEXT's backslashes and braces are its own; the same characters in an MTEXT are codes.
TEST_F(ReaderTest, TextKeepsWhatMTextTakesAsCodes) {
  const std::string text = "C:\\temp\\file {A} %%c5";
  const Central d = ReadOk(Drawing(Pairs(Text(text)) + Pairs(MText({{1, "{\\fArial;B}"}}))));
  EXPECT_EQ(d.Text(d.entities[0]), "C:\\temp\\file {A} " + Sjis("φ") + "5");
  EXPECT_EQ(d.Text(d.entities[1]), "B");
}

TEST_F(ReaderTest, Utf8TextsOfNewReleasesBecomeCp932) {
  const std::string header = FixedHeader(Pairs({{9, "$ACADVER"}, {1, "AC1027"}}));
  const std::string layers = LayerTable({{"壁", 3}});
  // The MTEXT's parts split a UTF-8 character (表 is E8 A1 A8).
  const std::string mtext = Pairs(MText({{3, "A\xE8\xA1"},
                                         {1,
                                          "\xA8"
                                          "B\\PC"}}));
  const std::string text =
      Pairs({{0, "TEXT"}, {8, "壁"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "ソ能\\U+00B0"}});
  const Central d = ReadOk(header + Section("TABLES", layers) + EntitiesFile(mtext + text));
  ASSERT_EQ(d.entities.size(), 3u);
  EXPECT_EQ(d.Text(d.entities[0]), "A" + Sjis("表") + "B");
  EXPECT_EQ(d.Text(d.entities[1]), "C");
  EXPECT_EQ(d.Text(d.entities[2]), Sjis("ソ能") + "\xDF");
  ASSERT_NE(d.Layer(Sjis("壁").c_str()), nullptr);
  EXPECT_STREQ(d.layers[d.entities[2].layer - 1].name, Sjis("壁").c_str());
  EXPECT_EQ(d.entities[2].colour, 3);
}

TEST_F(ReaderTest, Utf8CharactersWithoutACp932FormBecomeEscapes) {
  // Regression: one character without a CP932 form (the diameter sign) left the whole
  // UTF-8 text unconverted, and the drawing showed it garbled.
  const std::string header = FixedHeader(Pairs({{9, "$ACADVER"}, {1, "AC1027"}}));
  const std::string text = Pairs({{0, "TEXT"},
                                  {8, "0"},
                                  {10, "0"},
                                  {20, "0"},
                                  {40, "1"},
                                  {1,
                                   "\xC3\x98"
                                   "50 表"}});
  const Central d = ReadOk(header + EntitiesFile(text));
  ASSERT_EQ(d.entities.size(), 1u);
  EXPECT_EQ(d.Text(d.entities[0]), "\\U+00D850 " + Sjis("表"));
}

TEST_F(ReaderTest, LongMTextsAreBounded) {
  // Regression: the parts of an MTEXT were joined without bound.
  std::vector<Pair> parts;
  for (int i = 0; i < 200; ++i) parts.push_back({3, std::string(250, 'x')});
  parts.push_back({1, "END"});
  const Central d = ReadOk(Drawing(Pairs(MText(parts))));
  ASSERT_EQ(d.entities.size(), 1u);
  EXPECT_EQ(d.entities[0].text_len, static_cast<int16_t>(kMaxMTextBytes));
  EXPECT_EQ(d.Text(d.entities[0]), std::string(kMaxMTextBytes, 'x'));
}

}  // namespace
}  // namespace dxf_test
