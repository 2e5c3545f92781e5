// The page content primitives on single records: the operators they write into the work
// files, against the figures of the page description.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "export/pdf_test_support.h"
#include "export/pdf_writer.h"

#include <sys/stat.h>
#include "store/record_buffers.h"

namespace {

using view_test::Entity;

class PdfContentTest : public pdf_test::PdfTest {
 protected:
  void SetUp() override {
    PdfTest::SetUp();
    QxPdfWriter.PdfPageScale = 1;
    QxPdfWriter.PdfPageSize[0] = 420;
    QxPdfWriter.PdfPageSize[1] = 297;
    QxPdfWriter.source_kind = kSourceDxf;
    QxRecordBuffers.layer = view_test::Layer("0");
    // Widths from the printer pens are looked at on their own.
    ProgramSettings.sPDPR = ProgramSettings.sPJPR = 0;
    Restart();
  }
  // A fresh page: new work files, the page start written and skipped.
  void Restart() {
    QxPdfWriter.line_file = plat::fs::File::Open(work_ / "line.tmp", "w+b");
    QxPdfWriter.text_file = plat::fs::File::Open(work_ / "text.tmp", "w+b");
    PdfStartPage();
    std::fflush(QxPdfWriter.line_file.get());
    skip_ = plat::testing::ReadFileOrEmpty(work_ / "line.tmp").size();
  }
  std::string Graphics() {
    std::fflush(QxPdfWriter.line_file.get());
    return plat::testing::ReadFileOrEmpty(work_ / "line.tmp").substr(skip_);
  }
  std::string Texts() {
    std::fflush(QxPdfWriter.text_file.get());
    return plat::testing::ReadFileOrEmpty(work_ / "text.tmp");
  }
  static QxEntityRecord& E() { return QxRecordBuffers.entity; }
  static QxEntityRecord Circle(double cx, double cy, double r, double start, double end) {
    QxEntityRecord e = Entity(kEntCircle, cx, cy, 1, 0);
    e.radius = r;
    e.start_angle = start;
    e.end_angle = end;
    e.colour = 7;
    e.linetype = 1;
    return e;
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  size_t skip_ = 0;
};

TEST(PdfFormatTest, NumbersAsPrintfWritesThemInTheCLocale) {
  const double values[] = {0,      -0.0,  0.0005, -0.0005, 2.675,   1.0005, 123456.789,
                           -1e-9,  1e20,  -1e300, 0.125,   283.4605, 1e-300};
  for (const double v : values) {
    for (const char* format : {"%0.1f", "%0.2f", "%0.3f", "%0.4f", "%.3f"}) {
      char expected[512];
      std::snprintf(expected, sizeof expected, format, v);
      EXPECT_EQ(PdfFormat(format, v), expected) << format << " " << v;
    }
  }
  EXPECT_EQ(PdfFormat("/Length %10d|%010lld|%lld|%d|%s|%%", 42, 1234LL, -5LL, -7, "x"),
            "/Length         42|0000001234|-5|-7|x|%");
  // A number printed the long way between short ones, a width printf alone knows, and a
  // line longer than the formatter's buffer.
  char mixed[512];
  std::snprintf(mixed, sizeof mixed, "%0.3f %0.1f %0.2f m", 1.5, -1e300, 2.0);
  EXPECT_EQ(PdfFormat("%0.3f %0.1f %0.2f m", 1.5, -1e300, 2.0), mixed);
  EXPECT_EQ(PdfFormat("[%120d]", 7), "[" + std::string(119, ' ') + "7]");
  const std::string a(3000, 'a'), b(3000, 'b');
  EXPECT_EQ(PdfFormat((a + " %0.4f " + b + " %s %d").c_str(), 1234.5678, "abc", 12),
            a + " 1234.5678 " + b + " abc 12");
}

// Lines of every kind the writer prints, to both work files; `n` rounds of them.
void PrintLinesOfEveryKind(int n) {
  FILE* lines = QxPdfWriter.line_file.get();
  FILE* texts = QxPdfWriter.text_file.get();
  const std::string long_text(300 * 1024, 'x');  // longer than a batch
  char changing[16];
  for (int i = 0; i < n; ++i) {
    const double v = i * 0.37 - 1000;
    PdfPutLine(lines, "%0.3f %0.3f m %0.3f %0.3f l S", v, -v, v * 1e6, 1e300 / (i + 1));
    PdfPutLine(texts, " %d Tz BT /%s %0.2f Tf %0.1f %0.1f Td %s ET", i, "F1", v, -v, 0.05, "<41>");
    PdfPutLine(lines, "/Length %10d|%010lld|%lld|%%", i, -1LL * i, 1LL << 40);
    // Formats the fast formatter leaves to printf.
    PdfPutLine(lines, "%e %10s %.12f", v, "ab", v);
    // A format whose text changes where it lies.
    std::snprintf(changing, sizeof changing, "%%d %c", static_cast<char>('a' + i % 26));
    PdfPutLine(texts, changing, i);
    if (i % 997 == 0) PdfPutLine(texts, "%s", long_text.c_str());
    if (i % 5 == 0) PdfPutLine(lines, "S");
  }
}

// The lines formatted behind the walk reach each work file as the lines written one by one
// would, in their order, however many batches and threads they take.
TEST_F(PdfContentTest, QueuedLinesAreTheLinesWrittenOneByOne) {
  for (const int n : {3, 60000}) {
    Restart();
    PrintLinesOfEveryKind(n);
    const std::string graphics = Graphics(), texts = Texts();
    Restart();
    PdfBeginQueuedLines();
    PrintLinesOfEveryKind(n);
    PdfEndQueuedLines();
    EXPECT_FALSE(QxPdfWriter.write_failed);
    EXPECT_TRUE(Graphics() == graphics) << n;
    EXPECT_TRUE(Texts() == texts) << n;
  }
}

// A work file that cannot be written fails the page with the system's reason.
TEST_F(PdfContentTest, QueuedLinesThatCannotBeWrittenFailThePage) {
  QxPdfWriter.text_file = plat::fs::File::Open("/dev/full", "wb");
  ASSERT_TRUE(QxPdfWriter.text_file);
  std::setvbuf(QxPdfWriter.text_file.get(), nullptr, _IONBF, 0);
  PdfBeginQueuedLines();
  PrintLinesOfEveryKind(20000);
  PdfEndQueuedLines();
  EXPECT_TRUE(QxPdfWriter.write_failed);
  EXPECT_EQ(QxPdfWriter.write_errno, ENOSPC);
}

TEST_F(PdfContentTest, PageStartAndDashPatternsFollowTheDefaults) {
  std::fflush(QxPdfWriter.line_file.get());
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(work_ / "line.tmp"),
            "0.200 w\r\n1 J\r\n1 j\r\n0 0 0 RG \r\n0 0 0 rg \r\n");
  const char* expected[] = {"[] 0 d",           "[2 4] 0 d",          "[4 6] 0 d",
                            "[8 12] 0 d",       "[12 6 2 6] 0 d",     "[24 10 4 10] 0 d",
                            "[10 6 2 6 2 6] 0 d", "[12 10 4 10 4 10] 0 d", "[1 5] 0 d"};
  for (int code = 1; code <= 9; ++code) EXPECT_EQ(PdfDashOperator(code), expected[code - 1]);
  // Codes outside 1-9 are continuous.
  for (int code : {0, 12}) {
    Restart();
    E() = Entity(kEntLine, 0, 0, 10, 0);
    E().linetype = code;
    E().colour = 7;
    PdfLine();
    EXPECT_EQ(Graphics(), "[] 0 d\r\n0.000 0.000 m 10.000 0.000 l S\r\n") << code;
  }
  // Handheld mode: no width nor caps at the page start.
  QxPdfWriter.QxPdaMode = 1;
  Restart();
  std::fflush(QxPdfWriter.line_file.get());
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(work_ / "line.tmp"), "0 0 0 RG \r\n0 0 0 rg \r\n");
}

