// The conversion of single objects and header fields: arcs, texts and their codes, block
// names, memo, paper, pictures, the text types, the read options.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/settings.h"
#include "jwcad/jww_header.h"
#include "jwcad/jww_objects.h"
#include "jwcad/jww_reader_test_support.h"
#include "platform/headless/headless_dialogs.h"

namespace jwcad_test {
namespace {

using jww_test::Head;
using jww_test::JwwFile;
using jww_test::TextData;
using jww_test::Texted;

constexpr double kPi = 3.14159265358979323846;

TEST_F(JwwReaderTest, ArcsFoldTheirAngles) {
  struct Case {
    double start, span, tilt, flatness;
    int32_t full;
    double want_start, want_end, want_tilt;
  };
  const double d = kPi / 180;
  const Case cases[] = {
      {0, 359.999999 * d, 0, 1, 0, 0, 0, 0},      // almost a turn: a full circle
      {10 * d, 20 * d, 0, 1, 1, 0, 0, 0},         // the full-circle flag
      {90 * d, -90 * d, 0, 1, 0, 0, 90, 0},       // a negative span moves the start back
      {10 * d, 20 * d, 30 * d, 1.01, 0, 40, 60, 0},  // almost round: the tilt joins the angles
      {10 * d, 20 * d, 30 * d, 0.5, 0, 10, 30, 30},  // an ellipse keeps its tilt
  };
  for (const Case& c : cases) {
    JwwFile f(600);
    f.Arc(Head(), 0, 0, 1, c.start, c.span, c.tilt, c.flatness, c.full);
    ASSERT_EQ(Read(f), 0);
    Central central;
    Load(&central);
    ASSERT_EQ(central.entities.size(), 1u);
    const QxEntityRecord& e = central.entities[0];
    EXPECT_NEAR(e.start_angle, c.want_start, 1e-6) << c.start;
    EXPECT_NEAR(e.end_angle, c.want_end, 1e-6) << c.start;
    EXPECT_NEAR(e.angle, c.want_tilt, 1e-6) << c.start;
  }
}

TEST_F(JwwReaderTest, TextsLoseTheirCodesAndKeepTheirLayout) {
  JwwFile f(420);
  TextData squeezed = Texted("abcdef^2", 0, 0);
  squeezed.width = 4;
  f.Text(Head(), squeezed);
  f.Text(Head().Flags(0x20), Texted("vertical", 0, 0));
  f.Text(Head().Flags(0x20), Texted(Sj("縦書き"), 0, 0));
  f.Text(Head(), Texted("a^*b", 0, 0));
  f.Text(Head(), Texted("line\nfeed", 0, 0));
  f.Text(Head().Pen(9), Texted("Printer_PaperSize = 3", 0, 0));
  f.Text(Head(), Texted("", 0, 0));
  ProgramSettings.sNRNP = 1;
  ASSERT_EQ(Read(f), 0);
  Central c;
  Load(&c);
  const auto texts = c.OfType(kEntText);
  ASSERT_EQ(texts.size(), 5u);  // the print setting and the empty text make no record
  // "^2" squeezes the last two of six characters: the width shrinks by 4/6.
  EXPECT_EQ(c.Text(*texts[0]), "abcdef");
  EXPECT_EQ(texts[0]->text_kind, 30);
  EXPECT_NEAR(texts[0]->width_factor, (4.0 * 4 / 6) / 3, 1e-12);
  // Vertical text: code + 1, and single-byte text half as wide.
  EXPECT_EQ(texts[1]->text_kind, 1);
  EXPECT_EQ(texts[1]->width_factor, 0.5);
  EXPECT_EQ(texts[2]->text_kind, 1);
  EXPECT_EQ(texts[2]->width_factor, 1);
  // "^*" leaves no code.
  EXPECT_EQ(c.Text(*texts[3]), "ab");
  EXPECT_EQ(texts[3]->text_kind, 0);
  EXPECT_EQ(c.Text(*texts[4]), "linefeed");
  // The print setting is still in the string pool.
  EXPECT_EQ(c.header.text_count, 6);
}

TEST_F(JwwReaderTest, BlockNamesTakeTheirNumbers) {
  struct Case {
    uint32_t number;
    const char* name;
    int nrnb;
    const char* want;
  };
  const Case cases[] = {
      {7, "door@@SfigorgFlag@@4", 0, "door_007"},
      {42, "win", 0, "win_042"},
      {123, "x", 0, "x_123"},
      {7, "door@@SfigorgFlag@@4", 1, "door"},
      {8, "@@SfigorgFlag@@1", 0, ""},
  };
  for (const Case& c : cases) {
    JwwFile f(700);
    f.BeginBlock(c.number, c.name);
    f.Line(Head(), 0, 0, 1, 1);
    f.EndBlock();
    ProgramSettings.sNRNB = c.nrnb;
    ASSERT_EQ(Read(f), 0);
    Central central;
    Load(&central);
    ASSERT_EQ(central.blocks.size(), 1u);
    EXPECT_STREQ(central.blocks[0].name, c.want);
  }
}

TEST_F(JwwReaderTest, MemoAndPaperOfTheHeader) {
  const std::string kanji = Sj("漢");
  struct Case {
    std::string memo;
    std::string line1, line2;
  };
  const Case cases[] = {
      {std::string(40, 'm'), std::string(32, 'm'), std::string(8, 'm')},
      {"ab\r\ncd", "ab", "cd"},
      // A double-byte character across byte 32 stays whole, in the second line.
      {std::string(31, 'm') + kanji + "z", std::string(31, 'm'), kanji + "z"},
  };
  for (const Case& c : cases) {
    JwwFile f(351);
    f.memo = c.memo;
    ASSERT_EQ(Read(f), 0);
    const QxDrawingHeader& h = QxRecordBuffers.header;
    EXPECT_EQ(std::string(h.jw_memo1, strnlen(h.jw_memo1, 32)), c.line1);
    EXPECT_EQ(std::string(h.jw_memo2, strnlen(h.jw_memo2, 32)), c.line2);
  }
  struct Paper {
    int32_t code;
    const char* name;
    double width;
  };
  const Paper papers[] = {{0, "A0", 1189}, {4, "A4", 297},     {7, "A2", 594},
                          {8, "2A", 1682}, {12, "10ｍ", 10000}, {99, "A2", 594}};
  for (const Paper& p : papers) {
    JwwFile f(300);
    f.paper = p.code;
    ASSERT_EQ(Read(f), 0);
    EXPECT_STREQ(QxRecordBuffers.header.paper_name, Sj(p.name).c_str());
    EXPECT_EQ(QxRecordBuffers.header.paper_width, p.width);
    EXPECT_EQ(QxRecordBuffers.header.ext_max_x, p.width * 100);
  }
}

// Picture names come from the file: every picture stays inside the picture folder under the
// last part of its name, and a size beyond the file ends the pictures.
TEST_F(JwwReaderTest, PicturesStayInsideThePictureFolder) {
  JwwFile f(700);
  f.Text(Head(), Texted("^@BM%temp%\\..\\..\\a.bmp,10,10", 0, 0));
  f.Picture("..\\..\\a.bmp.gz", jww_test::Gzip("picture a"));
  f.Picture("/tmp/b.bmp.gz", jww_test::Gzip("picture b"));
  f.Picture("plain.bmp", "raw bytes");
  f.Picture("..", "x");
  std::string bytes = f.Bytes();
  // One more picture whose size runs past the end of the file.
  const uint32_t count = 6;
  jww_test::Sink extra;
  extra.String("c.bmp.gz", true);
  extra.U32(1000000);
  extra.Text("short");
  bytes += extra.str();
  const size_t count_at = f.objects_end + 2;
  std::memcpy(bytes.data() + count_at, &count, 4);
  ASSERT_EQ(ReadBytes(bytes), 0);
  const std::string folder = work_ / "JwwBmp/";
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(folder + "a.bmp"), "picture a");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(folder + "b.bmp"), "picture b");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(folder + "plain.bmp"), "raw bytes");
  EXPECT_FALSE(plat::fs::Exists(folder + "c.bmp"));
  EXPECT_FALSE(plat::fs::Exists(work_ / "a.bmp"));
  EXPECT_FALSE(plat::fs::Exists(program_ / "a.bmp"));
  Central c;
  Load(&c);
  ASSERT_EQ(c.OfType(kEntImage).size(), 1u);
  EXPECT_EQ(c.Text(*c.OfType(kEntImage)[0]), folder + "a.bmp");
  EXPECT_EQ(SafePictureName(Sj("図\\表.bmp")), Sj("表.bmp"));  // '\\' as a second byte
  EXPECT_EQ(SafePictureName(std::string("a\x01z", 3)), "a_z");
}

