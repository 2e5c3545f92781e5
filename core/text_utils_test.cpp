#include "core/text_utils.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

using plat::text::Cp932Literal;

// A heap buffer of exactly `size` bytes holding `text`, so that the address sanitizer sees
// any write or read past it.
std::unique_ptr<char[]> Buffer(size_t size, const std::string& text = "") {
  auto buffer = std::make_unique<char[]>(size);
  std::memset(buffer.get(), 'Z', size);
  std::memcpy(buffer.get(), text.c_str(), std::min(size, text.size() + 1));
  return buffer;
}

std::string Repeat(const std::string& piece, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += piece;
  return out;
}

class TextUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetStatusTextState();
  }
  void TearDown() override {
    ResetProgramSettings();
    plat::sys::SetClockForTests(nullptr);
  }
};

// --- Width conversions.

TEST_F(TextUtilsTest, WidthConversions) {
  using Convert = void (*)(const char*, char*);
  struct Case {
    Convert convert;
    std::string source, expected;
  } cases[] = {
      // Voiced katakana split into base letter and mark; small letters and digits too.
      {ToHalfWidth, Cp932Literal("ガッツ１"), "\xB6\xDE\xAF\xC2" "1"},
      {ToHalfWidth, Cp932Literal("パ"), "\xCA\xDF"},
      {ToHalfWidth, Cp932Literal("あア"), Cp932Literal("あ") + "\xB1"},
      {ToHalfWidth, Cp932Literal("ＡＢ　＼"), "AB \\"},
      {ToHalfWidth, Cp932Literal("漢字ヴ"), Cp932Literal("漢字ヴ")},
      // A lead byte with nothing after it is a single byte.
      {ToHalfWidth, "A\x82", "A\x82"},
      {ToHalfWidthAlnum, Cp932Literal("　ア１ａＺ，＋％"), Cp932Literal("　ア") + "1aZ,+%"},
      {ToHalfWidthAlnum, Cp932Literal("ーガ"), Cp932Literal("ーガ")},
      {ToHalfWidthAlnum, "x\x82", "x\x82"},
      {ToFullWidth, "A \xB1", Cp932Literal("Ａ　ア")},
      {ToFullWidth, Cp932Literal("漢") + "\x7F", Cp932Literal("漢") + "\x7F"},
      {ToFullWidth, "1\x82", Cp932Literal("１") + "\x82"},
  };
  for (const Case& c : cases) {
    auto out = Buffer(kWidthTextSize);
    c.convert(c.source.c_str(), out.get());
    EXPECT_EQ(out.get(), c.expected) << plat::text::DisplayText(c.source);
  }
}

TEST_F(TextUtilsTest, WidthConversionsStopAtTheirLimitWithoutSplitting) {
  // After one byte the two-byte results land on 253, so the last one ends at 255.
  const std::string source = Cp932Literal("１") + Repeat(Cp932Literal("ガ"), 200);
  auto out = Buffer(kWidthTextSize);
  ToHalfWidth(source.c_str(), out.get());
  ASSERT_EQ(std::strlen(out.get()), 255u);
  EXPECT_EQ(std::string(out.get() + 251), "\xB6\xDE\xB6\xDE");

  const std::string ascii(300, 'A');
  ToFullWidth(ascii.c_str(), out.get());
  EXPECT_EQ(std::string(out.get()), Repeat(Cp932Literal("Ａ"), 127));
}

TEST_F(TextUtilsTest, ExpandTabsPrintable) {
  struct Case {
    int32_t vtab;
    std::string source, expected;
  } cases[] = {
      {8, "a\tb", "a        b"},
      {2, "\t" + Cp932Literal("あ") + "\xB1", "  " + Cp932Literal("あ") + "\xB1"},
      {8, "a\x01\x7F\xFF b\r\n", "a b"},
      {8, "A\x82", "A"},  // a lone lead byte is not printable
      {1000, "\t", std::string(kMaxTabBlanks, ' ')},  // an edited VTAB is clamped
      {-5, "a\tb", "ab"},
  };
  for (const Case& c : cases) {
    ProgramSettings.sVTAB = c.vtab;
    auto out = Buffer(64);
    ExpandTabsPrintable(c.source.c_str(), out.get(), 64);
    EXPECT_EQ(out.get(), c.expected) << c.vtab;
  }
}

