/*
 * Checks the text of the DXF table templates and the files they are written to. The fixture loads
 * known dash lengths and style names into the global ProgramSettings, so the numbers and names
 * expected from the builder can be traced back to a setting. The first three tests compare strings
 * from BuildDxfLinetypeTemplate between the dialects and between the normal and stroke variants.
 * The last two cover writing to disk, including a failure halfway, and the choice of file name and
 * variant.
 */
#include "dxf/header_templates.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

class HeaderTemplateTest : public WriterTest {
 protected:
  void SetUp() override {
    // The base setup goes first, so that the values below stand whatever it puts into the
    // settings.
    WriterTest::SetUp();
    const char* names[9] = {"CONTINUOUS", "DOT",     "DASHED",   "DASHED2", "CENTER",
                            "CENTER2",    "PHANTOM", "PHANTOM2", "HIDDEN"};
    // Index i is the position in the LTYPE table, and handles are given out in that order, so
    // swapping two names changes the expected text.
    for (int i = 0; i < 9; ++i) std::strcpy(ProgramSettings.s6LN[i], names[i]);
    ProgramSettingsState& s = ProgramSettings;
    // Lengths are in tenths of the written unit: 40 comes out as 4.000. A final 1 is the long
    // dash, 2 the short dash and 3 the gap, which is written negative. Group 40 is the sum of one
    // pattern: CENTER gives 15 + 2 + 1 + 2 = 20.000.
    s.s6TE1 = 10, s.s6TE3 = 10;
    s.s6H11 = 40, s.s6H13 = 40;
    s.s6H21 = 60, s.s6H23 = 20;
    s.s61S1 = 150, s.s61S2 = 10, s.s61S3 = 20;
    s.s61T1 = 100, s.s61T2 = 20, s.s61T3 = 20;
    s.s62S1 = 30, s.s62S2 = 10, s.s62S3 = 10;
    s.s62T1 = 80, s.s62T2 = 10, s.s62T3 = 20;
    s.s6HO1 = 10, s.s6HO3 = 30;
    std::strcpy(s.s6STA, "VSTYLE");
    std::strcpy(s.s6SDI, "DSTYLE");
    std::strcpy(s.s6SGT, "GSTYLE");
    std::strcpy(s.s6STG, "VGSTYLE");
  }
};

TEST_F(HeaderTemplateTest, StrokeR12FileIsTheFixedTablesWithTheSettingsFilledIn) {
  // Handles run on through both tables: the nine line types take 1f4 to 1fc and the two styles 1fd
  // and 1fe. A new entry would shift the handles after it.
  const std::string want =
      "0\nTABLE\n2\nLTYPE\n70\n9\n"
      "0\nLTYPE\n5\n1f4\n2\nCONTINUOUS\n70\n64\n3\nSolidLine\n72\n65\n73\n0\n40\n0.0\n"
      "0\nLTYPE\n5\n1f5\n2\nDOT\n70\n64\n3\n--  --  --  --  --  --  --  --     \n72\n65\n73\n2\n"
      "40\n2.000\n49\n1.000\n49\n-1.000\n"
      "0\nLTYPE\n5\n1f6\n2\nDASHED\n70\n64\n3\n----    ----    ----    ----    \n72\n65\n73\n2\n"
      "40\n8.000\n49\n4.000\n49\n-4.000\n"
      "0\nLTYPE\n5\n1f7\n2\nDASHED2\n70\n64\n3\n------  ------  ------  ------ \n72\n65\n73\n2\n"
      "40\n8.000\n49\n6.000\n49\n-2.000\n"
      "0\nLTYPE\n5\n1f8\n2\nCENTER\n70\n64\n3\n----- - ----- - ----- - ----- - \n72\n65\n73\n4\n"
      "40\n20.000\n49\n15.000\n49\n-2.000\n49\n1.000\n49\n-2.000\n"
      "0\nLTYPE\n5\n1f9\n2\nCENTER2\n70\n64\n3\n----------  --  ----------  -- \n72\n65\n73\n4\n"
      "40\n16.000\n49\n10.000\n49\n-2.000\n49\n2.000\n49\n-2.000\n"
      "0\nLTYPE\n5\n1fa\n2\nPHANTOM\n70\n64\n3\n--- - - --- - - --- - - --- - -\n72\n65\n73\n6\n"
      "40\n8.000\n49\n3.000\n49\n-1.000\n49\n1.000\n49\n-1.000\n49\n1.000\n49\n-1.000\n"
      "0\nLTYPE\n5\n1fb\n2\nPHANTOM2\n70\n64\n3\n--------  -  -  --------  -  -\n72\n65\n73\n6\n"
      "40\n16.000\n49\n8.000\n49\n-2.000\n49\n1.000\n49\n-2.000\n49\n1.000\n49\n-2.000\n"
      "0\nLTYPE\n5\n1fc\n2\nHIDDEN\n70\n64\n3\n-   -   -   -   -   -   -   -   \n72\n65\n73\n2\n"
      "40\n4.000\n49\n1.000\n49\n-3.000\n"
      "0\nENDTAB\n"
      "0\nTABLE\n2\nSTYLE\n70\n1\n"
      "0\nSTYLE\n5\n1fd\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\nSTANDARD\n"
      "70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.0\n3\ntxt.shx\n4\n\n"
      "0\nSTYLE\n5\n1fe\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\nDSTYLE\n"
      "70\n0\n40\n0.0\n41\n0.75\n50\n0.0\n71\n0\n42\n0.0\n3\ntxt.shx\n4\n\n"
      "0\nENDTAB\n";
  // Comparing the whole text also proves that the vertical and Gothic styles are left out of the
  // stroke variant.
  EXPECT_EQ(BuildDxfLinetypeTemplate(kDxfR12, kTemplateStroke), want);
}

