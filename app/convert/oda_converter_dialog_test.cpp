#include "app/convert/oda_converter_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/convert/dwg_converters.h"
#include "core/messages.h"
#include "core/oda_detection.h"
#include "core/settings.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"

namespace {

using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::TempFolder;
using plat::testing::Ui;

// Repeated here because the dialog's own constants sit in an unnamed namespace of its source file.
constexpr int kGuide = 1754;
constexpr int kMode = 1759;
constexpr int kAutoSet = 1121;
constexpr int kManualSet = 1120;
constexpr int kInstallHelp = 1119;

class OdaConverterDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetOdaDetectionState();
    Ui().Reset();
    // Converters in the machine's usual folders are thus not found. PATH is still searched, so a
    // test that expects no converter at all must replace PATH as well.
    QxOdaDetection.OdaSearchFolders = {opt_.path()};
  }
  void TearDown() override {
    // No problems and nothing unused means that the scripted dialogs and file answers were really
    // asked for. A dialog that never opened would fail here.
    EXPECT_TRUE(dialogs_.problems().empty());
    EXPECT_EQ(dialogs_.unused(), 0u);
    // Puts the real network check back after a test that replaced it.
    plat::sys::SetNetworkStateForTests(nullptr);
    ResetProgramSettings();
    ResetOdaDetectionState();
  }
  // A converter version folder in the search place, with its program.
  std::string Converter(const std::string& folder) {
    std::filesystem::create_directories(opt_ / folder);
    const std::string program = opt_ / (folder + "/ODAFileConverter");
    EXPECT_TRUE(plat::testing::WriteFile(program, "#!/bin/sh\n"));
    // Done after the write, which creates the file; the execute right makes it a runnable program.
    chmod(program.c_str(), 0755);
    return program;
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : Ui().shown()) texts.push_back(r.text);
    return texts;
  }
  // Runs the dialog with `step`, then OK.
  void Run(const std::function<void(DialogDriver&)>& step) {
    // Registered before DoModal, which returns only once the dialog is closed. The lambda may hold
    // `step` by reference because it runs inside this call.
    dialogs_.Expect(241, [&](DialogDriver& d) {
      step(d);
      // Shows that the clicks in `step` did not close the dialog.
      EXPECT_TRUE(d.open());
      d.Click(plat::ui::kIdOk);
    });
    // A new dialog for each run, so OnInitDialog builds the texts from the settings the test has
    // just made.
    COdaConverterDlg dialog;
    EXPECT_EQ(dialog.DoModal(), plat::ui::kIdOk);
  }

  TempFolder opt_;
  HeadlessDialogs dialogs_;
};