TEST_F(PdfContentTest, CirclesAndArcs) {
  // A full circle: one move and two curves.
  E() = Circle(100, 50, 10, 0, 360);
  PdfArc();
  EXPECT_EQ(Graphics(),
            "[] 0 d\r\n90.000 50.000 m\r\n"
            "90.700 63.333 109.300 63.333 110.000 50.000 c\r\n"
            "109.300 36.667 90.700 36.667 90.000 50.000 c S\r\n");

  // The same circle in handheld mode: a polyline of steps of at least 0.5 radians.
  QxPdfWriter.QxPdaMode = 1;
  Restart();
  E() = Circle(100, 50, 10, 0, 360);
  PdfArc();
  const std::string pda = Graphics();
  EXPECT_EQ(Count(pda, " m\r\n"), 1) << pda;
  EXPECT_LE(Count(pda, " l\r\n"), 13) << pda;
  EXPECT_GE(Count(pda, " l\r\n"), 8) << pda;
  EXPECT_NE(pda.find("110.0 50.0 m"), std::string::npos) << pda;
  QxPdfWriter.QxPdaMode = 0;

  // An end angle below the start: drawn through 0 degrees, from 350 to 370.
  Restart();
  E() = Circle(0, 0, 100, 350, 10);
  PdfArc();
  const std::string arc = Graphics();
  EXPECT_EQ(arc.find("[] 0 d\r\n98.481 -17.365 m\r\n"), 0u) << arc;
  EXPECT_NE(arc.find("98.481 17.365 l\r\nS\r\n"), std::string::npos) << arc;

  // A radius far beyond the page cannot make the arc endless.
  Restart();
  E() = Circle(0, 0, 1e12, 0, 180);
  PdfArc();
  EXPECT_LE(Count(Graphics(), " l\r\n"), 20001);
}

