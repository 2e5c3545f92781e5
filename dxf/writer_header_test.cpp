// HEADER and CLASSES, printed from the section writers alone on a header set here.
#include <gtest/gtest.h>

#include "dxf/writer_output.h"
#include "dxf/writer_sections.h"
#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

// Checks the text of the HEADER and CLASSES sections without writing a whole drawing. SetUp fills
// the shared header record with a small drawing, and a test then changes the header, template or
// program settings it is about. Header() selects the dialect, restarts the output, runs the
// section writer and returns the text, so one test can print several dialects in turn. The
// constants below hold runs of rows that dialects share, and the tests either join them into a
// whole expected section or search the text for single rows.
class HeaderSectionTest : public WriterTest {
 protected:
  // The base runs first, so the values set here are the ones standing when a test body starts. The
  // negative and fractional edges show the sign and the three decimals in the output.
  void SetUp() override {
    WriterTest::SetUp();
    QxDrawingHeader& h = QxRecordBuffers.header;
    h.ext_min_x = -10.5;
    h.ext_min_y = 0;
    h.ext_max_x = 420;
    h.ext_max_y = 297.25;
    h.scale = 1;
    h.entity_count = 2;
  }
  // The section as the dialect prints it, with LF line ends.
  static std::string Header(int32_t dialect) {
    QxDxfWriter.DxfOutputVersion = dialect;
    // Starts the output afresh for this call. Without it the text of an earlier call would stand
    // in front, and the comparisons of whole sections would fail.
    StartDxfOutput(nullptr);
    WriteDxfHeaderSection();
    std::string text;
    // The writer ends its lines with CR LF; dropping the CR lets the expected texts use plain line
    // feeds.
    for (char c : QxDxfWriter.OutputBuffer) {
      if (c != '\r') text.push_back(c);
    }
    return text;
  }
};

constexpr const char* kExtents =
    "9\n$EXTMIN\n10\n-10.500\n20\n0.000\n30\n0.0\n9\n$EXTMAX\n10\n420.000\n20\n297.250\n30\n0.0\n";
constexpr const char* kLimits =
    "9\n$LIMMIN\n10\n-10.500\n20\n0.000\n9\n$LIMMAX\n10\n420.000\n20\n297.250\n";
// SetUp's scale of 1 counts as 2 for the linetype scale, hence 2.000.
constexpr const char* kScaleAndPoints =
    "9\n$LTSCALE\n40\n2.000\n9\n$PDMODE\n70\n0\n9\n$PDSIZE\n40\n40.0\n";
// The seed is 400000 plus the two entities of SetUp: 400002, or 61a82 in hex.
constexpr const char* kAutoCadFixed =
    "9\n$HANDSEED\n5\n61a82\n9\n$UNITMODE\n70\n0\n9\n$VISRETAIN\n70\n0\n9\n$PLINEGEN\n70\n0\n"
    "9\n$PSLTSCALE\n70\n1\n9\n$TREEDEPTH\n70\n3020\n9\n$CMLSTYLE\n2\nSTANDARD\n9\n$CMLJUST\n70\n0\n"
    "9\n$CMLSCALE\n40\n1.0\n";
// $LWDISPLAY is 0 here, so this text fits only while the template does not show lineweights.
constexpr const char* k2000Fixed =
    "9\n$PROXYGRAPHICS\n70\n1\n9\n$MEASUREMENT\n70\n0\n9\n$CELWEIGHT\n370\n-1\n9\n$"
    "ENDCAPS\n280\n0\n"
    "9\n$JOINSTYLE\n280\n0\n9\n$LWDISPLAY\n290\n0\n9\n$INSUNITS\n70\n4\n9\n$HYPERLINKBASE\n1\n\n"
    "9\n$STYLESHEET\n1\n\n9\n$XEDIT\n290\n1\n9\n$CEPSNTYPE\n380\n0\n9\n$PSTYLEMODE\n290\n1\n"
    "9\n$FINGERPRINTGUID\n2\n{5F082321-0195-11D3-BDFB-0060B0CD5109}\n"
    "9\n$VERSIONGUID\n2\n{12943756-294D-11D3-98C2-0060B087942D}\n9\n$EXTNAMES\n290\n1\n"
    "9\n$PSVPSCALE\n40\n0.0\n9\n$OLESTARTUP\n290\n0\n";

