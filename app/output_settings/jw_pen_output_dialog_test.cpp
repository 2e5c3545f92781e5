// The Jw_cad screen and printer pen dialog and Qov.jwf, driven headless.
#include "app/output_settings/jw_pen_output_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/start/window_test_support.h"
#include "core/settings_jw_environment.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

namespace {

using plat::headless::DialogDriver;
using plat::text::Cp932Literal;
namespace ui = plat::ui;

constexpr const char* kJwKey = "Software\\Jw_cad\\jw_win\\Folder";

// Each test starts from default settings, no Jw_cad folder in the registry and the automatic
// reference off, so a test that needs one of these sets it up itself.
class JwPenOutputDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    SetDefaultSettings(0);
    ResetJwPenOutputState();
    // Removed before and after each test, since a leftover folder would make the next lookup find
    // a file.
    plat::sys::RegistryDeleteKey(plat::sys::Hive::kCurrentUser, kJwKey);
    ProgramSettings.s7PSC = 0;
  }
  void TearDown() override {
    plat::sys::RegistryDeleteKey(plat::sys::Hive::kCurrentUser, kJwKey);
    WindowTest::TearDown();
  }
  // Jw_cad's folder (the work folder) with a Jw_win.jwf holding `scomm2`.
  void JwWin(const std::string& scomm2) {
    const std::string folder = program_.path();
    // The last character of the path, its closing separator, is left out of the registry value.
    ASSERT_TRUE(plat::sys::RegistryWrite(plat::sys::Hive::kCurrentUser, kJwKey, "JWF",
                                         folder.substr(0, folder.size() - 1)));
    ASSERT_TRUE(plat::testing::WriteFile(program_ / "Jw_win.jwf", scomm2 + "\r\n"));
  }
  // The step is queued first because DoModal returns only after the dialog has closed. The dialog
  // is built here too, so settings must be prepared before Run.
  int Run(const std::function<void(DialogDriver&)>& step) {
    dialogs_.Expect(212, step);
    return CJwPenOutputDlg().DoModal();
  }
};

TEST_F(JwPenOutputDialogTest, QovJwfHoldsTheStoredPensLineByLine) {
  ui::Dialog* seen = nullptr;
  // Queued ahead of Run, since the question appears while the dialog is still running, after the
  // file is written.
  plat::testing::Ui().PushAnswer(ui::kIdNo);  // do not show the file
  Run([&](DialogDriver& d) {
    seen = &d.dialog();
    // 300 modulo 256 is 44, and width 9 lies outside 1 to 5, so it falls back to 1.
    d.Type(1360, "300");   // screen red of pen 1: stored as 44
    d.Type(1046, "9");     // screen width of pen 1: stored as 1
    d.Type(1012, "7");     // printer width of pen 1
    d.Click(1408);         // the radii can be typed
    // 1.25 is exactly halfway between two one-decimal values and is printed as 1.2 in the expected
    // file.
    d.Type(1013, "1.25");  // printer point radius of pen 1
    d.Click(1357);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.s7DC[1], 44 + 255 * 256 + 255 * 65536);
  EXPECT_EQ(ProgramSettings.s7DW[1], 1);
  const std::string expected = Cp932Literal(
      "#Ordavinが生成したＪＷＦファイル\r\n"
      "#線色要素を読み込む                              ↓\r\n"
      "S_COMM_1 =    30    0    0    0    0    0    0    1    1 \r\n"
      "#線描画の最大幅（1～100）or 線の幅の単位 1/N mm(-1～-100)\r\n"
      "S_COMM_2=  0  100  0  0  0  0  0  0  0\r\n"
      "#画面線色要素設定（0～255)と線幅（1～16)を記述\r\n"
      "#             赤   緑   青  線幅\r\n"
      "LCOLLOR_1 =   44  255  255    1\r\n"
      "LCOLLOR_2 =  255  255  255    1\r\n"
      "LCOLLOR_3 =    0  255    0    1\r\n"
      "LCOLLOR_4 =  255  255    0    1\r\n"
      "LCOLLOR_5 =  255    0  255    1\r\n"
      "LCOLLOR_6 =    0    0  255    1\r\n"
      "LCOLLOR_7 =    0  128  128    1\r\n"
      "LCOLLOR_8 =  255    0    0    1\r\n"
      "#  グレー\r\n"
      "LCOLLOR_G =  128  128  128\r\n"
      "#  背景色\r\n"
      "LCOLLOR_B =    0    0    0\r\n"
      "#\r\n"
      "#プリンタ出力の線色要素設定(0～255)、線幅(1～64)及び実点半径(0.1～10.0)\r\n"
      "#            赤   緑   青  線幅  実点半径\r\n"
      "PCOLLOR_1 =   0  255  255    7     1.2 \r\n"
      "PCOLLOR_2 =   0    0    0    2     0.3 \r\n"
      "PCOLLOR_3 =   0  255    0    2     0.4 \r\n"
      "PCOLLOR_4 = 255  255    0    2     0.5 \r\n"
      "PCOLLOR_5 = 255    0  255    2     0.5 \r\n"
      "PCOLLOR_6 =   0    0  255    2     0.5 \r\n"
      "PCOLLOR_7 =   0  128  128    2     0.5 \r\n"
      "PCOLLOR_8 = 255    0    0    2     0.5 \r\n"
      "#  グレー\r\n"
      "PCOLLOR_G =  64   64   64 \r\n");
  // Compared byte for byte, which also covers the CP932 encoding, the CR LF line ends and the
  // spacing.
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(program_ / "Qov.jwf"), expected);
  const auto& shown = plat::testing::Ui().shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, program_ / "Qov.jwf" + "を作成しました\nメモ帳で内容を表示しますか？");
}

