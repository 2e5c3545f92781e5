// The routes through the outside DWG converters, end to end with stand-in converters of
// our own (app/convert/converter_standins_test_support.h): DWG in and DXF read, DXF out and DWG
// handed over, names that a shell would take apart, and converters that fail, hang, write
// nothing or write a damaged DXF.
#include "app/convert/dwg_converters.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/convert/converter_standins_test_support.h"
#include "app/convert/load_drawing.h"
#include "app/convert/open_history.h"
#include "app/convert/shell_state.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/oda_detection.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "dxf/writer.h"
#include "platform/fs/fs.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "settings/output/template_store.h"
#include "store/drawing_file.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

namespace standins = converter_standins;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::Ui;
using plat::testing::WriteFile;
using plat::text::Cp932Literal;

// What a shell would take apart: blanks, a dot, quotes, a semicolon, a command substitution
// and Japanese characters. Every name below holds it.
const std::string kOdd = "図 1.v2;\"dq\" 'q' $(touch pwned)";
// The same after the sanitising of converter copies (dots and blanks become underscores).
const std::string kOddSanitised = "図_1_v2;\"dq\"_'q'_$(touch_pwned)";

std::string Sample() { return ReadFileOrEmpty(plat::testing::SourcePath("samples/sample.dxf")); }

void MakeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
}

// Whether a file named "pwned" appeared anywhere below `root`.
bool Pwned(const std::string& root) {
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
    if (e.path().filename() == "pwned") return true;
  }
  return false;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class DwgConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    MakeFolders(converter_);
    MakeFolders(oda_folder_);
    MakeFolders(files_);
    std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work_.path().c_str());
    std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s", program_.path().c_str());
    std::snprintf(QxFolders.ConverterFolder, kMaxPath, "%s", Cp932Literal(converter_).c_str());
    ASSERT_TRUE(standins::Install(oda_folder_ + "ODAFileConverter", standins::kFolderConverter));
    ProgramSettingsState& s = ProgramSettings;
    std::snprintf(s.sNTFC, kMaxPath, "%s", Cp932Literal(oda_folder_ + "ODAFileConverter").c_str());
    s.sNEDW = 3;
    s.sNTFF = 0;
    // The waits follow the stand-ins' ends, never a clock: the time limit (ten minutes) is
    // only met by the tests of the limit itself, and a look of the DCONVERT waits ends when
    // the stand-in ends, so no question comes before a minute of looks passes.
    QxDwgConverters.PollInterval = std::chrono::minutes(1);
    QxOdaDetection.OdaSearchFolders.clear();
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty());
    EXPECT_EQ(dialogs_.unused(), 0u);
    EXPECT_FALSE(Pwned(root_.path())) << "a shell ran a name";
    ResetAll();
  }
  static void ResetAll() {
    ResetProgramSettings();
    ResetFolderState();
    ResetShellState();
    ResetHistoryState();
    ResetStartupState();
    ResetRecordBuffers();
    ResetLoadSource();
    ResetMessageLog();
    ResetDwgConverterState();
    ResetOdaDetectionState();
    QxTemplateStore.DwgOutputMode = 0;
    Ui().Reset();
  }

  // A DWG of the stand-ins at files_/<name>.dwg (UTF-8 name); its CP932 path.
  std::string WriteDwg(const std::string& name, int code = 15) {
    EXPECT_TRUE(WriteFile(files_ + name + ".dwg", standins::FakeDwg(code, Sample())));
    return Cp932Literal(files_ + name + ".dwg");
  }
  int Load(const std::string& cp932_path) {
    char buffer[kMaxPath];
    std::snprintf(buffer, sizeof buffer, "%s", cp932_path.c_str());
    return LoadDrawing(1, buffer);
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : Ui().shown()) texts.push_back(r.text);
    return texts;
  }
  // The converter's folders are the run's own (here the work folder).
  std::string In() const { return work_ / "temp$TFC_i$/"; }
  std::string Out() const { return work_ / "temp$TFC_o$/"; }
  std::string OdaFailure(const std::string& file, int year) const {
    return "ODAFileConverterもしくはTeighaFileConverterを介した変換を失敗しました。\n" + file +
           "(DWGバージョン" + std::to_string(year) +
           ")\n\n正常動作しなかった可能性があります。関連する情報を開きます。";
  }
  void ExpectGuide() {
    dialogs_.Expect(241, [](DialogDriver& d) { d.Click(plat::ui::kIdOk); });
  }

  TempFolder root_;
  TempFolder work_, program_;
  const std::string converter_ = root_ / ("data " + kOdd + "/");
  const std::string oda_folder_ = root_ / ("ODAFileConverter 25.6.0 " + kOdd + "/");
  const std::string files_ = root_ / ("drawings " + kOdd + "/");
  HeadlessDialogs dialogs_;
};

