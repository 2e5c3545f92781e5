// The PDF documents as a whole: object texts and the table byte for byte, pictures, page
// sizes, failures, and the joined PDF; qpdf and poppler judge every document written.
#include "export/pdf_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "core/messages.h"
#include "dxf/reader_state.h"
#include "export/pdf_test_support.h"
#include "platform/text/cp932.h"
#include "store/output_target.h"
#include "store/store_state.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using view_test::Entity;

// The drawing of most tests: a frame line, a circle and the text "居間" on layer "0".
view_test::WalkDrawing Drawing() {
  // The entities carry their coordinates in drawing units that the page tests rely on: the line
  // runs from (10, 10) to (390, 10), so a page scale of 2.8346 must put it at 28.346 and 1105.494.
  // Changing it means recomputing the expected operators in the locale and page size tests.
  view_test::WalkDrawing d;
  d.layers = {view_test::Layer("0")};
  d.layers[0].use_count = 1;
  QxEntityRecord line = Entity(kEntLine, 10, 10, 390, 10);
  QxEntityRecord circle = Entity(kEntCircle, 200, 150, 1, 0);
  circle.radius = 40;
  circle.end_angle = 360;
  // The pool holds CP932 bytes and text_len counts bytes, not characters: the two kanji take two
  // bytes each, so the length is 4.
  const std::string text = plat::text::Cp932Literal("居間");
  QxEntityRecord t = Entity(kEntText, 100, 200, 1, 20);
  t.text_len = static_cast<int16_t>(text.size());
  t.width_factor = 1;
  d.pool = text;
  d.text_count = 1;
  d.entities = {line, circle, t};
  for (QxEntityRecord& e : d.entities) {
    e.layer = 1;
    e.colour = 7;
    e.linetype = 1;
  }
  return d;
}

// Every save goes to out.pdf in the test's own work folder unless a test calls SetOutput. A case
// is set up by Load, which writes the central file, and then run through SavePdf, so settings
// changed between the two calls still reach the save.
class PdfWriterTest : public pdf_test::PdfTest {
 protected:
  void SetUp() override {
    PdfTest::SetUp();
    SetOutput(work_ / "out.pdf");
  }
  // SavePdf reads its target from this global buffer and also writes a completed path back into
  // it, so a test that saves twice to different places must set it again.
  void SetOutput(const std::string& path) {
    std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", path.c_str());
  }
  // Writes the drawing into the central file with `source_path` as its source.
  void Load(const view_test::WalkDrawing& d, const char* source_path = "/drawings/plan.dxf",
            double paper_width = 420, double paper_height = 297, int portrait = 0) {
    // The caller's drawing stays untouched, so one object can be loaded with several papers. An
    // ASSERT failing in this helper returns from Load only; the calling test carries on.
    view_test::WalkDrawing copy = d;
    copy.paper_width = paper_width;
    copy.paper_height = paper_height;
    ASSERT_EQ(copy.Write(), 0);
    DrawingFile f;
    QxDrawingHeader h;
    // Opening the file shows that what was just written is accepted as a drawing. The header used
    // below is then taken from the raw bytes, where it stands at offset 0, and the whole file is
    // written back with only the source path and the orientation changed.
    ASSERT_EQ(f.Open(DrawingFilePath(), "r+b", &h), DrawingFile::kOk);
    f.Close();
    std::string bytes = ReadFileOrEmpty(DrawingFilePath());
    std::memcpy(&h, bytes.data(), sizeof h);
    // The document title comes from this path without folder and extension: "/drawings/plan.dxf"
    // must appear as "plan".
    std::snprintf(h.source_path, sizeof h.source_path, "%s", source_path);
    h.portrait = portrait;
    std::memcpy(bytes.data(), &h, sizeof h);
    ASSERT_TRUE(plat::testing::WriteFile(DrawingFilePath(), bytes));
  }
  std::string Pdf() { return ReadFileOrEmpty(work_ / "out.pdf"); }
};

