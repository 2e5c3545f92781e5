// Texts as TEXT, MTEXT and strokes, by the record and the template's text options.
#include "dxf/writer_text.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/stroke_font.h"
#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

using plat::text::Cp932Literal;

// The helpers write a drawing of one record through WriteText and read its ENTITIES section back,
// so the tests compare parsed groups and not raw output. The characters of a text lie in a pool
// beside the record, so the record and its pool have to go into the same Drawing.
class TextTest : public WriterTest {
 protected:
  // The entities written for one record (the drawing's only entity).
  std::vector<WrittenEntity> Written(const QxEntityRecord& record, int32_t dialect,
                                     const std::string& pool) {
    Drawing d;
    d.entities = {record};
    d.pool = pool;
    return Entities(SectionText(WriteText(d, dialect), "ENTITIES"));
  }
  std::vector<WrittenEntity> WrittenText(const std::string& text, int32_t dialect,
                                         const std::function<void(QxEntityRecord&)>& edit = {}) {
    std::string pool;
    // Text fills the pool and the record together. The edit runs after it, so a case can override
    // a field that Text has already set.
    QxEntityRecord e = Text(&pool, text, 10, 20, 5);
    // Calling an empty std::function throws, so the default argument has to be skipped.
    if (edit) edit(e);
    return Written(e, dialect, pool);
  }
};