TEST_F(DwgConverterTest, DwgIsReadThroughTheOdaConverterWithEveryNameWhole) {
  ProgramSettings.s6DDL = 0;  // the DXF is kept after the read, to be looked at
  const std::string dwg = WriteDwg(kOdd);
  const std::string before = ReadFileOrEmpty(files_ + kOdd + ".dwg");
  ASSERT_EQ(Load(dwg), 0) << ::testing::PrintToString(Shown());
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(standins::RecordedArgs(oda_folder_),
            (std::vector<std::string>{oda_folder_ + "ODAFileConverter", In(), Out(), "ACAD13",
                                      "dxf", "0", "0"}));
  // The converter's output, under the sanitised name, stays for the next look; the input
  // folder is emptied; the source is as it was.
  EXPECT_EQ(FilesIn(Out()), std::vector<std::string>{kOddSanitised + ".dxf"});
  EXPECT_TRUE(FilesIn(In()).empty());
  EXPECT_EQ(ReadFileOrEmpty(files_ + kOdd + ".dwg"), before);
  EXPECT_EQ(QxLoadSource.QxLoadedFromDwg, 1);
  EXPECT_GT(QxRecordBuffers.header.entity_count, 0);
  EXPECT_NE(ReadFileOrEmpty(work_ / kHistoryRecordFileName).find(Cp932Literal(kOdd + ".dwg")),
            std::string::npos);
}

TEST_F(DwgConverterTest, ReleaseTextsByDwgVersionAndByOption) {
  struct Case {
    int code;
    int year;
    const char* release;
  };
  const Case cases[] = {{9, 9, "ACAD12"},       {12, 12, "ACAD12"},     {14, 14, "ACAD14"},
                        {15, 2000, "ACAD2000"}, {16, -1, "ACAD12"},     {18, 2004, "ACAD2004"},
                        {21, 2007, "ACAD2007"}, {24, 2010, "ACAD2010"}, {27, 2011, "ACAD2013"},
                        {32, 2011, "ACAD2018"}, {40, 2011, "ACAD2018"}};
  char dxf[kMaxPath];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string dwg = WriteDwg("v", c.code);
    EXPECT_EQ(ReadDwgVersionYear(dwg.c_str()), c.year);
    QxDwgConverters.QxReadViaR13 = 0;
    ASSERT_EQ(RunOdaConverter(0, dwg.c_str(), "", nullptr, dxf), 0);
    EXPECT_EQ(standins::RecordedArgs(oda_folder_).at(3), c.release);
    QxDwgConverters.QxReadViaR13 = 1;  // the open option "through R13"
    ASSERT_EQ(RunOdaConverter(0, dwg.c_str(), "", nullptr, dxf), 0);
    EXPECT_EQ(standins::RecordedArgs(oda_folder_).at(3), "ACAD13");
  }
  EXPECT_EQ(ReadDwgVersionYear(Cp932Literal(files_ + "missing.dwg").c_str()), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Open Error " + files_ + "missing.dwg"});

  ASSERT_TRUE(WriteFile(work_ / "in.dxf", Sample()));
  const struct {
    const char* option;
    const char* release;
  } options[] = {{"-acad12", "ACAD12"},    {"-acad13", "ACAD13"}, {"-acad14", "ACAD14"},
                 {"-acad2000", "ACAD2000"}, {"-acad15", "ACAD2000"}, {"", "ACAD2000"}};
  for (const auto& o : options) {
    ASSERT_EQ(RunOdaConverter(1, (work_ / "in.dxf").c_str(), o.option, (work_ / "o.dwg").c_str(),
                              nullptr),
              0);
    const std::vector<std::string> args = standins::RecordedArgs(oda_folder_);
    EXPECT_EQ(args.at(3), o.release) << o.option;
    EXPECT_EQ(args.at(4), "dwg");
  }
}

