// Texts of drawings converted on the command line keep their words, lines and places in
// every output, as independent readers see them (ezdxf for DXF, poppler for PDF, emf2svg
// for the walk's EMF): MTEXT codes, the caret forms of DXF strings, stacks, aligned and fit
// texts, bullets and tabs, braces, Jw_cad's caret letters and drawings without objects. The
// drawings are written by ezdxf at test time (app/testdata/text_drawings.py) or built byte
// by byte as JWW files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/convert/kelvora_test_support.h"
#include "jwcad/jww_test_file.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace kelvora_test {
namespace {

const std::string& Script() {
  static const std::string script = plat::testing::SourcePath("app/testdata/text_drawings.py");
  return script;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

// The words of a text (lines and blanks divide them).
std::vector<std::string> Words(const std::string& text) {
  std::string spaced = text;
  std::replace(spaced.begin(), spaced.end(), '|', ' ');
  std::vector<std::string> words;
  std::istringstream in(spaced);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A text of the model space as ezdxf sees it (text_drawings.py dxf).
struct SeenText {
  std::string kind, text;  // MTEXT: lines joined by "|"
  double x = 0, y = 0, ax = 0, ay = 0;
  int halign = 0;
  double height = 0, rotation = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // extents
};
struct SeenDxf {
  std::string verdict;
  std::vector<SeenText> texts;
  // The lines of every text in file order (an MTEXT gives each of its lines).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const SeenText& t : texts) {
      for (const std::string& l : Split(t.text, '|')) lines.push_back(l);
    }
    return lines;
  }
  const SeenText* Find(const std::string& text) const {
    for (const SeenText& t : texts) {
      if (t.text == text) return &t;
    }
    return nullptr;
  }
};

SeenDxf SeeDxf(const KelvoraSandbox& box, const std::string& dxf) {
  SeenDxf seen;
  const std::string report = box / "seen.txt";
  if (RunPython({Script(), "dxf", dxf, report}) != 0) return seen;
  std::istringstream lines(plat::testing::ReadFileOrEmpty(report));
  std::getline(lines, seen.verdict);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() < 14) continue;
    const auto n = [&](size_t i) { return std::strtod(f[i].c_str(), nullptr); };
    seen.texts.push_back({f[0], f[1], n(2), n(3), n(4), n(5), std::atoi(f[6].c_str()), n(8),
                          n(9), n(10), n(11), n(12), n(13)});
  }
  return seen;
}

// A word or text with its place in a PDF or EMF (y downwards).
struct Placed {
  std::string text;
  double x = 0, y = 0;
};

// The words of a PDF page (pdftotext, "pdf": each at its box's top) or the texts of the
// walk's EMF (emf2svg, "emf": each at its reference point).
std::vector<Placed> SeePlaced(const KelvoraSandbox& box, const char* kind,
                              const std::string& file) {
  std::vector<Placed> placed;
  const std::string report = box / "placed.txt";
  if (RunPython({Script(), kind, file, report}) != 0) return placed;
  std::istringstream lines(plat::testing::ReadFileOrEmpty(report));
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() == 3) placed.push_back({f[0], std::stod(f[1]), std::stod(f[2])});
  }
  return placed;
}

std::vector<std::string> SortedWords(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& l : lines) {
    for (const std::string& w : Words(l)) words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  return words;
}

// The ordinate of the first placed text or word `text`; NAN when there is none.
double PlacedY(const std::vector<Placed>& placed, const std::string& text) {
  for (const Placed& p : placed) {
    if (p.text == text) return p.y;
  }
  return NAN;
}

// The lines "Line A", "Line B" and "Line C" of the stack drawing each on a baseline of its
// own, one below the other, evenly (down: the ordinate's sign, 1 when y grows downwards;
// pictures place them on whole units).
void ExpectLinesBelowEachOther(double a, double b, double c, double down) {
  EXPECT_GT((b - a) * down, 0) << a << " " << b;
  EXPECT_GT((c - b) * down, 0) << b << " " << c;
  EXPECT_NEAR(c - b, b - a, std::max(std::fabs(b - a) * 0.05, 1.5));
}

