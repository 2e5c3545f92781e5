/*
 * Checks the half-width table, the shortening and the trimming against tables of cases. Names are
 * written in UTF-8 and converted first, since the functions work on CP932 bytes. The half-width
 * option is a global, so the shortening test sets it for each case and resets it at the end.
 */
#include "jwcad/layer_names.h"

#include <gtest/gtest.h>

#include <string>

#include "jwcad/test_support.h"
#include "settings/output/output_option_record.h"

namespace {

using jwcad_test::Sj;

// Needs a text of at least two bytes. The returned string ends at the terminator the conversion
// set, so its length shows whether one or two bytes came back.
std::string Half(const char* utf8, int* result) {
  const std::string full = Sj(utf8);
  char pair[3] = {full[0], full[1], '\0'};
  *result = ToHalfWidthChar(pair);
  return pair;
}

TEST(ToHalfWidthChar, ConvertsTheCharactersOfItsTable) {
  const struct {
    const char* full;
    int result;
    const char* half;  // UTF-8; the full form itself when there is none
  } cases[] = {
      {"Ａ", 1, "A"},   {"ｚ", 1, "z"},   {"ア", 1, "ｱ"},   {"ヲ", 1, "ｦ"},
      {"ン", 1, "ﾝ"},   {"ガ", 2, "ｶﾞ"},  {"ボ", 2, "ﾎﾞ"},  {"パ", 2, "ﾊﾟ"},
      {"’", 1, "'"},    {"‘", 1, "`"},    {"”", 1, "\""},  {"～", 1, "~"},
      {"＠", 1, "@"},   {"ー", 1, "ｰ"},   {"゜", 1, "ﾟ"},   {"ょ", 1, "ｮ"},
      {"１", 0, "１"},  {"　", 0, "　"},  {"ァ", 0, "ァ"},  {"ヴ", 0, "ヴ"},
      {"漢", 0, "漢"},  {"あ", 0, "あ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full);
    // The function does not return -1, so a result that was never stored would fail the check.
    int result = -1;
    EXPECT_EQ(Half(c.full, &result), Sj(c.half));
    EXPECT_EQ(result, c.result);
  }
  const std::string yen = Sj("￥");
  char pair[3] = {yen[0], yen[1], '\0'};
  EXPECT_EQ(ToHalfWidthChar(pair), 1);
  EXPECT_EQ(pair[0], '\x5C');
}

// The sum is 52 Latin letters, 46 plain katakana, 28 signs, 8 punctuation and sound marks, 5 small
// hiragana, 20 voiced and 5 semi-voiced katakana and the yen sign. A character entered twice in
// the rows would count once.
TEST(ToHalfWidthChar, KnowsExactly165Characters) {
  int known = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      // Set up anew for each code, because a conversion overwrites the bytes.
      char pair[3] = {static_cast<char>(lead), static_cast<char>(trail), '\0'};
      if (ToHalfWidthChar(pair) != 0) ++known;
    }
  }
  EXPECT_EQ(known, 165);
}

TEST(ShortenLayerName, CutsOnCharacterBoundariesAfterTheHalfWidthStep) {
  // At limit 4, ガイド has five half-width bytes and loses its last voicing mark. ABCDEFG漢 has nine
  // bytes and is cut to 7, not 8, to keep 漢 whole.
  const struct {
    bool half;
    int limit;
    const char* name;
    const char* shortened;
  } cases[] = {
      {true, 30, "ガイド", "ｶﾞｲﾄﾞ"},
      {true, 30, "テスト１", "ﾃｽﾄ１"},
      {true, 4, "ガイド", "ｶﾞｲﾄ"},
      {false, 30, "ガイド", "ガイド"},
      {false, 8, "漢字名前X", "漢字名前"},
      {false, 8, "ABCDEFG漢", "ABCDEFG"},
      {false, 8, "AB", "AB"},
      {false, 0, "AB", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QxJwOutputOptions.LayerNamesHalfWidth = c.half ? 1 : 0;
    EXPECT_EQ(ShortenLayerName(c.limit, Sj(c.name)), Sj(c.shortened));
  }
  // A failed EXPECT does not leave the test, so the reset is reached in that case too.
  ResetJwOutputOptions();
}

TEST(TrimLayerName, DropsWhatCannotEndAName) {
  const std::string kan = Sj("漢");
  const std::string a = Sj("あ");  // second byte 0xA0
  const struct {
    std::string name;
    int limit;
    std::string trimmed;
  } cases[] = {
      {"1-2WALL", 31, "1-2WALL"},
      {"1-2WALL ", 31, "1-2WALL"},
      {"1-2\x8A", 31, "1-2"},             // a double-byte character cut off
      {"1-2" + a, 31, "1-2" + a},         // a second byte that alone would be dropped
      {"1-2\xB1", 31, "1-2\xB1"},         // half-width katakana
      {std::string(30, 'A') + kan, 31, std::string(30, 'A')},
      {std::string(30, 'A') + " B", 31, std::string(30, 'A')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrimLayerName(c.name, c.limit), c.trimmed);
  }
}

}  // namespace