TEST_F(JwPenOutputDialogTest, EscapeExplainsAndOnlyOkLeaves) {
  Run([](DialogDriver& d) {
    d.Type(1360, "12");
    d.Escape();
    EXPECT_TRUE(d.open());
    d.CloseBox();
    EXPECT_TRUE(d.open());
    // Id 1361 is the red of screen pen 2. The failed OK must leave the dialog open, and the 12
    // typed earlier for pen 1 must still be there for the second OK.
    d.Type(1361, "x");  // not a number: OK stays and nothing is applied
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());
    d.Type(1361, "13");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.s7DC[2] & 0xFF, 13);
  EXPECT_EQ(ProgramSettings.s7DC[1] & 0xFF, 12);
  const auto& shown = plat::testing::Ui().shown();
  ASSERT_GE(shown.size(), 2u);
  // The first box shown is the explanation, which proves that Esc was answered with the help text.
  EXPECT_EQ(shown[0].text.rfind("現在の設定値をJW_WIN上で利用できるように", 0), 0u);
}

// Covers the three lookup results. The negative case gives 5 -> 50 and the second look leaves 50
// alone; the positive one divides twice like the failed lookup, 150 -> 15 -> 1.
TEST_F(JwPenOutputDialogTest, AutomaticReferenceOfJwWin) {
  struct Case {
    const char* what;
    std::string jw_win;  // empty: no Jw_cad in the registry
    int width_in, width_out;
    int wwm;
    bool check_on;
  };
  const Case cases[] = {
      {"no Jw_cad", "", 150, 1, 0, false},  // the reference runs twice: 150 -> 15 -> 1
      {"negative", "S_COMM_2=  0  -100  0", 5, 50, 1, true},
      {"positive", "S_COMM_2=  0  100  0", 150, 1, 0, false},
  };
  for (const Case& c : cases) {
    // Run again for each case, so that the registry key, settings and lookup result of the
    // previous one are gone.
    SetUp();
    if (!c.jw_win.empty()) JwWin(c.jw_win);
    // Set before the dialog is built, because the constructor takes the check from it.
    ProgramSettings.s7PSC = 1;
    ProgramSettings.s7WW[1] = c.width_in;
    // Kept for the case without Jw_cad, where the message appears in the field but must not
    // replace the held line.
    const std::string held = ProgramSettings.s7COM;
    Run([&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().Check(1407), c.check_on ? 1 : 0) << c.what;
      EXPECT_FALSE(d.dialog().IsItemEnabled(1407)) << c.what;
      if (c.jw_win.empty()) {
        EXPECT_EQ(d.dialog().ItemText(1406), "Jw_win.jwfが無いか、S_COMM_2が未定義です。") << c.what;
      }
      // Applied at once, whatever happens next.
      EXPECT_EQ(ProgramSettings.s7WW[1], c.width_out) << c.what;
      d.Click(1622);  // turning it off undoes nothing
      EXPECT_TRUE(d.dialog().IsItemEnabled(1407));
      d.Click(ui::kIdOk);
    });
    EXPECT_EQ(ProgramSettings.s7WW[1], c.width_out) << c.what;
    EXPECT_EQ(ProgramSettings.s7WWM, c.wwm) << c.what;
    // The click on 1622 stored 0 directly, and OK stores the same value again.
    EXPECT_EQ(ProgramSettings.s7PSC, 0) << c.what;
    if (c.jw_win.empty()) {
      EXPECT_EQ(std::string(ProgramSettings.s7COM), held) << "a failure is not kept as the line";
      EXPECT_EQ(QxJwPenOutput.JwWinReference, -1);
    } else {
      // The line read from the file has also been parsed, so its second number is available here.
      EXPECT_EQ(QxJwEnvironment.SComm2Values[1], c.wwm ? -100 : 100) << c.what;
    }
  }
}

