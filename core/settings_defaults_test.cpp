/*
 * Checks what a reset of the settings leaves in the shared ProgramSettings state. The reset tests
 * first give the keys odd values (77 or "x"), then run SetDefaultSettings with flag 1 or 0 and
 * read the fields back, so a field that still holds the odd value was not touched. Further tests
 * cover the work folder's closing slash and the paths built from it, the starting contents of the
 * colour and text type tables, and the rewriting of the S_COMM_2 line. Since the state is global,
 * each test depends on the fixture to begin from a known one.
 */
#include <cstring>
#include <string>

#include "core/settings_keys.h"
#include "core/settings_test_support.h"

namespace {

class SettingsDefaultsTest : public SettingsFileTest {
 protected:
  // Gives every key a value of its own, so that a reset shows which ones it touched.
  static void ScrambleEveryKey() {
    for (const SettingRow& row : SettingsLayout()) {
      // Table cells are passed over because their storage belongs to the arrays, which get a few
      // marked entries by hand after the loop.
      if (row.kind != SettingsLineKind::kKey || row.table_cell) continue;
      if (row.type == SettingType::kText) {
        SetSettingText(&ProgramSettings, row, "x");
      } else {
        // 77 fits in the narrowest setting type, int8_t, so it reads back unchanged whatever the
        // row's type; real fields get 77.0 through SetSettingReal.
        SetSettingInt(&ProgramSettings, row, 77);
      }
    }
    ProgramSettings.ColorMapDxfToJww[5] = 9;
    ProgramSettings.ColorMapJwwToDxf[200] = 9;
    ProgramSettings.JwTextTypeTable[kJwTextHeight][4] = 9;
    ProgramSettings.LegacyColorBytes[5] = 99;
    ProgramSettings.ColorDialogDirection = 1;
  }
};

TEST_F(SettingsDefaultsTest, FlagOneResetsTheResetGroupAndKeepsEveryFolder) {
  // Without this step an untouched key could already hold its default and pass as reset.
  ScrambleEveryKey();
  SetDefaultSettings(1);
  const ProgramSettingsState& s = ProgramSettings;
  // Folder and program paths stay.
  for (const char* path :
       {s.sNTLD, s.sNDCV, s.sNDGC, s.sNDGV, s.sNJWW, s.sNJWC, s.sNBRO, s.sNAPP, s.sNAED, s.sNRSO,
        s.sNAPF, s.sNRDW, s.sNRDX, s.sNRJC, s.sNRWW, s.sNRJK, s.sNRJS, s.sNRJF, s.sNRJG, s.sNRJH,
        s.sNRAL, s.sNRCR, s.sNWDX, s.sNWJC, s.sNWJW, s.sNWDW, s.sNWSF, s.sNWPD, s.sNWPA, s.sNWEM}) {
    EXPECT_STREQ(path, "x");
  }
  // The reset group, folders excepted, goes back.
  EXPECT_STREQ(s.sNWJF, plat::text::Cp932Literal("ＭＳ ゴシック").c_str());
  EXPECT_STREQ(s.sNDCU, "https://www.halvet.example/download/dconvert.zip");
  EXPECT_EQ(s.sNRAG, 0);
  EXPECT_EQ(s.sNRAH, 0);
  EXPECT_EQ(s.sNRNO, 0);
  EXPECT_EQ(s.sNRNB, 0);
  EXPECT_EQ(s.sNRNP, 1);
  EXPECT_EQ(s.sNTFF, 1);
  EXPECT_STREQ(s.sPDAU, "");
  EXPECT_STREQ(s.sPDSU, "");
  EXPECT_EQ(s.sCRCN, 0);
  EXPECT_STREQ(s.sCDAT, "2001/06/30");
  EXPECT_EQ(s.sVNSL, 100.0);
  EXPECT_EQ(s.s6HO3, 25);
  // Slot 4 holds the percentage 96 + 4, so its default is "100%".
  EXPECT_STREQ(s.s6SI4, "100%");
  EXPECT_STREQ(s.s6LR[8], "HIDDEN");
  EXPECT_STREQ(s.s6STG, "_TateGothic_");
  EXPECT_STREQ(s.s1FRN, plat::text::Cp932Literal("電子製本").c_str());
  EXPECT_EQ(s.s7DC[9], 8421504);
  EXPECT_EQ(s.s7WP[2], 0.3);
  EXPECT_EQ(s.s72E[5], 6);
  EXPECT_EQ(s.s73U[4], 500.0f);
  EXPECT_EQ(s.s74D2, -23.45f);
  EXPECT_EQ(s.s745T, -1);
  // The tenth pen has a key of its own, 75CA, outside the loop that fills the first nine.
  EXPECT_EQ(s.s75C[9], 10);
  // The row's default has wider spacing and a blank before the equals sign, so this text also
  // shows that the reset normalised the line.
  EXPECT_STREQ(s.s7COM, "S_COMM_2=  0  100  0  0  0  0  0  0  0");
  EXPECT_EQ(s.s7WWM, 0);
  EXPECT_EQ(s.ColorMapDxfToJww[5], 6);
  EXPECT_EQ(s.ColorMapJwwToDxf[200], 190) << "code 290, SXF user colour 190";
  EXPECT_EQ(s.JwTextTypeTable[kJwTextHeight][4], 40);
  EXPECT_EQ(s.ColorDialogDirection, 0);
  // Keys outside both groups keep what they hold.
  EXPECT_EQ(s.sKSCO, 77);
  EXPECT_EQ(s.sKDWH, 77);
  EXPECT_EQ(s.s6DSC, 77.0);
  EXPECT_EQ(s.s7LW[3], 77);
  EXPECT_STREQ(s.sNRJP, "x");
  EXPECT_STREQ(s.sNTFC, "x");
  EXPECT_EQ(s.LegacyColorBytes[5], 99) << "never reset";
}

TEST_F(SettingsDefaultsTest, FlagZeroAlsoResetsTheFolderGroup) {
  ScrambleEveryKey();
  SetDefaultSettings(0);
  const ProgramSettingsState& s = ProgramSettings;
  // These three rows take the work folder as their default in place of their own empty text; NDGV
  // below has a fixed path instead.
  for (const char* path : {s.sNTLD, s.sNDCV, s.sNDGC}) EXPECT_EQ(std::string(path), work_.path());
  EXPECT_STREQ(s.sNDGV, "/Program Files/Autodesk/Migration Tools/");
  for (const char* path : {s.sNJWW, s.sNAPP, s.sNAED, s.sNRWW, s.sNRJH, s.sNRCR, s.sNWEM}) {
    EXPECT_STREQ(path, "");
  }
  EXPECT_STREQ(s.sNRJP, "x");
  EXPECT_EQ(s.sKSCO, 77);
}

// An empty folder stays empty and gets no slash, so the staging path becomes relative instead of
// starting at the root.
TEST_F(SettingsDefaultsTest, TheWorkFolderEndsWithASlashAndNamesTheDwgStagingFile) {
  const struct {
    const char* folder;
    const char* work;
    const char* staging;
  } cases[] = {{"/w", "/w/", "/w/Temp/DtoD.DXF"},
               {"/w/", "/w/", "/w/Temp/DtoD.DXF"},
               {"", "", "Temp/DtoD.DXF"}};
  for (const auto& c : cases) {
    SetFolder(QxFolders.WorkFolder, c.folder);
    SetDefaultSettings(1);
    EXPECT_STREQ(QxFolders.WorkFolder, c.work) << c.folder;
    EXPECT_STREQ(ProgramSettings.DwgStagingDxfPath, c.staging) << c.folder;
  }
}

TEST_F(SettingsDefaultsTest, ColourMapsAndTextTypesStartFromTheirTables) {
  // No reset is called here: the tables are read as the fixture left them.
  const ProgramSettingsState& s = ProgramSettings;
  const uint16_t dxf_to_jww_first[11] = {0, 102, 4, 3, 1, 6, 5, 2, 116, 115, 119};
  for (int e = 0; e <= 10; ++e) EXPECT_EQ(s.ColorMapDxfToJww[e], dxf_to_jww_first[e]) << e;
  for (int c = 10; c <= 16; ++c) EXPECT_EQ(s.ColorMapDxfToJww[c + 1], 110 + c) << c;
  // Slot c + 1 belongs to colour c. Colour 17 sits in slot 18 and gives 117; colour 255 sits in
  // slot 256 and gives 355.
  for (int c = 17; c <= 255; ++c) EXPECT_EQ(s.ColorMapDxfToJww[c + 1], c + 100) << c;

  const uint16_t jww_to_dxf_first[26] = {0, 4, 7, 3, 2, 6,   5,   137, 230, 231, 999, 7,   1,
                                         3, 5, 2, 6, 4, 255, 222, 23,  30,  91,  152, 205, 9};
  for (int e = 0; e <= 25; ++e) EXPECT_EQ(s.ColorMapJwwToDxf[e], jww_to_dxf_first[e]) << e;
  EXPECT_EQ(s.ColorMapJwwToDxf[26], 8);
  // From slot 27 on the value is the slot less 10, so slot 27 gives 17 and slot 265 gives 255.
  for (int sxf = 17; sxf <= 255; ++sxf) EXPECT_EQ(s.ColorMapJwwToDxf[sxf + 10], sxf) << sxf;

  const int16_t pens[11] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  const int16_t sizes[11] = {10, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
  const int16_t spacings[11] = {0, 0, 0, 5, 5, 5, 10, 10, 10, 10, 10};
  for (int t = 0; t < kJwTextTypes; ++t) {
    EXPECT_EQ(s.JwTextTypeTable[kJwTextPen][t], pens[t]);
    EXPECT_EQ(s.JwTextTypeTable[kJwTextWidth][t], sizes[t]);
    EXPECT_EQ(s.JwTextTypeTable[kJwTextReadSize][t], sizes[t]);
    EXPECT_EQ(s.JwTextTypeTable[kJwTextHeight][t], sizes[t]);
    EXPECT_EQ(s.JwTextTypeTable[kJwTextSpacing][t], spacings[t]);
  }
  EXPECT_EQ(s.LegacyColorBytes[1], 1);
  EXPECT_EQ(s.LegacyColorBytes[33], 10);
  EXPECT_EQ(s.LegacyColorBytes[254], 14);
}

TEST_F(SettingsDefaultsTest, TextTypesLineIsNormalised) {
  const struct {
    const char* line;
    const char* normalised;
    int32_t second;
    int32_t wwm;
  } cases[] = {
      {"S_COMM_2 =     0  100    0    0    0    0    0    0    0",
       "S_COMM_2=  0  100  0  0  0  0  0  0  0", 100, 0},
      {"S_COMM_2=0 -1 3 4 5 6 7 8 9", "S_COMM_2=  0  -1  3  4  5  6  7  8  9", -1, 1},
      {"S_COMM_2=5 6", "S_COMM_2=  5  100  0  0  0  0  0  0  0", 100, 0},
      {"S_COMM_2=1 2 3 4 5 6 7 8 9 10 11", "S_COMM_2=  1  2  3  4  5  6  7  8  9", 2, 0},
      {"S_COMM_2 0 -1", "S_COMM_2=  0  100  0  0  0  0  0  0  0", 100, 0},
      {"S_COMM_2=", "S_COMM_2=  0  100  0  0  0  0  0  0  0", 100, 0},
  };
  // In "5 6" the 6 ends the line without a blank after it and is not the ninth value, so it is
  // dropped and the second number stays 100. A line without an equals sign gives the defaults
  // throughout.
  for (const auto& c : cases) {
    std::snprintf(ProgramSettings.s7COM, sizeof ProgramSettings.s7COM, "%s", c.line);
    // 5 is neither of the two possible results, so the check below proves that 7WWM was written.
    ProgramSettings.s7WWM = 5;
    EXPECT_EQ(NormaliseTextTypesLine(), 0);
    EXPECT_STREQ(ProgramSettings.s7COM, c.normalised) << c.line;
    EXPECT_EQ(QxJwEnvironment.SComm2Values[1], c.second) << c.line;
    EXPECT_EQ(ProgramSettings.s7WWM, c.wwm) << c.line;
  }
}

}  // namespace