// Each test in a sandbox of its own, with the JWW templates and the drawings of
// text_drawings.py in "in/".
class KelvoraTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
    StageJwwTemplates(box_);
    ASSERT_EQ(RunPython({Script(), "make", box_ / "in"}), 0);
  }

  // Runs the conversions (source, output letter, output) in turn; each must end with 0.
  ::testing::AssertionResult Converted(
      const std::vector<std::tuple<std::string, const char*, std::string>>& runs) const {
    for (const auto& [from, letter, to] : runs) {
      const RunResult r = box_.Run({from, letter, to});
      if (r.exit_code != 0) {
        return ::testing::AssertionFailure() << to << ": " << r.exit_code << "\n" << r.error_text;
      }
    }
    return ::testing::AssertionSuccess();
  }

  KelvoraSandbox box_;
};

struct DrawingCase {
  const char* name;
  std::vector<std::string> lines;  // UTF-8, in the DXF's order
  bool pictures;                   // also judged in the PDF and the walk's EMF
  std::function<void(const SeenDxf& source, const SeenDxf& output)> check_dxf;
};

const DrawingCase kDrawings[] = {
    // A colour code without its ';' took the words up to its brace; ^J breaks the line
    // (as \P), ^I is a tab, "^ " a caret; the strike-through switches do not show.
    {"codes",
     {"Lorem tempor invidunt ut et dolore", "Xxp", "abcstrike end", "last", "caret^2 and more"},
     true,
     nullptr},
    // The lines after a stack each keep a baseline of their own, two heights apart (they
    // all lay on the stack's lower part).
    {"stack",
     {"Line A", "1", "2", "Line B", "Line C"},
     true,
     [](const SeenDxf&, const SeenDxf& output) {
       const SeenText* a = output.Find("Line A");
       const SeenText* b = output.Find("Line B");
       const SeenText* c = output.Find("Line C");
       const SeenText* one = output.Find("1");
       const SeenText* two = output.Find("2");
       ASSERT_TRUE(a && b && c && one && two);
       ExpectLinesBelowEachOther(a->y, b->y, c->y, -1);
       EXPECT_NEAR(a->y - b->y, 2 * 2.5, 2.5 * 0.6);
       EXPECT_GT(one->y, two->y);  // the numerator above the denominator
     }},
    // Aligned and fit texts fill the span of their two points, as ezdxf measures them with
    // its own font (written from the first point with a width factor, they came out at the
    // width the reader's font gave them).
    {"aligned",
     {"ALIGNED INTO A SHORT SPAN", "FITTED INTO A SHORT SPAN", "WIDE FIT", "配置 ALIGNED 日本語"},
     false,
     [](const SeenDxf& source, const SeenDxf& output) {
       ASSERT_EQ(output.texts.size(), source.texts.size());
       for (size_t i = 0; i < source.texts.size(); ++i) {
         const SeenText& in = source.texts[i];
         const SeenText& out = output.texts[i];
         SCOPED_TRACE(in.text);
         EXPECT_EQ(out.kind, "TEXT");
         EXPECT_EQ(out.halign, in.halign);
         for (const auto& [got, want] :
              {std::pair{out.x, in.x}, {out.y, in.y}, {out.ax, in.ax}, {out.ay, in.ay}}) {
           EXPECT_NEAR(got, want, 1e-3);
         }
         EXPECT_NEAR(out.x1 - out.x0, in.x1 - in.x0, (in.x1 - in.x0) * 0.02);
       }
     }},
    // A bullet without a CP932 form stays an escape, which readers that end a code at its
    // ';' took for a code: the words up to the next width code's ';' went.
    {"bullets", {"• 日本語 first item", "• 第二 second item", "• third item; 第三"}, false, nullptr},
    {"bullets12", {"• 日本語 first item", "• 第二 second item", "• third item; 第三"}, false, nullptr},
    // Braces and a backslash of a text written as an MTEXT of codes are its own characters.
    {"braces", {"建物{1}番号", "記号①{A}\\B"}, false, nullptr},
};

