/*
 * Checks over a fixed list of CP932 names, pair by pair, that equality of the FoldedName texts
 * agrees with EqualsNoCase.
 */
#include "dxf/reader_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The reader finds layers by their folded names in a map: two names must fold alike
// exactly when the case-blind compare finds them equal, double-byte characters included.
TEST(FoldedName, FoldsAlikeExactlyWhenTheNamesCompareEqual) {
  // 0x83 is a lead byte, so "\x83\x41" and "\x83\x61" must stay different, while 0xb1 is a
  // single-byte character and the letter after it folds. Literals are split before A or a because
  // a hex escape would take those letters as digits.
  const std::string names[] = {"wall",
                               "WALL",
                               "Wall",
                               "wall2",
                               "",
                               "A",
                               "a",
                               "\x83\x41",
                               "\x83\x61",
                               "\x83",
                               "\x83"
                               "A",
                               "\x83"
                               "a",
                               "x\x83\x41",
                               "X\x83\x41",
                               "x\x83",
                               "X\x83",
                               "\x83\x41Z",
                               "\x83\x41z",
                               "\x83\x5c",
                               "\xb1"
                               "A",
                               "\xb1"
                               "a",
                               "_J_ADD",
                               "_j_add",
                               "\xe0\x40"};
  // Both orders of a pair are run, and each name against itself.
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      // Comparing the two bools catches a wrong match as well as a missed one.
      EXPECT_EQ(FoldedName(a) == FoldedName(b), EqualsNoCase(a.c_str(), b.c_str()))
          << "'" << a << "' and '" << b << "'";
    }
  }
}

}  // namespace
