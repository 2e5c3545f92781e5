/*
 * Checks the TABLES section that a DXF write produces in four dialects: which tables appear, in
 * what order, with which handles and with which values from the drawing, the program settings and
 * the template. A test fills a Drawing; Tables then picks the dialect, assembles the central file,
 * writes it and cuts the section out of the result. Matches cover whole runs of group code and
 * value lines, so they fix the order of the groups too. Settings and template are global state
 * that the base fixture resets before each test.
 */
#include <gtest/gtest.h>

#include "dxf/header_templates.h"
#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

class TablesTest : public WriterTest {
 protected:
  // An absent section comes back as an empty string, which satisfies a check that something is
  // missing. Such checks therefore need a positive match beside them.
  std::string Tables(const Drawing& d, int32_t dialect) {
    return SectionText(WriteText(d, dialect), "TABLES");
  }
  // As Tables, with the template options set after the dialect.
  template <typename F>
  std::string Tables(const Drawing& d, int32_t dialect, F options) {
    // UseDialect replaces the whole template record, so an option set before it would be lost. For
    // the same reason the write below uses the WriteText without a dialect, which leaves the
    // template as it stands.
    UseDialect(dialect);
    options(Template());
    return SectionText(WriteText(d), "TABLES");
  }
};

std::string Lf(const std::string& crlf) {
  std::string s;
  for (char c : crlf) {
    if (c != '\r') s.push_back(c);
  }
  return s;
}

TEST_F(TablesTest, R13SectionIsTheLiteralTablesAroundTheHeaderTemplate) {
  Drawing d;
  d.layers = {Layer("WALL", 5, kLtDashed)};
  d.entities = {Line(1, 1, 2, 2)};
  // These values return in the expected text: 1000 in group 72 of the VPORT record, 3 times the
  // scale of 1 as 3.000 in group 41 of the dimension style, and JWDIM as its name.
  ProgramSettings.s6SEV = 1000;
  ProgramSettings.s6ALL = 3;
  std::strcpy(ProgramSettings.s6DIM, "JWDIM");
  const std::string tables = Tables(d, kDxfR13);
  const std::string header_template = Lf(plat::testing::ReadFileOrEmpty(work_ / "ZQ_HED13.DAT"));
  ASSERT_FALSE(header_template.empty()) << "the missing template is made";
  EXPECT_EQ(header_template, BuildDxfLinetypeTemplate(kDxfR13, kTemplateNormal));
  // The view centre 210.000, 148.500 is half of the 420 by 297 sheet. After the template the
  // handles run on in hex without a gap, from 403 for the DIMSTYLE table to 40b for WALL. The
  // drawing has no layer 0; the writer puts that entry in front of the drawing's own.
  const std::string want =
      "0\nSECTION\n2\nTABLES\n"
      "0\nTABLE\n2\nVPORT\n5\n190\n100\nAcDbSymbolTable\n70\n2\n"
      "0\nVPORT\n5\n191\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n2\n*ACTIVE\n"
      "70\n0\n10\n0.0\n20\n0.0\n"
      "11\n1.0\n21\n1.0\n12\n210.000\n22\n148.500\n13\n0.0\n23\n0.0\n14\n1.0\n24\n1.0\n15\n0.0\n"
      "25\n0.0\n16\n0.0\n26\n0.0\n36\n1.0\n"
      "17\n0.0\n27\n0.0\n37\n0.0\n40\n304.348\n41\n2.0\n42\n50.0\n43\n0.0\n44\n0.0\n50\n0.0\n"
      "51\n0.0\n71\n0\n"
      "72\n1000\n73\n1\n74\n1\n75\n0\n76\n0\n77\n0\n78\n0\n"
      "0\nENDTAB\n" +
      header_template +
      "0\nTABLE\n2\nDIMSTYLE\n5\n403\n100\nAcDbSymbolTable\n70\n1\n"
      "0\nDIMSTYLE\n105\n404\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n"
      "2\nJWDIM\n3\n\n4\n\n5\n\n6\n\n7\n\n70\n0\n40\n1.0\n41\n3.000\n42\n0.000\n43\n0.0\n44\n0.0\n"
      "45\n0.0\n46\n0.0\n47\n0.0\n48\n0.0\n73\n0\n74\n0\n77\n1\n78\n8\n140\n0.000\n"
      "170\n0\n171\n2\n172\n0\n173\n0\n174\n0\n175\n0\n176\n0\n177\n0\n178\n0\n270\n2\n271\n0\n"
      "272\n0\n273\n2\n274\n2\n340\n201\n275\n0\n280\n0\n281\n0\n282\n0\n283\n0\n284\n0\n285\n0\n"
      "286\n0\n287\n3\n288\n0\n"
      "0\nENDTAB\n"
      "0\nTABLE\n2\nBLOCK_RECORD\n5\n405\n100\nAcDbSymbolTable\n70\n0\n"
      "0\nBLOCK_RECORD\n5\n406\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n"
      "*MODEL_SPACE\n"
      "0\nBLOCK_RECORD\n5\n407\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n"
      "*PAPER_SPACE\n"
      "0\nBLOCK_RECORD\n5\n408\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n"
      "_ORDAVIN_\n"
      "0\nENDTAB\n"
      "0\nTABLE\n2\nLAYER\n5\n409\n100\nAcDbSymbolTable\n70\n10\n"
      "0\nLAYER\n5\n40a\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n0\n70\n0\n"
      "62\n7\n6\nCONTINUOUS\n"
      "0\nLAYER\n5\n40b\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nWALL\n70\n0\n"
      "62\n5\n6\nDASHED\n"
      "0\nENDTAB\n"
      "0\nENDSEC\n";
  EXPECT_EQ(tables, want);
}