TEST_F(JwwReaderTest, PicturePathsOfTheirOwnAreKept) {
  JwwFile f(600);
  f.Text(Head(), Texted("^@BMC:\\photos\\site.jpg,10,5", 0, 0));
  f.Text(Head(), Texted("^@BM\\\\server\\share\\x.png,1,1", 0, 0));
  f.Text(Head(), Texted("^@BMsub\\y.gif,1,1", 0, 0));
  ASSERT_EQ(Read(f), 0);
  Central c;
  Load(&c);
  ASSERT_EQ(c.OfType(kEntJpeg).size(), 1u);
  EXPECT_EQ(c.Text(*c.OfType(kEntJpeg)[0]), "C:/photos/site.jpg");
  const auto images = c.OfType(kEntImage);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(c.Text(*images[0]), "//server/share/x.png");
  EXPECT_EQ(c.Text(*images[1]), work_ / "sub/y.gif");
}

// The text types alone, for the text-type dialog (tenths of a millimetre).
TEST_F(JwwReaderTest, TheTextTypesAloneGoToTheSettings) {
  JwwFile f(600);
  f.text_types[0] = {2.5, 3.25, 0.5, 4};
  const std::string path = work_ / "types.jww";
  ASSERT_TRUE(plat::testing::WriteFile(path, f.Bytes()));
  const QxDrawingHeader before = QxRecordBuffers.header;
  ASSERT_EQ(ReadJwwHeader(path.c_str(), 1), 0);
  EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextWidth][1], 25);
  EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextHeight][1], 32);
  EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextSpacing][1], 5);
  EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextPen][1], 4);
  EXPECT_EQ(std::memcmp(&before, &QxRecordBuffers.header, sizeof before), 0);
  EXPECT_EQ(ReadJwwHeader((work_ / "none.jww").c_str(), 1), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{work_ / "none.jwwを開けない(in GetCfg)"});
}

