/*
 * Runs names through the layer, block, style and dimension-style conversions and compares what is
 * left in the buffer. The fixture helpers take UTF-8, turn it into CP932 in a local buffer,
 * convert it in place and give UTF-8 back, so most expectations can be read as plain text. Results
 * depend on shared writer state: the output version, the template record, the program settings and
 * the source kind in the header. Several tests change that state step by step, so the order of
 * their checks matters.
 */
#include "dxf/name_conversion.h"

#include <gtest/gtest.h>

#include "dxf/writer_block_names.h"
#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

using plat::text::Cp932Literal;

class NameConversionTest : public WriterTest {
 protected:
  // Converts a UTF-8 name as layer `index` and gives the result as UTF-8.
  static std::string Layer(const std::string& utf8, int index = 0) {
    // strcpy checks no length, so a test name must be shorter than kDxfNameSize in CP932, where a
    // kanji takes two bytes and half-width katakana one.
    char name[kDxfNameSize] = {};
    std::strcpy(name, Cp932Literal(utf8).c_str());
    ConvertLayerNameForDxf(index, name);
    return plat::text::Cp932ToUtf8(name).text;
  }
  static std::string Normalize(const std::string& utf8) {
    char name[kDxfNameSize] = {};
    std::strcpy(name, Cp932Literal(utf8).c_str());
    // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(NormalizeNameForDxf13(name), 0);
    return plat::text::Cp932ToUtf8(name).text;
  }
  // A central file whose layers the conversion reads, open as the writer's layer stream.
  void OpenLayers(const std::vector<QxLayerRecord>& layers, int32_t source_kind) {
    Drawing d;
    d.layers = layers;
    d.source_kind = source_kind;
    d.Assemble();
    QxDrawingHeader h;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(QxDxfWriter.LayerFile.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
  }
};

TEST_F(NameConversionTest, LayerNamesFollowTheDialectAndTheTemplateOptions) {
  struct Case {
    const char* what;
    int32_t dialect;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*options)(DxfTemplateRecord&);
    std::string name;
    int index;
    std::string want;
  };
  auto none = [](DxfTemplateRecord&) {};
  // The length rows trace one rule. Forty letters have an 'A' as byte 31 and are cut to 29. With
  // 30 letters and a kanji, byte 31 is a lead byte and 30 stay. With 28 letters and a kanji in
  // bytes 29 and 30, byte 31 is 'B'; a cut to 29 would keep half the kanji, so 28 stay.
  const Case cases[] = {
      {"AutoCAD dialects drop blanks, keep half-width kana", kDxfR12, none, "A ｱB", 0, "AｱB"},
      {"the generic dialect keeps the name", kDxfGeneric, none, "A ｱB", 0, "A ｱB"},
      {"punctuation goes, '$', '-', '_' stay", kDxf2000, none, "a.b,c$-_", 0, "abc$-_"},
      {"a half-width long vowel is a hyphen", kDxfGeneric, none, "ｱｰ", 0, "ｱ-"},
      {"a name of symbols only is the serial name", kDxfR13, none, "...", 17, "2-1"},
      {"serial name of index 0", kDxfR12,
       [](DxfTemplateRecord& t) { t.layer_names_serial_only = 1; }, "壁", 0, "1-0"},
      {"serial name of index 15", kDxfR12,
       [](DxfTemplateRecord& t) { t.layer_names_serial_only = 1; }, "壁", 15, "0-1"},
      {"serial name of index 16", kDxfR12,
       [](DxfTemplateRecord& t) { t.layer_names_serial_only = 1; }, "壁", 16, "1-1"},
      {"alphanumerics only", kDxf2000, [](DxfTemplateRecord& t) { t.layer_names_ascii_only = 1; },
       "A-B_$ 1漢", 0, "A-B_$1"},
      {"kanji only becomes the serial name", kDxf2000,
       [](DxfTemplateRecord& t) { t.layer_names_ascii_only = 1; }, "漢字", 2, "3-0"},
      {"a reference mark is cut whole", kDxfGeneric,
       [](DxfTemplateRecord& t) { t.layer_names_cut_symbols = 1; }, "AB※", 0, "AB"},
      {"kana, kanji and the three signs stay", kDxfGeneric,
       [](DxfTemplateRecord& t) { t.layer_names_cut_symbols = 1; }, "あア亜ー°゛〒★", 0,
       "あア亜ー°゛"},
      {"half-width kana widened, voiced mark apart", kDxfGeneric,
       [](DxfTemplateRecord& t) { t.layer_names_kana_to_full = 1; }, "ｶﾞ", 0, "カ゛"},
      {"blanks become full-width low lines", kDxfGeneric,
       [](DxfTemplateRecord& t) { t.layer_names_spaces_to_under = 1; }, "A B", 0, "A＿B"},
      {"31 bytes: 29 when the 31st byte is no lead byte", kDxfGeneric,
       [](DxfTemplateRecord& t) { t.layer_names_max31 = 1; }, std::string(40, 'A'), 0,
       std::string(29, 'A')},
      {"31 bytes: 30 when the 31st byte is a lead byte", kDxfGeneric,
       [](DxfTemplateRecord& t) { t.layer_names_max31 = 1; }, std::string(30, 'A') + "漢", 0,
       std::string(30, 'A')},
      // The cut never leaves the first byte of a double-byte character behind.
      {"31 bytes: never half a character", kDxfGeneric,
       [](DxfTemplateRecord& t) { t.layer_names_max31 = 1; }, std::string(28, 'A') + "漢" + "BCD",
       0, std::string(28, 'A')},
  };
  for (const Case& c : cases) {
    UseDialect(c.dialect);
    QxDxfWriter.DxfOutputVersion = c.dialect;
    // Set after UseDialect and just before the conversion; each row is written as if no option of
    // an earlier row were still on.
    c.options(Template());
    EXPECT_EQ(Layer(c.name, c.index), c.want) << c.what;
  }
}

