// Taldrin started from the main window: where it is found, the DXF handed over as one
// argument in its own folder, and a DWG converted first with its DXF kept for Taldrin.
#include "app/start/taldrin_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "app/convert/converter_standins_test_support.h"
#include "app/convert/dwg_converters.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/oda_detection.h"
#include "core/settings.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

namespace standins = converter_standins;
using plat::testing::Ui;
using plat::text::Cp932Literal;

// A Taldrin stand-in: records its argument count, arguments and folder.
constexpr const char* kTaldrinStandin = R"(#!/bin/sh
printf '%s|%s|%s\n' "$#" "$*" "$PWD" > "${0%/*}/started.part" && mv "${0%/*}/started.part" "${0%/*}/started"
)";

class TaldrinLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work_.path().c_str());
    std::snprintf(QxFolders.ConverterFolder, kMaxPath, "%s", (root_.path() + "conv/").c_str());
    std::filesystem::create_directories(root_.path() + "conv");
    std::filesystem::create_directories(root_.path() + "oda");
    std::filesystem::create_directories(root_.path() + "drawings dir");
    ASSERT_TRUE(standins::Install(root_ / "oda/ODAFileConverter", standins::kFolderConverter));
    ASSERT_TRUE(standins::Install(tools_ / "taldrin", kTaldrinStandin));
    ProgramSettingsState& s = ProgramSettings;
    std::snprintf(s.sNTFC, kMaxPath, "%s", (root_ / "oda/ODAFileConverter").c_str());
    s.sNEDW = 3;
    s.sNTFF = 0;
    std::snprintf(s.sNTLD, kMaxPath, "%s", tools_.path().c_str());
  }
  void TearDown() override {
    // A dialog nobody expected and a scripted answer nobody used both fail the test, so each test
    // must queue exactly the dialogs it causes.
    for (const std::string& p : dialogs_.problems()) ADD_FAILURE() << p;
    EXPECT_EQ(dialogs_.unused(), 0u);
    ResetAll();
  }
  // The settings, folders, messages and converter states are globals, so they are cleared before
  // and after each test to keep one from leaking into the next.
  static void ResetAll() {
    ResetProgramSettings();
    ResetFolderState();
    ResetMessageLog();
    ResetDwgConverterState();
    ResetOdaDetectionState();
    Ui().Reset();
  }
  // What the stand-in recorded, waited for (it runs without being waited for).
  std::string Started() const { return plat::testing::AwaitFile(tools_ / "started"); }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : Ui().shown()) texts.push_back(r.text);
    return texts;
  }

  plat::testing::TempFolder root_;
  plat::testing::TempFolder work_;
  plat::testing::TempFolder tools_;
  // Passed as `beside` when Taldrin must not be found there; an empty string would make
  // FindTaldrin look in the test program's own folder instead.
  plat::testing::TempFolder empty_;
  plat::headless::HeadlessDialogs dialogs_;
};

