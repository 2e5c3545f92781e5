/*
 * Checks that the settings held in ProgramSettings reach Mirk.CFG in a fixed layout and come back
 * unchanged when the file is read. The tests work through shared globals: they set
 * ProgramSettings, QxFolders or QxStartup, call WriteSettings or ReadSettings, and look at the
 * file through FileLines or at the text FormatSettingsFile returns. The first write resets groups
 * of settings to their defaults, so a test that wants its own values in the file writes once, sets
 * them and writes again. A round trip formats the settings, resets them, reads the file and
 * compares a second formatting with the first.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/settings_keys.h"
#include "core/settings_test_support.h"
#include "platform/fs/fs.h"

namespace {

using plat::testing::Ui;

// The key lines of the file in the order the file format lays down, ranges expanded.
std::vector<std::string> ExpectedKeyOrder() {
  std::vector<std::string> keys;
  auto add = [&](std::initializer_list<const char*> list) {
    for (const char* k : list) keys.push_back(k);
  };
  // Appends one key per character of suffixes, in the order of the string: range("6LN",
  // "012345678") gives 6LN0 to 6LN8, nine keys. Letters work as well as digits, which the 75
  // groups need to go past 9.
  auto range = [&](const char* prefix, const char* suffixes) {
    for (const char* c = suffixes; *c != '\0'; ++c) keys.push_back(std::string(prefix) + *c);
  };
  // Both ends are included and the number is padded with zeros to width: ("NJ", 0, 47, 2) gives
  // NJ00 to NJ47, and ("NA0", 1, 9, 1) gives NA01 to NA09. The buffer holds seven characters and
  // the terminator, enough for the four-character keys made here.
  auto numbered = [&](const char* prefix, int first, int last, int width) {
    for (int n = first; n <= last; ++n) {
      char key[8];
      std::snprintf(key, sizeof key, "%s%0*d", prefix, width, n);
      keys.push_back(key);
    }
  };
  add({"CPOS", "CDIN", "CDAT", "CRCN", "KWIS", "KJNP", "KSCO", "KSZO", "KSBO", "KSWA", "KDWX",
       "KDWY", "KDWW", "KDWH", "KDWM", "KDEB", "KDLG", "KSFL", "KEBU"});
  add({"NQXV", "NTLD", "NDCV", "NDGC", "NDGV", "NDCF", "NEDW", "NTFC", "NTFF",
       "NJWW", "NJWC", "NBRO", "NAPP", "NAPF", "NAPG", "NAPK", "NAPM", "NAPS",
       "NAED", "NDCU", "NDVE", "NRVE", "NR13", "NRSK", "NRSM", "NRSL", "NRSO"});
  numbered("NJ", 0, 47, 2);
  numbered("NA0", 1, 9, 1);
  add({"NRJP", "NRDW", "NRDX", "NRJC", "NRWW", "NRJK", "NRJS", "NRJF", "NRJG",
       "NRJH", "NRAG", "NRAH", "NRAI", "NRNO", "NRNB", "NRNP", "NRAL", "NRCR",
       "NWJF", "NWDX", "NWJC", "NWJW", "NWDW", "NWSF", "NWPD", "NWPA", "NWEM"});
  add({"PDUM", "PDAU", "PDSU", "VDDM", "VDDO", "VDLI", "VDST", "VDRM", "VMET",
       "VMEZ", "VMEX", "VMEC", "VMEF", "VMCM", "VSSC", "VSTF", "VSTP", "VSTE",
       "VSTJ", "VSTD", "VSTL", "VMON", "VJSL", "VNSL", "VTAB", "VATL"});
  add({"1FNM", "1FNB", "1FNT", "1FIK", "1FIN", "1FIW", "1FJC", "1FJW", "1FRN", "6FNM", "6TEN",
       "7FNM", "7GNM", "7TEN", "8FNM", "9FNM", "PFNM", "PFNE"});
  add({"6LST", "6LAD", "6LDM", "6LZU", "6BBU", "6PWA", "6FFI", "6FDA", "6DBR", "6DBU", "6SMO",
       "6LNM"});
  range("6LN", "012345678");
  add({"6LNR"});
  range("6LR", "012345678");
  add({"6DOS", "6LGM", "6LGN", "6LGC", "6LGV", "6LPI", "6LPM", "6ABU", "6EBU", "6PMO",
       "6TXS", "6TYS", "6TSX", "6TSY", "6DSA", "6TMO", "6COL", "6VER", "6SEV", "6TE1",
       "6TE3", "6H11", "6H13", "6H21", "6H23", "61S1", "61S2", "61S3", "61T1", "61T2",
       "61T3", "62S1", "62S2", "62S3", "62T1", "62T2", "62T3", "6HO1", "6HO3", "6SIN"});
  range("6SI", "0123456789");
  add({"6DIM", "6STA", "6SDI", "6SGT", "6STG", "6LTS"});
  add({"6STB", "6SU2", "6RHD", "6RPL", "6DDL", "6DDC", "6DMO", "6DDO", "6DDS", "6DDD", "6DSC",
       "6DAS", "6DVP", "6DLS", "6DLP", "6REK", "6RWK", "6DUN", "6DKI"});
  add({"7SHN", "7WEK", "7PSC"});
  // One prefix is finished before the next begins, so 7DC0 to 7DC9 all come before 7DW0. Swapping
  // the two loops would interleave the groups and no longer match the file.
  for (const char* p : {"7DC", "7DW", "7WC", "7WW"}) range(p, "0123456789");
  add({"7WWM", "7WWP", "7WWS"});
  range("7WP", "0123456789");
  add({"7COM", "7ACD", "7APB", "7BBK", "6JNY"});
  add({"6ALA", "6ALL", "6ALH", "6DHI", "6SCD", "6SCS", "6SCB", "6DCV", "6SKA", "6HPI", "6HCO",
       "6ZOO", "6ZOA"});
  add({"PDPR", "PJPR", "PLIW", "PPOW", "PLIM", "PCOL", "PSFC", "PCOG", "PPDA", "PPSI", "PFON",
       "PMEN", "PARI", "PHOJ", "PHO2", "PIKN"});
  add({"72HP", "72SP"});
  range("7LC", "0123456789");
  range("7LW", "0123456789");
  numbered("7S", 0, 15, 2);
  range("72E", "012345");
  add({"72EX", "72EY", "72DX", "72DY", "72EB", "72HO", "73HA", "73HI", "73SI",
       "73AN", "73IC", "73CA", "73SY", "73TA", "73TN", "73KE", "73YL", "73YM",
       "73YR", "73TB", "73TM", "73TU", "73SE", "73YK", "73TK", "73UK"});
  range("73U", "01234");
  add({"74D1", "74D2", "74SO", "74OK", "745T", "74UT", "74E2"});
  // Eleven suffixes, 1 to 9 and then A and B, so the five prefixes add 55 keys. The 75C group
  // below stops at A and has ten.
  for (const char* p : {"75E", "75W", "75M", "75H", "75P"}) range(p, "123456789AB");
  add({"75LK", "75CF", "75CM"});
  range("75C", "123456789A");
  add({"NDEC", "NDEV", "CNCO", "CNVE", "CNVC", "CNOH", "1FRK", "1FWK", "6DNA"});
  return keys;
}

// A key is exactly four bytes, so '=' has to be at index 4. The size test comes first because
// headings such as "//" and empty lines are shorter than that.
bool IsKeyLine(const std::string& line) {
  return line.size() >= 5 && line[4] == '=';
}
// None of the named keys in ExpectedKeyOrder starts with 0, 2 or 3, so the first character is
// enough to tell the numbered colour lines from them. A new named key starting with one of these
// digits would be sorted into the wrong group.
bool IsNumberedLine(const std::string& line) {
  return IsKeyLine(line) && (line[0] == '0' || line[0] == '2' || line[0] == '3');
}

// Finds the first line that starts with prefix; rfind with position 0 tries only the start of the
// line. The result is lines.size() when no line matches, which is not a valid index.
size_t IndexOfPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(prefix, 0) == 0) return i;
  }
  return lines.size();
}

class SettingsWriterTest : public SettingsFileTest {};

TEST_F(SettingsWriterTest, FirstStartWritesEveryDefaultInTheFileLayout) {
  ReadSettings(1);  // no Mirk.CFG yet: a file of defaults is written

  const std::vector<std::string> lines = FileLines();
  // Stops the test on a short file, because the checks below read lines by fixed index.
  ASSERT_GT(lines.size(), 1300u);
  // The diamond takes several bytes in UTF-8, so the row is built by appending a string 36 times;
  // the std::string constructor that repeats one char could not make it.
  const std::string diamonds = [] {
    std::string s;
    for (int i = 0; i < 36; ++i) s += "◆";
    return s;
  }();
  EXPECT_EQ(lines[0], diamonds);
  EXPECT_EQ(lines[2], diamonds);
  EXPECT_EQ(lines[3], "・・・・・・・・・・・・・お・こ・と・わ・り・・・・・・・・・・・・・・");
  EXPECT_EQ(lines[9], "を起動してみてください。初期値のＣＦＧファイルを再生成します。");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[12].substr(0, 8), "CPOS=1  ");

  // Every key once, in the order of the file format.
  std::vector<std::string> keys;
  for (const std::string& line : lines) {
    if (IsKeyLine(line) && !IsNumberedLine(line)) keys.push_back(line.substr(0, 4));
  }
  // Comparing whole vectors catches a missing, repeated or misplaced key as well as an unexpected
  // one. A key added to the file format has to be added to ExpectedKeyOrder at the same place.
  EXPECT_EQ(keys, ExpectedKeyOrder());

  // The fixed lines stand right before the first key of their block.
  const struct {
    const char* fixed;
    const char* next_key;
  } blocks[] = {{"//ＤＸＦ出力時の設定値", "6LST="},
                {"//ＤＸＦ入力時の設定値", "6STB="},
                {"//ＪＷＷ出力時の設定値", "7SHN="},
                {"//ＪＷＣ入力時の設定値", "6JNY="},
                {"//その他", "6ALA="},
                {"//ＰＤＦ出力時の設定値", "PDPR="},
                {"//", "72HP="}};
  for (const auto& b : blocks) {
    const size_t at = IndexOfPrefix(lines, b.next_key);
    ASSERT_LT(at, lines.size()) << b.next_key;
    EXPECT_EQ(lines[at - 1], b.fixed);
  }
  const size_t jwc = IndexOfPrefix(lines, "//ＪＷＣ出力時の設定値");
  // Counting from the heading at 0, the notes take 1 to 11, "//" takes 12 and 72HP follows at 13.
  EXPECT_EQ(IndexOfPrefix(lines, "72HP=") - jwc, 13u) << "heading, eleven notes and \"//\"";

  // Numbered groups: 0001-0254, 2000-2255, 3001-3009 and 3101-3355, no 3100.
  std::vector<std::string> numbered;
  for (const std::string& line : lines) {
    if (IsNumberedLine(line)) numbered.push_back(line.substr(0, 4));
  }
  // The total is 774, and the assertion guards the fixed indexes below. They are the ends of each
  // group: 2000 follows 254 lines and so has index 254, 2255 has 254 + 255 = 509, and 3101 has 510
  // + 9 = 519.
  ASSERT_EQ(numbered.size(), 254u + 256u + 9u + 255u);
  EXPECT_EQ(numbered[0], "0001");
  EXPECT_EQ(numbered[253], "0254");
  EXPECT_EQ(numbered[254], "2000");
  EXPECT_EQ(numbered[509], "2255");
  EXPECT_EQ(numbered[510], "3001");
  EXPECT_EQ(numbered[518], "3009");
  EXPECT_EQ(numbered[519], "3101");
  EXPECT_EQ(numbered.back(), "3355");
  const size_t line3009 = IndexOfPrefix(lines, "3009=");
  EXPECT_EQ(lines[line3009 + 1], "//3100は未使用");
  // This note occurs twice, before 3101 and after 3116. A search for its text would find only the
  // first, so both are located from the numbered line in front of them.
  const std::string sxf_note =
      "//3101から3116はJw_cadがSXF対応拡張色として定義されている固有設定値です。";
  EXPECT_EQ(lines[line3009 + 2], sxf_note);
  EXPECT_EQ(lines[IndexOfPrefix(lines, "3116=") + 1], sxf_note);
  EXPECT_EQ(lines[IndexOfPrefix(lines, "0001=") - 2], "//0001から0254はVer3.13u以降未使用です。");
  EXPECT_EQ(lines[IndexOfPrefix(lines, "3355=") + 1], std::string(69, '/'));
  EXPECT_EQ(lines.back(), "6DNA=0 参照されていないブロックを削除する:1");

  // Reading the file back gives the same values; only an empty NRVE is read as "ACAD13".
  std::snprintf(ProgramSettings.sNRVE, sizeof ProgramSettings.sNRVE, "%s", "ACAD13");
  const std::string written = FormatSettingsFile(0);
  ResetProgramSettings();
  SetFolder(QxFolders.WorkFolder, work_.path());
  ReadSettings(1);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole files of more than 1300
  // lines.
  EXPECT_TRUE(FormatSettingsFile(0) == written);
}

TEST_F(SettingsWriterTest, LinesTakeTheFormsOfTheFileFormat) {
  WriteSettings(1);  // the first write resets the groups to their defaults
  ProgramSettingsState& s = ProgramSettings;
  // These two values are set after the first write and show up in the expected lines below as
  // 6DSA=30, without decimals, and as the quoted NDGV path.
  s.s6DSA = 30.0;
  std::snprintf(s.sNDGV, sizeof s.sNDGV, "%s", "/opt/dwgcvt/");
  WriteSettings(1);
  const std::vector<std::string> lines = FileLines();
  // A set allows lookups of whole lines, label and trailing blanks included. Order and repetition
  // are lost here; the layout test covers the order of the keys.
  const std::set<std::string> present(lines.begin(), lines.end());
  // The samples cover the different line forms: quoted and bare text, reals with three decimals
  // (100.000), four decimals (0.5000) or as few as needed (0.3), and lines with no label such as
  // 0001=1. The number in a label need not equal the key's suffix: 7DC1 is labelled 1, but 7WC9 is
  // labelled 10, 7WP2 is labelled 3 and 7S15 is labelled 16.
  const char* const expected[] = {
      "CPOS=0  実行中:1 正常終了:0",
      "CDAT=\"2024/05/06\" 最終使用日",
      "KWIS=0 起動時のウィンドウサイズ 0:標準 1:最大化",
      "KDWM=1  起動時のウィンド指定(1:サイズ&位置記憶 2:サイズ記憶 3:位置記憶 4:全固定)",
      "NDGV=\"/opt/dwgcvt/\" DwgCvtのフォルダ",
      "NAPS=\"0\" 読込専用メディア時に保存フォルダ変更メッセージをする0 しない1",
      "NRSK=\"102\" ソリッド求積読み込み 小数点桁数 0～12",
      "NJ00=\"JW-0\" Jw_cadソリッドパレットカラー(No0)",
      "NJ47=\"JW-47\" Jw_cadソリッドパレットカラー(No47)",
      "NA01=\"AC-1\" AutoCADカラー(No1)",
      "NA09=\"AC-9\" AutoCADカラー(No9)",
      "NWJF=\"ＭＳ ゴシック\" 画面表示・JWW・EMF保存時のフォント",
      "VNSL=100.000 JWW出力時に固定する縮尺",
      "1FRN=\"電子製本\" 一括変換時の製本ファイル名",
      "                              0:同じ名前にする。拡張子が同一の場合は前に_を付ける",
      "                              2:前に指定文字\"_\"を付加",
      "                              3:後ろに指定文字\"$\"を付加",
      "                                0～ 99    までデフォルト値)",
      "                              100～199 ユーザが設定したテンプレート)",
      "6LN0=CONTINUOUS       出力する線種名(実線)",
      "6LR8=HIDDEN           読み込む線種名(補助線)",
      "6TXS=1.000 文字サイズ補正X",
      "6DSA=30 指定した縮尺(分母)で出力する 0:無効",
      "6SI0=\" 96%\" 過去に使用した文字サイズ補正",
      "6SI9=\"105%\" 過去に使用した文字サイズ補正",
      "6DSC=100 読込み時の基準縮尺",
      "7DC1=16776960 画面の線色1(RGB)",
      "7WC9=4210752 プリンタの線色10(RGB)",
      "7WP2=0.3 プリンタの点の半径3",
      "7COM=\"S_COMM_2=  0  100  0  0  0  0  0  0  0\" JWFの線幅情報",
      "7LC9=999 ペン10の表示色",
      "7S00=7 SXF拡張ペン1の表示色",
      "7S15=8 SXF拡張ペン16の表示色",
      "72E5=6  ペン6のプリンタ線幅",
      "73HA=0.5000  寸法線と寸法値の間隔",
      "74D2=-23.4500  日赤緯",
      "745T=-1  2.5Dをm単位にする",
      "73IC=1  半径(r)直径(φ)表示位置(0:無 1:前付 2:後付)",
      "75C1=1  ペン１の線色",
      "75CA=10  ペン１０線色",
      "6HCO=-1 ハッチングの色 -1:自動",
      "NDEC=0 ",
      "0001=1",
      "0033=10",
      "0254=14",
      "2000=0   色変換設定画面の変換モード 0:DWG/DXF=>JWW  1:JWW=>DWG/DXF",
      "2001=102  DWG/DXF色  1_RGB(255,  0,  0)=>JWW色102_RGB(255,  0,  0)",
      "2009=115  DWG/DXF色  9_RGB(192,192,192)=>JWW色115_RGB(192,192,192)",
      "2010=120  DWG/DXF色 10_RGB(255,  0,  0)=>JWW色120_RGB(255, 63,  0)",
      "2017=117  DWG/DXF色 17_RGB( 76, 38, 38)=>JWW色117_RGB( 76, 38, 38)",
      "2255=355  DWG/DXF色255_RGB(255,255,255)=>JWW色355_RGB(255,255,255)",
      "3001=4    JWW色  1_RGB(  0,255,255)=>DWG/DXF色  4_RGB(  0,255,255)",
      "3007=137  JWW色  7_RGB(  0,128,128)=>DWG/DXF色137_RGB( 38, 76, 76)",
      "3101=7    JWW色101_RGB(  0,  0,  0)=>DWG/DXF色  7_RGB(255,255,255)",
      "3116=8    JWW色116_RGB(128,128,128)=>DWG/DXF色  8_RGB(128,128,128)",
      "3117=17   JWW色117_RGB( 76, 38, 38)=>DWG/DXF色 17_RGB( 76, 38, 38)",
      "3355=255  JWW色355_RGB(255,255,255)=>DWG/DXF色255_RGB(255,255,255)",
  };
  for (const char* line : expected) EXPECT_EQ(present.count(line), 1u) << line;
}

TEST_F(SettingsWriterTest, RealFormsPrintInTheCLocaleWhateverTheUserLocale) {
  // %g keeps six significant digits, drops trailing zeros and changes to an exponent for large
  // values, so 1234567 becomes 1.23457e+06. The blank that ends each expected string also fixes
  // where the number stops: 12.50 would not match.
  const struct {
    double scale;  // 6DSC, "%g"
    const char* line;
  } cases[] = {{100.0, "6DSC=100 "},
               {12.5, "6DSC=12.5 "},
               {0.125, "6DSC=0.125 "},
               {1234567.0, "6DSC=1.23457e+06 "}};
  for (const auto& c : cases) {
    ProgramSettings.s6DSC = c.scale;
    const std::string file = FormatSettingsFile(0);
    // The leading CR LF ties the match to the start of a line, so the same characters inside
    // another line do not count.
    EXPECT_NE(file.find(std::string("\r\n") + c.line), std::string::npos) << c.line;
  }
}

// The number written is the reverse of the argument: WriteSettings(0) records 1, the running state
// in the CPOS label, and WriteSettings(1) records 0, a normal end. Using at(12) makes a file that
// is too short throw, which fails the test.
TEST_F(SettingsWriterTest, RunStateFollowsTheFlag) {
  WriteSettings(0);
  EXPECT_EQ(FileLines().at(12).substr(0, 7), "CPOS=1 ");
  WriteSettings(1);
  EXPECT_EQ(FileLines().at(12).substr(0, 7), "CPOS=0 ");
}

TEST_F(SettingsWriterTest, NothingIsWrittenInTheFiveTokenMode) {
  QxStartup.QxCmdBatchFlag = 1;
  WriteSettings(0);
  EXPECT_FALSE(plat::fs::Exists(SettingsPath()));
  // The date is checked as well as the file: completed writes leave 2024/05/06 in sCDAT, so the
  // old date shows that the call stopped before changing the settings in memory.
  EXPECT_STREQ(ProgramSettings.sCDAT, "2001/06/30");
}

// An empty WorkFolder is replaced in the global itself, not just for this one write. The file name
// is appended to DataFolder() directly, so that path has to end with its separator. The file lands
// in the data folder, and the test removes it there itself.
TEST_F(SettingsWriterTest, AnEmptyWorkFolderBecomesTheDataFolder) {
  const std::string data = plat::sys::DataFolder();
  std::filesystem::create_directories(data);
  QxFolders.WorkFolder[0] = '\0';
  WriteSettings(0);
  EXPECT_EQ(std::string(QxFolders.WorkFolder), data);
  EXPECT_TRUE(plat::fs::IsFile(data + kSettingsFileName));
  plat::fs::Remove(data + kSettingsFileName);
}

TEST_F(SettingsWriterTest, AFileThatCannotBeReplacedIsReportedAndLeftAlone) {
  // Fault guarded: the write used to be reported as done whatever happened to the file.
  // A folder in the settings file's place cannot be replaced by the new file.
  ASSERT_TRUE(plat::fs::MakeFolder(SettingsPath()));
  WriteSettings(0);
  EXPECT_TRUE(plat::fs::IsFolder(SettingsPath()));
  // Exactly one message is expected, and the assertion protects the accesses to shown()[0] below.
  // The text is searched rather than compared, so more may follow the line that names the path.
  ASSERT_EQ(Ui().shown().size(), 1u);
  EXPECT_EQ(Ui().shown()[0].icon, plat::ui::Icon::kError);
  EXPECT_NE(Ui().shown()[0].text.find(work_.path() + "Mirk.CFGを作成できませんでした(1092)\n"),
            std::string::npos)
      << Ui().shown()[0].text;
  // Four is the number of entries listed with the Mirk.CFG folder in place; a leftover temporary
  // file would raise it.
  EXPECT_EQ(plat::fs::List(work_.path(), "*.*").size(), 4u) << "no temporary file is left";
}

TEST_F(SettingsWriterTest, TextsWithQuotesSurviveAndLineEndsCannotSplitALine) {
  // Fault guarded: a double quote inside a text used to end the value for the reader.
  WriteSettings(0);
  std::snprintf(ProgramSettings.sNAPP, kMaxPath, "%s", "/opt/a\"b\"/run");
  std::snprintf(ProgramSettings.sPDAU, 256, "%s", "\"quoted\"");
  // The writer cuts the text at its first line end, so the file holds only "first". Written
  // unchanged, the rest would become a line of its own that reads as KSCO=2.
  std::snprintf(ProgramSettings.sPDSU, 256, "%s", "first\r\nKSCO=2");
  WriteSettings(0);
  const std::vector<std::string> lines = FileLines();
  // Each inner quote is doubled between the outer pair, and the reader turns it back into a single
  // one.
  EXPECT_EQ(lines[IndexOfPrefix(lines, "NAPP=")],
            "NAPP=\"/opt/a\"\"b\"\"/run\" 起動アプリケーション");
  EXPECT_EQ(lines[IndexOfPrefix(lines, "PDSU=")], "PDSU=\"first\" PDFのサブタイトル");

  // Starting from 1 separates the possible outcomes: 0 comes from the real KSCO line, 2 would come
  // from the injected text, and 1 would mean the key was not read.
  ProgramSettings.sKSCO = 1;
  ReadSettings(0);
  EXPECT_STREQ(ProgramSettings.sNAPP, "/opt/a\"b\"/run");
  EXPECT_STREQ(ProgramSettings.sPDAU, "\"quoted\"");
  EXPECT_STREQ(ProgramSettings.sPDSU, "first");
  EXPECT_EQ(ProgramSettings.sKSCO, 0) << "the file's KSCO line, not an injected one";
}

// Every key set to a value of its own, written and read back.
TEST_F(SettingsWriterTest, EveryKeySurvivesAWriteAndARead) {
  WriteSettings(0);
  ProgramSettingsState& s = ProgramSettings;
  int i = 0;
  for (const SettingRow& row : SettingsLayout()) {
    // Headings and notes hold no value, and kWorkFolderInfo rows are left as they are. The
    // comparison after the read does include those rows.
    if (row.kind != SettingsLineKind::kKey || row.rule == SettingRule::kWorkFolderInfo) continue;
    ++i;
    if (row.type == SettingType::kText) {
      // The counter and the key make each text different, so values swapped between two keys are
      // noticed. The Japanese character takes the text through the file's character encoding too.
      const std::string text = std::string("v") + std::to_string(i) + "あ" + row.key;
      SetSettingText(&s, row, text);
    } else if (IsRealSetting(row)) {
      // A half is exact in binary, so the comparison after the read can ask for equality: the
      // seventh key would get 7.5. Rows of form kR0 get the whole number instead.
      SetSettingReal(&s, row, row.form == SettingsLineForm::kR0 ? i : i + 0.5);
    } else if (row.clamped) {
      // Wraps the counter into the row's allowed range, both ends included, so clamping does not
      // alter it. With low 0, high 2 and i = 7 the value is 0 + 7 % 3 = 1.
      SetSettingInt(&s, row,
                    static_cast<int64_t>(row.low) + i % static_cast<int>(row.high - row.low + 1));
    } else {
      // Gives 2 to 101, so the value is never 0 or 1.
      SetSettingInt(&s, row, i % 100 + 2);
    }
  }
  // Values with rules of their own, and the tables.
  s.sCPOS = 1;  // written from the flag
  s.sCRCN = 42;
  s.s74UT = 1;
  s.sKDWM = 3;
  std::snprintf(s.s7COM, sizeof s.s7COM, "%s", "S_COMM_2=  1  -2  3  4  5  6  7  8  9");
  s.s7WWM = 1;
  for (int pen = 0; pen < kJwTextTypes; ++pen) s.JwTextTypeTable[kJwTextPen][pen] = 1 + pen % 7;
  // The values run through 101 to 355: entry 1 gets 102, entry 254 gets 355 and entry 255 wraps to
  // 101. The loop below gives 1 to 255 in the same way. Both leave entry 0 alone.
  for (int e = 1; e < kDxfToJwwEntries; ++e)
    s.ColorMapDxfToJww[e] = static_cast<uint16_t>(100 + e % 255 + 1);
  for (int e = 1; e < kJwwToDxfEntries; ++e)
    s.ColorMapJwwToDxf[e] = static_cast<uint16_t>(1 + e % 255);
  s.ColorMapJwwToDxf[9] = 253;  // 7LC8 always reads as 253 and comes first; 3009 decides
  s.ColorMapJwwToDxf[10] = 777;
  // Entry 1 gets -127 and entry 128 gets 0, so negative bytes are written and read too.
  for (int n = 1; n <= kLegacyColorLines; ++n) s.LegacyColorBytes[n] = static_cast<int8_t>(n - 128);
  s.ColorDialogDirection = 1;
  // The memcmp below covers the whole array, so this entry has to hold what it will have after the
  // reset and the read, not the 111 from the loop.
  s.ColorMapDxfToJww[10] = 119;  // the spare entry is not in the file

  WriteSettings(0);
  // Copied after the write, so that what the write itself changes, such as the date, is part of
  // the expected state.
  const ProgramSettingsState before = ProgramSettings;
  const std::string written = FormatSettingsFile(0);
  // Clears the values set above, so that they can only come back from the file.
  ResetProgramSettings();
  ReadSettings(1);

  EXPECT_TRUE(FormatSettingsFile(0) == written);
  for (const SettingRow& row : SettingsLayout()) {
    if (row.kind != SettingsLineKind::kKey) continue;
    const std::string key(row.key, 4);
    if (row.type == SettingType::kText) {
      EXPECT_STREQ(SettingText(ProgramSettings, row), SettingText(before, row)) << key;
    } else {
      // Integer rows are compared through SettingReal as well; only text rows need a separate
      // path.
      EXPECT_EQ(SettingReal(ProgramSettings, row), SettingReal(before, row)) << key;
    }
  }
  EXPECT_EQ(std::memcmp(ProgramSettings.ColorMapDxfToJww, before.ColorMapDxfToJww,
                        sizeof before.ColorMapDxfToJww),
            0);
  EXPECT_EQ(std::memcmp(ProgramSettings.ColorMapJwwToDxf, before.ColorMapJwwToDxf,
                        sizeof before.ColorMapJwwToDxf),
            0);
  EXPECT_EQ(std::memcmp(ProgramSettings.LegacyColorBytes, before.LegacyColorBytes,
                        sizeof before.LegacyColorBytes),
            0);
  EXPECT_EQ(std::memcmp(ProgramSettings.JwTextTypeTable, before.JwTextTypeTable,
                        sizeof before.JwTextTypeTable),
            0);
  EXPECT_EQ(ProgramSettings.ColorDialogDirection, 1);
  EXPECT_EQ(ProgramSettings.sCPOS, 1);
  EXPECT_EQ(ProgramSettings.sCRCN, 42);
  EXPECT_STREQ(ProgramSettings.sCDAT, "2024/05/06");
}

}  // namespace