// The objects of a document by the table: each entry names the first byte of "N 0 obj".
void ExpectTableMatches(const std::string& pdf, int entries) {
  // Searching from the end passes over equal bytes that may occur inside a packed stream or a
  // picture. The leading CR LF keeps "startxref" from matching; adding 2 then gives the offset of
  // the "x" itself, which is what startxref has to name.
  const size_t line_end = pdf.rfind("\r\nxref\r\n");
  ASSERT_NE(line_end, std::string::npos);
  const size_t xref = line_end + 2;
  EXPECT_NE(pdf.find("startxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n"),
            std::string::npos);
  const std::string head = "xref\r\n0 " + std::to_string(entries) + "\r\n";
  ASSERT_EQ(pdf.compare(xref, head.size(), head), 0) << pdf.substr(xref, 40);
  size_t at = xref + head.size();
  // An entry is exactly 20 bytes: ten digits, a space, five digits, a space, a letter and CR LF.
  // Entry n can therefore be found by multiplication, object 12 at 240 bytes past the start. Entry
  // 0 is the head of the free list and belongs to no object.
  EXPECT_EQ(pdf.substr(at, 20), "0000000000 65535 f\r\n");
  for (int n = 1; n < entries; ++n) {
    const std::string entry = pdf.substr(at + 20 * static_cast<size_t>(n), 20);
    // This has to be an ASSERT, because the digits are handed to std::stoul next, which throws on
    // text that is no number.
    ASSERT_TRUE(std::regex_match(entry, std::regex("[0-9]{10} 00000 n\r\n"))) << entry;
    const size_t position = std::stoul(entry.substr(0, 10));
    const std::string object = std::to_string(n) + " 0 obj\r\n";
    EXPECT_EQ(pdf.compare(position, object.size(), object), 0) << "object " << n;
  }
  // /Size counts entry 0 too, so it is one more than the highest object number: 15 for objects 1
  // to 14.
  EXPECT_NE(pdf.find("trailer\r\n<<\r\n/Size " + std::to_string(entries) +
                     "\r\n/Root 1 0 R\r\n/Info 3 0 R\r\n>>\r\n"),
            std::string::npos);
}