// Compares whole sections, so a missing, added or moved row fails as well as a wrong value. The
// generic dialect has no limits, $DIMSCALE or handle seed; R13 differs from R12 only in its
// version string; 2000 adds its own rows at the end.
TEST_F(HeaderSectionTest, EachDialectWritesItsRowsLiterally) {
  const std::string start = "0\nSECTION\n2\nHEADER\n";
  const std::string r12_banner = "9\n$ACADVER\n1\nAC1009\n9\n$DWGCODEPAGE\n3\nANSI_932\n";
  const std::string dimscale = "9\n$DIMSCALE\n40\n1.000000\n";
  const std::string end = "0\nENDSEC\n";
  EXPECT_EQ(Header(kDxfGeneric), start + r12_banner + kExtents + kScaleAndPoints + end);
  EXPECT_EQ(Header(kDxfR12), start + r12_banner + kExtents + kLimits + dimscale + kScaleAndPoints +
                                 kAutoCadFixed + end);
  EXPECT_EQ(Header(kDxfR13), start + "9\n$ACADVER\n1\nAC1012\n9\n$DWGCODEPAGE\n3\nANSI_932\n" +
                                 kExtents + kLimits + dimscale + kScaleAndPoints + kAutoCadFixed +
                                 end);
  EXPECT_EQ(Header(kDxf2000),
            start +
                "9\n$ACADVER\n1\nAC1015\n9\n$ACADMAINTVER\n 70\n6\n9\n$DWGCODEPAGE\n3\n"
                "ANSI_932\n" +
                kExtents + kLimits + dimscale + kScaleAndPoints + kAutoCadFixed + k2000Fixed + end);

  // Without extents, and with the line weights shown.
  Template().no_extents = 1;
  Template().show_lineweights = 1;
  const std::string v2000 = Header(kDxf2000);
  EXPECT_EQ(v2000.find("$EXTMIN"), std::string::npos);
  EXPECT_NE(v2000.find("$LIMMIN"), std::string::npos);
  EXPECT_NE(v2000.find("9\n$LWDISPLAY\n290\n1\n"), std::string::npos);
}

