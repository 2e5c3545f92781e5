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
      {"over-, under- and strike-through switches", "\\OA\\o\\LB\\l\\KC\\k", "ABC"},
      // The text's own braces are escaped; they showed with their backslashes.
      {"escaped braces", "\\{A\\}", "{A}"},
      {"escaped backslash before a group", "\\\\{\\C1;A}", "\\A"},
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
      // A code without its ';' ends before the next code, brace or the end: it used to
      // take the text up to the next ';', paragraphs and words with it.
      {"colour code closed by its run", "{\\C1}RED\\PSECOND; LINE", "RED\\PSECOND; LINE"},
      {"colour code before a line break", "A\\C1\\PB;C", "A\\PB;C"},
      {"font code before a brace", "{\\fArial|b0}X;Y", "X;Y"},
      {"code at the end", "AB\\H2", "AB"},
      {"code with a double-byte value", "\\f" + Sjis("ソ") + ";X", "X"},
      // A number code without its ';' ends after its number: the words after it took the
      // code's place.
      {"colour code before words", "tempor {\\C1invidunt ut} et", "tempor invidunt ut et"},
      {"relative height before words", "{\\H2.5xabc} d", "abc d"},
      {"true colour", "\\c255;A\\c16711680B", "AB"},
      {"font code before words", "a {\\fArial|b1 bold words} d", "a  bold words d"},
      {"font name with a blank", "{\\fMS Gothic;A}", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [out, result] = Clean(c.in);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(result, c.result);
  }
}

// A single-line text (TEXT, ATTDEF, ATTRIB) keeps its backslashes and braces: only the %%
// characters and the \U+ and \M+ escapes are codes there.
TEST(CleanDxfText, LineTextsKeepBackslashesAndBraces) {
  ResetProgramSettings();
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"path", "C:\\temp\\file.dxf", "C:\\temp\\file.dxf"},
      {"font code look-alike", "A\\fB;C", "A\\fB;C"},
      {"braces", "{A}", "{A}"},
      {"stack look-alike", "1\\S2^ 3;", "1\\S2^ 3;"},
      {"double backslash", "A\\\\B", "A\\\\B"},
      {"yen amounts", "\\1,000", "\\1,000"},
      {"special characters", "%%c50 25%%d %%p1", Sjis("φ") + "50 25\xDF " + Sjis("±") + "1"},
      {"escapes", "25\\U+00B0C \\M+18140A", "25\xDF" "C " + Sjis("　") + "A"},
      {"backslash before a non-escape U", "C:\\Users", "C:\\Users"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer = c.in;
    buffer.append(2, '\0');
    EXPECT_EQ(CleanDxfText(buffer.data(), DxfTextKind::kLineText), 0);
    EXPECT_EQ(std::string(buffer.c_str()), c.out);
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

// DXF strings carry control characters in caret form; other carets are the text's own.
TEST(DecodeDxfCarets, ControlCharactersAndCarets) {
  const struct {
    const char* name;
    DxfTextKind kind;
    std::string in, out;
  } cases[] = {
      {"line feed breaks an MTEXT line", DxfTextKind::kMText, "Xxp^Jabc", "Xxp\\Pabc"},
      {"line feed in a single-line text", DxfTextKind::kLineText, "Xxp^Jabc", "Xxp abc"},
      {"CR LF is one break", DxfTextKind::kMText, "A^M^JB", "A\\PB"},
      {"tab", DxfTextKind::kMText, "1.^Ifirst", "1.\tfirst"},
      {"caret", DxfTextKind::kLineText, "x^ 2", "x^2"},
      {"other control characters go", DxfTextKind::kLineText, "A^@B^[C", "ABC"},
      {"carets of the text", DxfTextKind::kLineText, "a^b^u2^", "a^b^u2^"},
      {"stack divider stays", DxfTextKind::kMText, "\\S1^ 2;^ x", "\\S1^ 2;^x"},
      {"escaped backslash", DxfTextKind::kMText, "\\\\^J", "\\\\\\P"},
      {"trail byte 0x5E", DxfTextKind::kLineText, Sjis("タJ"), Sjis("タJ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer = c.in;
    DecodeDxfCarets(buffer.data(), c.kind);
    EXPECT_EQ(std::string(buffer.c_str()), c.out);
  }
}

// What an MTEXT's lines do not show: paragraph settings wherever they stand, and column
// breaks, which start a line of their own.
TEST(RemoveMTextLayoutCodes, ParagraphCodesGoAndColumnBreaksBreakLines) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"\\pxqr;ONE\\P\\pi0;TWO\\P\\pq*;THREE\\NFOUR", "ONE\\PTWO\\PTHREE\\PFOUR"},
      {"A\\pxi-3,l3", "A"},              // without its ';'
      {"A\\pxq\\PB", "A\\PB"},           // ends before the next code
      {"\\\\pA\\\\N", "\\\\pA\\\\N"},    // escaped backslashes are no codes
      {"\\C1;\\H2x;X", "\\C1;\\H2x;X"},  // the cleaning's codes stay
      {Sjis("ソ") + "p;" + Sjis("表"), Sjis("ソ") + "p;" + Sjis("表")},  // a trail byte 0x5C
  };
  for (const auto& c : cases) {
    std::string buffer = c.in;
    RemoveMTextLayoutCodes(buffer.data());
    EXPECT_EQ(std::string(buffer.c_str()), c.out) << c.in;
  }
}

}  // namespace