TEST_F(NameConversionTest, JwGroupAndLayerNumbersAreCutFromTheStoredName) {
  // The full qualification is needed: inside the fixture, plain Layer means the static helper,
  // which hides the function that builds a record.
  QxLayerRecord both = ::dxf_writer_test::Layer("[GRP]-LAY");
  // Six bytes are "[GRP]-", the part the group option cuts off.
  both.group_prefix_len = 6;
  QxLayerRecord group_only = ::dxf_writer_test::Layer("[GRP]-");
  group_only.group_prefix_len = 6;
  QxLayerRecord empty = ::dxf_writer_test::Layer("");
  // Eighteen records, so that index 17 exists and its number, 18, needs two hexadecimal digits.
  std::vector<QxLayerRecord> layers(18, ::dxf_writer_test::Layer("X"));
  layers[0] = both;
  layers[1] = group_only;
  layers[17] = empty;
  OpenLayers(layers, kSourceJww);
  UseDialect(kDxfGeneric);
  QxDxfWriter.DxfOutputVersion = kDxfGeneric;

  Template().layer_names_cut_jw_number = 1;
  // The text "whatever" turns up in none of the results: they come from the stored record or from
  // the index.
  EXPECT_EQ(Layer("whatever", 0), "GRP-LAY");
  // Nothing follows the prefix in this record, so the number of the layer, 1 + 1 = 2, takes the
  // place of the name.
  EXPECT_EQ(Layer("whatever", 1), "GRP-2");
  // The quotient stands first here, whereas the serial name of the same index, "2-1", begins with
  // the remainder.
  EXPECT_EQ(Layer("whatever", 17), "12");  // "%X%X" of 18 div 16, 18 mod 16

  // Both options: the stored name from its group prefix on.
  Template().layer_names_cut_jw_group = 1;
  EXPECT_EQ(Layer("whatever", 0), "LAY");
  // The group cut alone leaves nothing: the serial name.
  Template().layer_names_cut_jw_number = 0;
  EXPECT_EQ(Layer("whatever", 0), "1-0");
}

