// The text drawers through the walk: a central file of texts drawn on the recording device
// (the view shows world x as pixels and y' = 300 - y, one pixel per unit), and handed to
// the recording outputs of the writers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/stroke_font.h"
#include "platform/text/cp932.h"
#include "view/debug_log.h"
#include "view/unit_window_test_support.h"
#include "view/view_test_support.h"

namespace view_test {
namespace {

std::string Sj(const char* utf8) {
  return plat::text::Cp932Literal(utf8);
}

// A font of one glyph, 'A': the strokes (0, 0)-(10, 0) and (10, 5)-(10, 10).
std::string OneGlyphFont() {
  std::string b(668 + 12, '\0');
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  put(64, 1, 4);
  put(168, 668, 4);
  put(568, 1, 1);
  put(668, 'A', 2);
  put(672, 680, 4);
  put(676, 4, 1);
  b += std::string("\x00\x28\x5F\x8C", 4);
  return b;
}

class TextDrawingTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    std::strcpy(ProgramSettings.sNWJF, Sj("ＭＳ ゴシック").c_str());
    ProgramSettings.sKSWA = 0;  // no paper frame
    d_.layers = {Layer("0"), Layer("locked")};
    d_.layers[1].flags = 4;
  }

  // A text record on layer 1, colour 7 (white).
  QxEntityRecord Text(const std::string& text, double x, double y, double height, double angle = 0,
                      int16_t kind = 0, double width_factor = 1) {
    QxEntityRecord e = Entity(kEntText, x, y, width_factor, height);
    e.text_offset = static_cast<int32_t>(d_.pool.size());
    e.text_len = static_cast<int16_t>(text.size());
    d_.pool += text;
    e.angle = angle;
    e.text_kind = kind;
    e.width_factor = width_factor;
    e.layer = 1;
    e.colour = 7;
    e.linetype = 1;
    return e;
  }

  // Shows every Jw_cad layer group (a JWW drawing's groups are hidden unless their state
  // says otherwise).
  static void ShowJwGroups() {
    DrawingFile f;
    QxDrawingHeader h;
    ASSERT_EQ(f.Open(DrawingFilePath(), "r+b", &h), DrawingFile::kOk);
    std::memset(h.jw_group_state, 2, sizeof h.jw_group_state);
    ASSERT_EQ(f.WriteHeader(h), 0);
  }

  // Writes the drawing and walks it on a 400 x 300 window that shows world x as pixels and
  // the world's y up from the bottom edge.
  void Walk() {
    d_.text_count = d_.pool.empty() ? 0 : 1;  // the string section is kept when not 0
    ASSERT_EQ(d_.Write(), 0);
    ShowJwGroups();
    Attach();
    WalkOnUnitWindow(view_, device_);
  }

  // Runs the walk in an output mode with the recording outputs.
  std::vector<std::string> WalkFor(int32_t mode) {
    d_.text_count = d_.pool.empty() ? 0 : 1;
    EXPECT_EQ(d_.Write(), 0);
    ShowJwGroups();
    RecordingOutputs out;
    QxWalkOutputs = {&out, &out, &out};
    QxCulling.QxOutputMode = mode;
    {
      CQxView writer;
      writer.RedrawAll(0);
    }
    QxCulling.QxOutputMode = kOutputModeScreen;
    ResetWalkOutputs();
    return out.calls;
  }

  void WriteStrokeFont() {
    ASSERT_TRUE(plat::testing::WriteFile(work_ / kStrokeFontFileName, OneGlyphFont()));
  }

  WalkDrawing d_;
};