TEST_F(DwgConverterTest, AFailedConversionIsReportedAndLeavesNothing) {
  struct Case {
    const char* behaviour;
    bool program_missing;
    bool timed_out;
  };
  const Case cases[] = {{"fail", false, false},
                        {"nothing", false, false},
                        {"damaged", false, false},
                        {"hang", false, true},
                        {"", true, false}};
  const std::string central = program_ / kDrawingFileName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    Ui().Reset();
    ASSERT_TRUE(WriteFile(central, "the previous drawing"));
    const std::string dwg = WriteDwg(kOdd);
    const std::string before = ReadFileOrEmpty(files_ + kOdd + ".dwg");
    ASSERT_TRUE(standins::Behave(oda_folder_, c.behaviour));
    if (c.program_missing) {
      std::snprintf(ProgramSettings.sNTFC, kMaxPath, "%s", (root_ / "gone/ODAFileConverter").c_str());
    }
    // Only the hanging stand-in meets a short limit; the others end by themselves, however
    // busy the machine is.
    QxDwgConverters.TimeLimit = std::chrono::minutes(10);
    if (c.timed_out) QxDwgConverters.TimeLimit = std::chrono::seconds(1);
    ExpectGuide();
    EXPECT_EQ(Load(dwg), -1);

    std::vector<std::string> expected;
    if (c.program_missing) {
      expected.push_back("DWG変換に使うODAFileConverterが見つかりません。\n" +
                         root_ / "gone/ODAFileConverter" +
                         "\n\nDWGファイルを扱うためにはODAFileConverterをインストールしてください。");
    } else {
      if (c.timed_out) {
        expected.push_back("変換プログラムが1秒たっても終了しないため、変換を中止しました。\n" +
                           oda_folder_ + "ODAFileConverter");
      }
      expected.push_back(OdaFailure(kOdd + ".dwg", 2000));
    }
    EXPECT_EQ(Shown(), expected);
    EXPECT_TRUE(FilesIn(Out()).empty());
    EXPECT_TRUE(FilesIn(In()).empty());
    EXPECT_EQ(ReadFileOrEmpty(files_ + kOdd + ".dwg"), before);
    EXPECT_EQ(ReadFileOrEmpty(central), "the previous drawing");
    ASSERT_TRUE(std::filesystem::remove(files_ + kOdd + ".dwg"));
  }
}

TEST_F(DwgConverterTest, DxfWrittenForDwgIsHandedOverWhole) {
  // The drawing, loaded and written by the DXF writer in DWG mode into the intermediate DXF.
  ASSERT_TRUE(WriteFile(work_ / "plan.dxf", Sample()));
  ASSERT_EQ(Load(work_ / "plan.dxf"), 0);
  MakeFolders(work_ / "Temp");
  std::snprintf(ProgramSettings.DwgStagingDxfPath, kMaxPath, "%s", (work_ / "Temp/DtoD.DXF").c_str());
  const std::string target = files_ + kOdd + ".dwg";
  std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", Cp932Literal(target).c_str());
  QxTemplateStore.DwgOutputMode = 1;
  OpenDxfTemplateFile();
  ASSERT_EQ(WriteDxfFile(0), 0);
  QxTemplateStore.DwgOutputMode = 0;
  Ui().Reset();  // the template store's note on its new DWG templates
  const std::string staged = ReadFileOrEmpty(work_ / "Temp/DtoD.DXF");
  ASSERT_FALSE(staged.empty());

  ASSERT_TRUE(WriteFile(target, "the user's older DWG"));
  char dxf[kMaxPath];
  ASSERT_EQ(ConvertDxfToDwg(1, dxf, Cp932Literal(target).c_str(), "-acad14"), 0)
      << ::testing::PrintToString(Shown());
  EXPECT_STREQ(dxf, (work_ / "Temp/DtoD.DXF").c_str());
  EXPECT_EQ(ReadFileOrEmpty(target), "AC1015" + staged);
  EXPECT_EQ(standins::RecordedArgs(oda_folder_),
            (std::vector<std::string>{oda_folder_ + "ODAFileConverter", In(), Out(), "ACAD14",
                                      "dwg", "0", "0"}));
  EXPECT_TRUE(FilesIn(In()).empty());
  EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());

  // A converter that fails leaves the user's file as it was, and nothing in its folders.
  for (const char* behaviour : {"fail", "damaged", "nothing"}) {
    SCOPED_TRACE(behaviour);
    Ui().Reset();
    ASSERT_TRUE(WriteFile(target, "the user's older DWG"));
    ASSERT_TRUE(standins::Behave(oda_folder_, behaviour));
    ExpectGuide();
    EXPECT_EQ(ConvertDxfToDwg(1, dxf, Cp932Literal(target).c_str(), "-acad13"), -1);
    EXPECT_EQ(ReadFileOrEmpty(target), "the user's older DWG");
    EXPECT_TRUE(FilesIn(Out()).empty());
    EXPECT_EQ(Shown(), std::vector<std::string>{OdaFailure("DtoD.DXF", -1)});
  }
}