TEST_F(PdfWriterTest, ASingleDocumentHasTheFixedObjectsAndATableOfFifteen) {
  Load(Drawing());
  ASSERT_EQ(SavePdf(0), 0);
  const std::string pdf = Pdf();
  // rfind with position 0 can match only at the very start, so this checks the prefix of the file
  // and not merely that the text occurs somewhere.
  ASSERT_EQ(pdf.rfind("%PDF-1.3\r\n1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Outlines 2 0 R\r\n"
                      "/Pages 4 0 R\r\n>>\r\nendobj\r\n2 0 obj\r\n<<\r\n/Type /Outlines\r\n"
                      "/Count 0\r\n>>\r\nendobj\r\n3 0 obj\r\n<<\r\n/Producer (",
                      0),
            0u);
  // The strings are UTF-16 with the low byte first after the mark FFFE, so "plan" is 7000 6C00
  // 6100 6E00 and an empty author is the mark alone. The page box is 420 x 297 mm at 2.8346 points
  // per mm: 1190.53 by 841.88.
  for (const char* part : {
           "/Creator ()\r\n/Title <FFFE70006C0061006E00>\r\n/Author <FFFE>\r\n/Subject <FFFE>\r\n",
           "/Kids [12 0 R ]\r\n/Count 1\r\n",
           "/Subtype /CIDFontType2\r\n/BaseFont /MsFont\r\n/WinCharSet /128\r\n/CIDSystemInfo "
           "<<\r\n/Registry(Adobe)\r\n/Ordering(Japan1)\r\n/Supplement 2\r\n>>\r\n/DW 1000\r\n",
           "/CIDSystemInfo <<\r\n/Registry (Adobe)\r\n/Ordering (Japan1)\r\n",
           "/FontName /@MsFont\r\n/Flags 5\r\n/FontBBox [ -143 -143 1015 872 ]\r\n",
           "/MediaBox [0 0 1190.53 841.88]\r\n/Contents 13 0 R\r\n/Resources <<\r\n"
           "/ProcSet 14 0 R\r\n/Font <<\r\n/F0 5  0 R\r\n/F1 6  0 R\r\n/F2 9  0 R\r\n>>\r\n>>\r\n"
           ">>\r\nendobj\r\n13 0 obj\r\n<<\r\n/Filter [/FlateDecode]\r\n/Length ",
           "endstream\r\nendobj\r\n14 0 obj\r\n[/PDF /TEXT]\r\nendobj\r\nxref\r\n",
       }) {
    EXPECT_NE(pdf.find(part), std::string::npos) << part;
  }
  // The length line keeps its ten-character width and names the stream's length.
  std::smatch m;
  // Padding with spaces on the left gives room for up to ten digits in a field of fixed width, so
  // the number's size does not move the bytes after it.
  ASSERT_TRUE(std::regex_search(pdf, m, std::regex("/Length ( {0,9}[0-9]+)\r\n>>\r\nstream\r\n")));
  EXPECT_EQ(m[1].length(), 10);
  const size_t start = static_cast<size_t>(m.position(0) + m.length(0));
  // Jumping from the first stream byte by the stated length must land exactly on "endstream". A
  // length that is off by even the line end would fail here.
  EXPECT_EQ(pdf.compare(start + std::stoul(m[1].str()), 11, "endstream\r\n"), 0);
  ExpectTableMatches(pdf, 15);
  EXPECT_TRUE(pdf_test::QpdfChecks(work_ / "out.pdf"));
  // The tools read the file independently of the byte checks above: the title has to decode from
  // UTF-16, and the page text has to come back from its CP932 bytes through the font's CMap.
  EXPECT_EQ(pdf_test::PdfInfo(work_ / "out.pdf", "Title"), "plan");
  EXPECT_NE(pdf_test::PdfText(work_ / "out.pdf").find("居間"), std::string::npos);
  // No work file stays.
  EXPECT_EQ(store_test::StoreTest::Shown().size(), 0u);
  for (const char* name : {"PdfLine.tmp", "PdfStr.tmp", "PdfZip.tmp"}) {
    EXPECT_FALSE(plat::fs::Exists(work_ / name)) << name;
  }
}

TEST_F(PdfWriterTest, NumbersStayInTheCLocaleWhateverTheUsersLocale) {
  // A locale with a decimal comma, made for the test from the system's locale sources.
  plat::testing::TempFolder locales;
  // A negative result is taken as the tool being absent, and the test is skipped. Other results go
  // on, and whether the locale is usable is decided by setlocale below.
  if (pdf_test::RunTool({"localedef", "-i", "de_DE", "-f", "UTF-8", locales / "de_DE.UTF-8"}) <
      0) {
    GTEST_SKIP() << "no localedef";
  }
  // The name is copied into a string because later setlocale calls may overwrite the storage the
  // returned pointer refers to.
  const std::string kept = std::setlocale(LC_ALL, nullptr);
  setenv("LOCPATH", locales.path().c_str(), 1);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    unsetenv("LOCPATH");
    GTEST_SKIP() << "the locale could not be made";
  }
  // Formatting 1.5 with the ordinary snprintf shows whether the decimal comma was really in force
  // during the save. Without "1,5" here, the points found in the PDF would prove nothing.
  char check[16];
  std::snprintf(check, sizeof check, "%0.1f", 1.5);
  Load(Drawing());
  const int result = SavePdf(0);
  // The locale goes back before the first assertion on the result, since a failing ASSERT leaves
  // the test at once and would hand the comma locale to the tests after it.
  std::setlocale(LC_ALL, kept.c_str());
  unsetenv("LOCPATH");
  EXPECT_STREQ(check, "1,5");
  ASSERT_EQ(result, 0);
  EXPECT_NE(Pdf().find("/MediaBox [0 0 1190.53 841.88]"), std::string::npos);
  std::string content;
  // The page content is packed in the file, so qpdf rewrites it unpacked to standard output, where
  // the operators can be searched as text. The page box lies outside the stream and is found in
  // the file directly.
  pdf_test::RunTool({"qpdf", "--qdf", "--object-streams=disable", work_ / "out.pdf", "-"},
                    &content);
  EXPECT_NE(content.find("28.346 28.346 m 1105.494 28.346 l S"), std::string::npos);
  EXPECT_TRUE(pdf_test::QpdfChecks(work_ / "out.pdf"));
}

