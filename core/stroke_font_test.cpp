/*
 * Checks that stroke bytes decode into line segments, that text splits into character codes, and
 * that a font file is opened, searched and refused when damaged. The file tests build a small font
 * in memory with FontFixture, write it to a temporary work folder and read it back through the
 * shared QxFolders and QxStrokeFont. That state is reset before and after each of these tests, and
 * a glyph can be read only between a successful open and the close.
 */
#include "core/stroke_font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/folders.h"
#include "platform/fs/fs.h"
#include "platform/testing/testing.h"

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the global
// namespace beside GlyphStroke; in the unnamed namespace below it would not be found.
void PrintTo(const GlyphStroke& s, std::ostream* os) {
  *os << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}

namespace {

using Strokes = std::vector<GlyphStroke>;

Strokes Decode(const std::vector<uint8_t>& bytes) {
  Strokes s;
  DecodeGlyphStrokes(bytes, &s);
  return s;
}

TEST(StrokeFontDecode, StrokeBytesGiveTheirStrokes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    Strokes expected;
  };
  // The pen starts at (0, 0). In the first case 40 draws to x 10, 95 moves to y 5 and 140 draws to
  // y 10. In the second, 65 only sets x 5, so 150 draws straight from (0, 0) to (5, 20).
  const Case cases[] = {
      {"move x, stroke x, move y, stroke y", {0, 40, 95, 140}, {{0, 0, 10, 0}, {10, 5, 10, 10}}},
      {"a target x without a stroke, then a stroke y draws a slant", {65, 150}, {{0, 0, 5, 20}}},
      {"strokes reach y -8 below the insertion line",
       {2, 92, 50, 122},
       {{2, 2, 20, 2}, {20, 2, 20, -8}}},
      {"moves alone draw nothing", {29, 121, 89}, {}},
      {"bytes 162-255 are ignored", {162, 200, 255, 31}, {{0, 0, 1, 0}}},
      {"no bytes", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.what;
}

TEST(StrokeFontCodes, TextsSplitIntoCodesAndAdvances) {
  // 'A', 0x955C (a trail byte that is a backslash), half-width katakana 0xB1, a lead byte
  // at the end.
  const std::string text = "A\x95\x5C\xB1\x95";
  // A double-byte code moves pos by two, here from 1 to 3. The lone lead byte at the end gets a
  // zero trail byte, 0x9500, and moves pos by one, so pos stops at the text's size.
  const struct {
    uint16_t code;
    size_t pos_after;
    int width;
  } expected[] = {{0x41, 1, 16}, {0x955C, 3, 32}, {0xB1, 4, 16}, {0x9500, 5, 32}};
  size_t pos = 0;
  for (const auto& e : expected) {
    const uint16_t code = NextStrokeCode(text, &pos);
    EXPECT_EQ(code, e.code);
    EXPECT_EQ(pos, e.pos_after);
    EXPECT_EQ(StrokeCodeWidth(code), e.width);
  }
  EXPECT_EQ(NextStrokeCode(text, &pos), 0);
  EXPECT_EQ(pos, text.size());
}

// A small font file laid out byte by byte at the format's offsets:
//   header, group 0 directory at 668 (3 entries), group 1 at 704 (3 entries, lead 0x95),
//   group 2 (lead 0x88) empty with a meaningless offset, stroke bytes from 740.
// Group 0's lead entry holds 0x95 too: it must not be compared.
struct FontFixture {
  // An entry takes 12 bytes, so three fill 36: 668 + 36 = 704 and 704 + 36 = 740. Adding an entry
  // to either group moves the offsets after it.
  static constexpr size_t kGroup0 = 668;
  static constexpr size_t kGroup1 = 704;
  static constexpr size_t kStrokes = 740;

  std::string bytes = std::string(kStrokes, '\0');

  FontFixture() {
    Put32(64, 3);
    Group(0, 0x95, kGroup0, 3);
    Group(1, 0x95, kGroup1, 3);
    // The tests expect this font to open, so the offset of a group of size 0 must not be checked.
    Group(2, 0x88, -1, 0);
    Entry(kGroup0, 0x41, AddStrokes({0, 40, 95, 140}));
    Entry(kGroup0 + 12, 0xB1, AddStrokes({65, 150}));
    Entry(kGroup0 + 24, 0x42, 0, 0);
    Entry(kGroup1, 0x955C, AddStrokes({2, 92, 50, 122}));
    Entry(kGroup1 + 12, 0x955C, AddStrokes({31}));  // a later twin is never reached
    Entry(kGroup1 + 24, 0x9540, 0, 0);
  }
  // Writes the low n bytes of v, lowest first, whatever the host's byte order: 0x955C becomes 5C
  // 95.
  void Put(size_t at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  }
  void Put32(size_t at, int32_t v) { Put(at, static_cast<uint32_t>(v), 4); }
  // The header keeps three parallel tables with room for 100 groups: lead bytes from 68, four-byte
  // offsets from 168 and entry counts from 568, which end at 668.
  void Group(int g, uint8_t lead, int32_t offset, uint8_t size) {
    Put(68 + g, lead, 1);
    Put32(168 + 4 * g, offset);
    Put(568 + g, size, 1);
  }
  std::pair<int32_t, uint8_t> AddStrokes(const std::vector<uint8_t>& s) {
    const auto at = static_cast<int32_t>(bytes.size());
    bytes.append(s.begin(), s.end());
    return {at, static_cast<uint8_t>(s.size())};
  }
  void Entry(size_t at, uint16_t code, std::pair<int32_t, uint8_t> strokes) {
    Entry(at, code, strokes.first, strokes.second);
  }
  void Entry(size_t at, uint16_t code, int32_t offset, uint8_t length) {
    Put(at, code, 2);
    Put32(at + 4, offset);
    Put(at + 8, length, 1);
  }
};

class StrokeFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFolderState();
    ResetStrokeFontState();
    std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work_.path().c_str());
  }
  void TearDown() override {
    ResetStrokeFontState();
    ResetFolderState();
  }
  void WriteFont(const std::string& bytes) {
    ASSERT_TRUE(plat::testing::WriteFile(work_ / kStrokeFontFileName, bytes));
  }
  // Starts with a dummy stroke, so an empty result shows that the reader cleared the output.
  // EXPECT is used because ASSERT needs a function returning void.
  Strokes Glyph(uint16_t code, double height = 32, double width_factor = 1) {
    Strokes s = {{99, 99, 99, 99}};
    EXPECT_EQ(ReadStrokeGlyph(code, height, width_factor, &s), 0);
    return s;
  }

  plat::testing::TempFolder work_;
};

