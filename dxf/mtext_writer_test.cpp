/*
 * Checks the escaping, symbol wrapping and width narrowing of MTEXT texts against exact strings.
 * The functions take their options from the global template and entity buffer, so the fixture
 * resets both before each test and the cases then change single fields. Return values are compared
 * as well as texts, since a vertical text can report symbols while staying unchanged.
 */
#include "dxf/mtext_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

using plat::text::Cp932Literal;

class MtextWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRecordBuffers();
    ResetTemplateStore();
    // The symbol cases rely on this record having the four font options off; with one of them on,
    // no pair would count as a symbol.
    QxTemplateStore.CurrentDxfTemplate = CreatedTemplateRecord();
    // The factor is multiplied into the narrowing width, so 1 leaves the template's percentage as
    // the only influence.
    QxRecordBuffers.entity.width_factor = 1;
  }
  // Returns a reference, so an assignment through T() changes the template that the tested
  // functions read.
  static DxfTemplateRecord& T() { return QxTemplateStore.CurrentDxfTemplate; }
};

// The text's own braces and backslashes are escaped in an MTEXT ("建物{1}番号" showed as
// "建物1番号"); the escapes of characters without a CP932 form stay codes, and a trail byte
// 0x5C is part of its character.
TEST(EscapeMTextText, BracesAndBackslashesOfTheTextAreEscaped) {
  // "\U+20" has too few digits for an escape, so its backslash is taken as text and doubled, while
  // "\U+2022" passes unchanged.
  const struct {
    std::string in, out;
  } cases[] = {
      {Cp932Literal("建物{1}番号"), Cp932Literal("建物\\{1\\}番号")},
      {"C:\\dir", "C:\\\\dir"},
      {"\\U+2022 item \\M+18140", "\\U+2022 item \\M+18140"},
      {"\\U+20", "\\\\U+20"},
      {Cp932Literal("ソ表"), Cp932Literal("ソ表")},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeMTextText(c.in), c.out) << c.in;
}