// With the fixed base scale the dialog is asked (headless, by a script); each group keeps
// its own scale. Split by group, the drawing is four times as large and each group lies in
// a cell of its own, below a grid of the cells.
TEST_F(JwwReaderTest, TheReadOptionsOfTheOpenDialog) {
  JwwFile f(600);
  f.group_scale[1] = 50;
  f.Line(Head().On(0, 0), 1, 1, 2, 2);
  f.Line(Head().On(1, 0), 1, 1, 2, 2);
  plat::headless::HeadlessDialogs dialogs;
  dialogs.Expect(248, [](plat::headless::DialogDriver& d) {
    d.Click(1767 + 2);  // group 1, 1:50
    d.Click(1);
  });
  QxJwRead.QxJwFixedBaseScale = 1;
  ASSERT_EQ(Read(f), 0);
  EXPECT_TRUE(dialogs.problems().empty());
  Central c;
  Load(&c);
  EXPECT_EQ(c.header.scale, 50);
  EXPECT_STREQ(c.header.paper_name, "A1");  // A3 at 1:100 needs 840 mm at 1:50
  ASSERT_EQ(c.entities.size(), 2u);
  EXPECT_EQ(c.entities[0].x1, 841 * 50 / 2.0 + 100);  // group 0 at its 1:100
  EXPECT_EQ(c.entities[1].x1, 841 * 50 / 2.0 + 50);

  QxJwRead.QxJwFixedBaseScale = 0;
  QxJwRead.QxJwSplitByGroup = 1;
  ASSERT_EQ(Read(f), 0);
  Central s;
  Load(&s);
  EXPECT_EQ(s.header.scale, 400);
  const double w = 420 * 400, h = 297 * 400;
  ASSERT_EQ(s.entities.size(), 12u);
  EXPECT_EQ(s.entities[0].x1, 100 + w / 8);      // group 0: top left cell
  EXPECT_EQ(s.entities[0].y1, 100 + h * 7 / 8);
  EXPECT_EQ(s.entities[1].x1, 50 + w * 3 / 8);   // group 1: the cell beside it
  EXPECT_EQ(s.entities[2].y1, 0);  // the grid
  EXPECT_EQ(s.entities[2].x2, w);
}

}  // namespace
}  // namespace jwcad_test

