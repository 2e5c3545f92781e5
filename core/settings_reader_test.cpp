/*
 * Writes settings files as bytes into temporary folders, runs ReadSettings on them and checks the
 * global state it fills: ProgramSettings, QxFolders and QxStartup. One large table covers how
 * single lines are read; the later tests cover line splitting, repeated reads, a missing file, an
 * unusable work folder and the batch mode, and the last one calls the value parsers directly.
 * Because the state is global, order matters: reset, seed values, write the file, read, then
 * check. The fixture resets most of this state around each test, and tests that loop over cases
 * reset ProgramSettings between them.
 */
#include <functional>
#include <string>
#include <vector>

#include "core/settings_test_support.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"

namespace {

class SettingsReaderTest : public SettingsFileTest {};

// One settings file and what must hold after reading it. The defaults for flag and screen_width
// let most rows stop at the check.
struct ReadCase {
  const char* name;
  std::vector<std::string> lines;  // UTF-8
  std::function<void()> check;
  // Handed to ReadSettings as is; CPOS and CRCN are taken from the file with 1 and ignored with 0.
  int flag = 0;
  // Becomes QxStartup.PrimaryScreenWidth before the read; 0 plays the part of a machine without a
  // display.
  int screen_width = 0;
};

// Returns a reference, so a check sees the state at the moment it runs, after ReadSettings, and
// not when the table was built.
const ProgramSettingsState& S() {
  return ProgramSettings;
}

TEST_F(SettingsReaderTest, LinesAreTakenByTheRulesOfTheFile) {
  // Fills the 1023-byte value limit exactly, so the 5 put after it is cut off. A reader with a
  // higher limit would give 5 instead of 0.
  const std::string long_zeros(1023, '0');
  const ReadCase cases[] = {
      {"a key line", {"KSCO=2  comment"}, [] { EXPECT_EQ(S().sKSCO, 2); }},
      {"no \"=\" in the fifth byte", {"KSCO =2"}, [] { EXPECT_EQ(S().sKSCO, 7); }},
      {"lower-case key", {"ksco=2"}, [] { EXPECT_EQ(S().sKSCO, 7); }},
      {"unknown key of a known family", {"KXYZ=2", "KSC=2"}, [] { EXPECT_EQ(S().sKSCO, 7); }},
      {"lines of other first bytes", {"◆◆=1", "////=2", "AKSC=2"}, [] { EXPECT_EQ(S().sKSCO, 7); }},
      {"a blank after \"=\" is the empty value", {"KSCO= 2"}, [] { EXPECT_EQ(S().sKSCO, 0); }},
      {"digits up to the first other byte", {"KSCO=12abc"}, [] { EXPECT_EQ(S().sKSCO, 12); }},
      {"signed and beyond 32 bits",
       {"KDWX=-5", "KDWY=99999999999"},
       [] {
         // A number too large for 32 bits stops at the limit and does not wrap around.
         EXPECT_EQ(S().sKDWX, -5);
         EXPECT_EQ(S().sKDWY, 2147483647);
       }},
      {"quoted integer", {"NAPK=\"3\" x"}, [] { EXPECT_EQ(S().sNAPK, 3); }},
      {"the later of two lines wins", {"KSCO=1", "KSCO=2"}, [] { EXPECT_EQ(S().sKSCO, 2); }},
      {"quoted text keeps its blanks",
       {"NAPP=\"/a b/c\" comment"},
       [] { EXPECT_STREQ(S().sNAPP, "/a b/c"); }},
      {"unquoted text ends at its first blank",
       {"NAPP=/a b/c"},
       [] { EXPECT_STREQ(S().sNAPP, "/a"); }},
      {"a quoted text without its closing quote runs to the end",
       {"NAPP=\"/a b"},
       [] { EXPECT_STREQ(S().sNAPP, "/a b"); }},
      {"a doubled quote stands for one",
       {"NAPP=\"a\"\"b\" c\"d"},
       [] { EXPECT_STREQ(S().sNAPP, "a\"b"); }},
      {"values are cut at 1023 bytes",
       {"KSCO=" + long_zeros + "5"},
       [] { EXPECT_EQ(S().sKSCO, 0); }},
      {"texts are cut to their size, never inside a character",
       {"NJ00=\"abcあい\""},
       [] { EXPECT_STREQ(S().sNJ[0], plat::text::Cp932Literal("abcあ").c_str()); }},
      {"reals",
       {"6DSC=12.5", "6TXS=1e1", "73HA=-0.25", "6TYS=abc", "6TSX=inf"},
       [] {
         // Exact comparison works here because 12.5, 10 and -0.25 have exact binary forms. Text
         // that is no number, and infinity, both read as 0.
         EXPECT_EQ(S().s6DSC, 12.5);
         EXPECT_EQ(S().s6TXS, 10.0);
         EXPECT_EQ(S().s73HA, -0.25f);
         EXPECT_EQ(S().s6TYS, 0.0);
         EXPECT_EQ(S().s6TSX, 0.0);
       }},
      {"narrow integers keep the low bits",
       {"75P1=65541", "VJSL=257"},
       [] {
         // 65541 is 65536 + 5, so 16 bits keep 5; 257 is 256 + 1, so 8 bits keep 1. These fields
         // wrap, unlike the 32-bit integers, which stop at their limit.
         EXPECT_EQ(S().JwTextTypeTable[kJwTextSpacing][0], 5);
         EXPECT_EQ(S().sVJSL, 1);
       }},
      {"legacy colour lines 0001-0254",
       {"0001=-3", "0254=7", "0255=9", "0000=9"},
       [] {
         // The line number is the index. 0000 lies outside the range, so entry 0 stays 0.
         EXPECT_EQ(S().LegacyColorBytes[1], -3);
         EXPECT_EQ(S().LegacyColorBytes[254], 7);
         EXPECT_EQ(S().LegacyColorBytes[0], 0);
       }},
      {"line 2000 and the DXF-to-JWW map",
       {"2000=1", "2001=5", "2009=101", "2010=130", "2255=9", "2256=7"},
       [] {
         EXPECT_EQ(S().ColorDialogDirection, 1);
         // Colours 1-9 use the entry of the same number, and from 10 on the entry is one higher:
         // 2010 fills entry 11 and 2255 fills entry 256. The writer uses the same shift, so the
         // two must change together.
         EXPECT_EQ(S().ColorMapDxfToJww[1], 5);
         EXPECT_EQ(S().ColorMapDxfToJww[9], 101);
         EXPECT_EQ(S().ColorMapDxfToJww[10], 119) << "the spare entry";
         EXPECT_EQ(S().ColorMapDxfToJww[11], 130) << "colour 10 lives in entry 11";
         EXPECT_EQ(S().ColorMapDxfToJww[256], 9);
       }},
      {"a DXF-to-JWW value that is no Jw colour code is refused",
       {"2001=50", "2002=0", "2003=356"},
       [] {
         // The expected numbers are the defaults of colours 1-3, since a refused line leaves its
         // entry alone. 50 falls in the gap between the pens and the codes above 100, and 356 is
         // one past the last code.
         EXPECT_EQ(S().ColorMapDxfToJww[1], 102);
         EXPECT_EQ(S().ColorMapDxfToJww[2], 4);
         EXPECT_EQ(S().ColorMapDxfToJww[3], 3);
       }},
      {"the JWW-to-DXF map",
       {"3001=9", "3100=500", "3050=6", "3010=5", "3101=3", "3355=1", "3356=2", "3000=2"},
       [] {
         // Codes 1-9 are their own slot and codes 101-355 go to code minus 90, so 3101 fills slot
         // 11 and 3355 fills slot 265. Slot 50 belongs to code 140, which is why 3050 must not
         // reach it; 999 and 40 are untouched defaults.
         EXPECT_EQ(S().ColorMapJwwToDxf[1], 9);
         EXPECT_EQ(S().ColorMapJwwToDxf[10], 999) << "3100 names no slot";
         EXPECT_EQ(S().ColorMapJwwToDxf[50], 40) << "3050 names no slot";
         EXPECT_EQ(S().ColorMapJwwToDxf[11], 3);
         EXPECT_EQ(S().ColorMapJwwToDxf[265], 1);
         EXPECT_EQ(S().ColorMapJwwToDxf[0], 0);
       }},
      {"JWW-to-DXF colours are brought into 1-255",
       {"3002=0", "3003=300", "7LC3=-4", "7S05=999"},
       [] {
         // Out-of-range values are clamped here, while the opposite map refuses them. 7LC3 means
         // slot 4 because 7LC0 is pen 1, and 7S05 means slot 11 + 5 = 16, the same slot as code
         // 106.
         EXPECT_EQ(S().ColorMapJwwToDxf[2], 1);
         EXPECT_EQ(S().ColorMapJwwToDxf[3], 255);
         EXPECT_EQ(S().ColorMapJwwToDxf[4], 1);
         EXPECT_EQ(S().ColorMapJwwToDxf[16], 255) << "7S05 is SXF colour 6, code 106";
       }},
      {"7LC8 gives pen 9 colour 253 whatever it holds",
       {"7LC8=12"},
       [] { EXPECT_EQ(S().ColorMapJwwToDxf[9], 253); }},
      {"line 3009 after 7LC8 decides",
       {"7LC8=12", "3009=12"},
       [] { EXPECT_EQ(S().ColorMapJwwToDxf[9], 12); }},
      {"7LC9 is the grey slot 10, 7S00-7S15 the SXF slots 11-26",
       {"7LC0=11", "7LC9=22", "7S00=33", "7S15=44"},
       [] {
         EXPECT_EQ(S().ColorMapJwwToDxf[1], 11);
         EXPECT_EQ(S().ColorMapJwwToDxf[10], 22);
         EXPECT_EQ(S().ColorMapJwwToDxf[11], 33);
         EXPECT_EQ(S().ColorMapJwwToDxf[26], 44);
       }},
      {"74UT is 1 only for 1", {"74UT=1"}, [] { EXPECT_EQ(S().s74UT, 1); }},
      {"74UT of 2 is 0", {"74UT=2"}, [] { EXPECT_EQ(S().s74UT, 0); }},
      {"75W also sets the read size",
       {"75W3=45"},
       [] {
         // The digit in the key counts from 1 and the table column from 0, so 75W3 fills column 2.
         EXPECT_EQ(S().JwTextTypeTable[kJwTextWidth][2], 45);
         EXPECT_EQ(S().JwTextTypeTable[kJwTextReadSize][2], 45);
       }},
      {"a later 75M line decides the read size",
       {"75W3=45", "75M3=30"},
       [] {
         // Lines take effect in file order: 75W3 first sets both sizes to 45, then 75M3 replaces
         // only the read size.
         EXPECT_EQ(S().JwTextTypeTable[kJwTextWidth][2], 45);
         EXPECT_EQ(S().JwTextTypeTable[kJwTextReadSize][2], 30);
       }},
      {"text type pens are brought into 1-7",
       {"75E4=9", "75E5=0"},
       [] {
         EXPECT_EQ(S().JwTextTypeTable[kJwTextPen][3], 7);
         EXPECT_EQ(S().JwTextTypeTable[kJwTextPen][4], 1);
       }},
      {"KDWM of 0 on a wide screen",
       {"KDWX=10", "KDWW=100", "KDWM=0"},
       [] {
         // A KDWM of 0 is turned into 1 and replaces the whole window rectangle, so the KDWX and
         // KDWW given before it are lost.
         EXPECT_EQ(S().sKDWM, 1);
         EXPECT_EQ(S().sKDWX, 50);
         EXPECT_EQ(S().sKDWY, 50);
         EXPECT_EQ(S().sKDWW, 1230);
         EXPECT_EQ(S().sKDWH, 891);
       },
       0,
       1440},
      {"KDWM of 0 on a narrow screen",
       {"KDWM=0"},
       [] {
         // 1439 is one below the width of the case before, so the pair fixes the boundary at 1440.
         // A width of 0 counts as wide, as the next case shows.
         EXPECT_EQ(S().sKDWW, 995);
         EXPECT_EQ(S().sKDWH, 725);
       },
       0,
       1439},
      {"KDWM of 0 without a display", {"KDWM=0"}, [] { EXPECT_EQ(S().sKDWW, 1230); }},
      {"KDWM other than 0",
       {"KDWW=700", "KDWM=4"},
       [] {
         EXPECT_EQ(S().sKDWM, 4);
         EXPECT_EQ(S().sKDWW, 700);
       }},
      {"an empty NRVE is ACAD13", {"NRVE=\"\""}, [] { EXPECT_STREQ(S().sNRVE, "ACAD13"); }},
      {"NRVE", {"NRVE=\"ACAD14\""}, [] { EXPECT_STREQ(S().sNRVE, "ACAD14"); }},
      {"NQXV is never taken",
       {"NQXV=\"/elsewhere/\""},
       [this] { EXPECT_EQ(std::string(QxFolders.WorkFolder), work_.path()); }},
      {"CPOS and CRCN only with flag 1",
       {"CPOS=1", "CRCN=7"},
       [] {
         // The writer puts CPOS=1 into the file during a run and CPOS=0 at its normal end, so only
         // a read with flag 1 picks up what the previous run left.
         EXPECT_EQ(S().sCPOS, 0);
         EXPECT_EQ(S().sCRCN, 0);
       }},
      {"CPOS and CRCN with flag 1",
       {"CPOS=1", "CRCN=7"},
       [] {
         EXPECT_EQ(S().sCPOS, 1);
         EXPECT_EQ(S().sCRCN, 7);
       },
       1},
      {"line-type names are one word; an empty one is the default",
       {"6LN2=AB CD", "6LR3="},
       [] {
         EXPECT_STREQ(S().s6LN[2], "AB");
         EXPECT_STREQ(S().s6LR[3], "DASHED2");
       }},
      {"7COM is normalised",
       {"7COM=\"S_COMM_2 = 0 -1 3 4 5 6 7 8 9\""},
       [] {
         // The result has no blank before the equals sign and two blanks before each number,
         // however the line was spaced.
         EXPECT_STREQ(S().s7COM, "S_COMM_2=  0  -1  3  4  5  6  7  8  9");
         EXPECT_EQ(S().s7WWM, 1);
       }},
      // Values that serve as indexes, divisors or steps are brought into their range.
      {"clamped values",
       {"KEBU=0", "VMEX=0", "VMET=25", "VTAB=100000", "6SIN=-1", "6HPI=0", "6DOS=-5", "75C1=0",
        "75C9=12"},
       [] {
         // The low ends are 1 for KEBU, VMEX, 6HPI, 6DOS and 75C, and 0 for 6SIN. VMET stops at
         // 19, VTAB at 32 and 75C at 9.
         EXPECT_EQ(S().sKEBU, 1);
         EXPECT_EQ(S().sVMEX, 1);
         EXPECT_EQ(S().sVMET, 19);
         EXPECT_EQ(S().sVTAB, 32);
         EXPECT_EQ(S().s6SIN, 0);
         EXPECT_EQ(S().s6HPI, 1);
         EXPECT_EQ(S().s6DOS, 1);
         EXPECT_EQ(S().s75C[0], 1);
         EXPECT_EQ(S().s75C[8], 9);
       }},
      {"clamped values at the top",
       {"KEBU=5000", "VMEX=250", "6HPI=99999"},
       [] {
         EXPECT_EQ(S().sKEBU, 1000);
         EXPECT_EQ(S().sVMEX, 100);
         EXPECT_EQ(S().s6HPI, 1000);
       }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramSettings();
    // Differs from the 0 that an empty value gives, so a check can tell an ignored line (7) from
    // one that was taken with no digits (0).
    ProgramSettings.sKSCO = 7;  // kept by keys outside the reset groups
    // Set for each case, so a width from an earlier row cannot decide a later KDWM case.
    QxStartup.PrimaryScreenWidth = c.screen_width;
    WriteSettingsFile(c.lines);
    ReadSettings(c.flag);
    c.check();
  }
}

TEST_F(SettingsReaderTest, TheLastLineCountsWithoutALineEnd) {
  // Fault guarded: an unterminated last line used to be dropped.
  WriteSettingsFile({"KSCO=1", "KSZO=1"}, /*last_line_end=*/false);
  ReadSettings(0);
  EXPECT_EQ(ProgramSettings.sKSCO, 1);
  // KSZO is 0 when its line is not read, as the next test shows, so this 1 must come from the
  // unterminated line.
  EXPECT_EQ(ProgramSettings.sKSZO, 1);
}

TEST_F(SettingsReaderTest, LinesAreSplitAtCrLfWhateverTheLineEndModeIs) {
  // An overlong line is cut and does not spill into a line of its own; a lone LF does not
  // end a line.
  const std::string overlong = "NAPP=\"" + std::string(5000, 'a') + "KSCO=1";
  ASSERT_TRUE(
      plat::testing::WriteFile(SettingsPath(), overlong + "\r\nKSBO=1\nKSZO=1\r\nKSWA=0\r\n"));
  // The reader must ignore this shared mode and also leave it as it was, which the check near the
  // end confirms.
  QxTextLines.LineEndMode = kLineEndLf;
  ReadSettings(0);
  EXPECT_EQ(std::string(ProgramSettings.sNAPP), std::string(259, 'a'));
  EXPECT_EQ(ProgramSettings.sKSCO, 0);
  // The value is "1", a lone LF and then "KSZO=1"; the digits end at the LF, so KSBO still reads
  // as 1.
  EXPECT_EQ(ProgramSettings.sKSBO, 1);
  EXPECT_EQ(ProgramSettings.sKSZO, 0) << "a lone LF ends no line";
  EXPECT_EQ(ProgramSettings.sKSWA, 0);
  EXPECT_EQ(QxTextLines.LineEndMode, kLineEndLf);
  // Put back by hand, since ResetAll names no reset for QxTextLines and later tests would inherit
  // the LF mode.
  QxTextLines.LineEndMode = kLineEndCrLf;
}

TEST_F(SettingsReaderTest, KeysOutsideTheGroupsKeepTheirValueAndRunCounterStartsAgain) {
  WriteSettingsFile({"CRCN=7", "NAPP=\"/x\""});
  ReadSettings(1);
  EXPECT_EQ(ProgramSettings.sCRCN, 7);
  // Moves the counter to 8, so the 0 expected below can be neither a kept value nor the 7 still in
  // the file.
  ++ProgramSettings.sCRCN;
  ProgramSettings.sKSCO = 2;
  ReadSettings(0);
  EXPECT_EQ(ProgramSettings.sCRCN, 0);
  // The file has no KSCO line, so the 2 set in memory must survive the second read.
  EXPECT_EQ(ProgramSettings.sKSCO, 2);
  EXPECT_STREQ(ProgramSettings.sNAPP, "/x");
}

TEST_F(SettingsReaderTest, AMissingFileIsWrittenWithTheDefaults) {
  ReadSettings(0);
  ASSERT_TRUE(plat::fs::IsFile(SettingsPath()));
  // The first write happens with flag 0, for which the writer puts 1 into CPOS whatever the field
  // holds. The comment after the value is cut off before comparing.
  EXPECT_EQ(FileLines().at(12).substr(0, 7), "CPOS=1 ");
  EXPECT_TRUE(plat::testing::Ui().shown().empty());
}

// An unusable work folder gives way to the program folder, which becomes WorkDir; for a run
// without installation to the user's own folder, and nothing is recorded: the package
// folder of such a run became the user's work folder and the installer's proposal.
TEST_F(SettingsReaderTest, AnUnusableWorkFolderIsReplacedByTheProgramFolder) {
  const struct {
    const char* name;
    bool remove_work_folder;
    bool installed;
  } cases[] = {{"a header template is missing", false, true},
               {"the folder cannot be entered", true, true},
               {"a header template is missing, not installed", false, false},
               {"the folder cannot be entered, not installed", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::testing::TempFolder work, user;
    // Only two of the three header templates are written, and the absent JW_D_HE2.DAT makes this
    // folder unusable. In the other cases the folder "gone/" is never created.
    if (!c.remove_work_folder) {
      ASSERT_TRUE(plat::testing::WriteFile(work / "JW_D_HED.DAT", "h"));
      ASSERT_TRUE(plat::testing::WriteFile(work / "JWW_HED.DAT", "h"));
    }
    SetFolder(QxFolders.WorkFolder, c.remove_work_folder ? work / "gone/" : work.path());
    // An empty UserWorkFolder is what marks an installed run; a filled one names the folder to
    // fall back to.
    SetFolder(QxFolders.UserWorkFolder, c.installed ? "" : user.path());
    // Removed before each case, so finding the value afterwards proves that this read recorded it.
    plat::sys::RegistryDeleteValue(plat::sys::Hive::kCurrentUser, "Software\\Halvet\\Ordavin",
                                   "WorkDir");
    const std::string stand_in = c.installed ? program_.path() : user.path();
    // Reading KSZO as 1 shows that the settings come from the replacement folder, not only that
    // its path was stored.
    ASSERT_TRUE(plat::testing::WriteFile(stand_in + kSettingsFileName, "KSZO=1\r\n"));
    const std::string before = plat::fs::CurrentFolder();

    ReadSettings(0);
    EXPECT_EQ(std::string(QxFolders.WorkFolder), stand_in);
    EXPECT_EQ(ProgramSettings.sKSZO, 1);
    std::string value;
    EXPECT_EQ(plat::sys::RegistryRead(plat::sys::Hive::kCurrentUser, "Software\\Halvet\\Ordavin",
                                      "WorkDir", &value),
              c.installed);
    if (c.installed) {
      EXPECT_EQ(value, program_.path());
    }
    EXPECT_EQ(plat::fs::CurrentFolder(), before);
    // Clears the KSZO of 1, which would otherwise let the next case pass without reading its file.
    ResetProgramSettings();
  }
}

TEST_F(SettingsReaderTest, TheFiveTokenModeReadsNothing) {
  WriteSettingsFile({"KSCO=2"});
  SetFolder(QxStartup.LaunchTimeFolder, "/launch/");
  QxStartup.QxCmdBatchFlag = 1;
  // Both paths are filled beforehand, so finding them empty later proves that this mode clears
  // them.
  std::snprintf(ProgramSettings.sNAPP, kMaxPath, "%s", "/app");
  std::snprintf(QxJwEnvironment.RefFilePath, kMaxPath, "%s", "/ref.txt");
  ReadSettings(0);
  EXPECT_EQ(ProgramSettings.sKSCO, 0);
  EXPECT_STREQ(ProgramSettings.sNAPP, "");
  EXPECT_STREQ(QxJwEnvironment.RefFilePath, "");
  EXPECT_STREQ(ProgramSettings.sNDGV, "") << "cleared and not defaulted again";
  EXPECT_STREQ(QxFolders.ProgramFolder, "/launch/");
  EXPECT_STREQ(QxFolders.WorkFolder, "/launch/");
  // Without a launcher folder the folders stay.
  QxStartup.LaunchTimeFolder[0] = '\0';
  // Marker paths that differ from "/launch/", so the second read shows whether the folders are
  // left alone when LaunchTimeFolder is empty.
  SetFolder(QxFolders.ProgramFolder, "/program/");
  SetFolder(QxFolders.WorkFolder, "/work/");
  ReadSettings(0);
  EXPECT_STREQ(QxFolders.ProgramFolder, "/program/");
  EXPECT_STREQ(QxFolders.WorkFolder, "/work/");
}

TEST_F(SettingsReaderTest, ValueParsers) {
  const struct {
    const char* line;
    const char* value;
  } values[] = {{"KSCO=", ""},           {"KSCO", ""},
                {"NAPP=\"\"", ""},       {"NAPP=\"\"\"\"", "\""},
                {"NAPP=a\"b c", "a\"b"}, {"NAPP=\"a\"b\" c", "a"}};
  // A quote has meaning only as the first byte of the value: a"b keeps it. Inside a quoted value
  // two quotes give one and a single quote ends the text, so "a"b" yields a. A line without an
  // equals sign gives an empty value.
  for (const auto& v : values) EXPECT_EQ(ReadSettingValue(v.line), v.value) << v.line;
  EXPECT_EQ(ReadSettingValue("NAPP=\"" + std::string(2000, 'x') + "\"").size(), 1023u);

  const struct {
    const char* text;
    int32_t value;
  } ints[] = {{"", 0},
              {"  42", 42},
              {"+7", 7},
              {"-12x", -12},
              {"x1", 0},
              {"-", 0},
              {"-2147483648", -2147483647 - 1},
              {"-99999999999", -2147483647 - 1}};
  // Leading blanks and one sign are accepted, and reading ends at the first non-digit. The minimum
  // is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
  for (const auto& i : ints) EXPECT_EQ(ParseSettingInt(i.text), i.value) << i.text;

  const struct {
    const char* text;
    double value;
  } reals[] = {{"", 0.0},    {" 2.5", 2.5}, {"+.5", 0.5},   {"-1e-2", -0.01},
               {"nan", 0.0}, {"-inf", 0.0}, {"1e999", 0.0}, {"3.", 3.0}};
  // Exact equality requires correctly rounded parsing: -1e-2 must give the same double as the
  // literal -0.01. An overflow such as 1e999 gives 0, not infinity or the largest double.
  for (const auto& r : reals) EXPECT_EQ(ParseSettingDouble(r.text), r.value) << r.text;
}

}  // namespace