// Route 1: EveryDWG is taken from the work folder by its full path, never from the current
// folder; the DXF is read before its output folder is emptied.
TEST_F(DwgConverterTest, EveryDwgRunsFromTheWorkFolderAndCleansAfterTheRead) {
  ProgramSettings.sNEDW = 1;
  ASSERT_TRUE(standins::Install(work_ / "EveryDWG", standins::kFolderConverter));
  TempFolder planted;
  ASSERT_TRUE(standins::Install(planted / "EveryDWG", standins::kFolderConverter));
  const std::string previous = plat::fs::CurrentFolder();
  ASSERT_TRUE(plat::fs::ChangeFolder(planted.path()));
  plat::sys::ScopedEnv path("PATH", (".:" + planted.path()).c_str());
  const std::string dwg = WriteDwg("plan");
  const int loaded = Load(dwg);
  ASSERT_TRUE(plat::fs::ChangeFolder(previous));
  ASSERT_EQ(loaded, 0) << ::testing::PrintToString(Shown());
  EXPECT_GT(QxRecordBuffers.header.entity_count, 0);
  EXPECT_EQ(standins::RecordedArgs(work_.path()),
            (std::vector<std::string>{work_ / "EveryDWG", In(), Out(), "ACAD13", "DXF", "0", "0"}));
  EXPECT_TRUE(standins::RecordedArgs(planted.path()).empty());
  EXPECT_TRUE(FilesIn(Out()).empty());

  // Without it in the work folder, one on the search path is run by its full path.
  std::filesystem::remove(work_ / "EveryDWG");
  plat::sys::ScopedEnv search("PATH", planted.path().c_str());
  ASSERT_EQ(Load(dwg), 0);
  EXPECT_EQ(standins::RecordedArgs(planted.path()).at(0), planted / "EveryDWG");

  // Nowhere: the message says where to put it.
  std::filesystem::remove(planted / "EveryDWG");
  ExpectGuide();
  EXPECT_EQ(Load(dwg), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"DWG変換に使うEveryDWGが見つかりません。\n\n作業フォルダ(" +
                                              work_.path() + ")かPATHの通ったフォルダに置いてください。"});
}

TEST_F(DwgConverterTest, DconvertConvertsACopyInTheWorkFolder) {
  ProgramSettings.sNEDW = 0;
  ProgramSettings.s6DDL = 0;  // the DXF is kept after the read, to be looked at
  ASSERT_TRUE(standins::Install(work_ / "DconvertCon", standins::kDconvert));
  const std::string dwg = WriteDwg(kOdd);
  const std::string before = ReadFileOrEmpty(files_ + kOdd + ".dwg");
  for (int poll : {0, 1}) {
    SCOPED_TRACE(poll);
    ProgramSettings.s6DCV = poll;
    ASSERT_TRUE(standins::Behave(work_.path(), poll ? "late" : ""));
    ASSERT_EQ(Load(dwg), 0) << ::testing::PrintToString(Shown());
    EXPECT_EQ(QxDwgConverters.DconvertKind, 6);
    // The copy's blanks became underscores; quotes, semicolon and "$(...)" arrive as they are.
    const std::string copy = "図_1.v2;\"dq\"_'q'_$(touch_pwned)";
    EXPECT_EQ(standins::RecordedArgs(work_.path()),
              (std::vector<std::string>{work_ / "DconvertCon", copy + ".dwg", copy + ".DXF",
                                        "-acad13", "-dxf"}));
    EXPECT_EQ(ReadFileOrEmpty(work_ / (copy + ".DXF")), Sample());
    EXPECT_FALSE(plat::fs::Exists(work_ / (copy + ".dwg"))) << "the copy is deleted";
    EXPECT_EQ(ReadFileOrEmpty(files_ + kOdd + ".dwg"), before);
    EXPECT_GT(QxRecordBuffers.header.entity_count, 0);
  }
  EXPECT_TRUE(Shown().empty());
}