TEST_F(TablesTest, GenericAndR12LeaveOutWhatTheyDoNotKnow) {
  Drawing d;
  d.entities = {Line(1, 1, 2, 2)};
  const std::string generic = Tables(d, kDxfGeneric);
  for (const char* table : {"VPORT", "DIMSTYLE", "BLOCK_RECORD"}) {
    EXPECT_EQ(generic.find(table), std::string::npos) << table;
  }
  EXPECT_EQ(generic.find("2\n0\n70\n0\n62\n7\n"), std::string::npos) << "no layer 0 entry";
  // Handle 403 is the counter's first value. It falls to the LAYER table here because the DIMSTYLE
  // and BLOCK_RECORD tables, which come before it in R13 and push it to 409, are not written.
  EXPECT_NE(generic.find("0\nTABLE\n2\nLAYER\n5\n403\n"), std::string::npos);

  const std::string r12 = Tables(d, kDxfR12);
  // R12's viewport record carries no subclass markers, and a fixed circle smoothness.
  EXPECT_NE(r12.find("0\nVPORT\n5\n191\n2\n*ACTIVE\n70\n0\n"), std::string::npos);
  EXPECT_NE(r12.find("72\n100\n73\n1\n"), std::string::npos);
  EXPECT_EQ(r12.find("DIMSTYLE"), std::string::npos);
  EXPECT_NE(r12.find("BLOCK_RECORD"), std::string::npos);
}