TEST_F(TextUtilsTest, ExpandTabsPrintableStaysInsideTheDestination) {
  struct Case {
    std::string source;
    size_t size;
    std::string expected;
  } cases[] = {
      {"abcdef", 4, "abc"},
      {"a\tb", 8, "a"},  // the tab's blanks are written whole or not at all
      {"a" + Cp932Literal("あ"), 3, "a"},
      {"abc", 1, ""},
  };
  ProgramSettings.sVTAB = 8;
  for (const Case& c : cases) {
    auto out = Buffer(c.size);
    ExpandTabsPrintable(c.source.c_str(), out.get(), c.size);
    EXPECT_EQ(out.get(), c.expected) << c.source << " into " << c.size;
  }
  // With room to spare the output still stops once more than 1022 bytes are written.
  const std::string long_text(2000, 'x');
  auto out = Buffer(2000);
  ExpandTabsPrintable(long_text.c_str(), out.get(), 2000);
  EXPECT_EQ(std::strlen(out.get()), 1023u);
}

TEST_F(TextUtilsTest, ExpandTabsPrintableWorksInPlace) {
  char text[32] = "\ta\tb";
  ProgramSettings.sVTAB = 3;
  ExpandTabsPrintable(text, text, sizeof text);
  EXPECT_STREQ(text, "   a   b");
}

// --- Character tests.

TEST_F(TextUtilsTest, CharacterTests) {
  struct Case {
    std::string text;
    int classify, non_printable, numeric, spaces;
  } cases[] = {
      {"", 0, 0, 1, 0},
      {"abc", 0, 0, 0, 0},
      {Cp932Literal("あい"), 1, 1, 0, 0},
      {"a" + Cp932Literal("あ"), 2, 1, 0, 0},
      {"A\x82", 0, 0, 0, 0},  // the last byte is not examined; a lone lead is single
      {"AB\x01", 0, 0, 0, 0},
      {"A\x01" "B", 0, 1, 0, 0},
      {"\x7F" "A", 0, 1, 0, 0},
      {"1,234.5", 0, 0, 1, 0},
      {"- 1 2", 0, 0, 1, 2},
      {"12a", 0, 0, 0, 0},
      {"a b  c", 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::text::DisplayText(c.text));
    EXPECT_EQ(ClassifyMbcsText(c.text.c_str()), c.classify);
    EXPECT_EQ(HasNonPrintableAscii(c.text.c_str()), c.non_printable);
    EXPECT_EQ(IsNumericText(c.text.c_str()), c.numeric);
    EXPECT_EQ(CountSpaces(c.text.c_str()), c.spaces);
  }
  EXPECT_EQ(IsMbcsPair(0x82, 0xA0), 1);
  EXPECT_EQ(IsMbcsPair(0x82, 0x20), 0);
  EXPECT_EQ(IsMbcsPair(0x41, 0x82), 0);
  struct Hex {
    char c;
    int value;
  } hex[] = {{'A', 10}, {'f', 15}, {'0', 0}, {'7', 7}, {'G', 0}, {' ', 0}, {'-', 0}};
  for (const Hex& h : hex) EXPECT_EQ(HexDigitValue(h.c), h.value) << h.c;
}

// --- Encodings.

TEST_F(TextUtilsTest, TextToUtf16Hex) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"A", "FFFE4100"},
      {Cp932Literal("Α"), "FFFE9103"},  // U+0391
      {Cp932Literal("あ"), "FFFE4230"},  // U+3042
      {"", "FFFE"},
      {"a" + Cp932Literal("漢"), "FFFE6100226F"},
  };
  for (const Case& c : cases) {
    auto buffer = Buffer(64, c.text);
    EXPECT_EQ(TextToUtf16Hex(buffer.get(), 64), static_cast<int>(c.expected.size()));
    EXPECT_EQ(buffer.get(), c.expected);
  }
  EXPECT_TRUE(plat::testing::Ui().shown().empty());
}