// The DCONVERT waits ask after 60 looks and then every 20; Yes ends the wait, switches the
// waiting off (6DCV) and leaves no output. Without an answer they end at the time limit.
TEST_F(DwgConverterTest, DconvertWaitsAskAndEnd) {
  ProgramSettings.sNEDW = 0;
  ASSERT_TRUE(standins::Install(work_ / "DconvertCon", standins::kDconvert));
  ASSERT_TRUE(standins::Behave(work_.path(), "hang"));
  const std::string dwg = WriteDwg("plan");
  const std::string question =
      "DCONVERTでDWG→DXF変換に失敗した可能性があります中止しますか？\n"
      "「はい」をクリックすると変換方法の設定が変更されますので、\n"
      "再チャレンジしてください。「いいえ」をクリックすると処理を継続します。";
  ProgramSettings.s6DCV = 1;
  // Short looks: the questions come after 60 and 80 of them, the time limit far after.
  QxDwgConverters.PollInterval = std::chrono::milliseconds(10);
  Ui().PushAnswer(plat::ui::kIdNo);
  Ui().PushAnswer(plat::ui::kIdYes);
  EXPECT_EQ(Load(dwg), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{question, question}));
  EXPECT_EQ(ProgramSettings.s6DCV, 0);
  EXPECT_FALSE(plat::fs::Exists(work_ / "plan.DXF"));

  Ui().Reset();
  ProgramSettings.s6DCV = 1;
  QxDwgConverters.PollInterval = std::chrono::milliseconds(100);
  QxDwgConverters.TimeLimit = std::chrono::seconds(1);
  EXPECT_EQ(Load(dwg), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "変換プログラムが1秒たっても終了しないため、変換を中止しました。\n" +
                             work_ / "DconvertCon",
                         "DCONVERTを介した変換を失敗しました。\nplan.dwg"}));
  EXPECT_FALSE(plat::fs::Exists(work_ / "plan.DXF"));
}

TEST_F(DwgConverterTest, DconvertRefusalsBeforeTheConversion) {
  ProgramSettings.sNEDW = 3;
  ProgramSettings.s6DDC = 1;  // DCONVERT for reading even with the ODA route set
  ASSERT_TRUE(standins::Install(work_ / "DconvertCon", standins::kDconvert));
  const struct {
    int code;
    const char* release;  // in the question; nullptr: converted
  } cases[] = {{15, nullptr}, {18, "2004"}, {21, "2007"}, {24, "2010"}, {32, "2018"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Ui().Reset();
    const std::string dwg = WriteDwg("v", c.code);
    if (c.release) {
      Ui().PushAnswer(plat::ui::kIdYes);
      ExpectGuide();
      EXPECT_EQ(Load(dwg), -1);
      EXPECT_EQ(Shown(), std::vector<std::string>{
                             std::string("EveryDWGがセットされていないため\n\n指定したバージョン(DWG ") +
                             c.release + ")を読込みできません。\n\n問題の解決方法を表示しますか？"});
    } else {
      EXPECT_EQ(Load(dwg), 0) << ::testing::PrintToString(Shown());
    }
  }
  // A name of 64 characters or more is refused by the DCONVERT programs.
  Ui().Reset();
  const std::string long_name(59, 'n');  // + ".DXF": 63 characters
  ASSERT_EQ(Load(WriteDwg(long_name)), 0);
  EXPECT_EQ(Load(WriteDwg(long_name + "m")), -1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"保存するファイル名が長すぎます。\n文字数=64 " + long_name +
                                              "m.DXF\n文字数が64文字未満なるようにしてください。"});
  EXPECT_EQ(Load(Cp932Literal(files_ + "missing.dwg")), -1);
  EXPECT_EQ(Shown().back(), "Open Error " + files_ + "missing.dwg");
}