TEST_F(OdaConverterDialogTest, TheGuideTellsTheStateOfTheConverter) {
  const std::string found = Converter("ODAFileConverter_25.6.0.0");
  std::strcpy(ProgramSettings.sNTFC, found.c_str());
  ProgramSettings.sNEDW = 3;
  QxOdaDetection.OdaConverterMode = kOdaNew;
  // Starts at 0 so that the check after the run can see the dialog set it to 1.
  ProgramSettings.sNTFF = 0;
  Run([&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().WindowText(), "DWG変換するには");
    EXPECT_EQ(d.dialog().ItemText(kMode), "現在のモード\r\nODAFileConverter等を\r\n【自動検索】");
    // Compared whole, so that the order of the lines, the empty lines and the missing break at the
    // end are covered too. The table below looks just for single lines.
    EXPECT_EQ(d.dialog().ItemText(kGuide),
              "■ＤＷＧ変換にはODAFileConverterが必要です\r\n"
              "[ODAFileConverterのインストールについて]ボタンで解説を開きます。\r\n"
              "\r\n"
              "■【自動検索】は常に最新のODAFileConverterを検索します\r\n"
              "【自動検索】モードの時はOrdavin起動時に最新のODAFileConverterを検索・セットします。\r\n"
              "\r\n"
              "ＤＷＧ変換可否　　　　　　　　　　◎ＤＷＧ変換可能　　　ＤＷＧ変換不可\r\n"
              "\r\n"
              "ODAFileConverter等セットモード　　◎自動検索　　　　　　手動セット\r\n"
              "\r\n"
              "vcruntime140_1.dllの有無　　　　　◎runtime140有り　　　runtime140無し\r\n"
              "\r\n"
              "vcruntime140_1.dllの併用　　　　　◎runtime140必須　　　runtime140不要\r\n"
              "\r\n"
              "\r\n"
              "■使用中のＤＷＧ変換用コンバータについて\r\n"
              "\r\n"
              "収納フォルダ\r\n"
              "　　　" + opt_ / "ODAFileConverter_25.6.0.0/" + "\r\n"
              "\r\n"
              "使用するコンバーター(手動でODAFileConverter以外を指定可能)\r\n"
              "　　　ODAFileConverter");
  });
  EXPECT_EQ(ProgramSettings.sNTFF, 1) << "the next detection shows its notices again";

  struct Case {
    const char* name;
    int nedw;
    int mode;
    const char* ntfc;
    const char* mode_text;
    std::vector<std::string> lines;  // lines the guide holds
  };
  // The cases cross NEDW with the detected mode. Mode kOdaNothing is impossible with NEDW 0 but
  // possible with 4; kOdaNewNoRuntime with NEDW 3 is impossible although the mode text still says
  // automatic. The entry for the empty path spans a line break to prove that nothing follows the
  // indent.
  const Case cases[] = {
      {"nothing found",
       0,
       kOdaNothing,
       "",
       "ODAFileConverter\r\nを\r\n検出できません",
       {"ＤＷＧ変換可否　　　　　　　　　　　ＤＷＧ変換可能　　◎ＤＷＧ変換不可",
        "■ODAFileConverter等を自動認識しない時の対処方法",
        "Ordavinは【自動検索】モード(初期状態)の時、ODAFileConverterとTeighaFileConverterを「" +
            opt_.path() +
            "」のフォルダ内と、PATHの通ったフォルダから検索します。検索できなかった時は"
            "【ＤＷＧ変換不可】表示されます。"}},
      {"set by hand counts as possible whatever was detected, even when gone",
       4,
       kOdaNothing,
       "/tools/ODAFileConverter",
       "現在のモード\r\nODAFileConverter等を\r\n(手動セット)",
       {"ＤＷＧ変換可否　　　　　　　　　　◎ＤＷＧ変換可能　　　ＤＷＧ変換不可",
        "ODAFileConverter等セットモード　　　自動検索　　　　　◎手動セット",
        "vcruntime140_1.dllの併用　　　　　　runtime140必須　　◎runtime140不要",
        "　　　/tools/", "　　　ODAFileConverter"}},
      {"set by hand, empty path", 4, kOdaNew, "", "現在のモード\r\nODAFileConverter等を\r\n(手動セット)",
       {"■使用中のＤＷＧ変換用コンバータについて", "収納フォルダ\r\n　　　\r\n"}},
      {"only new converters without their run time", 3, kOdaNewNoRuntime, "",
       "現在のモード\r\nODAFileConverter等を\r\n【自動検索】",
       {"◎ＤＷＧ変換不可", "■ODAFileConverter等を自動認識しない時の対処方法"}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since the checks run inside a shared lambda.
    SCOPED_TRACE(c.name);
    ProgramSettings.sNEDW = c.nedw;
    QxOdaDetection.OdaConverterMode = c.mode;
    std::strcpy(ProgramSettings.sNTFC, c.ntfc);
    Run([&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().ItemText(kMode), c.mode_text);
      const std::string guide = d.dialog().ItemText(kGuide);
      for (const std::string& line : c.lines) {
        EXPECT_NE(guide.find(line), std::string::npos) << line << "\n" << guide;
      }
    });
  }
}