TEST_F(HeaderTemplateTest, NormalFilesHoldEveryStyleWithTheBigFont) {
  const std::string r12 = BuildDxfLinetypeTemplate(kDxfR12, kTemplateNormal);
  // R12 adds an underscore to this style name, while the R13 text below has the plain setting.
  // Handle 200 follows 1fd, 1fe and 1ff, so this is the fourth style.
  const std::string gothic_r12 =
      "0\nSTYLE\n5\n200\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\nGSTYLE_\n"
      "70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.0\n3\nMS Gothic\n4\n\n";
  // Flag 4 in group 70 marks a vertical text style, and the "@" asks for the font's vertical form.
  // ENDTAB directly behind it shows that this style closes the table.
  const std::string vertical_gothic =
      "100\nAcDbTextStyleTableRecord\n2\nVGSTYLE\n70\n4\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n"
      "42\n0.0\n3\n@MS Gothic\n4\n\n0\nENDTAB\n";
  EXPECT_NE(r12.find("2\nSTANDARD\n70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.0\n3\ntxt.shx\n"
                     "4\nextfont.shx\n"),
            std::string::npos);
  EXPECT_NE(r12.find("5\n1fe\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\n"
                     "VSTYLE\n70\n4\n"),
            std::string::npos);
  EXPECT_NE(r12.find(gothic_r12), std::string::npos);
  EXPECT_NE(r12.find(vertical_gothic), std::string::npos);
  // Both Gothic styles have an empty group 4, so the three matches belong to the other styles.
  EXPECT_EQ(Count(r12, "4\nextfont.shx\n"), 3u);

  const std::string r13 = BuildDxfLinetypeTemplate(kDxfR13, kTemplateNormal);
  // In R13 the table itself takes handle 1f4, and BYBLOCK and BYLAYER come before the nine
  // configured types. These therefore move to 1f7 to 1ff and the style table to 200, while the
  // count in group 70 stays 9.
  const std::string head =
      "0\nTABLE\n2\nLTYPE\n5\n1f4\n100\nAcDbSymbolTable\n70\n9\n"
      "0\nLTYPE\n5\n1f5\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nBYBLOCK\n"
      "70\n 64\n3\n\n72\n 65\n73\n  0\n40\n0.0\n"
      "0\nLTYPE\n5\n1f6\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nBYLAYER\n"
      "70\n 64\n3\n\n72\n 65\n73\n  0\n40\n0.0\n";
  EXPECT_EQ(r13.substr(0, head.size()), head);
  // Here a group 74 of 0 follows each dash length, which the R12 text does not have.
  EXPECT_NE(r13.find("73\n4\n40\n20.000\n49\n15.000\n74\n0\n49\n-2.000\n74\n0\n49\n1.000\n74\n0\n"
                     "49\n-2.000\n74\n0\n"),
            std::string::npos);
  // The standard style is "201", the handle the dimension styles name.
  EXPECT_NE(r13.find("0\nTABLE\n2\nSTYLE\n5\n200\n100\nAcDbSymbolTable\n70\n1\n0\nSTYLE\n5\n201\n"
                     "100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\nSTANDARD\n"),
            std::string::npos);
  // The font name stands in the extended data under ACAD, and group 3 is left empty, unlike in
  // R12.
  EXPECT_NE(r13.find("2\nGSTYLE\n70\n0\n40\n1.0\n41\n1.0\n50\n0.0\n71\n0\n42\n10.0\n3\n\n4\n\n"
                     "1001\nACAD\n1000\nMS Gothic\n1071\n32817\n"),
            std::string::npos);
  // The view table has handle 206 because the five styles before it use 201 to 205.
  const std::string tail =
      "0\nENDTAB\n0\nTABLE\n2\nVIEW\n5\n206\n100\nAcDbSymbolTable\n70\n0\n0\nENDTAB\n"
      "0\nTABLE\n2\nUCS\n5\n207\n100\nAcDbSymbolTable\n70\n0\n0\nENDTAB\n"
      "0\nTABLE\n2\nAPPID\n5\n208\n100\nAcDbSymbolTable\n70\n1\n"
      "0\nAPPID\n5\n209\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n2\nACAD\n70\n0\n"
      "0\nENDTAB\n";
  // A shorter text would make the subtraction below wrap round and substr throw, so the test stops
  // here first.
  ASSERT_GE(r13.size(), tail.size());
  EXPECT_EQ(r13.substr(r13.size() - tail.size()), tail);
  EXPECT_EQ(BuildDxfLinetypeTemplate(kDxf2000, kTemplateNormal), r13);
}