TEST_F(DwgConverterTest, DconvertSavesADwgOnlyWhole) {
  ProgramSettings.sNEDW = 0;
  ProgramSettings.sNDCF = 1;
  TempFolder dconvert;
  std::snprintf(ProgramSettings.sNDCV, kMaxPath, "%s", dconvert.path().c_str());
  ASSERT_TRUE(standins::Install(dconvert / "DconvertCon.exe", standins::kDconvert));
  MakeFolders(work_ / "Temp");
  std::snprintf(ProgramSettings.DwgStagingDxfPath, kMaxPath, "%s", (work_ / "Temp/DtoD.DXF").c_str());
  ASSERT_TRUE(WriteFile(work_ / "Temp/DtoD.DXF", Sample()));
  const std::string target = files_ + kOdd + ".DWG";
  char dxf[kMaxPath];
  ASSERT_EQ(ConvertDxfToDwg(1, dxf, Cp932Literal(target).c_str(), "-acad13"), 0)
      << ::testing::PrintToString(Shown());
  EXPECT_EQ(QxDwgConverters.DconvertKind, 1);
  EXPECT_EQ(standins::RecordedArgs(dconvert.path()),
            (std::vector<std::string>{dconvert / "DconvertCon.exe", work_ / "Temp/DtoD.DXF",
                                      work_ / "Temp/DtoD.DWG", "-acad13", "-dwg"}));
  EXPECT_EQ(ReadFileOrEmpty(target), "AC1015" + Sample());
  EXPECT_FALSE(plat::fs::Exists(work_ / "Temp/DtoD.DWG"));

  ASSERT_TRUE(WriteFile(target, "the user's older DWG"));
  ASSERT_TRUE(standins::Behave(dconvert.path(), "fail"));
  EXPECT_EQ(ConvertDxfToDwg(0, dxf, Cp932Literal(target).c_str(), ""), -1);
  EXPECT_EQ(ReadFileOrEmpty(target), "the user's older DWG");
  EXPECT_EQ(Shown(), std::vector<std::string>{"DCONVERTを介した変換を失敗しました。\n" + target});
}

TEST_F(DwgConverterTest, AConverterSetByHandThatIsGoneFallsBackToTheSearch) {
  ProgramSettings.sNEDW = 4;
  std::snprintf(ProgramSettings.sNTFC, kMaxPath, "%s", (root_ / "gone/ODAFileConverter").c_str());
  TempFolder opt;
  MakeFolders(opt / "ODAFileConverter_25.6.0.0");
  ASSERT_TRUE(standins::Install(opt / "ODAFileConverter_25.6.0.0/ODAFileConverter",
                                standins::kFolderConverter));
  QxOdaDetection.OdaSearchFolders = {opt.path()};
  EXPECT_EQ(FindOdaConverter(), 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"手動で設定したODAFileConverterが見つかりません。\n" +
                                              root_ / "gone/ODAFileConverter" +
                                              "\n\n自動検索に切り替えします。"});
  EXPECT_EQ(ProgramSettings.sNEDW, 3);
  EXPECT_EQ(std::string(ProgramSettings.sNTFC), opt / "ODAFileConverter_25.6.0.0/ODAFileConverter");

  // Nothing anywhere: the question offers the installation page.
  Ui().Reset();
  TempFolder empty;
  QxOdaDetection.OdaSearchFolders = {empty.path()};
  plat::sys::ScopedEnv path("PATH", empty.path().c_str());
  ProgramSettings.sNEDW = 0;
  ProgramSettings.sNTFF = 1;
  Ui().PushAnswer(plat::ui::kIdNo);
  EXPECT_EQ(FindOdaConverter(), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"DWGデータを扱うためにはODAFileConverterが必要です。"
                                              "\r\n\r\n入手方法のURLを開きますか？"});
  EXPECT_EQ(QxOdaDetection.OdaConverterMode, kOdaNothing);
  // No clears the notice: the next start asks nothing.
  EXPECT_EQ(ProgramSettings.sNTFF, 0);
  Ui().Reset();
  EXPECT_EQ(FindOdaConverter(), 0);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