TEST_F(StrokeFontTest, GlyphsAreFoundByGroupAndCode) {
  WriteFont(FontFixture().bytes);
  ASSERT_EQ(OpenStrokeFont(), 0);
  EXPECT_EQ(std::string(QxStrokeFont.path), work_ / kStrokeFontFileName);

  EXPECT_EQ(Glyph(0x41), (Strokes{{0, 0, 10, 0}, {10, 5, 10, 10}})) << "height 32: glyph units";
  // x 10 becomes 10 * 64 / 32 * 0.5 = 10, and y 5 becomes 5 * 64 / 32 = 10.
  EXPECT_EQ(Glyph(0x41, 64, 0.5), (Strokes{{0, 0, 10, 0}, {10, 10, 10, 20}}))
      << "x by height / 32 x width factor, y by height / 32";
  EXPECT_EQ(Glyph(0xB1), (Strokes{{0, 0, 5, 20}})) << "half-width katakana in group 0";
  EXPECT_EQ(Glyph(0x955C), (Strokes{{2, 2, 20, 2}, {20, 2, 20, -8}}))
      << "the lead byte's group, first matching entry";
  // A code without strokes is no error: the reader still returns 0, with an empty list.
  const struct {
    uint16_t code;
    const char* why;
  } empty[] = {
      {0x42, "stroke length 0"},         {0x5A, "no entry in group 0"}, {0x9540, "stroke length 0"},
      {0x955D, "no entry in its group"}, {0x8840, "empty group"},       {0x8140, "no group"},
  };
  for (const auto& e : empty) EXPECT_EQ(Glyph(e.code), Strokes{}) << e.why;

  CloseStrokeFont();
  Strokes s;
  EXPECT_EQ(ReadStrokeGlyph(0x41, 32, 1, &s), -1) << "closed";
}