// Covers both sides of the template option at scale 50: first the lone $DIMSCALE of 50, then the
// full set, where $DIMSCALE is 1 and the arrow size 3 has become 150.
TEST_F(HeaderSectionTest, JwDimensionsBringTheDimensionVariables) {
  QxDrawingHeader& h = QxRecordBuffers.header;
  h.dim_text_height = 2.5;
  h.dim_decimals = 2;
  h.dim_arrow_ends = 1;
  h.scale = 50;
  ProgramSettings.s6ALL = 3;
  std::strcpy(ProgramSettings.s6DIM, "JW DIM");
  std::strcpy(ProgramSettings.s6SDI, "DIMTXT");
  // Without the template option only $DIMSCALE, with the drawing scale.
  EXPECT_NE(Header(kDxf2000).find("9\n$DIMSCALE\n40\n50.000000\n9\n$LTSCALE"), std::string::npos);

  Template().jww_dimensions = 1;
  // Ends at $DIMALTZ, the last row before the dialects part; $DIMFIT follows it in R13 but not in
  // 2000.
  const std::string common =
      "9\n$DIMSCALE\n40\n1.000000\n9\n$DIMASZ\n40\n150.000000\n9\n$DIMEXO\n40\n0.000000\n"
      "9\n$DIMDLI\n40\n0.380000\n9\n$DIMRND\n40\n0.000000\n9\n$DIMDLE\n40\n0.000000\n"
      "9\n$DIMEXE\n40\n0.000000\n9\n$DIMTP\n40\n0.000000\n9\n$DIMTM\n40\n0.000000\n"
      "9\n$DIMTXT\n40\n2.500000\n9\n$DIMCEN\n40\n1.250000\n9\n$DIMTSZ\n40\n0.000000\n"
      "9\n$DIMTOL\n70\n0\n9\n$DIMLIM\n70\n0\n9\n$DIMTIH\n70\n0\n9\n$DIMTOH\n70\n0\n"
      "9\n$DIMSE1\n70\n0\n9\n$DIMSE2\n70\n0\n9\n$DIMTAD\n70\n1\n9\n$DIMZIN\n70\n8\n"
      "9\n$DIMBLK\n1\n_OPEN\n9\n$DIMASO\n70\n1\n9\n$DIMSHO\n70\n1\n9\n$DIMPOST\n1\n\n"
      "9\n$DIMAPOST\n1\n\n9\n$DIMALT\n70\n0\n9\n$DIMALTD\n70\n2\n9\n$DIMALTF\n40\n25.400000\n"
      "9\n$DIMLFAC\n40\n1.000000\n9\n$DIMTOFL\n70\n1\n9\n$DIMTVP\n40\n0.000000\n"
      "9\n$DIMTIX\n70\n0\n9\n$DIMSOXD\n70\n0\n9\n$DIMSAH\n70\n0\n9\n$DIMBLK1\n1\n\n"
      "9\n$DIMBLK2\n1\n\n9\n$DIMSTYLE\n2\nJWDIM\n9\n$DIMCLRD\n70\n256\n9\n$DIMCLRE\n70\n256\n"
      "9\n$DIMCLRT\n70\n256\n9\n$DIMTFAC\n40\n0.090000\n9\n$DIMGAP\n40\n0.000000\n"
      "9\n$DIMJUST\n70\n0\n9\n$DIMSD1\n70\n0\n9\n$DIMSD2\n70\n0\n9\n$DIMTOLJ\n70\n1\n"
      "9\n$DIMTZIN\n70\n0\n9\n$DIMALTZ\n70\n2\n";
  // The closing $LTSCALE ties the end of the set to the next header row, so an extra dimension
  // variable between them would be noticed.
  const std::string r13 =
      common +
      "9\n$DIMFIT\n70\n5\n9\n$DIMALTTZ\n70\n0\n9\n$DIMUPT\n70\n0\n9\n$DIMUNIT\n70\n8\n"
      "9\n$DIMDEC\n70\n2\n9\n$DIMTDEC\n70\n0\n9\n$DIMALTU\n70\n2\n9\n$DIMALTTD\n70\n2\n"
      "9\n$DIMTXSTY\n7\nDIMTXT\n9\n$DIMAUNIT\n70\n0\n9\n$LTSCALE";
  const std::string v2000 =
      common +
      "9\n$DIMALTTZ\n70\n0\n9\n$DIMUPT\n70\n0\n9\n$DIMDEC\n70\n2\n9\n$DIMTDEC\n70\n0\n"
      "9\n$DIMALTU\n70\n2\n9\n$DIMALTTD\n70\n2\n9\n$DIMTXSTY\n7\nDIMTXT\n9\n$DIMAUNIT\n70\n0\n"
      "9\n$DIMADEC\n70\n0\n9\n$DIMALTRND\n40\n0.000000\n9\n$DIMAZIN\n70\n2\n9\n$DIMDSEP\n70\n46\n"
      "9\n$DIMATFIT\n70\n3\n9\n$DIMFRAC\n70\n0\n9\n$DIMLDRBLK\n1\n_OPEN\n9\n$DIMLUNIT\n70\n6\n"
      "9\n$DIMLWD\n70\n-1\n9\n$DIMLWE\n70\n-1\n9\n$DIMTMOVE\n70\n2\n9\n$LTSCALE";
  EXPECT_NE(Header(kDxfR13).find(r13), std::string::npos);
  // Set again so that this write also starts from a name with a blank in it, whatever the previous
  // write left in the buffer. The expected style name is JWDIM.
  std::strcpy(ProgramSettings.s6DIM, "JW DIM");
  EXPECT_NE(Header(kDxf2000).find(v2000), std::string::npos);
  // The generic dialect has no dimension variables at all.
  EXPECT_EQ(Header(kDxfGeneric).find("$DIM"), std::string::npos);

  // An empty style name is "_DIM_"; dots, not arrows, without the arrow setting.
  ProgramSettings.s6DIM[0] = '\0';
  h.dim_arrow_ends = 0;
  const std::string empty_name = Header(kDxfR12);
  EXPECT_NE(empty_name.find("9\n$DIMSTYLE\n2\n_DIM_\n"), std::string::npos);
  EXPECT_NE(empty_name.find("9\n$DIMBLK\n1\n_DOT\n"), std::string::npos);
}

