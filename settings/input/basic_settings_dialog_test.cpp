/*
 * Drives the basic settings dialog with scripted headless steps and checks what ends up in the
 * global ProgramSettings and in the settings file. A test queues its step for dialog 138, runs the
 * dialog modally and then compares the globals, because the dialog leaves its results there. Those
 * globals outlive a test, so the fixture resets them before each one, and the table-driven tests
 * call SetUp again for each row. TearDown fails a test whose scripted dialogs reported a problem.
 */
#include "settings/input/basic_settings_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/folders.h"
#include "core/settings.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "settings/input/colour_palette_dialog.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

// Raw ids repeat between pages: 1224 is used on the display page and on the mouse page. A control
// inside a page is therefore addressed by page and id, while 1002 and 1003 are clicked without a
// page.
constexpr int D(int id) { return PageControl(kDisplayPage, id); }
constexpr int M(int id) { return PageControl(kMousePage, id); }
constexpr int O(int id) { return PageControl(kOtherPage, id); }

class BasicSettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetFolderState();
    ResetPaletteState();
    ResetBasicSettingsState();
    plat::testing::Ui().Reset();
    SetDefaultSettings(0);
    // Set after ResetFolderState and before WriteSettings, so that the file is written to the
    // folder from which Settings() reads it back.
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    WriteSettings(0);  // a settings file exists, as after the program's first start
  }
  void TearDown() override { EXPECT_TRUE(dialogs_.problems().empty()); }
  // The step is queued first because DoModal returns only when the dialog has closed. The step
  // itself must therefore close it, with OK or Escape, and the id that closed it is returned.
  int Run(const std::function<void(DialogDriver&)>& step) {
    dialogs_.Expect(138, step);
    return CBasicSettingsDlg().DoModal();
  }
  std::string Settings() const { return plat::testing::ReadFileOrEmpty(work_ / "Mirk.CFG"); }
  plat::testing::TempFolder work_;
  HeadlessDialogs dialogs_;
};

TEST_F(BasicSettingsDialogTest, CancelAtOnceStillStoresTheDisplayPage) {
  ProgramSettings.s6ALA = 3;  // kept within 5-150 when the page opens
  ProgramSettings.sKDWW = 1500;  // an unwritten change stays
  EXPECT_EQ(Run([](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsItemVisible(D(1005)));
    EXPECT_FALSE(d.dialog().IsItemVisible(M(1221)));
    EXPECT_FALSE(d.dialog().IsItemVisible(D(1021)));
    EXPECT_EQ(d.dialog().ItemText(D(1224)), "5");
    d.Escape();
  }), ui::kIdCancel);
  EXPECT_EQ(ProgramSettings.s6ALA, 5);
  EXPECT_EQ(ProgramSettings.sKDWW, 1500);
  // Escape neither brings back the 3 nor skips the save: the file holds the clamped 5 and also the
  // 1500 that was only in memory.
  EXPECT_NE(Settings().find("6ALA=5"), std::string::npos);
  EXPECT_NE(Settings().find("KDWW=1500"), std::string::npos);
}

TEST_F(BasicSettingsDialogTest, ArrowValuesAreKeptInTheirRanges) {
  struct Case {
    const char* angle;
    const char* length;
    bool accepted;
    int stored_angle, stored_length;
  };
  // An angle of 200 is refused and the dialog stays open, so the step types 20 and 2 to get it
  // closed. Too small values are accepted and raised, 3 to 5 and 0 to 1, and a length of 12 is
  // lowered to 10.
  const Case cases[] = {{"200", "2", false, 20, 2}, {"3", "0", true, 5, 1}, {"150", "12", true, 150, 10}};
  for (const Case& c : cases) {
    SetUp();
    Run([&](DialogDriver& d) {
      d.Type(D(1224), c.angle);
      d.Type(D(1225), c.length);
      d.Click(ui::kIdOk);
      EXPECT_EQ(d.open(), !c.accepted) << c.angle;
      if (d.open()) {
        d.Type(D(1224), "20");
        d.Type(D(1225), "2");
        d.Click(ui::kIdOk);
      }
    });
    EXPECT_EQ(ProgramSettings.s6ALA, c.stored_angle) << c.angle;
    EXPECT_EQ(ProgramSettings.s6ALL, c.stored_length) << c.angle;
  }
}