TEST_F(OdaConverterDialogTest, AutomaticSet) {
  // It exists from the start, so the first step proves that no search ran: NTFC keeps the /usr/bin
  // path instead of taking this one.
  const std::string found = Converter("ODAFileConverter 25.6.0");
  // Already automatic: said so, nothing searched.
  ProgramSettings.sNEDW = 3;
  std::strcpy(ProgramSettings.sNTFC, "/usr/bin/ODAFileConverter");
  Run([](DialogDriver& d) { d.Click(kAutoSet); });
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         "すでにODAFileConvertの自動セット設定済みです。\r\n\r\n"
                         "現在のODAFileConvertセット状態\r\n\r\n/usr/bin/ODAFileConverter"});
  EXPECT_STREQ(ProgramSettings.sNTFC, "/usr/bin/ODAFileConverter");

  // Not set: the search sets the converter it finds and the texts show it at once.
  Ui().Reset();
  ProgramSettings.sNEDW = 0;
  Run([&](DialogDriver& d) {
    // The texts are read while the same dialog is still open, which shows that the handler rebuilt
    // them and not the next opening.
    d.Click(kAutoSet);
    EXPECT_EQ(d.dialog().ItemText(kMode), "現在のモード\r\nODAFileConverter等を\r\n【自動検索】");
    EXPECT_NE(d.dialog().ItemText(kGuide).find("　　　" + opt_ / "ODAFileConverter 25.6.0/"),
              std::string::npos);
  });
  EXPECT_EQ(ProgramSettings.sNEDW, 3);
  EXPECT_EQ(std::string(ProgramSettings.sNTFC), found);
  EXPECT_EQ(Shown(), std::vector<std::string>{"以下のODAFileConverterをセットしました。\r\n" + found +
                                              "\r\n\r\n今後はOrdavin起動時にチェック・セットします。"});

  // Nothing to find.
  Ui().Reset();
  std::filesystem::remove_all(opt_ / "ODAFileConverter 25.6.0");
  TempFolder empty;
  // An empty folder as PATH keeps a converter installed on the machine from being found.
  plat::sys::ScopedEnv path("PATH", empty.path().c_str());
  // Not 3, which would return before the search. The 4 must survive the failed search.
  ProgramSettings.sNEDW = 4;
  Run([](DialogDriver& d) { d.Click(kAutoSet); });
  EXPECT_EQ(Shown(), std::vector<std::string>{"ODAFileConverterを検出できませんでした。"});
  EXPECT_EQ(ProgramSettings.sNEDW, 4);

  // Values of the older routes beyond 4: nothing at all.
  Ui().Reset();
  // 5 is above 4, so the handler returns without a search or a message.
  ProgramSettings.sNEDW = 5;
  Run([](DialogDriver& d) { d.Click(kAutoSet); });
  EXPECT_TRUE(Shown().empty());
}

TEST_F(OdaConverterDialogTest, ManualSetTakesOnlyAConverterProgram) {
  const std::string program = Converter("ODAFileConverter 21.6.0");
  struct Case {
    std::vector<std::string> chosen;  // empty: Cancel
    int nedw;
    std::string ntfc;
  };
  // The order counts, because nothing is reset between the cases: the refused and the cancelled
  // choice come while NEDW is 0 and NTFC empty, and would find 4 and a path after an accepted one.
  // The last file is never created, so the choice is judged by its name, with the extension
  // allowed.
  const Case cases[] = {
      {{opt_ / "tool/other"}, 0, ""},
      {{}, 0, ""},
      {{program}, 4, program},
      {{opt_ / "x/TeighaFileConverter.EXE"}, 4, opt_ / "x/TeighaFileConverter.EXE"},
  };
  for (const Case& c : cases) {
    // Queued before the run, because the click opens the file dialog while DoModal is still
    // running.
    dialogs_.AnswerFileDialog(c.chosen);
    Run([&](DialogDriver& d) {
      d.Click(kManualSet);
      if (c.nedw == 4) {
        EXPECT_EQ(d.dialog().ItemText(kMode), "現在のモード\r\nODAFileConverter等を\r\n(手動セット)");
      }
    });
    EXPECT_EQ(ProgramSettings.sNEDW, c.nedw);
    EXPECT_EQ(std::string(ProgramSettings.sNTFC), c.ntfc);
  }
  // Guards the [0] below, which would be out of range if no file dialog had been opened.
  ASSERT_FALSE(dialogs_.file_requests().empty());
  EXPECT_EQ(dialogs_.file_requests()[0].title,
            "ODAFileConverterもしくはTeighaFileConverterを指定してください");
  // With no converter set yet, the first file dialog starts in the search folder.
  EXPECT_EQ(dialogs_.file_requests()[0].folder, opt_.path());
  // A refused program leaves the settings alone without a message box.
  EXPECT_TRUE(Shown().empty());
}

TEST_F(OdaConverterDialogTest, InstallHelpOpensThePageAndStays) {
  // With the network reported as absent, the click ends in a message and no browser is started.
  // Run itself checks that the dialog is still open afterwards.
  plat::sys::SetNetworkStateForTests([] { return false; });
  Run([](DialogDriver& d) { d.Click(kInstallHelp); });
  EXPECT_EQ(Shown(), std::vector<std::string>{"インターネットに接続されていません"});
}

}  // namespace