TEST_F(TextUtilsTest, TextToUtf16HexRefusesWhatDoesNotFit) {
  struct Case {
    std::string text;
    size_t size;
    const char* message;  // nullptr: refused without a message
  } cases[] = {
      {std::string(2047, 'A'), 8200, "文字列が長すぎるlen=2048"},  // the length limit
      {"AB", 12, "文字列が長すぎるlen=3"},  // needs 5 + 4 x 2 = 13 bytes
      {"\x82", 16, nullptr},                // not CP932
      {"ABCD", 4, nullptr},                 // no terminator inside the buffer
  };
  for (const Case& c : cases) {
    plat::testing::Ui().Reset();
    auto buffer = Buffer(c.size, c.text);
    EXPECT_EQ(TextToUtf16Hex(buffer.get(), c.size), 0);
    EXPECT_EQ(std::string(buffer.get(), strnlen(buffer.get(), c.size)), c.text);
    if (c.message == nullptr) {
      EXPECT_TRUE(plat::testing::Ui().shown().empty());
    } else {
      ASSERT_EQ(plat::testing::Ui().shown().size(), 1u);
      EXPECT_EQ(plat::testing::Ui().shown()[0].text, c.message);
    }
  }
  // Exactly the room it needs is enough.
  auto buffer = Buffer(13, "AB");
  EXPECT_EQ(TextToUtf16Hex(buffer.get(), 13), 12);
  EXPECT_STREQ(buffer.get(), "FFFE41004200");
  const std::string longest(2046, 'A');
  auto big = Buffer(5 + 4 * 2046, longest);
  EXPECT_EQ(TextToUtf16Hex(big.get(), 5 + 4 * 2046), 4 + 4 * 2046);
}

TEST_F(TextUtilsTest, Utf8ToAnsiInPlace) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"A\xE3\x81\x82", "A" + Cp932Literal("あ")},
      {"plain", "plain"},
      {"bad\xC3", "bad\xC3"},                       // not UTF-8: kept
      // Characters without a CP932 form: the rest of the text is converted, the character
      // becomes its DXF escape (or "?" beyond the basic plane). Such a text used to stay
      // UTF-8 whole and came out garbled.
      {"\xC3\x98" "50 \xE3\x81\x82", "\\U+00D850 " + Cp932Literal("あ")},
      {"smile\xF0\x9F\x98\x80", "smile?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto buffer = Buffer(c.text.size() + 8, c.text);
    Utf8ToAnsiInPlace(buffer.get(), c.text.size() + 8);
    EXPECT_EQ(buffer.get(), c.expected);
  }
  // Escapes that would not fit the buffer become "?".
  auto tight = Buffer(4, "\xC3\x98" "5");
  Utf8ToAnsiInPlace(tight.get(), 4);
  EXPECT_STREQ(tight.get(), "?5");
}

// --- Texts.

TEST_F(TextUtilsTest, FormatTimeStampUsesTheLocalClock) {
  std::tm when{};
  when.tm_year = 2025 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 14;
  when.tm_min = 5;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  plat::sys::SetClockForTests([t] { return t; });
  char out[kTimeStampSize];
  FormatTimeStamp(out);
  EXPECT_STREQ(out, "25/03/07_14:05:09");
}

TEST_F(TextUtilsTest, FormatStatusText) {
  EXPECT_EQ(std::string(FormatStatusText("%d件", 5)), Cp932Literal("5件"));
  EXPECT_EQ(FormatStatusText("%s", ""), Cp932Literal("表示設定変更"));
  const std::string hundred(100, 'x');
  EXPECT_EQ(FormatStatusText("%s", hundred.c_str()), hundred);
  EXPECT_EQ(FormatStatusText("%s!", hundred.c_str()), Cp932Literal("表示設定変更"));
  EXPECT_EQ(FormatStatusText("ok"), QxStatusText.StatusTextBuffer);
}

TEST_F(TextUtilsTest, FormatZoomCaption) {
  struct Case {
    double factor;
    const char* path;
    const char* expected;
  } cases[] = {
      {12.5, "/w/plans/site.jww", "100% site.jww"},
      {0.5, "/w/b.dxf", " 50% b.dxf"},
      {9.999, "noslash.jwc", "999% noslash.jwc"},
      {0.009, "/a", "100% a"},
      {-3, "/a", "100% a"},
      {std::numeric_limits<double>::quiet_NaN(), "/a", "100% a"},
      {1e300, "/a", "100% a"},
  };
  for (const Case& c : cases) EXPECT_STREQ(FormatZoomCaption(c.factor, c.path), c.expected);
}