TEST_F(BasicSettingsDialogTest, DisplayPageHandlers) {
  dialogs_.Expect(138, [](DialogDriver& d) {
    d.Click(D(1006));  // 白1: the ten screen pens at once
    EXPECT_EQ(ProgramSettings.s7DC[0], 16777215);
    EXPECT_EQ(ProgramSettings.s7DC[9], 12632256);
    // A marker value, so that a second click which rewrote the pens would be noticed.
    ProgramSettings.s7DC[1] = 5;
    d.Click(D(1007));  // 白2 leaves them
    EXPECT_EQ(ProgramSettings.s7DC[1], 5);
    d.Click(D(1681));
    EXPECT_EQ(ProgramSettings.s6LGV, 30);
    d.Click(ui::kIdOk);
  });
  dialogs_.Expect(220, [](DialogDriver& d) {
    // Three pixels inside the cell with index 2 of a row that starts at x 10 with a pitch of 11:
    // 10 + 22 + 3 = 35. This is why sKSCO is expected to be 2.
    d.LeftClickAt(10 + 11 * 2 + 3, 185 + 3);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CBasicSettingsDlg().DoModal(), ui::kIdOk);
  EXPECT_EQ(ProgramSettings.sKSCO, 2);
}

TEST_F(BasicSettingsDialogTest, PlacementResetFollowsTheScreen) {
  struct Case {
    int screen, w, h;
  };
  // The two widths lie on either side of the limit: 1440 gives the larger window, 1439 the
  // smaller.
  for (Case c : {Case{1440, 1230, 891}, Case{1439, 995, 725}}) {
    SetUp();
    static int screen;
    screen = c.screen;
    // Installed after SetUp, which resets the basic settings state. The lambda can read the screen
    // width without a capture because the variable is static.
    QxBasicSettings.ScreenWidth = [] { return screen; };
    plat::testing::Ui().PushAnswer(ui::kIdYes);
    Run([](DialogDriver& d) {
      d.Click(D(1119));
      d.Click(ui::kIdOk);
    });
    EXPECT_EQ(ProgramSettings.sKDWW, c.w);
    EXPECT_EQ(ProgramSettings.sKDWH, c.h);
    EXPECT_EQ(ProgramSettings.sKDWX, 50);
    EXPECT_EQ(ProgramSettings.sKDWY, 50);
    EXPECT_EQ(QxBasicSettings.PlacementResetPending, 1);
  }
}

TEST_F(BasicSettingsDialogTest, MouseAndOtherPages) {
  QxBasicSettings.AskLogPassword = [] { return false; };
  Run([](DialogDriver& d) {
    d.Click(1002);
    EXPECT_FALSE(d.dialog().IsItemVisible(D(1005)));
    d.Click(M(1222));
    d.Click(M(1224));
    d.Click(1003);
    EXPECT_FALSE(d.dialog().IsItemVisible(O(1363)));
    d.Click(O(1020));  // no application set: refused
    EXPECT_EQ(d.dialog().Check(O(1020)), 0);
    d.Click(O(1361));
    EXPECT_EQ(ProgramSettings.sNAPK, 2);
    d.Click(O(1021));
    EXPECT_TRUE(d.dialog().IsItemVisible(O(1363)));
    d.Click(O(1345));
    d.Click(O(1025));  // the password is refused: no log
    EXPECT_EQ(d.dialog().Check(O(1025)), 0);
    // This run also ends with Escape, yet the checks below expect the clicked values: Cancel does
    // not undo them on these pages either.
    d.Escape();
  });
  EXPECT_EQ(ProgramSettings.sKSZO, 1);
  EXPECT_EQ(ProgramSettings.sKSBO, 1);
  EXPECT_EQ(ProgramSettings.sNAPM, 0);
  EXPECT_EQ(ProgramSettings.sNAPG, 1);
  EXPECT_EQ(ProgramSettings.s6SKA, 1);
  EXPECT_EQ(ProgramSettings.sKDLG, 0);
  EXPECT_EQ(plat::testing::Ui().shown()[0].text, "まず、起動するアプリケーションをセットしてください。");

  // There is no SetUp here, so the second run starts from the values the first one left. The
  // chosen folder comes back with a slash added at its end.
  QxBasicSettings.AskLogPassword = [] { return true; };
  dialogs_.AnswerFolder("/data/out");
  Run([](DialogDriver& d) {
    d.Click(1003);
    d.Click(O(1025));
    EXPECT_EQ(d.dialog().Check(O(1025)), 1);
    d.Click(O(1121));
    EXPECT_EQ(d.dialog().ItemText(O(1363)), "/data/out/");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.sKDLG, 1);
  EXPECT_STREQ(ProgramSettings.sNAPF, "/data/out/");
}

}  // namespace