TEST_F(KelvoraTexts, DxfTextsKeepTheirWordsLinesAndPlacesInEveryOutput) {
  const KelvoraSandbox& box = box_;
  const std::string render =
      std::string(ORDAVIN_BINARY_DIR) + "/tools/render_drawing/render_drawing";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (const DrawingCase& c : kDrawings) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    const std::string source = box / ("in/" + name + ".dxf");
    const std::string dxf = box / ("out/" + name + ".dxf");
    const std::string jww = box / ("out/" + name + ".jww");
    const std::string back = box / ("out/" + name + "_back.dxf");
    ASSERT_TRUE(Converted({{source, "D", dxf}, {source, "J", jww}, {jww, "D", back}}));
    const SeenDxf in = SeeDxf(box, source);
    ASSERT_EQ(in.verdict, "ok");
    for (const std::string& path : {dxf, back}) {
      SCOPED_TRACE(path);
      const SeenDxf out = SeeDxf(box, path);
      ASSERT_EQ(out.verdict, "ok");
      EXPECT_EQ(out.Lines(), c.lines);
      if (c.check_dxf && path == dxf) c.check_dxf(in, out);
    }
    if (!c.pictures) continue;

    // The PDF's words, and the texts of the EMF the walk writes with its picture.
    const std::string pdf = box / ("out/" + name + ".pdf");
    ASSERT_EQ(box.Run({source, "P", pdf}).exit_code, 0);
    const std::vector<Placed> words = SeePlaced(box, "pdf", pdf);
    std::vector<std::string> pdf_words;
    for (const Placed& w : words) pdf_words.push_back(w.text);
    EXPECT_EQ(SortedWords(pdf_words), SortedWords(c.lines));
    const std::string emf = box / ("out/" + name + ".emf");
    std::string out;
    ASSERT_EQ(RunCapturing({render, source, box / ("out/" + name + ".png"), "1024", "768", emf},
                           box / "render.txt", &out),
              0)
        << out;
    const std::vector<Placed> texts = SeePlaced(box, "emf", emf);
    std::vector<std::string> emf_lines;
    for (const Placed& t : texts) emf_lines.push_back(t.text);
    EXPECT_EQ(SortedWords(emf_lines), SortedWords(c.lines));
    if (name == "stack") {
      // pdftotext gives "Line" and its letter as two words: the letter's place counts.
      ExpectLinesBelowEachOther(PlacedY(words, "A"), PlacedY(words, "B"), PlacedY(words, "C"), 1);
      ExpectLinesBelowEachOther(PlacedY(texts, "Line A"), PlacedY(texts, "Line B"),
                                PlacedY(texts, "Line C"), 1);
    }
  }
}

// The words of each line.
std::vector<std::vector<std::string>> LineWords(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> words;
  for (const std::string& l : lines) words.push_back(Words(l));
  return words;
}

std::string Sj(const char* utf8) {
  return plat::text::Cp932Literal(utf8);
}