TEST_F(JwPenOutputDialogTest, MillimetreCheckScalesWidthsAndTheSComm2Number) {
  ProgramSettings.s7WW[1] = 3;
  // 150 is the first width that the switch to 1/100 mm leaves alone, while 3 is multiplied by ten.
  ProgramSettings.s7WW[2] = 150;
  Run([](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsItemEnabled(1013));  // radii only with 1408
    d.Click(1408);
    EXPECT_TRUE(d.dialog().IsItemEnabled(1013));
    d.Click(1407);
    EXPECT_EQ(d.dialog().ItemText(1012), "30");
    EXPECT_EQ(d.dialog().ItemText(1016), "150");
    // Already changed while the dialog is open, before OK.
    EXPECT_EQ(QxJwEnvironment.SComm2Values[1], -100);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.s7WW[1], 30);
  EXPECT_EQ(ProgramSettings.s7WWM, 1);
  EXPECT_EQ(ProgramSettings.s7WWP, 1);
}

TEST_F(JwPenOutputDialogTest, ColoursPresetsAndReset) {
  // Answers are used in order: this one for printer pen 1, the next for the screen background.
  dialogs_.AnswerColour(0x00336699u);
  dialogs_.AnswerColour(std::nullopt);  // Cancel: the start colour is stored again
  ProgramSettings.s7WW[3] = 40;
  Run([](DialogDriver& d) {
    d.Click(1119);  // printer pen 1
    EXPECT_EQ(ProgramSettings.s7WC[1], 0x336699);
    // Red is the lowest byte of 0x336699, and 0x99 is 153.
    EXPECT_EQ(d.dialog().ItemText(1347), "153");
    d.Click(1137);  // screen background
    EXPECT_EQ(ProgramSettings.s7DC[0], 0);
    d.Click(1394);  // white background preset, applied on OK
    EXPECT_EQ(d.dialog().ItemText(1369), "255");
    // The field already shows 255 but the setting is still 0, because a preset waits for OK,
    // unlike a picked colour.
    EXPECT_EQ(ProgramSettings.s7DC[0], 0);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.s7DC[0], 0xFFFFFF);
  // Grey is row 8 of the preset and entry 9 of the settings; 192 in all three channels is
  // 0xC0C0C0.
  EXPECT_EQ(ProgramSettings.s7DC[9], 0xC0C0C0);

  // Answers the confirmation of the reset button, id 4; any other answer would leave the values
  // alone.
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  Run([](DialogDriver& d) {
    d.Click(4);
    EXPECT_EQ(d.dialog().ItemText(1369), "0");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.s7DC[0], 0);
  // Red 0, green 255 and blue 255, with blue in the highest of the three bytes.
  EXPECT_EQ(ProgramSettings.s7WC[1], 0xFFFF00);
  // The 40 set above is replaced by 2 and not 20, as the 1/100 mm box is off.
  EXPECT_EQ(ProgramSettings.s7WW[3], 2);
  EXPECT_EQ(ProgramSettings.s7WP[1], 0.5);
  // Entry 9 has no radius field in the dialog, so this value can only come from the reset loop
  // itself.
  EXPECT_EQ(ProgramSettings.s7WP[9], 0.2);
}

}  // namespace
