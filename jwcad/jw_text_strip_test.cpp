#include "jwcad/jw_text_strip.h"

#include <gtest/gtest.h>

#include "platform/text/cp932.h"

namespace {

using plat::text::Cp932Literal;

TEST(StripJwTextCodes, RemovesTheCodes) {
  struct Case {
    std::string text;
    std::string stripped;
    int star;
  };
  const Case cases[] = {
      {"a^$xb", "ab", 0},
      {"abc^m", "abc", 0},
      {"a^^b", "ab", 0},
      {"a^*b", "ab", 1},
      {"^*^^^", "^", 1},  // the byte after a removed pair is kept untested
      {"a^$", "a^$", 0},  // no byte after the code
      {"x^$" + Cp932Literal("表") + "y", "xy", 0},  // the code takes a whole character
      {"^$^*a", "*a", 0},  // the "^$" took the "^" of "^*"
      {"plain", "plain", 0},
  };
  for (const Case& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(StripJwTextCodes(&t), c.star) << c.text;
    EXPECT_EQ(t, c.stripped) << c.text;
  }
}

// '^' (0x5E) is also the second byte of double-byte characters such as "／" (0x81 0x5E):
// taken for a code, the character was torn and the bytes after it dropped.
TEST(StripJwTextCodes, LeavesDoubleByteCharactersWhole) {
  for (const char* utf8 : {"１／$100", "１／*２", "１／^", "Ａ／m"}) {
    std::string t = Cp932Literal(utf8);
    EXPECT_EQ(StripJwTextCodes(&t), 0) << utf8;
    EXPECT_EQ(t, Cp932Literal(utf8));
  }
}

}  // namespace