TEST_F(TextTest, TextGroupsByBasePointDialectAndOptions) {
  // The style names are copied into the table while it is built, before the loop calls SetUp
  // again. The comparison of group 7 therefore needs SetUp to leave the same names in the settings
  // each time.
  const ProgramSettingsState& s = ProgramSettings;
  struct Case {
    const char* name;
    int32_t dialect;
    std::function<void(QxEntityRecord&)> edit;
    std::function<void()> options;
    // A height cut by percent is made up for in the width factor: 5 x 0.8 = 4 goes with 1 / 0.8 =
    // 1.25. With the size correction the undone drop is a tenth of 5 x 0.935 = 4.675, taken before
    // the factor 0.9, so y is 20 + 0.3 + 0.4675 = 20.7675.
    std::vector<std::pair<int, double>> numbers;  // groups expected with these values
    std::vector<int> absent;
    std::string style;  // group 7
  };
  const Case cases[] = {
      {"left baseline: the reader's drop of a tenth of the height is undone",
       kDxf2000,
       {},
       {},
       {{10, 10}, {20, 20.5}, {40, 5}, {41, 1}, {50, 0}},
       {72, 11, 73, 7},
       ""},
      {"generic dialect keeps the point", kDxfGeneric, {}, {}, {{10, 10}, {20, 20}}, {72, 11}, ""},
      {"base point 5: the box centre",
       kDxf2000,
       [](QxEntityRecord& e) { e.linetype = 5; },
       {},
       {{10, 10}, {20, 20.5}, {72, 1}, {11, 13.75}, {21, 22.5}, {73, 2}},
       {},
       ""},
      {"base point 9 rotated 90",
       kDxfR13,
       [](QxEntityRecord& e) {
         // In a text record the linetype field holds the base point.
         e.linetype = 9;
         e.angle = 90;
       },
       {},
       {{10, 9.5}, {20, 20}, {50, 90}, {72, 2}, {11, 5}, {21, 27.5}, {73, 3}},
       {},
       ""},
      {"DXF texts carry no base point",
       kDxfR12,
       [](QxEntityRecord& e) { e.linetype = 0; },
       {},
       {{72, 0}, {11, 10}, {21, 20}, {73, 0}},
       {},
       ""},
      {"vertical: turned by 90 and on the vertical style",
       kDxf2000,
       [](QxEntityRecord& e) { e.text_kind = 1; },
       {},
       {{10, 7}, {20, 20}, {50, 90}},
       {72},
       s.s6STA},
      {"height percent",
       kDxf2000,
       {},
       [] { QxTemplateStore.CurrentDxfTemplate.text_height_percent = 80; },
       {{40, 4}, {41, 1.25}},
       {},
       ""},
      {"size correction",
       kDxf2000,
       {},
       [] { QxTemplateStore.CurrentDxfTemplate.correct_text_size = 1; },
       // 0.2 and 0.3 of the position correction, height 0.935 x 0.9; width basis of "ABC"
       // 3 x 258 x 3 / (1166 + 1236 + 1207) x 0.8.
       {{10, 10.2}, {20, 20.7675}, {40, 4.2075}, {41, 2322.0 / 3609 * 0.8}},
       {},
       ""},
      {"Gothic TEXT by height",
       kDxf2000,
       {},
       [] {
         // This case needs both options: the height then comes out as 3.9, and the style takes the
         // place of the width factor, so group 41 has to be missing.
         QxTemplateStore.CurrentDxfTemplate.correct_text_size = 1;
         QxTemplateStore.CurrentDxfTemplate.dtext_ms_gothic_by_height = 1;
       },
       {{40, 3.9}, {10, 10}, {20, 20.69}},
       {41},
       s.s6SGT},
      {"text lineweight of its own",
       kDxf2000,
       [](QxEntityRecord& e) { e.text_lineweight = 118; },
       [] { QxTemplateStore.DxfTextLineweight = -10; },
       {{370, 18}},
       {},
       ""},
      {"one lineweight for every text",
       kDxf2000,
       {},
       [] { QxTemplateStore.DxfTextLineweight = 25; },
       {{370, 25}},
       {},
       ""},
      {"no lineweight before 2000",
       kDxfR13,
       {},
       [] { QxTemplateStore.DxfTextLineweight = 25; },
       {},
       {370},
       ""},
      {"texts in a colour of their own",
       kDxf2000,
       {},
       [] { ProgramSettings.s6SCS = 3; },
       {{62, 3}},
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One test body runs all the cases, so the fixture is set up again for each one to keep the
    // settings of one case out of the next.
    SetUp();
    if (c.options) c.options();
    // A copy and not a reference, because UseDialect replaces the template that the options were
    // just written to.
    const DxfTemplateRecord kept = Template();
    UseDialect(c.dialect);
    // UseDialect makes a new template: the case's options go onto it.
    const uint8_t style = Template().dxf_style;
    Template() = kept;
    Template().dxf_style = style;
    std::string pool;
    QxEntityRecord e = Text(&pool, "ABC", 10, 20, 5);
    if (c.edit) c.edit(e);
    Drawing d;
    d.entities = {e};
    d.pool = pool;
    const auto texts = OfType(Entities(SectionText(WriteText(d), "ENTITIES")), "TEXT");
    // The lines below index texts[0], so a wrong count has to stop the test here. A failed ASSERT
    // leaves the whole test body, and the later cases do not run.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Value(1), "ABC");
    for (const auto& [code, value] : c.numbers) {
      // Presence is checked apart from the value because several cases expect 0, as in groups 50,
      // 72 and 73, and a missing group must not pass for a zero.
      EXPECT_TRUE(texts[0].Has(code)) << code;
      EXPECT_NEAR(texts[0].Number(code), value, 1e-3) << code;
    }
    for (int code : c.absent) EXPECT_FALSE(texts[0].Has(code)) << code;
    // Most cases leave the style empty, which asserts that no style name is read back for them.
    EXPECT_EQ(texts[0].Value(7), c.style);
  }
}

// Control characters are treated by position: 0x01 at the end is dropped, while at the start it
// becomes a blank. The line break gives two blanks, one for each of its two bytes. "%f" becomes
// the file name only when it is the whole text; in "%f plan" it stays as typed.
TEST_F(TextTest, TextValuesKeepTheirBytes) {
  // A second byte 0x5C is part of its character; a line break inside a text would end the
  // group value early and is written as a blank; a variable is expanded.
  const std::string so = Cp932Literal("ソ表");
  // The literal with a leading 0x01 is split in two because a hex escape takes in all the hex
  // digits that follow, and A and B are hex digits.
  struct Case {
    std::string text, value;
  } cases[] = {{so, so},
               {"A\r\nB", "A  B"},
               {"AB\x01", "AB"},
               {"\x01"
                "AB",
                " AB"},
               {"%f", "plan.dxf"},
               {"%f plan", "%f plan"}};
  for (const Case& c : cases) {
    std::string pool;
    Drawing d;
    // The expansion of "%f" takes its name from here, without the folder.
    d.source_path = "/drawings/plan.dxf";
    d.entities = {Text(&pool, c.text, 10, 20, 5)};
    d.pool = pool;
    const auto texts = OfType(Entities(SectionText(WriteText(d, kDxf2000), "ENTITIES")), "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Value(1), c.value);
  }
}

// All of these cases must give exactly one MTEXT, either because an option asks for it or because
// the size correction meets a text that one width or one font cannot carry. The value starts with
// the width code for the whole text, and inner braces limit a font or width change to the
// characters that need it.
TEST_F(TextTest, MTextGroups) {
  struct Case {
    const char* name;
    int32_t dialect;
    std::string text;
    std::function<void(QxEntityRecord&)> edit;
    std::function<void(DxfTemplateRecord&)> options;
    std::string value;  // group 1
    std::vector<std::pair<int, double>> numbers;
    std::string style;
  };
  // The symbol gets a font group of its own while the "A" after it stays outside the braces.
  const std::string circled = Cp932Literal("①");
  const Case cases[] = {
      // Up by 0.13 of the height across the text; heights 0.85 x 0.85.
      {"MS Gothic MTEXT",
       kDxf2000,
       "ABC",
       {},
       [](DxfTemplateRecord& t) { t.mtext_ms_gothic = 1; },
       "\\W0.972;ABC",
       {{10, 10}, {20, 20.65}, {40, 3.6125}, {71, 7}, {72, 1}, {11, 1}, {21, 0}},
       ProgramSettings.s6SGT},
      {"vertical MTEXT",
       kDxfR13,
       "ABC",
       [](QxEntityRecord& e) { e.text_kind = 1; },
       [](DxfTemplateRecord& t) { t.mtext_ms_gothic = 1; },
       "\\W0.972;ABC",
       {{10, 10 - 3.6125 / 2}, {72, 3}},
       ProgramSettings.s6STG},
      {"symbols with the size correction",
       kDxfR13,
       circled + "A",
       {},
       [](DxfTemplateRecord& t) { t.correct_text_size = 1; },
       "\\W0.972;{\\fMS Gothic;" + circled + "}A",
       {{40, 5 * 0.935 * 0.85}},
       "STANDARD"},
      {"mixed widths with the size correction",
       kDxf2000,
       Cp932Literal("漢A"),
       {},
       [](DxfTemplateRecord& t) { t.correct_text_size = 1; },
       "\\W0.972;" + Cp932Literal("漢{\\W0.700;A}"),
       {},
       "STANDARD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    UseDialect(c.dialect);
    // The options go on after UseDialect, so nothing has to be carried over to a new template.
    // They are called without a check, so each case must supply them.
    c.options(Template());
    std::string pool;
    QxEntityRecord e = Text(&pool, c.text, 10, 20, 5);
    if (c.edit) c.edit(e);
    Drawing d;
    d.entities = {e};
    d.pool = pool;
    const auto all = Entities(SectionText(WriteText(d), "ENTITIES"));
    const auto mtexts = OfType(all, "MTEXT");
    ASSERT_EQ(mtexts.size(), 1u);
    // The text must not come out a second time as a TEXT beside the MTEXT.
    EXPECT_TRUE(OfType(all, "TEXT").empty());
    EXPECT_EQ(mtexts[0].Value(1), c.value);
    for (const auto& [code, value] : c.numbers)
      EXPECT_NEAR(mtexts[0].Number(code), value, 1e-3) << code;
    EXPECT_EQ(mtexts[0].Value(7), c.style);
  }
  // R12 knows no MTEXT: the symbol text stays a TEXT.
  SetUp();
  // The option that produced an MTEXT for the same text in R13 is on here too, so the dialect
  // alone makes the difference.
  UseDialect(kDxfR12);
  Template().correct_text_size = 1;
  std::string pool;
  Drawing d;
  d.entities = {Text(&pool, circled + "A", 10, 20, 5)};
  d.pool = pool;
  const auto all = Entities(SectionText(WriteText(d), "ENTITIES"));
  EXPECT_EQ(OfType(all, "TEXT").size(), 1u);
  EXPECT_TRUE(OfType(all, "MTEXT").empty());
}

// The codes ^u and ^d put the next character in a group of half height, aligned to the top (\A2)
// or the bottom (\A0); a double-byte character goes in whole. The codes ^o, ^1 and ^B are dropped
// and their character stays. An unknown code, or ^u with nothing after it, is left as typed.
TEST(CaretCodesTest, ConvertedToMTextCodes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"x^u2", "x{\\H0.5x;\\A2;2}"},
      {"H^d2O", "H{\\H0.5x;\\A0;2}O"},
      {"a^ob^1c^Bd", "abcd"},
      {"a^zb", "a^zb"},
      {"ab^u", "ab^u"},
      {"^u" + Cp932Literal("漢"), "{\\H0.5x;\\A2;" + Cp932Literal("漢") + "}"},
      // A second byte 0x5E of a double-byte character is no caret.
      {"\x83\x5E"
       "u",
       "\x83\x5E"
       "u"},
  };
  for (const Case& c : cases) {
    // The conversion works in place, so it gets a copy and c.in stays intact for the failure
    // message.
    std::string text = c.in;
    ConvertCaretCodesToMText(&text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// Kind 10 marks a text whose caret codes are to be interpreted.
TEST_F(TextTest, CaretCodes) {
  // R13 and 2000 write a text with a superscript as one MTEXT.
  auto mtexts =
      OfType(WrittenText("x^u2", kDxfR13, [](QxEntityRecord& e) { e.text_kind = 10; }), "MTEXT");
  ASSERT_EQ(mtexts.size(), 1u);
  EXPECT_EQ(mtexts[0].Value(1), "\\W0.972;x{\\H0.5x;\\A2;2}");

  // R12: the pieces and the raised character as TEXTs of their own (pitch 2.5 for height
  // 5; the raised character 0.6 high, 0.4 up and 0.5 down, and the tenth of its height up).
  struct Case {
    const char* text;
    // For "x^u2" the raised character starts at 10 + 2.5 = 12.5 with height 5 x 0.6 = 3, and its y
    // is 20 + 2 - 2.5 + 0.3 = 19.8. The lowered one in "H^d2O" lacks the rise of 2: 20 - 2.5 + 0.3
    // = 17.8.
    std::vector<std::tuple<std::string, double, double, double>> pieces;  // text x y height
  } cases[] = {
      {"x^u2", {{"x", 10, 20.5, 5}, {"2", 12.5, 19.8, 3}}},
      {"H^d2O", {{"H", 10, 20.5, 5}, {"2", 12.5, 17.8, 3}, {"O", 13.75 - 2, 20.5, 5}}},
      {"a^ob", {{"a", 10, 20.5, 5}, {"b", 7.5, 21.15, 3}}},
      {"ab^cd", {{"ab", 10, 20.5, 5}, {"d", 15 - 2.5 / 1.7, 20.5, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto texts =
        OfType(WrittenText(c.text, kDxfR12, [](QxEntityRecord& e) { e.text_kind = 10; }), "TEXT");
    // The pieces are compared by index, so their order in the file is part of what is tested.
    ASSERT_EQ(texts.size(), c.pieces.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      const auto& [text, x, y, h] = c.pieces[i];
      EXPECT_EQ(texts[i].Value(1), text);
      EXPECT_NEAR(texts[i].Number(10), x, 1e-3) << i;
      EXPECT_NEAR(texts[i].Number(20), y, 1e-3) << i;
      EXPECT_NEAR(texts[i].Number(40), h, 1e-3) << i;
    }
  }
}

// Kind 20 spreads a text: filler dots at its end are not drawn, and their width is shared among
// the gaps between the characters left. In "two half dots" one filler byte of 2.5 over two gaps
// adds 1.25 to each step, so the characters stand 3.75 apart at 10, 13.75 and 17.5.
TEST_F(TextTest, SpreadTexts) {
  // Fillers count in bytes, so this full-width dot counts as 2 and the half-width 0xA5 as 1.
  const std::string dot = Cp932Literal("・");
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, double>> characters;  // text, x
  } cases[] = {
      // r = 5 bytes of fillers shared by the one gap: 2.5 + 5 x 2.5.
      {"two full dots and a half dot", "AB" + dot + dot + "\xA5", {{"A", 10}, {"B", 25}}},
      // Only the last byte is a one-byte filler: the first half dot stays a character.
      {"two half dots", "AB\xA5\xA5", {{"A", 10}, {"B", 13.75}, {"\xA5", 17.5}}},
      // A double-byte character takes a pitch more.
      {"a double-byte character",
       Cp932Literal("漢") + "A" + dot,
       {{Cp932Literal("漢"), 10}, {"A", 10 + 7.5 + 2.5}}},
      // One character has no gap to share the fillers with.
      {"one character", "A\xA5", {{"A", 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto texts =
        OfType(WrittenText(c.text, kDxfR12, [](QxEntityRecord& e) { e.text_kind = 20; }), "TEXT");
    ASSERT_EQ(texts.size(), c.characters.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].Value(1), c.characters[i].first);
      EXPECT_NEAR(texts[i].Number(10), c.characters[i].second, 1e-3) << i;
    }
  }
  // With the spread MTEXT option R2000 writes one MTEXT with tracking 1 + 2 / 4 x 0.8,
  // times 1.05.
  SetUp();
  UseDialect(kDxf2000);
  Template().spread_texts_as_mtext = 1;
  Drawing d;
  // The last two arguments are the angle and the kind. The four characters and the two filler
  // bytes give (1 + 0.4) x 1.05 = 1.47.
  d.entities = {Text(&d.pool, "ABCD" + dot, 10, 20, 5, 0, 20)};
  const auto mtexts = OfType(Entities(SectionText(WriteText(d), "ENTITIES")), "MTEXT");
  ASSERT_EQ(mtexts.size(), 1u);
  EXPECT_EQ(mtexts[0].Value(1), "\\T1.47;\\W0.972;ABCD");
}

// A stroke font of two glyphs, "A" and "漢", each the strokes 0, 40, 95, 140: a stroke
// from (0, 0) to (10, 0), a move to y 5 and a stroke up to (10, 10).
void WriteTestFont(const std::string& path) {
  StrokeFontHeader h = {};
  h.group_count = 2;
  h.group_lead[1] = 0x8A;
  h.group_offset[0] = sizeof h;
  h.group_size[0] = 1;
  h.group_offset[1] = sizeof h + sizeof(StrokeFontEntry);
  h.group_size[1] = 1;
  const int32_t strokes = sizeof h + 2 * sizeof(StrokeFontEntry);
  StrokeFontEntry a = {};
  a.code = 'A';
  a.stroke_offset = strokes;
  a.stroke_length = 4;
  // Copied after the offset and length are set, so both glyphs share the same four stroke bytes
  // and differ only in their code.
  StrokeFontEntry kan = a;
  kan.code = 0x8ABF;
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes.append(reinterpret_cast<const char*>(&a), sizeof a);
  bytes.append(reinterpret_cast<const char*>(&kan), sizeof kan);
  // The length is given because the first byte is zero, and a plain C string would end there.
  bytes += std::string("\x00\x28\x5F\x8C", 4);
  ASSERT_TRUE(plat::testing::WriteFile(path, bytes));
}

// The texts stand at the origin with height 32, at which the glyph's units come out unscaled and a
// half-width character advances by 16. The expected lines are thus the font's own coordinates. A
// turn by 90 degrees takes (x, y) to (-y, x), so (10, 5) becomes (-5, 10).
TEST_F(TextTest, StrokeTexts) {
  WriteTestFont(work_ / "KST32B_Qov.dat");
  using Line = std::array<double, 4>;
  struct Case {
    const char* name;
    uint8_t mode;
    std::string text;
    double angle;
    int16_t kind;
    std::vector<Line> lines;
    size_t texts;
  } cases[] = {
      {"one glyph", kStrokeAllTexts, "A", 0, 0, {{0, 0, 10, 0}, {10, 5, 10, 10}}, 0},
      {"the next character 16 units on",
       kStrokeAllTexts,
       "AA",
       0,
       0,
       {{0, 0, 10, 0}, {10, 5, 10, 10}, {16, 0, 26, 0}, {26, 5, 26, 10}},
       0},
      {"turned by the text's angle",
       kStrokeAllTexts,
       "A",
       90,
       0,
       {{0, 0, 0, 10}, {-5, 10, -10, 10}},
       0},
      {"kana mode keeps ASCII texts", kStrokeKanaTexts, "ABC", 0, 0, {}, 1},
      {"kana mode draws double-byte texts",
       kStrokeKanaTexts,
       Cp932Literal("漢"),
       0,
       0,
       {{0, 0, 10, 0}, {10, 5, 10, 10}},
       0},
      // A spread text of one character is drawn without spreading.
      {"spread text of one character",
       kStrokeAllTexts,
       "A\xA5",
       0,
       20,
       {{0, 0, 10, 0}, {10, 5, 10, 10}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Set after SetUp in each case, so that the writer looks for the font in the folder where the
    // test wrote it.
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    UseDialect(kDxf2000);
    Template().stroke_mode = c.mode;
    std::string pool;
    QxEntityRecord e = Text(&pool, c.text, 0, 0, 32, c.angle, c.kind);
    Drawing d;
    d.entities = {e};
    d.pool = pool;
    const std::string text = WriteText(d);
    // A spread text of one character has no gaps, and sharing its fillers among zero gaps would
    // put "nan" into the coordinates. The search covers the whole output, not just the entities.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    const auto all = Entities(SectionText(text, "ENTITIES"));
    const auto lines = OfType(all, "LINE");
    EXPECT_EQ(OfType(all, "TEXT").size(), c.texts);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line got = {lines[i].Number(10), lines[i].Number(20), lines[i].Number(11),
                        lines[i].Number(21)};
      // All four coordinates are compared in order, so a stroke drawn from its other end would
      // fail.
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.lines[i][k], 1e-6) << i << " " << k;
      EXPECT_EQ(lines[i].Value(6), "CONTINUOUS");
    }
  }
}

}  // namespace
}  // namespace dxf_writer_test
