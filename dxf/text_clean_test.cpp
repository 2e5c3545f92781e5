#include "dxf/text_clean.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "platform/text/cp932.h"

namespace {

std::string Sjis(const char* utf8) {
  return plat::text::Cp932Literal(utf8);
}

// Cleans a copy with room for the blank.
std::pair<std::string, int> Clean(const std::string& text) {
  std::string buffer = text;
  buffer.append(2, '\0');
  const int result = CleanDxfText(buffer.data());
  return {std::string(buffer.c_str()), result};
}

TEST(CleanDxfText, CodesAndSpecialCharacters) {
  ResetProgramSettings();
  struct Case {
    const char* name;
    std::string in, out;
    int result = 0;
  };
  const Case cases[] = {
      {"diameter", "%%c50", Sjis("φ") + "50"},
      {"degree", "25%%d", "25\xDF"},
      {"plus-minus", "%%P1", Sjis("±") + "1"},
      {"percent", "%%%", "%"},
      {"over- and underline codes", "A%%oB%%UC", "ABC"},
      {"unknown %% code", "%%123", "23"},
      {"unknown %% code before a double-byte character", "%%" + Sjis("表") + "X", "X"},
      {"%% at the end", "A%%", "A%%"},
      {"font in braces", "{\\fArial|b0|i0;ABC}", "ABC"},
      {"height and width", "\\H2.5;A\\W0.8;B", "AB"},
      {"alignment 1", "\\A1;X", "X", 1},
      {"alignment 2, the last counts", "\\A1;X\\A2;Y", "XY", 2},
      {"alignment 0", "\\A0;X", "X", 0},
      {"over- and underline switches", "\\OA\\o\\LB\\l", "AB"},
      {"escaped braces stay", "\\{A\\}", "\\{A\\}"},
      {"braces", "x{A}", "xA"},
      {"non-breaking space", "A\\~B", "A B"},
      {"backslash", "A\\\\B", "A\\B"},
      {"paragraph code at the start", "\\pxi-3,l3;ABC", "ABC"},
      {"paragraph code later stays", "AB\\pxi-3;C", "AB\\pxi-3;C"},
      {"stacked fraction", "\\S1^ 2;", "\\q1\\q2"},
      {"stacked ^q", "\\S1^q2;", "\\q1\\q2"},
      // The text goes on after its stack: only the stack's ';' goes.
      {"stack inside a text", "1\\S1/2;\" pipe", "1\\q1/2\" pipe"},
      {"unicode degree", "25\\U+00B0C",
       "25\xDF"
       "C"},
      {"unicode letter", "\\U+0041B", "AB"},
      {"unicode diameter and square", "\\U+2205\\U+25a1", Sjis("φ□")},
      {"unicode in cp932 positions", "\\U+818B\\U+817D", "\xDF" + Sjis("±")},
      {"unicode hiragana", "\\U+3042", Sjis("あ")},
      {"unicode without a cp932 form stays", "\\U+D800", "\\U+D800"},
      {"mbcs", "\\M+18140A", Sjis("　") + "A"},
      {"mbcs single byte", "\\M+10041", "A"},
      {"mbcs zero stays", "\\M+10000", "\\M+10000"},
      {"mbcs not cp932 stays", "\\M+1FFFF", "\\M+1FFFF"},
      {"short hex stays", "\\U+41", "\\U+41"},
      {"cp932 with backslash trail bytes", Sjis("表ソ能"), Sjis("表ソ能")},
      {"trail byte is no escape", Sjis("表") + "%%d" + Sjis("ソ") + "{x}",
       Sjis("表") + "\xDF" + Sjis("ソ") + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [out, result] = Clean(c.in);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(result, c.result);
  }
}

TEST(CleanDxfText, TrailingMiddleDotGetsABlankWhen6DkiIsOn) {
  ResetProgramSettings();
  for (int32_t dki : {1, 0}) {
    SCOPED_TRACE(dki);
    ProgramSettings.s6DKI = dki;
    const std::string blank = dki == 1 ? " " : "";
    EXPECT_EQ(Clean("A" + Sjis("・")).first, "A" + Sjis("・") + blank);
    EXPECT_EQ(Clean("A\xA5").first, "A\xA5" + blank);
    EXPECT_EQ(Clean(Sjis("表")).first, Sjis("表"));
  }
}

}  // namespace