// Uses the generic dialect where it can, as the linetype scale and point size are written in every
// dialect; the handle seed needs an AutoCAD one.
TEST_F(HeaderSectionTest, LinetypeScaleHandleSeedAndPointSize) {
  struct Case {
    int pitch;
    double scale;
    int fixed;
    const char* want;
  };
  // Pitch 100 is the neutral case, and 90 and 110 halve and double the scale of 100. Scales 1, 0.5
  // and 0 all count as 2. In the last case the fixed value 5 replaces the computed one and is
  // printed without decimals.
  const Case cases[] = {
      {100, 1, 0, "9\n$LTSCALE\n40\n2.000\n"},     {90, 100, 0, "9\n$LTSCALE\n40\n50.000\n"},
      {110, 100, 0, "9\n$LTSCALE\n40\n200.000\n"}, {100, 0.5, 0, "9\n$LTSCALE\n40\n2.000\n"},
      {100, 0, 0, "9\n$LTSCALE\n40\n2.000\n"},     {100, 100, 5, "9\n$LTSCALE\n40\n5\n"},
  };
  for (const Case& c : cases) {
    Template().line_pattern_pitch = c.pitch;
    QxRecordBuffers.header.scale = c.scale;
    ProgramSettings.s6LTS = c.fixed;
    EXPECT_NE(Header(kDxfGeneric).find(c.want), std::string::npos)
        << c.pitch << " " << c.scale << " " << c.fixed;
  }
  QxRecordBuffers.header.entity_count = 1000;
  QxRecordBuffers.header.block_count = 10;
  // 400000 + 1000 + 10 is 401010, which is 61e72 in hex.
  EXPECT_NE(Header(kDxfR13).find("9\n$HANDSEED\n5\n61e72\n"), std::string::npos);
  Template().point_circle_diameter = 1.25;
  EXPECT_NE(Header(kDxfGeneric).find("9\n$PDSIZE\n40\n125.0\n"), std::string::npos);
}

// Reads the output buffer directly, so this is where the CR LF line ends and the blanks before the
// group code 2 are checked.
TEST_F(HeaderSectionTest, ClassesIsAnEmptySection) {
  StartDxfOutput(nullptr);
  WriteDxfClassesSection();
  EXPECT_EQ(QxDxfWriter.OutputBuffer, "0\r\nSECTION\r\n  2\r\nCLASSES\r\n0\r\nENDSEC\r\n");
}

// A header still holding the reader's start values (1e18, -1e16) or an inverted window was
// written as it stood; the paper's window is written instead.
TEST_F(HeaderSectionTest, ExtentsThatAreNoBoxBecomeThePapersWindow) {
  // Paper of 420 x 297 at scale 2 makes the expected window 840 x 594 from the origin.
  QxDrawingHeader& h = QxRecordBuffers.header;
  h.paper_width = 420;
  h.paper_height = 297;
  h.scale = 2;
  // The first two cases fail because a minimum exceeds its maximum. The third is in order on both
  // axes, so only the size limit of 1e15 can refuse it.
  struct Case {
    const char* what;
    double min_x, min_y, max_x, max_y;
  } cases[] = {
      {"start values", 1e18, 1e18, -1e16, -1e16},
      {"inverted", 500, 500, 0, 0},
      {"beyond any drawing", -1e16, 0, 1e18, 100},
  };
  for (const Case& c : cases) {
    h.ext_min_x = c.min_x;
    h.ext_min_y = c.min_y;
    h.ext_max_x = c.max_x;
    h.ext_max_y = c.max_y;
    // R12 is an AutoCAD dialect, so the limits are written too and can be checked against the same
    // window.
    const std::string text = Header(kDxfR12);
    EXPECT_NE(text.find("9\n$EXTMIN\n10\n0.000\n20\n0.000\n30\n0.0\n9\n$EXTMAX\n10\n840.000\n"
                        "20\n594.000\n"),
              std::string::npos)
        << c.what << text;
    EXPECT_NE(text.find("9\n$LIMMAX\n10\n840.000\n20\n594.000\n"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace dxf_writer_test