TEST_F(PdfWriterTest, AuthorSubjectAndTheSavedMessage) {
  ProgramSettings.sPDUM = 1;
  std::strcpy(ProgramSettings.sPDAU, "Ab");
  std::strcpy(ProgramSettings.sPDSU, plat::text::Cp932Literal("図").c_str());
  Load(Drawing());
  ASSERT_EQ(SavePdf(1), 0);
  // With sPDUM set, the two settings are written as UTF-16 hex: "Ab" gives 4100 6200, and the
  // CP932 kanji becomes U+56F3, low byte first F356. With sPDUM at 0 both fields are empty literal
  // strings, even though the settings still hold text.
  EXPECT_NE(Pdf().find("/Author <FFFE41006200>\r\n/Subject <FFFEF356>\r\n"), std::string::npos);
  EXPECT_EQ(Shown(), std::vector<std::string>{work_ / "out.pdf" + "の名前で保存しました"});
  ProgramSettings.sPDUM = 0;
  ASSERT_EQ(SavePdf(0), 0);
  EXPECT_NE(Pdf().find("/Author ()\r\n/Subject ()\r\n"), std::string::npos);
}

TEST_F(PdfWriterTest, PicturesBecomeImageObjectsFromFifteen) {
  const std::string a = work_ / "a.jpg", b = work_ / "b.jpg";
  // Two pictures of 16 x 8 pixels, each in a single colour, are made with Pillow, so the pixel
  // sizes expected in the image objects are known.
  for (const auto& [path, colour] : {std::pair{a, "(255, 0, 0)"}, {b, "(0, 0, 255)"}}) {
    ASSERT_EQ(pdf_test::RunTool({"/usr/bin/python3", "-c",
                                 std::string("import sys\nfrom PIL import Image\n"
                                             "Image.new('RGB', (16, 8), ") +
                                     colour + ").save(sys.argv[1])",
                                 path}),
              0);
  }
  // The entry count includes entry 0: objects 1 to 14 and two pictures make 17, while the same
  // path placed twice shares object 15 and makes 16.
  struct Case {
    const char* what;
    std::vector<std::string> pictures;
    int entries;
  } cases[] = {
      {"two pictures: objects 15 and 16", {a, b}, 17},
      {"one picture placed twice: one object", {a, a}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view_test::WalkDrawing d = Drawing();
    double x = 20;
    for (const std::string& path : c.pictures) {
      QxEntityRecord e = Entity(kEntJpeg, x, 100, 0, 5);
      e.x3 = 80;
      e.y3 = 40;
      // The offset must be taken before the path is appended. The pool already holds the 4 bytes
      // of the drawing's text, so the first picture's path starts at 4 and the next one right
      // after it.
      e.text_offset = static_cast<int32_t>(d.pool.size());
      e.text_len = static_cast<int16_t>(path.size());
      e.layer = 1;
      e.colour = 7;
      e.linetype = 1;
      d.pool += path;
      d.entities.push_back(e);
      x += 100;
    }
    Load(d);
    ASSERT_EQ(SavePdf(0), 0);
    const std::string pdf = Pdf();
    ExpectTableMatches(pdf, c.entries);
    // The resource name is the file name in hex digits: "a.jpg" is 61 2E 6A 70 67. The folder is
    // not part of it.
    EXPECT_NE(pdf.find("/XObject <<\r\n/612E6A7067 15 0 R\r\n"), std::string::npos);
    // The JPEG file goes into the object byte for byte, with its own compression named as the
    // filter. /Length is the file's size and leaves out the line feed put before "endstream".
    EXPECT_NE(pdf.find("15 0 obj\r\n<<\r\n/Length " +
                       std::to_string(ReadFileOrEmpty(a).size()) +
                       "\r\n/Filter [/DCTDecode ]\r\n/Type /XObject\r\n/Subtype /Image\r\n"
                       "/ColorSpace /DeviceRGB\r\n/Width 16\r\n/Height 8\r\n"
                       "/BitsPerComponent 8\r\n/Name /612E6A7067\r\n>>\r\nstream\r\n" +
                       ReadFileOrEmpty(a) + "\nendstream\r\nendobj\r\n"),
              std::string::npos);
    EXPECT_TRUE(pdf_test::QpdfChecks(work_ / "out.pdf"));
    std::string list;
    pdf_test::RunTool({"pdfimages", "-list", work_ / "out.pdf"}, &list);
    // pdfimages prints two heading lines and then a line for each placement, not for each object.
    // Both cases therefore give four lines, although the second has a single image object.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2 + static_cast<long>(c.pictures.size()))
        << list;
  }
}

TEST_F(PdfWriterTest, PageSizesAndScales) {
  // The box and the line are checked together because the scale depends on both papers. A2 on A4
  // gives 297 / 594 = 0.5, so 10 units become 14.173. A portrait A4 on A3 gives 297 / 210 =
  // 1.41429 by the widths, so 10 units become 40.089. On its own A4 paper the line runs to
  // 1105.494, past the page width of 595.27: the operators keep the drawing's coordinates.
  struct Case {
    const char* what;
    int ppsi;
    double paper_width, paper_height;
    int portrait;
    const char* media_box;
    const char* line;  // the line (10, 10)-(390, 10) on the page
  } cases[] = {
      {"the drawing's paper", 0, 420, 297, 0, "[0 0 1190.53 841.88]",
       "28.346 28.346 m 1105.494 28.346 l S"},
      {"a portrait A4 drawing on its paper", 0, 210, 297, 1, "[0 0 595.27 841.88]",
       "28.346 28.346 m 1105.494 28.346 l S"},
      {"A4 for a landscape A2 drawing: half the scale", 1, 594, 420, 0, "[0 0 841.88 595.27]",
       "14.173 14.173 m 552.747 14.173 l S"},
      {"A3 for a portrait A4 drawing", 2, 210, 297, 1, "[0 0 841.88 1190.53]",
       "40.089 40.089 m 1563.484 40.089 l S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSettings.sPPSI = c.ppsi;
    Load(Drawing(), "/drawings/plan.dxf", c.paper_width, c.paper_height, c.portrait);
    ASSERT_EQ(SavePdf(0), 0);
    EXPECT_NE(Pdf().find(std::string("/MediaBox ") + c.media_box), std::string::npos);
    std::string content;
    ASSERT_EQ(pdf_test::RunTool({"qpdf", "--qdf", "--object-streams=disable",
                                 work_ / "out.pdf", "-"},
                                &content),
              0);
    EXPECT_NE(content.find(c.line), std::string::npos);
  }
}

// A DXF drawing converted before it was ever drawn: the refit its first walk makes chooses
// paper and scale anew, and the page had been sized and scaled from the header before it.
// A portrait 210 x 297 drawing read onto A3 at 1:1 ended up partly above the page.
TEST_F(PdfWriterTest, ARefitStillDueSetsThePageBeforeTheWalk) {
  // The line becomes the diagonal of a 210 x 297 sheet, and circle and text move inside it, while
  // Load still writes a 420 x 297 landscape header. The extent and the header's paper thus
  // disagree, as they do before a refit.
  view_test::WalkDrawing d = Drawing();
  d.entities[0].x1 = 0;
  d.entities[0].y1 = 0;
  d.entities[0].x2 = 210;
  d.entities[0].y2 = 297;
  d.entities[1].x1 = 105;
  d.entities[2].x1 = 20;
  d.entities[2].y1 = 250;
  Load(d);
  {
    DrawingFile f;
    QxDrawingHeader h;
    ASSERT_EQ(f.Open(DrawingFilePath(), "r+b", &h), DrawingFile::kOk);
    // The source kind is stored in the central file's header, whereas the flags set after this
    // block are in memory. Together they put the program in the state of a DXF drawing just read
    // whose fit is still due.
    h.source_kind = kSourceDxf;
    ASSERT_EQ(f.WriteHeader(h), 0);
    ASSERT_EQ(f.Close(), 0);
  }
  QxDxfReader.QxDxfJustRead = 1;
  ProgramSettings.s6ZOA = 1;
  QxDrawingMode.QxFitPending = 1;

  ASSERT_EQ(SavePdf(0), 0);
  ASSERT_TRUE(pdf_test::QpdfChecks(work_ / "out.pdf"));
  EXPECT_NE(pdf_test::PdfText(work_ / "out.pdf").find("居間"), std::string::npos);
  std::string content;
  ASSERT_EQ(pdf_test::RunTool({"qpdf", "--qdf", "--object-streams=disable", work_ / "out.pdf", "-"},
                              &content),
            0);
  const std::string pdf = Pdf();
  std::smatch box, line;
  ASSERT_TRUE(std::regex_search(pdf, box, std::regex("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")));
  // The first line operator of the content is taken, with its start and end point as four
  // captures.
  ASSERT_TRUE(std::regex_search(
      content, line, std::regex("(-?[0-9.]+) (-?[0-9.]+) m (-?[0-9.]+) (-?[0-9.]+) l S")));
  const double width = std::stod(box[1]), height = std::stod(box[2]);
  // Captures 1 and 3 are x values and are held against the page width, 2 and 4 are y values and
  // are held against the height. The paper and scale the refit picks are left open; only staying
  // on the page is required.
  for (int i = 1; i <= 4; ++i) {
    const double v = std::stod(line[i]);
    EXPECT_GE(v, 0) << line[0];
    EXPECT_LE(v, i % 2 == 1 ? width : height) << line[0];
  }
}

TEST_F(PdfWriterTest, FailuresLeaveNoFileAndNoHalfWrittenFile) {
  // A folder that does not exist.
  Load(Drawing());
  // Only the output folder is missing here, so the message must give that as the reason, and a
  // failed save must not create the folder's file.
  SetOutput(work_ / "missing/out.pdf");
  EXPECT_EQ(SavePdf(0), -1);
  EXPECT_FALSE(plat::fs::Exists(work_ / "missing/out.pdf"));
  // One message, with the reason.
  EXPECT_EQ(Shown(),
            std::vector<std::string>{work_ / "missing/out.pdf" +
                                     "\nを保存できませんでした。\n保存先のフォルダがありません。"});

  // Without a central file an existing PDF stays as it was.
  SetOutput(work_ / "out.pdf");
  // A file with known contents stands at the target from here on. Each later failure must leave
  // these bytes alone, which shows that the target is replaced only by a complete document.
  ASSERT_TRUE(plat::testing::WriteFile(work_ / "out.pdf", "the old file"));
  ASSERT_TRUE(plat::fs::Remove(DrawingFilePath()));
  // Clearing the recorded messages before each attempt lets the following comparison show that
  // this attempt alone produced exactly one.
  plat::testing::Ui().Reset();
  EXPECT_EQ(SavePdf(0), -1);
  EXPECT_EQ(Pdf(), "the old file");
  // The failure is told once, by the step that met it.
  EXPECT_EQ(Shown(),
            std::vector<std::string>{DrawingFilePath() + " をオープンできない(dat_fp)f_open"});

  // A work folder that cannot be written: told as the PDF's failure, once.
  Load(Drawing());
  // The central file has been written again, and the output folder is usable, so the work folder
  // is the one thing left to fail. The message names both the PDF and that folder.
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", (work_ / "none/").c_str());
  plat::testing::Ui().Reset();
  EXPECT_EQ(SavePdf(0), -1);
  EXPECT_EQ(Pdf(), "the old file");
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         work_ / "out.pdf" + "\nを保存できませんでした。\n作業フォルダ " +
                         work_ / "none/ に書き込めません: フォルダがありません。"});

  // A work file that fills the disk part way (here the file-size limit) is told the same way.
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work_.path().c_str());
  plat::testing::Ui().Reset();
  // The result is kept outside the block so that the file-size limit of 512 bytes covers the save
  // alone; the checks are made after the block has ended.
  int limited;
  {
    plat::testing::FileSizeLimit limit(512);
    ASSERT_TRUE(limit.ok());
    limited = SavePdf(0);
  }
  EXPECT_EQ(limited, -1);
  EXPECT_EQ(Pdf(), "the old file");
  // The count is asserted first because the lines after it index the first message. They look for
  // parts of it, so the wording between the two parts is not fixed.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find(work_ / "out.pdf" + "\nを保存できませんでした。"), std::string::npos)
      << Shown()[0];
  EXPECT_NE(Shown()[0].find("ファイルの大きさの上限(ulimit -f)を超えます。"), std::string::npos)
      << Shown()[0];
}

