#include "platform/text/width.h"

#include <array>
#include <string>
#include <unordered_map>

#include "platform/text/cp932.h"

namespace plat::text {
namespace {

// Unicode of the half-width katakana U+FF61-U+FF9F (CP932 0xA1-0xDF) in full width.
// This is the Unicode compatibility mapping of the Halfwidth Forms block.
constexpr char16_t kFullKana[63] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

uint16_t ToCode(const std::string& two) {
  if (two.size() != 2) return 0;
  return static_cast<uint16_t>((static_cast<unsigned char>(two[0]) << 8) |
                               static_cast<unsigned char>(two[1]));
}

uint16_t EncodeOne(char16_t u) {
  Converted r = Utf16ToCp932(std::u16string_view(&u, 1));
  return r.ok() ? ToCode(r.text) : 0;
}

struct Tables {
  std::array<uint16_t, 256> full{};  // single byte -> double-byte code
  std::unordered_map<uint16_t, unsigned char> half;  // the reverse
  // Voiced / semi-voiced pairs: double-byte code -> base letter and mark.
  struct Kana {
    uint16_t code;
    unsigned char base, mark;
  };
  std::array<Kana, 26> voiced{};
  size_t voiced_count = 0;

  Tables() {
    full[0x20] = EncodeOne(0x3000);
    for (unsigned c = 0x21; c <= 0x7E; ++c) full[c] = EncodeOne(static_cast<char16_t>(0xFF01 + c - 0x21));
    for (unsigned c = 0xA1; c <= 0xDF; ++c) full[c] = EncodeOne(kFullKana[c - 0xA1]);
    for (unsigned c = 0x20; c <= 0xDF; ++c) {
      if (full[c] != 0) half.emplace(full[c], static_cast<unsigned char>(c));
    }
    // Voiced katakana are the base letter's code point + 1 (+2 for the semi-voiced forms of
    // the H row); their half-width form is the base letter followed by 0xDE or 0xDF.
    for (unsigned c = 0xB6; c <= 0xCE; ++c) {
      char16_t base = kFullKana[c - 0xA1];
      bool ka_to_to = c <= 0xC4;  // カ..ト take the voiced mark
      bool ha_row = c >= 0xCA;    // ハ..ホ take both marks
      if (!ka_to_to && !ha_row) continue;
      voiced[voiced_count++] = {EncodeOne(static_cast<char16_t>(base + 1)),
                                static_cast<unsigned char>(c), 0xDE};
      if (ha_row) {
        voiced[voiced_count++] = {EncodeOne(static_cast<char16_t>(base + 2)),
                                  static_cast<unsigned char>(c), 0xDF};
      }
    }
  }
};

const Tables& T() {
  static const Tables t;
  return t;
}

}  // namespace

uint16_t FullWidthOf(unsigned char single) {
  if ((single >= 0x20 && single <= 0x7E) || (single >= 0xA1 && single <= 0xDF)) {
    return T().full[single];
  }
  return 0;
}

unsigned char HalfWidthOf(uint16_t dbcs) {
  const auto& half = T().half;
  auto it = half.find(dbcs);
  return it == half.end() ? 0 : it->second;
}

bool HalfWidthKana(uint16_t dbcs, unsigned char* base, unsigned char* mark) {
  const Tables& t = T();
  for (size_t i = 0; i < t.voiced_count; ++i) {
    if (t.voiced[i].code == dbcs) {
      *base = t.voiced[i].base;
      *mark = t.voiced[i].mark;
      return true;
    }
  }
  return false;
}

}  // namespace plat::text