TEST_F(TextDrawingTest, TextsStandAtTheirTopLeftTurnedByTheirAngle) {
  // "AB" of height 20 at (100, 100): y' 200. The font is the face NWJF, height 20, average
  // width h x w / 2, escapement the angle in tenths; vertical texts take the "@" face with
  // height h x w and width factor 1 / w.
  struct Case {
    const char* what;
    double angle;
    int16_t kind;
    double width_factor;
    const char* font;
    const char* text_out;
  };
  const Case cases[] = {
      {"angle 0", 0, 0, 1, "\"ＭＳ ゴシック\" 20 10 0 0", "TextOut 100 180"},
      {"angle 90: up is -x", 90, 0, 1, "\"ＭＳ ゴシック\" 20 10 900 900", "TextOut 80 200"},
      {"upside down", 180, 0, 1, "\"ＭＳ ゴシック\" 20 10 1800 1800", "TextOut 100 220"},
      {"angle 30", 30, 0, 1, "\"ＭＳ ゴシック\" 20 10 300 300", "TextOut 90 183"},
      {"width factor 2", 0, 0, 2, "\"ＭＳ ゴシック\" 20 20 0 0", "TextOut 100 180"},
      {"a width factor of 0 counts as 1", 0, 0, 0, "\"ＭＳ ゴシック\" 20 10 0 0",
       "TextOut 100 180"},
      {"vertical, written downwards", -90, 1, 1, "\"@ＭＳ ゴシック\" 20 10 -900 -900",
       "TextOut 120 200"},
      {"vertical, width factor 2: height 2h, width h / 2, the column moves right by h", -90, 1, 2,
       "\"@ＭＳ ゴシック\" 40 10 -900 -900", "TextOut 140 200"},
      {"vertical, width factor 0.5: height h / 2, the column moves left by h / 2", -90, 1, 0.5,
       "\"@ＭＳ ゴシック\" 10 10 -900 -900", "TextOut 110 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d_.pool.clear();
    d_.entities = {Text("AB", 100, 100, 20, c.angle, c.kind, c.width_factor)};
    Walk();
    const std::vector<std::string> fonts = Calls("SetFont");
    ASSERT_EQ(fonts.size(), 2u) << device_.Text();  // the text's, then the previous one back
    EXPECT_EQ(fonts[0], std::string("SetFont ") + c.font + " 400 0 1");
    EXPECT_EQ(Calls("TextOut"), std::vector<std::string>{std::string(c.text_out) + " \"AB\""});
    // Written transparent in the pen's colour, just before the text.
    const std::vector<std::string>& calls = device_.calls();
    const auto at = std::find(calls.begin(), calls.end(), Calls("TextOut")[0]) - calls.begin();
    ASSERT_GE(at, 2);
    EXPECT_EQ(calls[at - 2], "SetBkMode transparent");
    EXPECT_EQ(calls[at - 1], "SetTextColor FFFFFF");
  }
}

TEST_F(TextDrawingTest, TextsTooSmallToReadAreBoxes) {
  // "ABCD": a box through the insertion point, h high and h x 4 / 2 x w long.
  struct Case {
    const char* what;
    double height;
    double size_factor;
    int32_t quick;
    const char* polyline;  // empty: the text is written
  };
  const Case cases[] = {
      {"5 pixels high", 5, 1, 0, "Polyline 100 200 100 195 110 195 110 200 100 200"},
      {"6 pixels high", 6, 1, 0, ""},
      {"the size factor changes the box, not the test", 5, 2, 0,
       "Polyline 100 200 100 190 120 190 120 200 100 200"},
      {"quick texts after a size command", 20, 1, 1,
       "Polyline 100 200 100 180 140 180 140 200 100 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d_.pool.clear();
    d_.entities = {Text("ABCD", 100, 100, c.height)};
    QxDrawingMode.QxTextSizeFactor = c.size_factor;
    QxViewDisplay.QxQuickText = c.quick;
    Walk();
    if (*c.polyline == '\0') {
      EXPECT_EQ(Calls("TextOut").size(), 1u) << device_.Text();
      EXPECT_TRUE(Calls("Polyline").empty());
    } else {
      EXPECT_EQ(Calls("Polyline"), std::vector<std::string>{c.polyline}) << device_.Text();
      EXPECT_TRUE(Calls("TextOut").empty());
    }
  }
}

TEST_F(TextDrawingTest, OneBasicColourForTextsExceptJwwTextsInPen9Colour) {
  ProgramSettings.s6SCS = 3;                // green
  ProgramSettings.ColorMapJwwToDxf[9] = 8;  // the display colour of Jw pen 9
  QxEntityRecord in_pen9 = Text("P9", 100, 100, 20);
  in_pen9.colour = 8;
  const QxEntityRecord line = [] {
    QxEntityRecord l = Entity(kEntLine, 0, 10, 50, 10);
    l.layer = 1;
    l.colour = 7;
    l.linetype = 1;
    return l;
  }();
  struct Case {
    int32_t source_kind;
    std::vector<std::string> colours;
  };
  const Case cases[] = {
      {kSourceDxf, {"SetTextColor 00FF00", "SetTextColor 00FF00"}},
      {kSourceJww, {"SetTextColor 00FF00", "SetTextColor 808080"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source_kind);
    d_.pool.clear();
    d_.source_kind = c.source_kind;
    d_.entities = {Text("AB", 100, 100, 20), in_pen9, line};
    d_.entities[1].text_offset = d_.entities[0].text_offset;
    Walk();
    EXPECT_EQ(Calls("SetTextColor"), c.colours) << device_.Text();
    // The line after the texts is drawn with its own pen, white, not the basic colour.
    std::string pen, line_pen;
    for (const std::string& call : device_.calls()) {
      if (call.rfind("SetPen", 0) == 0) pen = call;
      if (call.rfind("LineTo", 0) == 0) line_pen = pen;
    }
    EXPECT_EQ(line_pen, "SetPen solid 1 FFFFFF") << device_.Text();
  }
}

TEST_F(TextDrawingTest, CaretCodesAndSpreadTextsAreDrawnPieceByPiece) {
  struct Case {
    const char* what;
    std::string text;
    int16_t kind;
    std::vector<std::string> text_outs;
    double width_factor = 1;
    int32_t vstf = 0;
  };
  WriteStrokeFont();
  // Height 20 at (100, 100): one byte advances c = 10 x the width factor.
  const Case cases[] = {
      {"raised c at 0.6 of the height, d moved back 0.1 h",
       "ab^ucd",
       10,
       {"TextOut 100 180 \"ab\"", "TextOut 120 184 \"c\"", "TextOut 123 180 \"d\""}},
      {"a vertical coded text keeps its face per piece",
       "ab^1cd",
       11,
       {"TextOut 120 200 \"ab\"", "TextOut 120 220 \"cd\""}},
      {"spread: two trailing dots widen each step to 3c",
       "ABC" + Sj("・・"),
       20,
       {"TextOut 100 180 \"A\"", "TextOut 130 180 \"B\"", "TextOut 160 180 \"C\""}},
      {"spread: codes removed, a double-byte character steps c further",
       Sj("表") + "^uA" + Sj("・"),
       20,
       {"TextOut 100 180 \"表\"", "TextOut 140 180 \"A\""}},
      {"spread with width factor 2: c = 20, step 3c",
       "AB" + Sj("・"),
       20,
       {"TextOut 100 180 \"A\"", "TextOut 160 180 \"B\""},
       2},
      {"spread while a stroke-font switch is on: every width factor 1",
       "AB" + Sj("・"),
       20,
       {"TextOut 100 180 \"A\"", "TextOut 130 180 \"B\""},
       2,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSettings.sVSTF = c.vstf;
    d_.pool.clear();
    d_.entities = {Text(c.text, 100, 100, 20, c.kind == 11 ? -90 : 0, c.kind, c.width_factor)};
    Walk();
    EXPECT_EQ(Calls("TextOut"), c.text_outs) << device_.Text();
  }
}

TEST_F(TextDrawingTest, TheStrokeFontDrawsGlyphLinesWhereItsSwitchesSay) {
  WriteStrokeFont();
  // "A" of height 32 at (100, 100): its origin lies (1 - cos 1 degree) x 32 below the
  // insertion line and sin(1 degree) x 32 to the left; its two strokes on the screen:
  const std::vector<std::string> strokes = {"MoveTo 99 200", "LineTo 109 200", "MoveTo 109 195",
                                            "LineTo 109 190"};
  struct Case {
    const char* what;
    int32_t vstf, vstl, layer;
    std::string text;
    bool stroked;
  };
  const Case cases[] = {
      {"switch off", 0, 0, 1, "A", false},
      {"VSTF 1: every text", 1, 0, 1, "A", true},
      {"VSTF 2: a text of printable ASCII keeps the system font", 2, 0, 1, "A", false},
      {"VSTF 2: a text with other bytes takes the strokes", 2, 0, 1, "A" + Sj("表"), true},
      {"VSTL: unlocked layers keep the system font", 1, 1, 1, "A", false},
      {"VSTL: locked layers take the strokes", 1, 1, 2, "A", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSettings.sVSTF = c.vstf;
    ProgramSettings.sVSTL = c.vstl;
    d_.pool.clear();
    d_.entities = {Text(c.text, 100, 100, 32)};
    d_.entities[0].layer = static_cast<int16_t>(c.layer);
    QxWalk.QxLayerFilter = 1;  // the locked layer is drawn too
    Walk();
    if (c.stroked) {
      std::vector<std::string> lines = Calls("MoveTo");
      std::vector<std::string> to = Calls("LineTo");
      ASSERT_GE(lines.size(), 2u) << device_.Text();
      EXPECT_EQ((std::vector<std::string>{lines[0], to[0], lines[1], to[1]}), strokes)
          << device_.Text();
      EXPECT_TRUE(Calls("TextOut").empty());
    } else {
      EXPECT_EQ(Calls("TextOut").size(), 1u) << device_.Text();
      EXPECT_TRUE(Calls("LineTo").empty());
    }
  }
}

TEST_F(TextDrawingTest, WritersGetTheTextAtItsInsertionPointOrAsStrokes) {
  // The writers add (sin(a) h, cos(a) h) to the point they get: x1 - sin(a) h, y1 - cos(a) h.
  d_.entities = {Text("AB", 100, 100, 20, 0, 11), Text("CD", 100, 100, 20, 90, 0)};
  EXPECT_EQ(WalkFor(kOutputModeJwc),
            (std::vector<std::string>{"WriteJwcText 1 FFFFFF 20 0 100,80 AB",
                                      "WriteJwcText 0 FFFFFF 20 90 80,100 CD"}));
  EXPECT_EQ(WalkFor(kOutputModeJww),
            (std::vector<std::string>{"WriteJwwEntity 5 0 type5 100,100 1,20",
                                      "WriteJwwEntity 5 0 type5 100,100 1,20"}));
  // PDF keeps the special kinds; a kind-11 text is drawn piece by piece.
  EXPECT_EQ(WalkFor(kOutputModePdf),
            (std::vector<std::string>{"PdfText 11 FFFFFF 20 0 100,80 AB",
                                      "PdfText 0 FFFFFF 20 90 80,100 CD"}));

  // With the Jw_cad stroke switch the JWW writer gets the strokes as lines.
  WriteStrokeFont();
  ProgramSettings.sVSTJ = 1;
  d_.pool.clear();
  d_.entities = {Text("A", 100, 100, 32)};
  const std::vector<std::string> jww = WalkFor(kOutputModeJww);
  ASSERT_EQ(jww.size(), 2u);
  EXPECT_EQ(jww[0].substr(0, 24), "WriteJwwEntity 1 0 type1");
}

TEST_F(TextDrawingTest, MirroredTextsInBlocksMoveBySinOfTheirOwnAngle) {
  // A block text "AB" of height 10 at (10, 0), angle 30, inserted at (200, 100). Mirrored
  // in x, the expansion first moves it by h x len / 2 (to x 20), mirrors it (x -20, +200)
  // and moves it back by sin(30) x h x len / 2 = 5: (175, 100), its angle kept. Mirrored in
  // y it first moves up by h (y 10), mirrors (y -10, +100) and moves down by sin(30) x h = 5:
  // (210, 85). Turned by 90 it lands at (200, 110) with angle 120.
  struct Case {
    const char* what;
    double sx, sy, angle;
    const char* font;
    const char* text_out;
    int32_t mirrored;
  };
  const Case cases[] = {
      {"mirrored in x", -1, 1, 0, "10 5 300 300", "TextOut 170 191 \"AB\"", 1},
      {"mirrored in y", 1, -1, 0, "10 5 300 300", "TextOut 205 206 \"AB\"", 1},
      {"turned", 1, 1, 90, "10 5 1200 1200", "TextOut 191 195 \"AB\"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d_.pool.clear();
    d_.blocks = {Block("B", 0, 1)};
    d_.contents = {Text("AB", 10, 0, 10, 30)};
    QxEntityRecord insert = Entity(kEntBlock, 200, 100, c.sx, c.sy);
    insert.angle = c.angle;
    insert.block = 1;
    insert.layer = 1;
    insert.colour = 7;
    d_.entities = {insert};
    QxInsertTransform.QxMirroredTextSeen = 0;
    Walk();
    EXPECT_EQ(Calls("SetFont")[0], std::string("SetFont \"ＭＳ ゴシック\" ") + c.font + " 400 0 1");
    EXPECT_EQ(Calls("TextOut"), std::vector<std::string>{c.text_out}) << device_.Text();
    EXPECT_EQ(QxInsertTransform.QxMirroredTextSeen, c.mirrored);
  }
}

TEST_F(TextDrawingTest, LabelsShowTheirLayerFileAndBlockNames) {
  // Label records carry no text of their own: the layer's name, the source file's name and
  // extension, and the name of the block whose 0-based index is in align_h.
  d_.blocks = {Block("FIRST", 0, 0), Block("SECOND", 0, 0)};
  QxEntityRecord layer = Text("", 100, 100, 20);
  layer.type = kEntLabelLayer;
  layer.layer = 2;
  QxEntityRecord file = Text("", 100, 150, 20);
  file.type = kEntLabelFrame;
  QxEntityRecord block = Text("", 100, 200, 20);
  block.type = kEntLabelBlock;
  block.align_h = 1;
  d_.entities = {layer, file, block};
  QxWalk.QxLayerFilter = 1;
  d_.text_count = 0;
  ASSERT_EQ(d_.Write(), 0);
  {
    DrawingFile f;
    QxDrawingHeader h;
    ASSERT_EQ(f.Open(DrawingFilePath(), "r+b", &h), DrawingFile::kOk);
    std::strcpy(h.source_path, "/data/plans/floor.dxf");
    ASSERT_EQ(f.WriteHeader(h), 0);
  }
  Attach();
  WalkOnUnitWindow(view_, device_);
  EXPECT_EQ(Calls("TextOut"),
            (std::vector<std::string>{"TextOut 100 180 \"locked\"", "TextOut 100 130 \"floor.dxf\"",
                                      "TextOut 100 80 \"SECOND\""}))
      << device_.Text();
}

TEST_F(TextDrawingTest, TextsOutsideTheStringSectionStopTheWalkAsDamage) {
  // A damaged record names bytes beyond the pool: no stale text is drawn, the file is
  // reported once, and the records after it are not drawn.
  QxEntityRecord bad = Text("AB", 100, 100, 20);
  bad.text_offset = 1000;
  d_.entities = {bad, Text("CD", 100, 150, 20)};
  Walk();
  EXPECT_TRUE(Calls("TextOut").empty()) << device_.Text();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("壊れています"), std::string::npos) << Shown()[0];
}

TEST_F(TextDrawingTest, DebugLogShowsEachDrawnText) {
  ProgramSettings.sKDLG = 1;
  d_.entities = {Text(Sj("表示"), 100, 100, 20)};
  Walk();
  const std::string log = plat::testing::ReadFileOrEmpty(program_ / kDebugLogFileName);
  EXPECT_NE(log.find("05 TEXT   add="), std::string::npos) << log;
  EXPECT_NE(log.find("(r) " + Sj("表示") + "\r\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace view_test