TEST_F(TextUtilsTest, FormatZoomCaptionFillsTheSlotsFromNineDown) {
  char* const slots[10] = {ProgramSettings.s6SI0, ProgramSettings.s6SI1, ProgramSettings.s6SI2,
                           ProgramSettings.s6SI3, ProgramSettings.s6SI4, ProgramSettings.s6SI5,
                           ProgramSettings.s6SI6, ProgramSettings.s6SI7, ProgramSettings.s6SI8,
                           ProgramSettings.s6SI9};
  ProgramSettings.s6SIN = 0;
  for (int expected : {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9}) {
    const char* slot = FormatZoomCaption(0.25 * (expected + 1), "/d/x.jww");
    EXPECT_EQ(ProgramSettings.s6SIN, expected);
    EXPECT_EQ(slot, slots[expected]);
  }
  EXPECT_STREQ(ProgramSettings.s6SI0, " 25% x.jww");
  EXPECT_STREQ(ProgramSettings.s6SI1, " 50% x.jww");
  EXPECT_STREQ(ProgramSettings.s6SI9, "250% x.jww");
  // An index from a damaged settings file starts the ring afresh.
  ProgramSettings.s6SIN = 57;
  EXPECT_EQ(FormatZoomCaption(1, "/x"), slots[9]);
  ProgramSettings.s6SIN = -4;
  EXPECT_EQ(FormatZoomCaption(1, "/x"), slots[9]);
}

TEST_F(TextUtilsTest, FormatZoomCaptionCutsAtSixtyThreeBytesWithoutSplitting) {
  // "100% a" is six bytes; 28 double-byte characters reach 62 and the next one would split.
  const std::string path = "/d/a" + Repeat(Cp932Literal("図"), 40);
  const std::string caption = FormatZoomCaption(1, path.c_str());
  EXPECT_EQ(caption, "100% a" + Repeat(Cp932Literal("図"), 28));
  const std::string ascii = "/d/" + std::string(100, 'n');
  EXPECT_EQ(std::strlen(FormatZoomCaption(1, ascii.c_str())), 63u);
}

TEST_F(TextUtilsTest, CopyAndTrimBlanks) {
  struct Case {
    std::string destination;
    size_t size;
    std::string source;
    int result;
    std::string expected;
  } cases[] = {
      {"", 16, "abc  ", 0, ""},  // an empty destination is left alone
      {"xxxxx", 16, "abc  ", 1, "abc"},
      {"xxx", 16, "ab   ", 1, "ab"},
      {"x", 16, "   ", 1, "   "},  // position 0 is never trimmed
      {"xx", 16, "   ", 1, " "},
      {"xx", 16, "ab ", 1, "ab "},  // blanks beyond the former length stay
      // A former text longer than the source: only the copy is scanned.
      {"xxxxxxxxxx", 16, "ab  ", 1, "ab"},
      // The copy is cut to the destination, never inside a double-byte character.
      {"xxxxxxx", 4, "abcdef", 1, "abc"},
      {"xx", 3, "a" + Cp932Literal("あ"), 1, "a"},
  };
  for (const Case& c : cases) {
    auto destination = Buffer(c.size, c.destination);
    // The source sits in a buffer of its own exact size.
    auto source = Buffer(c.source.size() + 1, c.source);
    EXPECT_EQ(CopyAndTrimBlanks(destination.get(), c.size, source.get()), c.result);
    EXPECT_EQ(destination.get(), c.expected) << c.destination << " <- " << c.source;
  }
}

// --- Numbers.

TEST_F(TextUtilsTest, RoundToDecimals) {
  struct Case {
    int decimals;
    double value, expected;
  } cases[] = {
      {3, 1.23456, 1.235},    {0, 2.5, 2.0},   {0, 3.5, 4.0},         {2, -1.256, -1.26},
      {17, 1.23456789, 1.234568}, {-1, 0.1234567, 0.123457}, {16, 0.1, 0.1},
      {16, 1e200, 1e200},     {6, 1e300, 1e300},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RoundToDecimals(c.decimals, c.value), c.expected) << c.decimals;
  }
  EXPECT_TRUE(std::isnan(RoundToDecimals(3, std::numeric_limits<double>::quiet_NaN())));
}