// Each row fixes where the program lies and what the user answers, then checks the result together
// with the exact messages in order. A cancelled chooser adds no message, while a folder without
// Taldrin adds one.
TEST_F(TaldrinLinkTest, FindsTaldrinInItsFolderBesideTheProgramOrWhereTheUserSays) {
  struct Case {
    const char* what;
    bool in_ntld;
    bool beside;
    std::vector<int> answers;
    std::optional<std::string> chosen;  // the folder chooser's answer
    int result;
    std::vector<std::string> shown;
  };
  const std::string tools = tools_.path();
  // The chooser's answer comes without a closing slash, so the last row also proves that
  // FindTaldrin adds it before joining the name.
  const std::string no_folder = tools.substr(0, tools.size() - 1);
  const Case cases[] = {
      {"in NTLD", true, false, {}, std::nullopt, 0, {}},
      {"beside the program", false, true, {}, std::nullopt, 0, {}},
      {"nowhere, not looked for", false, false, {plat::ui::kIdNo}, std::nullopt, -1,
       {"taldrinを見つけられませんでした。ご自分で探しますか？",
        "DXFファイル解析を行うにはtaldrinが必要です。"}},
      {"nowhere, the chooser cancelled", false, false, {plat::ui::kIdYes}, std::nullopt, -1,
       {"taldrinを見つけられませんでした。ご自分で探しますか？"}},
      {"nowhere, a folder without it", false, false, {plat::ui::kIdYes}, root_.path() + "conv",
       -1,
       {"taldrinを見つけられませんでした。ご自分で探しますか？",
        "指定されたフォルダに\ntaldrinが見つかりません"}},
      {"nowhere, the folder that has it", false, false, {plat::ui::kIdYes}, no_folder, 0,
       {"taldrinを見つけられませんでした。ご自分で探しますか？"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ui().Reset();
    // The work folder holds no Taldrin, so pointing NTLD at it replaces the fixture's valid folder
    // with one where the search fails.
    std::snprintf(ProgramSettings.sNTLD, kMaxPath, "%s",
                  (c.in_ntld ? tools_.path() : work_.path()).c_str());
    for (int a : c.answers) Ui().PushAnswer(a);
    // The chooser opens only after a Yes. An answer queued for the other rows would stay unused
    // and fail TearDown; nullopt stands for Cancel.
    if (!c.answers.empty() && c.answers[0] == plat::ui::kIdYes) dialogs_.AnswerFolder(c.chosen);
    std::string program;
    EXPECT_EQ(FindTaldrin(&program, c.beside ? tools_.path() : empty_.path()), c.result);
    EXPECT_EQ(Shown(), c.shown);
    if (c.result == 0) {
      EXPECT_EQ(program, tools_ / "taldrin");
    }
    if (c.chosen && c.result == 0) {
      EXPECT_EQ(std::string(ProgramSettings.sNTLD), tools_.path());
    }
  }
}

TEST_F(TaldrinLinkTest, DxfGoesToTaldrinAsOneArgumentInItsFolder) {
  // Both the folder and the file name hold a blank. Were the path split at blanks, the recorded
  // argument count would be 3 instead of 1.
  const std::string dxf = root_.path() + "drawings dir/my plan.dxf";
  ASSERT_TRUE(plat::testing::WriteFile(dxf, "0\nEOF\n"));
  dialogs_.AnswerFileDialog({dxf});
  AnalyseDxfInTaldrin();
  const std::string folder = root_.path() + "drawings dir";
  // The record reads count, arguments, working folder. The shell's folder has no closing slash,
  // whereas the stored NRDX below keeps one.
  EXPECT_EQ(Started(), "1|" + dxf + "|" + folder + "\n");
  EXPECT_EQ(std::string(ProgramSettings.sNRDX), folder + "/");

  // Cancel in the file dialog starts nothing.
  std::remove((tools_ / "started").c_str());
  dialogs_.AnswerFileDialog({});
  AnalyseDxfInTaldrin();
  // A start that must not happen leaves nothing to wait for, so the test allows a stray process a
  // moment to write its record.
  usleep(100 * 1000);
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(tools_ / "started"), "");
}

TEST_F(TaldrinLinkTest, DwgIsConvertedAndItsDxfKeptForTaldrin) {
  const std::string sample =
      plat::testing::ReadFileOrEmpty(plat::testing::SourcePath("samples/sample.dxf"));
  const std::string dwg = root_.path() + "drawings dir/site.dwg";
  // The fake DWG carries the sample's text, so the kept DXF can be compared with the sample byte
  // for byte after the conversion.
  ASSERT_TRUE(plat::testing::WriteFile(dwg, standins::FakeDwg(15, sample)));
  dialogs_.AnswerFileDialog({dwg});
  AnalyseDwgInTaldrin();
  const std::string kept = work_.path() + "site.dxf";
  // Taldrin runs in the work folder, not beside the DWG, because the working folder follows the
  // DXF it is given.
  EXPECT_EQ(Started(), "1|" + kept + "|" + work_.path().substr(0, work_.path().size() - 1) + "\n");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(kept), sample);

  // A converter that fails: the message, nothing started.
  std::remove((tools_ / "started").c_str());
  ASSERT_TRUE(plat::testing::WriteFile(root_ / "oda/behaviour", "fail"));
  dialogs_.AnswerFileDialog({dwg});
  // The converter's failure offers its settings dialog.
  dialogs_.Expect(241, [](plat::headless::DialogDriver& d) { d.Click(plat::ui::kIdOk); });
  AnalyseDwgInTaldrin();
  usleep(100 * 1000);
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(tools_ / "started"), "");
  EXPECT_FALSE(Shown().empty());
}

}  // namespace