TEST_F(HeaderTemplateTest, StrokeFilesOfR13AndTwoThousandDifferInTheDimensionWidth) {
  const std::string r13 = BuildDxfLinetypeTemplate(kDxfR13, kTemplateStroke);
  const std::string v2000 = BuildDxfLinetypeTemplate(kDxf2000, kTemplateStroke);
  // The width in group 41 is what separates the two dialects: 1.0 for R13, 0.75 for 2000.
  EXPECT_NE(r13.find("2\nDSTYLE\n70\n0\n40\n0.0\n41\n1.0\n"), std::string::npos);
  EXPECT_NE(v2000.find("2\nDSTYLE\n70\n0\n40\n0.0\n41\n0.75\n"), std::string::npos);
  for (const std::string* text : {&r13, &v2000}) {
    EXPECT_EQ(text->find("VSTYLE"), std::string::npos);
    // "GSTYLE" is also the tail of "VGSTYLE", so this one search rules out both Gothic styles.
    EXPECT_EQ(text->find("GSTYLE"), std::string::npos);
    EXPECT_EQ(text->find("extfont"), std::string::npos);
  }
}

TEST_F(HeaderTemplateTest, FilesAreWrittenWithCrLfAndAFailureStopsTheRow) {
  ASSERT_EQ(WriteDxfLinetypeTemplate(kTemplateNormal), 0);
  for (const char* name : {"ZQ_HED.DAT", "ZQ_HED13.DAT", "ZQ_HED2K.DAT"}) {
    const std::string bytes = plat::testing::ReadFileOrEmpty(work_ / name);
    EXPECT_EQ(bytes.substr(0, 12), "0\r\nTABLE\r\n2\r") << name;
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(Count(bytes, "\n"), Count(bytes, "\r\n")) << name;
  }
  EXPECT_TRUE(Shown().empty());

  // A folder in the way of the second file: it is reported, the third is not written.
  ASSERT_TRUE(std::filesystem::create_directory(work_ / "ZQ_HED13_ST.DAT"));
  // The files are written in the order R12, R13, 2000, so a failure at the second leaves the first
  // in place.
  EXPECT_EQ(WriteDxfLinetypeTemplate(kTemplateStroke), -1);
  EXPECT_TRUE(plat::fs::IsFile(work_ / "ZQ_HED_ST.DAT"));
  EXPECT_FALSE(plat::fs::Exists(work_ / "ZQ_HED2K_ST.DAT"));
  // The next line reads element 0, so the test must not go on with an empty list.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "ヘッダーファイル(" + (work_ / "ZQ_HED13_ST.DAT") + ")書込みエラー");
}

TEST_F(HeaderTemplateTest, VariantAndFileFollowTheDialectAndTheStrokeSettings) {
  EXPECT_STREQ(DxfLinetypeTemplateName(kDxfGeneric, kTemplateNormal), "ZQ_HED.DAT");
  EXPECT_STREQ(DxfLinetypeTemplateName(kDxfR12, kTemplateStroke), "ZQ_HED_ST.DAT");
  EXPECT_STREQ(DxfLinetypeTemplateName(kDxfR13, kTemplateNormal), "ZQ_HED13.DAT");
  EXPECT_STREQ(DxfLinetypeTemplateName(kDxf2000, kTemplateStroke), "ZQ_HED2K_ST.DAT");
  EXPECT_EQ(DxfTemplateVariantForWrite(), kTemplateNormal);
  Template().stroke_mode = kStrokeKanaTexts;
  EXPECT_EQ(DxfTemplateVariantForWrite(), kTemplateStroke);
  // Stroke mode is switched off again so that sVSTL alone has to select the stroke variant.
  Template().stroke_mode = kStrokeNone;
  ProgramSettings.sVSTL = 1;
  EXPECT_EQ(DxfTemplateVariantForWrite(), kTemplateStroke);
}

}  // namespace
}  // namespace dxf_writer_test