// Most values are rounded by integer arithmetic instead of printing and reading back: the
// result must be the double that printing with to_chars and reading with from_chars gives.
TEST_F(TextUtilsTest, RoundToDecimalsGivesWhatPrintingAndReadingBackGive) {
  auto printed_and_read = [](int decimals, double v) {
    char buf[512];
    const auto printed =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    double back = 0;
    std::from_chars(buf, printed.ptr, back);
    return back;
  };
  std::vector<double> values = {0.0,         -0.0,      0.5,     2.5,
                                -2.5,        1e-300,    -1e-9,   1.0 / 3,
                                0.1,         0.7,       123456.7895,
                                9007199254740991.0,     9007199254740993.0,
                                4.9e-324};
  for (int k = 0; k < 64; ++k) values.push_back((k + 0.5) / 1024.0);  // exact ties
  // Next to decimal ties, where one multiplication alone could round the other way.
  for (const double tie : {0.00005, 1.23455, 98765.43215, 0.125, 2.675, 1e15 + 0.5}) {
    for (double v = std::nextafter(tie, 0.0), i = 0; i < 5; ++i, v = std::nextafter(v, 1e300)) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  uint64_t state = 99;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
    const int exponent = static_cast<int>(state % 40) - 20;  // 1e-20 ... 1e19
    values.push_back((state & 1 ? -1 : 1) * unit * std::pow(10.0, exponent));
  }
  for (int decimals = 0; decimals <= 16; ++decimals) {
    for (double v : values) {
      const double got = RoundToDecimals(decimals, v);
      const double want = printed_and_read(decimals, v);
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << v << " to " << decimals;
    }
  }
}

// The DXF reader reads its numbers this way before from_chars: whatever it takes must read
// as from_chars reads it, to the bit and to the same end.
TEST_F(TextUtilsTest, ReadPlainDecimalReadsAsFromChars) {
  // Edges of what a plain decimal is, and of what fits.
  std::vector<std::string> texts = {"0",     "-0",  "-0.0",  "5.",       "007.50", "1.2.3",
                                    "12abc", "1e5", "1.5E3", ".5",       "-",      "",
                                    "inf",   "nan", "-.5",   "123.4567 "};
  for (const char* t : {"2.5\r", "9007199254740992", "9007199254740993", "0.9007199254740993",
                        "1234567890123456789", "12345678901234567890", "0.0000000000000000001"}) {
    texts.emplace_back(t);
  }
  uint64_t state = 7;
  for (int i = 0; i < 50000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
    const int exponent = static_cast<int>(state % 24) - 8;  // 1e-8 ... 1e15
    const double v = (state & 1 ? -1 : 1) * unit * std::pow(10.0, exponent);
    char buf[64];
    const int decimals = static_cast<int>((state >> 8) % 18);
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    texts.emplace_back(buf, r.ptr);
    // The shortest digits that read back as the value (up to 17 significant), as drawings
    // written by other programs hold them.
    const auto shortest = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    texts.emplace_back(buf, shortest.ptr);
  }
  // Decimals whose quotient lies next to a tie between two doubles.
  for (const char* t : {"9007199254740993", "9007199254740993.0", "18014398509481985",
                        "1.8014398509481985", "0.9007199254740995", "4503599627370496.5",
                        "1234567890123456.75", "0.1000000000000000055511151231257827"}) {
    texts.emplace_back(t);
  }
  // Each text alone, and followed by bytes that end a number (as the reader's line buffer
  // follows a line with NULs), including high bytes that carry when digits are sought.
  int taken = 0;
  for (const std::string& t : texts) {
    for (const char after : {'\0', ' ', ':', '/', '\xfa', '\xff', '5'}) {
      const std::string padded = t + std::string(24, after);
      for (const std::string* text : {&t, &padded}) {
        const char* first = text->data();
        const char* last = text->data() + text->size();
        double got = 0;
        const char* end = ReadPlainDecimal(first, last, &got);
        if (end == nullptr) continue;
        if (text == &t && after == '\0') ++taken;
        double want = 0;
        const auto r = std::from_chars(first, last, want);
        ASSERT_EQ(r.ec, std::errc()) << *text;
        EXPECT_EQ(end, r.ptr) << *text;
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << *text;
      }
    }
  }
  EXPECT_GT(taken, 75000);  // the plain decimals of 19 digits and fewer, nearly all
}