TEST_F(NameConversionTest, LayerNumbersStayForDxfDrawings) {
  QxLayerRecord both = ::dxf_writer_test::Layer("[GRP]-LAY");
  both.group_prefix_len = 6;
  // The record is the one from the JWW test; the DXF source kind is what keeps the number option
  // from touching the brackets.
  OpenLayers({both}, kSourceDxf);
  UseDialect(kDxfGeneric);
  Template().layer_names_cut_jw_number = 1;
  EXPECT_EQ(Layer("[GRP]-LAY", 0), "[GRP]-LAY");
}

TEST_F(NameConversionTest, BlockAndStyleNamesAreCleanedForAutoCadOnly) {
  QxDxfWriter.DxfOutputVersion = kDxfGeneric;
  EXPECT_EQ(Normalize("A B.ｶﾞ"), "A B.ｶﾞ");
  // The filter keeps the kana letters 0xA6-0xDD only: the voiced mark goes before the
  // letter is widened.
  QxDxfWriter.DxfOutputVersion = kDxfR13;
  // The blank, the full stop and the voiced mark 0xDE are dropped, then the two kana are widened.
  // Layer names differ: there the mark survives as a character of its own.
  EXPECT_EQ(Normalize("A B.ｶﾞｱ"), "ABカア");
  EXPECT_EQ(Normalize("図面※1"), "図面1");
  EXPECT_EQ(Normalize(""), "");

  // Long JWW block names are shortened when the template asks for it and NRNB is off.
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789wxyz";
  // The output version is still kDxfR13 from above, which the shortening needs as well, since the
  // generic dialect leaves names alone.
  QxRecordBuffers.header.source_kind = kSourceJww;
  Template().block_names_max31 = 1;
  // 26 letters and '0' make the 27 leading bytes; '_' and the last three bytes bring the name to
  // 31.
  EXPECT_EQ(Normalize(forty), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0_xyz");
  ProgramSettings.sNRNB = 1;
  EXPECT_EQ(Normalize(forty), forty);
}

// Widening doubles the length of half-width katakana: a long name ends with the first
// character that no longer fits the name buffer, and no shorter character after it slips
// in behind a dropped one.
TEST_F(NameConversionTest, WideningEndsAtTheNameBuffer) {
  QxDxfWriter.DxfOutputVersion = kDxfR13;
  std::string kana;
  // Written as the raw CP932 byte, so 200 of them are 200 bytes before widening and would be 400
  // after it.
  for (int i = 0; i < 200; ++i) kana += "\xB1";  // half-width "ｱ"
  char name[kDxfNameSize] = {};
  std::strcpy(name, (kana + "Z").c_str());
  NormalizeNameForDxf13(name);
  std::string widened;
  // 127 wide characters take 254 bytes. One more would need 256 and a terminator, which is beyond
  // the buffer, and the 'Z' must not follow once a character has been dropped.
  for (int i = 0; i < 127; ++i) widened += Cp932Literal("ア");
  EXPECT_EQ(std::string(name), widened);

  UseDialect(kDxfGeneric);
  QxDxfWriter.DxfOutputVersion = kDxfGeneric;
  Template().layer_names_kana_to_full = 1;
  // 128 kana are one more than fit, so the layer path has to stop at the same place and drop the
  // 'Z' too.
  std::strcpy(name, (kana.substr(0, 128) + "Z").c_str());
  ConvertLayerNameForDxf(0, name);
  EXPECT_EQ(std::string(name), widened);
}

TEST_F(NameConversionTest, DimensionStyleSettingIsStoredBackOrDefaulted) {
  QxDxfWriter.DxfOutputVersion = kDxf2000;
  std::strcpy(ProgramSettings.s6DIM, "JW DIM");
  EXPECT_STREQ(ConvertDimensionStyleSetting(), "JWDIM");
  // The stored setting is checked besides the return value, because later parts of the write read
  // the setting.
  EXPECT_STREQ(ProgramSettings.s6DIM, "JWDIM");
  std::strcpy(ProgramSettings.s6DIM, "...");
  EXPECT_STREQ(ConvertDimensionStyleSetting(), "_DIM_");
  // A setting that is empty from the start gets the same default as one emptied by the clean-up.
  ProgramSettings.s6DIM[0] = '\0';
  EXPECT_STREQ(ConvertDimensionStyleSetting(), "_DIM_");
}

TEST(ClampDxfColorTest, ColoursAboveSevenAreByLayer) {
  EXPECT_EQ(ClampDxfColor(0), 0);
  EXPECT_EQ(ClampDxfColor(7), 7);
  // 7 and 8 are the two sides of the limit; 0 passes unchanged.
  EXPECT_EQ(ClampDxfColor(8), 256);
  EXPECT_EQ(ClampDxfColor(255), 256);
}

class BlockNameTest : public WriterTest {
 protected:
  static std::string Shorten(const std::string& utf8) {
    char name[kDxfNameSize] = {};
    std::strcpy(name, Cp932Literal(utf8).c_str());
    // Called directly, so the length rule is tested without the source kind and template option
    // that guard it in the map.
    ShortenBlockName(name);
    return plat::text::Cp932ToUtf8(name).text;
  }
};

TEST_F(BlockNameTest, MapDecidesWhichBlocksAreWritten) {
  // The space names match in any case, with or without '*' and with a suffix. "XDOTY" shows that
  // DOT counts from the second character whatever the first one is, while "*D12" and the empty
  // name are ordinary.
  const std::pair<const char*, int> cases[] = {
      {"*MODEL_SPACE", kBlockNotWritten},
      {"*paper_space", kBlockNotWritten},
      {"MODEL_SPACE1", kBlockNotWritten},
      {"Paper_Space_2", kBlockNotWritten},
      {"REVDATE", kBlockNotWritten},
      {"_ORDAVIN_", kBlockAuxiliary},
      {"dot", kBlockAuxiliary},
      {"_DOT", kBlockAuxiliary},
      {"XDOTY", kBlockAuxiliary},
      {"_ORIGIN", kBlockAuxiliary},
      {"WALL", kBlockOrdinary},
      {"*D12", kBlockOrdinary},
      {"", kBlockOrdinary},
  };
  for (const auto& [name, want] : cases) {
    // The map takes a writable buffer because it may shorten the name in place.
    char buffer[kDxfNameSize] = {};
    std::strcpy(buffer, name);
    EXPECT_EQ(MapBlockNameForDxf(buffer), want) << name;
  }
}

TEST_F(BlockNameTest, LongNamesKeepTheirStartAndTheirLastThreeBytes) {
  // 31 bytes is the longest name left as it is.
  EXPECT_EQ(Shorten(std::string(31, 'A')), std::string(31, 'A'));
  EXPECT_EQ(Shorten(std::string(37, 'A') + "xyz"), std::string(27, 'A') + "_xyz");
  // A double-byte character across byte 27 is left out whole.
  EXPECT_EQ(Shorten(std::string(26, 'A') + "漢" + std::string(10, 'B') + "xyz"),
            std::string(26, 'A') + "_xyz");
  // The tail never begins with the second byte of a character.
  EXPECT_EQ(Shorten(std::string(30, 'A') + "漢字"), std::string(27, 'A') + "_字");

  // JWW names are shortened only through the map, when the template asks for it.
  char name[kDxfNameSize] = {};
  std::strcpy(name, (std::string(37, 'B') + "end").c_str());
  // This call must leave the buffer unchanged, as the same 40 bytes go through the map again
  // below.
  EXPECT_EQ(MapBlockNameForDxf(name), kBlockOrdinary);
  EXPECT_EQ(std::strlen(name), 40u);
  QxRecordBuffers.header.source_kind = kSourceJww;
  Template().block_names_max31 = 1;
  EXPECT_EQ(MapBlockNameForDxf(name), kBlockOrdinary);
  EXPECT_EQ(std::string(name), std::string(27, 'B') + "_end");
}

}  // namespace
}  // namespace dxf_writer_test
