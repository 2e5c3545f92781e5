#include <gtest/gtest.h>

#include "platform/text/cp932.h"
#include "platform/text/cp932_lossless.h"
#include "platform/text/width.h"

namespace plat::text {
namespace {

struct RoundTrip {
  const char* what;
  const char* cp932;  // bytes
  const char* utf8;
  const char* back = nullptr;  // the encoding chosen for the way back, when it differs
};

// Rows that distinguish CP932 from plain Shift_JIS: the backslash and tilde stay ASCII,
// 0x8160 is the full-width tilde, the NEC special row (0x87xx), the NEC-selected IBM
// extensions (0xEDxx) and the IBM extensions (0xFAxx), and half-width katakana.
const RoundTrip kRoundTrips[] = {
    {"ascii with backslash and tilde", "a\\b~c", "a\\b~c"},
    {"trail byte 0x5C", "\x95\x5C\x83\x5C\x94\x5C", "表ソ能"},
    {"full-width tilde", "\x81\x60", "～"},
    {"NEC row: circled one, roman one", "\x87\x40\x87\x54", "①Ⅰ"},
    // Characters present twice in the code page encode back to the IBM row.
    {"NEC-selected IBM row", "\xED\x40", "纊", "\xFA\x5C"},
    {"IBM row: small roman one", "\xFA\x40", "ⅰ"},
    {"half-width katakana", "\xB1\xB2\xDE", "ｱｲﾞ"},
    {"empty", "", ""},
};

TEST(Cp932, RoundTripsThroughUtf8) {
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(c.what);
    Converted u = Cp932ToUtf8(c.cp932);
    ASSERT_TRUE(u.ok());
    EXPECT_EQ(u.text, c.utf8);
    Converted back = Utf8ToCp932(u.text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.text, c.back ? c.back : c.cp932);
  }
}

TEST(Cp932, FaultsAreReportedNotPatched) {
  struct Case {
    const char* what;
    std::string input;
    bool from_cp932;
    CodecError error;
    size_t offset;
  } cases[] = {
      {"lead byte at the end", std::string("ab\x82", 3), true, CodecError::kIncomplete, 2},
      {"lead byte with a bad trail", std::string("a\x82\x20", 3), true, CodecError::kInvalid, 1},
      {"utf-8 cut off", std::string("x\xE3\x81", 3), false, CodecError::kIncomplete, 1},
      {"utf-8 stray continuation", std::string("x\x81y", 3), false, CodecError::kInvalid, 1},
      {"no cp932 form (emoji)", "ok\xF0\x9F\x98\x80", false, CodecError::kUnmappable, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Converted r = c.from_cp932 ? Cp932ToUtf8(c.input) : Utf8ToCp932(c.input);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.offset, c.offset);
  }
}

TEST(Cp932, DisplayTextNeverFails) {
  EXPECT_EQ(DisplayText(std::string("a\x82", 2)), "a\xEF\xBF\xBD");
  EXPECT_EQ(DisplayText("\x95\x5C"), "表");
  std::string out;
  EXPECT_FALSE(FromUserText("a\xF0\x9F\x98\x80z", &out));
  EXPECT_EQ(out, "a?z");
  EXPECT_TRUE(FromUserText("表", &out));
  EXPECT_EQ(out, "\x95\x5C");
}

TEST(Cp932, LeadBytesAndSafeCuts) {
  EXPECT_TRUE(IsLeadByte(static_cast<unsigned char>(0x81)));
  EXPECT_TRUE(IsLeadByte(static_cast<unsigned char>(0xFC)));
  EXPECT_FALSE(IsLeadByte(static_cast<unsigned char>(0xA0)));
  EXPECT_FALSE(IsLeadByte(static_cast<unsigned char>(0xB1)));  // half-width katakana
  // "表" is 0x95 0x5C: position 1 is a trail byte, although 0x5C is '\'.
  std::string s = "a\x95\x5C\x95\x5C";
  EXPECT_TRUE(IsLeadByteAt(s, 1));
  EXPECT_FALSE(IsLeadByteAt(s, 2));
  EXPECT_TRUE(IsLeadByteAt(s, 3));
  EXPECT_EQ(SafeCutLength(s, 2), 1u);
  EXPECT_EQ(SafeCutLength(s, 3), 3u);
  EXPECT_EQ(SafeCutLength(s, 10), 5u);
}

TEST(Width, TablesFollowTheCodec) {
  EXPECT_EQ(FullWidthOf(' '), 0x8140);
  EXPECT_EQ(FullWidthOf('A'), 0x8260);
  EXPECT_EQ(FullWidthOf('1'), 0x8250);
  EXPECT_EQ(FullWidthOf('\\'), 0x815F);
  EXPECT_EQ(FullWidthOf('~'), 0x8160);
  EXPECT_EQ(FullWidthOf(0xB1), 0x8341);  // ｱ -> ア
  EXPECT_EQ(FullWidthOf(0xDE), 0x814A);  // ﾞ -> ゛
  EXPECT_EQ(FullWidthOf(0x80), 0);
  EXPECT_EQ(HalfWidthOf(0x8341), 0xB1);
  EXPECT_EQ(HalfWidthOf(0x82A0), 0);  // hiragana あ has no half-width form
  unsigned char base = 0, mark = 0;
  ASSERT_TRUE(HalfWidthKana(0x834B, &base, &mark));  // ガ
  EXPECT_EQ(base, 0xB6);
  EXPECT_EQ(mark, 0xDE);
  ASSERT_TRUE(HalfWidthKana(0x8370, &base, &mark));  // パ
  EXPECT_EQ(base, 0xCA);
  EXPECT_EQ(mark, 0xDF);
  EXPECT_FALSE(HalfWidthKana(0x8341, &base, &mark));
}

}  // namespace
}  // namespace plat::text

namespace plat::text {
namespace {

// An editor shows an analysis of a UTF-8 DXF (CP932 notes, UTF-8 values, control bytes)
// and must write every byte back as it was.
TEST(Cp932Lossless, EveryByteComesBack) {
  std::string all;
  for (int i = 0; i < 4096; ++i) all.push_back(static_cast<char>((i * 7919 + i / 256) & 0xFF));
  const std::string mixed = Cp932Literal("図面") + "\x18 " + std::string("図面 \xED\x40 \x87\x90 \xFD");
  for (const std::string& bytes : {all, mixed}) {
    const std::u16string text = Cp932ToUtf16Lossless(bytes);
    std::string back;
    Utf16ToCp932Lossless(text, &back);
    EXPECT_EQ(back, bytes);
  }
  EXPECT_EQ(Cp932ToUtf16Lossless(Cp932Literal("図面") + "\x18"), u"図面\u0018");
  std::string out;
  EXPECT_FALSE(Utf16ToCp932Lossless(u"a\u00e9", &out));  // no CP932 form
  EXPECT_EQ(out, "a?");
}

}  // namespace
}  // namespace plat::text
