/*
 * Runs JwTextCode over a table of CP932 texts and checks the returned code, the text left behind
 * and the digit. The table pairs real codes and endings with look-alikes: double-byte characters
 * whose second byte is '^' or 0xA5, letters and digits that form no code.
 */
#include "jwcad/text_code.h"

#include <gtest/gtest.h>

#include <string>

#include "jwcad/test_support.h"

namespace {

using jwcad_test::Sj;

TEST(JwTextCode, ReadsCodesDotsAndSqueezedEnds) {
  const std::string ta = Sj("タ");  // its second byte is '^'
  const std::string kan = Sj("漢");
  const struct {
    std::string text;
    int code;
    std::string left;
    int digit;
  } cases[] = {
      {"ABC", kJwTextPlain, "ABC", 0},
      {"A^oB", kJwTextWithCodes, "A^oB", 0},
      {"^^", kJwTextWithCodes, "^^", 0},
      {"A^xB", kJwTextPlain, "A^xB", 0},
      {ta + "bC", kJwTextPlain, ta + "bC", 0},
      {ta + "b^uC", kJwTextWithCodes, ta + "b^uC", 0},
      {"AB" + Sj("・"), kJwTextDotEnd, "AB" + Sj("・"), 0},
      {"ABC\xA5", kJwTextDotEnd, "ABC\xA5", 0},
      {"AB\xA5", kJwTextDotEnd, "AB\xA5", 0},
      {"A\x8A\xA5", kJwTextPlain, "A\x8A\xA5", 0},  // 0xA5 second byte of a character
      {"ABCDEFGH^3", kJwTextSqueezedEnd, "ABCDEFGH", 3},
      {"A^o^9", kJwTextSqueezedEnd, "A^o", 9},
      {"^3", kJwTextWithCodes, "^3", 0},  // too short for an ending
      {kan + "^0", kJwTextPlain, kan + "^0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    // Starts at -1 so that the cases expecting 0 also prove that the digit is written when no
    // squeezed ending is found.
    int digit = -1;
    EXPECT_EQ(JwTextCode(&text, &digit), c.code);
    EXPECT_EQ(text, c.left);
    EXPECT_EQ(digit, c.digit);
  }
}

}  // namespace