TEST_F(TablesTest, DimensionStylesOfEachDialect) {
  Drawing d;
  d.entities = {Line(1, 1, 2, 2)};
  // Group 41 is the setting times the drawing scale, 3 * 20 = 60.000. The text height in group 140
  // is not scaled: 2.5 stays 2.500.
  d.scale = 20;
  d.dim_text_height = 2.5;
  ProgramSettings.s6ALL = 3;
  std::strcpy(ProgramSettings.s6DIM, "JWDIM");
  const std::string v2000 = Tables(d, kDxf2000);
  EXPECT_NE(v2000.find("0\nTABLE\n2\nDIMSTYLE\n5\n403\n330\n0\n100\nAcDbSymbolTable\n70\n1\n100\n"
                       "AcDbDimStyleTable\n71\n0\n"
                       "0\nDIMSTYLE\n105\n404\n330\n402\n100\nAcDbSymbolTableRecord\n100\n"
                       "AcDbDimStyleTableRecord\n2\nJWDIM\n70\n0\n41\n60.000\n42\n0.000\n44\n0.0\n"
                       "73\n0\n74\n0\n77\n1\n78\n8\n79\n2\n140\n2.500\n170\n0\n"),
            std::string::npos);

  // With Jw_cad dimensions: the arrow block and the decimals after stretching.
  QxDimRecord head = {};
  // The group consists of its head record alone, so group_count is 1. It exists in the DIM section
  // only; the drawing's entities hold no dimension.
  head.type = kEntDim;
  head.group_count = 1;
  head.dim_number = 7;
  d.dims = std::string(reinterpret_cast<const char*>(&head), sizeof head);
  d.dim_count = 1;
  const std::string with_dims = Tables(d, kDxfR13, [](DxfTemplateRecord& t) {
    t.jww_dimensions = 1;
    t.stretch_decimals = 3;
  });
  // Groups 271 and 272 hold 2 here, against 0 in the R13 test without dimensions. Group 342 points
  // to handle 400, the _DOT block record. Handles 400 and 401 lie below 403, where the counter
  // starts, so the two ranges cannot meet.
  EXPECT_NE(with_dims.find("0\nDIMSTYLE\n105\n404\n100\nAcDbSymbolTableRecord\n100\n"
                           "AcDbDimStyleTableRecord\n2\nJWDIM\n3\n\n4\n\n5\n\n6\n\n7\n\n70\n0\n"
                           "41\n60.000\n42\n0.000\n44\n0.0\n73\n0\n74\n0\n77\n1\n78\n8\n"
                           "140\n2.500\n170\n0\n171\n2\n172\n0\n173\n0\n174\n0\n175\n0\n176\n0\n"
                           "177\n0\n178\n0\n270\n2\n271\n2\n272\n2\n273\n2\n274\n2\n275\n0\n"
                           "280\n0\n281\n0\n282\n0\n283\n0\n284\n0\n285\n0\n286\n0\n287\n3\n"
                           "288\n0\n340\n201\n342\n400\n0\nENDTAB\n"),
            std::string::npos);
  // The arrow blocks' records have their fixed handles; the dimension group is "*D7".
  EXPECT_NE(with_dims.find("5\n400\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n"
                           "_DOT\n0\nBLOCK_RECORD\n5\n401\n"),
            std::string::npos);
  EXPECT_NE(with_dims.find("AcDbBlockTableRecord\n2\n*D7\n"), std::string::npos);
}

TEST_F(TablesTest, BlockRecordsFollowTheBlockNameRules) {
  Drawing d;
  d.entities = {Line(1, 1, 2, 2)};
  d.blocks.resize(4);
  std::strcpy(d.blocks[0].name, "*Model_Space");
  std::strcpy(d.blocks[1].name, "");
  std::strcpy(d.blocks[2].name, "_DOT");
  std::strcpy(d.blocks[3].name, "DOOR 1");
  d.dxf_origin = 2;  // read back from a file this program wrote: no second marker
  const std::string tables = Tables(d, kDxf2000);
  // Five records are the writer's own *MODEL_SPACE and *PAPER_SPACE plus three of the drawing's
  // four blocks, as *Model_Space would repeat the first. The table's head is not counted, because
  // its name follows a group 2 and not a 0.
  EXPECT_EQ(Count(tables, "0\nBLOCK_RECORD\n"), 5u);
  EXPECT_EQ(tables.find("_ORDAVIN_"), std::string::npos);
  EXPECT_EQ(tables.find("Model_Space"), std::string::npos);
  EXPECT_NE(tables.find("2\nQxBlo_1\n"), std::string::npos);
  EXPECT_NE(tables.find("2\n_DOT\n"), std::string::npos);
  EXPECT_NE(tables.find("2\nDOOR1\n"), std::string::npos);
}