TEST_F(PdfContentTest, TextsHorizontalTurnedAndVertical) {
  struct Case {
    const char* what;
    int kind;
    double angle;
    std::string expected;
  } cases[] = {
      {"angle 0: one line with Td", 0, 0,
       " 100 Tz BT /F1 10.000 Tf 20.000 30.000 Td <8B8F8AD4> Tj ET\r\n"},
      {"angle 90: a text matrix", 0, 90,
       "100 Tz BT /F1 10.000 Tf 0 0 Td\r\n0.0000 1.0000 -1.0000 0.0000 20.000 30.000 Tm\r\n"
       "<8B8F8AD4> Tj ET\r\n"},
      {"vertical: F2, turned by 90 more and moved by half the height", 1, 0,
       "100 Tz BT /F2 10.000 Tf 0 0 Td\r\n0.0000 1.0000 -1.0000 0.0000 25.000 30.000 Tm\r\n"
       "<8B8F8AD4> Tj ET\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    E() = Entity(kEntText, 20, 30, 1, 10);
    E().colour = 7;
    E().width_factor = 1;
    // The drawer passes the point one height below the insertion point along the angle.
    const double a = c.angle * M_PI / 180;
    const double h = 10 * 0.3528 * 2.8346;
    PdfText(c.kind, h, c.angle, 20 - h * std::sin(a), 30 - h * std::cos(a), "\x8B\x8F\x8A\xD4");
    std::string texts = Texts();
    // The size is h / 0.3528 / 2.8346 points.
    EXPECT_EQ(texts, c.expected);
  }
  // Blanks are half-em moves; a double-byte character whose trail byte is no blank stays.
  Restart();
  E() = Entity(kEntText, 0, 0, 1, 10);
  PdfText(0, 10, 0, 0, -10, "A  \x8B\x8F B");
  EXPECT_EQ(Texts(), " 100 Tz BT /F1 10.000 Tf 0.000 0.000 Td [<41> -500  -500 <8B8F> -500 <42>] TJ ET\r\n");
  // A width factor is the horizontal scaling.
  Restart();
  E() = Entity(kEntText, 0, 0, 1, 10);
  E().width_factor = 0.8;
  PdfText(0, 10, 0, 0, -10, "A");
  EXPECT_EQ(Texts().rfind(" 80 Tz BT /F1", 0), 0u) << Texts();
}

TEST_F(PdfContentTest, ColoursByBrightness) {
  ProgramSettings.sPCOL = 1;
  struct Case {
    const char* what;
    int vmex;
    uint16_t src_colour;
    const char* expected;
  } cases[] = {
      {"VMEX 66 darkens", 66, 0, "0.667 0.000 0.000 RG\r\n"},
      {"VMEX 100 keeps", 100, 0, "1.000 0.000 0.000 RG\r\n"},
      {"a raw Jw_cad colour above 100 is never darkened", 66, 101, "1.000 0.000 0.000 RG\r\n"},
      {"VMEX 0 from the settings file counts as 1", 0, 0, "0.008 0.000 0.000 RG\r\n"},
      {"VMEX above 100 counts as 100", 150, 0, "1.000 0.000 0.000 RG\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSettings.sVMEX = c.vmex;
    Restart();
    E() = Entity(kEntLine, 0, 0, 10, 0);
    E().colour = 1;
    E().linetype = 1;
    E().src_colour = c.src_colour;
    PdfLine();
    EXPECT_NE(Graphics().find(c.expected), std::string::npos) << Graphics();
  }
  // A second line of the same colour writes no colour again.
  Restart();
  for (int i = 0; i < 2; ++i) {
    E() = Entity(kEntLine, 0, 0, 10, i);
    E().colour = 1;
    E().linetype = 1;
    PdfLine();
  }
  EXPECT_EQ(Count(Graphics(), " RG\r\n"), 1) << Graphics();
  EXPECT_EQ(Count(Graphics(), " d\r\n"), 1) << Graphics();
  // With the printer pens' widths every line writes its width and colour.
  ProgramSettings.sPDPR = 1;
  ProgramSettings.sVMEX = 66;
  for (int32_t& w : ProgramSettings.s7WW) w = 4;
  Restart();
  for (int i = 0; i < 2; ++i) {
    E() = Entity(kEntLine, 0, 0, 10, i);
    E().colour = 1;
    E().linetype = 1;
    E().pen_width = 3;
    PdfLine();
  }
  // 0.2 x (4 / 2 x 3) points.
  EXPECT_EQ(Count(Graphics(), "1.200 w\r\n0.667 0.000 0.000 RG\r\n"), 2) << Graphics();
}

TEST_F(PdfContentTest, AuxiliaryElementsOfJwDrawingsAreLeftOut) {
  struct Case {
    const char* what;
    int32_t source_kind;
    uint16_t jw_pen;
    int32_t linetype;
    bool written;
  } cases[] = {
      {"a JWW line of pen 9", kSourceJww, 9, 1, false},
      {"a JWC line of the auxiliary line type", kSourceJwc, 1, 9, false},
      {"a JWW line of pen 1", kSourceJww, 1, 1, true},
      {"a DXF line of pen 9", kSourceDxf, 9, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QxPdfWriter.source_kind = c.source_kind;
    Restart();
    E() = Entity(kEntLine, 0, 0, 10, 0);
    E().colour = 7;
    E().jw_pen = c.jw_pen;
    E().linetype = c.linetype;
    PdfLine();
    EXPECT_EQ(Graphics().find(" l S") != std::string::npos, c.written) << Graphics();
  }
}

TEST_F(PdfContentTest, TemporaryPointsLeaveNoTraceAndPointsAreFilledDots) {
  E() = Entity(kEntPoint, 10, 10);
  E().text_offset = 1;
  PdfFilledCircle();
  EXPECT_EQ(Graphics(), "");
  E() = Entity(kEntPoint, 10, 10);
  E().colour = 7;
  PdfFilledCircle();
  EXPECT_NE(Graphics().find(" c B\r\n"), std::string::npos) << Graphics();
}

TEST_F(PdfContentTest, PicturesAndSolids) {
  const std::string jpeg = work_ / "pic.jpg";
  ASSERT_EQ(pdf_test::RunTool({"/usr/bin/python3", "-c",
                               "import sys\nfrom PIL import Image\n"
                               "Image.new('RGB', (8, 4), (200, 0, 0)).save(sys.argv[1])",
                               jpeg}),
            0);
  E() = Entity(kEntJpeg, -10, -20);
  E().x3 = 40;
  E().y3 = 20;
  QxPictureDraw.record_path = jpeg;
  PdfPlaceImage();
  EXPECT_EQ(Graphics(),
            "1 0 0 1 -10.000 -20.000 cm\r\n1 0 0 1 0 0 cm\r\nq\r\n40.000 0 0 20.000 0 0 cm\r\n"
            "/7069632E6A7067 Do\r\nQ\r\n1 0 0 1 0 0 cm\r\n1 0 0 1 10.000 20.000 cm\r\n");
  ASSERT_EQ(QxPdfWriter.images.size(), 1u);
  EXPECT_EQ(QxPdfWriter.images[0].pixel_width, 8);
  EXPECT_EQ(QxPdfWriter.images[0].pixel_height, 4);
  EXPECT_EQ(QxPdfWriter.images[0].shown_width, 40);
  // Placed again: the same image object.
  PdfPlaceImage();
  EXPECT_EQ(QxPdfWriter.images.size(), 1u);
  // A file that is no JPEG is left out.
  ASSERT_TRUE(plat::testing::WriteFile(work_ / "no.jpg", "not a picture"));
  QxPictureDraw.record_path = work_ / "no.jpg";
  Restart();
  PdfPlaceImage();
  EXPECT_EQ(Graphics(), "");
  // A pipe or a folder named as a picture is left out at once, without waiting for a writer.
  ASSERT_EQ(mkfifo((work_ / "pipe.jpg").c_str(), 0600), 0);
  const size_t images = QxPdfWriter.images.size();
  for (const char* name : {"pipe.jpg", ""}) {
    SCOPED_TRACE(name);
    QxPictureDraw.record_path = work_ / name;
    Restart();
    PdfPlaceImage();
    EXPECT_EQ(Graphics(), "");
    EXPECT_EQ(QxPdfWriter.images.size(), images);
  }

  // Solids: the given RGB also in monochrome, then black again.
  Restart();
  E() = Entity(kEntSolid, 0, 0, 10, 0);
  E().x3 = 0;
  E().y3 = 10;
  PdfSolid(0x0000FF);
  EXPECT_EQ(Graphics(),
            "1.000 0.000 0.000 rg\r\n1.000 0.000 0.000 RG\r\n"
            "  0.000 0.000 m 10.000 0.000 l 0.000 10.000 l B\r\n0 0 0 RG \r\n0 0 0 rg \r\n");
}

}  // namespace