TEST_F(MtextWriterTest, SymbolsAreWrappedInTheGothicFont) {
  struct Case {
    const char* name;
    int16_t kind;
    bool symbol_option;
    std::string in, out;
    int result;
  };
  const std::string circled = Cp932Literal("①");
  // With the symbol option the vertical long vowel is replaced by a bar before the symbol test.
  // The bar is not a symbol, hence result 1 and not 2.
  const Case cases[] = {
      {"plain ASCII", 0, false, "ABC", "ABC", 0},
      {"kanji without symbols", 0, false, Cp932Literal("漢字A"), Cp932Literal("漢字A"), 1},
      {"circled digit", 0, false, circled + "A", "{\\fMS Gothic;" + circled + "}A", 2},
      {"square metre", 0, false, Cp932Literal("10㎡"), "10m{\\H0.5x;\\A2;2}", 2},
      {"box piece and a sign", 0, false, Cp932Literal("━∀"),
       Cp932Literal("{\\fMS Gothic;━}{\\fMS Gothic;∀}"), 2},
      {"long vowel of a horizontal text", 0, true, Cp932Literal("ヨー"), Cp932Literal("ヨー"), 1},
      // Vertical texts keep their characters; only the long vowel becomes a bar.
      {"vertical symbol", 1, false, circled + "A", circled + "A", 2},
      {"vertical long vowel", 1, true, Cp932Literal("ヨー"), Cp932Literal("ヨ｜"), 1},
      {"vertical quote and tilde", 1, false, Cp932Literal("漢\"~"), Cp932Literal("漢\"~"), 2},
      // A trail byte 0x5C is part of its character, not a backslash.
      {"trail byte 0x5C", 0, false, Cp932Literal("ソ表"), Cp932Literal("ソ表"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QxRecordBuffers.entity.text_kind = c.kind;
    T().symbol_texts_as_mtext = c.symbol_option ? 1 : 0;
    std::string text = c.in;
    EXPECT_EQ(MakeSymbolMtext(&text), c.result);
    EXPECT_EQ(text, c.out);
  }
}

TEST_F(MtextWriterTest, AFontOptionTurnsTheSymbolTestOff) {
  uint8_t DxfTemplateRecord::*options[] = {
      &DxfTemplateRecord::mtext_ms_gothic, &DxfTemplateRecord::texts_in_extfont2,
      &DxfTemplateRecord::dtext_ms_gothic_by_height, &DxfTemplateRecord::dtext_ms_gothic_by_width};
  for (auto option : options) {
    // Starting from a fresh record leaves one option on at a time, so each has to turn the test
    // off by itself.
    T() = CreatedTemplateRecord();
    T().*option = 1;
    const std::string circled = Cp932Literal("①");
    EXPECT_EQ(IsMtextSymbolPair(static_cast<unsigned char>(circled[0]),
                                static_cast<unsigned char>(circled[1])),
              0);
    std::string text = circled;
    // The result is 1 and not 0 because the text is still not plain ASCII, though nothing is
    // wrapped.
    EXPECT_EQ(MakeSymbolMtext(&text), 1);
    EXPECT_EQ(text, circled);
  }
}

TEST_F(MtextWriterTest, ALongTextStopsGrowingPastItsLimit) {
  std::string text;
  // Each wrapped "①" takes 16 bytes: fourteen make 224, still within the limit, and the fifteenth
  // makes 240, where the loop ends.
  for (int i = 0; i < 40; ++i) text += Cp932Literal("①");
  EXPECT_EQ(MakeSymbolMtext(&text), 2);
  EXPECT_LE(text.size(), 255u);
  EXPECT_GT(text.size(), 235u);
}

TEST_F(MtextWriterTest, SingleByteRunsOfMixedTextsAreNarrowed) {
  struct Case {
    const char* name;
    bool correction;
    int percent;
    double width;
    std::string in, out;
    int result;
  };
  // The expected widths are 1.0 x 0.7 x 1 = 0.700 and 0.8 x 0.7 x 0.5 = 0.280. Each run gets its
  // own code, so "A漢B" holds two.
  const Case cases[] = {
      {"mixed", true, 100, 1, Cp932Literal("漢字AB"), Cp932Literal("漢字{\\W0.700;AB}"), 1},
      {"two runs", true, 80, 0.5, Cp932Literal("A漢B"), Cp932Literal("{\\W0.280;A}漢{\\W0.280;B}"),
       1},
      {"single bytes only", true, 100, 1, "AB", "AB", 0},
      {"double bytes only", true, 100, 1, Cp932Literal("漢字"), Cp932Literal("漢字"), 0},
      {"without the size correction", false, 100, 1, Cp932Literal("漢字AB"), Cp932Literal("漢字AB"),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T().correct_text_size = c.correction ? 1 : 0;
    T().text_width_percent = c.percent;
    QxRecordBuffers.entity.width_factor = c.width;
    std::string text = c.in;
    EXPECT_EQ(MakeWidthMtext(&text), c.result);
    EXPECT_EQ(text, c.out);
  }
}

TEST_F(MtextWriterTest, AWidthCodedTextOf256BytesStaysAsItWas) {
  T().correct_text_size = 1;
  std::string text;
  // Each pair grows from 3 to 13 bytes, so the result would be 312 bytes although the source has
  // only 72.
  for (int i = 0; i < 24; ++i) text += Cp932Literal("漢") + "A";  // 24 codes of 11 bytes
  const std::string before = text;
  EXPECT_EQ(MakeWidthMtext(&text), 0);
  EXPECT_EQ(text, before);
  // This short mixed text would fit and be narrowed, so the 0 comes from the MS Gothic option
  // alone.
  T().mtext_ms_gothic = 1;
  text = Cp932Literal("漢A");
  EXPECT_EQ(MakeWidthMtext(&text), 0);
}

}  // namespace