TEST_F(TablesTest, LayersCarryTheirJwStatesWeightsAndPlotFlags) {
  Drawing d;
  d.source_kind = kSourceJww;
  d.layers = {Layer("HIDDEN", 1), Layer("SHOWN", 2),     Layer("LOCKED", 3), Layer("IDLE", 4, 1, 0),
              Layer("0", 5),      Layer("DefPoints", 6), Layer("X_J_ADD", 8)};
  // A slot is the group times 16 plus the layer's place in the group: 1 * 16 + 5 = 21 belongs to
  // group 1 and follows jw_group_state[1].
  d.layers[0].jw_slot = 0 * 16 + 3;  // group 0: hidden
  d.layers[1].jw_slot = 2 * 16;      // group 2: editable
  d.layers[2].jw_slot = 1 * 16 + 5;  // group 1: display only
  // A pen width of 3 is written as 30 in group 370. Layers left at 0 get -3, the DXF value for the
  // default lineweight.
  d.layers[2].pen_width = 3;
  for (size_t i = 3; i < d.layers.size(); ++i) d.layers[i].jw_slot = 2 * 16 + 1;
  d.entities = {Line(1, 1, 2, 2)};
  d.jw_add_layer = 6;
  d.jw_group_state[0] = 0;
  d.jw_group_state[1] = 1;
  d.jw_group_state[2] = 2;
  // Assembled here instead of through WriteText, because the same central file is written twice
  // and only the template changes in between.
  d.Assemble();
  UseDialect(kDxf2000);
  Template().lineweights_by_layer = 1;
  ASSERT_EQ(WriteDxfFile(0), 0);
  const std::string tables = SectionText(ReadOutput(), "TABLES");
  // The drawing's own layer 0 has colour 5, yet the entry says 7: the writer's fixed entry stands
  // and the drawing's is passed over, or the name would occur twice.
  EXPECT_NE(tables.find("2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n370\n-3\n390\n14\n"),
            std::string::npos);
  // A negative colour switches a layer off in DXF, so colour 1 becomes -1 while the flags stay 0.
  EXPECT_NE(tables.find("2\nHIDDEN\n70\n0\n62\n-1\n6\nCONTINUOUS\n370\n-3\n390\n14\n"),
            std::string::npos);
  EXPECT_NE(tables.find("2\nSHOWN\n70\n0\n62\n2\n"), std::string::npos);
  EXPECT_NE(tables.find("2\nLOCKED\n70\n4\n62\n3\n6\nCONTINUOUS\n370\n30\n390\n14\n"),
            std::string::npos);
  EXPECT_EQ(tables.find("IDLE"), std::string::npos) << "a layer no entity uses";
  EXPECT_EQ(Count(tables, "AcDbLayerTableRecord\n2\n0\n"), 1u) << "layer 0 once";
  EXPECT_NE(tables.find("2\nDefPoints\n70\n0\n62\n6\n6\nCONTINUOUS\n290\n0\n"), std::string::npos);
  EXPECT_NE(tables.find("2\nX_J_ADD\n70\n0\n62\n8\n6\nCONTINUOUS\n290\n0\n"), std::string::npos);
  EXPECT_STREQ(QxDxfWriter.AuxLineLayerName, "");  // the state is reset after the write

  // With locked layers made hidden, the display-only layer gets a negative colour too.
  Template().locked_layers_hidden = 1;
  ASSERT_EQ(WriteDxfFile(0), 0);
  EXPECT_NE(ReadOutput().find("2\nLOCKED\n70\n4\n62\n-3\n"), std::string::npos);
}

TEST_F(TablesTest, ExtFont2OptionRewritesTheBigFonts) {
  Drawing d;
  d.entities = {Line(1, 1, 2, 2)};
  const std::string tables =
      Tables(d, kDxfR12, [](DxfTemplateRecord& t) { t.texts_in_extfont2 = 1; });
  const size_t first = tables.find("4\nExtFont2.shx\n");
  const size_t second = tables.find("4\n@ExtFont2.shx\n");
  const size_t third = tables.find("4\nextfont.shx\n");
  // npos is the largest size_t, so a missing second or third name could still pass the order
  // checks below. The asserts rule that out first.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}

TEST_F(TablesTest, AnUnwritableTemplateIsLeftOutAndTheTablesGoOn) {
  // A folder where the template file should be: it can neither be read nor made.
  ASSERT_TRUE(plat::fs::MakeFolder(work_ / "ZQ_HED2K.DAT"));
  Drawing d;
  d.entities = {Line(1, 1, 2, 2)};
  const std::string tables = Tables(d, kDxf2000);
  EXPECT_EQ(tables.find("LTYPE"), std::string::npos);
  EXPECT_NE(tables.find("DIMSTYLE"), std::string::npos);
  EXPECT_NE(tables.find("2\nLAYER\n"), std::string::npos);
  // The error box appears although the write was a silent one, and the write still returned 0,
  // which WriteText expects. The size is asserted first because the next line reads element 0.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "ヘッダーファイル(" + (work_ / "ZQ_HED2K.DAT") + ")書込みエラー");
}

}  // namespace
}  // namespace dxf_writer_test