// The first save is needed: it is what leaves "out.pdf" as the name to reuse. The second save has
// only a folder to go by and must also write the completed path back to QxOutputPath, where
// callers read it.
TEST_F(PdfWriterTest, APathWithoutAFileNameTakesThePreviousName) {
  Load(Drawing());
  ASSERT_EQ(SavePdf(0), 0);
  ASSERT_TRUE(plat::fs::MakeFolder(work_ / "other"));
  SetOutput(work_ / "other/");
  ASSERT_EQ(SavePdf(0), 0);
  EXPECT_EQ(std::string(QxOutputTarget.QxOutputPath), work_ / "other/out.pdf");
  EXPECT_TRUE(pdf_test::QpdfChecks(work_ / "other/out.pdf"));
}

TEST_F(PdfWriterTest, JoinedPageFileNames) {
  EXPECT_EQ(JoinedPageFileName(1), "len_0001.tmp");
  EXPECT_EQ(JoinedPageFileName(12), "len_0012.tmp");
  // Four digits are the least width, filled with zeros, and 1000 is the first number that needs no
  // filling.
  EXPECT_EQ(JoinedPageFileName(1000), "len_1000.tmp");
}

TEST_F(PdfWriterTest, AJoinedPdfHasAPageAndAnOutlineEntryPerDrawingWritten) {
  struct Case {
    const char* what;
    int drawings;
    int unreadable;  // 0-based index of the drawing whose page fails, -1 none
    const char* name;
    const char* file;
  } cases[] = {
      {"one drawing", 1, -1, "one.pdf", "one.pdf"},
      {"three drawings", 3, -1, "three", "three.PDF"},
      {"three drawings, the second unreadable", 3, 1, "skip", "skip.PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The number of drawings is only an upper limit. The third case announces three and writes two
    // pages, and the document must still be complete.
    StartConcatenatedPdf(c.drawings, work_.path().c_str(), c.name);
    int written = 0;
    for (int i = 0; i < c.drawings; ++i) {
      const std::string source = "/drawings/" + std::string(1, static_cast<char>('a' + i)) + ".dxf";
      // The third drawing has a smaller paper, so the pages of one document differ in size. Load
      // also restores the central file that the unreadable case removes, so the drawing after it
      // can be read again.
      Load(Drawing(), source.c_str(), i == 2 ? 297 : 420, i == 2 ? 210 : 297);
      if (i == c.unreadable) {
        ASSERT_TRUE(plat::fs::Remove(DrawingFilePath()));
      }
      const int result = SavePdf(0);
      // A failed page returns -1 but does not end the joined run; the next drawing simply becomes
      // the next page.
      EXPECT_EQ(result, i == c.unreadable ? -1 : 0);
      if (result == 0) ++written;
    }
    ASSERT_EQ(FinishConcatenatedPdf(), 0);
    const std::string path = work_ / c.file;
    EXPECT_EQ(std::string(QxPdfWriter.QxJoinedPdfName), path);
    EXPECT_EQ(QxPdfWriter.QxJoinedPdfMode, 0);
    const std::string pdf = ReadFileOrEmpty(path);
    const int n = written;
    // The numbers follow from n pages written: 1 to 11 are shared, each page takes two objects
    // from 12 on, and the outline entries follow at 2n+12 to 3n+11. With three pages that is 12 to
    // 17 and 18 to 20, and entry 0 makes 21 in the table. With one of three skipped, n is 2 and
    // the table has 18.
    ExpectTableMatches(pdf, 3 * n + 12);
    EXPECT_NE(pdf.find("/Type /Outlines\r\n/First " + std::to_string(2 * n + 12) +
                       " 0 R\r\n/Last " + std::to_string(3 * n + 11) + " 0 R\r\n/Count " +
                       std::to_string(n) + "\r\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("/Title <FFFE>\r\n"), std::string::npos);
    // The outline entries: the pages' file names, linked in order, all at the top 842.
    EXPECT_NE(pdf.find(std::to_string(2 * n + 12) +
                       " 0 obj\r\n<<\r\n/Parent 2 0 R\r\n/Dest [ 12 0 R /XYZ null 842 null ]\r\n"
                       "/Title <FFFE6100>\r\n"),
              std::string::npos);
    // 2n+11 is the number just before the first outline entry. A link to it would mean the first
    // entry pointed back to a page's content object.
    EXPECT_EQ(pdf.find("/Prev " + std::to_string(2 * n + 11)), std::string::npos);
    // /Next may occur only when there is an entry to go on to, so a document of one page must not
    // contain it at all.
    EXPECT_EQ(std::regex_search(pdf, std::regex("/Next ")), n > 1);
    EXPECT_TRUE(pdf_test::QpdfChecks(path));
    EXPECT_EQ(pdf_test::PdfInfo(path, "Pages"), std::to_string(n));
    std::string json;
    pdf_test::RunTool({"qpdf", "--json", "--json-key=outlines", path}, &json);
    int entries = 0;
    // Each outline entry in qpdf's JSON has one "dest" key, so counting the keys counts the
    // entries a reader reaches by following the links.
    for (size_t at = json.find("\"dest\""); at != std::string::npos;
         at = json.find("\"dest\"", at + 1)) {
      ++entries;
    }
    EXPECT_EQ(entries, n) << json;
    // The skipped drawing has no entry: the last one names the last drawing.
    const std::string last = c.drawings == 1 ? "6100" : "6300";
    EXPECT_NE(pdf.find("/Title <FFFE" + last + ">\r\n" + (n > 1 ? "/Prev" : "/Count 0")),
              std::string::npos);
    // The loop runs over the drawings announced, not the pages written, so a page file left behind
    // by a failed drawing would be found as well.
    for (int k = 1; k <= c.drawings; ++k) {
      EXPECT_FALSE(plat::fs::Exists(work_ / JoinedPageFileName(k)));
    }
  }
}

TEST_F(PdfWriterTest, AJoinedPdfWithoutPagesIsNotWritten) {
  // Two jobs are announced but no drawing is saved. Finishing must fail without creating the file,
  // since the document would have no page to show.
  StartConcatenatedPdf(2, work_.path().c_str(), "empty.pdf");
  EXPECT_EQ(FinishConcatenatedPdf(), -1);
  EXPECT_FALSE(plat::fs::Exists(work_ / "empty.pdf"));
}

}  // namespace