namespace jwcad_test {
namespace {

// From version 420 the extended colours' names tell whether the file's colours are AutoCAD
// colours ("Ac..." names for colours 17 to 255); the settings word 14 gives the dimension
// digit flag (its sixth digit).
TEST_F(JwwReaderTest, ColourNamesAndDimensionFlagOfTheHeader) {
  struct Case {
    int version;
    bool ac_names;
    int32_t settings;
    int32_t flag;
    int32_t digit;
  };
  const Case cases[] = {
      {420, true, 2102111, 1, 1}, {700, true, 2002111, 1, 0},
      {600, false, 2002111, 0, 0}, {351, true, 2102111, 0, 1},  // no extended table before 420
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    jww_test::JwwFile f(c.version);
    f.dimension_settings = c.settings;
    for (int n = 17; n <= 255 && c.ac_names; ++n) {
      f.sxf_colour_names[static_cast<size_t>(n)] = n % 2 ? "AcRed" : "xc" + std::to_string(n);
    }
    ASSERT_EQ(Read(f), 0);
    EXPECT_EQ(QxJwwColour.JwwAciColourFlag, c.flag);
    EXPECT_EQ(QxRecordBuffers.header.dim_arrow_ends, c.digit);
  }
  // One name with neither "A" first nor "c" second clears the flag.
  jww_test::JwwFile f(420);
  for (int n = 17; n <= 255; ++n) f.sxf_colour_names[static_cast<size_t>(n)] = "Ac";
  f.sxf_colour_names[200] = "blue";
  ASSERT_EQ(Read(f), 0);
  EXPECT_EQ(QxJwwColour.JwwAciColourFlag, 0);
}

}  // namespace
}  // namespace jwcad_test

namespace jwcad_test {
namespace {

// Circular solids become fans of pieces: kind -1 between the arc and the tangents at its
// ends (from their meeting point), 5 between the arc and its chord (from the start point),
// any other kind a sector (from the centre, the second solid kind); line type 111 nothing.
// Inside a block the block holds exactly the pieces written.
TEST_F(JwwReaderTest, CircularSolidsBecomeFans) {
  const double quarter = jww_test::kTestPi / 2;
  JwwFile f(600);
  f.Solid(Head().Type(101), {0, 0, 1, 1, 0, 0, quarter, -1.0});
  f.Solid(Head().Type(101), {0, 0, 1, 1, 0, 0, quarter, 0.0});
  f.Solid(Head().Type(111), {0, 0, 1, 1, 0, 0, quarter, 0.0});
  f.BeginBlock(1, "b");
  f.Solid(Head().Type(101), {0, 0, 1, 1, 0, 0, quarter, 5.0});
  f.EndBlock();
  ASSERT_EQ(Read(f), 0);
  Central c;
  Load(&c);
  // ceil((pi / 2) / 0.2) = 8 pieces each.
  const auto outer = c.OfType(kEntSolid);
  const auto sectors = c.OfType(kEntSolid2);
  ASSERT_EQ(outer.size(), 8u);
  ASSERT_EQ(sectors.size(), 8u);
  // The tangents at 0 and 90 degrees of a circle of radius 100 meet at (100, 100) from
  // its centre.
  EXPECT_NEAR(outer[0]->x1, 21000 + 100, 1e-9);
  EXPECT_NEAR(outer[0]->y1, 14850 + 100, 1e-9);
  EXPECT_NEAR(outer[7]->x3, 21000, 1e-9);
  EXPECT_NEAR(outer[7]->y3, 14850 + 100, 1e-9);
  EXPECT_EQ(sectors[3]->x1, 21000);
  EXPECT_EQ(sectors[3]->y1, 14850);
  EXPECT_EQ(c.header.solid_count, 16);
  ASSERT_EQ(c.blocks.size(), 1u);
  EXPECT_EQ(c.blocks[0].count, 8);
  EXPECT_EQ(c.contents.size(), 8u);
}

}  // namespace
}  // namespace jwcad_test