TEST_F(StrokeFontTest, DamagedFilesAreRefused) {
  const std::string good = FontFixture().bytes;
  const int32_t size = static_cast<int32_t>(good.size());
  struct Case {
    const char* what;
    std::string bytes;
    StrokeFontError error;
    int64_t offset;
  };
  auto with = [&](auto change) {
    FontFixture f;
    change(f);
    return f.bytes;
  };
  // The expected offset is the position of the bad field, or the file size for a short header.
  // With size - 35, three entries of 12 bytes end one byte past the file. Adding a length to
  // 0x7FFFFFFF would overflow 32 signed bits, and -12 plus one entry ends at 0, so a check of the
  // end alone would miss it.
  const Case cases[] = {
      {"empty file", "", StrokeFontError::kShortHeader, 0},
      {"short header", good.substr(0, 667), StrokeFontError::kShortHeader, 667},
      {"group count above 100", with([](FontFixture& f) { f.Put32(64, 101); }),
       StrokeFontError::kGroupCount, 64},
      {"negative group count", with([](FontFixture& f) { f.Put32(64, -1); }),
       StrokeFontError::kGroupCount, 64},
      {"directory runs past the end", with([&](FontFixture& f) { f.Group(1, 0x95, size - 35, 3); }),
       StrokeFontError::kDirectoryOutside, 172},
      {"directory offset past the end", with([](FontFixture& f) { f.Group(0, 0, 0x7FFFFFFF, 3); }),
       StrokeFontError::kDirectoryOutside, 168},
      {"negative directory offset", with([](FontFixture& f) { f.Group(1, 0x95, -12, 1); }),
       StrokeFontError::kDirectoryOutside, 172},
      {"strokes run past the end",
       with([&](FontFixture& f) { f.Entry(FontFixture::kGroup1 + 12, 0x955C, size - 1, 2); }),
       StrokeFontError::kStrokesOutside, FontFixture::kGroup1 + 16},
      {"stroke offset past the end",
       with([](FontFixture& f) { f.Entry(FontFixture::kGroup0, 0x41, 0x7FFFFFFF, 255); }),
       StrokeFontError::kStrokesOutside, FontFixture::kGroup0 + 4},
      {"negative stroke offset",
       with([](FontFixture& f) { f.Entry(FontFixture::kGroup0 + 12, 0xB1, -2, 1); }),
       StrokeFontError::kStrokesOutside, FontFixture::kGroup0 + 16},
  };
  for (const Case& c : cases) {
    WriteFont(c.bytes);
    EXPECT_EQ(OpenStrokeFont(), -1) << c.what;
    EXPECT_EQ(QxStrokeFont.error, c.error) << c.what;
    EXPECT_EQ(QxStrokeFont.error_offset, c.offset) << c.what;
    Strokes s;
    EXPECT_EQ(ReadStrokeGlyph(0x41, 32, 1, &s), -1) << c.what << ": the file stays closed";
  }

  // Offset size - 2 plus length 2 equals the file size, the highest end still accepted.
  WriteFont(with([&](FontFixture& f) { f.Entry(FontFixture::kGroup0, 0x41, size - 2, 2); }));
  EXPECT_EQ(OpenStrokeFont(), 0) << "strokes ending at the last byte";

  ASSERT_TRUE(plat::fs::Remove(work_ / kStrokeFontFileName));
  EXPECT_EQ(OpenStrokeFont(), -1);
  EXPECT_EQ(QxStrokeFont.error, StrokeFontError::kOpenFailed);
}

}  // namespace