TEST_F(TextUtilsTest, ParseScaleText) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"S=1/100", 100},   {"S=2/1", 0.5},   {"S=1/1", 1},     {"S=1/0", 1},
      {"S=1/2.5", 2.5},   {"S=1/100000", 100000}, {"S=1/100001", 1}, {"S=100000/1", 0.00001},
      {"S=0/1", 1},       {"", 1},          {"S=abc", 1},
      // A denominator that merely ends in 1 is not an enlargement.
      {"S=1/11", 11},     {"S=1/2001", 2001},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseScaleText(c.text), c.expected) << c.text;
}

TEST_F(TextUtilsTest, FormatWithThousands) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {1234567.5, 1, "1,234,567.5"}, {1000, 0, "1,000"},        {123456, 0, "123,456"},
      {999999.999, 2, "1,000,000.00"}, {-1234.5, 1, "-1,234.5"}, {1234, 9, "1,234"},
      {12345.678, 6, "12,345.678000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatWithThousands(c.value, c.decimals), c.expected);
}

TEST_F(TextUtilsTest, ScaleNumberInText) {
  struct Case {
    std::string text;
    double multiplier, divisor;
    std::string expected;
  } cases[] = {
      {"L=12.5m", 2, 1, "L=25.0m"},
      {"1,234.5", 2, 1, "2,469.0"},
      {"500", 3, 1, "1500"},  // no comma without one in the source
      {"1,000", 1, 2, "500"},
      {"12.1234567", 1, 1, "12"},  // more than six decimals print none
      {Cp932Literal("幅１２０ｍｍ"), 1, 2, Cp932Literal("幅") + "60mm"},
      // Left as they were: no number, and a zero divisor.
      {Cp932Literal("φ"), 2, 1, Cp932Literal("φ")},
      {Cp932Literal("ａｂ"), 2, 1, Cp932Literal("ａｂ")},
      {"L=12", 2, 0, "L=12"},
  };
  for (const Case& c : cases) {
    auto text = Buffer(48, c.text);
    ScaleNumberInText(text.get(), 48, c.multiplier, c.divisor);
    EXPECT_EQ(text.get(), c.expected) << plat::text::DisplayText(c.text);
  }
}

TEST_F(TextUtilsTest, ScaleNumberInTextKeepsATextThatWouldNotFit) {
  auto text = Buffer(8, "L=5m");
  ScaleNumberInText(text.get(), 8, 10000, 1);  // "L=50000m" needs 9 bytes
  EXPECT_STREQ(text.get(), "L=5m");
  ScaleNumberInText(text.get(), 8, 100, 1);
  EXPECT_STREQ(text.get(), "L=500m");
}

// --- Bit flags.

TEST_F(TextUtilsTest, FlagBits) {
  EXPECT_EQ(TestFlagBit(0, 5), 0);
  EXPECT_EQ(TestFlagBit(4, 2), 1);
  EXPECT_EQ(TestFlagBit(4, 34), 1);  // bit numbers modulo 32
  EXPECT_EQ(TestFlagBit(4, 1), 0);
  EXPECT_EQ(TestFlagBit(0x80000000u, 31), 1);
  EXPECT_EQ(SetFlagBit(0, 33), 2u);
  EXPECT_EQ(SetFlagBit(5, 2), 5u);
  EXPECT_EQ(SetFlagBit(1, 31), 0x80000001u);
  EXPECT_EQ(ClearFlagBit(7, 1), 5u);
  EXPECT_EQ(ClearFlagBit(5, 1), 5u);
  EXPECT_EQ(ClearFlagBit(5, 32), 4u);
  EXPECT_EQ(TestByteMask(0x3, 0x2), 1);
  EXPECT_EQ(TestByteMask(0x100, 0x100), 0);  // only the low bytes count
  EXPECT_EQ(TestByteMask(0x1, 0x2), 0);
}

}  // namespace
