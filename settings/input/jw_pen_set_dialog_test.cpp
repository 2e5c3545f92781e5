/*
 * Drives dialog 174 through the headless dialog driver and checks what reaches the settings in
 * memory and the file Mirk.CFG. A test queues its script with Expect, then DoModal opens the
 * dialog and runs it, so scripts and prepared answers have to be in place before DoModal. The
 * scripts work by control id and compare item texts, while the checks after DoModal read
 * ProgramSettings, QxPalette and the written file. These globals are shared by the tests, which is
 * why the fixture resets them before each one.
 */
#include "settings/input/jw_pen_set_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/colour_tables.h"
#include "core/folders.h"
#include "core/settings.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "settings/input/colour_palette_dialog.h"
#include "store/jw_read_options.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

// Rows are counted from 0 here. From the eighth row on, the ids of the two buttons interleave
// (1139 change, 1140 up, 1141 change), so they need tables, whereas the other controls are a base
// plus r.
constexpr int kUp[10] = {1132, 1133, 1134, 1135, 1136, 1137, 1138, 1140, 1142, 1144};
constexpr int kChange[10] = {1125, 1126, 1127, 1128, 1129, 1130, 1131, 1139, 1141, 1143};
int Down(int r) { return 1145 + r; }
int Lineweight(int r) { return 1169 + r; }
int Note(int r) { return 1179 + r; }

class JwPenSetDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetFolderState();
    ResetJwReadOptions();
    ResetPaletteState();
    plat::testing::Ui().Reset();
    SetDefaultSettings(0);
    // The work folder has to be set before WriteSettings, which then writes Mirk.CFG into the
    // temporary folder, where the first dialog test reads it back.
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    WriteSettings(0);  // a settings file exists, as after the program's first start
  }
  void TearDown() override { EXPECT_TRUE(dialogs_.problems().empty()); }
  plat::testing::TempFolder work_;
  HeadlessDialogs dialogs_;
};

TEST(JwPenWidthStepTest, StepsWrapAndSkip) {
  struct Case {
    double from;
    bool up;
    double to;
  };
  const Case cases[] = {{0.1, false, 2.4}, {2.4, true, 0.1}, {1.0, false, 0.9}, {0.9, true, 1.0},
                        {0.5, true, 0.6},  {2.3, true, 2.4}, {0.2, false, 0.1}};
  // The comparison is exact, so a step must yield the same double as the literal; a sum such as
  // 0.1 + 0.2 would not do.
  for (const Case& c : cases) EXPECT_EQ(StepJwPenWidth(c.from, c.up), c.to) << c.from << c.up;
  // Many steps never drift off whole tenths.
  double w = 0.1;
  // A round has 24 widths, so 100 steps pass the wrap four times and end four steps above 0.1, at
  // 0.5.
  for (int i = 0; i < 100; ++i) w = StepJwPenWidth(w, true);
  EXPECT_EQ(w * 10, std::round(w * 10));
}