// JWW texts of base points 2 (centre) and 3 (right) written as MTEXT of width codes stand
// where a TEXT of as many bytes stands: by the length of what they show, not of their codes
// (they stood up to ten heights off); braces in them are the text's own.
TEST_F(KelvoraTexts, JwwTextsOfMixedWidthsStandByTheLengthTheyShow) {
  const KelvoraSandbox& box = box_;
  jww_test::JwwFile f(600);
  f.Line(jww_test::Head(), -20, -20, 120, 120);
  const struct {
    std::string text;
    int base_point;
  } texts[] = {
      {Sj("建物A1号棟"), 1}, {Sj("建物A1号棟"), 2}, {Sj("建物A1号棟"), 3}, {"ABCDEFGHIJ", 2},
      {"ABCDEFGHIJ", 3},     {Sj("建物{1}番号"), 1}, {Sj("建物{12}番"), 3},
  };
  double y = 0;
  for (const auto& t : texts) {
    jww_test::TextData d = jww_test::Texted(t.text, 10, y += 10);
    d.type = 0;
    d.width = d.height = 4;
    f.Text(jww_test::Head().Type(t.base_point), d);
  }
  const std::string source = box / "in/mixed.jww";
  const std::string output = box / "out/mixed.dxf";
  ASSERT_TRUE(plat::testing::WriteFile(source, f.Bytes()));
  ASSERT_TRUE(Converted({{source, "D", output}}));
  const SeenDxf seen = SeeDxf(box, output);
  ASSERT_EQ(seen.verdict, "ok");
  EXPECT_EQ(seen.Lines(), (std::vector<std::string>{"建物A1号棟", "建物A1号棟", "建物A1号棟",
                                                    "ABCDEFGHIJ", "ABCDEFGHIJ", "建物{1}番号",
                                                    "建物{12}番"}));
  ASSERT_EQ(seen.texts.size(), 7u);
  // Ten bytes each: the MTEXT's point (bottom centre, bottom right) is the TEXT's.
  for (const auto& [mtext, text] : {std::pair{1, 3}, {2, 4}, {6, 4}}) {
    SCOPED_TRACE(mtext);
    const SeenText& m = seen.texts[mtext];
    const SeenText& t = seen.texts[text];
    ASSERT_EQ(m.kind, "MTEXT");
    ASSERT_EQ(t.kind, "TEXT");
    EXPECT_EQ(m.halign, mtext == 1 ? 8 : 9);
    EXPECT_NEAR(m.x, t.ax, 1e-3);
  }
}

// A drawing without objects written as JWW reads back, in every version (the count the
// writer writes, 0xFFFF and a 32-bit 0, was refused).
TEST_F(KelvoraTexts, ADrawingWithoutObjectsReadsBackFromEveryJwwVersion) {
  const KelvoraSandbox& box = box_;
  const std::string source = box / "in/empty.dxf";
  ASSERT_TRUE(Converted({{source, "D", box / "out/empty.dxf"}}));  // makes the template store
  for (int choice = 0; choice <= 5; ++choice) {
    SCOPED_TRACE(choice);
    SetOutputOptions(box, choice, false, false);
    const std::string jww = box / ("out/empty" + std::to_string(choice) + ".jww");
    const std::string back = box / ("out/empty" + std::to_string(choice) + ".dxf");
    ASSERT_TRUE(Converted({{source, "J", jww}, {jww, "D", back}}));
    const SeenDxf seen = SeeDxf(box, back);
    EXPECT_EQ(seen.verdict, "ok");
    EXPECT_TRUE(seen.texts.empty());
  }
}

// DXF texts holding what Jw_cad takes for its caret codes ("^u" raises the letter after it,
// "^^" and "^*" go, a final "^5" cuts the text) read back from the JWW as the same
// characters.
TEST_F(KelvoraTexts, CaretLettersOfDxfTextsReadBackFromTheJww) {
  const KelvoraSandbox& box = box_;
  const std::string source = box / "in/carets.dxf";
  const std::string jww = box / "out/carets.jww";
  const std::string back = box / "out/carets.dxf";
  ASSERT_TRUE(Converted({{source, "J", jww}, {jww, "D", back}}));
  const SeenDxf in = SeeDxf(box, source);
  const SeenDxf out = SeeDxf(box, back);
  ASSERT_EQ(out.verdict, "ok");
  EXPECT_EQ(LineWords(out.Lines()), LineWords(in.Lines()));
  EXPECT_EQ(in.Lines().size(), 12u);
}

}  // namespace
}  // namespace kelvora_test