TEST_F(JwPenSetDialogTest, StepsAndOkStoreTheLineweightsAndWriteTheFile) {
  // s7LW counts from 0, so entry 0 belongs to pen 1, entry 8 to the auxiliary pen and entry 9 to
  // grey.
  ProgramSettings.s7LW[0] = 10;  // 1.0: 0.25 mm below it
  ProgramSettings.s7LW[1] = 1;
  ProgramSettings.s7LW[9] = 0;
  ProgramSettings.s7LW[8] = 1;
  dialogs_.Expect(174, [](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_EQ(dlg.ItemText(Note(1)), "規定値");
    EXPECT_EQ(dlg.ItemText(Note(9)), "");  // 0 shows a lineweight of 0 with no note
    d.Click(Down(0));
    EXPECT_EQ(dlg.ItemText(Lineweight(0)), "0.25");  // index 9
    d.Click(Down(1));  // 0.1 wraps to 2.4: index 24, 2 mm
    EXPECT_EQ(dlg.ItemText(Lineweight(1)), "2");
    d.Click(kUp[9]);  // 0.1: AutoCAD's default lineweight
    EXPECT_EQ(dlg.ItemText(Note(9)), "規定値");
    d.Click(kUp[8]);  // 0.2: index 2 has no lineweight of its own, 0
    EXPECT_EQ(dlg.ItemText(Note(8)), "     ");
    EXPECT_EQ(dlg.ItemText(Lineweight(8)), "0");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CJwPenSetDlg().DoModal(), ui::kIdOk);
  EXPECT_EQ(ProgramSettings.s7LW[0], 9);
  EXPECT_EQ(ProgramSettings.s7LW[1], 24);
  EXPECT_EQ(ProgramSettings.s7LW[9], 1);
  EXPECT_EQ(ProgramSettings.s7LW[8], 2);
  const std::string cfg = plat::testing::ReadFileOrEmpty(work_ / "Mirk.CFG");
  EXPECT_NE(cfg.find("7LW0=9"), std::string::npos);
}

TEST_F(JwPenSetDialogTest, ColourIsStoredAtOnceAndKeptByCancel) {
  ProgramSettings.s7LW[2] = 5;  // an unwritten change in memory stays
  dialogs_.Expect(174, [](DialogDriver& d) {
    d.Click(kChange[2]);
    EXPECT_EQ(d.dialog().ItemText(1518), "30");
    d.Escape();
  });
  // The click on the change button opens the palette while the first script is still running, so
  // this second script must be queued before DoModal too.
  dialogs_.Expect(220, [](DialogDriver& d) {
    d.LeftClickAt(10 + 11 * 2 + 3, 185 + 3);  // column 2, last digit 0: colour 30
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CJwPenSetDlg().DoModal(), ui::kIdCancel);
  EXPECT_EQ(ProgramSettings.ColorMapJwwToDxf[3], 30);
  EXPECT_EQ(ProgramSettings.s7LW[2], 5);
}

TEST_F(JwPenSetDialogTest, JwcRouteOffersSixPensButStepsAll) {
  QxJwRead.QxJwOpenIsJww = 0;
  // The flag is set beforehand to show that the dialog clears it while open and puts back the
  // earlier value on closing.
  QxPalette.PaletteNineColorsOnly = 1;
  dialogs_.Expect(174, [](DialogDriver& d) {
    EXPECT_EQ(QxPalette.PaletteNineColorsOnly, 0);
    EXPECT_FALSE(d.dialog().IsItemEnabled(kChange[6]));
    EXPECT_FALSE(d.dialog().IsItemEnabled(kUp[9]));
    EXPECT_TRUE(d.dialog().IsItemEnabled(Down(9)));
    EXPECT_EQ(d.dialog().ItemText(1531), "ＪＷＣ読み込みの場合は\r\n線色７以降を利用できません。");
    // ▼ on the grey row wraps below 0.1 to 2.4, hence the index 24 checked after OK.
    d.Click(Down(9));
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CJwPenSetDlg().DoModal(), ui::kIdOk);
  EXPECT_EQ(ProgramSettings.s7LW[9], 24);
  EXPECT_EQ(QxPalette.PaletteNineColorsOnly, 1);
}

TEST_F(JwPenSetDialogTest, DefaultsAreTakenOnlyByOk) {
  // The defaults button asks for confirmation, and this queued answer is the reply it gets.
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  dialogs_.Expect(174, [](DialogDriver& d) {
    d.Click(1157);
    EXPECT_EQ(d.dialog().ItemText(1522), "109");
    EXPECT_EQ(d.dialog().ItemText(Note(0)), "規定値");
    // The edit already shows 109 while the map still holds 137: the defaults stay in the dialog
    // until OK.
    EXPECT_EQ(ProgramSettings.ColorMapJwwToDxf[7], 137);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CJwPenSetDlg().DoModal(), ui::kIdOk);
  const int expected[10] = {4, 7, 3, 2, 6, 5, 109, 16, 27, 9};
  for (int r = 0; r < 10; ++r) {
    // Colours use slots 1-10 and lineweights entries 0-9, hence r + 1 here and r below.
    EXPECT_EQ(ProgramSettings.ColorMapJwwToDxf[r + 1], expected[r]) << r;
    EXPECT_EQ(ProgramSettings.s7LW[r], 1) << r;
  }
}

}  // namespace
